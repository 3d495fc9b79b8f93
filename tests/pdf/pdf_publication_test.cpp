// The publication after the save dialog, with a stand-in for the renderer, and the
// command-line publication with the real renderer.

#include "cuf/cuf_fixture.h"
#include "estimate_viewer/documents/pdf_publication.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

using testing::Cuf;
using testing::Open;
using testing::ScratchFiles;

// An estimate with a loose line, and a bundle holding one coded line, plus a project name. The CLI
// test looks for the project name and a line description in the PDF text.
const std::string kEstimate = Cuf(
    "<BEGROTINGSREGEL OMSCHRIJVING=\"Bouwplaats inrichten\" HOEVEELHEID=\"1\" MATERIAALPRIJS=\"250.5\"/>"
    "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\">"
    "  <BEGROTINGSREGEL CODE=\"21.10\" OMSCHRIJVING=\"Stroken storten\" HOEVEELHEID=\"12.5\"/>"
    "</BUNDELING>",
    "<PROJECTGEGEVENS PROJECTNAAM=\"School Zwolle\"/>");

// A bundle carrying DOORREKEN_HOEVEELHEID. The CLI refuses this document with exit code 3.
const std::string kElementEstimate = Cuf(
    "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\" DOORREKEN_HOEVEELHEID=\"2\">"
    "  <BEGROTINGSREGEL OMSCHRIJVING=\"Beton\"/>"
    "</BUNDELING>");

// The order is fixed: orientation, header, footer, load-error handling, the optional logo, then
// the document and the PDF, with every path quoted. The logo value "geen" becomes an unquoted
// "--logo none".
TEST(PdfParameterText, QuotesEveryPathSoSpacesPassIntact)
{
    EXPECT_EQ(PdfParameterText("/t m/CufHeader00.html", "/t m/CufFooter00.html", "/t m/CufProject00.html",
                               "/home/a b/Mijn project.pdf"),
              "-O Landscape --header-html \"/t m/CufHeader00.html\" --footer-html \"/t m/CufFooter00.html\" "
              "--load-error-handling ignore \"/t m/CufProject00.html\" \"/home/a b/Mijn project.pdf\"");
    // The logo setting: an image of the user's (quoted), or none.
    EXPECT_EQ(PdfParameterText("h.html", "f.html", "d.html", "p.pdf", "/mijn map/logo.png"),
              "-O Landscape --header-html \"h.html\" --footer-html \"f.html\" --load-error-handling ignore "
              "--logo \"/mijn map/logo.png\" \"d.html\" \"p.pdf\"");
    EXPECT_EQ(PdfParameterText("h.html", "f.html", "d.html", "p.pdf", "geen"),
              "-O Landscape --header-html \"h.html\" --footer-html \"f.html\" --load-error-handling ignore "
              "--logo none \"d.html\" \"p.pdf\"");
    // Only the directory and the last extension are taken off, so "ZIDErez.v2.xml" becomes
    // "ZIDErez.v2".
    EXPECT_EQ(ProposedPdfName("/data/mijn map/ZIDErez.v2.xml"), "ZIDErez.v2");
    EXPECT_EQ(WithPdfExtension("/home/a/rapport"), "/home/a/rapport.pdf");
    // An extension in capitals is kept as is, and an empty path stays empty.
    EXPECT_EQ(WithPdfExtension("/home/a/rapport.PDF"), "/home/a/rapport.PDF");
    EXPECT_EQ(WithPdfExtension(""), "");
}

// Records what PublishPdf shows the user. waitTexts collects every wait text in order, waitOpen is
// true between WorkStarted and WorkEnded, and windowEnabled follows InputAllowed.
class RecordingObserver : public LoadingObserver {
public:
    void WorkStarted(const QString& text) override
    {
        waitTexts << text;
        waitOpen = true;
    }
    void WorkEnded() override { waitOpen = false; }
    void InputAllowed(bool enabled) override { windowEnabled = enabled; }

    QStringList waitTexts;
    bool waitOpen = false;
    bool windowEnabled = true;
};

// rendererWrites makes the run callback write a PDF. oldPdfPresent places an older PDF at the path
// beforehand. outcome is how the run ends.
struct PublishCase {
    const char* name;
    bool rendererPresent;
    bool rendererWrites;
    bool oldPdfPresent;
    PdfResult expected;
    bool pdfLeft;  // a file at the PDF path afterwards
    RendererOutcome::End outcome = RendererOutcome::End::Ended;
};

class PublishPdfTest : public ::testing::TestWithParam<PublishCase> {};

// Sets up a session, writers with file paths and, per case, a renderer file and an older PDF.
// PublishPdf then runs with the callback below. Afterwards the result, the file at the PDF path
// and the failure text must match the case. In every case the run count must fit, DoPdf must be
// off, the last wait text must be shown and closed, and the window must be enabled again.
TEST_P(PublishPdfTest, ReportsOnlyAPdfThisRunWrote)
{
    const PublishCase& c = GetParam();
    ScratchFiles files;
    auto session = Open(files, kEstimate);
    PublicationOptions options;
    options.htmlFile = files.Path("CufProject00.html");
    options.csvFile = files.Path("CufProject00.csv");
    options.headerFile = files.Path("CufHeader00.html");
    options.footerFile = files.Path("CufFooter00.html");
    ProjectWriters writers(options);
    const QString renderer = files.Path(kPdfRendererName);
    if (c.rendererPresent)
        files.Write("stand-in", kPdfRendererName);
    const QString pdf = files.Path("uit map.pdf");
    if (c.oldPdfPresent) {
        files.Write("%PDF old", "uit map.pdf");
        // Back-dated a day, so the old PDF predates this run.
        QFile(pdf).setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    }

    int runs = 0;
    RecordingObserver observer;
    // PublishPdf hands the program and parameter text to this callback. It checks the exact call:
    // no logo argument, wait shown and window disabled during the run, and the HTML already
    // written in value mode with the header file present. It writes a PDF when the case asks for
    // one and returns the case's outcome, with "kapot" as message only for Failed.
    const auto run = [&](const QString& program, const QString& parameters) -> RendererOutcome {
        ++runs;
        EXPECT_EQ(program, renderer);
        EXPECT_EQ(parameters, PdfParameterText(options.headerFile, options.footerFile, options.htmlFile, pdf));
        EXPECT_TRUE(observer.waitOpen);
        EXPECT_FALSE(observer.windowEnabled);
        // The document the renderer gets is written in value mode: no formulas.
        QFile document(options.htmlFile);
        EXPECT_TRUE(document.open(QIODevice::ReadOnly));
        EXPECT_FALSE(document.readAll().contains("=SOM("));
        EXPECT_TRUE(QFileInfo::exists(options.headerFile));
        if (c.rendererWrites) {
            QFile out(pdf);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write("%PDF-1.4 new");
        }
        return RendererOutcome{c.outcome, c.outcome == RendererOutcome::End::Failed ? "kapot" : ""};
    };

    QString failure;
    EXPECT_EQ(PublishPdf(*session, writers, pdf, renderer, run, &observer, &failure), c.expected);
    EXPECT_EQ(QFileInfo::exists(pdf), c.pdfLeft);
    EXPECT_EQ(failure, c.outcome == RendererOutcome::End::Failed ? "kapot" : "");
    // Without a renderer file the callback is never called.
    EXPECT_EQ(runs, c.rendererPresent ? 1 : 0);
    EXPECT_FALSE(writers.Options().DoPdf);
    // value() gives an empty string on an empty list, so a missing wait text fails the check
    // instead of reading out of range.
    EXPECT_EQ(observer.waitTexts.value(observer.waitTexts.size() - 1), QString::fromUtf8(kPdfWaitText));
    EXPECT_FALSE(observer.waitOpen);
    EXPECT_TRUE(observer.windowEnabled);
}

// A PDF left at the path counts only if this run wrote it. A failed renderer or a missing renderer
// leaves an older file as it was. A cancelled or failed run that wrote its own file has that file
// removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishPdfTest,
    ::testing::Values(PublishCase{"Written", true, true, false, PdfResult::Published, true},
                      PublishCase{"OverwritesOld", true, true, true, PdfResult::Published, true},
                      PublishCase{"RendererFailedOldPdfLeft", true, false, true, PdfResult::NotWritten, true},
                      PublishCase{"RendererFailedNothingThere", true, false, false, PdfResult::NotWritten, false},
                      PublishCase{"RendererMissingOldPdfLeft", false, false, true, PdfResult::RendererMissing, true},
                      // A stopped or failed run that left a file of its own: it goes, an
                      // older file it did not touch stays.
                      PublishCase{"CancelledPartialRemoved", true, true, false, PdfResult::Cancelled, false,
                                  RendererOutcome::End::Cancelled},
                      PublishCase{"CancelledOldPdfKept", true, false, true, PdfResult::Cancelled, true,
                                  RendererOutcome::End::Cancelled},
                      PublishCase{"FailedPartialRemoved", true, true, false, PdfResult::NotWritten, false,
                                  RendererOutcome::End::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is no valid document is refused before any renderer is started. DoPdf is reset and
// the window is left usable, with no wait open.
TEST(PublishPdf, RefusedFileRunsNoRendererAndLeavesTheWindowUsable)
{
    ScratchFiles files;
    EstimateSession session(RegionalSettings::Dutch());
    session.SetCurrentFile(files.Write("<geen cuf/>"));
    PublicationOptions options;
    options.htmlFile = files.Path("CufProject00.html");
    options.csvFile = files.Path("CufProject00.csv");
    ProjectWriters writers(options);
    files.Write("stand-in", kPdfRendererName);
    RecordingObserver observer;
    bool ran = false;
    EXPECT_EQ(PublishPdf(session, writers, files.Path("x.pdf"), files.Path(kPdfRendererName),
                         [&](const QString&, const QString&) { ran = true; return RendererOutcome{}; }, &observer),
              PdfResult::Refused);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(writers.Options().DoPdf);
    EXPECT_TRUE(observer.windowEnabled);
    EXPECT_FALSE(observer.waitOpen);
}

// status stays -1 unless the process exited normally.
struct CliRun {
    int status = -1;
    QString err;
};

// RAMIQO_CLI is a compile-time macro naming the program to start. A PDF run gets up to 180
// seconds.
CliRun Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(RAMIQO_CLI), args);
    p.waitForFinished(180000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Publishes through the command line with the real renderer, then extracts the page text with
// pdftotext in layout mode. \b keeps "1 / 1" from matching the start of "1 / 12".
TEST(CliPdf, PublishesEveryPageWithHeaderAndFooter)
{
    ScratchFiles files;
    const QString pdf = files.Path("mijn publicatie.pdf");
    const CliRun r = Cli({"pdf", files.Write(kEstimate), pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished();
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pagina:\\s+1 / 1\\b"))) << out.toStdString();
    EXPECT_TRUE(out.contains("School Zwolle"));
    EXPECT_TRUE(out.contains("Stroken storten"));
}

// An estimate with DOORREKEN_HOEVEELHEID on a bundle ends with exit code 3, a message naming the
// element estimate, and no PDF file.
TEST(CliPdf, RefusesAnElementEstimate)
{
    ScratchFiles files;
    const QString pdf = files.Path("element.pdf");
    const CliRun r = Cli({"pdf", files.Write(kElementEstimate), pdf});
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.contains("elementen begroting"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

}  // namespace
}  // namespace ramiqo
