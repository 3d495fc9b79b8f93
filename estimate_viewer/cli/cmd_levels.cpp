// ramiqo-cli levels FILE: the level list, the deepest level, and the row kinds.
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/trees/loading_pass.h"

namespace ramiqo::cli {
namespace {

// Prints the level names numbered from 1, then the building-part level, then the row count and
// each row's kind, and finally whether the estimate is an element.
int RunLevels(const Arguments& args) {
    const QStringList files = args.Positional();
    if (files.size() != 1) return UsageError(QStringLiteral("geef precies één bestand"));
    auto session = OpenEstimate(files.front(), args.Settings());
    if (!session) return Refuse(QString::fromUtf8(kCufRefusal));

    QString out;
    for (int i = 0; i < session->LevelEntries().size(); ++i)
        out += QStringLiteral("level %1: %2\n").arg(i + 1).arg(session->LevelEntries()[i]);
    out += QStringLiteral("bouwdeel: %1\n").arg(session->BuildingPartLevel());
    out += QStringLiteral("rows: %1\n").arg(session->RowsEnd());
    // The kinds are listed from row 3 up to, but not including, RowsEnd.
    for (int row = 3; row < session->RowsEnd(); ++row)
        out += QStringLiteral("%1: %2\n").arg(row).arg(session->Rows()[static_cast<size_t>(row)].Kind);
    out += session->IsElement() ? QStringLiteral("element: ja\n") : QStringLiteral("element: nee\n");
    Out(out);
    return kExitOk;
}

const Registration reg{"levels", "levels FILE", &RunLevels};

}  // namespace
}  // namespace ramiqo::cli
