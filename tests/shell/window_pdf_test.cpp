// "Publiceren naar PDF" (publishPdfButton), with a stand-in renderer in the program folder.

#include "window_fixture.h"

#include "estimate_viewer/export/project_export.h"

#include "common/dialogs.h"
#include "wait_form.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>

namespace ramiqo {
namespace {

// A plain estimate with one BEGROTINGSREGEL directly under BEGROTING and no BUNDELING, so
// publishing goes ahead.
const QByteArray kEstimate =
    "<?xml version=\"1.0\"?><CUF><PROJECTGEGEVENS PROJECTNAAM=\"School\"/><BEGROTING>"
    "<BEGROTINGSREGEL OMSCHRIJVING=\"Bouwplaats\" HOEVEELHEID=\"1\"/></BEGROTING></CUF>";
// A BUNDELING that carries DOORREKEN_HOEVEELHEID; the element test asserts that
// Session().IsElement() is true for this file, which is the case that refuses publishing.
const QByteArray kElementEstimate =
    "<?xml version=\"1.0\"?><CUF><PROJECTGEGEVENS/><BEGROTING>"
    "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\" DOORREKEN_HOEVEELHEID=\"2\">"
    "<BEGROTINGSREGEL OMSCHRIJVING=\"Beton\"/></BUNDELING></BEGROTING></CUF>";

// Records its arguments and writes the PDF it is asked for, as the renderer does.
const QByteArray kStandInRenderer =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.txt\"\n"
    "for last; do :; done\n"
    "printf '%%PDF-1.4\\n' > \"$last\"\n";

class PublishTest : public testing_support::WindowFixture {
protected:
    // The estimate is written under a name with a space and the display pass is run, so the
    // session knows the file and its kind before PublishProjectPdf is called.
    MainWindow& Loaded(const QByteArray& estimate)
    {
        MainWindow& w = Start();
        w.SetCurrentFile(Write(root.filePath("data/Mijn begroting.xml"), estimate));
        w.LoadDisplayPass();
        return w;
    }
    void InstallRenderer()
    {
        const QString path = Write(root.filePath("bin/ramiqo-pdf"), kStandInRenderer);
        // Write leaves an ordinary file, and the owner execute bit is added so the shell script
        // can be started as a program.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    QStringList RendererArguments()
    {
        QFile f(root.filePath("bin/arguments.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // There is one argument per line, and SkipEmptyParts drops the empty piece after the final
        // newline.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// Follows a publication end to end: a question for the target path, the renderer run with the
// expected arguments, the PDF opened, no message shown, working files removed, and the window
// released again.
TEST_F(PublishTest, PublishesOpensThePdfAndCleansUp)
{
    InstallRenderer();
    MainWindow& w = Loaded(kEstimate);
    // The detail file exists before publishing, so the checks afterwards can show that only the
    // project HTML and table files are removed.
    Write(w.Files().detailFile, "detail");
    common::DialogRecorder dialogs;
    // The chosen name has no extension and its folder name has a space: "uit map/rapport" reaches
    // the renderer and the opened URL as "uit map/rapport.pdf", so the window appends the suffix.
    const QString pdf = root.filePath("uit map/rapport");
    QDir().mkpath(root.filePath("uit map"));
    dialogs.fileAnswers.push_back(pdf);

    w.PublishProjectPdf();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "PDF files (*.pdf)|*.pdf");
    // The dialog starts in the estimate's own folder with the estimate's base name, without
    // ".xml".
    EXPECT_EQ(dialogs.fileRequests[0].start, root.filePath("data/Mijn begroting")) << "next to the estimate";
    EXPECT_EQ(RendererArguments(), (QStringList{"-O", "Landscape", "--header-html", w.Files().pdfHeaderFile,
                                                "--footer-html", w.Files().pdfFooterFile, "--load-error-handling",
                                                "ignore", w.Files().projectHtmlFile, pdf + ".pdf"}));
    EXPECT_EQ(dialogs.openedUrls, (std::vector<QUrl>{QUrl::fromLocalFile(pdf + ".pdf")}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(QFileInfo::exists(w.Files().projectHtmlFile));
    EXPECT_FALSE(QFileInfo::exists(w.Files().projectTableFile));
    EXPECT_TRUE(QFileInfo::exists(w.Files().detailFile)) << "the detail document stays";
    EXPECT_FALSE(w.PublishingPdf());
    EXPECT_TRUE(w.centralWidget()->isEnabled());
}

// An element estimate gets a warning, and neither the file dialog nor the renderer is started.
TEST_F(PublishTest, ElementEstimateIsRefusedBeforeTheDialog)
{
    InstallRenderer();
    MainWindow& w = Loaded(kElementEstimate);
    ASSERT_TRUE(w.Session().IsElement());
    common::DialogRecorder dialogs;

    w.PublishProjectPdf();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Waarschuwing");
    // The warning text must equal the shared kElementinfostring constant byte for byte.
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(kElementinfostring));
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_TRUE(RendererArguments().isEmpty());
}

TEST_F(PublishTest, CancelledDialogRunsNothing)
{
    InstallRenderer();
    MainWindow& w = Loaded(kEstimate);
    common::DialogRecorder dialogs;  // no answer queued: cancelled

    w.PublishProjectPdf();

    // The dialog was asked once, and its empty answer ends the run before any renderer or viewer
    // is started.
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(RendererArguments().isEmpty());
    EXPECT_TRUE(dialogs.openedUrls.empty());
    EXPECT_FALSE(w.PublishingPdf());
}

// An old file of the chosen name is not passed off as the new publication.
TEST_F(PublishTest, MissingRendererOpensNoOldPdfAndSaysSo)
{
    // No renderer is installed here, so bin/ramiqo-pdf does not exist; an existing "oud.pdf" is
    // chosen as the target and must not be opened.
    MainWindow& w = Loaded(kEstimate);
    const QString pdf = Write(root.filePath("oud.pdf"), "%PDF old");
    common::DialogRecorder dialogs;
    dialogs.fileAnswers.push_back(pdf);

    w.PublishProjectPdf();

    EXPECT_TRUE(dialogs.openedUrls.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The failure message names the tool, so the user can tell what could not be started.
    EXPECT_TRUE(dialogs.messages[0].text.contains("ramiqo-pdf"));
    // The project HTML is removed on this failure path as well.
    EXPECT_FALSE(QFileInfo::exists(w.Files().projectHtmlFile));
    EXPECT_FALSE(w.PublishingPdf());
}

// Renderers that do not end well: the wait window shows their progress and offers
// "Annuleren"; whatever they leave at the PDF path is removed, a failure is told, and the
// window is usable again.
struct EndCase {
    // name is used as the test's suffix by the name generator of the instantiation.
    const char* name;
    const char* script;      // the stand-in renderer, after it wrote half a PDF
    bool pressCancel;        // "Annuleren" (Escape) once progress shows
    const char* messagePart; // empty: no message
};

// Each case runs the whole publication with its own renderer script and checks the same end state.
class PublishEndTest : public PublishTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PublishEndTest, LeavesNoPartialPdfAndAUsableWindow)
{
    const EndCase& c = GetParam();
    // Every script first writes "%PDF-1.4 half" to its last argument and prints "progress 3 40",
    // then runs the case's tail, so every case leaves a partial file behind that the window must
    // remove.
    const QString path = Write(root.filePath("bin/ramiqo-pdf"),
                               QByteArray("#!/bin/sh\nfor last; do :; done\nprintf '%%PDF-1.4 half' > \"$last\"\n"
                                          "echo 'progress 3 40'\n")
                                   + c.script + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    MainWindow& w = Loaded(kEstimate);
    common::DialogRecorder dialogs;
    const QString pdf = root.filePath("rapport.pdf");
    dialogs.fileAnswers.push_back(pdf);

    // -1 stays in place if the bar never reached the value 3.
    int shownDone = -1;
    int shownTotal = -1;
    QTimer press;
    // The timer can only fire while PublishProjectPdf is handling events, so the checks after the
    // call show that the wait keeps the event loop running.
    press.setInterval(100);
    QObject::connect(&press, &QTimer::timeout, [&] {
        QProgressBar* bar = WaitWindowOf(w) ? WaitWindowOf(w)->findChild<QProgressBar*>() : nullptr;
        // It waits until the bar shows the 3 from "progress 3 40"; before that, the wait window or
        // its bar may not exist yet.
        if (!bar || bar->value() != 3)
            return;
        shownDone = bar->value();
        shownTotal = bar->maximum();
        // Stopping first makes Escape be sent at most once.
        press.stop();
        if (c.pressCancel) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Escape on the wait window counts as "Annuleren"; the cancel case's script waits on
            // its input and exits with 3 when it reads a "stop" line.
            QCoreApplication::sendEvent(Find<WaitWindow>(w, "waitWindow"), &escape);
        }
    });
    press.start();

    w.PublishProjectPdf();

    if (c.pressCancel) {
        // Value and maximum are only checked when cancelling, because the other scripts may finish
        // before the timer ever sees the bar.
        EXPECT_EQ(shownDone, 3);
        EXPECT_EQ(shownTotal, 40);
    }
    // Whatever half PDF the renderer left is gone in every case.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(dialogs.openedUrls.empty());
    // An empty messagePart means that no message may be shown at all.
    if (*c.messagePart) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.contains(QString::fromUtf8(c.messagePart)))
            << dialogs.messages[0].text.toStdString();
    } else {
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    // The wait window may be destroyed or only hidden; either way it must not stay visible.
    EXPECT_FALSE(WaitWindowOf(w) && WaitWindowOf(w)->isVisible());
    EXPECT_FALSE(w.PublishingPdf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PublishEndTest,
    ::testing::Values(
        EndCase{"CancelledByTheUser", "while read line; do [ \"$line\" = stop ] && exit 3; done", true, ""},
        EndCase{"RendererDies", "sleep 1; kill -KILL $$", false, "onverwacht gestopt"},
        EndCase{"RendererFails", "echo 'Het document is niet te lezen: x' >&2; exit 1", false,
                "Het document is niet te lezen"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ramiqo
