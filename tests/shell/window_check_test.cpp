// "Controleer begroting" in the window: enabled with a file, the report page
// in the information panel, marks in the line tree, row links that select.
#include "window_fixture.h"

#include "common/dialogs.h"
#include "estimate_viewer/analysis/estimate_check.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace ramiqo {
namespace {

// Line tree: 0 root, 1 "21 Funderingen" (labour stated 100 too high), 2 its line,
// 3 "22 Buitenwanden" (right), 4 its line.
const char* const kStale = R"(<?xml version="1.0" encoding="utf-8"?>
<CUF><PROJECTGEGEVENS/><BEGROTING LOONKOSTEN="200">
<BUNDELING CODE="21" OMSCHRIJVING="Funderingen" LOONKOSTEN="200">
 <BEGROTINGSREGEL OMSCHRIJVING="Beton" HOEVEELHEID="2" UUR_NORM="1" UUR_TARIEF="50"/>
</BUNDELING>
<BUNDELING CODE="22" OMSCHRIJVING="Buitenwanden" LOONKOSTEN="100">
 <BEGROTINGSREGEL OMSCHRIJVING="Metselwerk" HOEVEELHEID="1" UUR_NORM="2" UUR_TARIEF="50"/>
</BUNDELING>
</BEGROTING></CUF>
)";

// Fixture that opens an estimate in a shown window, then reads back the information page and the
// line-tree roles.
class CheckWindowTest : public testing_support::WindowFixture {
protected:
    // Stops the poll timer so no timed reload runs during the test, then loads the file, builds
    // the chapter tree and shows the window. processEvents lets pending work run before the test
    // reads roles.
    MainWindow& Open(const char* estimate)
    {
        const QString path = Write(root.filePath("data/controle.xml"), estimate);
        MainWindow& w = Start();
        Find<QTimer>(w, "controlFilePollTimer")->stop();
        w.SetCurrentFile(path);
        w.LoadDisplayPass();
        w.BuildChapterTree();
        w.show();
        QApplication::processEvents();
        return w;
    }

    // The report and comparison pages are written to the detail file, so the tests read that file
    // rather than the browser.
    QString ReadInfoFile(const MainWindow& w)
    {
        QFile f(w.Files().detailFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    // Maps a depth-first node number (0 is the root) to its model index and returns that node's
    // data for the role. The numbers are the ones listed above kStale.
    QVariant Role(MainWindow& w, int treeNumber, int role)
    {
        const auto nodes = w.Session().LineTree().DepthFirst();
        return LineModel(w).data(LineModel(w).IndexOf(nodes[static_cast<size_t>(treeNumber)]), role);
    }
};

TEST_F(CheckWindowTest, ButtonFollowsTheLoadedFile)
{
    MainWindow& w = Start();
    // The button is disabled with no file, enabled after a readable estimate, and disabled again
    // after a file that fails to load.
    EXPECT_FALSE(Find<QPushButton>(w, "checkEstimateButton")->isEnabled());
    w.SetCurrentFile(Write(root.filePath("data/controle.xml"), kStale));
    w.LoadDisplayPass();
    EXPECT_TRUE(Find<QPushButton>(w, "checkEstimateButton")->isEnabled());
    // A file holding only an unclosed <CUF> tag.
    w.SetCurrentFile(Write(root.filePath("data/kapot.xml"), "<CUF>"));
    w.LoadDisplayPass();
    EXPECT_FALSE(Find<QPushButton>(w, "checkEstimateButton")->isEnabled());
}

TEST_F(CheckWindowTest, ReportPageMarksAndLinks)
{
    MainWindow& w = Open(kStale);
    // Before the check runs, no node has a tool tip.
    EXPECT_FALSE(Role(w, 1, Qt::ToolTipRole).isValid());
    Find<QPushButton>(w, "checkEstimateButton")->click();

    const QString page = ReadInfoFile(w);
    // Funderingen computes 2 × 1 × 50 = 100 against 200 stated. Buitenwanden computes 1 × 2 × 50 =
    // 100, matching its 100. So exactly one difference is found.
    EXPECT_TRUE(page.contains(QStringLiteral("1 verschil gevonden"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Funderingen"))) << page.toStdString();
    // The page must link to the marked node through NodeLink(1).
    EXPECT_TRUE(page.contains(NodeLink(1)));

    // Only the stale bundling is marked, with the figures in its tool tip.
    EXPECT_TRUE(Role(w, 1, Qt::BackgroundRole).isValid());
    EXPECT_EQ(Role(w, 1, Qt::ToolTipRole).toString(), QStringLiteral("Loonkosten: vermeld € 200,00, berekend € 100,00"));
    // The root, both lines and the correct bundling get no tool tip.
    for (int other : {0, 2, 3, 4}) EXPECT_FALSE(Role(w, other, Qt::ToolTipRole).isValid()) << other;
    // The level colours stay where no mark is.
    EXPECT_TRUE(Role(w, 3, Qt::ForegroundRole).isValid());

    // Following a link to node 4 returns true and selects that node.
    EXPECT_TRUE(w.FollowReportLink(QUrl(NodeLink(4))));
    EXPECT_EQ(w.SelectedLine(), w.Session().LineTree().DepthFirst()[4]);
    // A link not built by NodeLink returns false and leaves the selection alone.
    EXPECT_FALSE(w.FollowReportLink(QUrl(QStringLiteral("https://www.example.com/knoop/1"))));
    EXPECT_TRUE(w.FollowReportLink(QUrl(NodeLink(99))));  // ours, but no such node: nothing moves
    EXPECT_EQ(w.SelectedLine(), w.Session().LineTree().DepthFirst()[4]);

    // A new pass builds new nodes: the marks go.
    w.LoadDisplayPass();
    EXPECT_FALSE(Role(w, 1, Qt::ToolTipRole).isValid());
}

// The old version of kStale: line "Beton" had quantity 1 and "Metselwerk" was not there yet.
const char* const kOlder = R"(<?xml version="1.0" encoding="utf-8"?>
<CUF><PROJECTGEGEVENS/><BEGROTING LOONKOSTEN="200">
<BUNDELING CODE="21" OMSCHRIJVING="Funderingen" LOONKOSTEN="200">
 <BEGROTINGSREGEL OMSCHRIJVING="Beton" HOEVEELHEID="1" UUR_NORM="1" UUR_TARIEF="50"/>
</BUNDELING>
<BUNDELING CODE="22" OMSCHRIJVING="Buitenwanden" LOONKOSTEN="100"/>
</BEGROTING></CUF>
)";

TEST_F(CheckWindowTest, ComparisonPageMarksUntilClosed)
{
    MainWindow& w = Open(kStale);
    EXPECT_TRUE(Find<QPushButton>(w, "compareButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "endCompareButton")->isVisibleTo(&w));

    common::DialogRecorder dialogs;
    // The recorder answers the file dialog with the older version, so one click on compare makes
    // exactly one file request.
    dialogs.fileAnswers.push_back(Write(root.filePath("data/oud.xml"), kOlder));
    Find<QPushButton>(w, "compareButton")->click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);

    const QString page = ReadInfoFile(w);
    EXPECT_TRUE(page.contains(QStringLiteral("wijzigingen"))) << page.toStdString();
    // The page names the file compared against.
    EXPECT_TRUE(page.contains(QStringLiteral("oud.xml")));
    EXPECT_TRUE(Find<QPushButton>(w, "endCompareButton")->isVisibleTo(&w));
    EXPECT_FALSE(Find<QPushButton>(w, "compareButton")->isVisibleTo(&w));
    // 1 bundling with a changed line, 2 the line, 3 a bundling that gained 4, a new line.
    EXPECT_TRUE(Role(w, 1, Qt::ToolTipRole).toString().startsWith(QStringLiteral("Gewijzigd")));
    EXPECT_TRUE(Role(w, 2, Qt::ToolTipRole).toString().contains(QStringLiteral("Hoeveelheid: 1 → 2")));
    // Beton's quantity went from 1 to 2, and Metselwerk exists only in the newer file, so node 4
    // is marked as added.
    EXPECT_EQ(Role(w, 4, Qt::ToolTipRole).toString(), QStringLiteral("Toegevoegd"));
    EXPECT_FALSE(Role(w, 0, Qt::ToolTipRole).isValid());

    // Ending the comparison swaps the buttons back and clears every mark.
    Find<QPushButton>(w, "endCompareButton")->click();
    EXPECT_FALSE(Find<QPushButton>(w, "endCompareButton")->isVisibleTo(&w));
    EXPECT_TRUE(Find<QPushButton>(w, "compareButton")->isVisibleTo(&w));
    for (int node : {1, 2, 3, 4}) EXPECT_FALSE(Role(w, node, Qt::ToolTipRole).isValid()) << node;
}

TEST_F(CheckWindowTest, RefusedOtherVersionChangesNothing)
{
    MainWindow& w = Open(kStale);
    common::DialogRecorder dialogs;
    // CompareWith takes the path directly, skipping the dialog. A broken file yields one message
    // equal to kCufRefusal and leaves the window out of compare mode with no marks.
    w.CompareWith(Write(root.filePath("data/kapot.xml"), "<CUF>"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(kCufRefusal));
    EXPECT_FALSE(Find<QPushButton>(w, "endCompareButton")->isVisibleTo(&w));
    EXPECT_FALSE(Role(w, 1, Qt::ToolTipRole).isValid());
}

}  // namespace
}  // namespace ramiqo
