// "Export naar Excel" and "Kopiëren project" from the window's menu.

#include "window_fixture.h"

#include "common/dialogs.h"
#include "estimate_viewer/documents/project_document.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace ramiqo {
namespace {

class ExportTest : public testing_support::WindowFixture {
protected:
    TMainForm& Open(const QString& estimate)
    {
        TMainForm& w = Start();
        w.Session.SetCurrentFile(estimate);
        w.LoadDisplayPass();
        return w;
    }

    void ExpectWorkingFilesGone(const TMainForm& w)
    {
        EXPECT_FALSE(QFile::exists(w.projectHtmlFile));
        EXPECT_FALSE(QFile::exists(w.projectTableFile));
    }

    QString ElementEstimate()
    {
        return Write(root.filePath("element.xml"),
                     "<CUF><BEGROTING><BUNDELING CODE=\"1\" OMSCHRIJVING=\"Woning\" TERUGDEEL_HOEVEELHEID=\"2\" "
                     "DOORREKEN_HOEVEELHEID=\"2\"><BEGROTINGSREGEL OMSCHRIJVING=\"a\" HOEVEELHEID=\"1\"/>"
                     "</BUNDELING></BEGROTING></CUF>");
    }

    common::DialogRecorder dialogs;
};

TEST_F(ExportTest, ExcelExportWritesTheWorkbookOpensItAndCleansUp)
{
    TMainForm& w = Open(WriteEstimate("Funderingsplan.xml"));
    const QString target = root.filePath("uit/begroting.xlsx");
    QDir().mkpath(root.filePath("uit"));
    dialogs.fileAnswers.push_back(target);

    w.ExportnaarExcel1->trigger();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const common::FileRequest& ask = dialogs.fileRequests[0];
    EXPECT_EQ(ask.kind, common::FileDialogKind::Save);
    EXPECT_EQ(ask.filter, "Excel files (*.xlsx)|*.xlsx");
    EXPECT_EQ(ask.start, root.filePath("Funderingsplan")) << "next to the estimate, named after it";
    EXPECT_TRUE(ask.confirmOverwrite);
    EXPECT_GT(QFileInfo(target).size(), 0);
    EXPECT_EQ(dialogs.openedUrls, std::vector<QUrl>{QUrl::fromLocalFile(target)});
    EXPECT_TRUE(dialogs.messages.empty());
    ExpectWorkingFilesGone(w);
    EXPECT_TRUE(w.centralWidget()->isEnabled());
}

TEST_F(ExportTest, ExcelExportCancelledWritesNothing)
{
    TMainForm& w = Open(ElementEstimate());
    w.Button8Click();  // the file question is answered with cancel
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(w.PublicationWriters().elementShares) << "switched on before the dialog";
    EXPECT_TRUE(dialogs.openedUrls.empty());
    EXPECT_FALSE(QFile::exists(w.projectHtmlFile));
    EXPECT_TRUE(dialogs.messages.empty()) << "element estimates are exported without a warning";
}

TEST_F(ExportTest, ExcelExportAddsTheExtensionAndReportsAFailure)
{
    TMainForm& w = Open(WriteEstimate("plan.xml"));
    dialogs.fileAnswers.push_back(root.filePath("zonder-extensie"));
    w.Button8Click();
    EXPECT_TRUE(QFile::exists(root.filePath("zonder-extensie.xlsx")));

    // A folder that does not exist: the error is reported, nothing is opened.
    dialogs.openedUrls.clear();
    dialogs.fileAnswers.push_back(root.filePath("bestaat-niet/x.xlsx"));
    w.Button8Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("x.xlsx")) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.openedUrls.empty());
    ExpectWorkingFilesGone(w);
}

TEST_F(ExportTest, ProjectCopyPutsTheTableOnTheClipboard)
{
    TMainForm& w = Open(WriteEstimate("plan.xml"));
    w.Kopirenproject1->trigger();

    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2 + 6 + 1) << "header, totals, 6 items, and nothing after the last CR LF";
    EXPECT_TRUE(lines[0].startsWith("Code\tOmschrijving\t"));
    EXPECT_TRUE(lines[1].startsWith("\tProject totalen\t"));
    EXPECT_TRUE(lines[2].startsWith("21\tFunderingen\t"));
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Project geplaatst op het klembord");
    ExpectWorkingFilesGone(w);
}

TEST_F(ExportTest, ProjectCopyRefusesAnElementEstimate)
{
    TMainForm& w = Open(ElementEstimate());
    QGuiApplication::clipboard()->setText("eerder");
    w.Button5Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Waarschuwing");
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.messages[0].text, w.Elementinfostring);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "eerder");
    EXPECT_FALSE(QFile::exists(w.projectTableFile)) << "no pass ran";
}

}  // namespace
}  // namespace ramiqo
