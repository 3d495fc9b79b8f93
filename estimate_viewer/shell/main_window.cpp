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

QRect FitInside(QRect window, const QRect& room, const QSize& minimum)
{
    window.setWidth(std::clamp(window.width(), std::min(minimum.width(), room.width()), room.width()));
    window.setHeight(std::clamp(window.height(), std::min(minimum.height(), room.height()), room.height()));
    // The frame around the client area: keep the title bar on the screen.
    window.moveLeft(std::clamp(window.left(), room.left(), room.right() + 1 - window.width()));
    window.moveTop(std::clamp(window.top(), room.top(), room.bottom() + 1 - window.height()));
    return window;
}

TMainForm::TMainForm(TStartEnvironment env, QWidget* parent) : QMainWindow(parent), loader_(env.Loader)
{
    setWindowTitle(QStringLiteral("Ramiqo"));
    BuildLayout();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::checkMorvel);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    Timer3 = new QTimer(this);
    Timer3->setInterval(300);
    connect(Timer3, &QTimer::timeout, this, &TMainForm::Timer3Timer);

    Initieer(env);
    ConnectExports();
    BuildShortcuts();
    BuildRecentFiles();
    EnableEstimateFunctions(false);
    setAcceptDrops(true);
    Navigation = new TNavigation(this);
    Timer1->start();
}

TMainForm::~TMainForm() = default;

void TMainForm::Initieer(const TStartEnvironment& env)
{
    ExternUser = DovUser = false;
    Elementinfostring = QString::fromUtf8(kElementinfostring);
    Session.SetCurrentFile(QString());
    Edit1->clear();
    _BasketCounter = 0;
    userNumber = QStringLiteral("00");
    _ResetSearch = true;
    _MapInst = WithTrailingSeparator(env.ProgramFolder);

    const TCommandLine commandLine = ReadCommandLine(env.Parameters);
    ExternUser = commandLine.ExternUser;
    DovUser = commandLine.DovUser;
    startFile_ = commandLine.StartFile;

    const WorkingFiles files = MakeWorkingFiles(env.TempFolder);
    tempFolder = files.tempFolder;
    projectTableFile = files.projectTableFile;
    detailFile = files.detailFile;
    pdfHeaderFile = files.pdfHeaderFile;
    pdfFooterFile = files.pdfFooterFile;
    projectHtmlFile = files.projectHtmlFile;
    basketFile = files.basketFile;
    _StopFile = files.StopFile;
    _SearchFile = files.SearchFile;

    _IniFile = env.IniFile;
    QDir().mkpath(QFileInfo(_IniFile).absolutePath());

    Addresses = LoadUrl(ExternUser);
    InfoUrl = Addresses.InfoUrl;
    _BannerUrl = Addresses._BannerUrl;
    BaseUrl = Addresses.BaseUrl;
    UpdateUrl = Addresses.UpdateUrl;
    VendorCredit = Addresses.CreditText;
    LoadIniIntoWindow();

    SetStatusText(0, QStringLiteral("Selecteer een CUF begroting"));
    CheckBox2->setChecked(false);
    CheckBox1->setChecked(false);
    Button3->setToolTip(QStringLiteral("Plaats geselecteerde regel in verzameling voor export"));
    Edit2->setToolTip(QStringLiteral("Type één of twee zoekwoorden"));
    Button4->setToolTip(QStringLiteral("Kopieer verzamelde regel(s) naar klembord"));

    if (ExternUser) Session.SetCurrentFile(startFile_);
    Edit1->setText(Session.CurrentFile());
    Panel3->hide();

    NavigateInfo(InfoUrl);
    CreateBannerBrowser();

    Button3->setEnabled(false);
    Button6->setEnabled(false);
    if (QFile::exists(basketFile)) QFile::remove(basketFile);
    Button4->setEnabled(false);
    Button8->hide();
    Button5->hide();
    Button3->setText(QStringLiteral("Verzamel regel"));
    ComboBox1->setToolTip(QStringLiteral(
        "In een begroting kunnen niveaus voorkomen (hoofdstukken, paragraven etc).\r\nDe zoekboom wordt met deze "
        "lijst ingesteld voor zichtbaar maken van het gewenste aantal niveaus."));
    SetStatusText(2, VendorCredit + QStringLiteral("    versie ") + common::GetVersionString());

    if (ExternUser && DovUser && !QFileInfo::exists(PdfRendererPath(_MapInst))) Button11->hide();

    if (!IsExistingFile(Session.CurrentFile())) Session.SetCurrentFile(common::CompanionFile(QStringLiteral("ZIDErez.xml"), _MapInst));
}

void TMainForm::LoadIniIntoWindow()
{
    TRamiqoIni ini = LoadIni(_IniFile, DesktopWidth());
    // A window stored on a larger screen (or with another resolution) must
    // still fit, title bar and all, on the screen it comes up on.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(ini.Left, ini.Top));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Room for the title bar, which the stored size leaves out.
        const QRect room = screen->availableGeometry().adjusted(0, 0, 0, -kTitleBarAllowance);
        const QRect placed = FitInside(QRect(ini.Left, ini.Top, ini.Width, ini.Height), room, minimumSize());
        ini.Left = placed.x();
        ini.Top = placed.y();
        ini.Width = placed.width();
        ini.Height = placed.height();
    }
    move(ini.Left, ini.Top);
    resize(ini.Width, ini.Height);
    // The centre column takes whatever the left column and the two panels leave.
    const int rest = std::max(ini.Width, kMinimumWidth) - Panel1->width() - Panel7->width() - ini.LeftColumn;
    Splitter1->setSizes({ini.LeftColumn, std::max(1, rest)});
    leftColumn_ = ini.LeftColumn;
    Session.SetCurrentFile(ini.XMLFile);
    PdfLogo = ini.PdfLogo;
}

int TMainForm::DesktopWidth()
{
    return common::DesktopWidth();
}

void TMainForm::SetStatusText(int panel, const QString& text)
{
    StatusPanels[panel]->setText(text);
    // A long text (a file written) is cut off by the narrow panel; the tip shows all of it.
    StatusPanels[panel]->setToolTip(text);
}

QString TMainForm::StatusText(int panel) const
{
    return StatusPanels[panel]->text();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    Timer2->start();
    if (!loader_) return;
    if (loader_->InitializationError())
        common::ShowInformation(this, loader_->ErrorMessage());
    else if (loader_->Initialized())
        CreateBrowser();
    else
        Timer3->start();
}

void TMainForm::Timer3Timer()
{
    Timer3->stop();
    if (loader_ && loader_->Initialized())
        CreateBrowser();
    else
        Timer3->start();
}

void TMainForm::Timer2Timer()
{
    Timer2->stop();
    if (OfferUpdate()) {
        close();
        return;
    }
    if (IsExistingFile(Session.CurrentFile())) {
        Edit1->setText(Session.CurrentFile());
        LoadDisplayPass();
        if (IsExistingFile(Session.CurrentFile())) LoadXMLBoom();
        return;
    }
    // Nothing is read: the wait window shown since start-up would otherwise stay.
    if (WaitForm) WaitForm->hide();
    if (!Session.CurrentFile().isEmpty()) {
        const QString text = QStringLiteral("Het geselecteerde bestand ") + Session.CurrentFile()
                           + QStringLiteral(" is niet gevonden, wilt u een nieuw bestand openen ?");
        if (common::AskDoorgaan(this, QStringLiteral("Bestand niet gevonden"), text)) SelectXML();
    }
}

void TMainForm::SelectXML()
{
    if (busy_) return;
    // The trees stay as they are until a file has been chosen.
    const QString chosen =
        common::AskOpenFileName(this, QStringLiteral("xml files (*.xml)|*.xml"), OpenDialogFolder());
    if (chosen.isEmpty()) return;
    OpenFile(chosen);
}

void TMainForm::CleanTemp(bool DoPdf)
{
    QFile::remove(projectTableFile);
    QFile::remove(projectHtmlFile);
    if (!DoPdf) QFile::remove(detailFile);
}

void TMainForm::SaveIni()
{
    TRamiqoIni ini;
    ini.Top = pos().y();
    ini.Left = pos().x();
    ini.Width = width();
    ini.Height = height();
    ini.LeftColumn = Panel5->isVisible() ? Panel5->width() : leftColumn_;
    ini.XMLFile = Session.CurrentFile();
    ini.PdfLogo = PdfLogo;
    // A settings file that cannot be written must never keep the window open.
    ramiqo::SaveIni(_IniFile, DesktopWidth(), ini);
    CleanTemp(false);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        // The pass under way owns the working files; it stops first, then the window may close.
        RequestCancel();
        event->ignore();
        return;
    }
    if (!closing_) {
        closing_ = true;
        Timer1->stop();
        Timer2->stop();
        Timer3->stop();
        SaveIni();
        if (WaitForm) WaitForm->close();
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

}  // namespace ramiqo
