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

class DailyUseTest : public testing_support::WindowFixture {
protected:
    // An estimate large enough for the passes to report progress many times.
    QString WriteLargeEstimate(const QString& name, int lines)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Groot\"/>"
                         "<BEGROTING><BUNDELING CODE=\"1\" OMSCHRIJVING=\"Alles\">";
        for (int i = 0; i < lines; ++i)
            xml += "<BEGROTINGSREGEL CODE=\"r" + QByteArray::number(i) + "\" OMSCHRIJVING=\"Regel "
                 + QByteArray::number(i) + "\" HOEVEELHEID=\"1.5\" LOONKOSTEN=\"10\"/>";
        xml += "</BUNDELING></BEGROTING></CUF>\n";
        return Write(root.filePath(name), xml);
    }

    TMainForm& Open(const QString& estimate)
    {
        TMainForm& w = Start();
        w.Timer1->stop();
        w.WaitForm = new TWaitForm(&w);
        w.OpenFile(estimate);
        return w;
    }

    // "Annuleren" pressed as soon as the work first lets events through.
    static void PressCancelDuringTheWork(TMainForm& w)
    {
        QTimer::singleShot(0, &w, [&w] {
            ASSERT_TRUE(w.WaitForm->isVisible()) << "the wait window is up while the work runs";
            emit w.WaitForm->CancelRequested();
        });
    }

    static std::vector<bool> EstimateFunctions(const TMainForm& w)
    {
        return {w.Button11->isEnabled(), w.ExportnaarExcel1->isEnabled(), w.Kopirenproject1->isEnabled(),
                w.PdfAction->isEnabled()};
    }

    common::DialogRecorder dialogs;
};

TEST_F(DailyUseTest, CancelStopsEachLongWorkAndLeavesNoFileBehind)
{
    const QString big = WriteLargeEstimate("data/groot.xml", 5000);
    const QString workbook = root.filePath("data/groot.xlsx");
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> run;
        QString status;
    };
    const Case cases[] = {
        {"excel", [&](TMainForm& w) { dialogs.fileAnswers.push_back(workbook); w.Button8Click(); },
         "Export afgebroken"},
        {"copy_project", [](TMainForm& w) { w.Button5Click(); }, "Export afgebroken"},
        {"open", [&](TMainForm& w) { w.OpenFile(big); }, "Inlezen afgebroken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        TMainForm& w = Open(big);
        ASSERT_EQ(w.Session.CurrentFile(), big);
        QGuiApplication::clipboard()->setText("eerder");

        PressCancelDuringTheWork(w);
        c.run(w);

        EXPECT_EQ(w.StatusText(0), c.status);
        EXPECT_TRUE(dialogs.messages.empty()) << "stopping is no failure";
        EXPECT_FALSE(QFile::exists(workbook));
        EXPECT_FALSE(QFile::exists(w.projectHtmlFile));
        EXPECT_FALSE(QFile::exists(w.projectTableFile));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "eerder");
        EXPECT_FALSE(w.WaitForm->isVisible());
        EXPECT_TRUE(w.centralWidget()->isEnabled());
        EXPECT_FALSE(w.Busy());
        EXPECT_TRUE(dialogs.openedUrls.empty());
        form.reset();
    }
}

TEST_F(DailyUseTest, OpeningStoppedHalfwayLeavesAnEmptyUsableWindow)
{
    const QString big = WriteLargeEstimate("data/groot.xml", 5000);
    TMainForm& w = Start();
    w.WaitForm = new TWaitForm(&w);
    PressCancelDuringTheWork(w);
    w.OpenFile(big);

    EXPECT_TRUE(w.Session.CurrentFile().isEmpty()) << "a stopped file is not opened again at the next start";
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    EXPECT_EQ(w.TreeView1->model()->rowCount(), 0);
    EXPECT_EQ(w.TreeView2->model()->rowCount(), 0);
    EXPECT_TRUE(w.Panel3->isHidden());
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, false));

    w.OpenFile(big);  // and the same file opens in full afterwards
    EXPECT_EQ(w.Session.CurrentFile(), big);
    EXPECT_EQ(w.StatusText(0), " CUF begroting is gereed");
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, true));
}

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
        QDir().mkpath(root.filePath("uit"));
        TMainForm& w = Open(WriteEstimate("plan.xml"));
        dialogs.messages.clear();
        dialogs.openedUrls.clear();
        dialogs.openUrlResult = c.desktopOpensIt;
        dialogs.answers = {c.answer};
        dialogs.fileAnswers.push_back(target);

        w.Button8Click();

        EXPECT_EQ(w.StatusText(0), "Werkboek gemaakt: " + target);
        std::vector<QString> opened;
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
        form.reset();
    }
}

TEST_F(DailyUseTest, ProjectCopySaysSoInTheStatusBar)
{
    TMainForm& w = Open(WriteEstimate("plan.xml"));
    w.Button5Click();
    EXPECT_EQ(w.StatusText(0), "Project geplaatst op het klembord");
}

TEST_F(DailyUseTest, FunctionsFollowWhatIsLoadedAndSelected)
{
    WriteEstimate("data/plan.xml");
    TMainForm& w = Start();
    w.Timer1->stop();
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, false)) << "nothing loaded yet";

    w.OpenFile(root.filePath("data/plan.xml"));
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, true));

    // "Verzamel regel" only on a line: not on the project node nor on a bundling.
    const QAbstractItemModel* model = w.TreeView1->model();
    const QModelIndex project = model->index(0, 0);
    const QModelIndex funderingen = model->index(0, 0, project);
    const QModelIndex line = model->index(0, 0, funderingen);
    using Row = std::pair<QModelIndex, bool>;
    for (const auto& [index, collect] : {Row{project, false}, Row{funderingen, false}, Row{line, true}}) {
        SCOPED_TRACE(index.data().toString().toStdString());
        w.TreeView1->setCurrentIndex(index);
        w.ShowDocument();
        EXPECT_EQ(w.Button3->isEnabled(), collect);
    }

    const QString bad = Write(root.filePath("data/geen.xml"), "<ANDERS/>");
    w.OpenFile(bad);
    EXPECT_EQ(EstimateFunctions(w), std::vector<bool>(4, false)) << "a refused file leaves nothing to export";
}

TEST_F(DailyUseTest, NoCollectingInAnElementEstimate)
{
    const QString element = Write(root.filePath("element.xml"),
                                  "<CUF><BEGROTING><BUNDELING CODE=\"1\" OMSCHRIJVING=\"Woning\" "
                                  "DOORREKEN_HOEVEELHEID=\"2\"><BEGROTINGSREGEL OMSCHRIJVING=\"a\"/>"
                                  "</BUNDELING></BEGROTING></CUF>");
    TMainForm& w = Open(element);
    const QAbstractItemModel* model = w.TreeView1->model();
    w.TreeView1->setCurrentIndex(model->index(0, 0, model->index(0, 0, model->index(0, 0))));
    w.ShowDocument();
    EXPECT_FALSE(w.Button3->isEnabled());
}

TEST_F(DailyUseTest, AnotherFileEmptiesTheBasket)
{
    const QString first = WriteEstimate("data/een.xml");
    const QString second = WriteEstimate("data/twee.xml");
    TMainForm& w = Open(first);
    const QAbstractItemModel* model = w.TreeView1->model();
    w.TreeView1->setCurrentIndex(model->index(0, 0, model->index(0, 0, model->index(0, 0))));
    w.ShowDocument();
    w.Button3->click();
    ASSERT_TRUE(QFile::exists(w.basketFile));
    ASSERT_TRUE(w.Button4->isEnabled());

    w.OpenFile(first);  // the same file again keeps what was collected
    EXPECT_TRUE(QFile::exists(w.basketFile));

    w.OpenFile(second);
    EXPECT_FALSE(QFile::exists(w.basketFile));
    EXPECT_FALSE(w.Button4->isEnabled());
    EXPECT_EQ(w.Button3->text(), "Verzamel regel");
}

TEST_F(DailyUseTest, CancelledOpenDialogKeepsTheTrees)
{
    TMainForm& w = Open(WriteEstimate("data/plan.xml"));
    const int rows = w.TreeView2->model()->rowCount(w.TreeView2->model()->index(0, 0));
    w.SelectXML();  // the recorder cancels
    EXPECT_EQ(w.TreeView2->model()->rowCount(w.TreeView2->model()->index(0, 0)), rows);
    EXPECT_EQ(w.Session.CurrentFile(), root.filePath("data/plan.xml"));
}

TEST_F(DailyUseTest, OpenDialogStartsWhereTheUsersFilesAre)
{
    // A desktop of our own: home, and its documents folder named as the desktop names it.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString home = root.filePath("thuis");
    QDir().mkpath(home);
    Write(root.filePath("xdg/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Documenten\"\n");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath("xdg").toUtf8());

    TMainForm& w = Start();
    w.Timer1->stop();
    QDir().mkpath(root.filePath("data"));
    struct Case {
        const char* name;
        QString current;
        bool documentsExist;
        QString folder;
    };
    const Case cases[] = {
        {"current_file", root.filePath("data/plan.xml"), true, root.filePath("data")},
        {"no_file", "", true, home + "/Documenten"},
        {"the_demo", common::CompanionFile("ZIDErez.xml", w._MapInst), true, home + "/Documenten"},
        {"no_documents_folder", "", false, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.documentsExist)
            QDir().mkpath(home + "/Documenten");
        else
            QDir(home + "/Documenten").removeRecursively();
        w.Session.SetCurrentFile(c.current);
        EXPECT_EQ(w.OpenDialogFolder(), c.folder);
    }
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(DailyUseTest, RecentFilesNewestFirstAndKept)
{
    const QString a = WriteEstimate("data/a.xml");
    const QString b = WriteEstimate("data/b.xml");
    TMainForm& w = Open(a);
    w.OpenFile(b);
    w.OpenFile(Write(root.filePath("data/kapot.xml"), "<CUF>"));  // refused: not remembered
    EXPECT_EQ(w.RecentFiles, (QStringList{b, a}));
    EXPECT_EQ(LoadRecentFiles(w.RecentFilesList), (QStringList{b, a}));

    QFile::remove(a);
    w.ShowRecentFiles();
    QStringList offered;
    for (QAction* action : w.RecentFilesMenu->actions())
        if (action->data().isValid()) offered << action->data().toString();
    EXPECT_EQ(offered, QStringList{b}) << "a file that is gone is not offered";
}

TEST_F(DailyUseTest, SearchShowsTheHitAndTellsNothingFoundFromTheEnd)
{
    TMainForm& w = Open(WriteEstimate("data/plan.xml"));
    QFile::remove(w.detailFile);
    w.Edit2->setText(QStringLiteral("wapening"));
    w.Button2->click();
    EXPECT_TRUE(w.TreeView1->currentIndex().data().toString().endsWith("Wapening"));
    EXPECT_TRUE(QFile::exists(w.detailFile)) << "the hit's page is shown without a click";
    EXPECT_TRUE(w.Button3->isEnabled());

    struct Case {
        const char* words;
        const char* message;
    };
    for (const Case& c : {Case{"wapening", "Geen verdere resultaten"}, Case{"kozijn", "Geen resultaat"}}) {
        SCOPED_TRACE(c.words);
        dialogs.messages.clear();
        if (w.Edit2->text() != c.words) w.Edit2->setText(c.words);
        w.Button2->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
    }
}

TEST_F(DailyUseTest, ShortcutsReachTheirFunctions)
{
    TMainForm& w = Open(WriteEstimate("data/plan.xml"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.TreeView1->setFocus();

    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w.Edit2->hasFocus());
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u) << "Ctrl+E asks where the workbook goes";
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].kind, common::FileDialogKind::Open);
}

TEST_F(DailyUseTest, DroppedFileOpens)
{
    const QString file = WriteEstimate("data/gesleept.xml");
    TMainForm& w = Start();
    w.Timer1->stop();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    w.show();
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    QApplication::processEvents();
    EXPECT_EQ(w.Session.CurrentFile(), file);
    EXPECT_GT(w.TreeView1->model()->rowCount(), 0);
}

TEST_F(DailyUseTest, WindowFitsASmallScreen)
{
    TMainForm& w = Start();
    EXPECT_LE(w.minimumWidth(), 1280);
    EXPECT_LE(w.minimumHeight(), 720);
    w.show();
    w.resize(1000, 700);
    EXPECT_EQ(w.width(), 1280) << "narrower than the minimum springs back";
    EXPECT_LE(w.Button7->geometry().right(), w.width()) << "\"Info\" stays reachable";
    EXPECT_LE(w.Button6->mapTo(&w, QPoint(w.Button6->width(), 0)).x(), w.width() - w.Panel7->width());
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
    EXPECT_EQ(FitInside(QRect(0, 0, 1280, 700), QRect(0, 0, 1024, 600), minimum), QRect(0, 0, 1024, 600))
        << "a screen smaller than the minimum still holds the whole window";
}

TEST(ToolkitTranslationsTest, StandardButtonsSpeakDutch)
{
    QTranslator* dutch = common::InstallToolkitTranslations(QLocale(QLocale::Dutch, QLocale::Netherlands));
    ASSERT_NE(dutch, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuleren");
    QCoreApplication::removeTranslator(dutch);  // the other tests see the toolkit as it was
    delete dutch;
}

}  // namespace
}  // namespace ramiqo
