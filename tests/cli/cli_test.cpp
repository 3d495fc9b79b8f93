/*
 * Runs the command-line program as a child process on small estimate files and checks its exit
 * status, standard output and standard error exactly. Cli is the only way into the program: each
 * test writes an estimate through ScratchFiles, puts the real paths into the argument list, and
 * compares the returned CliRun. The parameterised suites cover unreadable files and out-of-range
 * numbers (status 2, or 1 for a non-number), results that cannot be written (status 4) and
 * malformed calls (status 1).
 */
#include "cuf/cuf_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace ramiqo {
namespace {

using testing::Cuf;
using testing::ScratchFiles;

// Everything one run leaves behind: status is the process exit code, out and err the full captured
// streams.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Waits up to 60000 ms (one minute) for the program to finish and only then reads both streams, so
// each holds everything written up to that point.
CliRun Cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(RAMIQO_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// One line at the top, chapter 21 with subchapter 21.1 holding a line whose description has an
// encoded newline, and a line in 21 that has only a CODE.
const std::string kEstimate = Cuf(
    "<BEGROTINGSREGEL OMSCHRIJVING=\"Bouwplaats\"/>"
    "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\">"
    "  <BUNDELING CODE=\"21.1\" OMSCHRIJVING=\"Stroken\" DOORREKEN_HOEVEELHEID=\"1\">"
    "    <BEGROTINGSREGEL OMSCHRIJVING=\"Beton&#10;C20/25\"/>"
    "  </BUNDELING>"
    "  <BEGROTINGSREGEL CODE=\"x\"/>"
    "</BUNDELING>");

// The encoded newline in the description is expected as the two characters backslash and n, so
// every node stays on one output line; each level of depth adds two spaces of indent.
TEST(Cli, TreeListsTheLineTree) {
    ScratchFiles files;
    const CliRun r = Cli({"tree", files.Write(kEstimate)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Begroting - Projectgegevens en totalen\n"
              "  001   Bouwplaats\n"
              "  21 Funderingen\n"
              "    21.1 Stroken\n"
              "      001   Beton\\nC20/25\n"
              "    002   x\n");
}

// The number after --chapters limits the depth of the chapter tree (1 gives only 21, 2 adds 21.1);
// options are accepted before or after the path.
TEST(Cli, TreeWithChaptersListsTheChapterTree) {
    ScratchFiles files;
    const QString path = files.Write(kEstimate);
    EXPECT_EQ(Cli({"tree", path, "--chapters", "1"}).out, "Zoekboom\n  21 Funderingen\n");
    EXPECT_EQ(Cli({"tree", "--chapters", "2", path, "--locale", "en_US"}).out,
              "Zoekboom\n  21 Funderingen\n    21.1 Stroken\n");
}

TEST(Cli, LevelsListsLevelListRowsAndElementFlag) {
    ScratchFiles files;
    const CliRun r = Cli({"levels", files.Write(kEstimate), "--locale", "nl_NL"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "level 1: Eén hoofdstuk \n"
              "level 2: Twee hoofdstukken\n"
              "level 3: Niet aanwezig\n"
              "level 4: Niet aanwezig\n"
              "level 5: Niet aanwezig\n"
              "bouwdeel: 2\n"
              "rows: 8\n"
              "3: Regel0\n"
              "4: Titel1\n"
              "5: Titel2\n"
              "6: Regel3\n"
              "7: Regel2\n"
              "element: ja\n");
}

// One file the program must refuse, with the reason line expected after the fixed first line of
// the error.
struct RefusalCase {
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* reason;
};

class CliRefusal : public ::testing::TestWithParam<RefusalCase> {};

// An empty bytes value selects a path that is never written, so the file is missing; both
// subcommands must refuse it the same way and print nothing on standard output.
TEST_P(CliRefusal, PrintsTheMessageAndTheReasonAndExitsWithTwo) {
    ScratchFiles files;
    const QString path = GetParam().bytes.empty() ? files.Path("ontbreekt.xml") : files.Write(GetParam().bytes);
    for (const char* command : {"tree", "levels"}) {
        const CliRun r = Cli({command, path});
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_EQ(r.err, std::string("Xml-bestand is geen correct Cuf bestand\n") + GetParam().reason + "\n") << command;
        EXPECT_EQ(r.out, "") << command;
    }
}

// The two XML cases pin the reported position of the parse error; a character reference to code
// point zero counts as invalid XML.
INSTANTIATE_TEST_SUITE_P(
    Files, CliRefusal,
    ::testing::Values(RefusalCase{"missing", "", "Het bestand bestaat niet."},
                      RefusalCase{"other_root", "<BEGROTING/>", "Het hoofdelement heet BEGROTING in plaats van CUF."},
                      RefusalCase{"broken", "<CUF>\n<BEGROTING></CUF>", "Het bestand is geen geldige XML: regel 2, kolom 14."},
                      RefusalCase{"nul_reference", "<CUF>\n<BEGROTING OMSCHRIJVING=\"voor&#0;achter\"/></CUF>",
                                  "Het bestand is geen geldige XML: regel 2, kolom 30."}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers on the command line are checked against what they can mean before
// anything is computed with them.
struct NumberCase {
    // Used as the test name suffix, so it must be a valid identifier.
    const char* name;
    QStringList args;  // FILE stands for a readable estimate
    int status;
    const char* err;
};

class CliNumbers : public ::testing::TestWithParam<NumberCase> {};

// Only the first line of standard error is compared; if there is no newline, find returns npos,
// npos + 1 wraps to 0, and the empty prefix fails the check.
TEST_P(CliNumbers, OutOfRangeIsRefusedInDutch) {
    ScratchFiles files;
    QStringList args = GetParam().args;
    args.replaceInStrings(QStringLiteral("FILE"), files.Write(kEstimate));
    const CliRun r = Cli(args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), GetParam().err);
    EXPECT_EQ(r.out, "");
}

// Out-of-range numbers give status 2 and are echoed as typed, even past int or long long, while
// text that is not a number ("2x") gives status 1.
INSTANTIATE_TEST_SUITE_P(
    Options, CliNumbers,
    ::testing::Values(
        NumberCase{"chapters_smallest_int", {"tree", "FILE", "--chapters", "-2147483648"}, 2,
                   "--chapters verwacht een getal van 1 tot en met 5, niet -2147483648\n"},
        NumberCase{"chapters_zero", {"tree", "FILE", "--chapters=0"}, 2,
                   "--chapters verwacht een getal van 1 tot en met 5, niet 0\n"},
        NumberCase{"chapters_six", {"tree", "FILE", "--chapters", "6"}, 2,
                   "--chapters verwacht een getal van 1 tot en met 5, niet 6\n"},
        NumberCase{"chapters_past_long_long", {"tree", "FILE", "--chapters", "99999999999999999999"}, 2,
                   "--chapters verwacht een getal van 1 tot en met 5, niet 99999999999999999999\n"},
        NumberCase{"chapters_not_a_number", {"tree", "FILE", "--chapters", "2x"}, 1, "--chapters verwacht een getal\n"},
        NumberCase{"detail_negative", {"detail", "FILE", "-1"}, 2,
                   "het knoopnummer moet een getal vanaf 0 zijn, niet -1\n"},
        NumberCase{"detail_past_int", {"detail", "FILE", "4294967296"}, 2,
                   "het knoopnummer moet een getal vanaf 0 zijn, niet 4294967296\n"},
        NumberCase{"basket_smallest_int", {"basket", "FILE", "1", "-2147483648"}, 2,
                   "het knoopnummer moet een getal vanaf 0 zijn, niet -2147483648\n"},
        NumberCase{"bouwdeel_past_int", {"bouwdeel", "FILE", "2147483648"}, 2,
                   "het knoopnummer moet een getal vanaf 0 zijn, niet 2147483648\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A result that cannot be written: the reason on standard error, exit status 4, whichever
// subcommand was writing.
struct WriteFailureCase {
    // The expected message holds %1, which is replaced by the output path.
    const char* name;
    QStringList args;  // FILE a readable estimate, OUT a path in a folder that does not exist
    const char* err;
};

class CliWriteFailures : public ::testing::TestWithParam<WriteFailureCase> {};

// The output path lies in a folder "ontbreekt" that is never created, so writing must fail;
// rfind(..., 0) == 0 checks that standard error starts with the message.
TEST_P(CliWriteFailures, ExitWithFourAndSayWhy) {
    ScratchFiles files;
    const QString estimate = files.Write(kEstimate);
    const QString out = QFileInfo(estimate).dir().filePath(QStringLiteral("ontbreekt/uit.xlsx"));
    QStringList args = GetParam().args;
    args.replaceInStrings(QStringLiteral("FILE"), estimate);
    args.replaceInStrings(QStringLiteral("OUT"), out);
    const CliRun r = Cli(args);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err.rfind(QString::fromUtf8(GetParam().err).arg(out).toStdString(), 0), 0u) << r.err;
}

// compare gets the same estimate twice; only its workbook output path is unwritable.
INSTANTIATE_TEST_SUITE_P(
    Results, CliWriteFailures,
    ::testing::Values(
        WriteFailureCase{"xlsx", {"xlsx", "FILE", "OUT"}, "Het Excel-bestand %1 kan niet worden geschreven"},
        WriteFailureCase{"compare_workbook", {"compare", "FILE", "FILE", "--xlsx", "OUT"},
                         "Het werkboek %1 kan niet worden geschreven"}),
    [](const auto& info) { return std::string(info.param.name); });

// A wrong node number is a wrong call whatever the file: it is read before the file is.
TEST(Cli, DetailReadsTheNodeNumberBeforeTheFile) {
    // The file does not exist, yet the status is 1 with the number message: a missing file alone
    // would give 2.
    const CliRun r = Cli({"detail", "/bestaat/niet.xml", "twee"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "het knoopnummer is geen getal vanaf 0: twee\n");
}

// No arguments, an unknown subcommand, a missing path, a non-number --chapters and --locale
// without a value each give status 1.
TEST(Cli, WrongCallsExitWithOne) {
    EXPECT_EQ(Cli({}).status, 1);
    EXPECT_EQ(Cli({"onbekend"}).status, 1);
    EXPECT_EQ(Cli({"tree"}).status, 1);
    EXPECT_EQ(Cli({"tree", "a.xml", "--chapters", "veel"}).status, 1);
    EXPECT_EQ(Cli({"tree", "a.xml", "--locale"}).status, 1);
}

// DEMO_ESTIMATE names the bundled example; only the line for level 3 is checked.
TEST(Cli, DemoEstimateOpens) {
    const CliRun r = Cli({"levels", DEMO_ESTIMATE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 3: Drie hoofdstukken"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ramiqo
