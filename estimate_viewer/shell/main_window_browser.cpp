// The browser panels, their link rules and the layout that follows the
// window's width.

#include "main_window.h"

#include "browser_panels.h"
#include "link_rules.h"
#include "common/dialogs.h"
#include "common/version.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

// Resources of a static library are registered by hand, once.
static void RegisterOwnPages()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(ramiqo_pages);
        return true;
    }();
    (void)registered;
}

namespace ramiqo {

namespace {

// The program's own pages, for when the vendor's site does not answer.
const char* const kOwnInfoPage = "qrc:/ramiqo/informatie.html";
const char* const kOwnBannerPage = "qrc:/ramiqo/banner.html";

QUrl OwnInfoPage()
{
    QUrl page(QString::fromLatin1(kOwnInfoPage));
    page.setQuery(QStringLiteral("versie=") + common::GetVersionString());
    return page;
}

// A site's page that could not be loaded is replaced by the program's own
// page; the engine's error page (in English, with the network's error code)
// is never shown.
void FallBackToOwnPage(QWebEngineView* view, const QUrl& ownPage)
{
    view->page()->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view,
                     [view, ownPage](const QWebEngineLoadingInfo& info) {
                         const QString scheme = info.url().scheme();
                         if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return;
                         if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return;
                         view->load(ownPage);
                     });
}

void PrintPage(QWebEngineView* view)
{
    // The printer must outlive the dialog: the page prints after this returns.
    auto printer = std::make_shared<QPrinter>();
    QPrintDialog dialog(printer.get(), view);
    if (dialog.exec() != QDialog::Accepted) return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(view, &QWebEngineView::printFinished, view, [printer, connection](bool) {
        QObject::disconnect(*connection);
    });
    view->print(printer.get());
}

// Only what makes sense for a document in a panel: no Back, Forward or
// Reload, which would leave the panel on a page the window does not know.
void UseReducedContextMenu(QWebEngineView* view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view](const QPoint& at) {
        QMenu menu(view);
        QAction* copy = menu.addAction(QStringLiteral("Kopiëren"));
        copy->setEnabled(view->page()->hasSelection());
        QObject::connect(copy, &QAction::triggered, view, [view] { view->page()->triggerAction(QWebEnginePage::Copy); });
        QAction* all = menu.addAction(QStringLiteral("Alles selecteren"));
        QObject::connect(all, &QAction::triggered, view,
                         [view] { view->page()->triggerAction(QWebEnginePage::SelectAll); });
        menu.addSeparator();
        QAction* print = menu.addAction(QStringLiteral("Afdrukken…"));
        QObject::connect(print, &QAction::triggered, view, [view] { PrintPage(view); });
        menu.exec(view->mapToGlobal(at));
    });
}

}  // namespace

LinkContext MainWindow::PanelLinks() const
{
    return MakeLinkContext(addresses_, files_.detailFile);
}

void MainWindow::CreateInfoBrowser()
{
    if (infoBrowser_ || !loader_ || !loader_->Profile()) return;
    RegisterOwnPages();
    infoBrowser_ = new QWebEngineView(infoBrowserHost_);
    infoBrowser_->setObjectName(QStringLiteral("infoBrowser"));
    const LinkContext links = PanelLinks();
    auto* page = new PanelPage(
        loader_->Profile(), [links](const QString& a) { return StaysInInfoPanel(a, links); },
        [this](const QUrl& url) {
            // A row of a report page selects its node instead of leaving the program.
            if (!FollowReportLink(url)) common::OpenWithDefaultProgram(url);
        },
        infoBrowser_);
    infoBrowser_->setPage(page);
    FallBackToOwnPage(infoBrowser_, OwnInfoPage());
    UseReducedContextMenu(infoBrowser_);
    infoBrowser_->setAcceptDrops(false);  // a dropped estimate is opened by the window
    infoBrowserHost_->layout()->addWidget(infoBrowser_);
    infoBrowser_->setFocus();
    infoBrowser_->load(QUrl(addresses_.startPage));
}

void MainWindow::CreateBannerBrowser()
{
    if (bannerBrowser_ || !loader_ || !loader_->Profile()) return;
    RegisterOwnPages();
    bannerBrowser_ = new QWebEngineView(bannerPanel_);
    bannerBrowser_->setObjectName(QStringLiteral("bannerBrowser"));
    const LinkContext links = PanelLinks();
    auto* page = new PanelPage(
        loader_->Profile(), [links](const QString& a) { return StaysInBannerPanel(a, links); },
        [](const QUrl& url) { common::OpenWithDefaultProgram(url); }, bannerBrowser_);
    bannerBrowser_->setPage(page);
    FallBackToOwnPage(bannerBrowser_, QUrl(QString::fromLatin1(kOwnBannerPage)));
    UseReducedContextMenu(bannerBrowser_);
    bannerBrowser_->setAcceptDrops(false);
    bannerPanel_->layout()->addWidget(bannerBrowser_);
    bannerBrowser_->load(QUrl(addresses_.bannerUrl));
}

void MainWindow::ShowInInfoPanel(const QString& address)
{
    // Ignored until the browser exists; it opens its own start page then.
    if (!infoBrowser_) return;
    const QUrl url = address.startsWith(u'/') ? QUrl::fromLocalFile(address) : QUrl(address);
    infoBrowser_->load(url);
}

void MainWindow::OnInfoClicked()
{
    ShowInInfoPanel(addresses_.infoUrl);
    collectLineButton_->setEnabled(false);
    copyBuildingPartButton_->setEnabled(false);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FollowWindowWidth();
}

void MainWindow::FollowWindowWidth()
{
    if (width() < kMinimumWidth) resize(kMinimumWidth, height());
    infoButton_->move(width() - 70, infoButton_->y());
    FollowInfoPanel();
}

void MainWindow::FollowInfoPanel()
{
    // The selection controls stand above the detail panel, but never over the
    // check and comparison buttons beside "Publiceren naar PDF".
    constexpr int analysisLeft = 528, analysisWidth = 140;
    for (QPushButton* button : {checkEstimateButton_, compareButton_, endCompareButton_})
        if (button) button->setGeometry(analysisLeft, button->y(), analysisWidth, button->height());
    const int x = std::max(infoPanel_->mapTo(this, QPoint(0, 0)).x(), analysisLeft + analysisWidth + 8);
    showAllFieldsCheck_->move(x, 3);
    exportHeaderCheck_->move(x + 155, 3);
    collectLineButton_->move(x, 29);
    copyBasketButton_->move(x + 120, 29);
    copyBuildingPartButton_->move(x + 200, 29);
    FitStatusPanels();
}

void MainWindow::FitStatusPanels()
{
    statusPanels_[0]->setFixedWidth(chapterPanel_->width());
    statusPanels_[1]->setFixedWidth(linePanel_->width());
    statusPanels_[2]->setFixedWidth(infoPanel_->width());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) FollowInfoPanel();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace ramiqo
