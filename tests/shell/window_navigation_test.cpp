// Moving through the estimate in the real window: clicks, keys and double
// clicks in both trees, the search box, the basket buttons and the control
// files, driven offscreen.
#include "window_fixture.h"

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

const char* const kElementEstimate = R"(<?xml version="1.0" encoding="utf-8"?>
<CUF><PROJECTGEGEVENS/><BEGROTING>
<BUNDELING CODE="1" OMSCHRIJVING="Element" DOORREKEN_HOEVEELHEID="2"><BEGROTINGSREGEL OMSCHRIJVING="Wand"/></BUNDELING>
</BEGROTING></CUF>
)";

const QString kRow6 = QStringLiteral("W1\tBetonwand gestort\t12,5\tm2\t0,75\t \t \t \t \t \t \r\n");
const QString kRow9 = QStringLiteral("T1\t*tegelwerk\t \t\t \t \t \t \t \t \t \r\n");

class NavigationTest : public testing_support::WindowFixture {
protected:
    TMainForm& Open(const char* estimate = kEstimate)
    {
        const QString path = Write(root.filePath("data/navigatie.xml"), estimate);
        TMainForm& w = Start();
        w.Timer1->stop();  // the tests tick the poll themselves, except where the timer is the point
        w.Session.SetCurrentFile(path);
        w.LoadDisplayPass();
        w.LoadXMLBoom();
        w.show();
        QApplication::processEvents();
        lines = w.Session.LineTree().DepthFirst();
        // The positions above leave out the building part's own line.
        std::erase_if(lines, [](const TreeNode* node) { return node->Element().AttributeText("CODE") == QLatin1StringView("G1"); });
        return w;
    }

    QModelIndex LineIndex(int position) { return form->Session.LineTreeModel().IndexOf(lines.at(position)); }
    QModelIndex ChapterIndex(int position)
    {
        return form->Session.ChapterTreeModel().IndexOf(form->Session.ChapterTree().DepthFirst().at(position));
    }
    QString CurrentLineText() { return form->SelectedLine() ? form->SelectedLine()->Text() : QString(); }
    void SelectLine(int position) { form->TreeView1->setCurrentIndex(LineIndex(position)); }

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
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    static void Click(QTreeView* view, const QModelIndex& index)
    {
        ASSERT_TRUE(index.isValid());
        Mouse(view, index, QEvent::MouseButtonPress);
        Mouse(view, index, QEvent::MouseButtonRelease);
    }
    static void DoubleClick(QTreeView* view, const QModelIndex& index)
    {
        Click(view, index);
        Mouse(view, index, QEvent::MouseButtonDblClick);
        Mouse(view, index, QEvent::MouseButtonRelease);
    }

    // Rendering writes the detail page; removing it first shows whether a step rendered.
    void ForgetPage() { QFile::remove(form->detailFile); }
    bool Rendered() const { return QFileInfo::exists(form->detailFile); }

    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> texts;
        for (const common::MessageRequest& m : dialogs.messages)
            texts.push_back(m.text);
        return texts;
    }

    common::DialogRecorder dialogs;
    std::vector<const TreeNode*> lines;
};

struct ColourCase {
    int position;  // in the line tree
    bool bold;
    QColor colour;  // invalid: the tree's own colour
};

TEST_F(NavigationTest, NodeColoursAndBoldTitlesInBothTrees)
{
    TMainForm& w = Open();
    const std::vector<ColourCase> cases{
        {0, true, QColor(0, 0, 128)},   {1, true, QColor(0, 128, 0)},   {2, true, QColor(0, 128, 128)},
        {3, true, QColor(128, 0, 128)}, {4, true, QColor(128, 0, 0)},   {5, true, QColor(128, 0, 128)},
        {6, false, QColor()},           {9, false, QColor()},
    };
    const QAbstractItemModel& model = w.Session.LineTreeModel();
    for (const ColourCase& c : cases) {
        const QModelIndex index = LineIndex(c.position);
        EXPECT_EQ(model.data(index, Qt::FontRole).value<QFont>().bold(), c.bold) << c.position;
        EXPECT_EQ(model.data(index, Qt::ForegroundRole).value<QColor>(), c.colour) << c.position;
    }
    // The chapter tree follows the same rule: "Zoekboom" navy, level 1 green.
    const QAbstractItemModel& chapters = w.Session.ChapterTreeModel();
    EXPECT_EQ(chapters.data(ChapterIndex(0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
    EXPECT_EQ(chapters.data(ChapterIndex(1), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_TRUE(chapters.data(ChapterIndex(1), Qt::FontRole).value<QFont>().bold());
}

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
    TMainForm& w = Open();
    SelectLine(GetParam().from);
    ForgetPage();
    Key(w.TreeView1, GetParam().key);
    EXPECT_EQ(Rendered(), GetParam().renders);
    EXPECT_EQ(CurrentLineText() != lines[GetParam().from]->Text(), GetParam().moves);
}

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

TEST_F(NavigationTest, EndAndHomeReachTheLastAndFirstNode)
{
    TMainForm& w = Open();
    SelectLine(0);
    Key(w.TreeView1, Qt::Key_End);
    EXPECT_EQ(CurrentLineText(), lines[9]->Text());
    EXPECT_TRUE(w.Button3->isEnabled()) << "a line's page enables collecting";
    Key(w.TreeView1, Qt::Key_Home);
    EXPECT_EQ(CurrentLineText(), lines[0]->Text());
}

TEST_F(NavigationTest, ChapterKeysMoveOnlyTheChapterTree)
{
    TMainForm& w = Open();
    SelectLine(6);
    w.ShowDocument();
    ASSERT_TRUE(w.Button3->isEnabled());
    w.TreeView2->setCurrentIndex(ChapterIndex(0));
    ForgetPage();
    Key(w.TreeView2, Qt::Key_Down);
    EXPECT_EQ(w.TreeView2->currentIndex(), ChapterIndex(1));
    EXPECT_EQ(CurrentLineText(), lines[6]->Text());
    EXPECT_FALSE(Rendered());
    EXPECT_FALSE(w.Button3->isEnabled());
    EXPECT_FALSE(w.Button6->isEnabled());
}

TEST_F(NavigationTest, ChapterClickSteersTheLineTreeAndRenders)
{
    TMainForm& w = Open();
    Click(w.TreeView2, ChapterIndex(2));  // "2 Afbouw"
    EXPECT_EQ(CurrentLineText(), QStringLiteral("2 Afbouw"));
    EXPECT_TRUE(w.TreeView1->hasFocus() || QApplication::focusWidget() == w.TreeView1);
    EXPECT_TRUE(Rendered());

    // "Zoekboom" is in no line-tree text: the selection stays, its page is rendered.
    ForgetPage();
    Click(w.TreeView2, ChapterIndex(0));
    EXPECT_EQ(CurrentLineText(), QStringLiteral("2 Afbouw"));
    EXPECT_TRUE(Rendered());
}

TEST_F(NavigationTest, LevelListRebuildsTheChapterTreeDeeper)
{
    TMainForm& w = Open();
    ASSERT_EQ(w.Session.ChapterTree().NodeCount(), 3u);
    emit w.ComboBox1->activated(4);
    EXPECT_EQ(w.Session.ChapterTree().NodeCount(), 7u) << "all five levels";
    Click(w.TreeView2, ChapterIndex(5));  // "1.1.1.1.1 Gietbouw"
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1.1.1.1 Gietbouw"));
    EXPECT_TRUE(w.Button6->isEnabled()) << "a building part's page enables its copy";
}

TEST_F(NavigationTest, EnterAndF3WalkTheMatchesThenNoResultAndWrap)
{
    TMainForm& w = Open();
    // The copy buttons are shut by Enter; "..." is shut while the search and its message run.
    std::vector<bool> button1DuringMessage;
    common::DialogHandlers handlers;
    handlers.message = [&](const common::MessageRequest& m) {
        button1DuringMessage.push_back(w.Button1->isEnabled());
        dialogs.messages.push_back(m);
        return QMessageBox::Ok;
    };
    const common::DialogHandlers previous = common::SetDialogHandlers(handlers);

    w.TreeView1->collapse(LineIndex(1));  // matches lie in a collapsed branch
    SelectLine(6);
    w.ShowDocument();
    w.Edit2->setText(QStringLiteral("wand beton"));
    QApplication::sendEvent(w.Edit2, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    EXPECT_EQ(CurrentLineText(), lines[6]->Text()) << "a changed text starts at the top";
    EXPECT_TRUE(w.TreeView1->isExpanded(LineIndex(4))) << "the branch opens";
    EXPECT_TRUE(w.Button3->isEnabled()) << "the hit's page is shown at once, and it is a line";
    EXPECT_TRUE(w.Button1->isEnabled());

    Key(w.TreeView1, Qt::Key_F3);
    EXPECT_EQ(CurrentLineText(), lines[7]->Text());
    Key(w.Edit2, Qt::Key_F3);  // F3 also works from the search box
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Geen verdere resultaten")})
        << "after the last hit the message says the search has reached the end";
    EXPECT_EQ(button1DuringMessage, std::vector<bool>{true}) << "F3 does not shut \"...\"";
    EXPECT_EQ(CurrentLineText(), lines[7]->Text());
    EXPECT_TRUE(w._ResetSearch);

    // Enter after the last match: message with "..." shut, then the next search wraps to the top.
    QApplication::sendEvent(w.Edit2, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    EXPECT_EQ(CurrentLineText(), lines[6]->Text());
    SelectLine(7);
    QApplication::sendEvent(w.Edit2, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(button1DuringMessage.back(), false);
    EXPECT_TRUE(w.Button1->isEnabled());
    common::SetDialogHandlers(previous);
}

TEST_F(NavigationTest, ZoekButtonShowsTheHitAndTypingRestarts)
{
    TMainForm& w = Open();
    SelectLine(9);
    w.ShowDocument();
    w.Edit2->setText(QStringLiteral("BETON"));
    w.Button2->click();
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1 Beton"));
    EXPECT_FALSE(w.Button3->isEnabled()) << "the hit's page is shown at once: a title, nothing to collect";
    w.Button2->click();
    EXPECT_EQ(CurrentLineText(), lines[6]->Text());
    w.Edit2->setText(QStringLiteral("beton"));  // typing, even the same words
    w.Button2->click();
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1 Beton"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(NavigationTest, CollectCopyAndCaptionReset)
{
    TMainForm& w = Open();
    w.CheckBox2->setChecked(true);
    DoubleClick(w.TreeView1, LineIndex(6));
    EXPECT_EQ(w.Button3->text(), QStringLiteral("Verzamel regel(1)"));
    EXPECT_TRUE(w.Button4->isEnabled());
    w.CheckBox2->setChecked(false);  // counts only for the next basket
    SelectLine(9);
    w.ShowDocument();
    w.Button3->click();
    EXPECT_EQ(w.Button3->text(), QStringLiteral("Verzamel regel(2)"));
    EXPECT_EQ(w._BasketCounter, 2);
    ASSERT_TRUE(QFileInfo::exists(w.basketFile));

    w.Button4->click();
    EXPECT_EQ(QApplication::clipboard()->text(), LineHeader() + QStringLiteral("\r\n") + kRow6 + kRow9);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Selectie op klembord")});
    EXPECT_FALSE(QFileInfo::exists(w.basketFile));
    EXPECT_FALSE(w.Button4->isEnabled());
    EXPECT_EQ(w.Button3->text(), QStringLiteral("Verzamel regel(2)")) << "until the next poll";
    w.checkMorvel();
    EXPECT_EQ(w.Button3->text(), QStringLiteral("Verzamel regel"));
    EXPECT_EQ(w._BasketCounter, 0);
}

TEST_F(NavigationTest, DoubleClickOnTheProjectNodeCollectsNothing)
{
    TMainForm& w = Open();
    DoubleClick(w.TreeView1, LineIndex(0));
    EXPECT_FALSE(QFileInfo::exists(w.basketFile));
    EXPECT_EQ(w.Button3->text(), QStringLiteral("Verzamel regel"));
    w.Button4->click();  // disabled: nothing happens
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(NavigationTest, BuildingPartCopyReplacesTheBasket)
{
    TMainForm& w = Open();
    SelectLine(6);
    w.ShowDocument();
    w.Button3->click();
    SelectLine(5);
    w.ShowDocument();
    ASSERT_TRUE(w.Button6->isEnabled());
    w.Button6->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("1.1.1.1.1\tGietbouw\t \tm2\t\t\t \t1500\t\t \t\t \t\t \t\t\t\t \t1500,00\r\n"
                             "G1\tStorten\t4,5\tm3\t \t \t\t\t \t\t \t\t \t\t \t\t \r\n"));
    EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Selectie op klembord")});
    EXPECT_FALSE(QFileInfo::exists(w.basketFile)) << "collected lines are gone with it";
}

TEST_F(NavigationTest, ElementEstimateRefusesEveryBasketAction)
{
    TMainForm& w = Open(kElementEstimate);
    ASSERT_TRUE(w.Session.IsElement());
    SelectLine(2);
    w.ShowDocument();
    EXPECT_FALSE(w.Button3->isEnabled()) << "nothing to collect from an element estimate";
    DoubleClick(w.TreeView1, LineIndex(2));
    w.Button4->setEnabled(true);
    w.Button4->click();
    SelectLine(1);
    w.ShowDocument();
    w.Button6->click();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    for (const common::MessageRequest& m : dialogs.messages) {
        EXPECT_EQ(m.caption, QStringLiteral("Waarschuwing"));
        EXPECT_EQ(m.text, w.Elementinfostring);
        EXPECT_EQ(m.icon, QMessageBox::Warning);
    }
    EXPECT_FALSE(QFileInfo::exists(w.basketFile));
    EXPECT_EQ(w.Button3->text(), QStringLiteral("Verzamel regel"));
}

struct RequestCase {
    const char* name;
    QByteArray content;
    QString box;
};

class SearchRequest : public NavigationTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(SearchRequest, FillsTheBoxAndIsDeleted)
{
    TMainForm& w = Open();
    w.Edit2->setText(QStringLiteral("oud"));
    SelectLine(6);
    w.ShowDocument();
    w.Button2->click();  // a search in progress...
    Write(w._SearchFile, GetParam().content);

    w.checkMorvel();

    EXPECT_EQ(w.Edit2->text(), GetParam().box);
    EXPECT_FALSE(QFileInfo::exists(w._SearchFile));
    EXPECT_TRUE(w._ResetSearch) << "...restarts at the top";
    EXPECT_TRUE(w.Button1->isEnabled());
    EXPECT_FALSE(w.Button3->isEnabled());
    EXPECT_FALSE(w.Button6->isEnabled());
    EXPECT_TRUE(w.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Files, SearchRequest,
                         testing::Values(RequestCase{"OneLine", "beton", QStringLiteral("beton")},
                                         RequestCase{"LastLine", "beton\r\nwand\r\n", QStringLiteral("wand")},
                                         RequestCase{"Xxx", "beton\r\nxxx", QString()},
                                         RequestCase{"Long", QByteArray(250, 'b'), QString(200, QLatin1Char('b'))}),
                         [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, RequestThenEnterSearchesFromTheTop)
{
    TMainForm& w = Open();
    SelectLine(9);
    Write(w._SearchFile, "beton\r\n");
    w.checkMorvel();
    QApplication::sendEvent(w.Edit2, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier).get());
    EXPECT_EQ(CurrentLineText(), QStringLiteral("1.1 Beton"));
}

TEST_F(NavigationTest, UnreadableRequestWaitsForTheNextTick)
{
    TMainForm& w = Open();
    ASSERT_TRUE(QDir().mkpath(w._SearchFile));  // cannot be read as a file
    w.checkMorvel();
    EXPECT_TRUE(w.Edit2->text().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(w._SearchFile));
    QDir().rmdir(w._SearchFile);
    Write(w._SearchFile, "wand");
    w.checkMorvel();
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("wand"));
}

TEST_F(NavigationTest, StopFileClosesOnTheTimerAndStays)
{
    TMainForm& w = Open();
    SelectLine(6);
    w.ShowDocument();
    ASSERT_TRUE(Rendered());
    Write(w._StopFile, "");
    w.Timer1->start();
    for (int i = 0; i < 30 && w.isVisible(); ++i) {
        QTimer pause;
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_FALSE(w.isVisible()) << "closed within a second or so";
    EXPECT_TRUE(QFileInfo::exists(w._StopFile)) << "the stop file is left for its writer";
    EXPECT_TRUE(QFileInfo::exists(w._IniFile)) << "settings saved";
    EXPECT_FALSE(Rendered()) << "working files deleted";
}

}  // namespace
}  // namespace ramiqo
