// ramiqo-cli pdf FILE OUT.pdf: "Publiceren naar PDF" without dialogs, for batch use. The
// working files go to a private folder that is removed afterwards; the renderer is the
// one beside ramiqo-cli. An element estimate is refused with the window's warning.
#include "estimate_viewer/cli/publication_cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/pdf_publication.h"
#include "estimate_viewer/export/project_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace ramiqo::cli {
namespace {

// The folder of ramiqo-cli itself; the framework runs without an application object.
QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

RendererOutcome RunAndWait(const QString& program, const QString& parameters)
{
    // The renderer is followed as the window follows it, so a hung one ends too; that
    // takes an event loop, which needs an application object.
    std::optional<QCoreApplication> own;
    int argc = 1;
    char name[] = "ramiqo-cli";
    char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        own.emplace(argc, argv);
    PdfRendererProcess renderer;
    return renderer.Run(program, parameters);
}

int RunPdf(const Arguments& args)
{
    const QStringList files = args.Positional();
    if (files.size() != 2)
        return UsageError(QStringLiteral("geef een CUF-bestand en een .pdf-bestand"));
    auto session = OpenEstimate(files[0], args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));
    if (session->IsElement())
        return RefuseElement();

    QTemporaryDir work;
    PublicationOptions options;
    if (!PrepareWorkingFiles(work, options, true))
        return kExitNotWritten;
    ProjectWriters writers(options);
    const QString pdf = QDir::current().absoluteFilePath(files[1]);
    const QString renderer = PdfRendererPath(ProgramFolder());
    QString failure;
    try {
        switch (PublishPdf(*session, writers, pdf, renderer, &RunAndWait, nullptr, &failure)) {
        case PdfResult::Published: return kExitOk;
        case PdfResult::Refused: return Refuse(QString::fromUtf8(kCufRefusal));
        case PdfResult::RendererMissing:
            Err(QStringLiteral("Het programma %1 ontbreekt.\n").arg(renderer));
            return kExitNotWritten;
        case PdfResult::NotWritten:
            Err(QStringLiteral("Het PDF-bestand is niet gemaakt: %1\n").arg(pdf));
            if (!failure.isEmpty())
                Err(failure + QLatin1Char('\n'));
            return kExitNotWritten;
        case PdfResult::Cancelled:
            return kExitNotWritten;
        }
    } catch (const std::exception& error) {
        return NotWritten(error);
    }
    return kExitNotWritten;
}

const Registration reg{"pdf", "pdf FILE OUT.pdf", &RunPdf};

}  // namespace
}  // namespace ramiqo::cli
