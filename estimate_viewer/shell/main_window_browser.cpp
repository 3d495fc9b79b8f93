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

TLinkContext TMainForm::LinkContext() const
{
    return MakeLinkContext(Addresses, detailFile);
}

void TMainForm::CreateBrowser()
{
    if (WVBrowser1 || !loader_ || !loader_->Profile()) return;
    RegisterOwnPages();
    WVBrowser1 = new QWebEngineView(WVWindowParent1);
    WVBrowser1->setObjectName(QStringLiteral("WVBrowser1"));
    const TLinkContext links = LinkContext();
    auto* page = new TPanelPage(
        loader_->Profile(), [links](const QString& a) { return StaysInInfoPanel(a, links); },
        [this](const QUrl& url) {
            // A row of a report page selects its node instead of leaving the program.
            if (!FollowReportLink(url)) common::OpenWithDefaultProgram(url);
        },
        WVBrowser1);
    WVBrowser1->setPage(page);
    FallBackToOwnPage(WVBrowser1, OwnInfoPage());
    UseReducedContextMenu(WVBrowser1);
    WVBrowser1->setAcceptDrops(false);  // a dropped estimate is opened by the window
    WVWindowParent1->layout()->addWidget(WVBrowser1);
    WVBrowser1->setFocus();
    WVBrowser1->load(QUrl(Addresses.StartPage));
}

void TMainForm::CreateBannerBrowser()
{
    if (WebBrowser2 || !loader_ || !loader_->Profile()) return;
    RegisterOwnPages();
    WebBrowser2 = new QWebEngineView(Panel7);
    WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    const TLinkContext links = LinkContext();
    auto* page = new TPanelPage(
        loader_->Profile(), [links](const QString& a) { return StaysInBannerPanel(a, links); },
        [](const QUrl& url) { common::OpenWithDefaultProgram(url); }, WebBrowser2);
    WebBrowser2->setPage(page);
    FallBackToOwnPage(WebBrowser2, QUrl(QString::fromLatin1(kOwnBannerPage)));
    UseReducedContextMenu(WebBrowser2);
    WebBrowser2->setAcceptDrops(false);
    Panel7->layout()->addWidget(WebBrowser2);
    WebBrowser2->load(QUrl(_BannerUrl));
}

void TMainForm::NavigateInfo(const QString& address)
{
    // Ignored until the browser exists; it opens its own start page then.
    if (!WVBrowser1) return;
    const QUrl url = address.startsWith(u'/') ? QUrl::fromLocalFile(address) : QUrl(address);
    WVBrowser1->load(url);
}

void TMainForm::Button7Click()
{
    NavigateInfo(InfoUrl);
    Button3->setEnabled(false);
    Button6->setEnabled(false);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    SetFormats();
}

void TMainForm::SetFormats()
{
    if (width() < kMinimumWidth) resize(kMinimumWidth, height());
    Button7->move(width() - 70, Button7->y());
    FollowInfoPanel();
}

void TMainForm::FollowInfoPanel()
{
    // The selection controls stand above the detail panel, but never over the
    // check and comparison buttons beside "Publiceren naar PDF".
    constexpr int analysisLeft = 528, analysisWidth = 140;
    for (QPushButton* button : {CheckButton, CompareButton, EndCompareButton})
        if (button) button->setGeometry(analysisLeft, button->y(), analysisWidth, button->height());
    const int x = std::max(Panel1->mapTo(this, QPoint(0, 0)).x(), analysisLeft + analysisWidth + 8);
    CheckBox1->move(x, 3);
    CheckBox2->move(x + 155, 3);
    Button3->move(x, 29);
    Button4->move(x + 120, 29);
    Button6->move(x + 200, 29);
    Splitter1Moved();
}

void TMainForm::Splitter1Moved()
{
    StatusPanels[0]->setFixedWidth(Panel5->width());
    StatusPanels[1]->setFixedWidth(Panel6->width());
    StatusPanels[2]->setFixedWidth(Panel1->width());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) FollowInfoPanel();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace ramiqo
