// ramiqo-cli copy-project FILE: the clipboard text of "Kopiëren project" on
// standard output (every line ended by CR LF). An element estimate is
// refused with the window's warning on standard error, exit status 3.
#include "estimate_viewer/cli/publication_cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/export/project_export.h"

#include <QTemporaryDir>

namespace ramiqo::cli {
namespace {

int RunCopyProject(const Arguments& args) {
    const QStringList files = args.Positional();
    if (files.size() != 1) return UsageError(QStringLiteral("geef precies één bestand"));
    auto session = OpenEstimate(files.front(), args.Settings());
    if (!session) return Refuse(QString::fromUtf8(kCufRefusal));
    if (session->IsElement()) return RefuseElement();

    QTemporaryDir work;
    PublicationOptions options;
    if (!PrepareWorkingFiles(work, options, false)) return kExitNotWritten;
    ProjectWriters writers(options);
    QString text;
    try {
        switch (CopyProject(*session, writers, text)) {
        case ExportResult::Done: Out(text); return kExitOk;
        case ExportResult::Refused: return Refuse(QString::fromUtf8(kCufRefusal));
        case ExportResult::NoDocument: return kExitOk;  // the window ends silently too
        }
    } catch (const std::exception& error) {
        return NotWritten(error);
    }
    return kExitNotWritten;
}

const Registration reg{"copy-project", "copy-project FILE", &RunCopyProject};

}  // namespace
}  // namespace ramiqo::cli
