#pragma once
// ClassificationWindow, the one window of Tesloka: the chooser bar, the check
// tree of the chosen table, the information panel and the status bar.

#include "class_tree_model.h"
#include "tesloka_settings.h"

#include <QMainWindow>
#include <QSet>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QNetworkAccessManager;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeView;
class QWebEngineProfile;
class QWebEngineView;

namespace tesloka {

// The tree view as the window shows it: one check box per entry, not editable,
// sideways scrolling for long captions.
void SetUpCheckTree(QTreeView* view, ClassTreeModel* model);

// Filters the tree as the search field does: the hits with their ancestors
// expanded while `query` has words; without words the whole tree again, with
// the entries expanded that were expanded before the search began. The current
// entry stays current when it is still shown.
void SearchTree(QTreeView* view, ClassTreeModel* model, const QString& query,
                std::vector<int>& expandedBeforeSearch);

// Where the window goes on a screen whose free area is `available`: within it,
// lower and moved up or left when needed, but never below `minimum`.
// `titleBar` is the height the window manager adds above the window. A screen
// smaller than the minimum cannot hold the window, so it is left as it is.
QRect FitWindowOnScreen(const QRect& window, const QRect& available, const QSize& minimum, int titleBar);

// Status bar text after a copy: how many entries went to the clipboard.
QString CopiedMessage(int entries);

class ClassificationWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        QString settingsFile;  // empty: Tesloka.ini in the user's configuration folder
        bool infoPanel = true; // the browser beside the tree (tests go without)
    };

    ClassificationWindow();
    explicit ClassificationWindow(Options options);
    ~ClassificationWindow() override;

    // The vendor's page for what the window shows: the general one, or the
    // chosen table's.
    QString infoAddress() const { return infoAddress_; }
    // The page the information panel was last sent to (empty without a panel).
    QString panelPage() const { return panelPage_; }
    // True while the tree area explains a table that was found nowhere.
    bool showsMissingTable() const;

    // Decides, for a navigation the information panel starts, whether the panel
    // follows it; other addresses go to the user's browser.
    bool AcceptPanelNavigation(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void BuildInfoView();
    void RestoreSettings();
    void StoreSettings();

    void ShowChosenTable();
    void OnShowReservedToggled();
    void LoadTable(const QString& resourceName);
    void UpdateSelectionButtons();
    void OnClearSelectionClicked();
    void OnCopySelectionClicked();
    void CopySelectedEntry();
    void OnInfoClicked();
    void ShowInfoOfChoice();
    void TakeInfoAddressOfChoice();
    void ShowInfoAddress();
    void OnDelayedStart();
    // The update offer: asked once, one second after the window is shown.
    void OfferUpdate();

    bool HandleTreeKey(QKeyEvent* event);
    void ShowMissingTable(const QString& resourceName);
    void OpenTablesFolder();
    void OnSearchChanged();
    void ShowPanelPage(const QString& address);
    void AskSite(const QString& address);
    void PanelLoadFailed(const QUrl& url);

    Options options_;
    QString infoAddress_;
    QString updateAddress_;
    QString settingsFile_;
    bool showReserved_ = false;
    bool shownOnce_ = false;

    ClassTreeModel* model_ = nullptr;
    QWidget* chooserBar_ = nullptr;
    QComboBox* tableChooser_ = nullptr;
    QPushButton* clearSelectionButton_ = nullptr;
    QPushButton* copySelectionButton_ = nullptr;
    QCheckBox* showReservedCheck_ = nullptr;
    QLabel* showReservedLabel_ = nullptr;
    QCheckBox* upperCaseCheck_ = nullptr;
    QCheckBox* ibisLayoutCheck_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;  // "Zoeken"
    QPushButton* infoButton_ = nullptr;
    QWidget* treePanel_ = nullptr;
    QStackedWidget* treeArea_ = nullptr;  // the tree, or the missing-table explanation
    QTreeView* classTree_ = nullptr;
    QLabel* missingTableText_ = nullptr;
    QMenu* treeMenu_ = nullptr;
    QWidget* infoPanel_ = nullptr;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* infoView_ = nullptr;
    QLabel* creditLabel_ = nullptr;
    QLabel* tableOriginLabel_ = nullptr;   // which edition is shown, built in or from a file
    QLabel* statusMessageLabel_ = nullptr; // the last copy, or the search's hits
    QTimer* delayedStartTimer_ = nullptr;

    std::vector<int> expandedBeforeSearch_;
    // The vendor's pages that answered; the others are stood in for by our own.
    QNetworkAccessManager* network_ = nullptr;
    QSet<QString> siteAnswered_;
    QSet<QString> siteAsked_;
    QString panelPage_;
};

}  // namespace tesloka
