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
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tesloka {

namespace {

constexpr int kMinWidth = 1347;
constexpr int kMinHeight = 800;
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
    CheckBox3->setGeometry(1010, 12, 110, 17);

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
    model_ = new ClassTreeModel(this);
    AdvCheckTreeView1 = new QTreeView(Panel2);
    AdvCheckTreeView1->setObjectName(QStringLiteral("AdvCheckTreeView1"));
    SetUpCheckTree(AdvCheckTreeView1, model_);
    AdvCheckTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    AdvCheckTreeView1->viewport()->installEventFilter(this);
    treeBox->addWidget(AdvCheckTreeView1);
    row->addWidget(Panel2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* Kopieer1 = PopupMenu1->addAction(QStringLiteral("Kopieer"));
    Kopieer1->setObjectName(QStringLiteral("Kopieer1"));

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
    Panel3->layout()->addWidget(WVBrowser1);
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
    if (choice >= 1 && choice < kChoiceCount)
        LoadTreeView(ResourceName(choice));
    else if (choice == 0)
        model_->Clear();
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
    if (!table.found) {
        model_->Clear();
        common::ShowError(this, table.error);
        return;
    }
    model_->Load(table.lines, {ChoiceOfResource(Filename), _ShowReserved, CheckBox2->isChecked()});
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
    Button1->setEnabled(false);
    Button3->setEnabled(false);
}

void TForm1::CopyToClip()
{
    const QModelIndexList selected = AdvCheckTreeView1->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    QApplication::clipboard()->setText(model_->tree().CopyLine(model_->NodeOf(selected.first()), CheckBox3->isChecked()));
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
    if (WVBrowser1 && WVBrowser1->url() != QUrl(_InfoUrl))
        WVBrowser1->setUrl(QUrl(_InfoUrl));
}

bool TForm1::WVBrowser1NavigationStarting(const QUrl& url)
{
    SetInfoUrlFromChoice();
    const QString address = url.toString();
    if (StaysInPanel(address) || url.scheme() == QLatin1String("data") || address == QLatin1String("about:blank"))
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
    Button4->move(width() - kInfoFromRight, Button4->y());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    SaveIni();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // A right click opens the menu for the entry already selected; it does not select.
    if (watched == AdvCheckTreeView1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tesloka
