// The Tesloka window, offscreen and mostly without its browser panel: the bar's
// controls, checking by mouse and space bar, the buttons' enabling, the
// clipboard texts, the search, the settings file, a missing table and the
// information panel's own pages.

#include "tesloka_window.h"

#include "build_config.h"
#include "fixtures.h"

#include "common/desktop.h"
#include "common/dialogs.h"
#include "common/update_check.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace tesloka {
namespace {

// NL-SfB 0 in its own shape; the window finds it in the user's tables folder.
const QByteArray kNLSfB0 =
    "Class-codenotatie\ttekst_NL-SfB\r\n\tTabel 0 - Ruimtelijke voorzieningen\r\n"
    "0\tPLANOLOGISCHE GEBIEDEN\r\n00\t-gereserveerd-\r\n"
    "03\tREGIONALE en SUBREGIONALE PLANOLOGISCHE GEBIEDEN\r\n031\tStreken\r\n032\tGewesten\r\n"
    "04\tSTEDELIJKE GEBIEDEN\r\n041\tSteden\r\n";

// Fixture that builds a new window per test over a temporary data folder, a fixed desktop width, a
// scripted update check and recorded dialogs. Controls are found by object name.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The old value is kept for TearDown. Redirecting it makes the window's tables folder land
        // in the temporary folder created below.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data/Tesloka/tabellen"))));
        // Table 0 here includes 041, so 04 has a child that the search test can expand and
        // restore.
        Write(dir.filePath(QStringLiteral("data/Tesloka/tabellen/NLSfB0.txt")), kNLSfB0);
        // A fixed desktop width keeps the size checks independent of the machine's screen.
        common::SetDesktopWidthForTesting(1920);
        // No test asks the vendor's site; the offer tests answer for it.
        common::SetUpdateCheckHandler([this](const common::UpdateCheck& check) {
            // The address is logged so the offer tests can assert that exactly one check ran. The
            // flag decides whether a newer release is offered.
            askedUpdate.append(check.address);
            return updateAvailable;
        });
        // A known clipboard text shows when a copy writes nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        // The window is destroyed while the handler and desktop width it was built with are still
        // set.
        window.reset();
        common::SetUpdateCheckHandler({});
        common::SetDesktopWidthForTesting(std::nullopt);
        qputenv("XDG_DATA_HOME", savedDataHome);
    }

    // Written without text mode, so CRLF endings in the data reach the file unchanged.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString IniPath() const { return dir.filePath(QStringLiteral("Tesloka.ini")); }
    void WriteIni(const QByteArray& bytes) const { Write(IniPath(), bytes); }

    // An empty argument selects the fixture's settings file. The window has to be exposed before
    // simulated input reaches it.
    void Open(QString settingsFile = {})
    {
        window = std::make_unique<ClassificationWindow>(ClassificationWindow::Options{settingsFile.isEmpty() ? IniPath() : settingsFile, false});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T>
    T* Control(const char* name) const
    {
        // Searches all descendants by object name. A missing control is reported with its name,
        // and the null result is returned as found.
        auto* control = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QTreeView* Tree() const { return Control<QTreeView>("classTree"); }
    // The tree's entries and marks, read through the view that shows them.
    const ClassTreeModel& Model() const { return *qobject_cast<const ClassTreeModel*>(Tree()->model()); }
    QComboBox* Chooser() const { return Control<QComboBox>("tableChooser"); }
    // The status bar's message, read by the copy-count and search tests.
    QString StatusMessage() const { return Control<QLabel>("statusMessageLabel")->text(); }
    QPushButton* Clear() const { return Control<QPushButton>("clearSelectionButton"); }
    QPushButton* CopyButton() const { return Control<QPushButton>("copySelectionButton"); }

    QModelIndex IndexOf(const char* code) const
    {
        // An absent code gives -1, which the expectation reports together with the code.
        const int node = Model().tree().FindCode(QString::fromLatin1(code));
        EXPECT_GE(node, 0) << code;
        return Model().IndexOf(node);
    }
    // Only a full check counts; a partly checked entry reads as false.
    bool Checked(const char* code) const { return IndexOf(code).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // Clicks the check box in front of an entry, as the user does.
    void ClickCheckBox(const char* code) const
    {
        QTreeView* tree = Tree();
        const QModelIndex index = IndexOf(code);
        // Scrolling first keeps the item's rectangle inside the viewport, where the click lands.
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index);
        // Ten pixels in from the item's left edge, halfway down, hits the check box drawn before
        // the text.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    }
    // Index 0 is the placeholder, so index 1 is the first table.
    void ChooseNLSfB0() const { Chooser()->setCurrentIndex(1); }

    QTemporaryDir dir;
    QByteArray savedDataHome;
    QStringList askedUpdate;
    bool updateAvailable = false;
    // Tests read the messages and opened addresses it collects, and set the answer it gives.
    common::DialogRecorder dialogs;
    std::unique_ptr<ClassificationWindow> window;
};

TEST_F(Window, StartsWithPlaceholderDisabledButtonsAndTheBarTexts)
{
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tesloka voor\u00A0de\u00A0bouw"));
    // The placeholder at index 0 and seven choices after it.
    ASSERT_EQ(Chooser()->count(), 8);
    EXPECT_EQ(Chooser()->currentIndex(), 0);
    EXPECT_EQ(Chooser()->itemText(0), QStringLiteral("Selecteer een classificatie"));
    EXPECT_EQ(Chooser()->itemText(6), QStringLiteral("Stabu2            - Werksoorten"));
    EXPECT_EQ(Clear()->text(), QStringLiteral("Selectie wissen"));
    EXPECT_EQ(CopyButton()->text(), QStringLiteral("Kopiëren selectie"));
    EXPECT_EQ(Control<QLabel>("showReservedLabel")->text(), QStringLiteral("Toon gereserveerde coderingen"));
    EXPECT_EQ(Control<QCheckBox>("upperCaseCheck")->text(), QStringLiteral("Alles in hoofdletters"));
    EXPECT_EQ(Control<QCheckBox>("ibisLayoutCheck")->text(), QStringLiteral("Ibis formaat"));
    // No table is loaded yet, so there is nothing to clear or copy.
    EXPECT_FALSE(Clear()->isEnabled());
    EXPECT_FALSE(CopyButton()->isEnabled());
    EXPECT_EQ(Model().tree().size(), 0);
    EXPECT_TRUE(Control<QLabel>("creditLabel")->text().contains(QStringLiteral("    versie ")));

    // Narrower than the bar snaps back; a 768-pixel screen holds the window whole.
    window->resize(1000, 500);
    // The resize takes effect only once the event loop has run.
    QApplication::processEvents();
    EXPECT_EQ(window->width(), 1280);
    EXPECT_LE(window->height(), 720);
    EXPECT_GE(window->height(), 500);
    // The info button keeps 80 pixels from the right edge at the new width.
    EXPECT_EQ(Control<QPushButton>("infoButton")->x(), window->width() - 80);
    EXPECT_EQ(Control<QWidget>("chooserBar")->height(), 41);
}

TEST_F(Window, ClickingAChildChecksItsParentAndCopiesBoth)
{
    Open();
    ChooseNLSfB0();
    Tree()->expandAll();
    // Checking a level-2 entry also checks its level-1 parent.
    ClickCheckBox("031");
    EXPECT_TRUE(Checked("031"));
    EXPECT_TRUE(Checked("03"));
    EXPECT_TRUE(Clear()->isEnabled());
    EXPECT_TRUE(CopyButton()->isEnabled());

    QTest::mouseClick(CopyButton(), Qt::LeftButton);
    // The parent line comes first, TAB between code and description, CRLF after each. The child's
    // code keeps its padding, and upper-case source text turns into sentence case.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("03\tRegionale en subregionale planologische gebieden\r\n031 \tStreken\r\n"));
    // A copy clears every mark and turns both buttons off.
    EXPECT_FALSE(Checked("031"));
    EXPECT_FALSE(Checked("03"));
    EXPECT_FALSE(Clear()->isEnabled());
    EXPECT_FALSE(CopyButton()->isEnabled());
}

TEST_F(Window, SpaceBarTogglesTheSelectedEntryIbisLayoutCopies)
{
    Open();
    ChooseNLSfB0();
    Tree()->expandAll();
    Control<QCheckBox>("ibisLayoutCheck")->setChecked(true);
    Tree()->setFocus();
    Tree()->setCurrentIndex(IndexOf("032"));
    // Space toggles the current entry, and the parent follows it.
    QTest::keyClick(Tree(), Qt::Key_Space);
    EXPECT_TRUE(Checked("032"));
    EXPECT_TRUE(Checked("03"));
    EXPECT_TRUE(CopyButton()->isEnabled());
    // The second press unchecks 032, and its parent, with no other marked child, goes too.
    QTest::keyClick(Tree(), Qt::Key_Space);
    EXPECT_FALSE(Checked("03"));
    EXPECT_FALSE(CopyButton()->isEnabled());
    // A third press marks both again for the copy below.
    QTest::keyClick(Tree(), Qt::Key_Space);

    QTest::mouseClick(CopyButton(), Qt::LeftButton);
    // This layout puts the level between code and description: 1 for 03 and 2 for 032.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("03\t1\tRegionale en subregionale planologische gebieden\r\n032 \t2\tGewesten\r\n"));
}

TEST_F(Window, ClearingUnchecksAllAndNothingCheckedCopiesNothing)
{
    Open();
    ChooseNLSfB0();
    Tree()->expandAll();
    ClickCheckBox("031");
    ClickCheckBox("04");
    // Clearing removes the marks in both groups.
    QTest::mouseClick(Clear(), Qt::LeftButton);
    EXPECT_FALSE(Model().tree().AnyChecked());
    EXPECT_FALSE(Clear()->isEnabled());
    EXPECT_FALSE(CopyButton()->isEnabled());

    // A reload drops the marks, so nothing is left to copy or clear.
    ClickCheckBox("04");
    // Re-marking 04 enables copying again before the reload.
    EXPECT_TRUE(CopyButton()->isEnabled());
    // Turning on capitals reloads the table.
    Control<QCheckBox>("upperCaseCheck")->setChecked(true);
    EXPECT_FALSE(Model().tree().AnyChecked());
    // Node 0 is the first entry, now kept in capitals.
    EXPECT_EQ(Model().tree().node(0).entry.description, QStringLiteral("PLANOLOGISCHE GEBIEDEN"));
    EXPECT_FALSE(CopyButton()->isEnabled());
    EXPECT_FALSE(Clear()->isEnabled());
    CopyButton()->click();
    // With nothing to copy, the clipboard keeps its earlier text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(Window, KopieerCopiesTheSelectedEntryRightClickDoesNotSelect)
{
    Open();
    ChooseNLSfB0();
    Tree()->expandAll();
    auto* kopieer = Control<QAction>("copyEntryAction");
    ASSERT_NE(kopieer, nullptr);
    EXPECT_EQ(kopieer->text(), QStringLiteral("Kopieer"));

    // With no current entry, the action copies nothing.
    kopieer->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    Tree()->setCurrentIndex(IndexOf("031"));
    const QRect other = Tree()->visualRect(IndexOf("04"));
    // A right click over 04 opens the menu but leaves 031 as the current entry.
    QTest::mouseClick(Tree()->viewport(), Qt::RightButton, {}, other.center());
    // The menu the right click opened is shut before the action is triggered directly.
    Control<QMenu>("treeMenu")->close();
    kopieer->trigger();
    // Only the current entry is copied, in the button's line form, and no mark is made.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("031 \tStreken\r\n"));
    EXPECT_FALSE(Model().tree().AnyChecked());
    // One copied entry is counted in the singular.
    EXPECT_EQ(StatusMessage(), QStringLiteral("1 codering naar het klembord gekopieerd"));
}

TEST_F(Window, CtrlCCopiesTheSelectedEntryAndEveryCopyIsCounted)
{
    Open();
    ChooseNLSfB0();
    Tree()->expandAll();
    Tree()->setFocus();
    Tree()->setCurrentIndex(IndexOf("032"));
    // 031 is marked while 032 stays current, so the test can tell which one Ctrl+C takes.
    ClickCheckBox("031");
    QTest::keyClick(Tree(), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C copies the current entry, not the marks, and leaves 031 marked.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("032 \tGewesten\r\n"));
    EXPECT_EQ(StatusMessage(), QStringLiteral("1 codering naar het klembord gekopieerd"));
    EXPECT_TRUE(Checked("031"));

    CopyButton()->click();
    // The count belongs to each copy: the button copies 03 and 031, so the message says two, in
    // the plural.
    EXPECT_EQ(StatusMessage(), QStringLiteral("2 coderingen naar het klembord gekopieerd"));
}

TEST_F(Window, StarAndMinusOrTheMenuExpandAndCollapseEverything)
{
    // Gives index 7 a table with four levels under 1a and a second branch 1b.
    Write(dir.filePath(QStringLiteral("data/Tesloka/tabellen/NEN2699.txt")),
          "Class-codenotatie\ttekst_NEN2699\r\n\tTabel 1\r\n1a\tBODEM\r\n1a.11\tBodemvoorzieningen\r\n"
          "1a.11.10\tGrond\r\n1a.11.10.20-0\tOntgraven\r\n1b\tWATER\r\n1b.11\tSloten\r\n");
    Open();
    Chooser()->setCurrentIndex(7);
    QTreeView* tree = Tree();
    tree->setFocus();
    tree->setCurrentIndex(IndexOf("1b"));
    // '*' expands every branch, not only the current 1b, so 1a and its descendants open too.
    QTest::keyClick(tree, Qt::Key_Asterisk);
    for (const char* code : {"1a", "1a.11", "1a.11.10", "1b"})
        EXPECT_TRUE(tree->isExpanded(IndexOf(code))) << code;
    // The keypad minus collapses everything again.
    QTest::keyClick(tree, Qt::Key_Minus, Qt::KeypadModifier);
    for (const char* code : {"1a", "1a.11", "1a.11.10", "1b"})
        EXPECT_FALSE(tree->isExpanded(IndexOf(code))) << code;

    // The menu actions do the same as the keys.
    Control<QAction>("expandAllAction")->trigger();
    EXPECT_TRUE(tree->isExpanded(IndexOf("1a.11.10")));
    Control<QAction>("collapseAllAction")->trigger();
    EXPECT_FALSE(tree->isExpanded(IndexOf("1a")));
    EXPECT_EQ(Control<QAction>("expandAllAction")->text(), QStringLiteral("Alles uitklappen"));
    EXPECT_EQ(Control<QAction>("collapseAllAction")->text(), QStringLiteral("Alles inklappen"));
}

TEST_F(Window, SearchFiltersAsTypedKeepsMarksAndEscapeBringsTheTreeBack)
{
    Open();
    ChooseNLSfB0();
    QTreeView* tree = Tree();
    // 04 is expanded before the search, so the restore afterwards can be checked.
    tree->expand(IndexOf("04"));
    ClickCheckBox("04");
    auto* search = Control<QLineEdit>("searchEdit");
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Zoeken"));

    // The filter applies at each key. "STREK" leaves one top-level row, 03, expanded to show 031.
    QTest::keyClicks(search, QStringLiteral("STREK"));
    EXPECT_EQ(Model().rowCount(), 1);
    EXPECT_TRUE(tree->isExpanded(IndexOf("03")));
    EXPECT_EQ(StatusMessage(), QStringLiteral("1 treffer"));
    // Marking under the filter still checks the parent.
    ClickCheckBox("031");
    EXPECT_TRUE(Checked("03"));

    // Escape empties the field and ends the filter.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    // The three top-level rows 0, 03 and 04 return; 00 stays hidden as reserved.
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_TRUE(Checked("04"));
    EXPECT_TRUE(Checked("031"));
    // What was expanded before the search is expanded again, and only that.
    EXPECT_TRUE(tree->isExpanded(IndexOf("04")));
    EXPECT_FALSE(tree->isExpanded(IndexOf("03")));
    // The hit count disappears with the filter.
    EXPECT_TRUE(StatusMessage().isEmpty());

    CopyButton()->click();
    // The copy follows tree order: 03, 031, then 04. Marking 04 did not mark its child 041.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("03\tRegionale en subregionale planologische gebieden\r\n031 \tStreken\r\n"
                             "04\tStedelijke gebieden\r\n"));
}

TEST_F(Window, SearchStaysOverAnotherTable)
{
    Open();
    ChooseNLSfB0();
    // Text entered before the table changes has to filter the newly loaded table.
    Control<QLineEdit>("searchEdit")->setText(QStringLiteral("gewesten"));
    // Index 2 is a built-in table of more than 900 entries.
    Chooser()->setCurrentIndex(2);
    const ClassTree& tree = Model().tree();
    ASSERT_GT(tree.size(), 900);
    // Only groups holding a hit are shown, each expanded.
    for (int row = 0; row < Model().rowCount(); ++row) {
        const QModelIndex group = Model().index(row, 0);
        EXPECT_TRUE(Tree()->isExpanded(group)) << group.data().toString().toStdString();
    }
    EXPECT_LT(Model().rowCount(), 10);
}

TEST_F(Window, MissingTableIsExplainedInPlaceOfTheTreeWithoutADialog)
{
    Open();
    ChooseNLSfB0();
    Tree()->expandAll();
    // A mark made before switching must not leave the buttons enabled.
    ClickCheckBox("031");
    Chooser()->setCurrentIndex(7);
    // The missing file is explained in the window, not in a message box.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(window->showsMissingTable());
    const QString text = Control<QLabel>("missingTableText")->text();
    // The explanation names the file in quotes and gives the full folder path in the temporary
    // data folder.
    EXPECT_TRUE(text.contains(QStringLiteral("\"NEN2699.txt\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("data/Tesloka/tabellen")))) << text.toStdString();
    EXPECT_EQ(Model().tree().size(), 0);
    EXPECT_FALSE(CopyButton()->isEnabled());
    EXPECT_FALSE(Clear()->isEnabled());

    // Toggling an option asks nothing either.
    Control<QCheckBox>("upperCaseCheck")->setChecked(true);
    EXPECT_TRUE(dialogs.messages.empty());

    const QString infoBefore = window->infoAddress();
    // Choosing the placeholder hides the explanation, loads nothing and keeps the info address.
    Chooser()->setCurrentIndex(0);
    EXPECT_FALSE(window->showsMissingTable());
    EXPECT_EQ(Model().tree().size(), 0);
    EXPECT_EQ(window->infoAddress(), infoBefore);
}

TEST_F(Window, MapOpenenCreatesAndOpensTheTablesFolder)
{
    // The tables folder is removed, so the button has to create it.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("data/Tesloka/tabellen"))).removeRecursively());
    Open();
    // Index 6 has no file here, so the explanation with its button is shown.
    Chooser()->setCurrentIndex(6);
    auto* button = Control<QPushButton>("openTablesFolderButton");
    EXPECT_EQ(button->text(), QStringLiteral("Map openen"));
    button->click();
    const QString folder = dir.filePath(QStringLiteral("data/Tesloka/tabellen"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The folder is opened as a local-file URL through the recorded opener.
    EXPECT_EQ(dialogs.openedUrls, std::vector<QUrl>{QUrl::fromLocalFile(folder)});
}

TEST_F(Window, StartsOnTheExplanationForAStoredChoiceFoundNowhere)
{
    // I = 6 while no file for that table exists anywhere.
    WriteIni("#>D = 1920\r\n#>I = 6\r\n");
    Open();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(window->showsMissingTable());
    EXPECT_TRUE(Control<QLabel>("missingTableText")->text().contains(QStringLiteral("\"STABU2.txt\"")));
    // The origin label gives the chooser text and says the table was not found.
    EXPECT_EQ(Control<QLabel>("tableOriginLabel")->text(), QStringLiteral("Stabu2 - Werksoorten: niet gevonden"));

    // The table dropped in its folder shows once the window is chosen again.
    Write(dir.filePath(QStringLiteral("data/Tesloka/tabellen/STABU2.txt")),
          "Class-codenotatie\ttekst_Stabu2\r\n\tWerksoorten\r\n00\tALGEMEEN\r\n00.01\tbegrippen\r\n");
    // Setting the same index again would not signal a change, so the chooser passes through the
    // placeholder first.
    Chooser()->setCurrentIndex(0);
    Chooser()->setCurrentIndex(6);
    EXPECT_FALSE(window->showsMissingTable());
    // The two entries of the file just written.
    EXPECT_EQ(Model().tree().size(), 2);
    EXPECT_EQ(Control<QLabel>("tableOriginLabel")->text(),
              QStringLiteral("Stabu2 - Werksoorten: ") + dir.filePath(QStringLiteral("data/Tesloka/tabellen/STABU2.txt")));
}

// Every built-in table in the window, both layouts; a user's file of the same
// name is read instead and the status bar says which one is shown.
struct BuiltInCopyCase {
    // choice is the chooser index and check the code marked through the model. normal and ibis are
    // the expected clipboard texts for each layout.
    const char* name;
    int choice;
    const char* check;
    const char* normal;
    const char* ibis;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const BuiltInCopyCase& c, std::ostream* os) { *os << c.name; }

class BuiltInTables : public Window, public ::testing::WithParamInterface<BuiltInCopyCase> {};

TEST_P(BuiltInTables, LoadAndCopyInBothLayoutsUnlessAUserFileReplacesThem)
{
    const BuiltInCopyCase& c = GetParam();
    const QString userTables = dir.filePath(QStringLiteral("data/Tesloka/tabellen"));
    // Removing the fixture's file leaves index 1 to its built-in table.
    QFile::remove(userTables + QStringLiteral("/NLSfB0.txt"));
    Open();
    for (const bool ibis : {false, true}) {
        Control<QCheckBox>("ibisLayoutCheck")->setChecked(ibis);
        // Passing through the placeholder makes each round load the table again.
        Chooser()->setCurrentIndex(0);
        Chooser()->setCurrentIndex(c.choice);
        EXPECT_TRUE(Control<QLabel>("tableOriginLabel")->text().contains(QStringLiteral(": ingebouwde tabel, ")));
        // Marking through setData needs no expanding or scrolling, and the parent follows just as
        // with a click.
        Tree()->model()->setData(IndexOf(c.check), Qt::Checked, Qt::CheckStateRole);
        // Each copy clears the marks, so the second round starts unmarked.
        CopyButton()->click();
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(ibis ? c.ibis : c.normal)) << "ibis " << ibis;
    }
    EXPECT_TRUE(dialogs.messages.empty());

    // A user file under the table's resource name replaces the built-in table; its one entry Z is
    // all that loads.
    const QString userFile = userTables + QLatin1Char('/') + ResourceName(c.choice) + QStringLiteral(".txt");
    Write(userFile, "Class-codenotatie\ttekst_NL-SfB\r\n\tNieuwe editie\r\nZ\tNIEUW\r\n");
    Chooser()->setCurrentIndex(0);
    Chooser()->setCurrentIndex(c.choice);
    EXPECT_EQ(Model().tree().size(), 1);
    // The origin label now shows the user's file path after the chooser text.
    EXPECT_EQ(Control<QLabel>("tableOriginLabel")->text(), ChooserText(c.choice) + QStringLiteral(": ") + userFile);
}

// A level-2 code brings its parent's line along, as 4171 brings 41. F in the third table stands
// alone at level 1.
INSTANTIATE_TEST_SUITE_P(
    Tables, BuiltInTables,
    ::testing::Values(
        BuiltInCopyCase{"NLSfB0", 1, "4171", "41\tZiekenhuisvoorzieningen\r\n4171\tAfdeling diagnose\r\n",
                        "41\t1\tZiekenhuisvoorzieningen\r\n4171\t2\tAfdeling diagnose\r\n"},
        BuiltInCopyCase{"NLSfB1", 2, "0-.0", "0-\tProject totaal\r\n0-.0 \tIndirecte projectvoorzieningen\r\n",
                        "0-\t1\tProject totaal\r\n0-.0 \t2\tIndirecte projectvoorzieningen\r\n"},
        BuiltInCopyCase{"NLSfB2", 3, "F", "F\tMetselwerk\r\n", "F\t1\tMetselwerk\r\n"},
        BuiltInCopyCase{"NLSfB3", 4, "e2", "e\tNatuursteen\r\ne2\tMarmers\r\n", "e\t1\tNatuursteen\r\ne2\t2\tMarmers\r\n"},
        BuiltInCopyCase{"NLSfB4", 5, "A1g", "A1\tProjectorganisatie\r\nA1g \tCommunicatie\r\n",
                        "A1\t1\tProjectorganisatie\r\nA1g \t2\tCommunicatie\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window on a 1366 x 768 screen: within the free area, status bar included.
struct FitCase {
    // window is the requested geometry, available the screen's free area, and expected the result.
    const char* name;
    QRect window;
    QRect available;
    QRect expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitOnScreen : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitOnScreen, KeepsTheWholeWindowOnAScreenThatCanHoldIt)
{
    const FitCase& c = GetParam();
    // The last two arguments are the minimum size and a 40-pixel strip kept free below the window.
    EXPECT_EQ(FitWindowOnScreen(c.window, c.available, QSize(1347, 600), 40), c.expected);
}

// On 1366 x 768, the 1347-wide window moves to x = 1366 - 1347 = 19 and y = 0, and shrinks to 768
// - 40 = 728 high; with a free area 728 high it becomes 688. A 700-high window at y 900 on a 1080
// screen moves up to 1080 - 700 - 40 = 340. A window already inside, even on a screen left of
// zero, is left alone, as is one on an 800 x 600 area narrower than the 1347 minimum.
INSTANTIATE_TEST_SUITE_P(
    Screens, FitOnScreen,
    ::testing::Values(
        FitCase{"defaults_on_1366x768", {100, 60, 1347, 800}, {0, 0, 1366, 768}, {19, 0, 1347, 728}},
        FitCase{"task_bar_below", {100, 60, 1347, 800}, {0, 0, 1366, 728}, {19, 0, 1347, 688}},
        FitCase{"fits_already", {100, 60, 1347, 800}, {0, 0, 1920, 1080}, {100, 60, 1347, 800}},
        FitCase{"below_the_screen_moves_up", {0, 900, 1400, 700}, {0, 0, 1920, 1080}, {0, 340, 1400, 700}},
        FitCase{"second_screen_left", {-1500, 0, 1400, 900}, {-1920, 0, 1920, 1080}, {-1500, 0, 1400, 900}},
        FitCase{"screen_too_small_left_alone", {100, 60, 1347, 800}, {0, 0, 800, 600}, {100, 60, 1347, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, OutsideLinksOpenInTheUsersBrowserPanelPagesStay)
{
    Open();
    const QUrl downloads(QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/downloads"));
    const QUrl notes(QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/Tesloka_releasenotes.html"));
    // An outside address is refused in the panel and handed to the user's browser, which shows up
    // in openedUrls.
    EXPECT_FALSE(window->AcceptPanelNavigation(downloads));
    // The release-notes page may load in the panel.
    EXPECT_TRUE(window->AcceptPanelNavigation(notes));
    EXPECT_EQ(dialogs.openedUrls, std::vector<QUrl>{downloads});

    // Every navigation first takes the page of the chosen table, without showing it.
    ChooseNLSfB0();
    EXPECT_TRUE(window->infoAddress().endsWith(QStringLiteral("/right_panel_Tesloka_nlsfb_info.html")));
    Control<QPushButton>("infoButton")->click();
    EXPECT_TRUE(window->infoAddress().endsWith(QStringLiteral("/right_panel_Tesloka_info.html")));
    window->AcceptPanelNavigation(notes);
    EXPECT_TRUE(window->infoAddress().endsWith(QStringLiteral("/right_panel_Tesloka_nlsfb_info.html")));
}

// The vendor's site never answers here: the panel shows our own page of the
// chosen table, and of "Info", and keeps them in the panel.
TEST_F(Window, PanelShowsOurOwnPagesWhileTheSiteDoesNotAnswer)
{
    // The only test that sets the second option, which Open always leaves false.
    window = std::make_unique<ClassificationWindow>(ClassificationWindow::Options{IniPath(), true});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Before any table is chosen, the panel shows the general page from the resources.
    EXPECT_EQ(window->panelPage(), QStringLiteral("qrc:/tesloka/info/tesloka.html"));
    Chooser()->setCurrentIndex(6);
    // Choosing index 6 switches the panel to that table's resource page, while the info address
    // names the site's page.
    EXPECT_EQ(window->panelPage(), QStringLiteral("qrc:/tesloka/info/stabu2.html"));
    EXPECT_TRUE(window->infoAddress().endsWith(QStringLiteral("/right_panel_Tesloka_stabu2_info.html")));
    // The panel's own resource page is accepted.
    EXPECT_TRUE(window->AcceptPanelNavigation(QUrl(window->panelPage())));
    Control<QPushButton>("infoButton")->click();
    EXPECT_EQ(window->panelPage(), QStringLiteral("qrc:/tesloka/info/tesloka.html"));
    // After 300 ms the page is still the same, and no outside address was opened.
    QTest::qWait(300);
    EXPECT_EQ(window->panelPage(), QStringLiteral("qrc:/tesloka/info/tesloka.html"));
    EXPECT_TRUE(dialogs.openedUrls.empty());
}

TEST_F(Window, RestoresChoiceAndOptionsAndWritesThemAtClose)
{
    WriteIni("#>D = 1920\r\n#>T = 70\r\n#>L = 110\r\n#>W = 1400\r\n#>H = 820\r\n#>I = 1\r\n"
             "#>S = Ja\r\n#>U = Nee\r\n#>B = Ja\r\n");
    Open();
    EXPECT_EQ(Chooser()->currentIndex(), 1);
    EXPECT_TRUE(Control<QCheckBox>("showReservedCheck")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("upperCaseCheck")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("ibisLayoutCheck")->isChecked());
    EXPECT_EQ(window->size(), QSize(1400, 820));
    // S = Ja shows reserved codes, so 00 is present.
    EXPECT_GE(Model().tree().FindCode(QStringLiteral("00")), 0);
    EXPECT_TRUE(dialogs.messages.empty());

    Control<QCheckBox>("showReservedCheck")->setChecked(false);
    // Unchecking the option reloads the table without the reserved 00.
    EXPECT_EQ(Model().tree().FindCode(QStringLiteral("00")), -1);
    EXPECT_TRUE(window->close());
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = ini.readAll().split('\n');
    // Nine CRLF-ended lines split at '\n' give ten parts, the last one empty.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "#>D = 1920\r");
    EXPECT_EQ(lines[3], "#>W = 1400\r");
    EXPECT_EQ(lines[5], "#>I = 1\r");
    // S now records the unchecked option.
    EXPECT_EQ(lines[6], "#>S = Nee\r");
    EXPECT_EQ(lines[8], "#>B = Ja\r");
}

TEST_F(Window, ChooserIndexOutOfRangeLoadsNothing)
{
    // 9 lies past the eight chooser entries, so nothing is selected, loaded or reported.
    WriteIni("#>D = 1920\r\n#>I = 9\r\n#>S = Ja\r\n");
    Open();
    EXPECT_EQ(Chooser()->currentIndex(), -1);
    EXPECT_EQ(Model().tree().size(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Window, ClosesEvenWhenTheSettingsCannotBeWritten)
{
    // A path under /proc cannot be created, so saving fails; closing must still succeed.
    Open(QStringLiteral("/proc/tesloka-none/Tesloka.ini"));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

// available is what the update check answers, answer is the reply to the offer, and closes says
// whether the window should shut.
struct OfferCase {
    const char* name;
    bool available;
    QMessageBox::StandardButton answer;
    bool closes;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class UpdateOffer : public Window, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(UpdateOffer, AskedOnceASecondAfterShowingDoorgaanCloses)
{
    const OfferCase& c = GetParam();
    updateAvailable = c.available;
    dialogs.defaultAnswer = c.answer;
    Open();
    // The check runs about a second after showing; 1400 ms leaves margin for it.
    QTest::qWait(1400);

    // Exactly one check is made, to the update file's address.
    EXPECT_EQ(askedUpdate, QStringList{QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/download/Tesloka_update.INF")});
    EXPECT_EQ(dialogs.messages.size(), c.available ? 1u : 0u);
    // Accepting the offer closes the window, which writes the settings file and opens one address.
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(QFile::exists(IniPath()), c.closes);
    EXPECT_EQ(dialogs.openedUrls.size(), c.closes ? 1u : 0u);
}

// Case names become test name suffixes, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateOffer,
    ::testing::Values(OfferCase{"nothing_newer", false, QMessageBox::Yes, false},
                      OfferCase{"doorgaan", true, QMessageBox::Yes, true},
                      OfferCase{"annuleren", true, QMessageBox::No, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tesloka

int main(int argc, char** argv)
{
    // Without a display the offscreen platform is used, unless the environment already chooses
    // one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object has to exist before the tests make any widget or touch the clipboard.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
