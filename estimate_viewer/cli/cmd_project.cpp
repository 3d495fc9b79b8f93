// ramiqo-cli project FILE --html OUT --csv OUT [--header OUT] [--footer OUT]
//                    [--for pdf|excel|copy] [--comments]
// The publication pass as the named caller runs it, after the display pass the
// window always runs first.
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/cuf/loading_pass.h"
#include "estimate_viewer/documents/project_document.h"

namespace ramiqo::cli {
namespace {

// The warning the PDF publication and the project copy give for an element estimate.
constexpr char kElementWarning[] =
    "Het gekozen CUF bevat een elementen begroting.\r\n\r\nHet doorrekenen van de hoeveelheden is niet "
    "voorzien.\r\nDe functie wordt afgebroken.\r\n\r\nDe export naar Excel toont wel de correcte hoeveelheden.";

// Same status as the other subcommands that give the element warning.
constexpr int kExitElement = 3;
constexpr int kExitWriteFailed = 4;

int RunProject(const Arguments& args)
{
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
    if (options.htmlFile.isEmpty() || options.csvFile.isEmpty())
        return UsageError(QStringLiteral("--html en --csv zijn verplicht"));
    const QString caller =
        args.HasOption(QStringLiteral("--for")) ? args.Option(QStringLiteral("--for")) : QStringLiteral("copy");
    if (caller != QLatin1StringView("pdf") && caller != QLatin1StringView("excel") &&
        caller != QLatin1StringView("copy"))
        return UsageError(QStringLiteral("--for kent pdf, excel en copy, niet: %1").arg(caller));
    options.DoPdf = caller == QLatin1StringView("pdf");
    options.DovUser = args.Flag(QStringLiteral("--comments"));

    auto session = OpenEstimate(files.front(), args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));
    // Only the spreadsheet export takes element estimates.
    if (session->IsElement && caller != QLatin1StringView("excel")) {
        Err(QString::fromUtf8(kElementWarning) + QLatin1Char('\n'));
        return kExitElement;
    }

    ProjectWriters writers(options);
    writers._DoTitelReken = caller == QLatin1StringView("excel");
    try {
        if (!session->LoadXML(true, &writers))
            return Refuse(QString::fromUtf8(kCufRefusal));
    } catch (const DocumentWriteError& error) {
        writers.Abandon();
        Err(QString::fromStdString(error.what()) + QLatin1Char('\n'));
        return kExitWriteFailed;
    }
    return kExitOk;
}

const Registration reg{"project",
                       "project FILE --html OUT --csv OUT [--header OUT] [--footer OUT] [--for pdf|excel|copy] "
                       "[--comments]",
                       &RunProject};

}  // namespace
}  // namespace ramiqo::cli
