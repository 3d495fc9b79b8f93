// The two project exports of Button11's menu: "Export naar Excel" writes the
// workbook and opens it with the desktop's spreadsheet program, "Kopiëren
// project" puts the project table on the clipboard.

#include "main_window.h"

#include "common/dialogs.h"
#include "estimate_viewer/documents/project_document.h"
#include "estimate_viewer/export/project_export.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QUrl>

namespace ramiqo {

// Texts of the exports' wait window and status bar.
const char* const kExportWaitText = "Moment, export naar Excel ....";
const char* const kCopyWaitText = "Moment, kopiëren project ....";
const char* const kWorkbookDone = "Werkboek gemaakt: ";
const char* const kExportCancelled = "Export afgebroken";
const char* const kExportFailed = "Export mislukt";

namespace {

QString ProposedWorkbookPath(const QString& xmlFile)
{
    // Next to the estimate, where the user will look for it.
    const QString name = ProposedWorkbookName(xmlFile);
    if (xmlFile.isEmpty()) return name;
    return QFileInfo(xmlFile).absoluteDir().filePath(name);
}

}  // namespace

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
    o.htmlFile = projectHtmlFile;
    o.csvFile = projectTableFile;
    o.headerFile = pdfHeaderFile;
    o.footerFile = pdfFooterFile;
    o.DoPdf = DoPdf;
    o.DovUser = DovUser;
    o.baseUrl = BaseUrl;
    o.creditText = VendorCredit;
    return *writers_;
}

void TMainForm::Button8Click()
{
    if (busy_) return;
    ProjectWriters& writers = PublicationWriters();
    // Set before the dialog, also when the user then cancels.
    writers.elementShares = true;
    QString target = common::AskSaveFileName(this, QString::fromUtf8(kExcelFilter), ProposedWorkbookPath(Session.CurrentFile()));
    if (target.isEmpty()) return;
    // The dialog's default extension: a name typed without one gets ".xlsx".
    if (QFileInfo(target).suffix().isEmpty()) target += QLatin1Char('.') + QString::fromUtf8(kExcelDefaultExtension);

    BeginWork(QString::fromUtf8(kExportWaitText));
    ExportResult result = ExportResult::Refused;
    try {
        result = ExportToExcel(Session, writers, target, this);
    } catch (const LoadingCancelled&) {
        CleanTemp(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportCancelled));
        return;
    } catch (const std::exception& error) {
        CleanTemp(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportFailed));
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    CleanTemp(true);
    EndWork();
    if (result == ExportResult::Done)
        AnswerExport(target, QString::fromUtf8(kWorkbookDone));
    else
        SetStatusText(0, QString::fromUtf8(kExportFailed));
}

void TMainForm::Button5Click()
{
    if (busy_) return;
    if (Session.IsElement()) {
        common::ShowWarning(this, Elementinfostring, QString::fromUtf8(kElementWarningCaption));
        return;
    }
    BeginWork(QString::fromUtf8(kCopyWaitText));
    QString text;
    ExportResult result = ExportResult::Refused;
    try {
        result = CopyProject(Session, PublicationWriters(), text, this);
    } catch (const LoadingCancelled&) {
        CleanTemp(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportCancelled));
        return;
    } catch (const std::exception& error) {
        CleanTemp(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportFailed));
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    CleanTemp(true);
    EndWork();
    if (result == ExportResult::Done) {
        QGuiApplication::clipboard()->setText(text);
        SetStatusText(0, QString::fromUtf8(kProjectCopiedMessage));
        common::ShowInformation(this, QString::fromUtf8(kProjectCopiedMessage));
    } else {
        SetStatusText(0, QString::fromUtf8(kExportFailed));
    }
}

}  // namespace ramiqo
