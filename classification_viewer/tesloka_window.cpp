/*
 * Builds and runs the main window: a chooser bar with the table, options, search and Info, a check
 * tree over ClassTreeModel, a web panel for the information pages, and a status bar. Choosing a
 * table or toggling an option reloads it through LoadTable. LoadTable reads the table, shows an
 * explanation in place of the tree when the table is missing, and otherwise reloads the model. The
 * info panel first shows the program's own qrc: page and sends a HEAD request to the vendor's
 * address; it switches to the vendor's page only after a 2xx answer and falls back again when that
 * page fails to load. Settings are restored in the constructor and stored on close.
 */
#include "tesloka_window.h"

#include "build_config.h"
#include "info_pages.h"
#include "table_source.h"

#include "common/ui_helpers.h"
#include "common/update_offer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tesloka {

namespace {

// Narrow enough for a 1366 x 768 screen; the window opens wider (the stored
// or default size) where the screen allows.
constexpr int kMinWidth = 1280;
// Low enough for a 1366 x 768 screen with a task bar and a title bar.
constexpr int kMinHeight = 600;
// Title bar and frame, unknown until the window manager has shown the window.
constexpr int kTitleBarAllowance = 40;
// How long the vendor's site may take to answer before our own page stays.
constexpr int kSiteAnswerMs = 5000;
// The bar and tree panel use fixed pixel sizes; the info panel takes whatever width is left.
constexpr int kBarHeight = 41;
constexpr int kTreeWidth = 593;
// Distance of the Info button's left edge from the window's right edge; resizeEvent keeps it.
constexpr int kInfoFromRight = 80;

// The panel's page asks the window about every navigation before following it.
class PanelPage : public QWebEnginePage {
public:
    // window_ is not owned: the window outlives the page, which is a child of the view that the
    // window's destructor deletes.
    PanelPage(QWebEngineProfile* profile, ClassificationWindow* window, QObject* parent)
        : QWebEnginePage(profile, parent), window_(window)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        // The navigation type and the main-frame flag are ignored, so every request goes through
        // the same check.
        return window_->AcceptPanelNavigation(url);
    }

private:
    ClassificationWindow* window_;
};

}  // namespace

// Sets up a view as the headerless one-column check tree and, after each model reset, sizes its
// column to the widest caption so that sideways scrolling reaches the end of long entries.
void SetUpCheckTree(QTreeView* view, ClassTreeModel* model)
{
    view->setHeaderHidden(true);
    view->setIndentation(19);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setModel(model);
    // Long descriptions scroll sideways instead of being cut off with an ellipsis.
    view->setTextElideMode(Qt::ElideNone);
    view->header()->setStretchLastSection(false);
    // The column is as wide as the widest entry. Letting the header measure every
    // item, or measuring every caption, makes a table switch several times slower;
    // the longest captions by their length are measured instead.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [view, model] {
        const QFontMetrics metrics(view->font());
        const ClassTree& tree = model->tree();
        // At least 1, so an estimate never becomes zero for a font that reports no average width.
        const int average = std::max(1, metrics.averageCharWidth());
        std::vector<std::pair<int, int>> estimates;  // estimated width, node
        estimates.reserve(static_cast<size_t>(tree.size()));
        for (int i = 0; i < tree.size(); ++i) {
            const int indent = view->indentation() * tree.depth(i);
            // Estimate: indent by depth plus average width times caption length; e.g. depth 2 at
            // 19 px indent with a 50-character caption at 6 px per character gives 38 + 300 = 338.
            estimates.emplace_back(indent + average * static_cast<int>(tree.node(i).caption.size()), i);
        }
        // Only the 24 largest estimates are measured exactly; a smaller tree has all its nodes
        // measured.
        const size_t measured = std::min<size_t>(estimates.size(), 24);
        // The pairs sort by estimate first, so the largest estimates come to the front; equal
        // estimates are ordered by the higher node number.
        std::partial_sort(estimates.begin(), estimates.begin() + static_cast<std::ptrdiff_t>(measured), estimates.end(),
                          std::greater<>());
        int widest = 0;
        for (size_t k = 0; k < measured; ++k) {
            const int node = estimates[k].second;
            widest = std::max(widest, view->indentation() * tree.depth(node) +
                                          metrics.horizontalAdvance(tree.node(node).caption));
        }
        // Room for the check box indicator plus a margin, added below to one indentation step and
        // the widest caption.
        const int checkBox = view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
        // Never narrower than the viewport, so a short table still fills the panel.
        view->header()->resizeSection(0, std::max(view->viewport()->width(), view->indentation() + checkBox + widest));
    });
}

// Applies a search while keeping the view's state. It records which parents were expanded before
// the first search, expands the ancestors of the hits, restores the recorded expansion when the
// query is cleared, and selects the current entry again when it is still shown.
void SearchTree(QTreeView* view, ClassTreeModel* model, const QString& query, std::vector<int>& expandedBeforeSearch)
{
    // Taken before SetSearch, because the model reset drops the view's current index.
    const int current = model->NodeOf(view->currentIndex());
    // The snapshot is taken only when coming from the unfiltered tree; refining a query keeps the
    // first snapshot.
    if (!model->searching()) {
        expandedBeforeSearch.clear();
        const ClassTree& tree = model->tree();
        for (int node = 0; node < tree.size(); ++node) {
            if (!tree.node(node).children.empty() && view->isExpanded(model->IndexOf(node)))
                expandedBeforeSearch.push_back(node);
        }
    }
    model->SetSearch(query);
    // Right after the reset the view lays out later, so each expand only notes the entry.
    const std::vector<int>& expand = model->searching() ? model->searchExpanded() : expandedBeforeSearch;
    for (int node : expand)
        view->expand(model->IndexOf(node));
    // After the restore the snapshot is dropped, so the next search takes a fresh one.
    if (!model->searching())
        expandedBeforeSearch.clear();
    const QModelIndex index = model->IndexOf(current);
    if (index.isValid()) {
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(index);
    }
}

// Clamps a window rectangle into the available screen area, keeping titleBar pixels for the frame
// above it. The rectangle is returned unchanged when the area is smaller than the minimum size.
QRect FitWindowOnScreen(const QRect& window, const QRect& available, const QSize& minimum, int titleBar)
{
    if (available.width() < minimum.width() || available.height() < minimum.height() + titleBar)
        return window;
    QRect fitted = window;
    fitted.setWidth(std::clamp(window.width(), minimum.width(), available.width()));
    // e.g. an 800-high window on a 728-high area with 40 for the title bar becomes 688 high, and
    // its top is then clamped so the bottom stays inside.
    fitted.setHeight(std::clamp(window.height(), minimum.height(), available.height() - titleBar));
    // right() + 1 is the exclusive edge, so the window's last column lands on the area's last
    // pixel.
    const int left = std::clamp(window.left(), available.left(), available.right() + 1 - fitted.width());
    const int top = std::clamp(window.top(), available.top(), available.bottom() + 1 - titleBar - fitted.height());
    fitted.moveTo(left, top);
    return fitted;
}

// Dutch status text, in the singular for exactly one entry.
QString CopiedMessage(int entries)
{
    return entries == 1 ? QStringLiteral("1 codering naar het klembord gekopieerd")
                        : QStringLiteral("%1 coderingen naar het klembord gekopieerd").arg(entries);
}

// Delegates with default Options; options_ decide the settings file and whether an info panel is
// built.
ClassificationWindow::ClassificationWindow() : ClassificationWindow(Options{}) {}

ClassificationWindow::ClassificationWindow(Options options) : options_(std::move(options))
{
    setObjectName(QStringLiteral("classificationWindow"));
    BuildControls();

    showReserved_ = false;
    updateAddress_ = common::UpdateControlAddress(QStringLiteral("Tesloka"));
    infoAddress_ = GeneralInfoUrl();

    {
        // Blocked so that selecting the placeholder does not reach ShowChosenTable before the
        // settings are read.
        const QSignalBlocker block(tableChooser_);
        tableChooser_->setCurrentIndex(0);
    }
    // An empty settingsFile option means the default path, whose folder SettingsFilePath creates.
    settingsFile_ = options_.settingsFile.isEmpty() ? SettingsFilePath() : options_.settingsFile;
    RestoreSettings();
    // The defaults (800 high) and a file from a taller screen of the same width
    // would put the status bar below a 768-pixel screen.
    if (const QScreen* shownOn = screen())
        setGeometry(FitWindowOnScreen(geometry(), shownOn->availableGeometry(), minimumSize(), kTitleBarAllowance));

    // The table of the restored choice; the panel gets its page once shown.
    const int choice = tableChooser_->currentIndex();
    // Loaded here directly because RestoreSettings set the chooser with its signals blocked; index
    // 0 or -1 loads nothing.
    if (choice >= 1 && choice < kChoiceCount)
        LoadTable(ResourceName(choice));

    creditLabel_->setText(QStringLiteral("Tesloka is een gratis programma van " VENDOR_HOST "    versie ") +
                         common::GetVersionString());
    clearSelectionButton_->setEnabled(false);
    copySelectionButton_->setEnabled(false);

    // Built last and only when the options ask for it; ShowInfoAddress and AskSite check infoView_
    // and network_ before they touch the panel.
    if (options_.infoPanel)
        BuildInfoView();
}

ClassificationWindow::~ClassificationWindow()
{
    // The page must go before the profile it was made with.
    delete infoView_;
    infoView_ = nullptr;
}

void ClassificationWindow::BuildControls()
{
    setWindowTitle(QStringLiteral("Tesloka voor\u00A0de\u00A0bouw"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setMinimumSize(kMinWidth, kMinHeight);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    chooserBar_ = new QWidget(central);
    chooserBar_->setObjectName(QStringLiteral("chooserBar"));
    chooserBar_->setFixedHeight(kBarHeight);
    chooserBar_->setAutoFillBackground(true);
    QPalette bar = chooserBar_->palette();
    bar.setColor(QPalette::Window, QColor(30, 172, 228));
    chooserBar_->setPalette(bar);
    column->addWidget(chooserBar_);

    tableChooser_ = new QComboBox(chooserBar_);
    tableChooser_->setObjectName(QStringLiteral("tableChooser"));
    tableChooser_->setEditable(false);
    // One item per index 0 to 7, so the chooser's currentIndex equals the TableChoice value.
    for (int i = 0; i < kChoiceCount; ++i)
        tableChooser_->addItem(ChooserText(i));
    // The bar places its widgets at absolute positions and has no layout; only Info and the search
    // field move, in resizeEvent.
    tableChooser_->setGeometry(8, 9, 355, 23);
    tableChooser_->setMaxVisibleItems(kChoiceCount);

    clearSelectionButton_ = new QPushButton(QStringLiteral("Selectie wissen"), chooserBar_);
    clearSelectionButton_->setObjectName(QStringLiteral("clearSelectionButton"));
    clearSelectionButton_->setGeometry(376, 8, 110, 25);

    copySelectionButton_ = new QPushButton(QStringLiteral("Kopiëren selectie"), chooserBar_);
    copySelectionButton_->setObjectName(QStringLiteral("copySelectionButton"));
    copySelectionButton_->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"),
                                      style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    copySelectionButton_->setGeometry(494, 8, 136, 25);

    showReservedCheck_ = new QCheckBox(chooserBar_);
    showReservedCheck_->setObjectName(QStringLiteral("showReservedCheck"));
    showReservedCheck_->setGeometry(648, 12, 17, 17);
    showReservedLabel_ = new QLabel(QStringLiteral("Toon gereserveerde coderingen"), chooserBar_);
    showReservedLabel_->setObjectName(QStringLiteral("showReservedLabel"));
    showReservedLabel_->setBuddy(showReservedCheck_);
    showReservedLabel_->setGeometry(668, 12, 180, 17);

    upperCaseCheck_ = new QCheckBox(QStringLiteral("Alles in hoofdletters"), chooserBar_);
    upperCaseCheck_->setObjectName(QStringLiteral("upperCaseCheck"));
    upperCaseCheck_->setGeometry(860, 12, 140, 17);

    ibisLayoutCheck_ = new QCheckBox(QStringLiteral("Ibis formaat"), chooserBar_);
    ibisLayoutCheck_->setObjectName(QStringLiteral("ibisLayoutCheck"));
    ibisLayoutCheck_->setGeometry(1010, 12, 95, 17);

    searchEdit_ = new QLineEdit(chooserBar_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit"));
    searchEdit_->setPlaceholderText(QStringLiteral("Zoeken"));
    searchEdit_->setToolTip(QStringLiteral("Zoeken op code of omschrijving (Esc wist)"));
    searchEdit_->setClearButtonEnabled(true);
    // Filtered so that Esc clears a query that is not empty (eventFilter).
    searchEdit_->installEventFilter(this);

    infoButton_ = new QPushButton(QStringLiteral("Info"), chooserBar_);
    infoButton_->setObjectName(QStringLiteral("infoButton"));
    // Placed for the minimum width until resizeEvent moves it to the actual right edge.
    infoButton_->setGeometry(kMinWidth - kInfoFromRight, 8, 70, 25);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);

    treePanel_ = new QWidget(central);
    treePanel_->setObjectName(QStringLiteral("treePanel"));
    treePanel_->setFixedWidth(kTreeWidth);
    auto* treeBox = new QVBoxLayout(treePanel_);
    treeBox->setContentsMargins(0, 0, 0, 0);
    treeArea_ = new QStackedWidget(treePanel_);
    treeArea_->setObjectName(QStringLiteral("treeArea"));
    model_ = new ClassTreeModel(this);
    classTree_ = new QTreeView(treeArea_);
    classTree_->setObjectName(QStringLiteral("classTree"));
    SetUpCheckTree(classTree_, model_);
    classTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree itself gets the copy and expand keys; its viewport gets the mouse presses, for the
    // right-click rule.
    classTree_->installEventFilter(this);
    classTree_->viewport()->installEventFilter(this);
    treeArea_->addWidget(classTree_);

    // In place of the tree when a table is found nowhere: what to put where.
    auto* missingPage = new QWidget(treeArea_);
    missingPage->setObjectName(QStringLiteral("missingTablePage"));
    auto* missingBox = new QVBoxLayout(missingPage);
    missingBox->setContentsMargins(16, 16, 16, 16);
    missingTableText_ = new QLabel(missingPage);
    missingTableText_->setObjectName(QStringLiteral("missingTableText"));
    missingTableText_->setWordWrap(true);
    missingTableText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    missingBox->addWidget(missingTableText_);
    auto* openFolder = new QPushButton(QStringLiteral("Map openen"), missingPage);
    openFolder->setObjectName(QStringLiteral("openTablesFolderButton"));
    missingBox->addWidget(openFolder, 0, Qt::AlignLeft);
    missingBox->addStretch(1);
    treeArea_->addWidget(missingPage);
    treeBox->addWidget(treeArea_);
    row->addWidget(treePanel_);

    treeMenu_ = new QMenu(this);
    treeMenu_->setObjectName(QStringLiteral("treeMenu"));
    QAction* copyEntry = treeMenu_->addAction(QStringLiteral("Kopieer"));
    copyEntry->setObjectName(QStringLiteral("copyEntryAction"));
    // The keys are handled by the tree itself (HandleTreeKey); the menu only shows them.
    copyEntry->setShortcut(QKeySequence::Copy);
    treeMenu_->addSeparator();
    QAction* expandAll = treeMenu_->addAction(QStringLiteral("Alles uitklappen"));
    expandAll->setObjectName(QStringLiteral("expandAllAction"));
    expandAll->setShortcut(QKeySequence(Qt::Key_Asterisk));
    QAction* collapseAll = treeMenu_->addAction(QStringLiteral("Alles inklappen"));
    collapseAll->setObjectName(QStringLiteral("collapseAllAction"));
    collapseAll->setShortcut(QKeySequence(Qt::Key_Minus));
    // With the widget context a shortcut works only while the menu has focus, so a key pressed in
    // the tree is not handled a second time by the action.
    for (QAction* action : treeMenu_->actions())
        action->setShortcutContext(Qt::WidgetShortcut);

    infoPanel_ = new QWidget(central);
    infoPanel_->setObjectName(QStringLiteral("infoPanel"));
    auto* browserBox = new QVBoxLayout(infoPanel_);
    browserBox->setContentsMargins(0, 0, 0, 0);
    // Stretch 1: the info panel takes all the width that the fixed tree panel leaves.
    row->addWidget(infoPanel_, 1);

    setCentralWidget(central);
    creditLabel_ = new QLabel(this);
    creditLabel_->setObjectName(QStringLiteral("creditLabel"));
    creditLabel_->setMinimumWidth(200);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->addWidget(creditLabel_);
    tableOriginLabel_ = new QLabel(this);
    tableOriginLabel_->setObjectName(QStringLiteral("tableOriginLabel"));
    statusBar()->addWidget(tableOriginLabel_, 1);
    statusMessageLabel_ = new QLabel(this);
    statusMessageLabel_->setObjectName(QStringLiteral("statusMessageLabel"));
    statusBar()->addPermanentWidget(statusMessageLabel_);

    delayedStartTimer_ = new QTimer(this);
    delayedStartTimer_->setObjectName(QStringLiteral("delayedStartTimer"));
    // One shot, one second after the first show: it refreshes the info page of the choice and runs
    // the update check.
    delayedStartTimer_->setInterval(1000);
    delayedStartTimer_->setSingleShot(true);

    // This signal is blocked during construction and in RestoreSettings; after that any change of
    // the chooser reloads the table and the info page.
    connect(tableChooser_, &QComboBox::currentIndexChanged, this, [this] { ShowChosenTable(); });
    // The reserved option goes through showReserved_, which LoadTable reads; the case option is
    // read straight from its box.
    connect(showReservedCheck_, &QCheckBox::toggled, this, [this] { OnShowReservedToggled(); });
    connect(upperCaseCheck_, &QCheckBox::toggled, this, [this] { ShowChosenTable(); });
    connect(clearSelectionButton_, &QPushButton::clicked, this, [this] { OnClearSelectionClicked(); });
    connect(copySelectionButton_, &QPushButton::clicked, this, [this] { OnCopySelectionClicked(); });
    connect(infoButton_, &QPushButton::clicked, this, [this] { OnInfoClicked(); });
    connect(copyEntry, &QAction::triggered, this, [this] { CopySelectedEntry(); });
    connect(expandAll, &QAction::triggered, classTree_, &QTreeView::expandAll);
    connect(collapseAll, &QAction::triggered, classTree_, &QTreeView::collapseAll);
    connect(searchEdit_, &QLineEdit::textChanged, this, [this] { OnSearchChanged(); });
    connect(openFolder, &QPushButton::clicked, this, [this] { OpenTablesFolder(); });
    connect(classTree_, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& pos) { treeMenu_->popup(classTree_->viewport()->mapToGlobal(pos)); });
    // The buttons follow the check marks whether they change by mouse or by the space bar.
    connect(classTree_, &QTreeView::clicked, this, [this] { UpdateSelectionButtons(); });
    connect(model_, &ClassTreeModel::checksChanged, this, [this] { UpdateSelectionButtons(); });
    connect(delayedStartTimer_, &QTimer::timeout, this, [this] { OnDelayedStart(); });
}

void ClassificationWindow::BuildInfoView()
{
    QString error;
    const QString temp = common::GetTempFolder(&error);
    if (temp.isEmpty()) {
        // Without a private folder the panel keeps nothing on disk.
        common::ShowError(this, error);
        // A profile made without a name is off the record.
        profile_ = new QWebEngineProfile(this);
    } else {
        // The named profile keeps its storage and cache in the TeslokaCache folder under the temp
        // folder.
        profile_ = new QWebEngineProfile(QStringLiteral("TeslokaCache"), this);
        profile_->setPersistentStoragePath(temp + QStringLiteral("TeslokaCache"));
        profile_->setCachePath(temp + QStringLiteral("TeslokaCache"));
    }
    infoView_ = new QWebEngineView(infoPanel_);
    infoView_->setObjectName(QStringLiteral("infoView"));
    // The page asks AcceptPanelNavigation about every link. Its parent is the view, and the
    // destructor deletes the view before the profile, which the window owns, goes.
    infoView_->setPage(new PanelPage(profile_, this, infoView_));
    // A page that does not load is replaced by our own, never by the engine's error page.
    infoView_->page()->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Only failures matter: PanelLoadFailed puts the local page back for a vendor page that no
    // longer loads.
    connect(infoView_->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            PanelLoadFailed(info.url());
    });
    infoPanel_->layout()->addWidget(infoView_);
    // Used only for the HEAD requests in AskSite.
    network_ = new QNetworkAccessManager(this);
}

void ClassificationWindow::RestoreSettings()
{
    // Unless the file's stored width equals this desktop width, every default stays.
    const TeslokaSettings s = ReadTeslokaSettings(settingsFile_, common::DesktopWidth());
    // Position and size are applied first; the constructor then fits them to the screen.
    move(s.left, s.top);
    resize(s.width, s.height);
    const QSignalBlocker blockChooser(tableChooser_);
    const QSignalBlocker blockReserved(showReservedCheck_);
    const QSignalBlocker blockUpper(upperCaseCheck_);
    // An index outside the chooser's range leaves it without a selection.
    tableChooser_->setCurrentIndex(s.chooserIndex >= 0 && s.chooserIndex < kChoiceCount ? s.chooserIndex : -1);
    // showReserved_ mirrors the box; with signals blocked nothing is loaded yet.
    showReserved_ = s.showReserved;
    showReservedCheck_->setChecked(showReserved_);
    upperCaseCheck_->setChecked(s.upperCase);
    ibisLayoutCheck_->setChecked(s.ibis);
}

void ClassificationWindow::StoreSettings()
{
    TeslokaSettings s;
    // The position comes from the frame and the size from the client area, as move and resize in
    // RestoreSettings take them back.
    const QRect frame = frameGeometry();
    s.top = frame.top();
    s.left = frame.left();
    s.width = width();
    s.height = height();
    // -1 when the chooser has no selection, which RestoreSettings then leaves empty again.
    s.chooserIndex = tableChooser_->currentIndex();
    s.showReserved = showReserved_;
    s.upperCase = upperCaseCheck_->isChecked();
    s.ibis = ibisLayoutCheck_->isChecked();
    // A settings file that cannot be written must not keep the window open.
    WriteTeslokaSettings(settingsFile_, s, common::DesktopWidth());
}

void ClassificationWindow::ShowChosenTable()
{
    const int choice = tableChooser_->currentIndex();
    // Index -1 (no selection) changes neither the tree nor the status line; only the info page is
    // refreshed.
    if (choice >= 1 && choice < kChoiceCount) {
        LoadTable(ResourceName(choice));
    } else if (choice == 0) {
        model_->Clear();
        treeArea_->setCurrentWidget(classTree_);
        tableOriginLabel_->clear();
        UpdateSelectionButtons();
    }
    ShowInfoOfChoice();
}

void ClassificationWindow::OnShowReservedToggled()
{
    showReserved_ = showReservedCheck_->isChecked();
    ShowChosenTable();
}

void ClassificationWindow::LoadTable(const QString& resourceName)
{
    const TableText table = ReadTable(resourceName);
    tableOriginLabel_->setText(TableOriginText(resourceName, table));
    // The expansion recorded before a search belongs to the old tree's node numbers, so a reload
    // drops it.
    expandedBeforeSearch_.clear();
    if (!table.found) {
        model_->Clear();
        ShowMissingTable(resourceName);
    } else {
        treeArea_->setCurrentWidget(classTree_);
        // The model applies the search still in force to the new tree, so the ancestors of the
        // hits are expanded again.
        model_->Load(table.lines, {ChoiceOfResource(resourceName), showReserved_, upperCaseCheck_->isChecked()});
        for (int node : model_->searchExpanded())
            classTree_->expand(model_->IndexOf(node));
    }
    // A reload leaves nothing checked, so there is nothing to copy or clear.
    UpdateSelectionButtons();
}

void ClassificationWindow::ShowMissingTable(const QString& resourceName)
{
    missingTableText_->setText(MissingTableExplanation(resourceName, TableFolders()));
    // The label's parent is the missing-table page added to treeArea_.
    treeArea_->setCurrentWidget(missingTableText_->parentWidget());
}

// Any page other than the tree counts as the missing-table page.
bool ClassificationWindow::showsMissingTable() const { return treeArea_->currentWidget() != classTree_; }

void ClassificationWindow::OpenTablesFolder()
{
    const QString folder = TableFolders().value(0);
    // mkpath also succeeds when the folder already exists; the first folder is the user's own.
    if (!QDir().mkpath(folder)) {
        common::ShowError(this, QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(folder));
        return;
    }
    common::OpenWithDefaultProgram(QUrl::fromLocalFile(folder));
}

void ClassificationWindow::OnSearchChanged()
{
    SearchTree(classTree_, model_, searchEdit_->text(), expandedBeforeSearch_);
    // The hit count is shown only while a search is active; an empty query clears the message.
    statusMessageLabel_->setText(model_->searching() ? (model_->searchHits() == 1
                                                       ? QStringLiteral("1 treffer")
                                                       : QStringLiteral("%1 treffers").arg(model_->searchHits()))
                                               : QString());
}

void ClassificationWindow::UpdateSelectionButtons()
{
    const bool any = model_->tree().AnyChecked();
    clearSelectionButton_->setEnabled(any);
    copySelectionButton_->setEnabled(any);
}

void ClassificationWindow::OnClearSelectionClicked()
{
    model_->ClearChecks();
    // ClearChecks unchecks everything, so both buttons can be disabled at once, apart from the
    // checksChanged route.
    clearSelectionButton_->setEnabled(false);
    copySelectionButton_->setEnabled(false);
}

void ClassificationWindow::OnCopySelectionClicked()
{
    const QString text = model_->CopySelection(ibisLayoutCheck_->isChecked());
    // Empty text means nothing was checked, and the clipboard keeps its content.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
    // Each copied line ends in CR LF, so counting them gives the number of entries; e.g. three
    // checked entries give 3 in either layout.
    statusMessageLabel_->setText(CopiedMessage(static_cast<int>(text.count(QStringLiteral("\r\n")))));
    clearSelectionButton_->setEnabled(false);
    copySelectionButton_->setEnabled(false);
}

void ClassificationWindow::CopySelectedEntry()
{
    // Single selection in a one-column view gives at most one index.
    const QModelIndexList selected = classTree_->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    QApplication::clipboard()->setText(model_->tree().CopyLine(model_->NodeOf(selected.first()), ibisLayoutCheck_->isChecked()));
    statusMessageLabel_->setText(CopiedMessage(1));
}

void ClassificationWindow::OnInfoClicked()
{
    infoAddress_ = GeneralInfoUrl();
    ShowInfoAddress();
}

void ClassificationWindow::TakeInfoAddressOfChoice()
{
    // Index 0 or -1 gives an empty address, so the page last set stays.
    const QString url = InfoUrlForChoice(tableChooser_->currentIndex());
    if (!url.isEmpty())
        infoAddress_ = url;
}

void ClassificationWindow::ShowInfoOfChoice()
{
    TakeInfoAddressOfChoice();
    ShowInfoAddress();
}

void ClassificationWindow::ShowInfoAddress()
{
    if (!infoView_)
        return;
    // The vendor's page only once it has answered; until then, and offline, our own.
    if (siteAnswered_.contains(infoAddress_)) {
        ShowPanelPage(infoAddress_);
        return;
    }
    // The local page stands in at once, and AskSite may replace it when the vendor answers.
    ShowPanelPage(LocalInfoPage(infoAddress_, tableChooser_->currentIndex()));
    AskSite(infoAddress_);
}

void ClassificationWindow::ShowPanelPage(const QString& address)
{
    // A reload is skipped only while the view still shows that address, so after a navigation
    // inside the panel the same address loads again.
    if (panelPage_ == address && infoView_->url() == QUrl(address))
        return;
    panelPage_ = address;
    infoView_->setUrl(QUrl(address));
}

void ClassificationWindow::AskSite(const QString& address)
{
    // One request per address at a time; siteAsked_ is cleared when the request finishes, so a
    // later show asks again after a failure.
    if (!network_ || siteAsked_.contains(address))
        return;
    siteAsked_.insert(address);
    QNetworkRequest request{QUrl(address)};
    // Without an answer within kSiteAnswerMs the request ends in an error, and the local page
    // stays.
    request.setTransferTimeout(kSiteAnswerMs);
    // HEAD only checks that the site answers; the view loads the page itself.
    QNetworkReply* reply = network_->head(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        siteAsked_.remove(address);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
            return;
        siteAnswered_.insert(address);
        // Only when the user still looks at our stand-in for this very page.
        if (address == infoAddress_ && panelPage_ == LocalInfoPage(infoAddress_, tableChooser_->currentIndex()))
            ShowPanelPage(address);
    });
}

void ClassificationWindow::PanelLoadFailed(const QUrl& url)
{
    // Failures of any page other than the current one, and of the program's own qrc: pages, are
    // ignored.
    if (url != QUrl(panelPage_) || url.scheme() == QLatin1String("qrc"))
        return;
    // The site answered before but not now: our own page, and ask again next time.
    const QString failed = panelPage_;
    siteAnswered_.remove(failed);
    ShowPanelPage(LocalInfoPage(failed, tableChooser_->currentIndex()));
}

bool ClassificationWindow::AcceptPanelNavigation(const QUrl& url)
{
    // infoAddress_ follows the chooser before the link is judged.
    TakeInfoAddressOfChoice();
    const QString address = url.toString();
    // data:, qrc: and about:blank also stay, so the local pages and their embedded content load;
    // any other address goes to the default program and is refused here.
    if (StaysInPanel(address) || url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("qrc") ||
        address == QLatin1String("about:blank"))
        return true;
    common::OpenWithDefaultProgram(url);
    return false;
}

void ClassificationWindow::OnDelayedStart()
{
    delayedStartTimer_->stop();
    // After the delay, the vendor page of the current choice is asked for once more.
    ShowInfoOfChoice();
    OfferUpdate();
}

void ClassificationWindow::OfferUpdate()
{
    common::UpdateCheck check;
    check.address = updateAddress_;
    // "Doorgaan" has opened the downloads page; closing writes the settings as always.
    if (common::CheckForUpdate(this, QStringLiteral("Tesloka"), check))
        close();
}

void ClassificationWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show starts the delayed start and fills the panel; later shows do nothing
    // more.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    delayedStartTimer_->start();
    ShowInfoOfChoice();
    if (infoView_)
        infoView_->setFocus();
}

void ClassificationWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // There is nothing to place until both widgets exist.
    if (!infoButton_ || !searchEdit_)
        return;
    infoButton_->move(width() - kInfoFromRight, infoButton_->y());
    // The search field takes the room between the options and "Info".
    const int searchLeft = ibisLayoutCheck_->geometry().right() + 8;
    // e.g. at 1280 wide, Info sits at 1200 and the Ibis box ends at 1104, so the search field
    // starts at 1112 and is 78 wide.
    searchEdit_->setGeometry(searchLeft, 9, infoButton_->x() - 10 - searchLeft, 23);
}

void ClassificationWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back from the file manager with the table dropped in its folder: show it.
    if (event->type() == QEvent::ActivationChange && treeArea_ && isActiveWindow() && showsMissingTable())
        LoadTable(ResourceName(tableChooser_->currentIndex()));
}

void ClassificationWindow::closeEvent(QCloseEvent* event)
{
    // Storing the settings never stops the close, whatever WriteTeslokaSettings returns.
    StoreSettings();
    event->accept();
}

bool ClassificationWindow::HandleTreeKey(QKeyEvent* event)
{
    // matches() follows the platform's copy keys, e.g. Ctrl+C.
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedEntry();
        return true;
    }
    // The keypad's keys too, as trees elsewhere take them.
    if (event->key() == Qt::Key_Asterisk) {
        classTree_->expandAll();
        return true;
    }
    if (event->key() == Qt::Key_Minus) {
        classTree_->collapseAll();
        return true;
    }
    return false;
}

bool ClassificationWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses that HandleTreeKey takes are consumed; all others go on to the view.
    if (watched == classTree_ && event->type() == QEvent::KeyPress && HandleTreeKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Esc in an empty field goes on to the field as usual.
    if (watched == searchEdit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !searchEdit_->text().isEmpty()) {
        searchEdit_->clear();
        return true;
    }
    // A right click opens the menu for the entry already selected; it does not select.
    if (watched == classTree_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    // Events that none of the rules above takes go on to the base class's filter.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tesloka
