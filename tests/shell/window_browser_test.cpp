#include "window_fixture.h"

#include "browser_panels.h"
#include "common/dialogs.h"
#include "single_instance.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>

namespace ramiqo {
namespace {

using BrowserTest = testing_support::WindowFixture;

TEST_F(BrowserTest, PanelPageOpensOutsideAddressesElsewhereAndKeepsItsPage)
{
    TBrowserLoader loader(env.TempFolder + "RamiqoCache");
    ASSERT_TRUE(loader.Initialized()) << loader.ErrorMessage().toStdString();
    common::DialogRecorder dialogs;
    TPanelPage page(loader.Profile(), [](const QString& a) { return a.contains("binnen"); },
                    [](const QUrl& url) { common::OpenWithDefaultProgram(url); });

    struct Case {
        const char* address;
        bool mainFrame;
        bool accepted;
    };
    const Case cases[] = {
        {"https://binnen.example/", true, true},
        {"https://buiten.example/", true, false},
        {"https://buiten.example/frame", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        dialogs.openedUrls.clear();
        EXPECT_EQ(page.acceptNavigationRequest(QUrl(c.address), QWebEnginePage::NavigationTypeLinkClicked, c.mainFrame),
                  c.accepted);
        const bool handedOut = !c.accepted;
        EXPECT_EQ(dialogs.openedUrls.size(), handedOut ? 1u : 0u);
        if (handedOut) EXPECT_EQ(dialogs.openedUrls[0], QUrl(c.address));
    }
}

TEST_F(BrowserTest, BrowserThatCannotStartIsReportedOnceAndTheRestWorks)
{
    qputenv("QTWEBENGINEPROCESS_PATH", root.filePath("ontbreekt/QtWebEngineProcess").toLocal8Bit());
    TBrowserLoader loader(env.TempFolder + "RamiqoCache");
    qunsetenv("QTWEBENGINEPROCESS_PATH");
    ASSERT_TRUE(loader.InitializationError());

    common::DialogRecorder dialogs;
    WriteEstimate("bin/ZIDErez.xml");
    env.Loader = &loader;
    TMainForm& w = Start();
    w.show();
    w.hide();
    w.show();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, loader.ErrorMessage());
    EXPECT_EQ(w.WVBrowser1, nullptr);
    EXPECT_EQ(w.WebBrowser2, nullptr);
    EXPECT_FALSE(w.Timer3->isActive());
    w.Timer2Timer();
    EXPECT_EQ(w.StatusText(0), " CUF begroting is gereed");
    w.Button7Click();  // navigating an absent browser does nothing
}

TEST_F(BrowserTest, PanelsAreCreatedWithTheirOwnLinkRules)
{
    TBrowserLoader loader(env.TempFolder + "RamiqoCache");
    ASSERT_TRUE(loader.Initialized());
    env.Loader = &loader;
    common::DialogRecorder dialogs;
    TMainForm& w = Start();
    ASSERT_NE(w.WebBrowser2, nullptr) << "the banner is sent to its page during start-up";
    EXPECT_EQ(w.WVBrowser1, nullptr) << "the information panel waits for the window";
    w.show();
    ASSERT_NE(w.WVBrowser1, nullptr);

    auto* info = static_cast<TPanelPage*>(w.WVBrowser1->page());
    auto* banner = static_cast<TPanelPage*>(w.WebBrowser2->page());
    const QString vendorPage = w.BaseUrl + "/producten.html";
    struct Case {
        TPanelPage* page;
        QUrl address;
        bool stays;
    };
    const Case cases[] = {
        {info, QUrl::fromLocalFile(w.detailFile), true},
        {info, QUrl(vendorPage), true},
        {info, QUrl(w.BaseUrl + "/?nieuws"), false},
        {banner, QUrl(vendorPage), false},
        {banner, QUrl(w._BannerUrl), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toString().toStdString());
        dialogs.openedUrls.clear();
        EXPECT_EQ(c.page->acceptNavigationRequest(c.address, QWebEnginePage::NavigationTypeLinkClicked, true), c.stays);
        EXPECT_EQ(dialogs.openedUrls.empty(), c.stays);
    }
    w.close();
    form.reset();  // pages go before their profile
}

TEST_F(BrowserTest, LayoutFollowsTheWindowWidth)
{
    TMainForm& w = Start();
    w.show();
    w.resize(1000, 700);
    EXPECT_EQ(w.width(), 1280) << "narrower than the minimum springs back";
    w.resize(1700, 700);
    QCoreApplication::processEvents();

    EXPECT_EQ(w.Button7->x(), 1700 - 70);
    const int x = w.Panel1->mapTo(&w, QPoint(0, 0)).x();
    EXPECT_EQ(w.Button3->x(), x);
    EXPECT_EQ(w.Button4->x(), x + 120);
    EXPECT_EQ(w.Button6->x(), x + 200);
    EXPECT_EQ(w.CheckBox1->x(), x);
    EXPECT_EQ(w.CheckBox2->x(), x + 155);
    EXPECT_LT(w.CheckBox1->y(), w.Button3->y()) << "the check boxes sit above the buttons";
    EXPECT_EQ(w.StatusPanels[0]->width(), w.Panel5->width());
    EXPECT_EQ(w.StatusPanels[1]->width(), w.Panel6->width());
    EXPECT_EQ(w.StatusPanels[2]->width(), w.Panel1->width());
}

TEST(SingleInstanceTest, SecondStartWakesTheFirstAndEnds)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("RamiqoInstance");
    TSingleInstance first(name);
    ASSERT_FALSE(first.ActivateRunningCopy()) << "nobody runs yet";
    QSignalSpy woken(&first, &TSingleInstance::activationRequested);

    TSingleInstance second(name);
    EXPECT_TRUE(second.ActivateRunningCopy());
    EXPECT_TRUE(woken.wait(2000));
}

TEST(SingleInstanceTest, SecondStartHandsItsFileToTheFirst)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("RamiqoInstance");
    TSingleInstance first(name);
    ASSERT_FALSE(first.ActivateRunningCopy());
    QSignalSpy woken(&first, &TSingleInstance::activationRequested);
    QSignalSpy opened(&first, &TSingleInstance::openRequested);

    const QString file = dir.filePath("Mijn bestanden/begroting één.xml");
    TSingleInstance second(name);
    EXPECT_TRUE(second.ActivateRunningCopy(file));
    EXPECT_TRUE(opened.wait(2000));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toString(), file);
    EXPECT_EQ(woken.size(), 1) << "the window also comes to the front";
}

TEST(SingleInstanceTest, LeftoverSocketOfACrashedCopyIsTakenOver)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("RamiqoInstance");
    {
        QFile stale(name);  // a socket file nobody listens on
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    TSingleInstance first(name);
    EXPECT_FALSE(first.ActivateRunningCopy());
    TSingleInstance second(name);
    EXPECT_TRUE(second.ActivateRunningCopy());
}

TEST(SingleInstanceTest, WakingRestoresAMinimisedWindow)
{
    QWidget window;
    window.showMinimized();
    BringToFront(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace ramiqo
