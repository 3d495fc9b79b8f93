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

// Height of the teal top bar; the 31-pixel logo placed at y 5 ends at 36, so it fits inside with
// room to spare.
constexpr int kTopBarHeight = 41;
constexpr int kSecondBarHeight = 58;
constexpr int kLeftColumnWidth = 321;
constexpr int kInfoPanelWidth = 450;
constexpr int kBannerPanelWidth = 220;
// Used both to fill the top bar and to draw the logo's letter, so the "R" shows in the bar's own
// colour inside its white square.
const QColor kTopBarColour(0, 102, 102);

// Without setAutoFillBackground a plain child widget does not paint its palette's Window colour,
// and the bar would show its parent's background instead.
void Fill(QWidget* w, const QColor& colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

// Draws a 112 by 31 logo, the same size as the logoLabel_ geometry: a white rounded 27-pixel
// square at (1, 2) holding a teal "R", then the white name from x 34 to the right edge.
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

// Sets up a read-only, single-selection tree without a header. Because the column is sized to its
// contents and does not stretch, long rows make the view scroll sideways instead of being cut off.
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

// The Build* steps must run before the addWidget calls, because they create topBar_, secondBar_,
// treeSplitter_, infoPanel_ and bannerPanel_. BuildSecondBar must also run before BuildShortcuts,
// which puts a shortcut on exportWorkbookAction_ without checking for null.
void MainWindow::BuildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    BuildTopBar();
    BuildSecondBar();
    BuildMainArea();
    BuildStatusBar();
    BuildAnalysisControls();
    column->addWidget(topBar_);
    column->addWidget(secondBar_);
    auto* area = new QWidget(central);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Only the splitter takes stretch 1, so when the window widens, all the extra width goes to
    // the trees; the info and banner panels keep their fixed widths.
    row->addWidget(treeSplitter_, 1);
    row->addWidget(infoPanel_);
    row->addWidget(bannerPanel_);
    column->addWidget(area, 1);

    // The cast gives the brace list one element type, QWidget*. The window's eventFilter then
    // receives the events of these three panels.
    for (QWidget* w : {static_cast<QWidget*>(chapterPanel_), linePanel_, infoPanel_}) w->installEventFilter(this);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
}

// The top bar has no layout: every control gets an absolute rectangle, laid out left to right as
// logo, file label and field, open button, recent-files arrow, search label, field and button.
void MainWindow::BuildTopBar()
{
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("topBar"));
    topBar_->setFixedHeight(kTopBarHeight);
    Fill(topBar_, kTopBarColour);
    // A copy of the bar's palette with white text, so the two labels on it stay readable on the
    // teal.
    QPalette white = topBar_->palette();
    white.setColor(QPalette::WindowText, Qt::white);

    logoLabel_ = new QLabel(topBar_);
    logoLabel_->setObjectName(QStringLiteral("logoLabel"));
    logoLabel_->setPixmap(MakeLogo());
    logoLabel_->setGeometry(8, 5, 112, 31);

    fileLabel_ = new QLabel(QStringLiteral("Bestand:"), topBar_);
    fileLabel_->setObjectName(QStringLiteral("fileLabel"));
    fileLabel_->setPalette(white);
    fileLabel_->setGeometry(136, 12, 56, 17);
    fileEdit_ = new QLineEdit(topBar_);
    fileEdit_->setObjectName(QStringLiteral("fileEdit"));
    // The field only shows the path; OpenFile and SetFileNameText set its text.
    fileEdit_->setReadOnly(true);
    fileEdit_->setPlaceholderText(QStringLiteral("Selecteer een Cuf bestand"));
    fileEdit_->setGeometry(194, 9, 520, 23);
    openFileButton_ = new QPushButton(QStringLiteral("..."), topBar_);
    openFileButton_->setObjectName(QStringLiteral("openFileButton"));
    openFileButton_->setGeometry(718, 8, 30, 25);
    recentFilesButton_ = new QToolButton(topBar_);
    recentFilesButton_->setObjectName(QStringLiteral("recentFilesButton"));
    recentFilesButton_->setArrowType(Qt::DownArrow);
    // InstantPopup opens the menu as soon as the arrow is pressed. BuildRecentFiles attaches that
    // menu, so it needs this button to exist first.
    recentFilesButton_->setPopupMode(QToolButton::InstantPopup);
    recentFilesButton_->setToolTip(QStringLiteral("Recente bestanden"));
    recentFilesButton_->setGeometry(749, 8, 18, 25);

    searchLabel_ = new QLabel(QStringLiteral("Zoeken:"), topBar_);
    searchLabel_->setObjectName(QStringLiteral("searchLabel"));
    searchLabel_->setPalette(white);
    searchLabel_->setGeometry(770, 12, 54, 17);
    searchEdit_ = new QLineEdit(topBar_);
    searchEdit_->setObjectName(QStringLiteral("searchEdit"));
    searchEdit_->setPlaceholderText(QStringLiteral("Type één of twee zoekwoorden"));
    searchEdit_->setGeometry(826, 9, 260, 23);
    searchButton_ = new QPushButton(QStringLiteral("Zoek"), topBar_);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setGeometry(1090, 8, 60, 25);

    infoButton_ = new QPushButton(QStringLiteral("Info"), topBar_);
    infoButton_->setObjectName(QStringLiteral("infoButton"));
    // Anchored to the minimum width rather than the bar's current width: the button ends 10 pixels
    // before the right edge of a window at its minimum size.
    infoButton_->setGeometry(kMinimumWidth - 70, 8, 60, 25);

    // The same slot as the Ctrl+O action that BuildShortcuts creates, so the button and the key
    // open files the same way.
    connect(openFileButton_, &QPushButton::clicked, this, &MainWindow::ChooseAndOpenFile);
    connect(infoButton_, &QPushButton::clicked, this, &MainWindow::OnInfoClicked);
}

void MainWindow::BuildSecondBar()
{
    secondBar_ = new QWidget(this);
    secondBar_->setObjectName(QStringLiteral("secondBar"));
    secondBar_->setFixedHeight(kSecondBarHeight);
    Fill(secondBar_, Qt::white);

    levelLabel_ = new QLabel(QStringLiteral("Maximaal uitklappen tot :"), secondBar_);
    levelLabel_->setObjectName(QStringLiteral("levelLabel"));
    levelLabel_->setGeometry(8, 19, 160, 17);
    levelList_ = new QComboBox(secondBar_);
    levelList_->setObjectName(QStringLiteral("levelList"));
    levelList_->setGeometry(172, 16, 160, 24);
    // One empty entry until LevelListChanged replaces the list after a pass.
    levelList_->addItem(QString());

    publishPdfButton_ = new QToolButton(secondBar_);
    publishPdfButton_->setObjectName(QStringLiteral("publishPdfButton"));
    publishPdfButton_->setText(QStringLiteral("Publiceren naar PDF"));
    publishPdfButton_->setPopupMode(QToolButton::MenuButtonPopup);
    publishPdfButton_->setGeometry(348, 15, 170, 26);
    publishMenu_ = new QMenu(publishPdfButton_);
    publishMenu_->setObjectName(QStringLiteral("publishMenu"));
    // BuildShortcuts adds Ctrl+E to this action, and EnableEstimateFunctions enables or disables
    // it together with the buttons.
    exportWorkbookAction_ = publishMenu_->addAction(QStringLiteral("Export naar Excel"));
    exportWorkbookAction_->setObjectName(QStringLiteral("exportWorkbookAction"));
    copyProjectAction_ = publishMenu_->addAction(QStringLiteral("Kopiëren project"));
    copyProjectAction_->setObjectName(QStringLiteral("copyProjectAction"));
    publishPdfButton_->setMenu(publishMenu_);
    connect(publishPdfButton_, &QToolButton::clicked, this, &MainWindow::PublishProjectPdf);

    exportWorkbookButton_ = new QPushButton(QStringLiteral("Export naar Excel"), secondBar_);
    exportWorkbookButton_->setObjectName(QStringLiteral("exportWorkbookButton"));
    exportWorkbookButton_->setGeometry(528, 15, 120, 26);
    copyProjectButton_ = new QPushButton(QStringLiteral("Kopiëren project"), secondBar_);
    copyProjectButton_->setObjectName(QStringLiteral("copyProjectButton"));
    copyProjectButton_->setGeometry(652, 15, 120, 26);

    // Placed by FollowWindowWidth under the information panel.
    showAllFieldsCheck_ = new QCheckBox(QStringLiteral("Toon alle velden"), secondBar_);
    showAllFieldsCheck_->setObjectName(QStringLiteral("showAllFieldsCheck"));
    showAllFieldsCheck_->resize(150, 22);
    exportHeaderCheck_ = new QCheckBox(QStringLiteral("Kopregel exporteren"), secondBar_);
    exportHeaderCheck_->setObjectName(QStringLiteral("exportHeaderCheck"));
    exportHeaderCheck_->resize(150, 22);
    collectLineButton_ = new QPushButton(QStringLiteral("Verzamel regel"), secondBar_);
    collectLineButton_->setObjectName(QStringLiteral("collectLineButton"));
    collectLineButton_->resize(115, 25);
    copyBasketButton_ = new QPushButton(QStringLiteral("Kopiëren "), secondBar_);
    copyBasketButton_->setObjectName(QStringLiteral("copyBasketButton"));
    copyBasketButton_->resize(75, 25);
    copyBuildingPartButton_ = new QPushButton(QStringLiteral("Kopiëren bouwdeel"), secondBar_);
    copyBuildingPartButton_->setObjectName(QStringLiteral("copyBuildingPartButton"));
    copyBuildingPartButton_->resize(125, 25);

    // clicked fires only on a user toggle, so changing the box from code does not redraw the
    // document.
    connect(showAllFieldsCheck_, &QCheckBox::clicked, this, &MainWindow::ShowDocument);
    // activated reacts only to a choice the user makes. LevelListChanged also blocks signals while
    // it refills the list, so refilling never changes the depth.
    connect(levelList_, &QComboBox::activated, this, &MainWindow::ChooseChapterDepth);
}

void MainWindow::BuildMainArea()
{
    treeSplitter_ = new QSplitter(Qt::Horizontal, this);
    treeSplitter_->setObjectName(QStringLiteral("treeSplitter"));
    // Neither tree can be dragged to zero width.
    treeSplitter_->setChildrenCollapsible(false);
    treeSplitter_->setHandleWidth(4);

    chapterPanel_ = new QWidget(treeSplitter_);
    chapterPanel_->setObjectName(QStringLiteral("chapterPanel"));
    auto* left = new QVBoxLayout(chapterPanel_);
    left->setContentsMargins(0, 0, 0, 0);
    chapterTree_ = MakeTree(chapterPanel_, QStringLiteral("chapterTree"));
    // The session owns both models. The views keep pointing at them, while ClearTrees and
    // LoadDisplayPass only swap the tree each model shows.
    chapterTree_->setModel(&session_.ChapterTreeModel());
    left->addWidget(chapterTree_);

    linePanel_ = new QWidget(treeSplitter_);
    linePanel_->setObjectName(QStringLiteral("linePanel"));
    auto* centre = new QStackedLayout(linePanel_);
    // With StackAll both children stay visible on top of each other, with the current one raised.
    // That is why SetLoadingPanelVisible also hides the label instead of just switching the
    // current widget.
    centre->setStackingMode(QStackedLayout::StackAll);
    lineTree_ = MakeTree(linePanel_, QStringLiteral("lineTree"));
    // No expand arrows on top-level rows.
    lineTree_->setRootIsDecorated(false);
    lineTree_->setModel(&session_.LineTreeModel());
    loadingLabel_ = new QLabel(QStringLiteral("Moment, inlezen CUF bestand"), linePanel_);
    loadingLabel_->setObjectName(QStringLiteral("loadingLabel"));
    loadingLabel_->setAlignment(Qt::AlignCenter);
    Fill(loadingLabel_, Qt::white);
    centre->addWidget(lineTree_);
    centre->addWidget(loadingLabel_);
    // The window starts with the "inlezen" message covering the empty line tree.
    centre->setCurrentWidget(loadingLabel_);

    connect(lineTree_, &QTreeView::clicked, this, &MainWindow::ShowDocument);

    treeSplitter_->addWidget(chapterPanel_);
    treeSplitter_->addWidget(linePanel_);
    // When the splitter grows, the extra width goes to the line panel and the chapter tree keeps
    // its width.
    treeSplitter_->setStretchFactor(0, 0);
    treeSplitter_->setStretchFactor(1, 1);
    // The fixed panels take 321 + 450 + 220 = 991 pixels, so at the minimum width the line panel
    // gets kMinimumWidth minus 991 and the row fills exactly.
    treeSplitter_->setSizes({kLeftColumnWidth, kMinimumWidth - kLeftColumnWidth - kInfoPanelWidth - kBannerPanelWidth});
    // Moving the splitter refits the status panels to the new tree widths.
    connect(treeSplitter_, &QSplitter::splitterMoved, this, &MainWindow::FitStatusPanels);

    infoPanel_ = new QWidget(this);
    infoPanel_->setObjectName(QStringLiteral("infoPanel"));
    infoPanel_->setFixedWidth(kInfoPanelWidth);
    auto* info = new QVBoxLayout(infoPanel_);
    info->setContentsMargins(0, 0, 0, 0);
    // A white host with an empty layout; no widget is placed in it here.
    infoBrowserHost_ = new QWidget(infoPanel_);
    infoBrowserHost_->setObjectName(QStringLiteral("infoBrowserHost"));
    Fill(infoBrowserHost_, Qt::white);
    auto* host = new QVBoxLayout(infoBrowserHost_);
    host->setContentsMargins(0, 0, 0, 0);
    info->addWidget(infoBrowserHost_);

    // A fixed-width white column on the right that holds nothing yet.
    bannerPanel_ = new QWidget(this);
    bannerPanel_->setObjectName(QStringLiteral("bannerPanel"));
    bannerPanel_->setFixedWidth(kBannerPanelWidth);
    Fill(bannerPanel_, Qt::white);
    auto* banner = new QVBoxLayout(bannerPanel_);
    banner->setContentsMargins(0, 0, 0, 0);
}

void MainWindow::BuildStatusBar()
{
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    // No size grip, so the fixed panels are not crowded at the right edge.
    statusBar_->setSizeGripEnabled(false);
    // Panel 0 holds the status and ready text (SetStatusText(0, …)), and panel 1 holds reading
    // notes (ShowReadingNote). Together the fixed widths come to 1040 pixels.
    const int widths[3] = {300, 680, 60};
    const char* const names[3] = {"statusMessagePanel", "statusNotePanel", "statusCreditPanel"};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(statusBar_);
        statusPanels_[i]->setObjectName(QString::fromLatin1(names[i]));
        statusPanels_[i]->setFrameShape(QFrame::StyledPanel);
        statusPanels_[i]->setFrameShadow(QFrame::Sunken);
        statusPanels_[i]->setFixedWidth(widths[i]);
        statusBar_->addWidget(statusPanels_[i]);
    }
    setStatusBar(statusBar_);
}

}  // namespace ramiqo
