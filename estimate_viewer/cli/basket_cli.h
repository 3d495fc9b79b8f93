#pragma once
// Shared by the `basket` and `bouwdeel` subcommands: node numbers as `tree`
// lists them, and the element-estimate refusal.

#include "estimate_viewer/cli/publication_cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/export/line_basket.h"
#include "estimate_viewer/export/project_export.h"

#include <limits>
#include <optional>
#include <vector>

namespace ramiqo::cli {

// The line-tree node with this number (0 the root, then depth first), or
// nullopt after the usage error has been printed into *status.
inline const TreeNode* NodeByNumber(const std::vector<const TreeNode*>& nodes, const QString& number,
                                    int* status)
{
    const std::optional<long long> value = WholeNumber(number);
    if (!value) {
        *status = UsageError(QStringLiteral("het knoopnummer is geen getal vanaf 0: %1").arg(number));
        return nullptr;
    }
    if (*value < 0 || *value > std::numeric_limits<int>::max()) {
        *status = Refuse(QStringLiteral("het knoopnummer moet een getal vanaf 0 zijn, niet %1").arg(number));
        return nullptr;
    }
    const auto index = static_cast<size_t>(*value);
    if (index >= nodes.size()) {
        *status = UsageError(QStringLiteral("de boom heeft knopen 0 tot en met %1").arg(nodes.size() - 1));
        return nullptr;
    }
    return nodes[index];
}

}  // namespace ramiqo::cli
