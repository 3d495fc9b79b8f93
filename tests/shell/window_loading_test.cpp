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

    void Select(int depthFirstRow)
    {
        const QAbstractItemModel* m = form->TreeView1->model();
        QModelIndex i = m->index(0, 0);
        for (int n = 0; n < depthFirstRow; ++n) {
            if (m->rowCount(i) > 0) {
                i = m->index(0, 0, i);
                continue;
            }
            while (i.isValid() && i.row() + 1 >= m->rowCount(i.parent())) i = i.parent();
            i = m->index(i.row() + 1, 0, i.parent());
        }
        form->TreeView1->setCurrentIndex(i);
    }

    common::DialogRecorder dialogs;
};

TEST_F(LoadingTest, StartUpLoadShowsBothTreesWithoutDocument)
{
    const QString file = WriteEstimate("bin/ZIDErez.xml");
    TMainForm& w = Start();
    w.WaitForm = new TWaitForm(&w);
    w.show();
    EXPECT_TRUE(w.Timer2->isActive());

    w.Timer2Timer();

    EXPECT_FALSE(w.Timer2->isActive()) << "the start-up load runs once";
    EXPECT_EQ(w.Edit1->text(), file);
    EXPECT_EQ(Rows(w.TreeView1), QStringList({"Begroting - Projectgegevens en totalen", "21 Funderingen",
                                                "001   Beton storten", "21.1 Poeren", "001   Poer",
                                                "002   Wapening", "22 Buitenwanden"}));
    EXPECT_EQ(Rows(w.TreeView2), QStringList({"Zoekboom", "21 Funderingen", "22 Buitenwanden"}));
    EXPECT_EQ(w.TreeView1->currentIndex().data().toString(), "Begroting - Projectgegevens en totalen");
    EXPECT_EQ(w.TreeView2->currentIndex().data().toString(), "Zoekboom");
    EXPECT_EQ(w.ComboBox1->count(), 5);
    EXPECT_EQ(w.ComboBox1->currentText(), "Eén hoofdstuk ");
    EXPECT_EQ(w.ComboBox1->itemText(2), "Niet aanwezig");
    EXPECT_EQ(w.StatusText(0), " CUF begroting is gereed");
    EXPECT_FALSE(w.WaitForm->isVisible());
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_TRUE(w.Panel3->isHidden());
    EXPECT_FALSE(QFile::exists(w.detailFile)) << "no document until the user selects a node";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LoadingTest, AcceptedUpdateOfferClosesBeforeReading)
{
    WriteEstimate("bin/ZIDErez.xml");
    TMainForm& w = Start();
    w.show();
    offerUpdate = true;
    dialogs.answers.push_back(QMessageBox::Yes);

    w.Timer2Timer();

    EXPECT_EQ(askedUpdate, w.UpdateUrl);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Update programma");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.TreeView1->model()->rowCount(), 0) << "the estimate is not read any more";
    EXPECT_TRUE(QFile::exists(env.IniFile)) << "closing saved the settings";
}

TEST_F(LoadingTest, ChoosingADepthRebuildsTheChapterTree)
{
    WriteEstimate("bin/ZIDErez.xml");
    TMainForm& w = Start();
    w.Timer2Timer();
    w.SetNivo(1);
    EXPECT_EQ(Rows(w.TreeView2), QStringList({"Zoekboom", "21 Funderingen", "21.1 Poeren", "22 Buitenwanden"}));
}

TEST_F(LoadingTest, MissingStartFileAsksAndCancelLeavesTheWindowEmpty)
{
    TMainForm& w = Start();
    w.WaitForm = new TWaitForm(&w);
    dialogs.answers.push_back(QMessageBox::No);

    w.Timer2Timer();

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
    EXPECT_EQ(w.TreeView1->model()->rowCount(), 0);
    EXPECT_FALSE(w.WaitForm->isVisible()) << "nothing is being read any more";
}

TEST_F(LoadingTest, MissingStartFileDoorgaanOpensTheChosenFile)
{
    const QString chosen = WriteEstimate("data/gekozen.xml");
    TMainForm& w = Start();
    dialogs.answers.push_back(QMessageBox::Yes);
    dialogs.fileAnswers.push_back(chosen);

    w.Timer2Timer();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "xml files (*.xml)|*.xml");
    EXPECT_EQ(w.Session.CurrentFile(), chosen);
    EXPECT_EQ(w.Edit1->text(), chosen);
    EXPECT_EQ(Rows(w.TreeView2).size(), 3);
    EXPECT_TRUE(QFile::exists(w.detailFile)) << "opening a file shows the document of the selection";
}

TEST_F(LoadingTest, CancellingTheOpenDialogKeepsTheCurrentFile)
{
    WriteEstimate("bin/ZIDErez.xml");
    TMainForm& w = Start();
    w.Timer2Timer();
    w.SetNivo(1);
    const QString current = w.Session.CurrentFile();

    w.SelectXML();  // the recorder cancels the file question

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].start, w.OpenDialogFolder());
    EXPECT_EQ(w.Session.CurrentFile(), current);
    EXPECT_EQ(Rows(w.TreeView1).size(), 7);
    EXPECT_EQ(Rows(w.TreeView2).size(), 4) << "the chosen depth stays: nothing was read again";
}

TEST_F(LoadingTest, RefusedFileLeavesNoFileAndAUsableWindow)
{
    const QString bad = Write(root.filePath("data/geen.xml"), "<?xml version=\"1.0\"?><ANDERS/>");
    const QString broken = Write(root.filePath("data/kapot.xml"), "<CUF><BEGROTING>");
    for (const QString& file : {bad, broken}) {
        SCOPED_TRACE(file.toStdString());
        dialogs.messages.clear();
        TMainForm& w = Start({"CUFFILE=" + file});
        w.WaitForm = new TWaitForm(&w);
        w.Timer2Timer();

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith("Xml-bestand is geen correct Cuf bestand\nHet "))
            << dialogs.messages[0].text.toStdString();
        EXPECT_TRUE(w.Session.CurrentFile().isEmpty());
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        EXPECT_EQ(w.StatusText(0), "Selecteer een CUF begroting");
        EXPECT_TRUE(w.centralWidget()->isEnabled());
        EXPECT_FALSE(w.WaitForm->isVisible());
        EXPECT_TRUE(w.Panel3->isHidden());
        EXPECT_EQ(w.TreeView1->model()->rowCount(), 0);
        EXPECT_EQ(w.TreeView2->model()->rowCount(), 0);
    }
}

TEST_F(LoadingTest, SelectingALineRendersItsDocumentAndShowAllRendersAgain)
{
    WriteEstimate("bin/ZIDErez.xml");
    TMainForm& w = Start();
    w.Timer2Timer();

    Select(2);  // 001   Beton storten
    w.ShowInfo();
    const QByteArray few = ReadFile(w.detailFile);
    EXPECT_TRUE(few.contains("Beton storten"));
    EXPECT_TRUE(w.Button3->isEnabled()) << "a line can be collected";
    EXPECT_FALSE(w.Button6->isEnabled());

    w.CheckBox1->click();
    const QByteArray all = ReadFile(w.detailFile);
    EXPECT_GT(all.size(), few.size()) << "every field is written when ticked";
    EXPECT_TRUE(all.contains("Leverancierscode:"));

    Select(3);  // 21.1 Poeren, the building-part level
    w.ShowDocument();
    EXPECT_FALSE(w.Button3->isEnabled());
    EXPECT_TRUE(w.Button6->isEnabled());
    ASSERT_EQ(w._PostRegels.size(), 2u);
    EXPECT_EQ(w._PostRegels[1].OMSCHRIJVING, "Wapening");
}

TEST_F(LoadingTest, ClosingWritesSettingsAndDeletesTheProjectFiles)
{
    const QString file = WriteEstimate("bin/ZIDErez.xml");
    TMainForm& w = Start();
    w.Timer2Timer();
    const QStringList deleted = {w.detailFile, w.projectHtmlFile, w.projectTableFile};
    const QStringList kept = {w.pdfHeaderFile, w.pdfFooterFile};
    for (const QString& f : deleted + kept) Write(f, "x");
    Write(w.basketFile, "x");  // a basket made after start-up stays too

    EXPECT_TRUE(w.close());

    for (const QString& f : deleted) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString& f : kept + QStringList{w.basketFile}) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    const QByteArray ini = ReadFile(env.IniFile);
    EXPECT_TRUE(ini.startsWith("#>D = " + QByteArray::number(TMainForm::DesktopWidth()) + "\r\n#>T = "));
    EXPECT_TRUE(ini.endsWith("#>X = " + file.toUtf8() + "\r\n"));
}

TEST_F(LoadingTest, UnwritableSettingsNeverKeepTheWindowOpen)
{
    Write(root.filePath("config/blokkade"), "een bestand, geen map");
    env.IniFile = root.filePath("config/blokkade/Ramiqo.ini");
    TMainForm& w = Start();
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LoadingTest, SettingsRoundTripThroughARestart)
{
    const QString file = WriteEstimate("data/a.xml");
    {
        TMainForm& w = Start({"CUFFILE=" + file});
        w.show();
        w.move(40, 50);
        w.resize(1500, 800);
        w.Splitter1->setSizes({260, 500});
        w.close();
    }
    TMainForm& again = Start();
    EXPECT_EQ(again.pos(), QPoint(40, 50));
    EXPECT_EQ(again.size(), QSize(1500, 800));
    EXPECT_EQ(again.Session.CurrentFile(), file);
    again.close();  // never shown: the column width read at start is written back
    TMainForm& third = Start();
    third.show();
    EXPECT_EQ(third.Panel5->width(), 260);

    common::SetDesktopWidthForTesting(TMainForm::DesktopWidth() + 1);
    TMainForm& otherDesktop = Start();
    common::SetDesktopWidthForTesting(std::nullopt);
    EXPECT_EQ(otherDesktop.pos(), QPoint(100, 60));
    EXPECT_EQ(otherDesktop.Session.CurrentFile(), root.filePath("bin/ZIDErez.xml")) << "the last file is not reopened";
}

}  // namespace
}  // namespace ramiqo
