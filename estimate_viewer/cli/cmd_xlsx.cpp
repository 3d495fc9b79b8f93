// ramiqo-cli xlsx FILE OUT.xlsx: "Export naar Excel" without dialogs. The
// working files of the pass go to a private folder that is removed after.
#include "estimate_viewer/cli/publication_cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/export/project_export.h"

#include <QDir>
#include <QTemporaryDir>

namespace ramiqo::cli {
namespace {

int RunXlsx(const Arguments& args) {
    const QStringList files = args.Positional();
    if (files.size() != 2) return UsageError(QStringLiteral("geef een CUF-bestand en een .xlsx-bestand"));
    auto session = OpenEstimate(files[0], args.Settings());
    if (!session) return Refuse(QString::fromUtf8(kCufRefusal));

    QTemporaryDir work;
    PublicationOptions options;
    if (!PrepareWorkingFiles(work, options, false)) return kExitNotWritten;
    ProjectWriters writers(options);
    writers.elementShares = true;
    try {
        switch (ExportToExcel(*session, writers, QDir::current().absoluteFilePath(files[1]))) {
        case ExportResult::Done: return kExitOk;
        case ExportResult::Refused: return Refuse(QString::fromUtf8(kCufRefusal));
        case ExportResult::NoDocument:
            Err(QStringLiteral("Het projectdocument is niet geschreven.\n"));
            return kExitNotWritten;
        }
    } catch (const std::exception& error) {
        return NotWritten(error);
    }
    return kExitNotWritten;
}

const Registration reg{"xlsx", "xlsx FILE OUT.xlsx", &RunXlsx};

}  // namespace
}  // namespace ramiqo::cli
