// "Publiceren naar PDF": the window's side of the publication; the work
// itself is in documents/pdf_publication.

#include "main_window.h"

#include "common/dialogs.h"
#include "estimate_viewer/documents/pdf_publication.h"
#include "estimate_viewer/documents/project_document.h"
#include "wait_form.h"

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <optional>

namespace ramiqo {

namespace {

const char* const kPdfCancelled = "Publiceren naar PDF afgebroken";
const char* const kPdfFailed = "Publiceren naar PDF mislukt";

}  // namespace

void MainWindow::PublishProjectPdf()
{
    if (busy_) return;
    if (session_.IsElement()) {
        common::ShowWarning(this, elementNotice_);
        return;
    }
    const QString pdf = WithPdfExtension(
        common::AskSaveFileName(this, QString::fromUtf8(kPdfFilter),
                                QFileInfo(session_.CurrentFile()).absoluteDir().filePath(ProposedPdfName(session_.CurrentFile()))));
    if (pdf.isEmpty()) {
        publishingPdf_ = false;
        return;
    }

    // Like the other long work: the window's own functions are shut meanwhile and
    // "Annuleren" also stops the publication pass. Value mode ends, the working files go
    // and the window is itself again, also when a working file cannot be written.
    struct Finish {
        MainWindow* window;
        ~Finish()
        {
            window->RemoveWorkingFiles(true);
            window->publishingPdf_ = false;
            window->EndWork();
        }
    };
    std::optional<Finish> finish{std::in_place, this};
    BeginWork(QString::fromUtf8(kPdfWaitText));
    publishingPdf_ = true;

    ProjectWriters& writers = PublicationWriters();
    const auto run = [this](const QString& program, const QString& parameters) {
        WaitWindow* wait = EnsureWaitWindow();
        PdfRendererProcess renderer;
        renderer.onProgress = [wait](qint64 done, qint64 total) { wait->SetProgress(done, total); };
        wait->SetProgress(0, 0);
        wait->SetCancellable(true);
        // Closing the main window stops the renderer too: it must not outlive the window.
        const QMetaObject::Connection cancel =
            connect(wait, &WaitWindow::CancelRequested, this, [&renderer] { renderer.Stop(); });
        const QMetaObject::Connection closing =
            connect(qGuiApp, &QGuiApplication::lastWindowClosed, this, [&renderer] { renderer.Stop(); });
        RendererOutcome outcome = renderer.Run(program, parameters);
        disconnect(cancel);
        disconnect(closing);
        wait->SetCancellable(false);
        wait->ClearProgress();
        return outcome;
    };
    QString failure;
    PdfResult result = PdfResult::Refused;
    try {
        result = PublishPdf(session_, writers, pdf, PdfRendererPath(programFolder_), run, this, &failure, pdfLogo_);
    } catch (const LoadingCancelled&) {
        finish.reset();
        SetStatusText(0, QString::fromUtf8(kPdfCancelled));
        return;
    } catch (const std::exception& error) {
        finish.reset();
        SetStatusText(0, QString::fromUtf8(kPdfFailed));
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    // The answers below come with the window usable again.
    finish.reset();
    switch (result) {
    case PdfResult::Published:
        AnswerExport(pdf, QStringLiteral("PDF gemaakt: "));
        break;
    case PdfResult::RendererMissing:
        common::ShowWarning(this, QStringLiteral("Het programma %1 ontbreekt in de programmamap; "
                                                 "er is geen PDF-bestand gemaakt.")
                                      .arg(QString::fromLatin1(kPdfRendererName)));
        break;
    case PdfResult::NotWritten:
        common::ShowWarning(this, failure.isEmpty()
                                      ? QStringLiteral("Het PDF-bestand kon niet gemaakt worden:\r\n%1").arg(pdf)
                                      : QStringLiteral("Het PDF-bestand kon niet gemaakt worden:\r\n%1\r\n\r\n%2")
                                            .arg(pdf, failure));
        break;
    case PdfResult::Cancelled:
        SetStatusText(0, QString::fromUtf8(kPdfCancelled));
        break;  // the user asked for it
    case PdfResult::Refused:
        break;  // the pass has told the user
    }
}

}  // namespace ramiqo
