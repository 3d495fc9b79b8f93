// Moving through the estimate in the real window: clicks, keys and double
// clicks in both trees, the search box, the basket buttons and the control
// files, driven offscreen.
#include "window_fixture.h"

#include "estimate_viewer/export/project_export.h"

#include "common/dialogs.h"
#include "navigation.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <vector>

namespace ramiqo {
namespace {

// Line tree, depth first:
//   0 Begroting - Projectgegevens en totalen
//   1 1 Ruwbouw                      level 1
//   2   1.1 Beton                    level 2
//   3     1.1.1 Wanden               level 3
//   4       1.1.1.1 Binnenwanden     level 4
//   5         1.1.1.1.1 Gietbouw     level 5: the building parts
//               001   Storten        its line: shown in the tree, left out of these positions
//   6         001   Betonwand gestort
//   7         002   Wand bekisting beton
//   8 2 Afbouw
//   9   001   -tegelwerk
const char* const kEstimate = R"(<?xml version="1.0" encoding="utf-8"?>
<CUF><PROJECTGEGEVENS PROJECTNAAM="Navigatie"/><BEGROTING>
<BUNDELING CODE="1" OMSCHRIJVING="Ruwbouw">
 <BUNDELING CODE="1.1" OMSCHRIJVING="Beton">
  <BUNDELING CODE="1.1.1" OMSCHRIJVING="Wanden">
   <BUNDELING CODE="1.1.1.1" OMSCHRIJVING="Binnenwanden">
    <BUNDELING CODE="1.1.1.1.1" OMSCHRIJVING="Gietbouw" EENHEID="m2" LOONKOSTEN="1500">
     <BEGROTINGSREGEL CODE="G1" OMSCHRIJVING="Storten" HOEVEELHEID="4.5" HOEVEELHEID_EENHEID="m3"/>
    </BUNDELING>
    <BEGROTINGSREGEL CODE="W1" OMSCHRIJVING="Betonwand gestort" HOEVEELHEID="12.5" HOEVEELHEID_EENHEID="m2" UUR_NORM="0.75"/>
    <BEGROTINGSREGEL CODE="W2" OMSCHRIJVING="Wand bekisting beton" HOEVEELHEID="3" HOEVEELHEID_EENHEID="m2"/>
   </BUNDELING>
  </BUNDELING>
 </BUNDELING>
</BUNDELING>
<BUNDELING CODE="2" OMSCHRIJVING="Afbouw">
 <BEGROTINGSREGEL CODE="T1" OMSCHRIJVING="-tegelwerk" HOEVEELHEID="0.00"/>
</BUNDELING>
</BEGROTING></CUF>
)";

// One bundle with DOORREKEN_HOEVEELHEID and one line; the test asserts that the session treats
// this as an element estimate before using it.
const char* const kElementEstimate = R"(<?xml version="1.0" encoding="utf-8"?>
<CUF><PROJECTGEGEVENS/><BEGROTING>
<BUNDELING CODE="1" OMSCHRIJVING="Element" DOORREKEN_HOEVEELHEID="2"><BEGROTINGSREGEL OMSCHRIJVING="Wand"/></BUNDELING>
</BEGROTING></CUF>
)";

// Clipboard rows are tab separated and end in CRLF; W1's 12.5 and 0.75 appear with decimal commas,
// and an empty field is a single space.
const QString kRow6 = QStringLiteral("W1\tBetonwand gestort\t12,5\tm2\t0,75\t \t \t \t \t \t \r\n");
// T1's leading '-' appears as '*', and its quantity 0.00 appears as a blank.
const QString kRow9 = QStringLiteral("T1\t*tegelwerk\t \t\t \t \t \t \t \t \t \r\n");

// Each test opens the window on one estimate through Open and finds widgets by object name;
// positions index the lines list, not the model.
class NavigationTest : public testing_support::WindowFixture {
protected:
    // Writes the estimate, starts the window, loads it with the poll timer stopped and shows it;
    // processing events afterwards lets the views lay out before any click position is taken from
    // visualRect.
    MainWindow& Open(const char* estimate = kEstimate)
    {
        const QString path = Write(root.filePath("data/navigatie.xml"), estimate);
        MainWindow& w = Start();
        Find<QTimer>(w, "controlFilePollTimer")->stop();  // the tests tick the poll themselves, except where the timer is the point
        w.SetCurrentFile(path);
        w.LoadDisplayPass();
        w.BuildChapterTree();
        w.show();
        QApplication::processEvents();
        lines = w.Session().LineTree().DepthFirst();
        // The positions above leave out the building part's own line.
        std::erase_if(lines, [](const TreeNode* node) { return node->Element().AttributeText("CODE") == QLatin1StringView("G1"); });
        return w;
    }

    // Maps a chart position to a model index through the node pointer, so the result does not
    // depend on which branches are collapsed.
    QModelIndex LineIndex(int position) { return LineModel(*window).IndexOf(lines.at(position)); }
    QModelIndex ChapterIndex(int position)
    {
        // The chapter tree is walked again on each call because the level list can rebuild it, as
        // LevelListRebuildsTheChapterTreeDeeper does.
        return ChapterModel(*window).IndexOf(window->Session().ChapterTree().DepthFirst().at(position));
    }
    // Gives an empty string when nothing is selected, so comparisons still work.
    QString CurrentLineText() { return window->SelectedLine() ? window->SelectedLine()->Text() : QString(); }
    // Sets the current index directly, which moves the selection without any mouse or key event.
    void SelectLine(int position) { Find<QTreeView>(*window, "lineTree")->setCurrentIndex(LineIndex(position)); }

    // Press and release are delivered synchronously with sendEvent, so their effects are already
    // visible when Key returns.
    static void Key(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
    static void Mouse(QTreeView* view, const QModelIndex& index, QEvent::Type type)
    {
        const QPointF at = view->visualRect(index).center();
        // The buttons argument is the state after the event: Qt::NoButton on release, since the
        // left button is no longer held.
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    // A failed ASSERT_TRUE only returns from Click; the calling test goes on with the failure
    // recorded.
    static void Click(QTreeView* view, const QModelIndex& index)
    {
        ASSERT_TRUE(index.isValid());
        Mouse(view, index, QEvent::MouseButtonPress);
        Mouse(view, index, QEvent::MouseButtonRelease);
    }
    // Press, release, double click, release: the order Qt receives for a real double click.
    static void DoubleClick(QTreeView* view, const QModelIndex& index)
    {
        Click(view, index);
        Mouse(view, index, QEvent::MouseButtonDblClick);
        Mouse(view, index, QEvent::MouseButtonRelease);
    }

    // Rendering writes the detail page; removing it first shows whether a step rendered.
    void ForgetPage() { QFile::remove(window->Files().detailFile); }
    // Paired with ForgetPage: this is true only if something wrote the detail page after it was
    // removed.
    bool Rendered() const { return QFileInfo::exists(window->Files().detailFile); }

    // Only the texts of the recorded messages, in the order they were raised.
    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> texts;
        for (const common::MessageRequest& m : dialogs.messages)
            texts.push_back(m.text);
        return texts;
    }

    // Collects the window's message requests, which tests read through dialogs.messages and
    // MessageTexts.
    common::DialogRecorder dialogs;
    // Line-tree nodes by chart position, filled by Open.
    std::vector<const TreeNode*> lines;
};

// One expected look for each line-tree position.
struct ColourCase {
    int position;  // in the line tree
    bool bold;
    QColor colour;  // invalid: the tree's own colour
};

TEST_F(NavigationTest, NodeColoursAndBoldTitlesInBothTrees)
{
    MainWindow& w = Open();
    // Titles are bold at every level, levels 3 and 5 share purple, and the lines at 6 and 9 are
    // neither bold nor coloured.
    const std::vector<ColourCase> cases{
        {0, true, QColor(0, 0, 128)},   {1, true, QColor(0, 128, 0)},   {2, true, QColor(0, 128, 128)},
        {3, true, QColor(128, 0, 128)}, {4, true, QColor(128, 0, 0)},   {5, true, QColor(128, 0, 128)},
        {6, false, QColor()},           {9, false, QColor()},
    };
    const QAbstractItemModel& model = LineModel(w);
    for (const ColourCase& c : cases) {
        const QModelIndex index = LineIndex(c.position);
        EXPECT_EQ(model.data(index, Qt::FontRole).value<QFont>().bold(), c.bold) << c.position;
        // An invalid QColor works as an expectation because an empty ForegroundRole variant
        // converts to an invalid colour.
        EXPECT_EQ(model.data(index, Qt::ForegroundRole).value<QColor>(), c.colour) << c.position;
    }
    // The chapter tree follows the same rule: "Zoekboom" navy, level 1 green.
    const QAbstractItemModel& chapters = ChapterModel(w);
    EXPECT_EQ(chapters.data(ChapterIndex(0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
    EXPECT_EQ(chapters.data(ChapterIndex(1), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_TRUE(chapters.data(ChapterIndex(1), Qt::FontRole).value<QFont>().bold());
}

// renders means the detail page was written; moves means the selected line's text differs from the
// text at from.
struct KeyCase {
    const char* name;
    int key;
    int from;
    bool renders;
    bool moves;
};

class LineTreeKeys : public NavigationTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(LineTreeKeys, NavigationKeysRenderOthersDoNot)
{
    MainWindow& w = Open();
    SelectLine(GetParam().from);
    // The page is removed after selecting, so only rendering caused by the key counts.
    ForgetPage();
    Key(Find<QTreeView>(w, "lineTree"), GetParam().key);
    EXPECT_EQ(Rendered(), GetParam().renders);
    // Moving is judged by text, so landing on a node with the same text would count as not moving.
    EXPECT_EQ(CurrentLineText() != lines[GetParam().from]->Text(), GetParam().moves);
}

// Left on 8, the expanded "2 Afbouw", collapses it and keeps the selection yet still renders;
// Right on a line, which has no children, and a letter key neither move nor render. The last
// argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Keys, LineTreeKeys,
                         testing::Values(KeyCase{"Down", Qt::Key_Down, 0, true, true}, KeyCase{"Up", Qt::Key_Up, 6, true, true},
                                         KeyCase{"Home", Qt::Key_Home, 6, true, true},
                                         KeyCase{"End", Qt::Key_End, 0, true, true},
                                         KeyCase{"PageDown", Qt::Key_PageDown, 0, true, true},
                                         KeyCase{"PageUp", Qt::Key_PageUp, 9, true, true},
                                         KeyCase{"LeftCollapsesAndRendersThroughTheCollapse", Qt::Key_Left, 8, true, false},
                                         KeyCase{"RightOnALineDoesNothing", Qt::Key_Right, 6, false, false},
                                         KeyCase{"Letter", Qt::Key_A, 6, false, false}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// From 0, End must land on 9, the last node; 9 is a line, so collecting is enabled.
TEST_F(NavigationTest, EndAndHomeReachTheLastAndFirstNode)
{
    MainWindow& w = Open();
    SelectLine(0);
    Key(Find<QTreeView>(w, "lineTree"), Qt::Key_End);
    EXPECT_EQ(CurrentLineText(), lines[9]->Text());
    EXPECT_TRUE(Find<QPushButton>(w, "collectLineButton")->isEnabled()) << "a line's page enables collecting";
    Key(Find<QTreeView>(w, "lineTree"), Qt::Key_Home);
    EXPECT_EQ(CurrentLineText(), lines[0]->Text());
}

// A page for position 6 first enables collecting, so the test can show that a key in the chapter
// tree shuts both copy buttons while the line selection and the page stay as they were.
TEST_F(NavigationTest, ChapterKeysMoveOnlyTheChapterTree)
{
    MainWindow& w = Open();
    SelectLine(6);
    w.ShowDocument();
    ASSERT_TRUE(Find<QPushButton>(w, "collectLineButton")->isEnabled());
    Find<QTreeView>(w, "chapterTree")->setCurrentIndex(ChapterIndex(0));
    ForgetPage();
    Key(Find<QTreeView>(w, "chapterTree"), Qt::Key_Down);
    EXPECT_EQ(Find<QTreeView>(w, "chapterTree")->currentIndex(), ChapterIndex(1));
    EXPECT_EQ(CurrentLineText(), lines[6]->Text());
    EXPECT_FALSE(Rendered());
    EXPECT_FALSE(Find<QPushButton>(w, "collectLineButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "copyBuildingPartButton")->isEnabled());
}

// At the default depth the chapter positions are 0 "Zoekboom", 1 "1 Ruwbouw" and 2 "2 Afbouw",
// three nodes in all.
TEST_F(NavigationTest, ChapterClickSteersTheLineTreeAndRenders)
{
    MainWindow& w = Open();
    Click(Find<QTreeView>(w, "chapterTree"), ChapterIndex(2));  // "2 Afbouw"
    EXPECT_EQ(CurrentLineText(), QStringLiteral("2 Afbouw"));
    EXPECT_TRUE(Find<QTreeView>(w, "lineTree")->hasFocus() || QApplication::focusWidget() == Find<QTreeView>(w, "lineTree"));
    EXPECT_TRUE(Rendered());

    // "Zoekboom" is in no line-tree text: the selection stays, its page is rendered.
    ForgetPage();
    Click(Find<QTreeView>(w, "chapterTree"), ChapterIndex(0));
    EXPECT_EQ(CurrentLineText(), QStringLiteral("2 Afbouw"));
    EXPECT_TRUE(Rendered());
}

// Item 4 of the level list gives all five levels: Zoekboom, the five Ruwbouw levels and Afbouw
// make 7 nodes, so position 5 is "1.1.1.1.1 Gietbouw".
TEST_F(NavigationTest, LevelListRebuildsTheChapterTreeDeeper)
{
    MainWindow& w = Open();
    ASSERT_EQ(w.Session().ChapterTree().NodeCount(), 3u);
    emit Find<QComboBox>(w, "levelList")->activated(4);
    EXPECT_EQ(w.Session().ChapterTree().NodeCount(), 7u) << "all five levels";
    Click(Find<QTreeView>(w, "chapterTree"), ChapterIndex(5));  // "1.1.1.1.1 Gietbouw"
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1.1.1.1 Gietbouw"));
    EXPECT_TRUE(Find<QPushButton>(w, "copyBuildingPartButton")->isEnabled()) << "a building part's page enables its copy";
}

TEST_F(NavigationTest, EnterAndF3WalkTheMatchesThenNoResultAndWrap)
{
    MainWindow& w = Open();
    // The copy buttons are shut by Enter; "..." is shut while the search and its message run.
    std::vector<bool> button1DuringMessage;
    // The handler notes whether "..." is enabled while each message is up and still feeds dialogs,
    // so MessageTexts keeps working.
    common::DialogHandlers handlers;
    handlers.message = [&](const common::MessageRequest& m) {
        button1DuringMessage.push_back(Find<QPushButton>(w, "openFileButton")->isEnabled());
        dialogs.messages.push_back(m);
        return QMessageBox::Ok;
    };
    // The previous handlers are kept and put back at the end; only EXPECTs lie in between, so the
    // restore is always reached.
    const common::DialogHandlers previous = common::SetDialogHandlers(handlers);

    Find<QTreeView>(w, "lineTree")->collapse(LineIndex(1));  // matches lie in a collapsed branch
    SelectLine(6);
    w.ShowDocument();
    // Matching ignores case and word order: only position 6, "Betonwand gestort", and position 7,
    // "Wand bekisting beton", contain both words.
    Find<QLineEdit>(w, "searchEdit")->setText(QStringLiteral("wand beton"));
    // Only a key press is sent; the temporary event lives until the end of the statement.
    QApplication::sendEvent(Find<QLineEdit>(w, "searchEdit"), std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    EXPECT_EQ(CurrentLineText(), lines[6]->Text()) << "a changed text starts at the top";
    EXPECT_TRUE(Find<QTreeView>(w, "lineTree")->isExpanded(LineIndex(4))) << "the branch opens";
    EXPECT_TRUE(Find<QPushButton>(w, "collectLineButton")->isEnabled()) << "the hit's page is shown at once, and it is a line";
    EXPECT_TRUE(Find<QPushButton>(w, "openFileButton")->isEnabled());

    // F3 in the tree continues from the hit at 6 to the hit at 7.
    Key(Find<QTreeView>(w, "lineTree"), Qt::Key_F3);
    EXPECT_EQ(CurrentLineText(), lines[7]->Text());
    Key(Find<QLineEdit>(w, "searchEdit"), Qt::Key_F3);  // F3 also works from the search box
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Geen verdere resultaten")})
        << "after the last hit the message says the search has reached the end";
    EXPECT_EQ(button1DuringMessage, std::vector<bool>{true}) << "F3 does not shut \"...\"";
    EXPECT_EQ(CurrentLineText(), lines[7]->Text());
    // After the no-results message, the next search begins at the top again.
    EXPECT_TRUE(w.SearchStartsAtTop());

    // Enter after the last match: message with "..." shut, then the next search wraps to the top.
    QApplication::sendEvent(Find<QLineEdit>(w, "searchEdit"), std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    // The search wrapped to the first hit, at 6.
    EXPECT_EQ(CurrentLineText(), lines[6]->Text());
    // With the same text, Enter continues after the selected position 7, where nothing matches, so
    // a second message comes, this time with "..." shut; the button is enabled again afterwards.
    SelectLine(7);
    QApplication::sendEvent(Find<QLineEdit>(w, "searchEdit"), std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(button1DuringMessage.back(), false);
    EXPECT_TRUE(Find<QPushButton>(w, "openFileButton")->isEnabled());
    common::SetDialogHandlers(previous);
}

// Starting from 9, the button searches from the top: "BETON" matches "1.1 Beton" first and then
// position 6.
TEST_F(NavigationTest, ZoekButtonShowsTheHitAndTypingRestarts)
{
    MainWindow& w = Open();
    SelectLine(9);
    w.ShowDocument();
    Find<QLineEdit>(w, "searchEdit")->setText(QStringLiteral("BETON"));
    Find<QPushButton>(w, "searchButton")->click();
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1 Beton"));
    EXPECT_FALSE(Find<QPushButton>(w, "collectLineButton")->isEnabled()) << "the hit's page is shown at once: a title, nothing to collect";
    Find<QPushButton>(w, "searchButton")->click();
    EXPECT_EQ(CurrentLineText(), lines[6]->Text());
    Find<QLineEdit>(w, "searchEdit")->setText(QStringLiteral("beton"));  // typing, even the same words
    Find<QPushButton>(w, "searchButton")->click();
    // Changed text restarts at the top, so the first hit is found again.
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1 Beton"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(NavigationTest, CollectCopyAndCaptionReset)
{
    MainWindow& w = Open();
    Find<QCheckBox>(w, "exportHeaderCheck")->setChecked(true);
    // A double click on a line collects it, and the count appears in the caption.
    DoubleClick(Find<QTreeView>(w, "lineTree"), LineIndex(6));
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), QStringLiteral("Verzamel regel(1)"));
    EXPECT_TRUE(Find<QPushButton>(w, "copyBasketButton")->isEnabled());
    Find<QCheckBox>(w, "exportHeaderCheck")->setChecked(false);  // counts only for the next basket
    SelectLine(9);
    w.ShowDocument();
    Find<QPushButton>(w, "collectLineButton")->click();
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), QStringLiteral("Verzamel regel(2)"));
    EXPECT_EQ(w.BasketCount(), 2);
    ASSERT_TRUE(QFileInfo::exists(w.Files().basketFile));

    Find<QPushButton>(w, "copyBasketButton")->click();
    // The header was checked when the basket began, so it heads the clipboard text, followed by
    // rows 6 and 9 in collect order.
    EXPECT_EQ(QApplication::clipboard()->text(), LineHeader() + QStringLiteral("\r\n") + kRow6 + kRow9);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Selectie op klembord")});
    // Copying deletes the basket file and disables its own button.
    EXPECT_FALSE(QFileInfo::exists(w.Files().basketFile));
    EXPECT_FALSE(Find<QPushButton>(w, "copyBasketButton")->isEnabled());
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), QStringLiteral("Verzamel regel(2)")) << "until the next poll";
    w.CheckControlFiles();
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), QStringLiteral("Verzamel regel"));
    EXPECT_EQ(w.BasketCount(), 0);
}

// The project node is not a line, so a double click leaves no basket file and no count in the
// caption.
TEST_F(NavigationTest, DoubleClickOnTheProjectNodeCollectsNothing)
{
    MainWindow& w = Open();
    DoubleClick(Find<QTreeView>(w, "lineTree"), LineIndex(0));
    EXPECT_FALSE(QFileInfo::exists(w.Files().basketFile));
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), QStringLiteral("Verzamel regel"));
    Find<QPushButton>(w, "copyBasketButton")->click();  // disabled: nothing happens
    EXPECT_TRUE(dialogs.messages.empty());
}

// Position 6 is collected first to show that copying the building part at 5 replaces the basket:
// the clipboard holds only the part's row and its line G1, and W1 is gone.
TEST_F(NavigationTest, BuildingPartCopyReplacesTheBasket)
{
    MainWindow& w = Open();
    SelectLine(6);
    w.ShowDocument();
    Find<QPushButton>(w, "collectLineButton")->click();
    SelectLine(5);
    w.ShowDocument();
    ASSERT_TRUE(Find<QPushButton>(w, "copyBuildingPartButton")->isEnabled());
    Find<QPushButton>(w, "copyBuildingPartButton")->click();
    // The part's LOONKOSTEN of 1500 appears both raw and as "1500,00"; G1's 4.5 appears as "4,5".
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("1.1.1.1.1\tGietbouw\t \tm2\t\t\t \t1500\t\t \t\t \t\t \t\t\t\t \t1500,00\r\n"
                             "G1\tStorten\t4,5\tm3\t \t \t\t\t \t\t \t\t \t\t \t\t \r\n"));
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Selectie op klembord")});
    EXPECT_FALSE(QFileInfo::exists(w.Files().basketFile)) << "collected lines are gone with it";
}

TEST_F(NavigationTest, ElementEstimateRefusesEveryBasketAction)
{
    MainWindow& w = Open(kElementEstimate);
    ASSERT_TRUE(w.Session().IsElement());
    SelectLine(2);
    w.ShowDocument();
    EXPECT_FALSE(Find<QPushButton>(w, "collectLineButton")->isEnabled()) << "nothing to collect from an element estimate";
    DoubleClick(Find<QTreeView>(w, "lineTree"), LineIndex(2));
    // A disabled button ignores click(), so it is enabled by hand to reach the refusal in its
    // handler.
    Find<QPushButton>(w, "copyBasketButton")->setEnabled(true);
    Find<QPushButton>(w, "copyBasketButton")->click();
    SelectLine(1);
    w.ShowDocument();
    Find<QPushButton>(w, "copyBuildingPartButton")->click();
    // Three refused actions, the double click, the basket copy and the building-part copy, must
    // each give the same warning.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    for (const common::MessageRequest& m : dialogs.messages) {
        EXPECT_EQ(m.caption, QStringLiteral("Waarschuwing"));
        EXPECT_EQ(m.text, QString::fromUtf8(kElementinfostring));
        EXPECT_EQ(m.icon, QMessageBox::Warning);
    }
    EXPECT_FALSE(QFileInfo::exists(w.Files().basketFile));
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), QStringLiteral("Verzamel regel"));
}

// content is written to the search file; box is what the search box must hold after the poll.
struct RequestCase {
    const char* name;
    QByteArray content;
    QString box;
};

class SearchRequest : public NavigationTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(SearchRequest, FillsTheBoxAndIsDeleted)
{
    MainWindow& w = Open();
    Find<QLineEdit>(w, "searchEdit")->setText(QStringLiteral("oud"));
    SelectLine(6);
    w.ShowDocument();
    Find<QPushButton>(w, "searchButton")->click();  // a search in progress...
    // The request is written after the search has begun, so it has to interrupt that search.
    Write(w.Files().searchFile, GetParam().content);

    w.CheckControlFiles();

    EXPECT_EQ(Find<QLineEdit>(w, "searchEdit")->text(), GetParam().box);
    EXPECT_FALSE(QFileInfo::exists(w.Files().searchFile));
    EXPECT_TRUE(w.SearchStartsAtTop()) << "...restarts at the top";
    EXPECT_TRUE(Find<QPushButton>(w, "openFileButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "collectLineButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "copyBuildingPartButton")->isEnabled());
    EXPECT_TRUE(w.isVisible());
}

// Only the last line counts, "xxx" clears the box, and 250 characters are cut to 200.
INSTANTIATE_TEST_SUITE_P(Files, SearchRequest,
                         testing::Values(RequestCase{"OneLine", "beton", QStringLiteral("beton")},
                                         RequestCase{"LastLine", "beton\r\nwand\r\n", QStringLiteral("wand")},
                                         RequestCase{"Xxx", "beton\r\nxxx", QString()},
                                         RequestCase{"Long", QByteArray(250, 'b'), QString(200, QLatin1Char('b'))}),
                         [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The request resets the search start, so Enter from position 9 searches from the top rather than
// after 9.
TEST_F(NavigationTest, RequestThenEnterSearchesFromTheTop)
{
    MainWindow& w = Open();
    SelectLine(9);
    Write(w.Files().searchFile, "beton\r\n");
    w.CheckControlFiles();
    QApplication::sendEvent(Find<QLineEdit>(w, "searchEdit"), std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1 Beton"));
}

TEST_F(NavigationTest, UnreadableRequestWaitsForTheNextTick)
{
    MainWindow& w = Open();
    // A directory at the request's path exists but cannot be read as a file; the poll must leave
    // both it and the box alone.
    ASSERT_TRUE(QDir().mkpath(w.Files().searchFile));  // cannot be read as a file
    w.CheckControlFiles();
    EXPECT_TRUE(Find<QLineEdit>(w, "searchEdit")->text().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(w.Files().searchFile));
    QDir().rmdir(w.Files().searchFile);
    // Once a real file replaces the directory, the next poll reads it; no line ending is needed.
    Write(w.Files().searchFile, "wand");
    w.CheckControlFiles();
    EXPECT_EQ(Find<QLineEdit>(w, "searchEdit")->text(), QStringLiteral("wand"));
}

TEST_F(NavigationTest, StopFileClosesOnTheTimerAndStays)
{
    MainWindow& w = Open();
    SelectLine(6);
    w.ShowDocument();
    ASSERT_TRUE(Rendered());
    Write(w.Files().stopFile, "");
    // Here the timer itself must do the polling, so it is started again.
    Find<QTimer>(w, "controlFilePollTimer")->start();
    // Each pass runs a nested event loop for 100 ms so the timer can fire; 30 passes allow three
    // seconds before giving up.
    for (int i = 0; i < 30 && w.isVisible(); ++i) {
        QTimer pause;
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_FALSE(w.isVisible()) << "closed within a second or so";
    EXPECT_TRUE(QFileInfo::exists(w.Files().stopFile)) << "the stop file is left for its writer";
    EXPECT_TRUE(QFileInfo::exists(env.settingsFile)) << "settings saved";
    EXPECT_FALSE(Rendered()) << "working files deleted";
}

}  // namespace
}  // namespace ramiqo
