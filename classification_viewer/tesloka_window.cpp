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
constexpr int kBarHeight = 41;
constexpr int kTreeWidth = 593;
constexpr int kInfoFromRight = 80;

// The panel's page asks the window about every navigation before following it.
class PanelPage : public QWebEnginePage {
public:
    PanelPage(QWebEngineProfile* profile, TForm1* form, QObject* parent)
        : QWebEnginePage(profile, parent), form_(form)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return form_->WVBrowser1NavigationStarting(url);
    }

private:
    TForm1* form_;
};

}  // namespace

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
        const int average = std::max(1, metrics.averageCharWidth());
        std::vector<std::pair<int, int>> estimates;  // estimated width, node
        estimates.reserve(static_cast<size_t>(tree.size()));
        for (int i = 0; i < tree.size(); ++i) {
            const int indent = view->indentation() * tree.depth(i);
            estimates.emplace_back(indent + average * static_cast<int>(tree.node(i).caption.size()), i);
        }
        const size_t measured = std::min<size_t>(estimates.size(), 24);
        std::partial_sort(estimates.begin(), estimates.begin() + static_cast<std::ptrdiff_t>(measured), estimates.end(),
                          std::greater<>());
        int widest = 0;
        for (size_t k = 0; k < measured; ++k) {
            const int node = estimates[k].second;
            widest = std::max(widest, view->indentation() * tree.depth(node) +
                                          metrics.horizontalAdvance(tree.node(node).caption));
        }
        const int checkBox = view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
        view->header()->resizeSection(0, std::max(view->viewport()->width(), view->indentation() + checkBox + widest));
    });
}

void SearchTree(QTreeView* view, ClassTreeModel* model, const QString& query, std::vector<int>& expandedBeforeSearch)
{
    const int current = model->NodeOf(view->currentIndex());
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
    if (!model->searching())
        expandedBeforeSearch.clear();
    const QModelIndex index = model->IndexOf(current);
    if (index.isValid()) {
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(index);
    }
}

QRect FitWindowOnScreen(const QRect& window, const QRect& available, const QSize& minimum, int titleBar)
{
    if (available.width() < minimum.width() || available.height() < minimum.height() + titleBar)
        return window;
    QRect fitted = window;
    fitted.setWidth(std::clamp(window.width(), minimum.width(), available.width()));
    fitted.setHeight(std::clamp(window.height(), minimum.height(), available.height() - titleBar));
    const int left = std::clamp(window.left(), available.left(), available.right() + 1 - fitted.width());
    const int top = std::clamp(window.top(), available.top(), available.bottom() + 1 - titleBar - fitted.height());
    fitted.moveTo(left, top);
    return fitted;
}

QString CopiedMessage(int entries)
{
    return entries == 1 ? QStringLiteral("1 codering naar het klembord gekopieerd")
                        : QStringLiteral("%1 coderingen naar het klembord gekopieerd").arg(entries);
}

TForm1::TForm1() : TForm1(Options{}) {}

TForm1::TForm1(Options options) : options_(std::move(options))
{
    setObjectName(QStringLiteral("Form1"));
    FormCreate();
}

TForm1::~TForm1()
{
    // The page must go before the profile it was made with.
    delete WVBrowser1;
    WVBrowser1 = nullptr;
}

void TForm1::FormCreate()
{
    BuildControls();

    _ShowReserved = false;
    _UpdateUrl = common::UpdateControlAddress(QStringLiteral("Tesloka"));
    _InfoUrl = GeneralInfoUrl();

    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    _IniFile = options_.iniFile.isEmpty() ? SettingsFilePath() : options_.iniFile;
    LoadIni();
    // The defaults (800 high) and a file from a taller screen of the same width
    // would put the status bar below a 768-pixel screen.
    if (const QScreen* shownOn = screen())
        setGeometry(FitWindowOnScreen(geometry(), shownOn->availableGeometry(), minimumSize(), kTitleBarAllowance));

    // The table of the restored choice; the panel gets its page once shown.
    const int choice = ComboBox1->currentIndex();
    if (choice >= 1 && choice < kChoiceCount)
        LoadTreeView(ResourceName(choice));

    StatusPanel->setText(QStringLiteral("Tesloka is een gratis programma van " VENDOR_HOST "    versie ") +
                         common::GetVersionString());
    Button1->setEnabled(false);
    Button3->setEnabled(false);

    if (options_.browser)
        BuildBrowser();
}

void TForm1::BuildControls()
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

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kBarHeight);
    Panel1->setAutoFillBackground(true);
    QPalette bar = Panel1->palette();
    bar.setColor(QPalette::Window, QColor(30, 172, 228));
    Panel1->setPalette(bar);
    column->addWidget(Panel1);

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    for (int i = 0; i < kChoiceCount; ++i)
        ComboBox1->addItem(ChooserText(i));
    ComboBox1->setGeometry(8, 9, 355, 23);
    ComboBox1->setMaxVisibleItems(kChoiceCount);

    Button1 = new QPushButton(QStringLiteral("Selectie wissen"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(376, 8, 110, 25);

    Button3 = new QPushButton(QStringLiteral("Kopiëren selectie"), Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"),
                                      style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    Button3->setGeometry(494, 8, 136, 25);

    CheckBox1 = new QCheckBox(Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(648, 12, 17, 17);
    Label1 = new QLabel(QStringLiteral("Toon gereserveerde coderingen"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(CheckBox1);
    Label1->setGeometry(668, 12, 180, 17);

    CheckBox2 = new QCheckBox(QStringLiteral("Alles in hoofdletters"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(860, 12, 140, 17);

    CheckBox3 = new QCheckBox(QStringLiteral("Ibis formaat"), Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setGeometry(1010, 12, 95, 17);

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(QStringLiteral("Zoeken"));
    Edit1->setToolTip(QStringLiteral("Zoeken op code of omschrijving (Esc wist)"));
    Edit1->setClearButtonEnabled(true);
    Edit1->installEventFilter(this);

    Button4 = new QPushButton(QStringLiteral("Info"), Panel1);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(kMinWidth - kInfoFromRight, 8, 70, 25);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);

    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(kTreeWidth);
    auto* treeBox = new QVBoxLayout(Panel2);
    treeBox->setContentsMargins(0, 0, 0, 0);
    TreeArea = new QStackedWidget(Panel2);
    TreeArea->setObjectName(QStringLiteral("TreeArea"));
    model_ = new ClassTreeModel(this);
    AdvCheckTreeView1 = new QTreeView(TreeArea);
    AdvCheckTreeView1->setObjectName(QStringLiteral("AdvCheckTreeView1"));
    SetUpCheckTree(AdvCheckTreeView1, model_);
    AdvCheckTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    AdvCheckTreeView1->installEventFilter(this);
    AdvCheckTreeView1->viewport()->installEventFilter(this);
    TreeArea->addWidget(AdvCheckTreeView1);

    // In place of the tree when a table is found nowhere: what to put where.
    auto* missingPage = new QWidget(TreeArea);
    missingPage->setObjectName(QStringLiteral("MissingTable"));
    auto* missingBox = new QVBoxLayout(missingPage);
    missingBox->setContentsMargins(16, 16, 16, 16);
    MissingTableText = new QLabel(missingPage);
    MissingTableText->setObjectName(QStringLiteral("MissingTableText"));
    MissingTableText->setWordWrap(true);
    MissingTableText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    missingBox->addWidget(MissingTableText);
    auto* openFolder = new QPushButton(QStringLiteral("Map openen"), missingPage);
    openFolder->setObjectName(QStringLiteral("OpenTablesFolder"));
    missingBox->addWidget(openFolder, 0, Qt::AlignLeft);
    missingBox->addStretch(1);
    TreeArea->addWidget(missingPage);
    treeBox->addWidget(TreeArea);
    row->addWidget(Panel2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* Kopieer1 = PopupMenu1->addAction(QStringLiteral("Kopieer"));
    Kopieer1->setObjectName(QStringLiteral("Kopieer1"));
    // The keys are handled by the tree itself (TreeKeyPress); the menu only shows them.
    Kopieer1->setShortcut(QKeySequence::Copy);
    PopupMenu1->addSeparator();
    QAction* expandAll = PopupMenu1->addAction(QStringLiteral("Alles uitklappen"));
    expandAll->setObjectName(QStringLiteral("AllesUitklappen"));
    expandAll->setShortcut(QKeySequence(Qt::Key_Asterisk));
    QAction* collapseAll = PopupMenu1->addAction(QStringLiteral("Alles inklappen"));
    collapseAll->setObjectName(QStringLiteral("AllesInklappen"));
    collapseAll->setShortcut(QKeySequence(Qt::Key_Minus));
    for (QAction* action : PopupMenu1->actions())
        action->setShortcutContext(Qt::WidgetShortcut);

    Panel3 = new QWidget(central);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* browserBox = new QVBoxLayout(Panel3);
    browserBox->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Panel3, 1);

    setCentralWidget(central);
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusBar1Panel"));
    StatusPanel->setMinimumWidth(200);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel);
    TableOrigin = new QLabel(this);
    TableOrigin->setObjectName(QStringLiteral("StatusBar1Table"));
    statusBar()->addWidget(TableOrigin, 1);
    StatusMessage = new QLabel(this);
    StatusMessage->setObjectName(QStringLiteral("StatusBar1Message"));
    statusBar()->addPermanentWidget(StatusMessage);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { ComboBox1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Kopieer1, &QAction::triggered, this, [this] { CopyToClip(); });
    connect(expandAll, &QAction::triggered, AdvCheckTreeView1, &QTreeView::expandAll);
    connect(collapseAll, &QAction::triggered, AdvCheckTreeView1, &QTreeView::collapseAll);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(openFolder, &QPushButton::clicked, this, [this] { OpenTablesFolder(); });
    connect(AdvCheckTreeView1, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(AdvCheckTreeView1->viewport()->mapToGlobal(pos)); });
    // The buttons follow the check marks whether they change by mouse or by the space bar.
    connect(AdvCheckTreeView1, &QTreeView::clicked, this, [this] { UpdateButtons(); });
    connect(model_, &ClassTreeModel::checksChanged, this, [this] { UpdateButtons(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TForm1::BuildBrowser()
{
    QString error;
    const QString temp = common::GetTempFolder(&error);
    if (temp.isEmpty()) {
        // Without a private folder the panel keeps nothing on disk.
        common::ShowError(this, error);
        profile_ = new QWebEngineProfile(this);
    } else {
        profile_ = new QWebEngineProfile(QStringLiteral("TeslokaCache"), this);
        profile_->setPersistentStoragePath(temp + QStringLiteral("TeslokaCache"));
        profile_->setCachePath(temp + QStringLiteral("TeslokaCache"));
    }
    WVBrowser1 = new QWebEngineView(Panel3);
    WVBrowser1->setObjectName(QStringLiteral("WVBrowser1"));
    WVBrowser1->setPage(new PanelPage(profile_, this, WVBrowser1));
    // A page that does not load is replaced by our own, never by the engine's error page.
    WVBrowser1->page()->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(WVBrowser1->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            PanelLoadFailed(info.url());
    });
    Panel3->layout()->addWidget(WVBrowser1);
    network_ = new QNetworkAccessManager(this);
}

void TForm1::LoadIni()
{
    const TeslokaSettings s = ReadTeslokaSettings(_IniFile, common::DesktopWidth());
    move(s.left, s.top);
    resize(s.width, s.height);
    const QSignalBlocker blockChooser(ComboBox1);
    const QSignalBlocker blockReserved(CheckBox1);
    const QSignalBlocker blockUpper(CheckBox2);
    // An index outside the chooser's range leaves it without a selection.
    ComboBox1->setCurrentIndex(s.chooserIndex >= 0 && s.chooserIndex < kChoiceCount ? s.chooserIndex : -1);
    _ShowReserved = s.showReserved;
    CheckBox1->setChecked(_ShowReserved);
    CheckBox2->setChecked(s.upperCase);
    CheckBox3->setChecked(s.ibis);
}

void TForm1::SaveIni()
{
    TeslokaSettings s;
    const QRect frame = frameGeometry();
    s.top = frame.top();
    s.left = frame.left();
    s.width = width();
    s.height = height();
    s.chooserIndex = ComboBox1->currentIndex();
    s.showReserved = _ShowReserved;
    s.upperCase = CheckBox2->isChecked();
    s.ibis = CheckBox3->isChecked();
    // A settings file that cannot be written must not keep the window open.
    WriteTeslokaSettings(_IniFile, s, common::DesktopWidth());
}

void TForm1::ComboBox1Change()
{
    const int choice = ComboBox1->currentIndex();
    if (choice >= 1 && choice < kChoiceCount) {
        LoadTreeView(ResourceName(choice));
    } else if (choice == 0) {
        model_->Clear();
        TreeArea->setCurrentWidget(AdvCheckTreeView1);
        TableOrigin->clear();
        UpdateButtons();
    }
    setInfoPage();
}

void TForm1::CheckBox1Click()
{
    _ShowReserved = CheckBox1->isChecked();
    ComboBox1Change();
}

void TForm1::LoadTreeView(const QString& Filename)
{
    const TableText table = ReadTable(Filename);
    TableOrigin->setText(TableOriginText(Filename, table));
    expandedBeforeSearch_.clear();
    if (!table.found) {
        model_->Clear();
        ShowMissingTable(Filename);
    } else {
        TreeArea->setCurrentWidget(AdvCheckTreeView1);
        model_->Load(table.lines, {ChoiceOfResource(Filename), _ShowReserved, CheckBox2->isChecked()});
        for (int node : model_->searchExpanded())
            AdvCheckTreeView1->expand(model_->IndexOf(node));
    }
    // A reload leaves nothing checked, so there is nothing to copy or clear.
    UpdateButtons();
}

void TForm1::ShowMissingTable(const QString& resourceName)
{
    MissingTableText->setText(MissingTableExplanation(resourceName, TableFolders()));
    TreeArea->setCurrentWidget(MissingTableText->parentWidget());
}

bool TForm1::showsMissingTable() const { return TreeArea->currentWidget() != AdvCheckTreeView1; }

void TForm1::OpenTablesFolder()
{
    const QString folder = TableFolders().value(0);
    if (!QDir().mkpath(folder)) {
        common::ShowError(this, QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(folder));
        return;
    }
    common::OpenWithDefaultProgram(QUrl::fromLocalFile(folder));
}

void TForm1::Edit1Change()
{
    SearchTree(AdvCheckTreeView1, model_, Edit1->text(), expandedBeforeSearch_);
    StatusMessage->setText(model_->searching() ? (model_->searchHits() == 1
                                                       ? QStringLiteral("1 treffer")
                                                       : QStringLiteral("%1 treffers").arg(model_->searchHits()))
                                               : QString());
}

void TForm1::UpdateButtons()
{
    const bool any = model_->tree().AnyChecked();
    Button1->setEnabled(any);
    Button3->setEnabled(any);
}

void TForm1::Button1Click()
{
    model_->ClearChecks();
    Button1->setEnabled(false);
    Button3->setEnabled(false);
}

void TForm1::Button3Click()
{
    const QString text = model_->CopySelection(CheckBox3->isChecked());
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
    StatusMessage->setText(CopiedMessage(static_cast<int>(text.count(QStringLiteral("\r\n")))));
    Button1->setEnabled(false);
    Button3->setEnabled(false);
}

void TForm1::CopyToClip()
{
    const QModelIndexList selected = AdvCheckTreeView1->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    QApplication::clipboard()->setText(model_->tree().CopyLine(model_->NodeOf(selected.first()), CheckBox3->isChecked()));
    StatusMessage->setText(CopiedMessage(1));
}

void TForm1::Button4Click()
{
    _InfoUrl = GeneralInfoUrl();
    ShowInfoUrl();
}

void TForm1::SetInfoUrlFromChoice()
{
    const QString url = InfoUrlForChoice(ComboBox1->currentIndex());
    if (!url.isEmpty())
        _InfoUrl = url;
}

void TForm1::setInfoPage()
{
    SetInfoUrlFromChoice();
    ShowInfoUrl();
}

void TForm1::ShowInfoUrl()
{
    if (!WVBrowser1)
        return;
    // The vendor's page only once it has answered; until then, and offline, our own.
    if (siteAnswered_.contains(_InfoUrl)) {
        ShowPanelPage(_InfoUrl);
        return;
    }
    ShowPanelPage(LocalInfoPage(_InfoUrl, ComboBox1->currentIndex()));
    AskSite(_InfoUrl);
}

void TForm1::ShowPanelPage(const QString& address)
{
    if (panelPage_ == address && WVBrowser1->url() == QUrl(address))
        return;
    panelPage_ = address;
    WVBrowser1->setUrl(QUrl(address));
}

void TForm1::AskSite(const QString& address)
{
    if (!network_ || siteAsked_.contains(address))
        return;
    siteAsked_.insert(address);
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(kSiteAnswerMs);
    QNetworkReply* reply = network_->head(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        siteAsked_.remove(address);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
            return;
        siteAnswered_.insert(address);
        // Only when the user still looks at our stand-in for this very page.
        if (address == _InfoUrl && panelPage_ == LocalInfoPage(_InfoUrl, ComboBox1->currentIndex()))
            ShowPanelPage(address);
    });
}

void TForm1::PanelLoadFailed(const QUrl& url)
{
    if (url != QUrl(panelPage_) || url.scheme() == QLatin1String("qrc"))
        return;
    // The site answered before but not now: our own page, and ask again next time.
    const QString failed = panelPage_;
    siteAnswered_.remove(failed);
    ShowPanelPage(LocalInfoPage(failed, ComboBox1->currentIndex()));
}

bool TForm1::WVBrowser1NavigationStarting(const QUrl& url)
{
    SetInfoUrlFromChoice();
    const QString address = url.toString();
    if (StaysInPanel(address) || url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("qrc") ||
        address == QLatin1String("about:blank"))
        return true;
    common::OpenWithDefaultProgram(url);
    return false;
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    setInfoPage();
    OfferUpdate();
}

void TForm1::OfferUpdate()
{
    common::UpdateCheck check;
    check.address = _UpdateUrl;
    // "Doorgaan" has opened the downloads page; closing writes the settings as always.
    if (common::CheckForUpdate(this, QStringLiteral("Tesloka"), check))
        close();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    Timer1->start();
    setInfoPage();
    if (WVBrowser1)
        WVBrowser1->setFocus();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!Button4 || !Edit1)
        return;
    Button4->move(width() - kInfoFromRight, Button4->y());
    // The search field takes the room between the options and "Info".
    const int searchLeft = CheckBox3->geometry().right() + 8;
    Edit1->setGeometry(searchLeft, 9, Button4->x() - 10 - searchLeft, 23);
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back from the file manager with the table dropped in its folder: show it.
    if (event->type() == QEvent::ActivationChange && TreeArea && isActiveWindow() && showsMissingTable())
        LoadTreeView(ResourceName(ComboBox1->currentIndex()));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    SaveIni();
    event->accept();
}

bool TForm1::TreeKeyPress(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopyToClip();
        return true;
    }
    // The keypad's keys too, as trees elsewhere take them.
    if (event->key() == Qt::Key_Asterisk) {
        AdvCheckTreeView1->expandAll();
        return true;
    }
    if (event->key() == Qt::Key_Minus) {
        AdvCheckTreeView1->collapseAll();
        return true;
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AdvCheckTreeView1 && event->type() == QEvent::KeyPress && TreeKeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == Edit1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !Edit1->text().isEmpty()) {
        Edit1->clear();
        return true;
    }
    // A right click opens the menu for the entry already selected; it does not select.
    if (watched == AdvCheckTreeView1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tesloka
