// The project document and the project table of the publication pass.

#include "fixtures.h"

#include "estimate_viewer/documents/project_document.h"
#include "estimate_viewer/documents/title_ranges.h"

#include <QDir>

#include <random>

namespace ramiqo::testing {
namespace {

// Rows: 3 line, 4 Titel1, 5 line, 6 Titel2, 7 line, 8 Titel2, 9 Titel1, 10 Titel2, 11 line.
const QString kNested = QStringLiteral(
    "<BEGROTINGSREGEL CODE=\"-x\" OMSCHRIJVING=\"&lt;a&gt; los\" HOEVEELHEID=\"12.5\" HOEVEELHEID_FACTOR=\"2\""
    " HOEVEELHEID_EENHEID=\"m2\" UUR_NORM=\"0.5\" UUR_TARIEF=\"45\" MATERIAALPRIJS=\"10.25\" STELPOST=\"5\""
    " OVERIGE_KOSTEN=\"1\"/>"
    "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\" EENHEID=\"m3\" TERUGDEEL_HOEVEELHEID=\"2\" UREN=\"3\""
    " LOONKOSTEN=\"1000\" MATERIAALKOSTEN=\"234.5\" COMMENTAAR=\"regel 1&#10;&#13;&lt;b&gt;regel 2\">"
    "  <BEGROTINGSREGEL CODE=\"21.01\" OMSCHRIJVING=\"Beton\" HOEVEELHEID=\"1234.5\" MATERIAALPRIJS=\"80\"/>"
    "  <BUNDELING CODE=\"21.1\" OMSCHRIJVING=\"Putten\"><BEGROTINGSREGEL OMSCHRIJVING=\"Put\"/></BUNDELING>"
    "  <BUNDELING CODE=\"21.2\" OMSCHRIJVING=\"Poeren\"/>"
    "</BUNDELING>"
    "<BUNDELING CODE=\"22\" OMSCHRIJVING=\"Gevels\">"
    "  <BUNDELING CODE=\"22.1\" OMSCHRIJVING=\"Metselwerk\"><BEGROTINGSREGEL OMSCHRIJVING=\"Steen\"/></BUNDELING>"
    "</BUNDELING>");
// Attributes of BEGROTING for the totals row, row 2. Labour, material and subcontracting add up to
// 100 + 0.5 + 1000 = 1100.5. The value layout shows this grand total as "1.100,50" and the table
// as "1100,5"; the hours enter no total.
const QString kNestedTotals = QStringLiteral(
    "UREN=\"10.5\" LOONKOSTEN=\"100\" MATERIAALKOSTEN=\"0.5\" ONDERAANNEMING=\"1000\"");

// Case cells are joined by "|". An empty piece is an empty span and a piece of one space is a span
// holding a blank, and the comparison tells the two apart.
QStringList Split(const QString& joined)
{
    return joined.split(u'|');
}

// One row of one layout. doPdf picks value cells over formula cells, dovUser picks the comment
// layout, and row counts as DocumentRow does, with 1 and 2 being the header rows.
struct RowCase {
    const char* name;
    bool doPdf;
    bool dovUser;
    int row;
    const char* cells;  // span texts joined by "|"
};

class DocumentRows : public ::testing::TestWithParam<RowCase> {};

// Each case publishes the nested estimate with its totals afresh and compares every span text of
// one row, in order.
TEST_P(DocumentRows, CellsOfTheRow)
{
    const RowCase& c = GetParam();
    Estimate estimate(kNested, {}, kNestedTotals);
    const auto published = estimate.Publish(c.doPdf, c.dovUser);
    EXPECT_EQ(CellTexts(DocumentRow(published.html, c.row)), Split(QString::fromUtf8(c.cells)));
}

// Worked numbers: the loose line's quantity 12.5 times factor 2 gives 25, and its code "-x" is
// written "*x". Title 21 sums rows 5 to 8 as "=SOM(T5:T8)", and in values its labour 1000 plus
// material 234.5 gives "1.234,50". The totals row sums rows 3 to 65535. In the comment layout, the
// LF and CR of the comment become one "<BR>" and the rest is escaped.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DocumentRows,
    ::testing::Values(
        RowCase{"FormulaLine", false, false, 3,
                "*x|&lt;a&gt; los|25|m2|0,5|45|=C3*E3 |=G3*F3 |10,25|=C3*I3 | |=C3*K3 | |=C3*M3 |5|=C3*O3 |1|"
                "=C3*Q3 |=SOM(H3;J3;L3;N3;R3)|=C3*E3 |=G3*F3 |=C3*I3 |=C3*K3 |=C3*M3 |=C3*O3 |=C3*Q3 |"
                "=ALS(C3>0;S3/C3;0) "},
        RowCase{"FormulaTitle", false, false, 4,
                "21|Funderingen|2|m3| | |=SOM(T5:T8) |=SOM(U5:U8) | |=SOM(V5:V8) | |=SOM(W5:W8) | |=SOM(X5:X8) | |"
                "=SOM(Y5:Y8) | |=SOM(Z5:Z8) |=SOM(H4;J4;L4;N4;R4)| | | | | | | |=ALS(C4>0;S4/C4;0) | "},
        // Quantities of 1000 and more carry no thousands separator.
        RowCase{"FormulaLargeQuantity", false, false, 5,
                "21.01|Beton|1234,5| | | |=C5*E5 |=G5*F5 |80|=C5*I5 | |=C5*K5 | |=C5*M5 | |=C5*O5 | |=C5*Q5 |"
                "=SOM(H5;J5;L5;N5;R5)|=C5*E5 |=G5*F5 |=C5*I5 |=C5*K5 |=C5*M5 |=C5*O5 |=C5*Q5 |=ALS(C5>0;S5/C5;0) "},
        RowCase{"FormulaTotals", false, false, 2,
                " |Project totalen| | | | |=SOM(T3:T65535)|=SOM(U3:U65535)| |=SOM(V3:V65535)| |=SOM(W3:W65535)| |"
                "=SOM(X3:X65535)| |=SOM(Y3:Y65535) | |=SOM(Z3:Z65535)|=SOM(H2;J2;L2;N2;R2)"},
        RowCase{"ValueLine", true, false, 3,
                "*x|&lt;a&gt; los|25,00|m2|0,50|45,00| | |10,25| | | | | |5,00||1,00| | "},
        RowCase{"ValueLargeQuantity", true, false, 5, "21.01|Beton|1234,50| | | | | |80,00| | | | | | || | | "},
        RowCase{"ValueTitle", true, false, 4,
                "21|Funderingen|2,00|m3| | |3,00|1.000,00| |234,50| | | | | | | | |1.234,50"},
        RowCase{"ValueTotals", true, false, 2,
                " |Project totalen| | | | |10,50|100,00| |0,50| | | |1.000,00| | | | |1.100,50||||||"},
        RowCase{"CommentTitle", false, true, 4, "21|Funderingen|regel 1<BR>&lt;b&gt;regel 2"},
        RowCase{"CommentLine", true, true, 3, "*x|&lt;a&gt; los| "},
        RowCase{"CommentHeader", false, true, 1, "Code|Omschrijving|Commentaar"},
        RowCase{"CommentTotals", true, true, 2, " |Project totalen| "}),
    [](const auto& info) { return std::string(info.param.name); });

// Line rows style texts Stijl1 and numbers Stijl3, with top alignment. Title rows use Stijl2 and
// Stijl4 and leave most cells unaligned. Column letters follow the heading order, A for Code to S
// for Totaal, so the row sum in S adds H, J, L, N and R. A per-unit cell divides S by the quantity
// in C, giving 0 when C is not positive.
TEST(ProjectDocument, CellFormsOfALineRowAndATitleRow)
{
    Estimate estimate(kNested, {}, kNestedTotals);
    const auto formula = estimate.Publish(false);
    const QString line = DocumentRow(formula.html, 3);
    EXPECT_TRUE(line.startsWith(QStringLiteral(
        "<tr><td class=\"Stijl1\" valign=\"top\"><span>*x</span></td><td class=\"Stijl1\" valign=\"top\"><span>"
        "&lt;a&gt; los</span></td><td class=\"Stijl3\" valign=\"top\"><span>25</span></td>")))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(
        "<td class=\"Stijl3\" valign=\"top\"><span>=C3*E3 </span></td><td class=\"Stijl3\" valign=\"top\"><span>"
        "=G3*F3 </span></td>")));
    EXPECT_TRUE(line.contains(QStringLiteral("<td class=\"Stijl3\"><span>=SOM(H3;J3;L3;N3;R3)</span></td>")));
    EXPECT_TRUE(line.endsWith(
        QStringLiteral("<td class=\"Stijl3\" valign=\"top\"><span>=ALS(C3>0;S3/C3;0) </span></td></tr>")));

    const QString title = DocumentRow(formula.html, 4);
    EXPECT_TRUE(title.startsWith(QStringLiteral(
        "<tr><td class=\"Stijl2\"><span>21</span></td><td class=\"Stijl2\"><span>Funderingen</span></td>"
        "<td class=\"Stijl4\"><span>2</span></td><td class=\"Stijl2\"><span>m3</span></td>"
        "<td class=\"Stijl4\"><span> </span></td>")));
    EXPECT_TRUE(title.contains(QStringLiteral("<td class=\"Stijl4\" valign=\"top\"><span>=SOM(T5:T8) </span></td>")));
    EXPECT_TRUE(title.contains(QStringLiteral("<td class=\"Stijl4\"><span>=SOM(H4;J4;L4;N4;R4)</span></td>")));
    EXPECT_TRUE(title.endsWith(QStringLiteral(
        "<td class=\"Stijl4\"><span>=ALS(C4>0;S4/C4;0) </span></td><td class=\"Stijl4\"><span> </span></td></tr>")));

    // The provisional-sum total of a line stays an empty span in value mode,
    // so the column script never hides that column.
    const auto value = estimate.Publish(true);
    EXPECT_TRUE(DocumentRow(value.html, 3).contains(QStringLiteral(
        "<td class=\"Stijl3\" valign=\"top\"><span>5,00</span></td><td class=\"Stijl3\" valign=\"top\"><span></span></td>")));
}

// Uses kNested without totals and with a fallback address. The document loads jQuery from its
// public address and, when window.jQuery is still unset, writes a script tag for the fallback.
TEST(ProjectDocument, HeadAndEndOfTheDocument)
{
    Estimate estimate(kNested);
    ProjectWriters writers;
    writers.Options().jqueryFallbackUrl = QStringLiteral("file:///opt/ramiqo/jquery-3.6.4.min.js");
    const auto published = estimate.Publish(writers);
    const QStringList& html = published.html;
    ASSERT_GE(html.size(), 10);
    EXPECT_EQ(html[0], QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    EXPECT_EQ(html[1], QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    EXPECT_EQ(html[3], QStringLiteral("<title>Weergave van CUF bestand</title>"));
    EXPECT_EQ(html[4], QStringLiteral("<script type=\"text/javascript\" src=\"https://code.jquery.com/jquery-3.6.4.min.js\"></script>"));
    EXPECT_EQ(html[5], QStringLiteral("<script type=\"text/javascript\">window.jQuery || document.write('<script "
                                      "type=\"text/javascript\" src=\"file:///opt/ramiqo/jquery-3.6.4.min.js\">"
                                      "<\\/script>');</script>"));
    // The script is called on the table whose id is CUF; it is the column script that the empty
    // value-mode span in CellFormsOfALineRowAndATitleRow keeps from hiding a column.
    EXPECT_TRUE(html.contains(QStringLiteral("    hideEmptyCols($(\"#CUF\"));")));
    EXPECT_TRUE(html.contains(QStringLiteral("<table id=\"CUF\">")));
    // The document closes on four lines of its own after the last item row.
    EXPECT_EQ(html.mid(html.size() - 4), (QStringList{"</tbody>", "</table>", "</body>", "</html>"}));

    // Row 1: 27 headers outside element layout, "Code", "Omschrijving" and "Eenheid" left-aligned.
    const QString header = DocumentRow(html, 1);
    EXPECT_EQ(header.count(QStringLiteral("<th ")), 27);
    EXPECT_TRUE(header.startsWith(QStringLiteral(
        "<tr><th class=\"th1\"><span>Code</span></th><th class=\"th1\"><span>Omschrijving</span></th>"
        "<th class=\"th4\"><span>Hoeveelheid</span></th><th class=\"th1\"><span>Eenheid</span></th>")));
    EXPECT_TRUE(header.endsWith(QStringLiteral("<th class=\"th4\"><span>Normtotaal</span></th></tr>")));
    // The "Hoev/eenh" heading is added only in the element layout, as StateAcrossPasses shows.
    EXPECT_FALSE(header.contains(QStringLiteral("Hoev/eenh")));

    // Every line ends in CR LF; no byte-order mark.
    EXPECT_FALSE(published.htmlBytes.startsWith("\xEF\xBB\xBF"));
    // Equal counts of "\r\n" and '\n' mean that no LF stands alone.
    EXPECT_EQ(published.htmlBytes.count("\r\n"), published.htmlBytes.count('\n'));
    EXPECT_TRUE(published.htmlBytes.endsWith("</html>\r\n"));
}

// The table is tab-separated: two heading lines, then one line per item of kNested. Totals carry
// no thousands separator and only the decimals they need (100, 0,5, 1100,5), while the total the
// title computes, 1234.5, gets two decimals.
TEST(ProjectTable, HeaderTotalsTitleAndLineFields)
{
    Estimate estimate(kNested, {}, kNestedTotals);
    const auto published = estimate.Publish(false);
    const QStringList& csv = published.csv;
    ASSERT_EQ(csv.size(), 2 + 9);
    EXPECT_EQ(csv[0], QStringLiteral(
                          "Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tUrentotaal\tLoontotaal\t"
                          "Materiaalnorm\tMateriaaltotaal\tMaterieelnorm\tMaterieeltotaal\tOnderaannemingsnorm\t"
                          "Onderaannemingstotaal\tStelpostnorm\tStelposttotaal\tOverigenorm\tOverigetotaal\tTotaal"));
    // Nineteen fields. The labour, material, subcontracting and grand totals are filled, the
    // equipment and other totals show a single space, and the remaining fields are empty.
    EXPECT_EQ(csv[1], QStringLiteral("\tProject totalen\t\t\t\t\t\t100\t\t0,5\t\t \t\t1000\t\t\t\t \t1100,5"));
    // Nothing escaped, leading "-" starred; a per-unit line of 17 fields.
    EXPECT_EQ(csv[2], QStringLiteral("*x\t<a> los\t25,00\tm2\t0,5\t45\t\t\t10,25\t\t \t\t \t\t5\t\t1"));
    EXPECT_EQ(csv[2].split(u'\t').size(), 17);
    // A title of 19 fields whose total of 1234.50 carries no thousands separator.
    EXPECT_EQ(csv[3], QStringLiteral("21\tFunderingen\t2\tm3\t\t\t3\t1000\t\t234,5\t\t \t\t \t\t\t\t \t1234,50"));
    EXPECT_EQ(csv[3].split(u'\t').size(), 19);
    EXPECT_EQ(csv[4].section(u'\t', 2, 2), QStringLiteral("1234,50"));
    // A title without costs: zero total blanked.
    EXPECT_EQ(csv[5].section(u'\t', 18, 18), QStringLiteral(" "));
    // The table's last line ends in CR LF as well.
    EXPECT_TRUE(published.csvBytes.endsWith("\r\n"));
}

// Texts with TAB, CR or LF keep every row on one line with its own columns;
// the document keeps them as they are.
TEST(ProjectTable, ControlCharactersInTextsBecomeSpaces)
{
    // The XML character references put TAB, CR and LF into codes, texts, units, a price and the
    // labour total. In the table each such character becomes one space, so the CR LF in the
    // description gives two spaces.
    Estimate estimate(QStringLiteral(
        "<BUNDELING CODE=\"2&#9;1\" OMSCHRIJVING=\"Fun&#13;&#10;deringen\" EENHEID=\"m&#10;3\">"
        "<BEGROTINGSREGEL CODE=\"&#9;01\" OMSCHRIJVING=\"regel&#10;twee\" HOEVEELHEID_EENHEID=\"m&#9;2\""
        " MATERIAALPRIJS=\"1&#10;0\"/></BUNDELING>"),
        {}, QStringLiteral("LOONKOSTEN=\"1&#9;\""));
    const auto published = estimate.Publish(false);
    const QStringList& csv = published.csv;
    // Heading, totals, the title and its line: no control character has split a row.
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv[1].split(u'\t').size(), 19);
    // The labour total's TAB becomes a space behind the 1, so the field keeps its text rather than
    // being read as a number.
    EXPECT_EQ(csv[1].section(u'\t', 7, 7), QStringLiteral("1 "));
    EXPECT_EQ(csv[2].section(u'\t', 0, 3), QStringLiteral("2 1\tFun  deringen\t \tm 3"));
    EXPECT_EQ(csv[2].split(u'\t').size(), 19);
    // The line has no HOEVEELHEID, and its quantity shows as 1,00.
    EXPECT_EQ(csv[3].section(u'\t', 0, 3), QStringLiteral(" 01\tregel twee\t1,00\tm 2"));
    // The price holding an LF is likewise kept as its text, with a space in place of the LF.
    EXPECT_EQ(csv[3].section(u'\t', 8, 8), QStringLiteral("1 0"));
    EXPECT_EQ(csv[3].split(u'\t').size(), 17);
}

// An estimate with no items. The labour, material, equipment, subcontracting and other totals hold
// a single space, and the grand total shows 0.
TEST(ProjectTable, EmptyEstimateHoldsHeaderAndTotalsOnly)
{
    Estimate estimate({});
    const auto published = estimate.Publish(false);
    ASSERT_EQ(published.csv.size(), 2);
    EXPECT_EQ(published.csv[1], QStringLiteral("\tProject totalen\t\t\t\t\t\t \t\t \t\t \t\t \t\t\t\t \t0"));
    // The document still sums rows 3 to 65535 and has an empty body.
    EXPECT_EQ(DocumentRow(published.html, 3), QStringLiteral("</tbody>"));
}

// costs are attributes put on a single title; csvField is the table's field 18, that title's grand
// total.
struct TitleTotalCase {
    const char* name;
    const char* locale;
    const char* costs;
    const char* csvField;
};

class SpreadsheetTitleTotals : public ::testing::TestWithParam<TitleTotalCase> {};

// Whatever the regional settings, the table writes the title total with a decimal comma, two
// decimals and no separator. For example, 1000000 plus 0.25 gives "1000000,25", -1234.5 gives
// "-1234,50", and no costs give a single space. The three lines are the heading, the totals and
// the title.
TEST_P(SpreadsheetTitleTotals, NoThousandsSeparator)
{
    const TitleTotalCase& c = GetParam();
    Estimate estimate(QStringLiteral("<BUNDELING CODE=\"1\" OMSCHRIJVING=\"T\" %1/>").arg(QString::fromUtf8(c.costs)),
                      {}, {}, RegionalSettings::FromName(QString::fromUtf8(c.locale)));
    const auto published = estimate.Publish(false);
    ASSERT_EQ(published.csv.size(), 3);
    EXPECT_EQ(published.csv[2].section(u'\t', 18, 18), QString::fromUtf8(c.csvField));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SpreadsheetTitleTotals,
    ::testing::Values(TitleTotalCase{"DutchLarge", "nl_NL", "LOONKOSTEN=\"1234.5\"", "1234,50"},
                      TitleTotalCase{"DutchMillions", "nl_NL", "LOONKOSTEN=\"1000000\" ONDERAANNEMING=\"0.25\"",
                                     "1000000,25"},
                      TitleTotalCase{"DutchNegative", "nl_NL", "LOONKOSTEN=\"-1234.5\"", "-1234,50"},
                      TitleTotalCase{"DutchSmall", "nl_NL", "LOONKOSTEN=\"100.50\" MATERIAALKOSTEN=\"20\"", "120,50"},
                      TitleTotalCase{"DutchZero", "nl_NL", "", " "},
                      TitleTotalCase{"EnglishLarge", "en_US", "LOONKOSTEN=\"1234.5\"", "1234,50"},
                      TitleTotalCase{"EnglishZero", "en_US", "", " "}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Title ranges -----------------------------------------------------------

// An estimate with the ranges its titles must get, worked out while it is
// generated: a title covers the rows of its own bundling.
struct Nesting {
    // Each title row mapped to the first and last row its sum must cover.
    QString xml;
    std::map<int, std::pair<int, int>> ranges;
};

// The ranges are asked of the writers after the pass, so the pass must have kept them there. In
// the formula layout the title row must also carry "=SOM(T<first>:T<last>) " with its trailing
// space; the comment layout has no such cell, so only the kept ranges are checked there.
void ExpectRanges(Estimate& estimate, const std::map<int, std::pair<int, int>>& expected, bool dovUser)
{
    ProjectWriters writers;
    writers.Options().DovUser = dovUser;
    const auto published = estimate.Publish(writers);
    // Guards against a nesting without titles, which would make the loop check nothing.
    ASSERT_FALSE(expected.empty());
    for (const auto& [row, range] : expected) {
        const auto written = writers.TitleRange(row);
        EXPECT_EQ(written.first, range.first) << "row " << row;
        EXPECT_EQ(written.last, range.second) << "row " << row;
        if (!dovUser) {
            const QString sum = QStringLiteral("=SOM(T%1:T%2) ").arg(range.first).arg(range.second);
            EXPECT_TRUE(CellTexts(DocumentRow(published.html, row)).contains(sum)) << "row " << row;
        }
    }
}

// Default options and no totals; the row numbers follow the list above kNested.
TEST(TitleRanges, SmallEstimate)
{
    Estimate estimate(kNested);
    ProjectWriters writers;
    estimate.Publish(writers);
    const std::vector<std::tuple<int, int, int>> expected{
        {4, 5, 8},    // its own bundling: a line and two sub-bundlings
        {6, 7, 7},    // a sub-bundling of one line
        {8, 9, 8},    // empty, followed by a title: takes in no rows
        {9, 10, 11},  // the last titles end with their own bundling, not at the open end
        {10, 11, 11},
    };
    for (const auto& [row, first, last] : expected) {
        EXPECT_EQ(writers.TitleRange(row).first, first) << row;
        EXPECT_EQ(writers.TitleRange(row).last, last) << row;
    }
}

// A deterministic estimate of nested bundlings (deeper than five levels too)
// with lines between, after sub-bundlings and outside every bundling.
Nesting RandomNesting(unsigned seed, int items)
{
    // Seeded, so each seed gives the same estimate on every run.
    std::mt19937 random(seed);
    Nesting out;
    std::vector<int> open;  // rows of the open bundlings
    // Entries 0 to 2 stand for the rows before the first item, so an entry's index is its row.
    std::vector<bool> isTitle{false, false, false};  // by row
    // The last row used so far. Rows 1 and 2 are the headers, so the first item lands on row 3.
    int row = 2;
    // Closes the innermost bundling. Its rows run from the one after its title to the last row
    // written, so a bundling closed right away gets a last row equal to its title, one less than
    // its first.
    const auto close = [&] {
        out.ranges[open.back()] = {open.back() + 1, row};
        open.pop_back();
        out.xml += QStringLiteral("</BUNDELING>");
    };
    for (int i = 0; i < items; ++i) {
        // Choices 0 to 2 open a bundling while fewer than seven are open, and 3 to 5 close one
        // when any is open. Every other draw, or a blocked open or close, adds a line; that line
        // stands outside every bundling when none is open.
        const int choice = static_cast<int>(random() % 10);
        if (choice < 3 && open.size() < 7) {
            out.xml += QStringLiteral("<BUNDELING CODE=\"%1\" OMSCHRIJVING=\"b\">").arg(i);
            open.push_back(++row);
            isTitle.push_back(true);
        } else if (choice < 6 && !open.empty()) {
            close();
        } else {
            out.xml += QStringLiteral("<BEGROTINGSREGEL OMSCHRIJVING=\"r%1\"/>").arg(i);
            ++row;
            isTitle.push_back(false);
        }
    }
    // Bundlings still open at the end close on the last row.
    while (!open.empty())
        close();
    // A title without rows sums its own row, unless a title or the end follows.
    for (auto& [title, range] : out.ranges) {
        // The check title + 1 <= row keeps the index inside isTitle. Example: an empty title at
        // row 5 followed by a line at 6 changes from {6, 5} to {5, 5}, while an empty title
        // followed by another title keeps its empty range.
        if (range.second == title && title + 1 <= row && !isTitle[static_cast<size_t>(title + 1)])
            range.first = title;
    }
    return out;
}

// Four seeds of 400 items each, checked in the formula layout.
TEST(TitleRanges, CoverTheirOwnBundlingOnNestedEstimates)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        const Nesting nesting = RandomNesting(seed, 400);
        Estimate estimate(nesting.xml);
        ExpectRanges(estimate, nesting.ranges, false);
    }
}

// The same check in the comment layout, where only the kept ranges can be compared.
TEST(TitleRanges, ComputedInTheCommentLayoutToo)
{
    const Nesting nesting = RandomNesting(7, 200);
    Estimate estimate(nesting.xml);
    ExpectRanges(estimate, nesting.ranges, true);
}

// Opens one nesting, then rewrites the file with another without reopening it. The ranges of the
// pass must be those of the rewritten file.
TEST(TitleRanges, FollowTheFileWhenItChangedSinceItWasOpened)
{
    Estimate estimate(RandomNesting(11, 300).xml);
    const Nesting changed = RandomNesting(12, 350);
    estimate.Replace(changed.xml);
    ExpectRanges(estimate, changed.ranges, false);
}

// Title A on row 3 holds rows 4 to 20103, and title B on row 20104 holds row 20105. The table has
// the two headings plus these 20103 items, and cell 6 is the hours total in column G.
TEST(TitleRanges, RowsBeyondTwentyThousand)
{
    constexpr int kLines = 20100;
    QString body = QStringLiteral("<BUNDELING CODE=\"A\" OMSCHRIJVING=\"Groot\">");
    for (int i = 0; i < kLines; ++i)
        body += QStringLiteral("<BEGROTINGSREGEL OMSCHRIJVING=\"r\" HOEVEELHEID=\"1\"/>");
    body += QStringLiteral("</BUNDELING><BUNDELING CODE=\"B\" OMSCHRIJVING=\"Na\">"
                           "<BEGROTINGSREGEL OMSCHRIJVING=\"laatste\"/></BUNDELING>");
    Estimate estimate(body);
    const auto published = estimate.Publish(false);

    constexpr int kTitleB = 3 + 1 + kLines;  // 20104
    EXPECT_EQ(published.csv.size(), 2 + kLines + 3);
    EXPECT_EQ(CellTexts(DocumentRow(published.html, 3))[6], QStringLiteral("=SOM(T4:T%1) ").arg(kTitleB - 1));
    EXPECT_EQ(CellTexts(DocumentRow(published.html, kTitleB))[6],
              QStringLiteral("=SOM(T%1:T%1) ").arg(kTitleB + 1));
    const QStringList last = CellTexts(DocumentRow(published.html, kTitleB + 1));
    ASSERT_GE(last.size(), 7);
    EXPECT_EQ(last[1], QStringLiteral("laatste"));
    // The last line's hours total multiplies its own quantity and norm on its own row number.
    EXPECT_EQ(last[6], QStringLiteral("=C%1*E%1 ").arg(kTitleB + 1));
}

// With 65540 lines the last row is 65543, past 65535, so both the totals row and the title sum up
// to that row rather than to 65535.
TEST(TitleRanges, ADocumentBeyondTheUsualEndAddsUpToItsLastRow)
{
    constexpr int kLines = 65540;
    QString body = QStringLiteral("<BUNDELING CODE=\"A\" OMSCHRIJVING=\"Groot\">");
    for (int i = 0; i < kLines; ++i)
        body += QStringLiteral("<BEGROTINGSREGEL OMSCHRIJVING=\"r\" HOEVEELHEID=\"1\"/>");
    body += QStringLiteral("</BUNDELING>");
    Estimate estimate(body);
    const auto published = estimate.Publish(false);

    constexpr int kLastRow = 3 + kLines;  // 65543
    const QStringList totals = CellTexts(DocumentRow(published.html, 2));
    ASSERT_GE(totals.size(), 8);
    EXPECT_EQ(totals[6], QStringLiteral("=SOM(T3:T%1)").arg(kLastRow));
    EXPECT_EQ(totals[7], QStringLiteral("=SOM(U3:U%1)").arg(kLastRow));
    EXPECT_EQ(CellTexts(DocumentRow(published.html, 3))[6], QStringLiteral("=SOM(T4:T%1) ").arg(kLastRow));
    EXPECT_EQ(CellTexts(DocumentRow(published.html, kLastRow))[6], QStringLiteral("=C%1*E%1 ").arg(kLastRow));
}

// OpenEndRow gives 65535 for documents up to that row, and the document's last row beyond it.
TEST(TitleRanges, OpenEndIsTheLastRowOfALargerDocument)
{
    EXPECT_EQ(OpenEndRow(2), 65535);
    EXPECT_EQ(OpenEndRow(65535), 65535);
    EXPECT_EQ(OpenEndRow(65536), 65536);
    EXPECT_EQ(OpenEndRow(70002), 70002);

    // Rows 3..70002: a level-1 title at 3 holding everything, a level-2 title at 70000.
    std::vector<RowPlace> outline(70000);
    outline[0] = {1, 0, 70002};
    for (int row = 4; row <= 70002; ++row)
        outline[static_cast<size_t>(row - 3)].parent = row > 70000 ? 70000 : 3;
    outline[70000 - 3] = {2, 3, 70002};
    TitleRanges ranges;
    ranges.Prepare(outline);
    // The open end and both titles' last rows follow the outline's final row, 70002, rather than
    // 65535.
    EXPECT_EQ(ranges.EndRow(), 70002);
    EXPECT_EQ(ranges.LastRow(3), 70002);
    EXPECT_EQ(ranges.LastRow(70000), 70002);
    EXPECT_EQ(ranges.Parent(70001), 70000);

    // A four-row outline ending far below 65535 falls back to that open end.
    ranges.Prepare({{1, 0, 4}, {0, 3, 0}, {2, 0, 5}, {0, 0, 0}});
    EXPECT_EQ(ranges.EndRow(), 65535);
}

// ---- Element layout ---------------------------------------------------------

// Rows: 3 line before any title, 4 Titel1, 5 line, 6 Titel2 (divide-back 0), 7 line, 8 Titel2.
const QString kElement = QStringLiteral(
    "<BEGROTINGSREGEL OMSCHRIJVING=\"vooraf\" HOEVEELHEID=\"1\"/>"
    "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"Element\" TERUGDEEL_HOEVEELHEID=\"10\" DOORREKEN_HOEVEELHEID=\"10\">"
    "  <BEGROTINGSREGEL OMSCHRIJVING=\"a\" HOEVEELHEID=\"2\"/>"
    "  <BUNDELING CODE=\"1.1\" OMSCHRIJVING=\"Sub\" TERUGDEEL_HOEVEELHEID=\"0.00000\" DOORREKEN_HOEVEELHEID=\"3\">"
    "    <BEGROTINGSREGEL OMSCHRIJVING=\"b\" HOEVEELHEID=\"4\"/>"
    "  </BUNDELING>"
    "  <BUNDELING CODE=\"1.2\" OMSCHRIJVING=\"Sub2\" TERUGDEEL_HOEVEELHEID=\"5\" DOORREKEN_HOEVEELHEID=\"7\"/>"
    "</BUNDELING>");

// Rows: 3 Titel1 (2), 4 Titel2 (10), 5 Titel3 (3), 6 line in it, 7 Titel2 (4),
// 8 line in it, 9 line in the Titel1, 10 line outside every title.
const QString kElementSisters = QStringLiteral(
    "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"Woning\" TERUGDEEL_HOEVEELHEID=\"2\" DOORREKEN_HOEVEELHEID=\"2\">"
    "  <BUNDELING CODE=\"1.1\" OMSCHRIJVING=\"Gevel\" TERUGDEEL_HOEVEELHEID=\"10\" DOORREKEN_HOEVEELHEID=\"20\">"
    "    <BUNDELING CODE=\"1.1.1\" OMSCHRIJVING=\"Kozijn\" TERUGDEEL_HOEVEELHEID=\"3\" DOORREKEN_HOEVEELHEID=\"60\">"
    "      <BEGROTINGSREGEL OMSCHRIJVING=\"glas\" HOEVEELHEID=\"1\"/>"
    "    </BUNDELING>"
    "  </BUNDELING>"
    "  <BUNDELING CODE=\"1.2\" OMSCHRIJVING=\"Dak\" TERUGDEEL_HOEVEELHEID=\"4\" DOORREKEN_HOEVEELHEID=\"8\">"
    "    <BEGROTINGSREGEL OMSCHRIJVING=\"pannen\" HOEVEELHEID=\"5\"/>"
    "  </BUNDELING>"
    "  <BEGROTINGSREGEL OMSCHRIJVING=\"fundering\" HOEVEELHEID=\"6\"/>"
    "</BUNDELING>"
    "<BEGROTINGSREGEL OMSCHRIJVING=\"los\" HOEVEELHEID=\"7\"/>");

// column indexes the row's span texts. Index 2 is the quantity, in spreadsheet column C, and 27 is
// the own quantity, in column AB (A is 1, Z 26, AA 27, AB 28), under the "Hoev/eenh" heading that
// the element layout adds after the 27 others.
struct ElementCase {
    const char* name;
    const QString* body;
    int row;
    int column;  // index into the cells
    const char* text;
};

// One pass with the calculation switched on, as the spreadsheet export runs it.
class ElementQuantities : public ::testing::TestWithParam<ElementCase> {};

// The body must be recognised as element layout first; setting elementShares then switches the
// calculation on for this pass.
TEST_P(ElementQuantities, CellOfTheRow)
{
    const ElementCase& c = GetParam();
    Estimate estimate(*c.body);
    ASSERT_TRUE(estimate.Session().IsElement());
    ProjectWriters writers;
    writers.elementShares = true;
    const auto published = estimate.Publish(writers);
    const QStringList cells = CellTexts(DocumentRow(published.html, c.row));
    ASSERT_GT(cells.size(), c.column);
    EXPECT_EQ(cells[c.column], QString::fromUtf8(c.text));
}

// Worked example: line a at row 5 lies in Titel1 at row 4, so its quantity is "=C4*AB5", the
// title's quantity times the line's own 2 in AB5. Sub at row 6 shows its divide-back with the
// file's five zero decimals, written with a comma.
INSTANTIATE_TEST_SUITE_P(
    Rows, ElementQuantities,
    ::testing::Values(
        // A line before any title has no title to multiply: its own quantity.
        ElementCase{"LineBeforeAnyTitle", &kElement, 3, 2, "1"},
        ElementCase{"LineBeforeAnyTitleOwnQuantity", &kElement, 3, 27, "1"},
        ElementCase{"Titel1OwnQuantity", &kElement, 4, 2, "10"},
        ElementCase{"Titel1DivideBack", &kElement, 4, 27, "10"},
        ElementCase{"LineInTitel1", &kElement, 5, 2, "=C4*AB5"},
        ElementCase{"LineOwnQuantity", &kElement, 5, 27, "2"},
        ElementCase{"DeeperTitleWhileCalculating", &kElement, 6, 2, "=C4*AB6"},
        ElementCase{"DeeperTitleDivideBack", &kElement, 6, 27, "0,00000"},
        ElementCase{"LineInTitel2", &kElement, 7, 2, "=C6*AB7"},
        // After a divide-back of 0,00000 the carry-through quantity.
        ElementCase{"AfterZeroDivideBack", &kElement, 8, 2, "7"},
        ElementCase{"AfterZeroDivideBackOwnQuantity", &kElement, 8, 27, "5"},
        ElementCase{"Titel2UnderTitel1", &kElementSisters, 4, 2, "=C3*AB4"},
        ElementCase{"Titel3UnderTitel2", &kElementSisters, 5, 2, "=C4*AB5"},
        ElementCase{"LineInTitel3", &kElementSisters, 6, 2, "=C5*AB6"},
        // The younger sister multiplies the parent, not her sister or her sister's child.
        ElementCase{"YoungerSister", &kElementSisters, 7, 2, "=C3*AB7"},
        ElementCase{"LineInYoungerSister", &kElementSisters, 8, 2, "=C7*AB8"},
        ElementCase{"LineAfterNestedTitles", &kElementSisters, 9, 2, "=C3*AB9"},
        ElementCase{"LineOutsideEveryTitle", &kElementSisters, 10, 2, "7"}),
    [](const auto& info) { return std::string(info.param.name); });

// The writers carry element state between passes. lastElementTitleRow is preset to 8, as an
// earlier pass might leave it, and elementShares is set for the first pass.
TEST(ElementLayout, StateAcrossPasses)
{
    Estimate estimate(kElement);
    ASSERT_TRUE(estimate.Session().IsElement());
    ProjectWriters writers;
    writers.lastElementTitleRow = 8;  // left by an earlier pass
    writers.elementShares = true;
    const auto published = estimate.Publish(writers);

    EXPECT_TRUE(DocumentRow(published.html, 1).endsWith(
        QStringLiteral("<th class=\"th4\"><span>Normtotaal</span></th><th class=\"th4\"><span>Hoev/eenh</span></th></tr>")));
    // elementShares is false again after the pass, so the next pass runs without the calculation.
    EXPECT_FALSE(writers.elementShares);
    EXPECT_EQ(writers.lastElementTitleRow, 8);
    EXPECT_TRUE(DocumentRow(published.html, 5).contains(
        QStringLiteral("<td class=\"Stijl3\" valign=\"top\"><span>=C4*AB5</span></td>")));
    // A row of an earlier pass is never referred to: it may not be a title
    // at all in this document.
    EXPECT_EQ(CellTexts(DocumentRow(published.html, 3))[2], QStringLiteral("1"));

    // The second pass runs with the state the first pass left behind.
    const auto again = estimate.Publish(writers);
    EXPECT_EQ(CellTexts(DocumentRow(again.html, 3))[2], QStringLiteral("1"));
    // Without the calculation switched on, deeper titles show their carry-through quantity.
    EXPECT_EQ(CellTexts(DocumentRow(again.html, 6))[2], QStringLiteral("3"));
    EXPECT_EQ(CellTexts(DocumentRow(again.html, 7))[2], QStringLiteral("=C6*AB7"));
}

// ---- Escaping and failures ---------------------------------------------------

TEST(ProjectDocument, EveryFileTextIsEscapedInTheDocumentOnly)
{
    // The XML entities decode into "<", ">" and "&" in the code, description, unit and price. The
    // document must escape them again, while the table keeps them raw.
    Estimate estimate(QStringLiteral(
        "<BUNDELING CODE=\"&lt;c&gt;\" OMSCHRIJVING=\"a &amp; b\" EENHEID=\"&lt;u&gt;\">"
        "<BEGROTINGSREGEL CODE=\"&lt;script&gt;\" OMSCHRIJVING=\"x\" HOEVEELHEID_EENHEID=\"m&lt;2\""
        " MATERIAALPRIJS=\"&lt;1&gt;\"/></BUNDELING>"));
    const auto published = estimate.Publish(false);
    const QString document = QString::fromUtf8(published.htmlBytes);
    EXPECT_FALSE(document.contains(QStringLiteral("<c>")));
    EXPECT_FALSE(document.contains(QStringLiteral("<u>")));
    EXPECT_FALSE(document.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(document.contains(QStringLiteral("<1>")));
    // Row 3 is the title: code, description, a blank quantity, then the unit.
    const QStringList title = CellTexts(DocumentRow(published.html, 3));
    EXPECT_EQ(title.mid(0, 4), (QStringList{"&lt;c&gt;", "a &amp; b", " ", "&lt;u&gt;"}));
    // Row 4 is its line: the unit is cell 3 and the price is cell 8, the material norm column.
    const QStringList line = CellTexts(DocumentRow(published.html, 4));
    EXPECT_EQ(line[0], QStringLiteral("&lt;script&gt;"));
    EXPECT_EQ(line[3], QStringLiteral("m&lt;2"));
    EXPECT_EQ(line[8], QStringLiteral("&lt;1&gt;"));
    // The plain-text table keeps the texts as they are.
    EXPECT_EQ(published.csv[3].section(u'\t', 0, 3), QStringLiteral("<script>\tx\t1,00\tm<2"));
}

// One of the two output files points into a folder that does not exist, first the table and then
// the document. Each time, RunPass must throw a DocumentWriteError naming the path rather than
// return.
TEST(ProjectWriters, AFileThatCannotBeWrittenEndsThePass)
{
    Estimate estimate(kNested);
    const QString missing = estimate.File(QStringLiteral("geen-map/CufProject00.html"));
    for (const bool tableFirst : {true, false}) {
        ProjectWriters writers;
        writers.Options().htmlFile = tableFirst ? estimate.File(QStringLiteral("ok.html")) : missing;
        writers.Options().csvFile = tableFirst ? missing : estimate.File(QStringLiteral("ok.csv"));
        try {
            estimate.Session().RunPass(true, &writers);
            // Reached only when RunPass returned without throwing.
            ADD_FAILURE() << "no error for " << missing.toStdString();
        } catch (const DocumentWriteError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("geen-map"))) << error.what();
        }
    }
}

// An estimate with more rows than its destination holds is refused before
// any file is made; one that fits exactly is written.
TEST(ProjectWriters, TooManyRowsAreRefusedBeforeAnythingIsWritten)
{
    Estimate estimate(kNested);  // 9 items: 11 rows with the two header rows
    for (const bool doPdf : {false, true}) {
        ProjectWriters writers;
        writers.Options().DoPdf = doPdf;
        // A maxRows of 10 is one short of the 11 rows, in both layouts.
        writers.Options().maxRows = 10;
        writers.Options().htmlFile = estimate.File(QStringLiteral("te-groot.html"));
        writers.Options().csvFile = estimate.File(QStringLiteral("te-groot.csv"));
        writers.Options().headerFile = estimate.File(QStringLiteral("te-groot-kop.html"));
        try {
            estimate.Session().RunPass(true, &writers);
            ADD_FAILURE() << "no refusal";
        } catch (const DocumentWriteError& error) {
            // The refusal names the row count.
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("11 rijen"))) << error.what();
        }
        // None of the three files may exist after the refusal.
        EXPECT_FALSE(QFile::exists(writers.Options().htmlFile));
        EXPECT_FALSE(QFile::exists(writers.Options().csvFile));
        EXPECT_FALSE(QFile::exists(writers.Options().headerFile));
    }
    ProjectWriters fits;
    // A limit equal to the row count is accepted: 11 lines, the two headings plus nine items.
    fits.Options().maxRows = 11;
    EXPECT_EQ(estimate.Publish(fits).csv.size(), 11);
}

}  // namespace
}  // namespace ramiqo::testing
