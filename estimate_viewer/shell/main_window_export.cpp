// The two project exports of Button11's menu: "Export naar Excel" writes the
// workbook and opens it with the desktop's spreadsheet program, "Kopiëren
// project" puts the project table on the clipboard.

#include "main_window.h"

#include "common/dialogs.h"
#include "estimate_viewer/documents/project_document.h"
#include "estimate_viewer/export/project_export.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QUrl>

namespace ramiqo {

void TMainForm::ConnectExports()
{
    connect(ExportnaarExcel1, &QAction::triggered, this, &TMainForm::Button8Click);
    connect(Kopirenproject1, &QAction::triggered, this, &TMainForm::Button5Click);
    connect(Button8, &QPushButton::clicked, this, &TMainForm::Button8Click);
    connect(Button5, &QPushButton::clicked, this, &TMainForm::Button5Click);
}

ProjectWriters& TMainForm::PublicationWriters()
{
    if (!writers_) writers_ = std::make_shared<ProjectWriters>();
    PublicationOptions& o = writers_->Options();
    o.htmlFile = _ExportHtmlFile;
    o.csvFile = _ExportCSVFile;
    o.headerFile = _HtmlHeaderFile;
    o.footerFile = _HtmlFooterFile;
    o.DoPdf = DoPdf;
    o.DovUser = DovUser;
    o.baseUrl = BaseUrl;
    o.creditText = VendorCredit;
    return *writers_;
}

void TMainForm::Button8Click()
{
    ProjectWriters& writers = PublicationWriters();
    // Set before the dialog, also when the user then cancels.
    writers._DoTitelReken = true;
    QString target = common::AskSaveFileName(this, QString::fromUtf8(kExcelFilter), ProposedWorkbookName(_XMLFile));
    if (target.isEmpty()) return;
    // The dialog's default extension: a name typed without one gets ".xlsx".
    if (QFileInfo(target).suffix().isEmpty()) target += QLatin1Char('.') + QString::fromUtf8(kExcelDefaultExtension);

    ExportResult result = ExportResult::Refused;
    try {
        result = ExportToExcel(Session, writers, target, this);
    } catch (const std::exception& error) {
        CleanTemp(true);
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    if (result == ExportResult::Done) common::OpenWithDefaultProgram(QUrl::fromLocalFile(target));
    CleanTemp(true);
}

void TMainForm::Button5Click()
{
    if (IsElement) {
        common::ShowWarning(this, Elementinfostring, QString::fromUtf8(kElementWarningCaption));
        return;
    }
    QString text;
    ExportResult result = ExportResult::Refused;
    try {
        result = CopyProject(Session, PublicationWriters(), text, this);
    } catch (const std::exception& error) {
        CleanTemp(true);
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    if (result == ExportResult::Done) {
        QGuiApplication::clipboard()->setText(text);
        common::ShowInformation(this, QString::fromUtf8(kProjectCopiedMessage));
    }
    CleanTemp(true);
}

}  // namespace ramiqo
