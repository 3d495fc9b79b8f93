/*
 * Tests the main window's browser parts and the single-instance guard. PanelPage is first checked
 * directly with a link rule and an opener, then through the window, where the banner view is made
 * at start-up and the information view only once the window shows. A loader whose helper process
 * cannot start must be reported once while the rest of the window keeps working. The layout test
 * ties positions to the window width. The single-instance tests pass wake and open requests from a
 * second object to the first over a named local socket.
 */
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
    // The loader keeps its cache in the test's temporary folder. If it cannot start, the test
    // stops and prints why.
    BrowserLoader loader(env.tempFolder + "RamiqoCache");
    ASSERT_TRUE(loader.Initialized()) << loader.ErrorMessage().toStdString();
    // While it lives, the recorder collects the addresses handed to OpenWithDefaultProgram, which
    // the cases read back.
    common::DialogRecorder dialogs;
    // The rule keeps any address containing binnen; any other main-frame link goes to the opener.
    PanelPage page(loader.Profile(), [](const QString& a) { return a.contains("binnen"); },
                    [](const QUrl& url) { common::OpenWithDefaultProgram(url); });

    struct Case {
        const char* address;
        bool mainFrame;
        bool accepted;
    };
    // A main-frame link outside the rule is refused and handed out once. A subframe load is
    // accepted and never handed out, whatever its address.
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
    // Points the helper process at a path that does not exist so this loader fails. The variable
    // is removed right after so later loaders start normally.
    qputenv("QTWEBENGINEPROCESS_PATH", root.filePath("ontbreekt/QtWebEngineProcess").toLocal8Bit());
    BrowserLoader loader(env.tempFolder + "RamiqoCache");
    qunsetenv("QTWEBENGINEPROCESS_PATH");
    ASSERT_TRUE(loader.InitializationError());

    common::DialogRecorder dialogs;
    // A start file exists so LoadStartFile has something to load once the window is up.
    WriteEstimate("bin/ZIDErez.xml");
    env.browserLoader = &loader;
    MainWindow& w = Start();
    // Showing, hiding and showing again checks that a later show does not report the failure
    // again.
    w.show();
    w.hide();
    w.show();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, loader.ErrorMessage());
    EXPECT_EQ(w.findChild<QWebEngineView*>("infoBrowser"), nullptr);
    EXPECT_EQ(w.findChild<QWebEngineView*>("bannerBrowser"), nullptr);
    // The retry timer stays inactive, so no further start attempt is scheduled.
    EXPECT_FALSE(Find<QTimer>(w, "browserRetryTimer")->isActive());
    w.LoadStartFile();
    EXPECT_EQ(w.StatusText(0), " CUF begroting is gereed");
    Find<QPushButton>(w, "infoButton")->click();  // navigating an absent browser does nothing
}

TEST_F(BrowserTest, PanelsAreCreatedWithTheirOwnLinkRules)
{
    BrowserLoader loader(env.tempFolder + "RamiqoCache");
    ASSERT_TRUE(loader.Initialized());
    env.browserLoader = &loader;
    common::DialogRecorder dialogs;
    MainWindow& w = Start();
    ASSERT_NE(Find<QWebEngineView>(w, "bannerBrowser"), nullptr) << "the banner is sent to its page during start-up";
    EXPECT_EQ(w.findChild<QWebEngineView*>("infoBrowser"), nullptr) << "the information panel waits for the window";
    w.show();
    ASSERT_NE(Find<QWebEngineView>(w, "infoBrowser"), nullptr);

    // The cast holds because the window gives each view a PanelPage; the cases then set the two
    // rules side by side.
    auto* info = static_cast<PanelPage*>(Find<QWebEngineView>(w, "infoBrowser")->page());
    auto* banner = static_cast<PanelPage*>(Find<QWebEngineView>(w, "bannerBrowser")->page());
    const QString vendorPage = w.Addresses().baseUrl + "/producten.html";
    struct Case {
        PanelPage* page;
        QUrl address;
        bool stays;
    };
    // The same vendor page stays in the information panel but leaves the banner panel. A query on
    // the base address leaves the information panel. A page that stays must hand nothing to the
    // default program.
    const Case cases[] = {
        {info, QUrl::fromLocalFile(w.Files().detailFile), true},
        {info, QUrl(vendorPage), true},
        {info, QUrl(w.Addresses().baseUrl + "/?nieuws"), false},
        {banner, QUrl(vendorPage), false},
        {banner, QUrl(w.Addresses().bannerUrl), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toString().toStdString());
        dialogs.openedUrls.clear();
        EXPECT_EQ(c.page->acceptNavigationRequest(c.address, QWebEnginePage::NavigationTypeLinkClicked, true), c.stays);
        EXPECT_EQ(dialogs.openedUrls.empty(), c.stays);
    }
    w.close();
    window.reset();  // pages go before their profile
}

TEST_F(BrowserTest, LayoutFollowsTheWindowWidth)
{
    MainWindow& w = Start();
    w.show();
    // 1000 is below the minimum width, and the window springs back to 1280.
    w.resize(1000, 700);
    EXPECT_EQ(w.width(), 1280) << "narrower than the minimum springs back";
    w.resize(1700, 700);
    QCoreApplication::processEvents();

    // At 1700 wide the info button sits 70 pixels from the right edge. The row of buttons and
    // checks starts at the info panel's left edge, mapped into window coordinates.
    EXPECT_EQ(Find<QPushButton>(w, "infoButton")->x(), 1700 - 70);
    const int x = Find<QWidget>(w, "infoPanel")->mapTo(&w, QPoint(0, 0)).x();
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->x(), x);
    EXPECT_EQ(Find<QPushButton>(w, "copyBasketButton")->x(), x + 120);
    EXPECT_EQ(Find<QPushButton>(w, "copyBuildingPartButton")->x(), x + 200);
    EXPECT_EQ(Find<QCheckBox>(w, "showAllFieldsCheck")->x(), x);
    EXPECT_EQ(Find<QCheckBox>(w, "exportHeaderCheck")->x(), x + 155);
    EXPECT_LT(Find<QCheckBox>(w, "showAllFieldsCheck")->y(), Find<QPushButton>(w, "collectLineButton")->y()) << "the check boxes sit above the buttons";
    // Each status panel must match the width of the panel it sits under.
    EXPECT_EQ(Find<QLabel>(w, "statusMessagePanel")->width(), Find<QWidget>(w, "chapterPanel")->width());
    EXPECT_EQ(Find<QLabel>(w, "statusNotePanel")->width(), Find<QWidget>(w, "linePanel")->width());
    EXPECT_EQ(Find<QLabel>(w, "statusCreditPanel")->width(), Find<QWidget>(w, "infoPanel")->width());
}

TEST(SingleInstanceTest, SecondStartWakesTheFirstAndEnds)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("RamiqoInstance");
    SingleInstance first(name);
    // The first object finds nobody listening, so it returns false and stays as the running copy
    // for the second to reach.
    ASSERT_FALSE(first.ActivateRunningCopy()) << "nobody runs yet";
    QSignalSpy woken(&first, &SingleInstance::activationRequested);

    SingleInstance second(name);
    EXPECT_TRUE(second.ActivateRunningCopy());
    // Waits up to two seconds for the request to arrive through the event loop.
    EXPECT_TRUE(woken.wait(2000));
}

TEST(SingleInstanceTest, SecondStartHandsItsFileToTheFirst)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("RamiqoInstance");
    SingleInstance first(name);
    ASSERT_FALSE(first.ActivateRunningCopy());
    QSignalSpy woken(&first, &SingleInstance::activationRequested);
    QSignalSpy opened(&first, &SingleInstance::openRequested);

    // The file is never created; a path with spaces and accents checks the name arrives unchanged.
    const QString file = dir.filePath("Mijn bestanden/begroting één.xml");
    SingleInstance second(name);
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
    // The first object must take over the name despite the stale file, so the second can then
    // reach it.
    SingleInstance first(name);
    EXPECT_FALSE(first.ActivateRunningCopy());
    SingleInstance second(name);
    EXPECT_TRUE(second.ActivateRunningCopy());
}

TEST(SingleInstanceTest, WakingRestoresAMinimisedWindow)
{
    QWidget window;
    window.showMinimized();
    // BringToFront must restore a minimised window, not only raise it.
    BringToFront(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace ramiqo
