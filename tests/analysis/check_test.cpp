/*
 * Tests for the estimate check and the estimate comparison. Small CUF documents are assembled from
 * line and bundling snippets, summed with SumEstimate, and checked with CheckEstimate; each
 * report's full text is compared with the expected Dutch output. The parameterised cases cover
 * stale and missing totals, carry-over multipliers, cent rounding and line texts with tabs and
 * newlines. Further tests match summed tree numbers to the line tree's depth-first order, find
 * tampered totals in a generated estimate, and run the "check" command of the CLI as a separate
 * process to test its exit status and money sign. The last test sums a very deep nesting that the
 * comparison declines.
 */
#include "estimate_viewer/analysis/estimate_check.h"
#include "estimate_viewer/analysis/estimate_compare.h"
#include "analysis/generated_estimate.h"
#include "cuf/cuf_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace ramiqo {
namespace {

using testing::Cuf;

// Returns "refused" when FromBytes yields nothing. Otherwise it returns the report text formatted
// with Dutch regional settings, which is why the expected strings use comma decimals and the euro
// sign.
std::string CheckText(const std::string& xml) {
    auto document = CufDocument::FromBytes(xml);
    if (!document) return "refused";
    return CheckReportText(CheckEstimate(SumEstimate(*document)), RegionalSettings::Dutch()).toStdString();
}

// A bundling with the given stated totals around some content.
std::string Bundling(const std::string& attributes, const std::string& content) {
    return "<BUNDELING " + attributes + ">" + content + "</BUNDELING>";
}

// 2 x 1.5 h x 40.00 = labour 120.00, 3.00 h; material 2 x 10.00 = 20.00.
const std::string kLineA =
    R"(<BEGROTINGSREGEL CODE="A" OMSCHRIJVING="Metselwerk" HOEVEELHEID="2" UUR_NORM="1.5" UUR_TARIEF="40.00" MATERIAALPRIJS="10.00"/>)";
// 4 x 2.50 material = 10.00, 4 x 1.25 equipment = 5.00, subcontract 4 x 3 = 12, other 4 x 0.5 = 2.
const std::string kLineB =
    R"(<BEGROTINGSREGEL CODE="B" OMSCHRIJVING="Stelwerk" HOEVEELHEID="4" MATERIAALPRIJS="2.50" MATERIEELPRIJS="1.25" ONDERAANNEMINGSPRIJS="3" OVERIGE_KOSTEN="0.5"/>)";
const std::string kRightTotals =
    R"(UREN="3" LOONKOSTEN="120" MATERIAALKOSTEN="30.00" MATERIEELKOSTEN="5" ONDERAANNEMING="12" OVERIGE_KOSTEN="2")";

// The tail goes after BEGROTING but inside CUF, where the STAARTGEGEVENS element with the contract
// sum is placed.
std::string WithProject(const std::string& projectTotals, const std::string& content, const std::string& tail = "") {
    return "<?xml version=\"1.0\"?><CUF><BEGROTING " + projectTotals + ">" + content + "</BEGROTING>" + tail + "</CUF>";
}

// `name` becomes the gtest parameter name through the lambda closing the instantiation, so each
// name must be unique and a valid identifier.
struct CheckCase {
    const char* name;
    std::string xml;
    std::string expected;
};

class CheckFixtures : public ::testing::TestWithParam<CheckCase> {};

// The whole report text is compared, so the order of differences, tabs and number formatting all
// count.
TEST_P(CheckFixtures, ReportsEveryStaleTotal) {
    EXPECT_EQ(CheckText(GetParam().xml), GetParam().expected);
}

// Report rows read: tree number, code, description, kind, stated, summed, stated minus summed. In
// StaleBundle, 220 stated against 120 summed gives € 100,00. Multipliers: 5 × 2 × 2 = 20 in
// bundling 1.1, times its carry of 3 = 60. DeepNesting: bundling 5 sums 10 + 20 = 30 against 31
// stated; levels 1–4 sum 1 + 10 + 20 = 31. ThreeDecimalQuantities: 1.000 + 1.255 × 2.5 = 4.1375,
// which rounds to 4.14. CentBoundary: 9.99 − 10.00 gives −0,01. A tab in a code becomes a space
// and a newline becomes a literal \n.
INSTANTIATE_TEST_SUITE_P(
    Estimates, CheckFixtures,
    ::testing::Values(
        CheckCase{"RightTotals",
                  WithProject(kRightTotals, Bundling("CODE=\"21\" OMSCHRIJVING=\"Buitenwanden\" " + kRightTotals, kLineA + kLineB),
                              R"(<STAARTGEGEVENS AANNEEMSOM="169.00"/>)"),
                  "De begroting klopt\n"},
        CheckCase{"StaleBundle",
                  WithProject(kRightTotals,
                              Bundling(R"(CODE="21" OMSCHRIJVING="Buitenwanden" UREN="3" LOONKOSTEN="220" MATERIAALKOSTEN="30")",
                                       kLineA + kLineB)),
                  "1 verschil gevonden\n1\t21\tBuitenwanden\tLoonkosten\t€ 220,00\t€ 120,00\t€ 100,00\n"},
        CheckCase{"StaleProjectTotalAndContractSum",
                  WithProject(R"(UREN="3.00" LOONKOSTEN="120" MATERIAALKOSTEN="894.62880")", kLineA + kLineB,
                              R"(<STAARTGEGEVENS AANNEEMSOM="894.62880"/>)"),
                  "2 verschillen gevonden\n"
                  "0\t\tBegroting\tMateriaalkosten\t€ 894,63\t€ 30,00\t€ 864,63\n"
                  "0\t\tBegroting\tAanneemsom\t€ 894,63\t€ 169,00\t€ 725,63\n"},
        // The child bundling counts three times in its parent; the line's factor doubles it.
        CheckCase{"Multipliers",
                  WithProject(R"(MATERIAALKOSTEN="60")",
                              Bundling(R"(CODE="1" MATERIAALKOSTEN="60")",
                                       Bundling(R"(CODE="1.1" DOORREKEN_HOEVEELHEID="3" MATERIAALKOSTEN="20")",
                                                R"(<BEGROTINGSREGEL OMSCHRIJVING="x" HOEVEELHEID="5" HOEVEELHEID_FACTOR="2" MATERIAALPRIJS="2"/>)"))),
                  "De begroting klopt\n"},
        CheckCase{"CarryMissingEmptyOrZeroCountsOnce",
                  WithProject(R"(MATERIAALKOSTEN="30")",
                              Bundling(R"(CODE="1" DOORREKEN_HOEVEELHEID="")", R"(<BEGROTINGSREGEL OMSCHRIJVING="x" MATERIAALPRIJS="10"/>)") +
                                  Bundling(R"(CODE="2" DOORREKEN_HOEVEELHEID="0.00000")", R"(<BEGROTINGSREGEL OMSCHRIJVING="x" MATERIAALPRIJS="10"/>)") +
                                  Bundling(R"(CODE="3")", R"(<BEGROTINGSREGEL OMSCHRIJVING="x" MATERIAALPRIJS="10"/>)")),
                  "De begroting klopt\n"},
        // Missing totals are not stated; unreadable ones neither.
        CheckCase{"MissingStatedTotals",
                  WithProject(R"(LOONKOSTEN="120" MATERIAALKOSTEN="veel")", Bundling(R"(CODE="21")", kLineA + kLineB)),
                  "De begroting klopt\n"},
        CheckCase{"AllZeroStatesNoTotals",
                  WithProject(R"(UREN="0.00000" LOONKOSTEN="0" MATERIAALKOSTEN="0.00")",
                              Bundling(R"(CODE="21" LOONKOSTEN="0.00000")", kLineA + kLineB),
                              R"(<STAARTGEGEVENS AANNEEMSOM="0.00000"/>)"),
                  "De begroting vermeldt geen totalen\n"},
        // Levels 1..5; the level-5 bundling's content is no tree node but still costs.
        CheckCase{"DeepNesting",
                  WithProject(R"(MATERIAALKOSTEN="31")",
                              Bundling(R"(CODE="1" MATERIAALKOSTEN="31")",
                                       Bundling(R"(CODE="2" MATERIAALKOSTEN="31")",
                                                Bundling(R"(CODE="3" MATERIAALKOSTEN="31")",
                                                         Bundling(R"(CODE="4" MATERIAALKOSTEN="31")",
                                                                  R"(<BEGROTINGSREGEL OMSCHRIJVING="x" MATERIAALPRIJS="1"/>)" +
                                                                      Bundling(R"(CODE="5" MATERIAALKOSTEN="31")",
                                                                               R"(<BEGROTINGSREGEL OMSCHRIJVING="y" MATERIAALPRIJS="10"/>)" +
                                                                                   Bundling(R"(CODE="6" MATERIAALKOSTEN="99")",
                                                                                            R"(<BEGROTINGSREGEL OMSCHRIJVING="z" MATERIAALPRIJS="20"/>)"))))))),
                  "2 verschillen gevonden\n"
                  "6\t5\t\tMateriaalkosten\t€ 31,00\t€ 30,00\t€ 1,00\n"
                  "8\t6\t\tMateriaalkosten\t€ 99,00\t€ 20,00\t€ 79,00\n"},
        CheckCase{"LinesDirectlyUnderBegroting",
                  WithProject(R"(UREN="3" LOONKOSTEN="120" MATERIAALKOSTEN="20.01")", kLineA),
                  "1 verschil gevonden\n0\t\tBegroting\tMateriaalkosten\t€ 20,01\t€ 20,00\t€ 0,01\n"},
        // Three times 0.333 sums to 1.00 before rounding, where rounded lines would give 0.99.
        CheckCase{"ThreeDecimalQuantities",
                  WithProject(R"(MATERIAALKOSTEN="4.14")",
                              R"(<BEGROTINGSREGEL OMSCHRIJVING="a" HOEVEELHEID="0.333" MATERIAALPRIJS="1"/>)"
                              R"(<BEGROTINGSREGEL OMSCHRIJVING="b" HOEVEELHEID="0.333" MATERIAALPRIJS="1"/>)"
                              R"(<BEGROTINGSREGEL OMSCHRIJVING="c" HOEVEELHEID="0.334" MATERIAALPRIJS="1"/>)"
                              R"(<BEGROTINGSREGEL OMSCHRIJVING="d" HOEVEELHEID="1.255" HOEVEELHEID_FACTOR="2.5" MATERIAALPRIJS="1"/>)"),
                  "De begroting klopt\n"},
        // Less than half a cent apart is the same figure; a cent apart is not.
        CheckCase{"CentBoundary",
                  WithProject(R"(MATERIAALKOSTEN="10.004" MATERIEELKOSTEN="9.99")",
                              R"(<BEGROTINGSREGEL OMSCHRIJVING="a" MATERIAALPRIJS="10" MATERIEELPRIJS="10"/>)"),
                  "1 verschil gevonden\n0\t\tBegroting\tMaterieelkosten\t€ 9,99\t€ 10,00\t€ -0,01\n"},
        CheckCase{"HoursAreNoMoney",
                  WithProject(R"(UREN="1234.5" LOONKOSTEN="120")", kLineA),
                  "1 verschil gevonden\n0\t\tBegroting\tUren\t1.234,50\t3,00\t1.231,50\n"},
        CheckCase{"LineTextsStayOnOneLine",
                  WithProject(R"(MATERIAALKOSTEN="1")", Bundling("CODE=\"K\tL\" OMSCHRIJVING=\"twee&#10;regels\" MATERIAALKOSTEN=\"2\"",
                                                                 R"(<BEGROTINGSREGEL OMSCHRIJVING="a" MATERIAALPRIJS="1"/>)")),
                  "1 verschil gevonden\n1\tK L\ttwee\\nregels\tMateriaalkosten\t€ 2,00\t€ 1,00\t€ 1,00\n"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Bundlings stated in the file are numbered exactly as the line tree numbers them.
TEST(CheckTreeNumbers, MatchTheLineTree) {
    testing::ScratchFiles files;
    // A line directly under BEGROTING, bundlings nested past level 5 and an empty bundling 7, so
    // every numbering path is exercised.
    const std::string xml = Cuf(
        R"(<BEGROTINGSREGEL OMSCHRIJVING=""/>)"
        R"(<BUNDELING CODE="1"><BEGROTINGSREGEL OMSCHRIJVING=""/><BEGROTINGSREGEL OMSCHRIJVING="a"/>)"
        R"(<BUNDELING CODE="2"><BUNDELING CODE="3"><BUNDELING CODE="4"><BUNDELING CODE="5"><BEGROTINGSREGEL OMSCHRIJVING="b"/>)"
        R"(<BUNDELING CODE="6"/></BUNDELING></BUNDELING></BUNDELING><BEGROTINGSREGEL OMSCHRIJVING="c"/></BUNDELING></BUNDELING>)"
        R"(<BUNDELING CODE="7"/>)");
    // The same document is opened as a session so that its line tree can be compared with the
    // independent sums.
    auto session = testing::Open(files, xml);
    const auto nodes = session->LineTree().DepthFirst();
    const SummedEstimate sums = SumEstimate(*session->Document());
    int shown = 0;
    // Summed nodes with a negative treeNumber have no row in the line tree and are skipped.
    for (const SummedNode& node : sums.nodes) {
        if (node.treeNumber < 0) continue;
        ++shown;
        // ASSERT rather than EXPECT, so an out-of-range number stops the test before it is used as
        // an index.
        ASSERT_LT(static_cast<size_t>(node.treeNumber), nodes.size());
        // The tree's root stands for BEGROTING without being read from it.
        if (node.treeNumber > 0) {
            // The element is compared only for numbers above 0, since root 0 has no element read
            // from the file.
            EXPECT_EQ(nodes[static_cast<size_t>(node.treeNumber)]->Element(), node.element) << node.treeNumber;
        }
    }
    // The count of numbered summed nodes must equal the tree's node count.
    EXPECT_EQ(static_cast<size_t>(shown), nodes.size());  // every tree node, the root included
}

// 20,000 generated lines: right as generated, then three totals broken on purpose.
TEST(CheckGenerated, FindsExactlyTheBrokenTotals) {
    testing::GeneratorOptions options;
    auto right = CufDocument::FromBytes(testing::GenerateEstimate(options));
    ASSERT_TRUE(right);
    // The untampered generated file must add up; otherwise the differences checked below could
    // have other causes.
    EXPECT_EQ(CheckEstimate(SumEstimate(*right)).verdict, CheckReport::Verdict::AddsUp);

    // Called per bundling code with its six stated totals. An empty code means the project itself.
    // In these units one cent is 100000, so 1000000000 is 100.00.
    options.tamper = [](const std::string& code, std::array<testing::Units, 6>& stated) {
        if (code == "3.4.2") stated[1] += 1000000000;  // labour 100.00 too high
        if (code == "17") stated[2] -= 100000;          // material one cent short
        if (code.empty()) stated[5] = 0;                // other costs of the project stated as zero
    };
    auto broken = CufDocument::FromBytes(testing::GenerateEstimate(options));
    ASSERT_TRUE(broken);
    const CheckReport report = CheckEstimate(SumEstimate(*broken));
    ASSERT_EQ(report.verdict, CheckReport::Verdict::Differences);
    std::vector<std::string> found;
    for (const CheckDifference& d : report.differences)
        found.push_back(d.code.toStdString() + " " + d.kind.toStdString() + " " + d.Difference().ToString());
    // Exactly three differences: one per tampered total, none elsewhere.
    ASSERT_EQ(found.size(), 3u);
    // rfind(…, 0) == 0 is a prefix test. The project's summed other costs depend on the generator,
    // so only the sign of zero minus a positive sum is fixed. The project comes first, as tree
    // number 0.
    EXPECT_EQ(found[0].rfind(" Overige kosten -", 0), 0u) << found[0];
    EXPECT_EQ(report.differences[0].treeNumber, 0);
    EXPECT_EQ(found[1], "3.4.2 Loonkosten 100.00");
    EXPECT_EQ(found[2], "17 Materiaalkosten -0.01");
}

// Exit status 0 when the estimate adds up or states no totals (LOONKOSTEN="0"), 1 on differences,
// 2 when the file is refused (truncated, or without a CUF root).
TEST(CheckCli, ExitStatusFollowsTheVerdict) {
    testing::ScratchFiles files;
    struct Case {
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {WithProject(kRightTotals, kLineA + kLineB), 0},
        {WithProject(R"(LOONKOSTEN="220")", kLineA), 1},
        {WithProject(R"(LOONKOSTEN="0")", kLineA), 0},
        {"<CUF><BEGROTING>", 2},
        {"<BEGROTING/>", 2},
    };
    for (const Case& c : cases) {
        // Each case is written to its own scratch file, because the CLI reads from a path.
        const QString path = files.Write(c.bytes);
        QProcess cli;
        // RAMIQO_CLI is a path supplied by the build. The nl_NL locale fixes the number format of
        // the output.
        cli.start(QStringLiteral(RAMIQO_CLI), {QStringLiteral("check"), path, QStringLiteral("--locale"), QStringLiteral("nl_NL")});
        // A CLI that hangs fails here after 30 seconds instead of blocking the test run.
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), c.status) << c.bytes;
    }
}

// Amounts carry the estimate's own currency, as the window shows them.
TEST(CheckCli, MoneySignOfTheEstimate) {
    testing::ScratchFiles files;
    // VALUTA="USD" in PROJECTGEGEVENS changes every amount's prefix from € to "USD ".
    const QString path = files.Write("<CUF><PROJECTGEGEVENS VALUTA=\"USD\"/><BEGROTING LOONKOSTEN=\"220\">" + kLineA +
                                     "</BEGROTING></CUF>");
    QProcess cli;
    cli.start(QStringLiteral(RAMIQO_CLI), {QStringLiteral("check"), path, QStringLiteral("--locale"), QStringLiteral("nl_NL")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    // 220 stated against kLineA's 120 labour: one difference of 100, in USD.
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(),
              "1 verschil gevonden\n0\t\tBegroting\tLoonkosten\tUSD 220,00\tUSD 120,00\tUSD 100,00\n");
}

}  // namespace
}  // namespace ramiqo

namespace ramiqo {
namespace {

// A damaged or hostile file nesting bundlings far deeper than any estimate:
// the check still sums it (no recursion to overflow), the comparison declines
// it with a reason instead of matching paths without end.
TEST(HostileNesting, CheckSumsItAndComparisonDeclinesIt) {
    // Built as one string and not through Bundling(), so the nesting comes from loops and not from
    // recursive calls.
    constexpr int depth = 100000;
    std::string xml = "<CUF><BEGROTING MATERIAALKOSTEN=\"7\">";
    for (int i = 0; i < depth; ++i) xml += "<BUNDELING CODE=\"1\">";
    xml += R"(<BEGROTINGSREGEL OMSCHRIJVING="a" HOEVEELHEID="2" MATERIAALPRIJS="3.5"/>)";
    for (int i = 0; i < depth; ++i) xml += "</BUNDELING>";
    xml += "</BEGROTING></CUF>";
    auto document = CufDocument::FromBytes(xml);
    ASSERT_TRUE(document);
    const SummedEstimate sums = SumEstimate(*document);
    // deepestLevel equals the number of nested BUNDELING elements, so each one counts as a level.
    EXPECT_EQ(sums.deepestLevel, depth);
    // The single line at the bottom costs 2 × 3.5 = 7, which matches the project's stated 7
    // through all 100000 levels.
    EXPECT_EQ(CheckEstimate(sums).verdict, CheckReport::Verdict::AddsUp);
    // A non-empty string is the refusal reason, so comparing this estimate with itself is
    // declined.
    EXPECT_FALSE(ComparisonRefusal(sums, sums).isEmpty());

    // Two levels of nesting are accepted for comparison, so the refusal above comes from depth and
    // not from comparison in general.
    auto shallow = CufDocument::FromBytes(Cuf(R"(<BUNDELING CODE="1"><BUNDELING CODE="2"/></BUNDELING>)"));
    ASSERT_TRUE(shallow);
    EXPECT_TRUE(ComparisonRefusal(SumEstimate(*shallow), SumEstimate(*shallow)).isEmpty());
}

}  // namespace
}  // namespace ramiqo
