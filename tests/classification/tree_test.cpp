// The loader: placement of every table's codes, padding, reserved filter and
// description conversion, on small tables in each classification's code style.

#include "class_tree.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tesloka {
namespace {

using testing::NEN2699Fixture;
using testing::NLSfB0Fixture;
using testing::Render;
using testing::Table;

// choice is the table constant handed to the loader, and showReserved and upperCase are its
// options. expected lists the rendered lines in tree order, indented two spaces per depth, with
// the level in brackets.
struct ShapeCase {
    const char* name;
    int choice;
    bool showReserved;
    bool upperCase;
    QStringList table;
    std::vector<const char*> expected;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class TreeShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TreeShape, PlacesEveryEntryByItsTablesRules)
{
    const ShapeCase& c = GetParam();
    ClassTree tree;
    // The options go in the order table, show reserved, capitals.
    tree.Load(c.table, {c.choice, c.showReserved, c.upperCase});
    QStringList expected;
    for (const char* line : c.expected)
        expected.append(QString::fromUtf8(line));
    EXPECT_EQ(Render(tree), expected);
}

// A top-level caption is the code and three spaces. Some tables pad child codes first: 031 becomes
// "031 " in table 0 and 9-.0 becomes "9-.0 " in table 1, while a1 in table 3 is left as it is. In
// table 0, the four-digit 0321 sits beside 032 at level 2. Codes of 13 and 15 characters are
// siblings at level 4. A code whose parent is absent goes to top level with its own level number,
// not under the previous group. A first entry is top level with an empty level.
INSTANTIATE_TEST_SUITE_P(
    Tables, TreeShape,
    ::testing::Values(
        ShapeCase{"NLSfB0_reserved_hidden", kNLSfB0, false, false, NLSfB0Fixture(),
                  {"0   Planologische gebieden [1]", "02   Internationale en nationale planologische gebieden [1]",
                   "03   Regionale en subregionale planologische gebieden [1]", "  031    Streken [2]",
                   "  032    Gewesten [2]", "  0321   Stadsgewesten [2]", "04   Stedelijke gebieden [1]"}},
        ShapeCase{"NLSfB0_reserved_shown", kNLSfB0, true, false, NLSfB0Fixture(),
                  {"0   Planologische gebieden [1]", "00   -gereserveerd- [1]", "01   -gereserveerd- [1]",
                   "02   Internationale en nationale planologische gebieden [1]",
                   "03   Regionale en subregionale planologische gebieden [1]", "  031    Streken [2]",
                   "  032    Gewesten [2]", "  0321   Stadsgewesten [2]", "04   Stedelijke gebieden [1]"}},
        ShapeCase{"NLSfB0_upper_case_still_hides_reserved", kNLSfB0, false, true,
                  Table({"00\t-gereserveerd-", "02\tINTERNATIONALE en NATIONALE", "021\tLanden"}),
                  {"02   INTERNATIONALE EN NATIONALE [1]", "  021    LANDEN [2]"}},
        ShapeCase{"NLSfB0_upper_case_shows_reserved_in_capitals", kNLSfB0, true, true,
                  Table({"00\t-gereserveerd-"}), {"00   -GERESERVEERD- [1]"}},
        ShapeCase{"NLSfB0_first_entry_is_top_level_whatever_its_length", kNLSfB0, false, false,
                  Table({"031\tStreken", "0311\tDeelstreken"}),
                  {"031    Streken []", "  0311   Deelstreken [2]"}},
        // The hidden "90" leaves the cursor on "9-", so its children hang there.
        ShapeCase{"NLSfB1_hidden_90_children_under_9_dash", kNLSfB1, false, false,
                  Table({"9-\tTERREIN", "9-.0\tterrein algemeen", "90\t-gereserveerd-", "90.0\tterrein",
                         "90.10\t\"terrein; grondvoorzieningen, algemeen (verzamelniveau)\"", "91\tGRONDVOORZIENINGEN",
                         "91.1\tgrond"}),
                  {"9-   Terrein [1]", "  9-.0    Terrein algemeen [2]", "  90.0    Terrein [2]",
                   "  90.10   Terrein; grondvoorzieningen, algemeen (verzamelniveau) [2]",
                   "91   Grondvoorzieningen [1]", "  91.1    Grond [2]"}},
        ShapeCase{"NLSfB1_shown_90_keeps_its_children", kNLSfB1, true, false,
                  Table({"9-\tTERREIN", "90\t-gereserveerd-", "90.0\tterrein", "90.10\tgrond, algemeen"}),
                  {"9-   Terrein [1]", "90   -gereserveerd- [1]", "  90.0    Terrein [2]",
                   "  90.10   Grond, algemeen [2]"}},
        ShapeCase{"NLSfB2_flat", kNLSfB2, false, false,
                  Table({"A\tTERREINWERKEN", "B\tBOUWPUTWERKEN", "C\t-gereserveerd-", "D\tGESTORT"}),
                  {"A   Terreinwerken [1]", "B   Bouwputwerken [1]", "D   Gestort [1]"}},
        ShapeCase{"NLSfB3_letters_over_letter_digit", kNLSfB3, false, false,
                  Table({"a\tNATUURLIJKE STEEN", "a1\tgraniet", "a2\tbasalt", "e\tSTEEN", "e1\tklei"}),
                  {"a   Natuurlijke steen [1]", "  a1   Graniet [2]", "  a2   Basalt [2]", "e   Steen [1]",
                   "  e1   Klei [2]"}},
        ShapeCase{"NLSfB4_reserved_hidden", kNLSfB4, false, false,
                  Table({"A\tACTIVITEITEN", "A1\torganisatie", "A1f\tplanning", "A1fg\tschema's",
                         "C\t-gereserveerd-", "D\tONTWERP", "D1\tschetsen"}),
                  {"A   Activiteiten [1]", "A1   Organisatie [1]", "  A1f    Planning [2]",
                   "  A1fg   Schema's [2]", "D   Ontwerp [1]", "D1   Schetsen [1]"}},
        // A letter after a reserved letter without subgroups stays a main group.
        ShapeCase{"NLSfB4_reserved_shown_next_letter_stays_top_level", kNLSfB4, true, false,
                  Table({"B\tBEHEER", "B1\tbeheer algemeen", "C\t-gereserveerd-", "D\tONTWERP", "D1\tschetsen",
                         "I\t-gereserveerd-", "J\tKWALITEIT"}),
                  {"B   Beheer [1]", "B1   Beheer algemeen [1]", "C   -gereserveerd- [1]", "D   Ontwerp [1]",
                   "D1   Schetsen [1]", "I   -gereserveerd- [1]", "J   Kwaliteit [1]"}},
        ShapeCase{"Stabu2_three_levels", kStabu2, false, false,
                  Table({"00\tALGEMEEN", "00.01\tbegrippen", "00.01.01\tdefinities", "00.01.02\tnormen",
                         "01\tSTELPOSTEN", "01.10\tstelposten"}),
                  {"00   Algemeen [1]", "  00.01   Begrippen [2]", "    00.01.01   Definities [3]",
                   "    00.01.02   Normen [3]", "01   Stelposten [1]", "  01.10   Stelposten [2]"}},
        ShapeCase{"NEN2699_four_levels_13_and_15_siblings", kNEN2699, false, false, NEN2699Fixture(),
                  {"1a   Bodem [1]", "  1a.11   Bodemvoorzieningen [2]", "    1a.11.10   Grond, algemeen [3]",
                   "      1a.11.10.20-0   Ontgraven [4]", "      1a.11.10.20-060   Ontgraven, afvoeren [4]",
                   "1b   Water [1]"}},
        ShapeCase{"NEN2699_deep_code_without_parent_is_top_level", kNEN2699, false, false,
                  Table({"1a.11.10\tGrond", "1a.11.10.20-0\tOntgraven"}),
                  {"1a.11.10   Grond [3]", "  1a.11.10.20-0   Ontgraven [4]"}},
        ShapeCase{"NEN2699_skipped_level_not_filed_under_previous_group", kNEN2699, false, false,
                  Table({"1a\tBODEM", "1a.11\tBodemvoorzieningen", "1b\tWATER", "1b.11.10\tSloten",
                         "1b.11.10.20-0\tGraven"}),
                  {"1a   Bodem [1]", "  1a.11   Bodemvoorzieningen [2]", "1b   Water [1]", "1b.11.10   Sloten [3]",
                   "  1b.11.10.20-0   Graven [4]"}},
        ShapeCase{"blank_line_makes_no_node", kNLSfB2, false, false, Table({"A\tEEN", "", "B\tTWEE"}),
                  {"A   Een [1]", "B   Twee [1]"}}),
    [](const auto& info) { return std::string(info.param.name); });

// input is the source description, upperCase picks the rule, and expected is the result.
struct TitleCase {
    const char* input;
    bool upperCase;
    const char* expected;
};

class CaseRuleCases : public ::testing::TestWithParam<TitleCase> {};

// Both case rules change accented letters with the others, so a Dutch text is
// never left half in capitals.
TEST_P(CaseRuleCases, EveryLetterFollowsTheCaseRule)
{
    const TitleCase& c = GetParam();
    // The false rule raises only the first letter, so "-gereserveerd-", which starts with a dash,
    // is unchanged. The true rule keeps ß as the one letter it is rather than widening the text,
    // and an empty text stays empty.
    EXPECT_EQ(ApplyCaseRule(QString::fromUtf8(c.input), c.upperCase), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, CaseRuleCases,
    ::testing::Values(TitleCase{"AGRARISCHE EN INDUSTRIËLE VOORZIENINGEN", false, "Agrarische en industriële voorzieningen"},
                      TitleCase{"ÉÉN RUIMTE", false, "Één ruimte"},
                      TitleCase{"ölie, ÄRA", false, "Ölie, ära"},
                      TitleCase{"Internationale en nationale planologische gebieden", true,
                                "INTERNATIONALE EN NATIONALE PLANOLOGISCHE GEBIEDEN"},
                      TitleCase{"-gereserveerd-", false, "-gereserveerd-"},
                      TitleCase{"-gereserveerd-", true, "-GERESERVEERD-"},
                      TitleCase{"één ruimte", true, "ÉÉN RUIMTE"},
                      TitleCase{"TWEEDE één", true, "TWEEDE ÉÉN"},
                      TitleCase{"AGRARISCHE EN INDUSTRIËLE", true, "AGRARISCHE EN INDUSTRIËLE"},
                      TitleCase{"coördinatie, ß blijft", true, "COÖRDINATIE, ß BLIJFT"},
                      TitleCase{"", false, ""}));

TEST(TableLine, QuotesGoNonBreakingSpacesStayLongTextsStayWhole)
{
    const QString nbsp(QChar(0x00A0));
    const QString longText(250, QLatin1Char('x'));
    ClassTree tree;
    // Surrounding double quotes are stripped, a non-breaking space inside the text stays, and
    // fields after the second are not read.
    tree.Load(Table({"1a\t\"Bodem\"", "1a.11\tGrond," "\xC2\xA0" "algemeen", "1a.11.10\textra\tfield\tignored"}),
              {kNEN2699, false, false});
    QStringList lines = Table({});
    // A 250-character description is kept whole, with only its first letter raised.
    lines.append(QStringLiteral("1b\t") + longText);
    ClassTree longTree;
    longTree.Load(lines, {kNEN2699, false, false});

    ASSERT_EQ(tree.size(), 3);
    EXPECT_EQ(tree.node(0).entry.description, QStringLiteral("Bodem"));
    EXPECT_EQ(tree.node(1).entry.description, QStringLiteral("Grond,") + nbsp + QStringLiteral("algemeen"));
    // "extra" gets sentence case; "field" and "ignored" are dropped.
    EXPECT_EQ(tree.node(2).entry.description, QStringLiteral("Extra"));
    ASSERT_EQ(longTree.size(), 1);
    EXPECT_EQ(longTree.node(0).entry.description, QStringLiteral("X") + longText.mid(1));
}

// The title line's TAB count sets the number of fields per line, but only the
// first two are used: a title of 200,000 TABs over many lines must neither
// change what is read nor make every line cost as much as the title.
TEST(TableLine, TitleWithManyTabsReadsCodeAndDescriptionOnly)
{
    QStringList lines{QStringLiteral("Class-codenotatie\ttekst_NL-SfB"), QStringLiteral("\tTitel") + QString(200000, QLatin1Char('\t'))};
    for (int i = 0; i < 20000; ++i)
        lines.append(QStringLiteral("%1\tgroep %1\textra\t\"veld\"").arg(i % 26 == 0 ? QStringLiteral("A") : QStringLiteral("A%1").arg(i)));
    // A line holding only a code yields an empty description.
    lines.append(QStringLiteral("B"));
    lines.append(QStringLiteral("C\t\"Betonwerk\""));
    ClassTree tree;
    tree.Load(lines, {kNLSfB3, true, false});
    // The 20,000 numbered lines plus B and C give 20,002 nodes.
    ASSERT_EQ(tree.size(), 20002);
    EXPECT_EQ(tree.node(1).entry.code, QStringLiteral("A1"));
    // "groep A1" in sentence case becomes "Groep a1".
    EXPECT_EQ(tree.node(1).entry.description, QStringLiteral("Groep a1"));
    // With an empty description, the caption is the code followed by its three spaces.
    EXPECT_EQ(tree.node(20000).caption, QStringLiteral("B   "));
    EXPECT_EQ(tree.node(20001).caption, QStringLiteral("C   Betonwerk"));

    // A title without a TAB gives one field: codes without descriptions.
    ClassTree oneField;
    oneField.Load({QStringLiteral("Class-codenotatie"), QStringLiteral("Titel"), QStringLiteral("A\tBeton")}, {kNLSfB2, false, false});
    // The A line still becomes one node; its description is simply not read.
    ASSERT_EQ(oneField.size(), 1);
    EXPECT_EQ(oneField.node(0).caption, QStringLiteral("A   "));
}

TEST(TableLine, RecordHoldsThePaddedCode)
{
    ClassTree tree;
    tree.Load(NLSfB0Fixture(), {kNLSfB0, false, false});
    const int streken = tree.FindCode(QStringLiteral("031"));
    ASSERT_GE(streken, 0);
    // The stored code carries the same padding as the caption: three digits plus one space.
    EXPECT_EQ(tree.node(streken).entry.code, QStringLiteral("031 "));
    EXPECT_EQ(tree.node(streken).caption, QStringLiteral("031    Streken"));
    // The level is stored as text.
    EXPECT_EQ(tree.node(streken).entry.level, QStringLiteral("2"));
}

// The search: hits, their ancestors expanded, the entries below a hit.
struct SearchCase {
    const char* name;
    const char* query;
    std::vector<const char*> shown;     // codes in tree order
    std::vector<const char*> expanded;  // codes
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// Stored codes carry their padding, so they are trimmed before comparing with the plain expected
// codes.
QStringList Codes(const ClassTree& tree, const std::vector<int>& nodes)
{
    QStringList codes;
    for (int node : nodes)
        codes.append(tree.node(node).entry.code.trimmed());
    return codes;
}

QStringList Codes(const std::vector<const char*>& codes)
{
    QStringList out;
    for (const char* code : codes)
        out.append(QString::fromUtf8(code));
    return out;
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, KeepsHitsWithTheirAncestorsAndWhatLiesBelowThem)
{
    const SearchCase& c = GetParam();
    QStringList table = NLSfB0Fixture();
    // A second group lets hits fall in two places. 446 holds an accented letter and 447 a
    // non-breaking space.
    table.append(QStringLiteral("4\tZORG"));
    table.append(QStringLiteral("44\tKINDEROPVANG"));
    table.append(QStringLiteral("446\tWeeshuizen, kinderdagverblijven (crèches)"));
    table.append(QStringLiteral("447\tOpvang\u00A0overdag"));
    ClassTree tree;
    tree.Load(table, {kNLSfB0, false, false});

    const ClassTree::Filter filter = tree.Search(QString::fromUtf8(c.query));
    std::vector<int> shown;
    for (int node : tree.TreeOrder()) {
        // An inactive filter shows every node.
        if (!filter.active || filter.visible[static_cast<size_t>(node)])
            shown.push_back(node);
    }
    EXPECT_EQ(Codes(tree, shown), Codes(c.shown));
    // Only ancestors of a hit are expanded; what lies below a hit is shown but stays collapsed.
    EXPECT_EQ(Codes(tree, filter.expanded), Codes(c.expanded));
}

// Every word must appear in one entry's code or description, ignoring case and accents. "032
// stads" hits 0321, whose code contains 032 and whose description contains stads. "streken
// gewesten" finds nothing, since no entry holds both words. Spaces alone show all eleven entries
// with nothing expanded.
INSTANTIATE_TEST_SUITE_P(
    NLSfB0, Search,
    ::testing::Values(
        SearchCase{"word_of_a_child_expands_its_group", "streken", {"03", "031"}, {"03"}},
        SearchCase{"case_ignored", "STREKEN", {"03", "031"}, {"03"}},
        SearchCase{"accents_ignored_both_ways", "CRECHES", {"44", "446"}, {"44"}},
        SearchCase{"accent_typed_finds_plain_text", "gewésten", {"03", "032", "0321"}, {"03"}},
        SearchCase{"non_breaking_space_counts_as_a_space", "opvang overdag", {"44", "447"}, {"44"}},
        SearchCase{"code_is_searched_too", "0321", {"03", "0321"}, {"03"}},
        SearchCase{"every_word_must_match_in_code_or_description", "032 stads", {"03", "0321"}, {"03"}},
        SearchCase{"words_in_different_entries_match_nothing", "streken gewesten", {}, {}},
        SearchCase{"entries_below_a_hit_shown_collapsed", "planologische",
                   {"0", "02", "03", "031", "032", "0321"}, {}},
        SearchCase{"group_and_child_both_hit_group_expanded", "opvang", {"44", "446", "447"}, {"44"}},
        SearchCase{"spaces_only_shows_everything", "   ",
                   {"0", "02", "03", "031", "032", "0321", "04", "4", "44", "446", "447"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableText, SplitsAtCrLfAndAcceptsBareLf)
{
    // A final CRLF adds no empty line.
    EXPECT_EQ(SplitTableLines(QStringLiteral("a\r\nb\r\n")), (QStringList{"a", "b"}));
    // A bare LF splits too, and a last line without an ending is kept.
    EXPECT_EQ(SplitTableLines(QStringLiteral("a\nb")), (QStringList{"a", "b"}));
}

}  // namespace
}  // namespace tesloka
