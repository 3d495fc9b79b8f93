// "Publiceren naar PDF" (Button11): the window's side of the publication; the work
// itself is in documents/pdf_publication.

#include "main_window.h"

#include "common/dialogs.h"
#include "common/run_hidden.h"
#include "estimate_viewer/documents/pdf_publication.h"
#include "estimate_viewer/documents/project_document.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ramiqo {

void TMainForm::Button11Click()
{
    if (IsElement) {
        common::ShowWarning(this, Elementinfostring);
        return;
    }
    const QString pdf = WithPdfExtension(
        common::AskSaveFileName(this, QString::fromUtf8(kPdfFilter),
                                QFileInfo(_XMLFile).absoluteDir().filePath(ProposedPdfName(_XMLFile))));
    if (pdf.isEmpty()) {
        DoPdf = false;
        return;
    }

    // Value mode ends and the working files go, also when a working file cannot be written.
    struct Finish {
        TMainForm* form;
        ~Finish()
        {
            form->CleanTemp(true);
            form->DoPdf = false;
        }
    } finish{this};
    DoPdf = true;

    ProjectWriters& writers = PublicationWriters();
    const auto run = [this](const QString& program, const QString& parameters) {
        common::RunHiddenAndWait(this, program, parameters);
    };
    switch (PublishPdf(Session, writers, pdf, PdfRendererPath(_MapInst), run, this)) {
    case PdfResult::Published:
        AnswerExport(pdf, QStringLiteral("PDF gemaakt: "));
        break;
    case PdfResult::RendererMissing:
        common::ShowWarning(this, QStringLiteral("Het programma %1 ontbreekt in de programmamap; "
                                                 "er is geen PDF-bestand gemaakt.")
                                      .arg(QString::fromLatin1(kPdfRendererName)));
        break;
    case PdfResult::NotWritten:
        common::ShowWarning(this, QStringLiteral("Het PDF-bestand kon niet gemaakt worden:\r\n%1").arg(pdf));
        break;
    case PdfResult::Refused:
        break;  // the pass has told the user
    }
}

}  // namespace ramiqo
