/*
 * Runs EstimateSession passes over small CUF files written to a scratch folder, and checks both
 * what the passes leave behind and what they report. A display pass, RunPass(false), fills the row
 * table and the line tree, and a successful one is followed by BuildChapterTree. A publication
 * pass, RunPass(true), builds no tree; it drives the CSV and HTML writers of a DocumentSink
 * instead. The observer classes here record LoadingObserver calls in order, so tests can check the
 * sequence as well as the content. A session is reused by calling SetCurrentFile and RunPass
 * again, and rows from an earlier pass stay in the table.
 */
#include "cuf/cuf_fixture.h"

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

using testing::Cuf;
using testing::Lines;
using testing::Open;
using testing::ScratchFiles;

// Starts at row 3 because an estimate without content already ends there, so only the rows a pass
// writes are listed, each by its kind text.
std::vector<std::string> Kinds(const EstimateSession& s) {
    std::vector<std::string> out;
    for (int row = 3; row < s.RowsEnd(); ++row) out.push_back(s.Rows()[static_cast<size_t>(row)].Kind.toStdString());
    return out;
}

using Strings = std::vector<std::string>;

TEST(LoadingPass, NumbersLinesAndRecordsRowKindsInDocumentOrder) {
    ScratchFiles files;
    auto s = Open(files, Cuf("<BEGROTINGSREGEL OMSCHRIJVING=\"a\"/>"
                             "<BUNDELING CODE=\"A\" OMSCHRIJVING=\"Hoofdstuk\">"
                             "  <BEGROTINGSREGEL OMSCHRIJVING=\"b\"/>"
                             "  <BUNDELING CODE=\"B\" OMSCHRIJVING=\"Paragraaf\">"
                             "    <BEGROTINGSREGEL OMSCHRIJVING=\"c\"/><BEGROTINGSREGEL OMSCHRIJVING=\"d\"/>"
                             "  </BUNDELING>"
                             "  <BEGROTINGSREGEL OMSCHRIJVING=\"e\"/>"
                             "</BUNDELING>"
                             "<BEGROTINGSREGEL OMSCHRIJVING=\"f\"/>"));
    // The line counter restarts at each bundling that has a code and is not restored when a
    // bundling closes. So b is 001 in A, c and d are 001 and 002 in B, and e and f go on with 003
    // and 004.
    EXPECT_EQ(Lines(s->LineTree()), (Strings{"Begroting - Projectgegevens en totalen", "  001   a", "  A Hoofdstuk",
                                             "    001   b", "    B Paragraaf", "      001   c", "      002   d",
                                             "    003   e", "  004   f"}));
    // A bundling opens a TitelN row at its depth N, a line inside it is RegelN, and a line outside
    // any bundling is Regel0.
    EXPECT_EQ(Kinds(*s), (Strings{"Regel0", "Titel1", "Regel2", "Titel2", "Regel3", "Regel3", "Regel2", "Regel0"}));
    // Eight rows after the three leading ones give 11; the deepest bundling, B, sets
    // BuildingPartLevel to 2.
    EXPECT_EQ(s->RowsEnd(), 11);
    EXPECT_EQ(s->BuildingPartLevel(), 2);
}

TEST(LoadingPass, EmptyEstimateHasOnlyTheRoot) {
    ScratchFiles files;
    auto s = Open(files, Cuf(""));
    EXPECT_EQ(Lines(s->LineTree()), Strings{"Begroting - Projectgegevens en totalen"});
    EXPECT_EQ(Lines(s->ChapterTree()), Strings{"Zoekboom"});
    // With no bundling, each of the five level entries is the absent text, yet the index still
    // points at the first.
    EXPECT_EQ(s->LevelEntries(), QStringList(5, "Niet aanwezig"));
    EXPECT_EQ(s->LevelIndex(), 0);
    EXPECT_EQ(s->BuildingPartLevel(), 0);
    EXPECT_EQ(s->RowsEnd(), 3);
}

TEST(LoadingPass, CufWithoutProjectDataOrEstimateOpens) {
    ScratchFiles files;
    // A root with no PROJECTGEGEVENS and no BEGROTING still opens, keeps its file and leaves every
    // project field at its default.
    auto s = Open(files, "<CUF/>");
    EXPECT_FALSE(s->CurrentFile().isEmpty());
    EXPECT_EQ(s->ProjectInfo(), ProjectData{});
    EXPECT_EQ(s->RowsEnd(), 3);
}

TEST(LoadingPass, FillsProjectDataAndGrandTotals) {
    ScratchFiles files;
    auto s = Open(files, "<CUF><PROJECTGEGEVENS CUF_VERSIE=\"3\" PROJECTNAAM=\"Villa\" VRIJE_TEKST=\"€ 5\" "
                         "omschrijving=\"x\"/><BEGROTING UREN=\"12.5\" OVERIGE_KOSTEN=\"7\"/></CUF>");
    EXPECT_EQ(s->ProjectInfo().CUF_VERSIE, "3");
    EXPECT_EQ(s->ProjectInfo().PROJECTNAAM, "Villa");
    EXPECT_EQ(s->ProjectInfo().VRIJE_TEKST, QString::fromUtf8("€ 5"));
    // Figures are kept as the file wrote them, with a point and no reformatting; an attribute
    // absent from the file reads as an empty text.
    EXPECT_EQ(s->ProjectInfo().UREN, "12.5");
    EXPECT_EQ(s->ProjectInfo().OVERIGE_KOSTEN, "7");
    EXPECT_EQ(s->ProjectInfo().LOONKOSTEN, "");
}

struct TextCase {
    const char* name;
    std::string begroting;
    Strings lines;  // line tree below the root
};

// Makes gtest print a failing case by its name instead of its members, which for numbers_past_999
// run to a thousand elements.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TreeTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(TreeTexts, FollowTheNamingRules) {
    ScratchFiles files;
    auto s = Open(files, Cuf(GetParam().begroting));
    Strings lines = Lines(s->LineTree());
    // Drops the root line, which every case shares.
    lines.erase(lines.begin());
    EXPECT_EQ(lines, GetParam().lines);
}

// A bundling shows its code and description, its description alone when it has no code, or a fixed
// placeholder. A line shows a three-digit number, three spaces and its description, its code when
// the description is empty, or a placeholder. A nested line with an empty description and no
// nonzero figure is left out, while a top-level one is kept; figures written as 0 or 0.00 count as
// none. Elements of other names are skipped with all they hold, but a prefixed BEGROTINGSREGEL is
// taken by its local name. From 1000 on, the number grows to four digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeTexts,
    ::testing::Values(
        TextCase{"code_and_description", "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\"/>", {"  21 Funderingen"}},
        TextCase{"code_without_description", "<BUNDELING CODE=\"21\"/>", {"  21"}},
        // Never the text of the node made just before it.
        TextCase{"no_code_uses_description",
                 "<BEGROTINGSREGEL OMSCHRIJVING=\"a\"/><BUNDELING OMSCHRIJVING=\"Diversen\"/>",
                 {"  001   a", "  Diversen"}},
        TextCase{"no_code_no_description",
                 "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"Een\"/><BUNDELING/>",
                 {"  1 Een", "  (bundeling zonder code en omschrijving)"}},
        TextCase{"no_code_keeps_numbering",
                 "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"Een\"><BEGROTINGSREGEL/><BUNDELING><BEGROTINGSREGEL/></BUNDELING></BUNDELING>",
                 {"  1 Een", "    001   (regel zonder omschrijving)", "    (bundeling zonder code en omschrijving)",
                  "      002   (regel zonder omschrijving)"}},
        TextCase{"line_without_description_any_depth",
                 "<BEGROTINGSREGEL/><BUNDELING CODE=\"1\" OMSCHRIJVING=\"x\"><BEGROTINGSREGEL CODE=\"c\"/></BUNDELING>",
                 {"  001   (regel zonder omschrijving)", "  1 x", "    001   c"}},
        TextCase{"empty_description_top_level_is_taken", "<BEGROTINGSREGEL OMSCHRIJVING=\"\"/>",
                 {"  001   (regel zonder omschrijving)"}},
        // A line that costs something is never dropped for want of a description.
        TextCase{"empty_description_nested_with_figures_is_kept",
                 "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"x\"><BEGROTINGSREGEL CODE=\"1.01\" OMSCHRIJVING=\"\" HOEVEELHEID=\"2\"/>"
                 "<BEGROTINGSREGEL OMSCHRIJVING=\"\" MATERIAALPRIJS=\"12,5\"/>"
                 "<BEGROTINGSREGEL OMSCHRIJVING=\"\" HOEVEELHEID=\"0\" UUR_NORM=\"0.00\"/></BUNDELING>",
                 {"  1 x", "    001   1.01", "    002   (regel zonder omschrijving)"}},
        TextCase{"empty_description_nested_is_skipped",
                 "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"x\"><BEGROTINGSREGEL OMSCHRIJVING=\"\"/>"
                 "<BEGROTINGSREGEL OMSCHRIJVING=\"y\"/></BUNDELING>",
                 {"  1 x", "    001   y"}},
        TextCase{"other_content_is_ignored",
                 "tekst<!-- c --><OVERIG/><b:BEGROTINGSREGEL xmlns:b=\"urn:b\" OMSCHRIJVING=\"p\"/>"
                 "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"x\"><VREEMD><BEGROTINGSREGEL/></VREEMD></BUNDELING>",
                 {"  001   p", "  1 x"}},
        TextCase{"file_order_not_sorted",
                 "<BUNDELING CODE=\"22\" OMSCHRIJVING=\"Buitenwanden\"/><BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\"/>",
                 {"  22 Buitenwanden", "  21 Funderingen"}},
        TextCase{"numbers_past_999",
                 [] { std::string s; for (int i = 0; i < 1000; ++i) s += "<BEGROTINGSREGEL/>"; return s; }(),
                 [] { Strings l; for (int i = 1; i <= 1000; ++i) { auto t = std::to_string(i); l.push_back("  " + std::string(t.size() < 3 ? 3 - t.size() : 0, '0') + t + "   (regel zonder omschrijving)"); } return l; }()}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing below level 5 is lost: deeper bundlings show as level 5 and their
// lines are taken like any other; the level list keeps its five entries.
TEST(LoadingPass, LevelFiveContentAndDeeperBundlingsAreRead) {
    ScratchFiles files;
    std::string b = "<BEGROTINGSREGEL OMSCHRIJVING=\"x\"/>";
    std::string nested = "<BUNDELING CODE=\"6\" OMSCHRIJVING=\"zes\"/><BEGROTINGSREGEL OMSCHRIJVING=\"in vijf\"/>";
    // Built from the inside out. Level 5 holds bundling 6 and a line, and each outer level wraps
    // the text built so far and adds a line x after it, so levels 4 to 1 each end with one line.
    for (int level = 5; level >= 1; --level)
        nested = "<BUNDELING CODE=\"" + std::to_string(level) + "\" OMSCHRIJVING=\"n\">" + nested +
                 (level < 5 ? b : "") + "</BUNDELING>";
    auto s = Open(files, Cuf(nested));
    EXPECT_EQ(Lines(s->LineTree()),
              (Strings{"Begroting - Projectgegevens en totalen", "  1 n", "    2 n", "      3 n", "        4 n",
                       "          5 n", "            6 zes", "            001   in vijf", "          002   x",
                       "        003   x", "      004   x", "    005   x"}));
    // Bundling 6 shows as Titel5 and its sibling line as Regel5, since the kinds stop at level
    // five.
    EXPECT_EQ(Kinds(*s), (Strings{"Titel1", "Titel2", "Titel3", "Titel4", "Titel5", "Titel5", "Regel5", "Regel5",
                                  "Regel4", "Regel3", "Regel2"}));
    EXPECT_EQ(s->BuildingPartLevel(), 5);
    // Every level from one to five is present, so no entry is the absent text; the first entry
    // ends in a space.
    EXPECT_EQ(s->LevelEntries(), (QStringList{QString::fromUtf8("Eén hoofdstuk "), "Twee hoofdstukken",
                                            "Drie hoofdstukken", "Vier hoofdstukken", "Vijf hoofdstukken"}));
}

// What a pass tells of its progress and of what it found.
class ProgressNotes : public LoadingObserver {
public:
    std::vector<qint64> taken;
    std::vector<qint64> totals;
    int cancelAsked = 0;
    std::vector<LoadingSummary> summaries;
    void Progress(qint64 done, qint64 total) override {
        taken.push_back(done);
        totals.push_back(total);
    }
    // Always answers no, so the pass runs to its end while the number of questions is counted.
    bool CancelRequested() override {
        ++cancelAsked;
        return false;
    }
    void PassFinished(const LoadingSummary& summary) override { summaries.push_back(summary); }
};

TEST(LoadingPass, ReportsProgressAndWhatItFound) {
    ScratchFiles files;
    std::string b;
    for (int level = 1; level <= 7; ++level) b += "<BUNDELING CODE=\"" + std::to_string(level) + "\">";
    for (int i = 0; i < 2493; ++i) b += "<BEGROTINGSREGEL OMSCHRIJVING=\"r\"/>";
    for (int level = 1; level <= 7; ++level) b += "</BUNDELING>";
    b += "<BEGROTINGSREGEL OMSCHRIJVING=\"los\"/><BUNDELING CODE=\"8\" DOORREKEN_HOEVEELHEID=\"1\"/>";
    EstimateSession s(RegionalSettings::Dutch());
    s.SetCurrentFile(files.Write(Cuf(b)));
    ProgressNotes progress;
    ASSERT_TRUE(s.RunPass(false, nullptr, &progress));
    // The file holds 7 + 2493 + 1 + 1 = 2502 elements of the estimate. Progress comes after each
    // 256 of them, so nine reports from 256 to 2304 fit below 2502, each with the same total and
    // one cancel question per report.
    EXPECT_EQ(progress.taken, (std::vector<qint64>{256, 512, 768, 1024, 1280, 1536, 1792, 2048, 2304}));
    EXPECT_EQ(progress.totals, std::vector<qint64>(9, 2502));
    EXPECT_EQ(progress.cancelAsked, 9);
    ASSERT_EQ(progress.summaries.size(), 1u);
    const LoadingSummary& found = progress.summaries.front();
    EXPECT_FALSE(found.publication);
    // Eight bundlings in all and 2494 lines; the deepest bundling lies 7 deep, while the
    // building-part level stops at 5.
    EXPECT_EQ(found.bundlings, 8);
    EXPECT_EQ(found.lines, 2494);
    EXPECT_EQ(found.deepestBundling, 7);
    EXPECT_EQ(found.bouwdeelLevel, 5);
    EXPECT_TRUE(found.element);
}

TEST(LoadingPass, LevelListNamesTheLevelsPresent) {
    ScratchFiles files;
    auto s = Open(files, Cuf("<BUNDELING CODE=\"1\"><BUNDELING CODE=\"2\"><BUNDELING CODE=\"3\"/></BUNDELING></BUNDELING>"));
    EXPECT_EQ(s->LevelEntries(), (QStringList{QString::fromUtf8("Eén hoofdstuk "), "Twee hoofdstukken",
                                            "Drie hoofdstukken", "Niet aanwezig", "Niet aanwezig"}));
    EXPECT_EQ(s->LevelIndex(), 0);
    // ChapterDepth is 1 because Open builds the chapter tree at depth 1; levels 4 and 5 are
    // absent.
    EXPECT_EQ(s->ChapterDepth(), 1);
    EXPECT_EQ(s->BuildingPartLevel(), 3);
}

TEST(LoadingPass, RowTableGrowsPastTwentyThousandRows) {
    ScratchFiles files;
    std::string b = "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"groot\">";
    for (int i = 0; i < 25000; ++i) b += "<BEGROTINGSREGEL OMSCHRIJVING=\"r\"/>";
    b += "</BUNDELING><BEGROTINGSREGEL OMSCHRIJVING=\"laatste\"/>";
    auto s = Open(files, Cuf(b));
    // One bundling, 25000 lines and a last line make 25002 rows after the first three, past twenty
    // thousand. The last line is outside the bundling, so row 25004 is Regel0, and the tree counts
    // the root plus 25002 nodes.
    EXPECT_EQ(s->RowsEnd(), 3 + 25002);
    EXPECT_EQ(s->Rows()[25004].Kind, "Regel0");
    EXPECT_EQ(s->LineTree().NodeCount(), 25003u);
    // The bundling restarted the count, so its lines take 1 to 25000 and the last line goes on
    // with 25001, in five digits.
    EXPECT_EQ(Lines(s->LineTree()).back(), "  25001   laatste");
}

TEST(LoadingPass, RowsKeepTheirWriterColumnsAndAreNeverShrunk) {
    ScratchFiles files;
    auto s = Open(files, Cuf("<BEGROTINGSREGEL/><BEGROTINGSREGEL/><BEGROTINGSREGEL/>"));
    // Row 4 gets a value by hand that no pass writes.
    s->Rows()[4].FirstRow = "10";
    s->SetCurrentFile(files.Write(Cuf("<BUNDELING CODE=\"1\"/>"), "klein.xml"));
    s->RunPass(false);
    // The second file gives a single row, so RowsEnd drops to 4, but the rows past it are not
    // cleared. Row 3 is overwritten, row 4 keeps the hand-set value and row 5 keeps its kind from
    // the first pass.
    EXPECT_EQ(s->RowsEnd(), 4);
    EXPECT_EQ(s->Rows()[3].Kind, "Titel1");
    EXPECT_EQ(s->Rows()[4].FirstRow, "10");
    EXPECT_EQ(s->Rows()[5].Kind, "Regel0");
}

// Records what a pass tells the window, in order.
class Recorder : public LoadingObserver, public DocumentSink {
public:
    Strings calls;
    void WorkStarted(const QString& t) override { calls.push_back("wait " + t.toStdString()); }
    void WorkEnded() override { calls.push_back("close wait"); }
    void InputAllowed(bool on) override { calls.push_back(on ? "enable" : "disable"); }
    void StatusChanged(const QString& t) override { calls.push_back("status " + t.toStdString()); }
    void FileRefused(const QString& m) override { calls.push_back("refuse " + m.toStdString()); }
    void CurrentFileChanged(const QString& t) override { calls.push_back("file [" + t.toStdString() + "]"); }
    void PublishingAvailable(bool on) override { calls.push_back(on ? "buttons on" : "buttons off"); }
    void LoadingUnderway(bool on) override { calls.push_back(on ? "panel on" : "panel off"); }

    void WriteCsvHeader(const EstimateSession& s) override { calls.push_back("csv header " + s.ProjectInfo().PROJECTNAAM.toStdString()); }
    void WriteHtmlHeader(const EstimateSession&) override { calls.push_back("html header"); }
    void WriteCsvLine(const EstimateSession& s, const ItemRecord& d, bool t) override { calls.push_back(Line("csv", s, d, t)); }
    void WriteHtmlLine(const EstimateSession& s, const ItemRecord& d, bool t) override { calls.push_back(Line("html", s, d, t)); }
    void WriteHtmlEnd(const EstimateSession& s) override { calls.push_back("end " + std::to_string(s.RowsEnd())); }

private:
    // A title row is named by its TITEL_CODE and any other row by its OMSCHRIJVING, followed by
    // TITEL_NIVO; the session is not used.
    static std::string Line(const char* what, const EstimateSession& s, const ItemRecord& d, bool t) {
        (void)s;
        return std::string(what) + " " + (t ? d.TITEL_CODE : d.OMSCHRIJVING).toStdString() + " " +
               std::to_string(d.TITEL_NIVO);
    }
};

TEST(LoadingPass, PublicationPassDrivesTheWritersInOrder) {
    ScratchFiles files;
    EstimateSession s(RegionalSettings::Dutch());
    s.SetCurrentFile(files.Write(Cuf("<BEGROTINGSREGEL OMSCHRIJVING=\"a\"/><BUNDELING CODE=\"A\">"
                                 "<BEGROTINGSREGEL OMSCHRIJVING=\"\"/><BUNDELING CODE=\"B\"/></BUNDELING>",
                                 "<PROJECTGEGEVENS PROJECTNAAM=\"P\"/>")));
    Recorder rec;
    ASSERT_TRUE(s.RunPass(true, &rec, &rec));
    // Each item goes to the CSV writer and then to the HTML writer before the next item. The
    // top-level line carries TITEL_NIVO 10 and the bundlings carry their depth. The nested line
    // with an empty description reaches no writer and takes no row, so the end call sees 3 + 3 =
    // 6.
    EXPECT_EQ(rec.calls, (Strings{"wait Moment, inlezen CUF ....", "disable", "status Moment.....", "csv header P",
                                  "html header", "csv a 10", "html a 10", "csv A 1", "html A 1", "csv B 2",
                                  "html B 2", "end 6"}));
    EXPECT_TRUE(s.LineTree().IsEmpty());  // no tree in this pass
}

TEST(LoadingPass, EmptyEstimatePublishesHeadersAndEndOnly) {
    ScratchFiles files;
    EstimateSession s(RegionalSettings::Dutch());
    s.SetCurrentFile(files.Write(Cuf("")));
    Recorder rec;
    // Only a sink is given, so no observer calls are recorded; the empty project name leaves the
    // header text ending in a space.
    s.RunPass(true, &rec);
    EXPECT_EQ(rec.calls, (Strings{"csv header ", "html header", "end 3"}));
}

TEST(LoadingPass, PublicationOfAFileThatBrokeSinceDisplayCallsNoWriter) {
    ScratchFiles files;
    EstimateSession s(RegionalSettings::Dutch());
    s.SetCurrentFile(files.Write(Cuf("<BEGROTINGSREGEL/>")));
    ASSERT_TRUE(s.RunPass(false));
    // The file is overwritten in place with an unclosed document between the two passes.
    files.Write("<CUF><BEGROTING>", "begroting.xml");
    Recorder rec;
    EXPECT_FALSE(s.RunPass(true, &rec));
    EXPECT_TRUE(rec.calls.empty());
    // A refused publication also forgets the current file.
    EXPECT_TRUE(s.CurrentFile().isEmpty());
}

// A publication pass reads the file as it is now; while it still holds what
// the open document was read from, the open document serves, so a large
// estimate is not held twice.
struct RereadCase {
    const char* name;
    const char* after;  // the file's content at the publication pass; nullptr: unchanged
    // Whether the publication pass is expected to keep the document object of the display pass.
    bool sameDocument;
    const char* firstLine;
};

void PrintTo(const RereadCase& c, std::ostream* os) { *os << c.name; }

class PublicationReread : public ::testing::TestWithParam<RereadCase> {};

TEST_P(PublicationReread, TakesTheOpenDocumentOnlyWhileTheFileIsTheSame) {
    const RereadCase& c = GetParam();
    ScratchFiles files;
    EstimateSession s(RegionalSettings::Dutch());
    s.SetCurrentFile(files.Write(Cuf("<BEGROTINGSREGEL OMSCHRIJVING=\"eerst\"/>")));
    ASSERT_TRUE(s.RunPass(false));
    const CufDocument* opened = s.Document().get();
    if (c.after) files.Write(Cuf(c.after));
    Recorder rec;
    // The sink receives the two headers first, so calls[2] is the first line the pass wrote.
    ASSERT_TRUE(s.RunPass(true, &rec));
    EXPECT_EQ(s.Document().get() == opened, c.sameDocument);
    ASSERT_GE(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[2], c.firstLine);
}

// later has as many characters as eerst, so the file keeps its size, yet the case expects a new
// document and the new text.
INSTANTIATE_TEST_SUITE_P(
    Files, PublicationReread,
    ::testing::Values(RereadCase{"Unchanged", nullptr, true, "csv eerst 10"},
                    RereadCase{"SameSizeOtherText", "<BEGROTINGSREGEL OMSCHRIJVING=\"later\"/>", false, "csv later 10"},
                    RereadCase{"Longer", "<BEGROTINGSREGEL OMSCHRIJVING=\"veel later\"/>", false,
                               "csv veel later 10"}),
    [](const ::testing::TestParamInfo<RereadCase>& info) { return std::string(info.param.name); });

TEST(LoadingPass, RefusedFileLeavesNoCurrentFileAndAUsableWindow) {
    ScratchFiles files;
    EstimateSession s(RegionalSettings::Dutch());
    s.SetCurrentFile(files.Write(Cuf("<BUNDELING CODE=\"1\"/>")));
    s.RunPass(false);
    s.BuildChapterTree();
    s.SetCurrentFile(files.Write("<BEGROTING/>", "fout.xml"));
    Recorder rec;
    EXPECT_FALSE(s.RunPass(false, nullptr, &rec));
    // The refusal runs the whole sequence of a failing display pass. The wait is closed before the
    // message, input is allowed again, the status asks for a file, the current file shows as
    // empty, and the loading panel goes off last.
    EXPECT_EQ(rec.calls, (Strings{"buttons off", "panel on", "wait Moment, inlezen CUF ....", "disable",
                                  "status Moment.....", "close wait",
                                  "refuse Xml-bestand is geen correct Cuf bestand\n"
                                  "Het hoofdelement heet BEGROTING in plaats van CUF.",
                                  "enable", "status Selecteer een CUF begroting", "file []", "panel off"}));
    EXPECT_TRUE(s.CurrentFile().isEmpty());
    EXPECT_TRUE(s.LineTree().IsEmpty());
    EXPECT_TRUE(s.ChapterTree().IsEmpty());
    // The tree model shows no rows either, and a chapter tree built now has nothing to build from.
    EXPECT_EQ(s.LineTreeModel().rowCount(), 0);
    s.BuildChapterTree();  // nothing to build from
    EXPECT_TRUE(s.ChapterTree().IsEmpty());
}

TEST(LoadingPass, NoFileClearsTheTreesWithoutOpening) {
    EstimateSession s(RegionalSettings::Dutch());
    Recorder rec;
    // With no current file, the pass stops right after turning the buttons off and the panel on,
    // and reports failure.
    EXPECT_FALSE(s.RunPass(false, nullptr, &rec));
    EXPECT_EQ(rec.calls, (Strings{"buttons off", "panel on"}));
    EXPECT_EQ(s.LevelListText(), "Niets geselecteerd");
    EXPECT_EQ(s.LevelIndex(), -1);
}

TEST(LoadingPass, DisplayPassEndsWithTheWindowReady) {
    ScratchFiles files;
    EstimateSession s(RegionalSettings::Dutch());
    s.SetCurrentFile(files.Write(Cuf("<BEGROTINGSREGEL/>")));
    Recorder rec;
    ASSERT_TRUE(s.RunPass(false, nullptr, &rec));
    // Only the last five calls are checked: a successful display pass ends with the publishing
    // buttons on, the panel off, the wait closed, input enabled and the ready status.
    EXPECT_EQ(Strings(rec.calls.end() - 5, rec.calls.end()),
              (Strings{"buttons on", "panel off", "close wait", "enable", "status  CUF begroting is gereed"}));
}

// The status-bar note says when invalid UTF-8 bytes were replaced; the next file clears it.
TEST(LoadingPass, ReadingNoteTellsOfReplacedBytes) {
    // Overrides only ReadingNoted; every other observer call keeps the behaviour of
    // LoadingObserver.
    struct Notes : LoadingObserver {
        Strings notes;
        void ReadingNoted(const QString& note) override { notes.push_back(note.toStdString()); }
    } seen;
    ScratchFiles files;
    EstimateSession s(RegionalSettings::Dutch());
    // One bad byte stands among valid UTF-8 in the first file.
    s.SetCurrentFile(files.Write(Cuf("<BEGROTINGSREGEL OMSCHRIJVING=\"caf\xC3\xA9 \xFF\"/>")));
    ASSERT_TRUE(s.RunPass(false, nullptr, &seen));
    s.SetCurrentFile(files.Write(Cuf("<BEGROTINGSREGEL OMSCHRIJVING=\"caf\xC3\xA9\"/>"), "goed.xml"));
    ASSERT_TRUE(s.RunPass(false, nullptr, &seen));
    // Each pass reports a note, so the clean second file sends an empty one that clears the first.
    EXPECT_EQ(seen.notes, (Strings{"Let op: 1 ongeldig teken in het bestand is vervangen door \xEF\xBF\xBD.", ""}));
}

}  // namespace
}  // namespace ramiqo
