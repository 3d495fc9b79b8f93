#pragma once
// Ramiqo's main window. It owns every piece of the viewer's state for the
// whole run: the open estimate, the trees, the working-file names.
//
// The window's code is split by subject; each main_window_*.cpp file holds
// the handlers of one group declared below.

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

#include "estimate_viewer/trees/loading_pass.h"
#include "fixed_addresses.h"
#include "link_rules.h"
#include "working_files.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeView;
class QUrl;
class QWebEngineView;
class QWidget;

namespace ramiqo {

class ProjectWriters;
class TBrowserLoader;
class TNavigation;
class TPanelPage;
class TWaitForm;

// The smallest window that still shows every control.
extern const int kMinimumWidth;
extern const int kMinimumHeight;
// `window` made to fit inside `room` (a screen's free area), no smaller than
// `minimum` where the room allows, moved so all of it is on the screen.
QRect FitInside(QRect window, const QRect& room, const QSize& minimum);

// What the program's entry hands to the window; tests fill it with their own
// folders.
struct TStartEnvironment {
    QStringList Parameters;  // command line without the program name
    QString ProgramFolder;   // where the demo estimate and the PDF tool lie
    QString TempFolder;      // the user's private working folder
    QString IniFile;         // settings file; its folder is created when missing
    TBrowserLoader* Loader = nullptr;  // null: the browser panels stay empty
};

class TMainForm : public QMainWindow, private LoadingObserver {
    Q_OBJECT
public:
    explicit TMainForm(TStartEnvironment env, QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- state -----------------------------------------------------------
    // The open estimate: records, trees, level list, project data.
    EstimateSession Session;
    QString _MapInst;
    QString tempFolder;
    QString userNumber;
    QString projectTableFile, detailFile, pdfHeaderFile, pdfFooterFile, projectHtmlFile, basketFile;
    QString _StopFile, _SearchFile;
    QString _IniFile;
    // The lines of the building part last shown (filled by ShowDocument).
    std::vector<ItemRecord> _PostRegels;
    int _BasketCounter = 0;
    bool _ResetSearch = true;
    bool ExternUser = false;
    bool DovUser = false;
    bool DoPdf = false;
    QString PdfLogo;  // the settings file's choice of image for the PDF page header
    QString Elementinfostring;
    QString VendorCredit;
    QString InfoUrl, _BannerUrl, BaseUrl, UpdateUrl;
    TFixedAddresses Addresses;

    // ---- controls ----------------------------------------------------------
    // Top bar
    QWidget* Panel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button7 = nullptr;
    // Second bar
    QWidget* Panel4 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QToolButton* Button11 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ExportnaarExcel1 = nullptr;
    QAction* Kopirenproject1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* CheckButton = nullptr;  // "Controleer begroting"
    QPushButton* CompareButton = nullptr;  // "Vergelijk met…"
    QPushButton* EndCompareButton = nullptr;  // "Vergelijking sluiten", shown while a comparison is
    // Main area
    QSplitter* Splitter1 = nullptr;
    QWidget* Panel5 = nullptr;
    QTreeView* TreeView2 = nullptr;
    QWidget* Panel6 = nullptr;
    QTreeView* TreeView1 = nullptr;
    QLabel* Panel3 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* WVWindowParent1 = nullptr;
    QWebEngineView* WVBrowser1 = nullptr;  // null until the browser is created
    QWidget* Panel7 = nullptr;
    QWebEngineView* WebBrowser2 = nullptr;
    // Status bar panels 0, 1 and 2
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[3] = {};
    // Timers
    QTimer* Timer1 = nullptr;  // control-file poll
    QTimer* Timer2 = nullptr;  // one-shot start-up load
    QTimer* Timer3 = nullptr;  // browser creation retry
    TWaitForm* WaitForm = nullptr;
    // Trees, search, line basket and control files (navigation.cpp).
    TNavigation* Navigation = nullptr;

    // The node selected in the line tree, or null.
    const TreeNode* SelectedLine();
    void SetStatusText(int panel, const QString& text);
    QString StatusText(int panel) const;
    // Width of all screens together: the settings file's guard.
    static int DesktopWidth();

public slots:
    // ---- start-up, files, closing (main_window.cpp) -------------------------
    void FormShow();
    void Timer2Timer();
    void Timer3Timer();
    void SelectXML();
    void CleanTemp(bool DoPdf);
    void SaveIni();

    // ---- loading and the trees (main_window_loading.cpp) --------------------
    void LoadDisplayPass();
    void LoadXMLBoom();
    void SetNivo(int index);  // the level list's choice
    void ClearTrees();
    void ClearElementFlag();
    void SelectLevelAfterLoad();
    TWaitForm* EnsureWaitForm();

    // ---- detail document (main_window_document.cpp) -------------------------
    void ShowDocument();
    void ShowInfo();  // a click in the line tree

    // ---- PDF publication (main_window_pdf.cpp) --------------------------------
    void Button11Click();

    // ---- browser panels and layout (main_window_browser.cpp) ----------------
    void NavigateInfo(const QString& address);
    void Button7Click();
    void SetFormats();
    void Splitter1Moved();

    // ---- external control files (main_window_control_files.cpp) ---------------
    void checkMorvel();

    // ---- estimate check (main_window_check.cpp) -------------------------------
    void CheckEstimateClick();  // "Controleer begroting"
    // A row link of a report page: selects its line-tree node. False for any other address.
    bool FollowReportLink(const QUrl& url);
    void SelectTreeNumber(int treeNumber);

    // ---- comparison with another version (main_window_compare.cpp) -------------
    void CompareClick();          // "Vergelijk met…": the loaded file is the new version
    void CompareWith(const QString& oldFile);
    void EndComparisonClick();    // "Vergelijking sluiten"

    // ---- project exports (main_window_export.cpp) -----------------------------
    void Button8Click();  // "Export naar Excel"
    void Button5Click();  // "Kopiëren project"
    // The writers of the publication pass; one for the whole run, as the
    // element layout carries state from one pass to the next.
    ProjectWriters& PublicationWriters();

    // ---- daily use: files, keys, long work (main_window_files.cpp,
    //      main_window_keys.cpp, main_window_work.cpp) ----------------------------
    void OpenFile(const QString& path);  // a dropped file, a recent one, a second start
    void ShowRecentFiles();              // fills RecentFilesMenu
    void FocusSearch();                  // Ctrl+F
    void RequestCancel();                // "Annuleren" of the wait window
    // The end of an export: the file opens in the desktop's program, or a
    // message names it with "Map openen".
    void AnswerExport(const QString& file, const QString& doneText);

public:
    QToolButton* RecentFilesButton = nullptr;  // "Recente bestanden" beside "..."
    QMenu* RecentFilesMenu = nullptr;
    QAction* OpenAction = nullptr;    // Ctrl+O
    QAction* FindAction = nullptr;    // Ctrl+F
    QAction* PdfAction = nullptr;     // Ctrl+P
    QAction* ExcelAction = nullptr;   // Ctrl+E
    QAction* InfoAction = nullptr;    // F1
    QStringList RecentFiles;          // newest first
    QString RecentFilesList;          // where they are kept
    // True while a pass or an export runs; the window takes no new work then.
    bool Busy() const { return busy_; }
    // Where the open dialog starts: the current file's folder, the user's
    // documents, else home.
    QString OpenDialogFolder() const;

signals:
    // Emitted after each display pass that showed both trees.
    void estimateShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initieer(const TStartEnvironment& env);
    void BuildLayout();
    void BuildTopBar();
    void BuildSecondBar();
    void BuildMainArea();
    void BuildStatusBar();
    void LoadIniIntoWindow();
    void CreateBrowser();
    void CreateBannerBrowser();
    bool OfferUpdate();  // true when the user chose to fetch a newer version
    TLinkContext LinkContext() const;

    // The loading pass's view of the window.
    void ShowWaitWindow(const QString& text);
    void CloseWaitWindow();
    void SetMainWindowEnabled(bool enabled);
    void SetStatusText(const QString& text);
    void ShowRefusal(const QString& message);
    void ShowReadingNote(const QString& note);
    void SetExportButtonsEnabled(bool enabled);
    void SetLoadingPanelVisible(bool visible);
    void SetFileNameText(const QString& text);
    // The loading pass's events, shown by the widgets above.
    void WorkStarted(const QString& what) override { ShowWaitWindow(what); }
    void WorkEnded() override { CloseWaitWindow(); }
    void InputAllowed(bool allowed) override { SetMainWindowEnabled(allowed); }
    void StatusChanged(const QString& text) override { SetStatusText(text); }
    void FileRefused(const QString& message) override { ShowRefusal(message); }
    void ReadingNoted(const QString& note) override { ShowReadingNote(note); }
    void PublishingAvailable(bool available) override { SetExportButtonsEnabled(available); }
    void LoadingUnderway(bool underway) override { SetLoadingPanelVisible(underway); }
    void CurrentFileChanged(const QString& name) override { SetFileNameText(name); }
    void ViewsChanged() override { Repaint(); }
    void LevelListChanged(const EstimateSession& session) override;
    void LineTreeReady(const EstimateSession& session) override;
    void ChapterTreeReady(const EstimateSession& session) override;
    void Repaint();
    void Progress(qint64 done, qint64 total) override;
    bool CancelRequested() override;
    void FollowInfoPanel();
    void BuildShortcuts();
    void BuildRecentFiles();
    void RememberFile(const QString& path);
    void EnableEstimateFunctions(bool enabled);
    void BeginWork(const QString& text);
    void EndWork();
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool busy_ = false;
    bool cancelRequested_ = false;
    QString workText_;     // the wait window's text for the work under way
    qint64 lastPump_ = 0;  // when pending events were last handled, ms
    QString shownFile_;    // the file whose trees are shown; another one empties the basket
    void ConnectExports();
    // The estimate check and the comparison (main_window_check.cpp).
    void BuildAnalysisControls();
    void BuildCompareControls();
    void ShowCompareButton(bool compare);  // false: "Vergelijking sluiten" in its place
    void SetAnalysisEnabled(bool enabled);
    // Marks in the line tree: a background colour and a tool tip per node,
    // until the tree is rebuilt or the marks are replaced.
    struct TreeMark {
        QColor colour;
        QString tip;
    };
    void ShowTreeMarks(std::unordered_map<const TreeNode*, TreeMark> marks);
    void ClearTreeMarks();
    // A report page in the information panel, through the detail document's working file.
    void ShowReportPage(const QByteArray& bytes);
    std::unordered_map<const TreeNode*, TreeMark> treeMarks_;
    std::shared_ptr<ProjectWriters> writers_;

    TBrowserLoader* loader_ = nullptr;
    int leftColumn_ = 321;  // the left column's width while the window has no layout yet
    bool shown_ = false;
    bool closing_ = false;
    QString startFile_;
};

}  // namespace ramiqo
