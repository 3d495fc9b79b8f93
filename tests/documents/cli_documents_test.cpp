// ramiqo-cli detail and project, as a user or script calls them.

#include "fixtures.h"

#include "estimate_viewer/documents/detail_document.h"

#include <QProcess>

namespace ramiqo::testing {
namespace {

// Holds one finished run of the command-line tool: its exit status, its standard output and its
// standard error.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the executable named by RAMIQO_CLI with the given arguments and waits up to sixty seconds.
// Both output streams are read only after the process has ended.
CliRun Cli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(RAMIQO_CLI), args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// One title with two lines, "a" with a quantity and "b" without. In depth-first order this gives
// node 0 the project, node 1 the title, node 2 "a" and node 3 "b".
const QString kBody = QStringLiteral(
    "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"Ruwbouw\"><BEGROTINGSREGEL OMSCHRIJVING=\"a\" HOEVEELHEID=\"2\"/>"
    "<BEGROTINGSREGEL OMSCHRIJVING=\"b\"/></BUNDELING>");

TEST(CliDetail, PageOfANodeInTreeOrder)
{
    Estimate estimate(kBody);
    const QString file = estimate.Session().CurrentFile();
    const CliRun part = Cli({"detail", file, "1", "--locale", "nl_NL"});
    EXPECT_EQ(part.status, 0) << part.err.toStdString();
    const DetailSelection selection = SelectionOf(*estimate.Session().LineTree().DepthFirst()[1]);
    // The tool's output must match, byte for byte, the page built in-process for the same
    // selection without show-all.
    EXPECT_EQ(part.out, BuildDetailDocument(estimate.Session(), &selection, false).bytes);
    EXPECT_TRUE(part.out.contains("<span class=\"Stijl2\">002</span></td><td><span class=\"Stijl1\">b</span>"));

    // --all shows every label, including the empty supplier code of line "a" at index 2.
    const CliRun all = Cli({"detail", file, "2", "--all"});
    EXPECT_EQ(all.status, 0);
    EXPECT_TRUE(all.out.contains("<span class=\"Stijl2\">Leverancierscode:</span>"));

    // An index past the last node and a non-numeric index both exit with 1. A missing file exits
    // with 2 and prints two fixed messages on standard error.
    EXPECT_EQ(Cli({"detail", file, "9"}).status, 1);
    EXPECT_EQ(Cli({"detail", file, "x"}).status, 1);
    const CliRun refused = Cli({"detail", estimate.File(QStringLiteral("bestaat-niet.xml")), "0"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "Xml-bestand is geen correct Cuf bestand\nHet bestand bestaat niet.\n");
}

TEST(CliProject, WritesTheFilesAsTheNamedCallerDoes)
{
    Estimate estimate(kBody, QStringLiteral("PROJECTNAAM=\"Villa\""));
    const QString file = estimate.Session().CurrentFile();
    const QString html = estimate.File(QStringLiteral("p.html"));
    const QString csv = estimate.File(QStringLiteral("p.csv"));
    const QString header = estimate.File(QStringLiteral("h.html"));
    // Each caller writes the same three files. Every caller except pdf puts the =SOM(T4:T5)
    // formula in row 3 of the document, and the CSV always has five lines.
    for (const char* caller : {"copy", "excel", "pdf"}) {
        SCOPED_TRACE(caller);
        const CliRun run = Cli({"project", file, "--html", html, "--csv", csv, "--header", header, "--for", caller});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList document = Lines(ReadAll(html));
        const bool formulas = QString::fromUtf8(caller) != QLatin1StringView("pdf");
        EXPECT_EQ(CellTexts(DocumentRow(document, 3)).contains(QStringLiteral("=SOM(T4:T5) ")), formulas);
        EXPECT_EQ(Lines(ReadAll(csv)).size(), 5);
        EXPECT_TRUE(ReadAll(header).contains(">Villa</span>"));
    }
    const CliRun comments = Cli({"project", file, "--html", html, "--csv", csv, "--comments"});
    EXPECT_EQ(comments.status, 0);
    EXPECT_TRUE(ReadAll(html).contains("<th class=\"th1\"><span>Commentaar</span></th>"));

    // A missing --csv and an unknown caller both exit with 1. An output path inside a missing
    // directory exits with 4 and names that path on standard error.
    EXPECT_EQ(Cli({"project", file, "--html", html}).status, 1);
    EXPECT_EQ(Cli({"project", file, "--html", html, "--csv", csv, "--for", "word"}).status, 1);
    const CliRun unwritable = Cli({"project", file, "--html", estimate.File(QStringLiteral("nee/p.html")), "--csv", csv});
    EXPECT_EQ(unwritable.status, 4);
    EXPECT_TRUE(unwritable.err.contains("nee/p.html"));
}

// An element estimate, marked by DOORREKEN_HOEVEELHEID, is refused with status 3 for pdf and copy.
// For excel it is accepted and gets the per-unit quantity column.
TEST(CliProject, ElementEstimateOnlyForTheSpreadsheet)
{
    Estimate estimate(QStringLiteral("<BUNDELING CODE=\"1\" OMSCHRIJVING=\"E\" DOORREKEN_HOEVEELHEID=\"2\"/>"));
    const QString file = estimate.Session().CurrentFile();
    const QString html = estimate.File(QStringLiteral("p.html"));
    const QString csv = estimate.File(QStringLiteral("p.csv"));
    for (const char* caller : {"pdf", "copy"}) {
        const CliRun run = Cli({"project", file, "--html", html, "--csv", csv, "--for", caller});
        EXPECT_EQ(run.status, 3) << caller;
        EXPECT_TRUE(run.err.startsWith("Het gekozen CUF bevat een elementen begroting.")) << caller;
    }
    const CliRun excel = Cli({"project", file, "--html", html, "--csv", csv, "--for", "excel"});
    EXPECT_EQ(excel.status, 0);
    EXPECT_TRUE(ReadAll(html).contains("<span>Hoev/eenh</span>"));
}

}  // namespace
}  // namespace ramiqo::testing
