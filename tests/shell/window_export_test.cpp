// "Export naar Excel" and "Kopiëren project" from the window's menu.

#include "window_fixture.h"

#include "estimate_viewer/export/project_export.h"

#include "common/dialogs.h"
#include "estimate_viewer/documents/project_document.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace ramiqo {
namespace {

// This Open does not use OpenFile or the wait window. It sets the current file and runs
// LoadDisplayPass directly, so each export starts from an estimate that is already displayed.
class ExportTest : public testing_support::WindowFixture {
protected:
    MainWindow& Open(const QString& estimate)
    {
        MainWindow& w = Start();
        w.SetCurrentFile(estimate);
        w.LoadDisplayPass();
        return w;
    }

    // Every export path, whether it succeeds, fails or is refused, must leave neither project
    // working file behind.
    void ExpectWorkingFilesGone(const MainWindow& w)
    {
        EXPECT_FALSE(QFile::exists(w.Files().projectHtmlFile));
        EXPECT_FALSE(QFile::exists(w.Files().projectTableFile));
    }

    QString ElementEstimate()
    {
        // TERUGDEEL_HOEVEELHEID and DOORREKEN_HOEVEELHEID on the bundling make this the element
        // estimate the tests treat specially.
        return Write(root.filePath("element.xml"),
                     "<CUF><BEGROTING><BUNDELING CODE=\"1\" OMSCHRIJVING=\"Woning\" TERUGDEEL_HOEVEELHEID=\"2\" "
                     "DOORREKEN_HOEVEELHEID=\"2\"><BEGROTINGSREGEL OMSCHRIJVING=\"a\" HOEVEELHEID=\"1\"/>"
                     "</BUNDELING></BEGROTING></CUF>");
    }

    common::DialogRecorder dialogs;
};

TEST_F(ExportTest, ExcelExportWritesTheWorkbookOpensItAndCleansUp)
{
    MainWindow& w = Open(WriteEstimate("Funderingsplan.xml"));
    const QString target = root.filePath("uit/begroting.xlsx");
    QDir().mkpath(root.filePath("uit"));
    dialogs.fileAnswers.push_back(target);

    Find<QAction>(w, "exportWorkbookAction")->trigger();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const common::FileRequest& ask = dialogs.fileRequests[0];
    EXPECT_EQ(ask.kind, common::FileDialogKind::Save);
    EXPECT_EQ(ask.filter, "Excel files (*.xlsx)|*.xlsx");
    // For root/Funderingsplan.xml, the dialog starts at root/Funderingsplan, the same folder and
    // name without the extension.
    EXPECT_EQ(ask.start, root.filePath("Funderingsplan")) << "next to the estimate, named after it";
    EXPECT_TRUE(ask.confirmOverwrite);
    EXPECT_GT(QFileInfo(target).size(), 0);
    // The workbook is handed to the desktop exactly once, and no message follows when that
    // succeeds.
    EXPECT_EQ(dialogs.openedUrls, std::vector<QUrl>{QUrl::fromLocalFile(target)});
    EXPECT_TRUE(dialogs.messages.empty());
    ExpectWorkingFilesGone(w);
    EXPECT_TRUE(w.centralWidget()->isEnabled());
}

TEST_F(ExportTest, ExcelExportCancelledWritesNothing)
{
    MainWindow& w = Open(ElementEstimate());
    // No fileAnswers are queued, so the file question gets no path, yet elementShares must already
    // be on.
    w.ExportWorkbook();  // the file question is answered with cancel
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(w.PublicationWriters().elementShares) << "switched on before the dialog";
    EXPECT_TRUE(dialogs.openedUrls.empty());
    EXPECT_FALSE(QFile::exists(w.Files().projectHtmlFile));
    EXPECT_TRUE(dialogs.messages.empty()) << "element estimates are exported without a warning";
}

TEST_F(ExportTest, ExcelExportAddsTheExtensionAndReportsAFailure)
{
    MainWindow& w = Open(WriteEstimate("plan.xml"));
    // The answer has no extension, so the export writes zonder-extensie.xlsx.
    dialogs.fileAnswers.push_back(root.filePath("zonder-extensie"));
    w.ExportWorkbook();
    EXPECT_TRUE(QFile::exists(root.filePath("zonder-extensie.xlsx")));

    // A folder that does not exist: the error is reported, nothing is opened.
    dialogs.openedUrls.clear();
    // The folder bestaat-niet is never created, so writing fails. Exactly one message names the
    // file, and nothing is opened.
    dialogs.fileAnswers.push_back(root.filePath("bestaat-niet/x.xlsx"));
    w.ExportWorkbook();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("x.xlsx")) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.openedUrls.empty());
    ExpectWorkingFilesGone(w);
}

TEST_F(ExportTest, ProjectCopyPutsTheTableOnTheClipboard)
{
    MainWindow& w = Open(WriteEstimate("plan.xml"));
    Find<QAction>(w, "copyProjectAction")->trigger();

    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The six items are the rows of WriteEstimate's tree below the totals, starting with "21
    // Funderingen".
    ASSERT_EQ(lines.size(), 2 + 6 + 1) << "header, totals, 6 items, and nothing after the last CR LF";
    EXPECT_TRUE(lines[0].startsWith("Code\tOmschrijving\t"));
    EXPECT_TRUE(lines[1].startsWith("\tProject totalen\t"));
    EXPECT_TRUE(lines[2].startsWith("21\tFunderingen\t"));
    EXPECT_TRUE(lines.last().isEmpty());
    // A newline after any character other than CR would match, so every line break must be CR LF.
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Project geplaatst op het klembord");
    ExpectWorkingFilesGone(w);
}

TEST_F(ExportTest, ProjectCopyRefusesAnElementEstimate)
{
    // An element estimate is refused before any pass. The warning text is kElementinfostring, and
    // the clipboard keeps "eerder".
    MainWindow& w = Open(ElementEstimate());
    QGuiApplication::clipboard()->setText("eerder");
    w.CopyProjectToClipboard();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Waarschuwing");
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(kElementinfostring));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "eerder");
    EXPECT_FALSE(QFile::exists(w.Files().projectTableFile)) << "no pass ran";
}

}  // namespace
}  // namespace ramiqo
