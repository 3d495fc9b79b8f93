// The Tesloka window, offscreen and without its browser panel: the bar's
// controls, checking by mouse and space bar, the buttons' enabling, the
// clipboard texts, the settings file and a missing table.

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
    "04\tSTEDELIJKE GEBIEDEN\r\n";

// Fixture that gives each test a new window over a temporary data folder, a fixed desktop width
// and a scripted update check. Tests that need a settings file write it before calling Open.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The old value is kept so TearDown can put it back. Pointing the variable into the
        // temporary folder makes the window look for its tables in the folder made just below.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data/Tesloka/tabellen"))));
        // Only this one table file is placed in the folder, so the missing-table test can rely on
        // index 7 finding nothing.
        Write(dir.filePath(QStringLiteral("data/Tesloka/tabellen/NLSfB0.txt")), kNLSfB0);
        // A fixed desktop width keeps the size checks independent of the machine's screen.
        common::SetDesktopWidthForTesting(1920);
        // No test asks the vendor's site; the offer tests answer for it.
        common::SetUpdateCheckHandler([this](const common::UpdateCheck& check) {
            // Each check's address is logged so the offer tests can assert that it ran exactly
            // once. The returned flag says whether a newer release is offered.
            askedUpdate.append(check.address);
            return updateAvailable;
        });
        // A known clipboard text lets a test see that a copy wrote nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        // The window goes first, while the handler and desktop width it was built with still hold.
        form.reset();
        common::SetUpdateCheckHandler({});
        common::SetDesktopWidthForTesting(std::nullopt);
        qputenv("XDG_DATA_HOME", savedDataHome);
    }

    // The file is opened without text mode, so the CRLF endings in the data reach the file
    // unchanged.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString IniPath() const { return dir.filePath(QStringLiteral("Tesloka.ini")); }
    void WriteIni(const QByteArray& bytes) const { Write(IniPath(), bytes); }

    // An empty argument means the fixture's own settings file. The window must be exposed before
    // mouse and key events reach it.
    void Open(QString iniFile = {})
    {
        form = std::make_unique<TForm1>(TForm1::Options{iniFile.isEmpty() ? IniPath() : iniFile, false});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    template <typename T>
    T* Control(const char* name) const
    {
        // Searches every descendant by object name. A missing control is reported with its name,
        // and the null result is still returned.
        auto* control = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QComboBox* Chooser() const { return Control<QComboBox>("ComboBox1"); }
    QPushButton* Clear() const { return Control<QPushButton>("Button1"); }
    QPushButton* CopyButton() const { return Control<QPushButton>("Button3"); }

    QModelIndex IndexOf(const char* code) const
    {
        // FindCode gives -1 for a code that is not in the tree, and the expectation then reports
        // which code it was.
        const int node = form->model().tree().FindCode(QString::fromLatin1(code));
        EXPECT_GE(node, 0) << code;
        // The window hands its model out as const, so a cast is needed to reach IndexOf.
        return const_cast<ClassTreeModel&>(form->model()).IndexOf(node);
    }
    // Only a full check counts; partly checked and unchecked both read as false.
    bool Checked(const char* code) const { return IndexOf(code).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // Clicks the check box in front of an entry, as the user does.
    void ClickCheckBox(const char* code) const
    {
        QTreeView* tree = form->tree();
        const QModelIndex index = IndexOf(code);
        // Scrolling first keeps the item's rectangle inside the viewport, where the click has to
        // land.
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
    // Tests read the messages and opened addresses it collects, and set the answer it gives to
    // questions.
    common::DialogRecorder dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(Window, StartsWithPlaceholderDisabledButtonsAndTheBarTexts)
{
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tesloka voor\u00A0de\u00A0bouw"));
    // Eight entries: the placeholder at index 0 and seven choices after it.
    ASSERT_EQ(Chooser()->count(), 8);
    EXPECT_EQ(Chooser()->currentIndex(), 0);
    EXPECT_EQ(Chooser()->itemText(0), QStringLiteral("Selecteer een classificatie"));
    EXPECT_EQ(Chooser()->itemText(6), QStringLiteral("Stabu2            - Werksoorten"));
    EXPECT_EQ(Clear()->text(), QStringLiteral("Selectie wissen"));
    EXPECT_EQ(CopyButton()->text(), QStringLiteral("Kopiëren selectie"));
    EXPECT_EQ(Control<QLabel>("Label1")->text(), QStringLiteral("Toon gereserveerde coderingen"));
    EXPECT_EQ(Control<QCheckBox>("CheckBox2")->text(), QStringLiteral("Alles in hoofdletters"));
    EXPECT_EQ(Control<QCheckBox>("CheckBox3")->text(), QStringLiteral("Ibis formaat"));
    // No table is loaded at start, so there is nothing to clear or copy.
    EXPECT_FALSE(Clear()->isEnabled());
    EXPECT_FALSE(CopyButton()->isEnabled());
    EXPECT_EQ(form->model().tree().size(), 0);
    EXPECT_TRUE(Control<QLabel>("StatusBar1Panel")->text().contains(QStringLiteral("    versie ")));

    // The resize takes effect only once the event loop runs. The window then reports 1347 x 800,
    // so the smaller request does not hold.
    form->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_EQ(form->width(), 1347);
    EXPECT_EQ(form->height(), 800);
    // The info button keeps 80 pixels from the right edge at the new width.
    EXPECT_EQ(Control<QPushButton>("Button4")->x(), form->width() - 80);
    EXPECT_EQ(Control<QWidget>("Panel1")->height(), 41);
}

TEST_F(Window, ClickingAChildChecksItsParentAndCopiesBoth)
{
    Open();
    ChooseNLSfB0();
    form->tree()->expandAll();
    // Checking a level-2 entry also checks its level-1 parent.
    ClickCheckBox("031");
    EXPECT_TRUE(Checked("031"));
    EXPECT_TRUE(Checked("03"));
    EXPECT_TRUE(Clear()->isEnabled());
    EXPECT_TRUE(CopyButton()->isEnabled());

    QTest::mouseClick(CopyButton(), Qt::LeftButton);
    // The parent comes first, one CRLF-ended line per entry, with code and description split by a
    // TAB. The child's code keeps its padding ("031 "), and the upper-case source text comes out
    // in sentence case.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("03\tRegionale en subregionale planologische gebieden\r\n031 \tStreken\r\n"));
    // A copy clears every mark, so both buttons turn off again.
    EXPECT_FALSE(Checked("031"));
    EXPECT_FALSE(Checked("03"));
    EXPECT_FALSE(Clear()->isEnabled());
    EXPECT_FALSE(CopyButton()->isEnabled());
}

TEST_F(Window, SpaceBarTogglesTheSelectedEntryIbisLayoutCopies)
{
    Open();
    ChooseNLSfB0();
    form->tree()->expandAll();
    Control<QCheckBox>("CheckBox3")->setChecked(true);
    form->tree()->setFocus();
    form->tree()->setCurrentIndex(IndexOf("032"));
    // Space toggles the current entry just as a click does, and the parent follows.
    QTest::keyClick(form->tree(), Qt::Key_Space);
    EXPECT_TRUE(Checked("032"));
    EXPECT_TRUE(Checked("03"));
    EXPECT_TRUE(CopyButton()->isEnabled());
    // The second press unchecks 032, and the parent, which has no other marked child, goes with
    // it.
    QTest::keyClick(form->tree(), Qt::Key_Space);
    EXPECT_FALSE(Checked("03"));
    EXPECT_FALSE(CopyButton()->isEnabled());
    // A third press marks both again for the copy below.
    QTest::keyClick(form->tree(), Qt::Key_Space);

    QTest::mouseClick(CopyButton(), Qt::LeftButton);
    // This layout puts the level between code and description: 1 for 03 and 2 for 032.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("03\t1\tRegionale en subregionale planologische gebieden\r\n032 \t2\tGewesten\r\n"));
}

TEST_F(Window, ClearingUnchecksAllAndNothingCheckedCopiesNothing)
{
    Open();
    ChooseNLSfB0();
    form->tree()->expandAll();
    ClickCheckBox("031");
    // Two separate groups are marked; clearing has to remove both.
    ClickCheckBox("04");
    QTest::mouseClick(Clear(), Qt::LeftButton);
    EXPECT_FALSE(form->model().tree().AnyChecked());
    EXPECT_FALSE(Clear()->isEnabled());
    EXPECT_FALSE(CopyButton()->isEnabled());

    // A reload drops the marks but leaves the buttons as they were.
    ClickCheckBox("04");
    // Turning on capitals reloads the table.
    Control<QCheckBox>("CheckBox2")->setChecked(true);
    EXPECT_FALSE(form->model().tree().AnyChecked());
    // Node 0 is the first entry, now kept in capitals.
    EXPECT_EQ(form->model().tree().node(0).info.Omschrijving, QStringLiteral("PLANOLOGISCHE GEBIEDEN"));
    EXPECT_TRUE(CopyButton()->isEnabled());
    // The button still answers a click, but with no marks it leaves the clipboard as it was.
    CopyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(Window, KopieerCopiesTheSelectedEntryRightClickDoesNotSelect)
{
    Open();
    ChooseNLSfB0();
    form->tree()->expandAll();
    auto* kopieer = Control<QAction>("Kopieer1");
    ASSERT_NE(kopieer, nullptr);
    EXPECT_EQ(kopieer->text(), QStringLiteral("Kopieer"));

    // With no current entry, the action copies nothing.
    kopieer->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    form->tree()->setCurrentIndex(IndexOf("031"));
    const QRect other = form->tree()->visualRect(IndexOf("04"));
    // A right click over 04 opens the menu without moving the current entry off 031.
    QTest::mouseClick(form->tree()->viewport(), Qt::RightButton, {}, other.center());
    // The menu the right click opened is shut before the action is triggered directly.
    Control<QMenu>("PopupMenu1")->close();
    kopieer->trigger();
    // Only the current entry is copied, in the same line form as the button uses, and nothing
    // becomes checked.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("031 \tStreken\r\n"));
    EXPECT_FALSE(form->model().tree().AnyChecked());
}

TEST_F(Window, MissingTableIsReportedByNameAndLeavesTheTreeEmpty)
{
    Open();
    ChooseNLSfB0();
    // Index 7 names a table that has no file in the folder set up above.
    Chooser()->setCurrentIndex(7);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The message names the table in quotes and the folder it was looked for in.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("\"NEN2699\"")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Tesloka/tabellen")));
    EXPECT_EQ(form->model().tree().size(), 0);

    // Going back to the placeholder loads nothing and keeps the info address it had.
    const QString infoBefore = form->infoUrl();
    Chooser()->setCurrentIndex(0);
    EXPECT_EQ(form->model().tree().size(), 0);
    EXPECT_EQ(form->infoUrl(), infoBefore);
}

TEST_F(Window, OutsideLinksOpenInTheUsersBrowserPanelPagesStay)
{
    Open();
    const QUrl downloads(QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/downloads"));
    const QUrl notes(QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/Tesloka_releasenotes.html"));
    // An outside address is refused in the panel and handed to the user's browser, which shows up
    // in openedUrls.
    EXPECT_FALSE(form->WVBrowser1NavigationStarting(downloads));
    // The release-notes page may load in the panel.
    EXPECT_TRUE(form->WVBrowser1NavigationStarting(notes));
    EXPECT_EQ(dialogs.openedUrls, std::vector<QUrl>{downloads});

    // Every navigation first takes the page of the chosen table, without showing it.
    ChooseNLSfB0();
    EXPECT_TRUE(form->infoUrl().endsWith(QStringLiteral("/right_panel_Tesloka_nlsfb_info.html")));
    Control<QPushButton>("Button4")->click();
    EXPECT_TRUE(form->infoUrl().endsWith(QStringLiteral("/right_panel_Tesloka_info.html")));
    form->WVBrowser1NavigationStarting(notes);
    EXPECT_TRUE(form->infoUrl().endsWith(QStringLiteral("/right_panel_Tesloka_nlsfb_info.html")));
}

TEST_F(Window, RestoresChoiceAndOptionsAndWritesThemAtClose)
{
    WriteIni("#>D = 1920\r\n#>T = 70\r\n#>L = 110\r\n#>W = 1400\r\n#>H = 820\r\n#>I = 1\r\n"
             "#>S = Ja\r\n#>U = Nee\r\n#>B = Ja\r\n");
    Open();
    // I = 1 restores the first table, which is loaded at start.
    EXPECT_EQ(Chooser()->currentIndex(), 1);
    EXPECT_TRUE(Control<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_EQ(form->size(), QSize(1400, 820));
    // S = Ja shows reserved codes, so 00 is present.
    EXPECT_GE(form->model().tree().FindCode(QStringLiteral("00")), 0);
    EXPECT_TRUE(dialogs.messages.empty());

    Control<QCheckBox>("CheckBox1")->setChecked(false);
    // Unchecking the option reloads the table without the reserved 00.
    EXPECT_EQ(form->model().tree().FindCode(QStringLiteral("00")), -1);
    EXPECT_TRUE(form->close());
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
    // 9 lies past the last of the eight chooser entries, so nothing is selected, nothing is loaded
    // and nothing is reported.
    WriteIni("#>D = 1920\r\n#>I = 9\r\n#>S = Ja\r\n");
    Open();
    EXPECT_EQ(Chooser()->currentIndex(), -1);
    EXPECT_EQ(form->model().tree().size(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Window, ClosesEvenWhenTheSettingsCannotBeWritten)
{
    // A path under /proc cannot be created, so saving fails; closing must still succeed.
    Open(QStringLiteral("/proc/tesloka-none/Tesloka.ini"));
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
}

// available is what the update check answers, answer is the reply given to the offer, and closes
// says whether the window should shut.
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
    // The check runs about a second after showing; waiting 1400 ms leaves margin for it.
    QTest::qWait(1400);

    // Exactly one check is made, to the update file's address.
    EXPECT_EQ(askedUpdate, QStringList{QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/download/Tesloka_update.INF")});
    EXPECT_EQ(dialogs.messages.size(), c.available ? 1u : 0u);
    // Accepting the offer closes the window, which writes the settings file and opens one address.
    EXPECT_EQ(form->isVisible(), !c.closes);
    EXPECT_EQ(QFile::exists(IniPath()), c.closes);
    EXPECT_EQ(dialogs.openedUrls.size(), c.closes ? 1u : 0u);
}

// The generator turns each case's name into the test name suffix, so names must be unique and made
// of letters, digits and underscores.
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
    // Without a display the offscreen platform is used, unless the environment already picks one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object has to exist before the tests make any widget or touch the clipboard.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
