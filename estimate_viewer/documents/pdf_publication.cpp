#include "estimate_viewer/documents/pdf_publication.h"

#include "common/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace ramiqo {

namespace {

QString Quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// What is at the PDF path before the renderer runs, to tell a new PDF from an old one.
struct FileStamp {
    bool exists = false;
    QDateTime modified;
    qint64 size = -1;

    static FileStamp Of(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.isFile())
            return {};
        return {true, info.lastModified(), info.size()};
    }
    bool operator==(const FileStamp&) const = default;
};

}  // namespace

QString ProposedPdfName(const QString& xmlFile)
{
    return QFileInfo(xmlFile).completeBaseName();
}

QString WithPdfExtension(const QString& chosen)
{
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QLatin1Char('.') + QString::fromLatin1(kPdfDefaultExtension);
}

QString PdfRendererPath(const QString& programFolder)
{
    return common::CompanionFile(QString::fromLatin1(kPdfRendererName), programFolder);
}

QString PdfParameterText(const QString& headerFile, const QString& footerFile, const QString& documentFile,
                         const QString& pdfFile)
{
    return QStringLiteral("-O Landscape --header-html ") + Quoted(headerFile) + QStringLiteral(" --footer-html ")
        + Quoted(footerFile) + QStringLiteral(" --load-error-handling ignore ") + Quoted(documentFile)
        + QLatin1Char(' ') + Quoted(pdfFile);
}

PdfResult PublishPdf(EstimateSession& session, ProjectWriters& writers, const QString& pdfPath,
                     const QString& rendererPath, const RunRenderer& run, LoadingObserver* observer)
{
    // Whatever happens, value mode ends and the window is usable again.
    struct Restore {
        ProjectWriters& writers;
        LoadingObserver* observer;
        ~Restore()
        {
            writers.Options().DoPdf = false;
            if (observer) {
                observer->CloseWaitWindow();
                observer->SetMainWindowEnabled(true);
            }
        }
    } restore{writers, observer};

    writers.Options().DoPdf = true;
    bool passed = false;
    try {
        passed = session.LoadXML(true, &writers, observer);
    } catch (...) {
        writers.Abandon();
        throw;
    }
    if (!passed)
        return PdfResult::Refused;

    if (observer) {
        observer->ShowWaitWindow(QString::fromUtf8(kPdfWaitText));
        observer->SetMainWindowEnabled(false);
    }
    if (!QFileInfo(rendererPath).isFile())
        return PdfResult::RendererMissing;

    const FileStamp before = FileStamp::Of(pdfPath);
    const PublicationOptions& files = writers.Options();
    run(rendererPath, PdfParameterText(files.headerFile, files.footerFile, files.htmlFile, pdfPath));
    const FileStamp after = FileStamp::Of(pdfPath);
    return after.exists && !(after == before) ? PdfResult::Published : PdfResult::NotWritten;
}

}  // namespace ramiqo
