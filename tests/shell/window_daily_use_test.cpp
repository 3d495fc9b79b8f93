// The window as a user meets it every day: long work that can be stopped,
// the answer after an export, which functions are offered when, opening
// files from the desktop, and a window that fits a small screen.

#include "window_fixture.h"

#include "common/dialogs.h"
#include "common/paths.h"
#include "common/translations.h"
#include "recent_files.h"
#include "wait_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <functional>
#include <utility>

namespace ramiqo {
namespace {

// Fixture for the everyday tests. It adds a writer for large estimates, an opener that stops the
// poll timer and shows the start wait window before reading, a way to schedule a cancel, and a
// snapshot of the four controls that depend on a loaded estimate.
class DailyUseTest : public testing_support::WindowFixture {
protected:
    // An estimate large enough for the passes to report progress many times.
    QString WriteLargeEstimate(const QString& name, int lines)
    {
        // One project header and one BUNDELING wrap every line. Each line gets its own code r0,
        // r1, …, so 5000 gives 5000 distinct BEGROTINGSREGEL elements for the passes to work
        // through.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Groot\"/>"
                         "<BEGROTING><BUNDELING CODE=\"1\" OMSCHRIJVING=\"Alles\">";
        for (int i = 0; i < lines; ++i)
            xml += "<BEGROTINGSREGEL CODE=\"r" + QByteArray::number(i) + "\" OMSCHRIJVING=\"Regel "
                 + QByteArray::number(i) + "\" HOEVEELHEID=\"1.5\" LOONKOSTEN=\"10\"/>";
        xml += "</BUNDELING></BEGROTING></CUF>\n";
        // Write creates any missing folders under root first, so "data/groot.xml" needs no earlier
        // mkpath.
        return Write(root.filePath(name), xml);
    }

    // The poll timer is stopped so its timeouts cannot interleave with the test's own calls. The
    // wait window is shown before OpenFile, as at start-up, so a cancel scheduled later finds it
    // visible.
    MainWindow& Open(const QString& estimate)
    {
        MainWindow& w = Start();
        Find<QTimer>(w, "controlFilePollTimer")->stop();
        w.ShowStartWaitWindow();
        w.OpenFile(estimate);
        return w;
    }

    // "Annuleren" pressed as soon as the work first lets events through.
    static void PressCancelDuringTheWork(MainWindow& w)
    {
        // A zero-delay timer fires at the first event processing, which the test expects to happen
        // inside the long call made right after scheduling. An ASSERT inside the lambda returns
        // only from the lambda, and then CancelRequested is not emitted.
        QTimer::singleShot(0, &w, [&w] {
            ASSERT_TRUE(Find<WaitWindow>(w, "waitWindow")->isVisible()) << "the wait window is up while the work runs";
            emit Find<WaitWindow>(w, "waitWindow")->CancelRequested();
        });
    }

    // The order is the PDF tool button, the workbook export action, the project copy action, then
    // the PDF action. Tests compare the whole vector with four falses or four trues, so the order
    // only has to stay the same everywhere.
    static std::vector<bool> EstimateFunctions(const MainWindow& w)
    {
        return {Find<QToolButton>(w, "publishPdfButton")->isEnabled(), Find<QAction>(w, "exportWorkbookAction")->isEnabled(), Find<QAction>(w, "copyProjectAction")->isEnabled(),
                Find<QAction>(w, "publishPdfAction")->isEnabled()};
    }

    // The recorder's messages, fileRequests and openedUrls record what the window asked. The
    // queued answers, fileAnswers and openUrlResult are what it replies. It lives for the whole
    // test, so loops clear what they count.
    common::DialogRecorder dialogs;
};

// Each case opens the large estimate afresh, puts "eerder" on the clipboard, schedules the cancel
// and then starts one long piece of work. Afterwards no output may exist, the clipboard is
// unchanged, the status names the stop, and the window is usable again.
TEST_F(DailyUseTest, CancelStopsEachLongWorkAndLeavesNoFileBehind)
{
    const QString big = WriteLargeEstimate("data/groot.xml", 5000);
    const QString workbook = root.filePath("data/groot.xlsx");
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> run;
        QString status;
    };
    // The excel case queues the target path before exporting, so the cancel arrives after the file
    // question is answered. The open case re-reads the very file already loaded.
    const Case cases[] = {
        {"excel", [&](MainWindow& w) { dialogs.fileAnswers.push_back(workbook); w.ExportWorkbook(); },
         "Export afgebroken"},
        {"copy_project", [](MainWindow& w) { w.CopyProjectToClipboard(); }, "Export afgebroken"},
        {"open", [&](MainWindow& w) { w.OpenFile(big); }, "Inlezen afgebroken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        MainWindow& w = Open(big);
        ASSERT_EQ(w.Session().CurrentFile(), big);
        // A known clipboard text shows that a cancelled project copy wrote nothing there.
        QGuiApplication::clipboard()->setText("eerder");

        PressCancelDuringTheWork(w);
        c.run(w);

        EXPECT_EQ(w.StatusText(0), c.status);
        EXPECT_TRUE(dialogs.messages.empty()) << "stopping is no failure";
        // Every case shares the same workbook path, so a workbook left behind by the excel case
        // would also fail the later checks.
        EXPECT_FALSE(QFile::exists(workbook));
        EXPECT_FALSE(QFile::exists(w.Files().projectHtmlFile));
        EXPECT_FALSE(QFile::exists(w.Files().projectTableFile));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "eerder");
        EXPECT_FALSE(Find<WaitWindow>(w, "waitWindow")->isVisible());
        EXPECT_TRUE(w.centralWidget()->isEnabled());
        EXPECT_FALSE(w.Busy());
        EXPECT_TRUE(dialogs.openedUrls.empty());
        // The old window is destroyed before the next Start builds a new one, so two windows never
        // exist at once. Start alone would construct the new one before the old one is freed.
        window.reset();
    }
}

// Start is used instead of Open, so the cancel hits a first load with nothing opened before.
// Everything tied to an estimate must stay empty or off. The second OpenFile has no cancel
// scheduled, so it runs to completion.
TEST_F(DailyUseTest, OpeningStoppedHalfwayLeavesAnEmptyUsableWindow)
{
    const QString big = WriteLargeEstimate("data/groot.xml", 5000);
    MainWindow& w = Start();
    w.ShowStartWaitWindow();
    PressCancelDuringTheWork(w);
    w.OpenFile(big);

    EXPECT_TRUE(w.Session().CurrentFile().isEmpty()) << "a stopped file is not opened again at the next start";
    EXPECT_TRUE(Find<QLineEdit>(w, "fileEdit")->text().isEmpty());
    EXPECT_EQ(Find<QTreeView>(w, "lineTree")->model()->rowCount(), 0);
    EXPECT_EQ(Find<QTreeView>(w, "chapterTree")->model()->rowCount(), 0);
    EXPECT_TRUE(Find<QLabel>(w, "loadingLabel")->isHidden());
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, false));

    w.OpenFile(big);  // and the same file opens in full afterwards
    EXPECT_EQ(w.Session().CurrentFile(), big);
    EXPECT_EQ(w.StatusText(0), " CUF begroting is gereed");
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, true));
}

// There are three endings of a successful export. If the desktop opens the workbook, no message
// appears. If no program is found and the user answers Ok, one message appears. If the user
// answers Open, a second desktop request follows for the target's folder "uit".
TEST_F(DailyUseTest, EveryExportEndsWithAnAnswer)
{
    struct Case {
        const char* name;
        bool desktopOpensIt;
        QMessageBox::StandardButton answer;
        std::vector<QString> opened;  // file names of what was handed to the desktop
    };
    const Case cases[] = {
        {"opened_in_the_desktops_program", true, QMessageBox::NoButton, {"begroting.xlsx"}},
        {"no_program_ok", false, QMessageBox::Ok, {"begroting.xlsx"}},
        {"no_program_map_openen", false, QMessageBox::Open, {"begroting.xlsx", "uit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = root.filePath("uit/begroting.xlsx");
        // The target folder must exist first; a missing folder makes the export report an error
        // instead of the status line checked here.
        QDir().mkpath(root.filePath("uit"));
        MainWindow& w = Open(WriteEstimate("plan.xml"));
        // Cleared after Open, so only what the export itself asks is counted.
        dialogs.messages.clear();
        dialogs.openedUrls.clear();
        // openUrlResult is what the recorder reports for each desktop open. answers holds the
        // single message-box reply, which is NoButton where no message is expected.
        dialogs.openUrlResult = c.desktopOpensIt;
        dialogs.answers = {c.answer};
        dialogs.fileAnswers.push_back(target);

        w.ExportWorkbook();

        EXPECT_EQ(w.StatusText(0), "Werkboek gemaakt: " + target);
        std::vector<QString> opened;
        // Only file names are compared, so the temporary root path does not enter the expectation.
        for (const QUrl& url : dialogs.openedUrls) opened.push_back(QFileInfo(url.toLocalFile()).fileName());
        EXPECT_EQ(opened, c.opened);
        if (c.desktopOpensIt) {
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_TRUE(dialogs.messages[0].text.contains(target)) << "the message names the file";
            ASSERT_EQ(dialogs.messages[0].buttons.size(), 2u);
            EXPECT_EQ(dialogs.messages[0].buttons[0].caption, "Map openen");
        }
        window.reset();
    }
}

TEST_F(DailyUseTest, ProjectCopySaysSoInTheStatusBar)
{
    MainWindow& w = Open(WriteEstimate("plan.xml"));
    w.CopyProjectToClipboard();
    EXPECT_EQ(w.StatusText(0), "Project geplaatst op het klembord");
}

// Start is used without a file, so the four functions are checked with nothing loaded, then after
// a valid file, then per node of lineTree, then after a refused file.
TEST_F(DailyUseTest, FunctionsFollowWhatIsLoadedAndSelected)
{
    WriteEstimate("data/plan.xml");
    MainWindow& w = Start();
    Find<QTimer>(w, "controlFilePollTimer")->stop();
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, false)) << "nothing loaded yet";

    w.OpenFile(root.filePath("data/plan.xml"));
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, true));

    // "Verzamel regel" only on a line: not on the project node nor on a bundling.
    const QAbstractItemModel* model = Find<QTreeView>(w, "lineTree")->model();
    // In WriteEstimate's tree, row 0 is the project node "Begroting - Projectgegevens en totalen".
    // Its first child is "21 Funderingen", whose first child is the line "001   Beton storten".
    const QModelIndex project = model->index(0, 0);
    const QModelIndex funderingen = model->index(0, 0, project);
    const QModelIndex line = model->index(0, 0, funderingen);
    using Row = std::pair<QModelIndex, bool>;
    for (const auto& [index, collect] : {Row{project, false}, Row{funderingen, false}, Row{line, true}}) {
        SCOPED_TRACE(index.data().toString().toStdString());
        // Each node is selected and then ShowDocument is called, the same sequence the other tests
        // use before reading the collect button.
        Find<QTreeView>(w, "lineTree")->setCurrentIndex(index);
        w.ShowDocument();
        EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->isEnabled(), collect);
    }

    // "<ANDERS/>" is well-formed XML but not an estimate. Refusing it turns the functions off even
    // though a valid file was loaded just before.
    const QString bad = Write(root.filePath("data/geen.xml"), "<ANDERS/>");
    w.OpenFile(bad);
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, false)) << "a refused file leaves nothing to export";
}

TEST_F(DailyUseTest, NoCollectingInAnElementEstimate)
{
    // DOORREKEN_HOEVEELHEID on the bundling makes this an element estimate. Collecting must stay
    // off even on its only line.
    const QString element = Write(root.filePath("element.xml"),
                                  "<CUF><BEGROTING><BUNDELING CODE=\"1\" OMSCHRIJVING=\"Woning\" "
                                  "DOORREKEN_HOEVEELHEID=\"2\"><BEGROTINGSREGEL OMSCHRIJVING=\"a\"/>"
                                  "</BUNDELING></BEGROTING></CUF>");
    MainWindow& w = Open(element);
    const QAbstractItemModel* model = Find<QTreeView>(w, "lineTree")->model();
    // The path runs project node, then bundling, then its first line, three levels down.
    Find<QTreeView>(w, "lineTree")->setCurrentIndex(model->index(0, 0, model->index(0, 0, model->index(0, 0))));
    w.ShowDocument();
    EXPECT_FALSE(Find<QPushButton>(w, "collectLineButton")->isEnabled());
}

// Collecting writes basketFile and enables copyBasketButton. Re-opening the same path keeps both.
// A different file deletes the basket, disables the copy and shows "Verzamel regel" again.
TEST_F(DailyUseTest, AnotherFileEmptiesTheBasket)
{
    const QString first = WriteEstimate("data/een.xml");
    const QString second = WriteEstimate("data/twee.xml");
    MainWindow& w = Open(first);
    const QAbstractItemModel* model = Find<QTreeView>(w, "lineTree")->model();
    Find<QTreeView>(w, "lineTree")->setCurrentIndex(model->index(0, 0, model->index(0, 0, model->index(0, 0))));
    w.ShowDocument();
    Find<QPushButton>(w, "collectLineButton")->click();
    ASSERT_TRUE(QFile::exists(w.Files().basketFile));
    ASSERT_TRUE(Find<QPushButton>(w, "copyBasketButton")->isEnabled());

    w.OpenFile(first);  // the same file again keeps what was collected
    EXPECT_TRUE(QFile::exists(w.Files().basketFile));

    w.OpenFile(second);
    EXPECT_FALSE(QFile::exists(w.Files().basketFile));
    EXPECT_FALSE(Find<QPushButton>(w, "copyBasketButton")->isEnabled());
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), "Verzamel regel");
}

TEST_F(DailyUseTest, CancelledOpenDialogKeepsTheTrees)
{
    MainWindow& w = Open(WriteEstimate("data/plan.xml"));
    // This counts the children of the chapter tree's top node "Zoekboom". The count must not
    // change, because a cancelled file question reads nothing.
    const int rows = Find<QTreeView>(w, "chapterTree")->model()->rowCount(Find<QTreeView>(w, "chapterTree")->model()->index(0, 0));
    w.ChooseAndOpenFile();  // the recorder cancels
    EXPECT_EQ(Find<QTreeView>(w, "chapterTree")->model()->rowCount(Find<QTreeView>(w, "chapterTree")->model()->index(0, 0)), rows);
    EXPECT_EQ(w.Session().CurrentFile(), root.filePath("data/plan.xml"));
}

// HOME and XDG_CONFIG_HOME are pointed into root, so the user-dirs file decides the documents
// folder, and the old values are restored at the end. Only EXPECT is used in between, so the
// restore always runs.
TEST_F(DailyUseTest, OpenDialogStartsWhereTheUsersFilesAre)
{
    // A desktop of our own: home, and its documents folder named as the desktop names it.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString home = root.filePath("thuis");
    QDir().mkpath(home);
    // The reader expands $HOME to the home set below, so the documents folder becomes
    // thuis/Documenten.
    Write(root.filePath("xdg/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Documenten\"\n");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath("xdg").toUtf8());

    MainWindow& w = Start();
    Find<QTimer>(w, "controlFilePollTimer")->stop();
    QDir().mkpath(root.filePath("data"));
    struct Case {
        const char* name;
        QString current;
        bool documentsExist;
        QString folder;
    };
    // The rules tested: a user file opens its own folder. No file, or the demo file from the
    // program folder, opens Documenten. With no Documenten folder, the dialog starts at home.
    const Case cases[] = {
        {"current_file", root.filePath("data/plan.xml"), true, root.filePath("data")},
        {"no_file", "", true, home + "/Documenten"},
        {"the_demo", common::CompanionFile("ZIDErez.xml", env.programFolder + "/"), true, home + "/Documenten"},
        {"no_documents_folder", "", false, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is made or removed per case, so the last case can remove it after the earlier
        // ones needed it.
        if (c.documentsExist)
            QDir().mkpath(home + "/Documenten");
        else
            QDir(home + "/Documenten").removeRecursively();
        w.SetCurrentFile(c.current);
        EXPECT_EQ(w.OpenDialogFolder(), c.folder);
    }
    qputenv("HOME", oldHome);
    // An empty old value is treated as unset, so the variable is removed rather than set to an
    // empty string.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// a and then b are opened, and a broken file is refused, so the list is newest first without the
// refused one. The list is checked in the window and in the file beside the settings.
TEST_F(DailyUseTest, RecentFilesNewestFirstAndKept)
{
    const QString a = WriteEstimate("data/a.xml");
    const QString b = WriteEstimate("data/b.xml");
    MainWindow& w = Open(a);
    w.OpenFile(b);
    // An unclosed "<CUF>" cannot be read, so it is refused and not added to the list.
    w.OpenFile(Write(root.filePath("data/kapot.xml"), "<CUF>"));  // refused: not remembered
    EXPECT_EQ(w.RecentFiles(), (QStringList{b, a}));
    // Reading the list back from disk shows the window saved it, not just kept it in memory.
    EXPECT_EQ(LoadRecentFiles(RecentFilesListOf(env)), (QStringList{b, a}));

    QFile::remove(a);
    // Emitting aboutToShow makes the menu rebuild its entries without showing it. Only entries
    // carrying data are file entries.
    emit Find<QMenu>(w, "recentFilesMenu")->aboutToShow();
    QStringList offered;
    for (QAction* action : Find<QMenu>(w, "recentFilesMenu")->actions())
        if (action->data().isValid()) offered << action->data().toString();
    EXPECT_EQ(offered, QStringList{b}) << "a file that is gone is not offered";
}

TEST_F(DailyUseTest, SearchShowsTheHitAndTellsNothingFoundFromTheEnd)
{
    MainWindow& w = Open(WriteEstimate("data/plan.xml"));
    // Deleting the detail file first means its return can only come from the hit being rendered.
    QFile::remove(w.Files().detailFile);
    Find<QLineEdit>(w, "searchEdit")->setText(QStringLiteral("wapening"));
    Find<QPushButton>(w, "searchButton")->click();
    // The lowercase "wapening" finds the line "Wapening", so the search does not depend on case.
    EXPECT_TRUE(Find<QTreeView>(w, "lineTree")->currentIndex().data().toString().endsWith("Wapening"));
    EXPECT_TRUE(QFile::exists(w.Files().detailFile)) << "the hit's page is shown without a click";
    EXPECT_TRUE(Find<QPushButton>(w, "collectLineButton")->isEnabled());

    struct Case {
        const char* words;
        const char* message;
    };
    for (const Case& c : {Case{"wapening", "Geen verdere resultaten"}, Case{"kozijn", "Geen resultaat"}}) {
        SCOPED_TRACE(c.words);
        dialogs.messages.clear();
        // The text is set only when it differs. The first case repeats the same search, which goes
        // on from the single hit and finds nothing further.
        if (Find<QLineEdit>(w, "searchEdit")->text() != c.words) Find<QLineEdit>(w, "searchEdit")->setText(c.words);
        Find<QPushButton>(w, "searchButton")->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
    }
}

TEST_F(DailyUseTest, ShortcutsReachTheirFunctions)
{
    MainWindow& w = Open(WriteEstimate("data/plan.xml"));
    // The window must be shown and active for the key clicks to reach its shortcuts. Focus starts
    // on lineTree, so Ctrl+F visibly moves it to searchEdit.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Find<QTreeView>(w, "lineTree")->setFocus();

    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Find<QLineEdit>(w, "searchEdit")->hasFocus());
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u) << "Ctrl+E asks where the workbook goes";
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    // Ctrl+E asks first and Ctrl+O second, so the second request is the Open kind.
    EXPECT_EQ(dialogs.fileRequests[1].kind, common::FileDialogKind::Open);
}

TEST_F(DailyUseTest, DroppedFileOpens)
{
    const QString file = WriteEstimate("data/gesleept.xml");
    MainWindow& w = Start();
    Find<QTimer>(w, "controlFilePollTimer")->stop();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    w.show();
    // The drag-enter must be accepted, or the drop that follows would not be treated as a file for
    // the window.
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    // Processing events lets any work the drop queued finish before the checks.
    QApplication::processEvents();
    EXPECT_EQ(w.Session().CurrentFile(), file);
    EXPECT_GT(Find<QTreeView>(w, "lineTree")->model()->rowCount(), 0);
}

TEST_F(DailyUseTest, WindowFitsASmallScreen)
{
    MainWindow& w = Start();
    EXPECT_LE(w.minimumWidth(), 1280);
    EXPECT_LE(w.minimumHeight(), 720);
    w.show();
    w.resize(1000, 700);
    // resize asks for 1000 wide, below the 1280 minimum, so the width stays at 1280.
    EXPECT_EQ(w.width(), 1280) << "narrower than the minimum springs back";
    EXPECT_LE(Find<QPushButton>(w, "infoButton")->geometry().right(), w.width()) << "\"Info\" stays reachable";
    // The button's top-right corner is mapped into window coordinates. Its x must not reach past
    // the window width minus bannerPanel's width, so the button ends before a strip as wide as the
    // banner at the right edge.
    EXPECT_LE(Find<QPushButton>(w, "copyBuildingPartButton")->mapTo(&w, QPoint(Find<QPushButton>(w, "copyBuildingPartButton")->width(), 0)).x(), w.width() - Find<QWidget>(w, "bannerPanel")->width());
}

TEST(FitInsideTest, StoredPlacementIsClippedToTheScreen)
{
    const QRect screen(0, 0, 1366, 736);
    const QSize minimum(1280, 600);
    struct Case {
        const char* name;
        QRect stored;
        QRect placed;
    };
    // Traced cases: a 1920×1050 placement is cut to the whole 1366×736 screen. For
    // off_to_the_right, 900+1280 exceeds 1366, so x becomes 1366−1280=86, and 60+700 exceeds 736,
    // so y becomes 36. A negative y becomes 0. An 800×400 placement grows to the 1280×600 minimum.
    const Case cases[] = {
        {"fits", QRect(10, 20, 1300, 700), QRect(10, 20, 1300, 700)},
        {"too_large", QRect(100, 60, 1920, 1050), QRect(0, 0, 1366, 736)},
        {"off_to_the_right", QRect(900, 60, 1280, 700), QRect(86, 36, 1280, 700)},
        {"above_the_screen", QRect(0, -300, 1280, 700), QRect(0, 0, 1280, 700)},
        {"smaller_than_the_minimum", QRect(0, 0, 800, 400), QRect(0, 0, 1280, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitInside(c.stored, screen, minimum), c.placed);
    }
    // The screen takes precedence over the minimum: 1024×600 is kept even though the minimum width
    // is 1280.
    EXPECT_EQ(FitInside(QRect(0, 0, 1280, 700), QRect(0, 0, 1024, 600), minimum), QRect(0, 0, 1024, 600))
        << "a screen smaller than the minimum still holds the whole window";
}

TEST(ToolkitTranslationsTest, StandardButtonsSpeakDutch)
{
    // The translator comes back installed, or null when none is found. The ASSERT stops the test
    // before the translate call if it is null.
    QTranslator* dutch = common::InstallToolkitTranslations(QLocale(QLocale::Dutch, QLocale::Netherlands));
    ASSERT_NE(dutch, nullptr);
    // "QPlatformTheme" is the Qt context that holds the texts of standard dialog buttons, so this
    // checks what every QMessageBox button would read.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuleren");
    QCoreApplication::removeTranslator(dutch);  // the other tests see the toolkit as it was
    delete dutch;
}

}  // namespace
}  // namespace ramiqo
