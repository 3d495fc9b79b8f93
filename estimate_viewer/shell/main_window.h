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
class BrowserLoader;
class Navigation;
class PanelPage;
class WaitWindow;

// The smallest window that still shows every control.
extern const int kMinimumWidth;
extern const int kMinimumHeight;
// `window` made to fit inside `room` (a screen's free area), no smaller than
// `minimum` where the room allows, moved so all of it is on the screen.
QRect FitInside(QRect window, const QRect& room, const QSize& minimum);

// What the program's entry hands to the window; tests fill it with their own
// folders.
struct StartEnvironment {
    QStringList parameters;  // command line without the program name
    QString programFolder;   // where the demo estimate and the PDF tool lie
    QString tempFolder;      // the user's private working folder
    QString settingsFile;    // Ramiqo.ini; its folder is created when missing
    BrowserLoader* browserLoader = nullptr;  // null: the browser panels stay empty
};

// The window's controls carry object names equal to their member names
// without the trailing underscore (publishPdfButton, lineTree, levelList, …),
// by which tests and accessibility tools find them.
class MainWindow : public QMainWindow, private LoadingObserver {
    Q_OBJECT
public:
    explicit MainWindow(StartEnvironment env, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- what the window shows and where it keeps it -------------------------
    // The open estimate: records, trees, level list, project data.
    const EstimateSession& Session() const { return session_; }
    // The file the next display pass reads, as a caller that names one.
    void SetCurrentFile(const QString& path) { session_.SetCurrentFile(path); }
    const WorkingFiles& Files() const { return files_; }
    const FixedAddresses& Addresses() const { return addresses_; }
    // Started by another program with a file; through OSFCUFFILE also the
    // project document's comment layout.
    bool ExternalCaller() const { return externalCaller_; }
    bool CommentLayout() const { return commentLayout_; }
    // True only while "Publiceren naar PDF" runs its publication pass.
    bool PublishingPdf() const { return publishingPdf_; }
    // The lines of the building part last shown (filled by ShowDocument).
    const std::vector<ItemRecord>& PartLines() const { return partLines_; }
    // How many lines the basket holds, as "Verzamel regel" counts them.
    int BasketCount() const { return basketCount_; }
    // True when the next search starts again at the top of the line tree.
    bool SearchStartsAtTop() const { return searchFromTop_; }
    // The estimates opened last, newest first.
    const QStringList& RecentFiles() const { return recentFiles_; }
    // The node selected in the line tree, or null.
    const TreeNode* SelectedLine() const;
    QString StatusText(int panel) const;
    // True while a pass or an export runs; the window takes no new work then.
    bool Busy() const { return busy_; }
    // Where the open dialog starts: the current file's folder, the user's
    // documents, else home.
    QString OpenDialogFolder() const;

    // ---- what the user or a caller asks of it --------------------------------
    // The wait window shown from the start until the start-up load has read its file.
    void ShowStartWaitWindow();
    // The start-up load (one second after the window is first shown): the
    // update offer, then the start file.
    void LoadStartFile();
    // "...": the open dialog, then the chosen file.
    void ChooseAndOpenFile();
    // A dropped file, a recent one, a second start.
    void OpenFile(const QString& path);
    // The display pass over the current file, then the chapter tree.
    void LoadDisplayPass();
    void BuildChapterTree();
    void ChooseChapterDepth(int index);  // the level list's choice
    // The detail document of the line tree's selection.
    void ShowDocument();
    void PublishProjectPdf();       // "Publiceren naar PDF"
    void ExportWorkbook();          // "Export naar Excel"
    void CopyProjectToClipboard();  // "Kopiëren project"
    // The writers of the publication pass; one for the whole run, as the
    // element layout carries state from one pass to the next.
    ProjectWriters& PublicationWriters();
    // One tick of the control-file poll.
    void CheckControlFiles();
    // A row link of a report page: selects its line-tree node. False for any other address.
    bool FollowReportLink(const QUrl& url);
    // The loaded file (the new version) against `oldFile`.
    void CompareWith(const QString& oldFile);

signals:
    // Emitted after each display pass that showed both trees.
    void estimateShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The trees, the search, the basket buttons and the control-file poll
    // work on the window's controls directly.
    friend class Navigation;

    // ---- start-up, files, closing (main_window.cpp) -------------------------
    void Initialise(const StartEnvironment& env);
    void ApplySettingsFile();
    void OnFirstShow();
    void RetryBrowserCreation();
    void RemoveWorkingFiles(bool keepDetailDocument);
    void SaveSettings();
    void SetStatusText(int panel, const QString& text);

    // ---- the controls, top to bottom (main_window_layout.cpp) ----------------
    void BuildLayout();
    void BuildTopBar();
    void BuildSecondBar();
    void BuildMainArea();
    void BuildStatusBar();

    // ---- loading and the trees (main_window_loading.cpp) --------------------
    void ClearTrees();
    void ForgetElement();
    void SelectLevelAfterLoad();
    WaitWindow* EnsureWaitWindow();

    // ---- browser panels and layout (main_window_browser.cpp) ----------------
    void CreateInfoBrowser();
    void CreateBannerBrowser();
    LinkContext PanelLinks() const;
    void ShowInInfoPanel(const QString& address);
    void OnInfoClicked();
    void FollowWindowWidth();
    void FollowInfoPanel();
    void FitStatusPanels();

    // ---- the update offer (main_window_update.cpp) ----------------------------
    bool OfferUpdate();  // true when the user chose to fetch a newer version

    // ---- the loading pass's view of the window (main_window_loading.cpp) -------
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

    // ---- daily use: files, keys, long work (main_window_files.cpp,
    //      main_window_keys.cpp, main_window_work.cpp) ----------------------------
    void BuildShortcuts();
    void BuildRecentFiles();
    void FillRecentFilesMenu();
    void RememberFile(const QString& path);
    void FocusSearch();  // Ctrl+F
    void EnableEstimateFunctions(bool enabled);
    void BeginWork(const QString& text);
    void EndWork();
    void RequestCancel();  // "Annuleren" of the wait window
    // The end of an export: the file opens in the desktop's program, or a
    // message names it with "Map openen".
    void AnswerExport(const QString& file, const QString& doneText);
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // ---- project exports (main_window_export.cpp) -----------------------------
    void ConnectExports();

    // ---- the estimate check and the comparison (main_window_check.cpp,
    //      main_window_compare.cpp) ------------------------------------------------
    void BuildAnalysisControls();
    void BuildCompareControls();
    void OnCheckEstimateClicked();  // "Controleer begroting"
    void OnCompareClicked();        // "Vergelijk met…"
    void OnEndComparisonClicked();  // "Vergelijking sluiten"
    void SelectTreeNumber(int treeNumber);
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

    // ---- state -----------------------------------------------------------
    EstimateSession session_;
    QString programFolder_;  // with trailing separator
    WorkingFiles files_;
    QString settingsFile_;
    std::vector<ItemRecord> partLines_;
    int basketCount_ = 0;
    bool searchFromTop_ = true;
    bool externalCaller_ = false;
    bool commentLayout_ = false;
    bool publishingPdf_ = false;
    QString pdfLogo_;  // the settings file's choice of image for the PDF page header
    QString elementNotice_;  // why an element estimate is not published or copied
    FixedAddresses addresses_;
    QStringList recentFiles_;  // newest first
    QString recentFilesList_;  // where they are kept

    bool busy_ = false;
    bool cancelRequested_ = false;
    QString workText_;     // the wait window's text for the work under way
    qint64 lastPump_ = 0;  // when pending events were last handled, ms
    QString shownFile_;    // the file whose trees are shown; another one empties the basket
    std::unordered_map<const TreeNode*, TreeMark> treeMarks_;
    std::shared_ptr<ProjectWriters> writers_;
    BrowserLoader* loader_ = nullptr;
    int leftColumn_ = 321;  // the left column's width while the window has no layout yet
    bool shown_ = false;
    bool closing_ = false;
    QString startFile_;

    // ---- controls ----------------------------------------------------------
    // Top bar
    QWidget* topBar_ = nullptr;
    QLabel* logoLabel_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QPushButton* openFileButton_ = nullptr;       // "..."
    QToolButton* recentFilesButton_ = nullptr;    // "Recente bestanden" beside "..."
    QMenu* recentFilesMenu_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QPushButton* searchButton_ = nullptr;         // "Zoek"
    QPushButton* infoButton_ = nullptr;           // "Info"
    // Second bar
    QWidget* secondBar_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QComboBox* levelList_ = nullptr;              // how deep the chapter tree goes
    QToolButton* publishPdfButton_ = nullptr;     // "Publiceren naar PDF" with its menu
    QMenu* publishMenu_ = nullptr;
    QAction* exportWorkbookAction_ = nullptr;     // "Export naar Excel", Ctrl+E
    QAction* copyProjectAction_ = nullptr;        // "Kopiëren project"
    QCheckBox* showAllFieldsCheck_ = nullptr;     // "Toon alle velden"
    QCheckBox* exportHeaderCheck_ = nullptr;      // "Kopregel exporteren"
    QPushButton* collectLineButton_ = nullptr;    // "Verzamel regel"
    QPushButton* copyBasketButton_ = nullptr;     // "Kopiëren "
    QPushButton* copyBuildingPartButton_ = nullptr;  // "Kopiëren bouwdeel"
    QPushButton* exportWorkbookButton_ = nullptr;    // hidden; the menu entry does it
    QPushButton* copyProjectButton_ = nullptr;       // hidden; the menu entry does it
    QPushButton* checkEstimateButton_ = nullptr;     // "Controleer begroting"
    QPushButton* compareButton_ = nullptr;           // "Vergelijk met…"
    QPushButton* endCompareButton_ = nullptr;        // "Vergelijking sluiten", shown while a comparison is
    // Main area
    QSplitter* treeSplitter_ = nullptr;
    QWidget* chapterPanel_ = nullptr;
    QTreeView* chapterTree_ = nullptr;
    QWidget* linePanel_ = nullptr;
    QTreeView* lineTree_ = nullptr;
    QLabel* loadingLabel_ = nullptr;  // over the line tree while a file is read
    QWidget* infoPanel_ = nullptr;
    QWidget* infoBrowserHost_ = nullptr;
    QWebEngineView* infoBrowser_ = nullptr;  // null until the browser is created
    QWidget* bannerPanel_ = nullptr;
    QWebEngineView* bannerBrowser_ = nullptr;
    // Status bar panels 0 (messages), 1 (reading notes) and 2 (credit and version)
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusPanels_[3] = {};
    // Keys
    QAction* openAction_ = nullptr;        // Ctrl+O
    QAction* findAction_ = nullptr;        // Ctrl+F
    QAction* publishPdfAction_ = nullptr;  // Ctrl+P
    QAction* infoAction_ = nullptr;        // F1
    // Timers
    QTimer* controlFilePollTimer_ = nullptr;  // every second
    QTimer* startupLoadTimer_ = nullptr;      // one-shot, a second after the first show
    QTimer* browserRetryTimer_ = nullptr;     // until the browser can be created
    WaitWindow* waitWindow_ = nullptr;
    Navigation* navigation_ = nullptr;
};

}  // namespace ramiqo
