// ramiqo-cli project FILE --html OUT --csv OUT [--header OUT] [--footer OUT]
//                    [--for pdf|excel|copy] [--comments]
// The publication pass as the named caller runs it, after the display pass the
// window always runs first.
#include "estimate_viewer/cli/publication_cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/project_document.h"

namespace ramiqo::cli {
namespace {

int RunProject(const Arguments& args)
{
    // These options take a value, so Positional has to skip their values; otherwise an output path
    // would count as a second file.
    const QStringList withValue{QStringLiteral("--html"), QStringLiteral("--csv"), QStringLiteral("--header"),
                                QStringLiteral("--footer"), QStringLiteral("--for")};
    const QStringList files = args.Positional(withValue);
    if (files.size() != 1)
        return UsageError(QStringLiteral("geef precies één bestand"));
    PublicationOptions options;
    options.htmlFile = args.Option(QStringLiteral("--html"));
    options.csvFile = args.Option(QStringLiteral("--csv"));
    options.headerFile = args.Option(QStringLiteral("--header"));
    options.footerFile = args.Option(QStringLiteral("--footer"));
    // Header and footer stay optional and are left empty when absent.
    if (options.htmlFile.isEmpty() || options.csvFile.isEmpty())
        return UsageError(QStringLiteral("--html en --csv zijn verplicht"));
    // Without --for the caller is copy; "--for" with no value gives an empty name, which the check
    // below rejects.
    const QString caller =
        args.HasOption(QStringLiteral("--for")) ? args.Option(QStringLiteral("--for")) : QStringLiteral("copy");
    if (caller != QLatin1StringView("pdf") && caller != QLatin1StringView("excel") &&
        caller != QLatin1StringView("copy"))
        return UsageError(QStringLiteral("--for kent pdf, excel en copy, niet: %1").arg(caller));
    // DoPdf is set only for the pdf caller, and excel differs from copy only through elementShares
    // below.
    options.DoPdf = caller == QLatin1StringView("pdf");
    options.DovUser = args.Flag(QStringLiteral("--comments"));

    auto session = OpenEstimate(files.front(), args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));
    // Only the spreadsheet export takes element estimates.
    if (session->IsElement() && caller != QLatin1StringView("excel"))
        return RefuseElement();

    ProjectWriters writers(options);
    writers.elementShares = caller == QLatin1StringView("excel");
    try {
        // This is the second, publication pass, after the display pass OpenEstimate already ran;
        // false from it means the file is refused.
        if (!session->RunPass(true, &writers))
            return Refuse(QString::fromUtf8(kCufRefusal));
    } catch (const DocumentWriteError& error) {
        // After a write error the writers are abandoned before the error is reported with status
        // 4.
        writers.Abandon();
        return NotWritten(error);
    }
    return kExitOk;
}

const Registration reg{"project",
                       "project FILE --html OUT --csv OUT [--header OUT] [--footer OUT] [--for pdf|excel|copy] "
                       "[--comments]",
                       &RunProject};

}  // namespace
}  // namespace ramiqo::cli
