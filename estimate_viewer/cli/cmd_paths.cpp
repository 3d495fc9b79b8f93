// ramiqo-cli paths: where Ramiqo keeps its working files, control files,
// browser profile and settings file, and where it finds the files it carries
// (PDF renderer, demo estimate, offline jQuery), one "name: path" per line.
#include "estimate_viewer/cli/cli.h"

#include "common/paths.h"
#include "common/temp_folder.h"
#include "estimate_viewer/documents/pdf_publication.h"
#include "working_files.h"

namespace ramiqo::cli {
namespace {

int RunPaths(const Arguments& args)
{
    if (!args.Positional().isEmpty()) return UsageError(QStringLiteral("paths neemt geen bestand"));
    QString error;
    const QString temp = common::GetTempFolder(&error);
    if (temp.isEmpty()) {
        Err(error + u'\n');
        return kExitUsage;
    }
    const WorkingFiles f = MakeWorkingFiles(temp);
    const std::pair<const char*, QString> rows[] = {
        {"temp", f.tempFolder},
        {"detail", f.detailFile},
        {"project-html", f.projectHtmlFile},
        {"project-csv", f.projectTableFile},
        {"pdf-header", f.pdfHeaderFile},
        {"pdf-footer", f.pdfFooterFile},
        {"basket", f.basketFile},
        {"stop", f.stopFile},
        {"search", f.searchFile},
        {"browser-profile", f.browserCacheFolder},
        {"settings", RamiqoIniFile()},
        {"pdf-renderer", PdfRendererPath(common::ProgramFolder())},
        {"demo", common::CompanionFile(QStringLiteral("ZIDErez.xml"))},
        {"jquery", common::CompanionFile(QString::fromLatin1(kJqueryFileName))},
    };
    QString out;
    for (const auto& [name, path] : rows) out += QString::fromUtf8(name) + QStringLiteral(": ") + path + u'\n';
    Out(out);
    return kExitOk;
}

const Registration reg{"paths", "paths", &RunPaths};

}  // namespace
}  // namespace ramiqo::cli
