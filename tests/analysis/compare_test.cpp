/*
 * Tests for the estimate comparison. Each case builds two CUF documents from XML fragments, sums
 * both and compares them under Dutch regional settings. The resulting node changes are then
 * flattened into text lines, so a whole expected outcome can be checked in one assertion. The
 * parametrized cases cover pairing by code, by description and by position, numbers compared by
 * value, moved lines and renumbered chapters. Separate tests cover per-kind project totals and the
 * verdict, a generated 20,000-line pair with four planted edits, and the command-line exit
 * statuses with the workbook file.
 */
#include "estimate_viewer/analysis/estimate_compare.h"
#include "analysis/generated_estimate.h"
#include "cuf/cuf_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <set>

namespace ramiqo {
namespace {

// Both sides go through SumEstimate, so the comparison sees computed totals for every bundling.
// The Dutch settings account for the decimal comma and the "€ 1.593,00" style in the expected
// texts.
Comparison Compare(const std::string& before, const std::string& after) {
    auto a = CufDocument::FromBytes(before);
    auto b = CufDocument::FromBytes(after);
    EXPECT_TRUE(a && b);
    return CompareEstimates(SumEstimate(*a), SumEstimate(*b), RegionalSettings::Dutch());
}

// One entry per node change: "status path [description]" and, per field, " field: old -> new".
std::vector<std::string> Summary(const Comparison& comparison, bool withTotals = false) {
    std::vector<std::string> out;
    for (const NodeChange& change : comparison.changes) {
        // The path joins the codes of the ancestors and the node with " / ", as in "21 / A". A
        // node without a code leaves an empty path, which is why the NoCodes case expects
        // "gewijzigd  [Balk]" with two spaces.
        std::string text = StatusText(change.status).toStdString() + " " + change.path.toStdString() + " [" +
                           change.description.toStdString() + "]";
        for (const FieldChange& field : change.fields) {
            // Total fields carry a bracketed suffix such as "Materiaalkosten (berekend)", so a
            // trailing ")" marks them. Dropping them keeps the fixture expectations down to the
            // attributes that were edited.
            if (!withTotals && field.field.endsWith(QStringLiteral(")"))) continue;
            text += " " + field.field.toStdString() + ": " + field.before.toStdString() + " -> " + field.after.toStdString();
        }
        out.push_back(text);
    }
    return out;
}

// The extra text is pasted raw before "/>", so it must be complete attribute text or empty, as in
// Line("D", "Lateien").
std::string Line(const std::string& code, const std::string& description, const std::string& extra = "") {
    return "<BEGROTINGSREGEL CODE=\"" + code + "\" OMSCHRIJVING=\"" + description + "\" " + extra + "/>";
}

// A bundling written this way states no totals of its own; any total fields come only from the
// computed sums.
std::string Bundling(const std::string& code, const std::string& description, const std::string& content) {
    return "<BUNDELING CODE=\"" + code + "\" OMSCHRIJVING=\"" + description + "\">" + content + "</BUNDELING>";
}

// The name becomes the test name through the lambda at the end of the instantiation. The expected
// entries follow the order of comparison.changes.
struct CompareCase {
    const char* name;
    std::string before, after;
    std::vector<std::string> expected;  // Summary without the total fields
};

class CompareFixtures : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareFixtures, PairsAndReportsChanges) {
    EXPECT_EQ(Summary(Compare(testing::Cuf(GetParam().before), testing::Cuf(GetParam().after))), GetParam().expected);
}

// Line A has only material cost: 10 x 5. Line B has only labour: 10 x 0.2 hours at 45. Changing
// either one therefore changes the computed sums of bundling 21.
const std::string kWalls = Bundling("21", "Buitenwanden",
                                    Line("A", "Metselwerk", R"(HOEVEELHEID="10" MATERIAALPRIJS="5")") +
                                        Line("B", "Voegwerk", R"(HOEVEELHEID="10" UUR_NORM="0.2" UUR_TARIEF="45")"));
const std::string kFloors = Bundling("23", "Vloeren", Line("C", "Dekvloer", R"(HOEVEELHEID="40" MATERIAALPRIJS="12.50")"));

// A parent shows as "gewijzigd" with no fields when only its computed totals moved, because
// Summary hides total fields. In DuplicatedCodes, Y pairs by its unique code despite the new
// description. Eerste and Tweede pair by description, and the leftover Derde and Vierde pair by
// position. Ruwbouw is not listed there because its lines have quantities but no prices, so its
// sums stay zero. The same holds for Vloer in NoCodes, where swapping the bundling order alone
// reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Versions, CompareFixtures,
    ::testing::Values(
        CompareCase{"Equal", kWalls + kFloors, kWalls + kFloors, {}},
        // The same numbers written otherwise are no change.
        CompareCase{"NumbersByValue", Bundling("23", "Vloeren", Line("C", "Dekvloer", R"(HOEVEELHEID="40" MATERIAALPRIJS="12.5")")),
                    Bundling("23", "Vloeren", Line("C", "Dekvloer", R"(HOEVEELHEID="40.00000" MATERIAALPRIJS="12.50000")")), {}},
        CompareCase{"ChangedFields", kWalls,
                    Bundling("21", "Buitenwanden",
                             Line("A", "Metselwerk halfsteens", R"(HOEVEELHEID="12.5" MATERIAALPRIJS="5" HOEVEELHEID_EENHEID="m2" COMMENTAAR="nieuw")") +
                                 Line("B", "Voegwerk", R"(HOEVEELHEID="10" UUR_NORM="0.25" UUR_TARIEF="47.50")")),
                    {"gewijzigd 21 [Buitenwanden]",
                     "gewijzigd 21 / A [Metselwerk halfsteens] Omschrijving: Metselwerk -> Metselwerk halfsteens Eenheid:  -> m2 "
                     "Hoeveelheid: 10 -> 12,5 Commentaar:  -> nieuw",
                     "gewijzigd 21 / B [Voegwerk] Uren norm: 0,2 -> 0,25 Uur tarief: € 45,00 -> € 47,50"}},
        CompareCase{"AddedAndRemoved", kWalls + kFloors,
                    Bundling("21", "Buitenwanden", Line("A", "Metselwerk", R"(HOEVEELHEID="10" MATERIAALPRIJS="5")") + Line("D", "Lateien")) +
                        kFloors,
                    {"gewijzigd 21 [Buitenwanden]", "toegevoegd 21 / D [Lateien]", "verwijderd 21 / B [Voegwerk]"}},
        // A line moved to another bundling is removed there and added here.
        CompareCase{"MovedLine", kWalls + kFloors,
                    Bundling("21", "Buitenwanden", Line("A", "Metselwerk", R"(HOEVEELHEID="10" MATERIAALPRIJS="5")")) +
                        Bundling("23", "Vloeren",
                                 Line("C", "Dekvloer", R"(HOEVEELHEID="40" MATERIAALPRIJS="12.50")") +
                                     Line("B", "Voegwerk", R"(HOEVEELHEID="10" UUR_NORM="0.2" UUR_TARIEF="45")")),
                    {"gewijzigd 21 [Buitenwanden]", "verwijderd 21 / B [Voegwerk]", "gewijzigd 23 [Vloeren]", "toegevoegd 23 / B [Voegwerk]"}},
        // A renumbered chapter is another path: removed with its lines, added with its lines.
        CompareCase{"RenumberedChapter", kWalls,
                    Bundling("22", "Buitenwanden",
                             Line("A", "Metselwerk", R"(HOEVEELHEID="10" MATERIAALPRIJS="5")") +
                                 Line("B", "Voegwerk", R"(HOEVEELHEID="10" UUR_NORM="0.2" UUR_TARIEF="45")")),
                    {"toegevoegd 22 [Buitenwanden]", "toegevoegd 22 / A [Metselwerk]", "toegevoegd 22 / B [Voegwerk]",
                     "verwijderd 21 [Buitenwanden]", "verwijderd 21 / A [Metselwerk]", "verwijderd 21 / B [Voegwerk]"}},
        // Duplicated codes pair by description, then by position; a unique code still pairs by code.
        CompareCase{"DuplicatedCodes",
                    Bundling("1", "Ruwbouw", Line("X", "Eerste", R"(HOEVEELHEID="1")") + Line("X", "Tweede", R"(HOEVEELHEID="2")") +
                                                 Line("X", "Derde", R"(HOEVEELHEID="3")") + Line("Y", "Uniek", R"(HOEVEELHEID="4")")),
                    Bundling("1", "Ruwbouw", Line("Y", "Uniek anders", R"(HOEVEELHEID="4")") + Line("X", "Tweede", R"(HOEVEELHEID="20")") +
                                                 Line("X", "Vierde", R"(HOEVEELHEID="3")") + Line("X", "Eerste", R"(HOEVEELHEID="1")")),
                    {"gewijzigd 1 / Y [Uniek anders] Omschrijving: Uniek -> Uniek anders",
                     "gewijzigd 1 / X [Tweede] Hoeveelheid: 2 -> 20",
                     "gewijzigd 1 / X [Vierde] Omschrijving: Derde -> Vierde"}},
        // Without codes, bundlings and lines pair by description.
        CompareCase{"NoCodes",
                    R"(<BUNDELING OMSCHRIJVING="Vloer"><BEGROTINGSREGEL OMSCHRIJVING="Balk" HOEVEELHEID="3.9"/></BUNDELING>)"
                    R"(<BUNDELING OMSCHRIJVING="Dak"/>)",
                    R"(<BUNDELING OMSCHRIJVING="Dak"/>)"
                    R"(<BUNDELING OMSCHRIJVING="Vloer"><BEGROTINGSREGEL OMSCHRIJVING="Balk" HOEVEELHEID="250"/></BUNDELING>)",
                    {"gewijzigd  [Balk] Hoeveelheid: 3,9 -> 250"}}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// Material cost is computed as 3.9 x 6.372 = 24.8508 before and 250 x 6.372 = 1593 after. The
// stated MATERIAALKOSTEN is equal on both sides, so only AANNEEMSOM (894.6288 -> 1593) appears
// among the stated project fields.
TEST(CompareTotals, ComputedAndStatedPerKind) {
    const Comparison c = Compare(
        "<CUF><BEGROTING MATERIAALKOSTEN=\"894.62880\">" + Bundling("24", "Ruwbouw", Line("V", "Vuren", R"(HOEVEELHEID="3.9" MATERIAALPRIJS="6.372")")) +
            "</BEGROTING><STAARTGEGEVENS AANNEEMSOM=\"894.62880\"/></CUF>",
        "<CUF><BEGROTING MATERIAALKOSTEN=\"894.62880\">" + Bundling("24", "Ruwbouw", Line("V", "Vuren", R"(HOEVEELHEID="250" MATERIAALPRIJS="6.372")")) +
            "</BEGROTING><STAARTGEGEVENS AANNEEMSOM=\"1593\"/></CUF>");
    // projectTotals is an array indexed by the CostKind value.
    const TotalChange& material = c.projectTotals[static_cast<size_t>(CostKind::Materiaalkosten)];
    EXPECT_EQ(material.before.ToString(), "24.8508");
    EXPECT_EQ(material.after.ToString(), "1593.00");
    ASSERT_EQ(c.projectStated.size(), 1u);
    EXPECT_EQ(c.projectStated[0].field.toStdString(), "Aanneemsom (vermeld)");
    EXPECT_EQ(Summary(c, true), (std::vector<std::string>{
                                    "gewijzigd 24 [Ruwbouw] Materiaalkosten (berekend): € 24,85 -> € 1.593,00",
                                    "gewijzigd 24 / V [Vuren] Hoeveelheid: 3,9 -> 250"}));
    // The verdict counts three here: Summary shows two node entries, and projectStated holds one
    // field.
    EXPECT_EQ(ComparisonVerdict(c).toStdString(), "3 wijzigingen");
}

// Two generated 20,000-line versions that differ in four known places.
TEST(CompareGenerated, FindsTheKnownChanges) {
    testing::GeneratorOptions oldOptions;
    testing::GeneratorOptions newOptions;
    newOptions.editLine = [](int i, testing::GeneratedLine& line) {
        if (i == 100) line.quantityTenths += 10;
        if (i == 19999) line.materialHundredths = 999;
        return i != 5000;
    };
    // Only group 7.3.2 is touched: a default-valued line N1 goes in as its second line.
    // DefaultLine(0) has non-zero costs, so the group's sums change too.
    newOptions.editGroup = [](const std::string& code, std::vector<testing::GeneratedLine>& lines) {
        if (code != "7.3.2") return;
        testing::GeneratedLine extra = testing::DefaultLine(0);
        extra.code = "N1";
        extra.description = "Nieuwe regel";
        lines.insert(lines.begin() + 1, extra);
    };
    const Comparison c = Compare(testing::GenerateEstimate(oldOptions), testing::GenerateEstimate(newOptions));
    std::vector<std::string> lines;
    std::set<std::string> bundlings;
    // Line changes are kept in order, since their sequence is checked. Bundling paths go into a
    // set, because only which ones changed matters.
    for (const NodeChange& change : c.changes) {
        if (change.bundling) bundlings.insert(change.path.toStdString());
        else lines.push_back(StatusText(change.status).toStdString() + " " + change.path.toStdString());
    }
    // 20 lines a group: line 100 sits in 1.2.1, 5000 in 6.1.1, 19999 in 20.10.5.
    EXPECT_EQ(lines, (std::vector<std::string>{"gewijzigd 1 / 1.2 / 1.2.1 / R100", "verwijderd 6 / 6.1 / 6.1.1 / R5000",
                                               "toegevoegd 7 / 7.3 / 7.3.2 / N1", "gewijzigd 20 / 20.10 / 20.10.5 / R19999"}));
    // Each edited line changes the computed sums of its group, paragraph and chapter, so exactly
    // those twelve bundlings are reported. The other generated groups keep equal sums.
    EXPECT_EQ(bundlings, (std::set<std::string>{"1", "1 / 1.2", "1 / 1.2 / 1.2.1", "6", "6 / 6.1", "6 / 6.1 / 6.1.1", "7", "7 / 7.3",
                                                "7 / 7.3 / 7.3.2", "20", "20 / 20.10", "20 / 20.10 / 20.10.5"}));
}

// The expected statuses: 0 for identical files and 1 when they differ. A file that is not a
// complete document gives 2, a single file argument gives 1, and a workbook path in a missing
// directory gives 4.
TEST(CompareCli, ExitStatusAndWorkbook) {
    testing::ScratchFiles files;
    const QString a = files.Write(testing::Cuf(kWalls), QStringLiteral("a.xml"));
    const QString b = files.Write(testing::Cuf(kWalls + kFloors), QStringLiteral("b.xml"));
    const QString broken = files.Write("<CUF>", QStringLiteral("c.xml"));
    const QString xlsx = files.Path(QStringLiteral("verschillen.xlsx"));
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{a, a}, 0},
        {{a, b, QStringLiteral("--xlsx"), xlsx}, 1},
        {{a, broken}, 2},
        {{a}, 1},
        {{a, b, QStringLiteral("--xlsx"), files.Path(QStringLiteral("geen/map/x.xlsx"))}, 4},
    };
    for (const Case& c : cases) {
        QProcess cli;
        // RAMIQO_CLI is a build-time path to the command-line program. The locale is passed
        // explicitly so the output does not depend on the machine running the test.
        cli.start(QStringLiteral(RAMIQO_CLI), QStringList{QStringLiteral("compare")} + c.args + QStringList{QStringLiteral("--locale"), QStringLiteral("nl_NL")});
        // The 30-second limit keeps a hung process from blocking the suite, and ASSERT stops the
        // loop there.
        ASSERT_TRUE(cli.waitForFinished(30000));
        // The joined arguments name the failing case in the message.
        EXPECT_EQ(cli.exitCode(), c.status) << c.args.join(QLatin1Char(' ')).toStdString();
    }
    // The workbook: a zip package whose sheet is named "Verschillen".
    QFile workbook(xlsx);
    // Only the second case writes this file. Reading its first two bytes as "PK" checks for a zip
    // container, not the sheet contents.
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_TRUE(workbook.read(2) == "PK");
}

}  // namespace
}  // namespace ramiqo
