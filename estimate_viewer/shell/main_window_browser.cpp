// The browser panels, their link rules and the layout that follows the
// window's width.

#include "main_window.h"

#include "browser_panels.h"
#include "link_rules.h"
#include "common/dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QWebEngineView>

namespace ramiqo {

TLinkContext TMainForm::LinkContext() const
{
    return MakeLinkContext(Addresses, _InfoFile);
}

void TMainForm::CreateBrowser()
{
    if (WVBrowser1 || !loader_ || !loader_->Profile()) return;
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
    WVWindowParent1->layout()->addWidget(WVBrowser1);
    WVBrowser1->setFocus();
    WVBrowser1->load(QUrl(Addresses.StartPage));
}

void TMainForm::CreateBannerBrowser()
{
    if (WebBrowser2 || !loader_ || !loader_->Profile()) return;
    WebBrowser2 = new QWebEngineView(Panel7);
    WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    const TLinkContext links = LinkContext();
    auto* page = new TPanelPage(
        loader_->Profile(), [links](const QString& a) { return StaysInBannerPanel(a, links); },
        [](const QUrl& url) { common::OpenWithDefaultProgram(url); }, WebBrowser2);
    WebBrowser2->setPage(page);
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
    if (width() < 1400) resize(1400, height());
    Button7->move(width() - 70, Button7->y());
    FollowInfoPanel();
}

void TMainForm::FollowInfoPanel()
{
    const int x = Panel1->mapTo(this, QPoint(0, 0)).x();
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
