// The project document's table read into the sheet, and the results worked
// out for the workbook's cached values.

#include "estimate_viewer/export/project_sheet.h"
#include "estimate_viewer/export/sheet_evaluator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace ramiqo {
namespace {

// A document in the writer's own form: head with script and style, the two
// header rows (row 2 with its unclosed cells), one title and two lines.
const std::string kDocument = R"doc(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "x">
<html xmlns="http://www.w3.org/1999/xhtml">
<head>
<script type="text/javascript">
    for ( var i=1; i<=numCols; i++ ) { $("td:nth-child(" + i + ")", table).hide(); }
</script>
<style type="text/css">
<!--
table, th, td { border: 1px solid #F5F5F5; }
-->
</style>
</head>
<body topmargin="0" >
<table id="CUF">
<thead>
<tr><th class="th1"><span>Code</span></th><th class="th1"><span>Omschrijving</span></th><th class="th4"><span>Hoeveelheid</span></th><th class="th1"><span>Eenheid</span></th><th class="th4"><span>Urennorm</span></th><th class="th4"><span>Uurtarief</span></th><th class="th4"><span>Urentotaal</span></th></tr>
<tr><th class="th3"><span> </span></th><th class="th3"><span>Project totalen</span></th><th class="th2"><span> </span><th class="th2"><span> </span><th class="th2"><span> </span></th><th class="th2"><span> </span></th><th class="th2"><span>=SOM(G4:G65535)</span></th></tr>
</thead>
<tbody>
<tr><td class="Stijl2"><span>21</span></td><td class="Stijl2"><span>Funderingen &amp; &lt;kelders&gt;</span></td><td class="Stijl4"><span> </span></td><td class="Stijl2"><span> </span></td><td class="Stijl4"><span> </span></td><td class="Stijl4"><span> </span></td><td class="Stijl4" valign="top"><span>=SOM(G4:G65535) </span></td></tr>
<tr><td class="Stijl1" valign="top"><span>0012</span></td><td class="Stijl1" valign="top"><span>12,5</span></td><td class="Stijl3" valign="top"><span>2,50</span></td><td class="Stijl1" valign="top"><span>m2</span></td><td class="Stijl3" valign="top"><span>1,20000</span></td><td class="Stijl3" valign="top"><span>45,5</span></td><td class="Stijl3" valign="top"><span>=C4*E4 </span></td></tr>
<tr><td class="Stijl1" valign="top"><span>*13</span></td><td class="Stijl1" valign="top"><span>regel<BR>twee</span></td><td class="Stijl3" valign="top"><span>1.000,00</span></td><td class="Stijl1" valign="top"><span>st</span></td><td class="Stijl3" valign="top"><span>0,5</span></td><td class="Stijl3" valign="top"><span>n,v,t,</span></td><td class="Stijl3" valign="top"><span>=C5*E5 </span></td></tr>
</tbody>
</table>
</body>
</html>
)doc";

// Returns the cell's text, or "<not text>" when the slot is absent or of another kind. A wrong
// cell then shows up in the message instead of dereferencing null.
std::string TextAt(const ProjectSheet& s, int row, int col) {
    const ProjectSheet::Slot* slot = s.At(row, col);
    return slot && slot->kind == SheetCellKind::Text ? s.Text(*slot) : "<not text>";
}

// The document has two heading rows, one title and two lines, read in that order as Heading,
// Totals, Title and Line.
TEST(ProjectSheetTest, ReadsRowsCellsAndStylesOfTheDocument) {
    ProjectSheet s = ParseProjectDocument(kDocument);
    ASSERT_EQ(s.RowCount(), 5u);
    EXPECT_EQ(s.Style(0), SheetRowStyle::Heading);
    EXPECT_EQ(s.Style(1), SheetRowStyle::Totals);
    EXPECT_EQ(s.Style(2), SheetRowStyle::Title);
    EXPECT_EQ(s.Style(3), SheetRowStyle::Line);
    // Row 2's unclosed cells still give one cell each.
    for (std::size_t r = 0; r < s.RowCount(); ++r) EXPECT_EQ(s.Row(r).size(), 7u) << "row " << r + 1;

    EXPECT_EQ(TextAt(s, 0, 2), "Hoeveelheid");
    EXPECT_EQ(TextAt(s, 1, 1), "Project totalen");
    EXPECT_EQ(TextAt(s, 2, 1), "Funderingen & <kelders>");
    // The <BR> inside the cell becomes a newline in the text.
    EXPECT_EQ(TextAt(s, 4, 1), "regel\ntwee");
    // Names stay text: code, description and unit columns, found by their headers.
    EXPECT_EQ(TextAt(s, 3, 0), "0012");
    // "12,5" stands in the description column, so it stays text although it looks like a number.
    EXPECT_EQ(TextAt(s, 3, 1), "12,5");
    EXPECT_EQ(TextAt(s, 3, 3), "m2");
    // "n,v,t," in the rate column is not a number, so it is kept as text.
    EXPECT_EQ(TextAt(s, 4, 5), "n,v,t,");
    // A cell holding only a space is read as Empty.
    EXPECT_EQ(s.At(2, 2)->kind, SheetCellKind::Empty);
    EXPECT_EQ(s.At(3, 2)->kind, SheetCellKind::Number);
    // "1.000,00" is read with a thousands point and a decimal comma: 1000.
    EXPECT_DOUBLE_EQ(s.Number(*s.At(4, 2)), 1000);
    ASSERT_EQ(s.At(3, 6)->kind, SheetCellKind::Formula);
    auto f = s.Formula(*s.At(3, 6));
    // The leading "=" and the trailing space are not part of the stored formula.
    EXPECT_EQ(FormulaText(f.data(), f.size()), "C4*E4");
    // Row 9 is beyond the five rows, so At gives null.
    EXPECT_EQ(s.At(9, 0), nullptr);
}

// The bytes 0xEB and 0x80 are not valid UTF-8, so the text is converted from the Windows code page
// and comes out as UTF-8 "ë" and "€".
TEST(ProjectSheetTest, OlderDocumentsInTheWindowsCodePageAreConverted) {
    std::string doc = "<table><tr><th>Code</th><th>Omschrijving</th></tr>"
                      "<tr><td class=\"Stijl1\"><span>1</span></td><td><span>Kopi\xEB"
                      "ren \x80 5</span></td></tr></table>";
    ProjectSheet s = ParseProjectDocument(doc);
    ASSERT_EQ(s.RowCount(), 2u);
    EXPECT_EQ(TextAt(s, 1, 1), "Kopi\xC3\xAB" "ren \xE2\x82\xAC 5");
}

// Formulas use one-based rows, so zero-based row 3 is spreadsheet row 4. C4*E4 = 2.5 x 1.2 = 3,
// and C5*E5 = 1000 x 0.5 = 500. SOM(G4:G65535) covers only those two lines, giving 503 for the
// title and again for the totals, since the title's own G3 lies outside the range.
TEST(SheetEvaluatorTest, WorksOutProductsAndSums) {
    ProjectSheet s = ParseProjectDocument(kDocument);
    std::vector<FormulaResult> results = EvaluateSheet(s);
    auto result = [&](int row, int col) { return results.at(s.At(row, col)->index); };
    EXPECT_EQ(result(3, 6).kind, FormulaResult::Number);
    EXPECT_DOUBLE_EQ(result(3, 6).number, 2.5 * 1.2);
    EXPECT_DOUBLE_EQ(result(4, 6).number, 500);
    // The title and the totals add the lines below them.
    EXPECT_DOUBLE_EQ(result(2, 6).number, 503);
    EXPECT_DOUBLE_EQ(result(1, 6).number, 503);
}

struct EvalCase {
    const char* name;
    // Column A is filled from spreadsheet row 2, under the heading row.
    std::vector<const char*> cells;  // rows 2.. of column A
    // A row of 4 means spreadsheet cell A5.
    int row;                         // zero-based row of the formula looked at
    FormulaResult::Kind kind;
    double number = 0;
    const char* error = "";
};

class SheetEvaluatorCaseTest : public testing::TestWithParam<EvalCase> {};

// The sheet is built in code: a heading row "Waarde" and "Code", then one line row per value, with
// "x" in column B.
TEST_P(SheetEvaluatorCaseTest, Result) {
    const EvalCase& c = GetParam();
    ProjectSheet s;
    s.BeginRow(SheetRowStyle::Heading);
    s.AddCell("Waarde");
    s.AddCell("Code");
    for (const char* cell : c.cells) {
        s.BeginRow(SheetRowStyle::Line);
        s.AddCell(cell);
        s.AddCell("x");  // text beside every value, to be skipped by the sums
    }
    std::vector<FormulaResult> results = EvaluateSheet(s);
    const ProjectSheet::Slot* slot = s.At(c.row, 0);
    ASSERT_TRUE(slot && slot->kind == SheetCellKind::Formula);
    const FormulaResult& r = results.at(slot->index);
    EXPECT_EQ(r.kind, c.kind);
    if (c.kind == FormulaResult::Number) {
        EXPECT_DOUBLE_EQ(r.number, c.number);
    }
    if (c.kind == FormulaResult::Error) {
        EXPECT_STREQ(r.error, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetEvaluatorCaseTest,
    testing::Values(
        EvalCase{"SumSkipsTextAndEmpty", {"2", "tekst", " ", "=SOM(A2:B4)"}, 4, FormulaResult::Number, 2},
        EvalCase{"RangeBeyondTheTable", {"1,5", "=SOM(A2;A4:A65535)"}, 2, FormulaResult::Number, 1.5},
        EvalCase{"RangeOverItself", {"1,5", "=SOM(A2:A65535)"}, 2, FormulaResult::Unknown},
        EvalCase{"TextInArithmetic", {"tekst", "=A2*2"}, 2, FormulaResult::Error, 0, "#VALUE!"},
        EvalCase{"PerUnitWithZeroQuantity", {"0", "=ALS(A2>0;10/A2;0)"}, 2, FormulaResult::Number, 0},
        EvalCase{"PerUnit", {"4", "=ALS(A2>0;10/A2;0)"}, 2, FormulaResult::Number, 2.5},
        EvalCase{"DivisionByZero", {"0", "=10/A2"}, 2, FormulaResult::Error, 0, "#DIV/0!"},
        EvalCase{"ErrorsReachTheSum", {"tekst", "=A2*2", "=SOM(A2:A3)"}, 3, FormulaResult::Error, 0, "#VALUE!"},
        EvalCase{"EmptyCountsAsZero", {" ", "=A2+1"}, 2, FormulaResult::Number, 1},
        EvalCase{"ReferenceToItself", {"=A2+1"}, 1, FormulaResult::Unknown},
        EvalCase{"CircleOfTwo", {"=A3", "=A2"}, 1, FormulaResult::Unknown},
        EvalCase{"FormulaBelowFirst", {"=A3*2", "=A4+1", "3"}, 1, FormulaResult::Number, 8}),
    [](const testing::TestParamInfo<EvalCase>& info) { return std::string(info.param.name); });

TEST(SheetEvaluatorTest, LongChainsAndHugeRangesStayBounded) {
    // Each cell refers to the one above: deep, but worked out top-down.
    ProjectSheet chain;
    chain.BeginRow(SheetRowStyle::Heading);
    chain.AddCell("Waarde");
    chain.BeginRow(SheetRowStyle::Line);
    chain.AddCell("1");
    for (int r = 3; r <= 20000; ++r) {
        chain.BeginRow(SheetRowStyle::Line);
        chain.AddCell("=A" + std::to_string(r - 1) + "+1");
    }
    auto results = EvaluateSheet(chain);
    // A2 holds 1, and each of A3 to A20000 adds 1, so the last result is 1 + 19998 = 19999.
    EXPECT_DOUBLE_EQ(results.back().number, 19999);

    // Every row summing the whole column: quadratic work, cut off by the budget.
    ProjectSheet wide;
    wide.BeginRow(SheetRowStyle::Heading);
    wide.AddCell("Waarde");
    for (int r = 0; r < 20000; ++r) {
        wide.BeginRow(SheetRowStyle::Line);
        wide.AddCell("=SOM(B1:B65535)");
    }
    results = EvaluateSheet(wide);
    // The test only checks that evaluation returns, with one result per formula.
    EXPECT_EQ(results.size(), 20000u);
}

// Large documents are read as two halves at once. Whatever lies around the
// middle, the sheet must be the one a single pass reads.
std::string Dump(const ProjectSheet& s) {
    // Writes each row's style and every cell with a kind prefix, then the formula list with
    // coordinates. Two sheets are then equal exactly when their strings are.
    std::string out;
    for (std::size_t row = 0; row < s.RowCount(); ++row) {
        out += std::to_string(int(s.Style(row))) + ":";
        for (ProjectSheet::Slot slot : s.Row(row)) {
            switch (slot.kind) {
            case SheetCellKind::Empty: out += "|_"; break;
            case SheetCellKind::Number: out += "|n" + std::to_string(s.Number(slot)); break;
            case SheetCellKind::Text: out += "|t" + s.Text(slot); break;
            case SheetCellKind::Formula: {
                auto f = s.Formula(slot);
                out += "|f" + FormulaText(f.data(), f.size());
                break;
            }
            }
        }
        out += "\n";
    }
    // The formula list is included so that a read in halves must also number and place the
    // formulas as a single pass does.
    for (std::size_t i = 0; i < s.FormulaCount(); ++i) {
        auto [row, col] = s.FormulaCell(i);
        auto f = s.FormulaAt(i);
        out += std::to_string(row) + "," + std::to_string(col) + "=" + FormulaText(f.data(), f.size()) + ";";
    }
    return out;
}

std::string Part(const std::string& from, const std::string& to) {
    // Assumes both markers occur in kDocument. The result runs from the first marker up to the
    // next occurrence of the second.
    const std::size_t a = kDocument.find(from);
    return kDocument.substr(a, kDocument.find(to, a) - a);
}

std::string BodyRows(int copies) {
    std::string rows;
    // The two line rows of kDocument, up to the closing tbody.
    const std::string lines = Part("<tr><td class=\"Stijl1\"", "</tbody>");
    for (int i = 0; i < copies; ++i) rows += lines;
    return rows;
}

// Head, heading rows and tbody start; then `middle` between two runs of rows.
std::string Around(const std::string& middle, int copies = 20) {
    // The part before "<tr><td class=\"Stijl2\"" ends at the heading rows, so the title row is
    // left out of these documents.
    return Part("<!DOCTYPE", "<tr><td class=\"Stijl2\"") + BodyRows(copies) + middle + BodyRows(copies) +
           "</tbody>\n</table>\n</body>\n</html>\n";
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A heading row with Omschrijving, Code and Eenheid in another order. The cases place it on one
// side of the middle.
const std::string kOtherHeading =
    "<tr><th class=\"th1\"><span>Omschrijving</span></th><th class=\"th1\"><span>Code</span></th>"
    "<th class=\"th1\"><span>Eenheid</span></th></tr>\n";

struct HalvesCase {
    const char* name;
    std::string document;
};

// Prints only the case name, so a failure does not dump the whole document.
void PrintTo(const HalvesCase& c, std::ostream* os) { *os << c.name; }

class ReadInHalvesTest : public testing::TestWithParam<HalvesCase> {};

TEST_P(ReadInHalvesTest, SameSheetAsOnePass) {
    const std::string& doc = GetParam().document;
    // The test takes the max value as the single-pass reading and 0 as the reading in halves. The
    // two dumps must match.
    const std::string whole = Dump(ParseProjectDocument(doc, std::numeric_limits<std::size_t>::max()));
    // Without rows both dumps could be empty and match without proving anything.
    ASSERT_NE(whole.find('\n'), std::string::npos) << "fixture has rows";
    EXPECT_EQ(Dump(ParseProjectDocument(doc, 0)), whole);
}

// The middles hold tr-like text inside a script or comment, which must give no rows. They also
// hold an attribute value and a cell text thousands of lines long, a heading change on either
// side, and bytes in the older code page. SingleRow stops after the first heading row, leaving one
// row.
INSTANTIATE_TEST_SUITE_P(
    Middles, ReadInHalvesTest,
    testing::Values(
        HalvesCase{"PlainRows", Around("")},
        HalvesCase{"ScriptOverTheMiddle",
                   Around("<script>\n" + Repeated("<tr><td>niet in de tabel</td></tr>\n", 400) + "</script>\n")},
        HalvesCase{"CommentOverTheMiddle",
                   Around("<!--\n" + Repeated("<tr><td>commentaar</td></tr>\n", 400) + "-->\n")},
        HalvesCase{"TagOverTheMiddle",
                   Around("<tr><td class=\"Stijl1\" title=\"\n" + Repeated("<tr>\n", 3000) +
                          "\"><span>7</span></td></tr>\n")},
        HalvesCase{"CellOverTheMiddle",
                   Around("<tr><td class=\"Stijl1\"><span>" + Repeated("tekst &amp; meer\n", 3000) +
                          "</span></td></tr>\n")},
        HalvesCase{"HeadingChangesInTheFirstHalf", Around(kOtherHeading + BodyRows(60), 5)},
        HalvesCase{"HeadingChangesInTheSecondHalf", Around(BodyRows(60) + kOtherHeading, 5)},
        HalvesCase{"OlderCodePage", Around("<tr><td class=\"Stijl1\"><span>caf\xE9 \x80</span></td></tr>\n")},
        HalvesCase{"SingleRow", Part("<!DOCTYPE", "<tr><th class=\"th3\"") + "</thead></table>\n"}),
    [](const testing::TestParamInfo<HalvesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ramiqo
