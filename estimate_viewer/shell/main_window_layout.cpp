// Building the controls of the main window, top to bottom.

#include "main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace ramiqo {
namespace {

constexpr int kTopBarHeight = 41;
constexpr int kSecondBarHeight = 58;
constexpr int kLeftColumnWidth = 321;
constexpr int kInfoPanelWidth = 450;
constexpr int kBannerPanelWidth = 220;
const QColor kTopBarColour(0, 102, 102);

void Fill(QWidget* w, const QColor& colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

QPixmap MakeLogo()
{
    QPixmap logo(112, 31);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1, 2, 27, 27), 5, 5);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(19);
    p.setFont(f);
    p.setPen(kTopBarColour);
    p.drawText(QRect(1, 2, 27, 27), Qt::AlignCenter, QStringLiteral("R"));
    p.setPen(Qt::white);
    f.setPixelSize(17);
    p.setFont(f);
    p.drawText(QRect(34, 0, 78, 31), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Ramiqo"));
    return logo;
}

QTreeView* MakeTree(QWidget* parent, const QString& name)
{
    auto* tree = new QTreeView(parent);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setUniformRowHeights(true);  // keeps 100,000 rows fast
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Keep the selection as visible as with the focus when the other tree has it.
    QPalette pal = tree->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    tree->setPalette(pal);
    return tree;
}

}  // namespace

void TMainForm::BuildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    BuildTopBar();
    BuildSecondBar();
    BuildMainArea();
    BuildStatusBar();
    BuildAnalysisControls();
    column->addWidget(Panel2);
    column->addWidget(Panel4);
    auto* area = new QWidget(central);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(Splitter1, 1);
    row->addWidget(Panel1);
    row->addWidget(Panel7);
    column->addWidget(area, 1);

    for (QWidget* w : {static_cast<QWidget*>(Panel5), Panel6, Panel1}) w->installEventFilter(this);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
}

void TMainForm::BuildTopBar()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kTopBarHeight);
    Fill(Panel2, kTopBarColour);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::WindowText, Qt::white);

    Image1 = new QLabel(Panel2);
    Image1->setPixmap(MakeLogo());
    Image1->setGeometry(8, 5, 112, 31);

    Label1 = new QLabel(QStringLiteral("Bestand:"), Panel2);
    Label1->setPalette(white);
    Label1->setGeometry(136, 12, 56, 17);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setPlaceholderText(QStringLiteral("Selecteer een Cuf bestand"));
    Edit1->setGeometry(194, 9, 520, 23);
    Button1 = new QPushButton(QStringLiteral("..."), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(718, 8, 30, 25);
    RecentFilesButton = new QToolButton(Panel2);
    RecentFilesButton->setObjectName(QStringLiteral("RecentFilesButton"));
    RecentFilesButton->setArrowType(Qt::DownArrow);
    RecentFilesButton->setPopupMode(QToolButton::InstantPopup);
    RecentFilesButton->setToolTip(QStringLiteral("Recente bestanden"));
    RecentFilesButton->setGeometry(749, 8, 18, 25);

    Label2 = new QLabel(QStringLiteral("Zoeken:"), Panel2);
    Label2->setPalette(white);
    Label2->setGeometry(770, 12, 54, 17);
    Edit2 = new QLineEdit(Panel2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setPlaceholderText(QStringLiteral("Type één of twee zoekwoorden"));
    Edit2->setGeometry(826, 9, 260, 23);
    Button2 = new QPushButton(QStringLiteral("Zoek"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(1090, 8, 60, 25);

    Button7 = new QPushButton(QStringLiteral("Info"), Panel2);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setGeometry(kMinimumWidth - 70, 8, 60, 25);

    connect(Button1, &QPushButton::clicked, this, &TMainForm::SelectXML);
    connect(Button7, &QPushButton::clicked, this, &TMainForm::Button7Click);
}

void TMainForm::BuildSecondBar()
{
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(kSecondBarHeight);
    Fill(Panel4, Qt::white);

    Label3 = new QLabel(QStringLiteral("Maximaal uitklappen tot :"), Panel4);
    Label3->setGeometry(8, 19, 160, 17);
    ComboBox1 = new QComboBox(Panel4);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(172, 16, 160, 24);
    ComboBox1->addItem(QString());

    Button11 = new QToolButton(Panel4);
    Button11->setObjectName(QStringLiteral("Button11"));
    Button11->setText(QStringLiteral("Publiceren naar PDF"));
    Button11->setPopupMode(QToolButton::MenuButtonPopup);
    Button11->setGeometry(348, 15, 170, 26);
    PopupMenu1 = new QMenu(Button11);
    ExportnaarExcel1 = PopupMenu1->addAction(QStringLiteral("Export naar Excel"));
    ExportnaarExcel1->setObjectName(QStringLiteral("ExportnaarExcel1"));
    Kopirenproject1 = PopupMenu1->addAction(QStringLiteral("Kopiëren project"));
    Kopirenproject1->setObjectName(QStringLiteral("Kopirenproject1"));
    Button11->setMenu(PopupMenu1);
    connect(Button11, &QToolButton::clicked, this, &TMainForm::Button11Click);

    Button8 = new QPushButton(QStringLiteral("Export naar Excel"), Panel4);
    Button8->setObjectName(QStringLiteral("Button8"));
    Button8->setGeometry(528, 15, 120, 26);
    Button5 = new QPushButton(QStringLiteral("Kopiëren project"), Panel4);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setGeometry(652, 15, 120, 26);

    // Placed by SetFormats under the information panel.
    CheckBox1 = new QCheckBox(QStringLiteral("Toon alle velden"), Panel4);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->resize(150, 22);
    CheckBox2 = new QCheckBox(QStringLiteral("Kopregel exporteren"), Panel4);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->resize(150, 22);
    Button3 = new QPushButton(QStringLiteral("Verzamel regel"), Panel4);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->resize(115, 25);
    Button4 = new QPushButton(QStringLiteral("Kopiëren "), Panel4);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->resize(75, 25);
    Button6 = new QPushButton(QStringLiteral("Kopiëren bouwdeel"), Panel4);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->resize(125, 25);

    connect(CheckBox1, &QCheckBox::clicked, this, &TMainForm::ShowDocument);
    connect(ComboBox1, &QComboBox::activated, this, &TMainForm::SetNivo);
}

void TMainForm::BuildMainArea()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(4);

    Panel5 = new QWidget(Splitter1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* left = new QVBoxLayout(Panel5);
    left->setContentsMargins(0, 0, 0, 0);
    TreeView2 = MakeTree(Panel5, QStringLiteral("TreeView2"));
    TreeView2->setModel(&Session.ChapterTreeModel());
    left->addWidget(TreeView2);

    Panel6 = new QWidget(Splitter1);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* centre = new QStackedLayout(Panel6);
    centre->setStackingMode(QStackedLayout::StackAll);
    TreeView1 = MakeTree(Panel6, QStringLiteral("TreeView1"));
    TreeView1->setRootIsDecorated(false);
    TreeView1->setModel(&Session.LineTreeModel());
    Panel3 = new QLabel(QStringLiteral("Moment, inlezen CUF bestand"), Panel6);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Fill(Panel3, Qt::white);
    centre->addWidget(TreeView1);
    centre->addWidget(Panel3);
    centre->setCurrentWidget(Panel3);

    connect(TreeView1, &QTreeView::clicked, this, &TMainForm::ShowInfo);

    Splitter1->addWidget(Panel5);
    Splitter1->addWidget(Panel6);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kLeftColumnWidth, kMinimumWidth - kLeftColumnWidth - kInfoPanelWidth - kBannerPanelWidth});
    connect(Splitter1, &QSplitter::splitterMoved, this, &TMainForm::Splitter1Moved);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(kInfoPanelWidth);
    auto* info = new QVBoxLayout(Panel1);
    info->setContentsMargins(0, 0, 0, 0);
    WVWindowParent1 = new QWidget(Panel1);
    WVWindowParent1->setObjectName(QStringLiteral("WVWindowParent1"));
    Fill(WVWindowParent1, Qt::white);
    auto* host = new QVBoxLayout(WVWindowParent1);
    host->setContentsMargins(0, 0, 0, 0);
    info->addWidget(WVWindowParent1);

    Panel7 = new QWidget(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFixedWidth(kBannerPanelWidth);
    Fill(Panel7, Qt::white);
    auto* banner = new QVBoxLayout(Panel7);
    banner->setContentsMargins(0, 0, 0, 0);
}

void TMainForm::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const int widths[3] = {300, 680, 60};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    setStatusBar(StatusBar1);
}

}  // namespace ramiqo
