/*
 * Runs the main window's start-up, settings and closing. The constructor builds the controls and
 * three timers, then Initialise reads the command line and the settings file; the first show
 * starts the start-up load a second later and creates the information browser, retrying every 300
 * ms until the loader has a profile. Closing stores the window's place and current file in the
 * settings file and removes the working files, except while work is busy, when it asks for
 * cancellation and refuses the close.
 */
#include "main_window.h"

#include "browser_panels.h"
#include "command_line.h"
#include "navigation.h"
#include "ramiqo_ini.h"
#include "common/desktop.h"
#include "common/dialogs.h"
#include "common/my_dialog.h"
#include "common/paths.h"
#include "common/version.h"
#include "estimate_viewer/documents/pdf_publication.h"
#include "estimate_viewer/export/project_export.h"
#include "wait_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace ramiqo {
namespace {

bool IsExistingFile(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// An empty folder stays empty rather than becoming "/".
QString WithTrailingSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

}  // namespace

// Fits 1280 x 720 and so every screen of 1366 x 768 with room for the desktop's panels.
const int kMinimumWidth = 1280;
const int kMinimumHeight = 600;
constexpr int kTitleBarAllowance = 32;

// std::min keeps each clamp's lower bound at or below the room, so a room smaller than the minimum
// still bounds the window. Example: window 100,50 1600x900, room 0,0 1366x736, minimum 1280x600
// gives 1366x736 at 0,0.
QRect FitInside(QRect window, const QRect& room, const QSize& minimum)
{
    window.setWidth(std::clamp(window.width(), std::min(minimum.width(), room.width()), room.width()));
    window.setHeight(std::clamp(window.height(), std::min(minimum.height(), room.height()), room.height()));
    // The frame around the client area: keep the title bar on the screen.
    window.moveLeft(std::clamp(window.left(), room.left(), room.right() + 1 - window.width()));
    window.moveTop(std::clamp(window.top(), room.top(), room.bottom() + 1 - window.height()));
    return window;
}

// BuildLayout must run first: Initialise and ApplySettingsFile use the controls it creates.
MainWindow::MainWindow(StartEnvironment env, QWidget* parent) : QMainWindow(parent), loader_(env.browserLoader)
{
    setWindowTitle(QStringLiteral("Ramiqo"));
    BuildLayout();

    controlFilePollTimer_ = new QTimer(this);
    controlFilePollTimer_->setObjectName(QStringLiteral("controlFilePollTimer"));
    controlFilePollTimer_->setInterval(1000);
    connect(controlFilePollTimer_, &QTimer::timeout, this, &MainWindow::CheckControlFiles);
    startupLoadTimer_ = new QTimer(this);
    startupLoadTimer_->setObjectName(QStringLiteral("startupLoadTimer"));
    startupLoadTimer_->setInterval(1000);
    connect(startupLoadTimer_, &QTimer::timeout, this, &MainWindow::LoadStartFile);
    browserRetryTimer_ = new QTimer(this);
    browserRetryTimer_->setObjectName(QStringLiteral("browserRetryTimer"));
    browserRetryTimer_->setInterval(300);
    connect(browserRetryTimer_, &QTimer::timeout, this, &MainWindow::RetryBrowserCreation);

    Initialise(env);
    ConnectExports();
    BuildShortcuts();
    BuildRecentFiles();
    EnableEstimateFunctions(false);
    setAcceptDrops(true);
    navigation_ = new Navigation(this);
    // Started last, so the first poll sees the settings and working files already in place.
    controlFilePollTimer_->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::Initialise(const StartEnvironment& env)
{
    externalCaller_ = commentLayout_ = false;
    elementNotice_ = QString::fromUtf8(kElementinfostring);
    session_.SetCurrentFile(QString());
    fileEdit_->clear();
    basketCount_ = 0;
    searchFromTop_ = true;
    programFolder_ = WithTrailingSeparator(env.programFolder);

    // A command-line file overrides the settings file's choice further down, but only for an
    // external caller.
    const CommandLine commandLine = ReadCommandLine(env.parameters);
    externalCaller_ = commandLine.externalCaller;
    commentLayout_ = commandLine.commentLayout;
    startFile_ = commandLine.startFile;

    files_ = MakeWorkingFiles(env.tempFolder);

    settingsFile_ = env.settingsFile;
    // The settings folder is created now so SaveSettings can write the file when the window
    // closes.
    QDir().mkpath(QFileInfo(settingsFile_).absolutePath());

    addresses_ = VendorAddresses(externalCaller_);
    // Sets the current file to the settings file's choice, replacing the empty one set above.
    ApplySettingsFile();

    SetStatusText(0, QStringLiteral("Selecteer een CUF begroting"));
    exportHeaderCheck_->setChecked(false);
    showAllFieldsCheck_->setChecked(false);
    collectLineButton_->setToolTip(QStringLiteral("Plaats geselecteerde regel in verzameling voor export"));
    searchEdit_->setToolTip(QStringLiteral("Type één of twee zoekwoorden"));
    copyBasketButton_->setToolTip(QStringLiteral("Kopieer verzamelde regel(s) naar klembord"));

    if (externalCaller_) session_.SetCurrentFile(startFile_);
    fileEdit_->setText(session_.CurrentFile());
    loadingLabel_->hide();

    ShowInInfoPanel(addresses_.infoUrl);
    CreateBannerBrowser();

    collectLineButton_->setEnabled(false);
    copyBuildingPartButton_->setEnabled(false);
    if (QFile::exists(files_.basketFile)) QFile::remove(files_.basketFile);
    copyBasketButton_->setEnabled(false);
    exportWorkbookButton_->hide();
    copyProjectButton_->hide();
    collectLineButton_->setText(QStringLiteral("Verzamel regel"));
    levelList_->setToolTip(QStringLiteral(
        "In een begroting kunnen niveaus voorkomen (hoofdstukken, paragraven etc).\r\nDe zoekboom wordt met deze "
        "lijst ingesteld voor zichtbaar maken van het gewenste aantal niveaus."));
    SetStatusText(2, addresses_.creditText + QStringLiteral("    versie ") + common::GetVersionString());

    // With no PDF renderer, a caller asking for the comment layout gets no publish button.
    if (externalCaller_ && commentLayout_ && !QFileInfo::exists(PdfRendererPath(programFolder_))) publishPdfButton_->hide();

    // Falls back to the demo estimate in the program folder when neither the caller nor the
    // settings named an existing file.
    if (!IsExistingFile(session_.CurrentFile())) session_.SetCurrentFile(common::CompanionFile(QStringLiteral("ZIDErez.xml"), programFolder_));
}

void MainWindow::ApplySettingsFile()
{
    RamiqoSettings ini = LoadRamiqoIni(settingsFile_, common::DesktopWidth());
    // A window stored on a larger screen (or with another resolution) must
    // still fit, title bar and all, on the screen it comes up on.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(ini.left, ini.top));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Room for the title bar, which the stored size leaves out.
        const QRect room = screen->availableGeometry().adjusted(0, 0, 0, -kTitleBarAllowance);
        const QRect placed = FitInside(QRect(ini.left, ini.top, ini.width, ini.height), room, minimumSize());
        ini.left = placed.x();
        ini.top = placed.y();
        ini.width = placed.width();
        ini.height = placed.height();
    }
    move(ini.left, ini.top);
    resize(ini.width, ini.height);
    // The centre column takes whatever the left column and the two panels leave.
    const int rest = std::max(ini.width, kMinimumWidth) - infoPanel_->width() - bannerPanel_->width() - ini.leftColumn;
    treeSplitter_->setSizes({ini.leftColumn, std::max(1, rest)});
    leftColumn_ = ini.leftColumn;
    session_.SetCurrentFile(ini.xmlFile);
    pdfLogo_ = ini.pdfLogo;
}

void MainWindow::SetStatusText(int panel, const QString& text)
{
    // panel must be 0, 1 or 2; the array has three labels and no bounds check.
    statusPanels_[panel]->setText(text);
    // A long text (a file written) is cut off by the narrow panel; the tip shows all of it.
    statusPanels_[panel]->setToolTip(text);
}

QString MainWindow::StatusText(int panel) const
{
    return statusPanels_[panel]->text();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent fires on every show; shown_ lets the start-up work run once.
    if (!shown_) {
        shown_ = true;
        OnFirstShow();
    }
}

void MainWindow::OnFirstShow()
{
    startupLoadTimer_->start();
    // Without a loader no information browser is created, though the start-up load still runs.
    if (!loader_) return;
    if (loader_->InitializationError())
        common::ShowInformation(this, loader_->ErrorMessage());
    else if (loader_->Initialized())
        CreateInfoBrowser();
    else
        browserRetryTimer_->start();
}

void MainWindow::RetryBrowserCreation()
{
    // Stopping and restarting makes it tick every 300 ms until the loader has a profile.
    browserRetryTimer_->stop();
    if (loader_ && loader_->Initialized())
        CreateInfoBrowser();
    else
        browserRetryTimer_->start();
}

void MainWindow::LoadStartFile()
{
    // Stopping on the first tick makes the repeating timer act as a one-shot.
    startupLoadTimer_->stop();
    // When the user chooses to fetch an update, the window closes before reading any file.
    if (OfferUpdate()) {
        close();
        return;
    }
    if (IsExistingFile(session_.CurrentFile())) {
        fileEdit_->setText(session_.CurrentFile());
        LoadDisplayPass();
        // The current file is checked again after the display pass; the chapter tree is built only
        // if it still exists.
        if (IsExistingFile(session_.CurrentFile())) BuildChapterTree();
        return;
    }
    // Nothing is read: the wait window shown since start-up would otherwise stay.
    if (waitWindow_) waitWindow_->hide();
    // With no file named at all, no question is asked.
    if (!session_.CurrentFile().isEmpty()) {
        const QString text = QStringLiteral("Het geselecteerde bestand ") + session_.CurrentFile()
                           + QStringLiteral(" is niet gevonden, wilt u een nieuw bestand openen ?");
        if (common::AskDoorgaan(this, QStringLiteral("Bestand niet gevonden"), text)) ChooseAndOpenFile();
    }
}

void MainWindow::ChooseAndOpenFile()
{
    // No open dialog while a pass or export runs.
    if (busy_) return;
    // The trees stay as they are until a file has been chosen.
    const QString chosen =
        common::AskOpenFileName(this, QStringLiteral("xml files (*.xml)|*.xml"), OpenDialogFolder());
    if (chosen.isEmpty()) return;
    OpenFile(chosen);
}

void MainWindow::RemoveWorkingFiles(bool keepDetailDocument)
{
    QFile::remove(files_.projectTableFile);
    QFile::remove(files_.projectHtmlFile);
    if (!keepDetailDocument) QFile::remove(files_.detailFile);
}

void MainWindow::SaveSettings()
{
    RamiqoSettings ini;
    ini.top = pos().y();
    ini.left = pos().x();
    ini.width = width();
    ini.height = height();
    // While the chapter panel is hidden its width is not used; the last remembered column width is
    // saved instead.
    ini.leftColumn = chapterPanel_->isVisible() ? chapterPanel_->width() : leftColumn_;
    ini.xmlFile = session_.CurrentFile();
    ini.pdfLogo = pdfLogo_;
    // A settings file that cannot be written must never keep the window open.
    ramiqo::SaveRamiqoIni(settingsFile_, common::DesktopWidth(), ini);
    // Passing false removes the detail document too.
    RemoveWorkingFiles(false);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close is refused; a later close succeeds once busy_ is false again.
    if (busy_) {
        // The pass under way owns the working files; it stops first, then the window may close.
        RequestCancel();
        event->ignore();
        return;
    }
    // closing_ keeps the timer stops and the settings save to one run, even if closeEvent arrives
    // again.
    if (!closing_) {
        closing_ = true;
        controlFilePollTimer_->stop();
        startupLoadTimer_->stop();
        browserRetryTimer_->stop();
        SaveSettings();
        if (waitWindow_) waitWindow_->close();
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

}  // namespace ramiqo
