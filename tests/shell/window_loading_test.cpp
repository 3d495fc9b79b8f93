/*
 * These tests exercise the window's start-up load and file opening. LoadStartFile reads the demo
 * ZIDErez.xml from the program folder unless a CUFFILE= parameter names another file. A missing or
 * refused file ends in a question or error recorded by DialogRecorder and leaves an empty, usable
 * window. Other tests cover the update offer checked before reading, the chapter-depth choice,
 * rendering the selected node into detailFile, and what closing deletes and writes. Settings
 * written at close are read by the next Start, so a later window in the same test sees an earlier
 * one's position, size and file.
 */
#include "window_fixture.h"

#include "common/desktop.h"
#include "common/dialogs.h"
#include "common/paths.h"
#include "estimate_viewer/trees/tree_model.h"
#include "wait_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace ramiqo {
namespace {

class LoadingTest : public testing_support::WindowFixture {
protected:
    // What the two trees show, one "text" per visible row, depth-first.
    static QStringList Rows(QTreeView* view)
    {
        QStringList rows;
        const QAbstractItemModel* m = view->model();
        // std::function lets the lambda call itself. The model is walked, not the view, so rows
        // under collapsed nodes are listed too.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex i = m->index(r, 0, parent);
                rows << i.data().toString();
                walk(i);
            }
        };
        walk({});
        return rows;
    }

    QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // This steps depth-first from the top row, in the same order as Rows. It goes to the first
    // child if there is one; otherwise it climbs to the nearest node with a next sibling and moves
    // to that sibling. Select(2) goes project, "21 Funderingen", "001   Beton storten". Select(3)
    // then moves from that childless line to its sibling "21.1 Poeren".
    void Select(int depthFirstRow)
    {
        const QAbstractItemModel* m = Find<QTreeView>(*window, "lineTree")->model();
        QModelIndex i = m->index(0, 0);
        for (int n = 0; n < depthFirstRow; ++n) {
            if (m->rowCount(i) > 0) {
                i = m->index(0, 0, i);
                continue;
            }
            while (i.isValid() && i.row() + 1 >= m->rowCount(i.parent())) i = i.parent();
            i = m->index(i.row() + 1, 0, i.parent());
        }
        Find<QTreeView>(*window, "lineTree")->setCurrentIndex(i);
    }

    common::DialogRecorder dialogs;
};

TEST_F(LoadingTest, StartUpLoadShowsBothTreesWithoutDocument)
{
    const QString file = WriteEstimate("bin/ZIDErez.xml");
    MainWindow& w = Start();
    w.ShowStartWaitWindow();
    w.show();
    // The start-up timer is running after construction. The test calls LoadStartFile itself
    // instead of waiting for the timer.
    EXPECT_TRUE(Find<QTimer>(w, "startupLoadTimer")->isActive());

    w.LoadStartFile();

    EXPECT_FALSE(Find<QTimer>(w, "startupLoadTimer")->isActive()) << "the start-up load runs once";
    EXPECT_EQ(Find<QLineEdit>(w, "fileEdit")->text(), file);
    // Lines are numbered by position within their bundling, not by CODE: "a1" shows as "001", and
    // the uncoded "Poer" is also "001" in its own bundling.
    EXPECT_EQ(Rows(Find<QTreeView>(w, "lineTree")), QStringList({"Begroting - Projectgegevens en totalen", "21 Funderingen",
                                                "001   Beton storten", "21.1 Poeren", "001   Poer",
                                                "002   Wapening", "22 Buitenwanden"}));
    // At the default depth only the top chapters appear. "21.1 Poeren" is added once depth 1 is
    // chosen.
    EXPECT_EQ(Rows(Find<QTreeView>(w, "chapterTree")), QStringList({"Zoekboom", "21 Funderingen", "22 Buitenwanden"}));
    EXPECT_EQ(Find<QTreeView>(w, "lineTree")->currentIndex().data().toString(), "Begroting - Projectgegevens en totalen");
    EXPECT_EQ(Find<QTreeView>(w, "chapterTree")->currentIndex().data().toString(), "Zoekboom");
    EXPECT_EQ(Find<QComboBox>(w, "levelList")->count(), 5);
    EXPECT_EQ(Find<QComboBox>(w, "levelList")->currentText(), "Eén hoofdstuk ");
    EXPECT_EQ(Find<QComboBox>(w, "levelList")->itemText(2), "Niet aanwezig");
    EXPECT_EQ(w.StatusText(0), " CUF begroting is gereed");
    EXPECT_FALSE(Find<WaitWindow>(w, "waitWindow")->isVisible());
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_TRUE(Find<QLabel>(w, "loadingLabel")->isHidden());
    EXPECT_FALSE(QFile::exists(w.Files().detailFile)) << "no document until the user selects a node";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LoadingTest, AcceptedUpdateOfferClosesBeforeReading)
{
    WriteEstimate("bin/ZIDErez.xml");
    MainWindow& w = Start();
    w.show();
    // offerUpdate makes the fixture's handler report an update. The queued Yes accepts it, so the
    // window closes before reading the estimate.
    offerUpdate = true;
    dialogs.answers.push_back(QMessageBox::Yes);

    w.LoadStartFile();

    EXPECT_EQ(askedUpdate, w.Addresses().updateUrl);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Update programma");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Find<QTreeView>(w, "lineTree")->model()->rowCount(), 0) << "the estimate is not read any more";
    EXPECT_TRUE(QFile::exists(env.settingsFile)) << "closing saved the settings";
}

TEST_F(LoadingTest, ChoosingADepthRebuildsTheChapterTree)
{
    WriteEstimate("bin/ZIDErez.xml");
    MainWindow& w = Start();
    w.LoadStartFile();
    w.ChooseChapterDepth(1);
    EXPECT_EQ(Rows(Find<QTreeView>(w, "chapterTree")), QStringList({"Zoekboom", "21 Funderingen", "21.1 Poeren", "22 Buitenwanden"}));
}

TEST_F(LoadingTest, MissingStartFileAsksAndCancelLeavesTheWindowEmpty)
{
    MainWindow& w = Start();
    w.ShowStartWaitWindow();
    // No ZIDErez.xml exists in bin. No answers the question the way "Annuleren" does, so no file
    // question follows.
    dialogs.answers.push_back(QMessageBox::No);

    w.LoadStartFile();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const common::MessageRequest& q = dialogs.messages[0];
    EXPECT_EQ(q.caption, "Bestand niet gevonden");
    EXPECT_EQ(q.text, "Het geselecteerde bestand " + root.filePath("bin/ZIDErez.xml")
                          + " is niet gevonden, wilt u een nieuw bestand openen ?");
    EXPECT_EQ(q.icon, QMessageBox::Question);
    ASSERT_EQ(q.buttons.size(), 2u);
    EXPECT_EQ(q.buttons[0].caption, "Doorgaan");
    EXPECT_EQ(q.buttons[1].caption, "Annuleren");
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(Find<QTreeView>(w, "lineTree")->model()->rowCount(), 0);
    EXPECT_FALSE(Find<WaitWindow>(w, "waitWindow")->isVisible()) << "nothing is being read any more";
}

TEST_F(LoadingTest, MissingStartFileDoorgaanOpensTheChosenFile)
{
    const QString chosen = WriteEstimate("data/gekozen.xml");
    MainWindow& w = Start();
    // Yes answers "Doorgaan", and the queued path answers the file dialog that follows.
    dialogs.answers.push_back(QMessageBox::Yes);
    dialogs.fileAnswers.push_back(chosen);

    w.LoadStartFile();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "xml files (*.xml)|*.xml");
    EXPECT_EQ(w.Session().CurrentFile(), chosen);
    EXPECT_EQ(Find<QLineEdit>(w, "fileEdit")->text(), chosen);
    // Zoekboom plus the two top chapters gives 3 at the default depth.
    EXPECT_EQ(Rows(Find<QTreeView>(w, "chapterTree")).size(), 3);
    EXPECT_TRUE(QFile::exists(w.Files().detailFile)) << "opening a file shows the document of the selection";
}

TEST_F(LoadingTest, CancellingTheOpenDialogKeepsTheCurrentFile)
{
    WriteEstimate("bin/ZIDErez.xml");
    MainWindow& w = Start();
    w.LoadStartFile();
    w.ChooseChapterDepth(1);
    const QString current = w.Session().CurrentFile();

    w.ChooseAndOpenFile();  // the recorder cancels the file question

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].start, w.OpenDialogFolder());
    EXPECT_EQ(w.Session().CurrentFile(), current);
    EXPECT_EQ(Rows(Find<QTreeView>(w, "lineTree")).size(), 7);
    // Depth 1 gives 4 chapter rows. A re-read would reset to the default depth and give 3.
    EXPECT_EQ(Rows(Find<QTreeView>(w, "chapterTree")).size(), 4) << "the chosen depth stays: nothing was read again";
}

TEST_F(LoadingTest, RefusedFileLeavesNoFileAndAUsableWindow)
{
    const QString bad = Write(root.filePath("data/geen.xml"), "<?xml version=\"1.0\"?><ANDERS/>");
    const QString broken = Write(root.filePath("data/kapot.xml"), "<CUF><BEGROTING>");
    for (const QString& file : {bad, broken}) {
        SCOPED_TRACE(file.toStdString());
        dialogs.messages.clear();
        // CUFFILE= makes the start load read this file instead of the demo. A non-CUF root and
        // truncated XML must both end the same way.
        MainWindow& w = Start({"CUFFILE=" + file});
        w.ShowStartWaitWindow();
        w.LoadStartFile();

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith("Xml-bestand is geen correct Cuf bestand\nHet "))
            << dialogs.messages[0].text.toStdString();
        EXPECT_TRUE(w.Session().CurrentFile().isEmpty());
        EXPECT_TRUE(Find<QLineEdit>(w, "fileEdit")->text().isEmpty());
        EXPECT_EQ(w.StatusText(0), "Selecteer een CUF begroting");
        EXPECT_TRUE(w.centralWidget()->isEnabled());
        EXPECT_FALSE(Find<WaitWindow>(w, "waitWindow")->isVisible());
        EXPECT_TRUE(Find<QLabel>(w, "loadingLabel")->isHidden());
        EXPECT_EQ(Find<QTreeView>(w, "lineTree")->model()->rowCount(), 0);
        EXPECT_EQ(Find<QTreeView>(w, "chapterTree")->model()->rowCount(), 0);
    }
}

TEST_F(LoadingTest, SelectingALineRendersItsDocumentAndShowAllRendersAgain)
{
    WriteEstimate("bin/ZIDErez.xml");
    MainWindow& w = Start();
    w.LoadStartFile();

    Select(2);  // 001   Beton storten
    w.ShowDocument();
    const QByteArray few = ReadFile(w.Files().detailFile);
    EXPECT_TRUE(few.contains("Beton storten"));
    EXPECT_TRUE(Find<QPushButton>(w, "collectLineButton")->isEnabled()) << "a line can be collected";
    EXPECT_FALSE(Find<QPushButton>(w, "copyBuildingPartButton")->isEnabled());

    // Ticking the box re-renders the detail file without another ShowDocument call.
    Find<QCheckBox>(w, "showAllFieldsCheck")->click();
    const QByteArray all = ReadFile(w.Files().detailFile);
    EXPECT_GT(all.size(), few.size()) << "every field is written when ticked";
    EXPECT_TRUE(all.contains("Leverancierscode:"));

    Select(3);  // 21.1 Poeren, the building-part level
    w.ShowDocument();
    EXPECT_FALSE(Find<QPushButton>(w, "collectLineButton")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(w, "copyBuildingPartButton")->isEnabled());
    // The building-part level lists its two lines in order: Poer, then Wapening.
    ASSERT_EQ(w.PartLines().size(), 2u);
    EXPECT_EQ(w.PartLines()[1].OMSCHRIJVING, "Wapening");
}

TEST_F(LoadingTest, ClosingWritesSettingsAndDeletesTheProjectFiles)
{
    const QString file = WriteEstimate("bin/ZIDErez.xml");
    MainWindow& w = Start();
    w.LoadStartFile();
    // The detail and project files are deleted at close. The PDF header and footer are kept, and
    // so is a basket written after start-up.
    const QStringList deleted = {w.Files().detailFile, w.Files().projectHtmlFile, w.Files().projectTableFile};
    const QStringList kept = {w.Files().pdfHeaderFile, w.Files().pdfFooterFile};
    for (const QString& f : deleted + kept) Write(f, "x");
    Write(w.Files().basketFile, "x");  // a basket made after start-up stays too

    EXPECT_TRUE(w.close());

    for (const QString& f : deleted) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString& f : kept + QStringList{w.Files().basketFile}) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    const QByteArray ini = ReadFile(env.settingsFile);
    // The settings begin with the desktop width as "#>D" and end with the last file as "#>X", with
    // CR LF line ends.
    EXPECT_TRUE(ini.startsWith("#>D = " + QByteArray::number(common::DesktopWidth()) + "\r\n#>T = "));
    EXPECT_TRUE(ini.endsWith("#>X = " + file.toUtf8() + "\r\n"));
}

TEST_F(LoadingTest, UnwritableSettingsNeverKeepTheWindowOpen)
{
    // A plain file where the config folder's child should be makes the settings path impossible to
    // create, yet close still succeeds silently.
    Write(root.filePath("config/blokkade"), "een bestand, geen map");
    env.settingsFile = root.filePath("config/blokkade/Ramiqo.ini");
    MainWindow& w = Start();
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LoadingTest, SettingsRoundTripThroughARestart)
{
    const QString file = WriteEstimate("data/a.xml");
    {
        MainWindow& w = Start({"CUFFILE=" + file});
        w.show();
        // Position, size and splitter sizes set here are written at close and read by the next
        // Start.
        w.move(40, 50);
        w.resize(1500, 800);
        Find<QSplitter>(w, "treeSplitter")->setSizes({260, 500});
        w.close();
    }
    MainWindow& again = Start();
    EXPECT_EQ(again.pos(), QPoint(40, 50));
    EXPECT_EQ(again.size(), QSize(1500, 800));
    EXPECT_EQ(again.Session().CurrentFile(), file);
    again.close();  // never shown: the column width read at start is written back
    MainWindow& third = Start();
    third.show();
    // The chapter panel gets the 260 from the first splitter entry, carried through the unshown
    // second window's close.
    EXPECT_EQ(Find<QWidget>(third, "chapterPanel")->width(), 260);

    // The stored desktop width no longer matches, so the stored placement and last file are
    // ignored. The position becomes (100, 60), and the start file reverts to the demo.
    common::SetDesktopWidthForTesting(common::DesktopWidth() + 1);
    MainWindow& otherDesktop = Start();
    common::SetDesktopWidthForTesting(std::nullopt);
    EXPECT_EQ(otherDesktop.pos(), QPoint(100, 60));
    EXPECT_EQ(otherDesktop.Session().CurrentFile(), root.filePath("bin/ZIDErez.xml")) << "the last file is not reopened";
}

}  // namespace
}  // namespace ramiqo
