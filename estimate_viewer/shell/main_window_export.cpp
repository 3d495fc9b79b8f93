// The two project exports in the menu of "Publiceren naar PDF": "Export naar Excel" writes the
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

// With no estimate loaded, returns the bare proposed name; otherwise returns the same name inside
// the estimate's folder.
QString ProposedWorkbookPath(const QString& xmlFile)
{
    // Next to the estimate, where the user will look for it.
    const QString name = ProposedWorkbookName(xmlFile);
    if (xmlFile.isEmpty()) return name;
    return QFileInfo(xmlFile).absoluteDir().filePath(name);
}

}  // namespace

void MainWindow::ConnectExports()
{
    // The menu actions and the buttons reach the same two slots. Each slot returns at once while
    // busy_ is set, so a second trigger during running work is ignored.
    connect(exportWorkbookAction_, &QAction::triggered, this, &MainWindow::ExportWorkbook);
    connect(copyProjectAction_, &QAction::triggered, this, &MainWindow::CopyProjectToClipboard);
    connect(exportWorkbookButton_, &QPushButton::clicked, this, &MainWindow::ExportWorkbook);
    connect(copyProjectButton_, &QPushButton::clicked, this, &MainWindow::CopyProjectToClipboard);
}

ProjectWriters& MainWindow::PublicationWriters()
{
    // The writers are created once and kept. Their options are refreshed from the window's current
    // files, addresses and publishing flags on every call, so a change made between exports is
    // picked up.
    if (!writers_) writers_ = std::make_shared<ProjectWriters>();
    PublicationOptions& o = writers_->Options();
    o.htmlFile = files_.projectHtmlFile;
    o.csvFile = files_.projectTableFile;
    o.headerFile = files_.pdfHeaderFile;
    o.footerFile = files_.pdfFooterFile;
    o.DoPdf = publishingPdf_;
    o.DovUser = commentLayout_;
    o.baseUrl = addresses_.baseUrl;
    o.creditText = addresses_.creditText;
    return *writers_;
}

void MainWindow::ExportWorkbook()
{
    if (busy_) return;
    ProjectWriters& writers = PublicationWriters();
    // Set before the dialog, also when the user then cancels.
    writers.elementShares = true;
    QString target = common::AskSaveFileName(this, QString::fromUtf8(kExcelFilter), ProposedWorkbookPath(session_.CurrentFile()));
    if (target.isEmpty()) return;
    // The dialog's default extension: a name typed without one gets ".xlsx".
    if (QFileInfo(target).suffix().isEmpty()) target += QLatin1Char('.') + QString::fromUtf8(kExcelDefaultExtension);

    BeginWork(QString::fromUtf8(kExportWaitText));
    // Every path after BeginWork removes the working files and calls EndWork before it returns,
    // whether the export finished, was cancelled or threw.
    ExportResult result = ExportResult::Refused;
    try {
        result = ExportToExcel(session_, writers, target, this);
    } catch (const LoadingCancelled&) {
        RemoveWorkingFiles(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportCancelled));
        return;
    } catch (const std::exception& error) {
        RemoveWorkingFiles(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportFailed));
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    RemoveWorkingFiles(true);
    EndWork();
    // Any result other than Done is reported as failed in the status bar only, with no dialog.
    if (result == ExportResult::Done)
        AnswerExport(target, QString::fromUtf8(kWorkbookDone));
    else
        SetStatusText(0, QString::fromUtf8(kExportFailed));
}

void MainWindow::CopyProjectToClipboard()
{
    if (busy_) return;
    // An element estimate is refused with a warning before any work starts.
    if (session_.IsElement()) {
        common::ShowWarning(this, elementNotice_, QString::fromUtf8(kElementWarningCaption));
        return;
    }
    BeginWork(QString::fromUtf8(kCopyWaitText));
    QString text;
    ExportResult result = ExportResult::Refused;
    try {
        // CopyProject fills text. This method sets the clipboard only when the result is Done, so
        // a refused, failed or cancelled copy does not replace the clipboard's contents here.
        result = CopyProject(session_, PublicationWriters(), text, this);
    } catch (const LoadingCancelled&) {
        RemoveWorkingFiles(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportCancelled));
        return;
    } catch (const std::exception& error) {
        RemoveWorkingFiles(true);
        EndWork();
        SetStatusText(0, QString::fromUtf8(kExportFailed));
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    RemoveWorkingFiles(true);
    EndWork();
    if (result == ExportResult::Done) {
        QGuiApplication::clipboard()->setText(text);
        // The same message goes to both the status bar and an information dialog.
        SetStatusText(0, QString::fromUtf8(kProjectCopiedMessage));
        common::ShowInformation(this, QString::fromUtf8(kProjectCopiedMessage));
    } else {
        SetStatusText(0, QString::fromUtf8(kExportFailed));
    }
}

}  // namespace ramiqo
