#pragma once
// Shared by the subcommands that refuse element estimates or run the publication
// pass: their exit statuses, the element refusal and the private folder that
// holds the pass's working files until the subcommand ends.

#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/documents/project_document.h"
#include "estimate_viewer/export/project_export.h"

#include <QTemporaryDir>

namespace ramiqo::cli {

// An element estimate refused the action.
inline constexpr int kExitElement = 3;

inline int RefuseElement()
{
    Err(QString::fromUtf8(kElementInfoText) + QLatin1Char('\n'));
    return kExitElement;
}

// Names the working files of one publication pass inside `work`; with `withBands`
// also the page header and footer. False, with the reason printed, when no
// private folder could be made.
inline bool PrepareWorkingFiles(const QTemporaryDir& work, PublicationOptions& options, bool withBands)
{
    if (!work.isValid()) {
        Err(QStringLiteral("Geen tijdelijke map beschikbaar: %1\n").arg(work.errorString()));
        return false;
    }
    options.htmlFile = work.filePath(QStringLiteral("CufProject00.html"));
    options.csvFile = work.filePath(QStringLiteral("CufProject00.csv"));
    if (withBands) {
        options.headerFile = work.filePath(QStringLiteral("CufHeader00.html"));
        options.footerFile = work.filePath(QStringLiteral("CufFooter00.html"));
    }
    return true;
}

}  // namespace ramiqo::cli
