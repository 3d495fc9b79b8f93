#pragma once
// Shared by the `basket` and `bouwdeel` subcommands: node numbers as `tree`
// lists them, and a basket of their own.

#include "estimate_viewer/cli/publication_cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/export/line_basket.h"
#include "estimate_viewer/export/project_export.h"

#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

namespace ramiqo::cli {

// The line-tree node with this number, for subcommands that open the file first.
inline const TreeNode* NodeByNumber(const std::vector<const TreeNode*>& nodes, const QString& number,
                                    int* status)
{
    const std::optional<size_t> index = NodeNumber(number, status);
    return index ? NodeAt(nodes, *index, status) : nullptr;
}

// Fills a basket of its own with `fill` and prints its clipboard text; the window's
// basket file is never touched. A basket that cannot be written is refused.
inline int PrintBasket(const RegionalSettings& settings, const std::function<void(LineBasket&)>& fill)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Refuse(QStringLiteral("Geen tijdelijke map beschikbaar: %1").arg(scratch.errorString()));
    LineBasket basket(scratch.filePath(QStringLiteral("CufArtikel00.xml")), settings);
    try {
        fill(basket);
        if (const std::optional<QString> text = basket.ClipboardText())
            Out(*text);
    } catch (const BasketError& error) {
        return Refuse(QString::fromStdString(error.what()));
    }
    return kExitOk;
}

}  // namespace ramiqo::cli
