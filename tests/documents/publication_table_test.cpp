// The publication model: its formulas printed for the project document and
// for the workbook, and the values the workbook carries beside them.

#include "estimate_viewer/documents/publication_table.h"
#include "estimate_viewer/documents/publication_values.h"

#include <gtest/gtest.h>

#include <string>

namespace ramiqo {
namespace {

using formula::Cell;
using formula::Op;

// Each case pairs a postfix list of formula steps with its expected text in two notations: Dutch,
// with SOM and ALS and semicolon separators, and the file's, with SUM and IF and commas.
struct PrintCase {
    const char* name;
    Formula formula;
    const char* dutch;
    const char* file;
};

// Gives gtest the case name to print, so a failure names the case rather than dumping the struct's
// bytes.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class FormulaPrintTest : public testing::TestWithParam<PrintCase> {};

// Row 7 of a title whose bundling runs over rows 8 to 12, below the title at row 4.
TEST_P(FormulaPrintTest, BothNotations) {
    const PrintCase& c = GetParam();
    PublicationTable table;
    // The AllItems case expects the ItemsEnd anchor to print as row 65535, the value set here.
    table.SetItemsEnd(65535);
    const std::uint32_t id = table.Intern(c.formula);
    // The expected texts show how this row's numbers feed the anchors: OwnFirst prints 8, OwnLast
    // 12, ParentRow 4, and a plain Cell takes row 7. Columns count from zero, so Cell(2) prints C,
    // Cell(19) T and Cell(27) AB.
    table.BeginRow(PublicationRowKind::Title, 7, 2, 8, 12, 4);
    QString dutch;
    // RowAt(0) is the row just begun, the only one in the table.
    table.AppendFormulaText(dutch, table.RowAt(0), id, FormulaNotation::Dutch);
    std::string file;
    table.AppendFormulaText(file, table.RowAt(0), id, FormulaNotation::File);
    EXPECT_EQ(dutch.toStdString(), c.dutch);
    EXPECT_EQ(file, c.file);
}

// In PerUnit, Greater pops C7 and 0, Divide pops S7 and C7, and If with 3 pops those two results
// and the final 0. The last two cases expect brackets around a product or quotient that is the
// right operand of the other operator.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaPrintTest,
    testing::Values(
        PrintCase{"OwnRange", {formula::Range(19, RowAnchor::OwnFirst, RowAnchor::OwnLast), Op(FormulaStep::Sum, 1)},
                  "SOM(T8:T12)", "SUM(T8:T12)"},
        PrintCase{"AllItems", {formula::Range(25, RowAnchor::ItemsFirst, RowAnchor::ItemsEnd), Op(FormulaStep::Sum, 1)},
                  "SOM(Z3:Z65535)", "SUM(Z3:Z65535)"},
        PrintCase{"RowTotal", {Cell(7), Cell(9), Cell(11), Cell(13), Cell(17), Op(FormulaStep::Sum, 5)},
                  "SOM(H7;J7;L7;N7;R7)", "SUM(H7,J7,L7,N7,R7)"},
        PrintCase{"PerUnit",
                  {Cell(2), formula::Number(0), Op(FormulaStep::Greater), Cell(18), Cell(2), Op(FormulaStep::Divide),
                   formula::Number(0), Op(FormulaStep::If, 3)},
                  "ALS(C7>0;S7/C7;0)", "IF(C7>0,S7/C7,0)"},
        PrintCase{"ParentShare", {Cell(2, RowAnchor::ParentRow), Cell(27), Op(FormulaStep::Multiply)}, "C4*AB7",
                  "C4*AB7"},
        PrintCase{"ProductOfAQuotient", {Cell(0), Cell(1), Cell(2), Op(FormulaStep::Divide), Op(FormulaStep::Multiply)},
                  "A7*(B7/C7)", "A7*(B7/C7)"},
        PrintCase{"QuotientOfAProduct", {Cell(0), Cell(1), Cell(2), Op(FormulaStep::Multiply), Op(FormulaStep::Divide)},
                  "A7/(B7*C7)", "A7/(B7*C7)"}),
    [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// Multiply alone has nothing to pop, and two cells with no operator leave two values, so Intern
// throws for both. Interning equal steps twice returns the same id.
TEST(FormulaPrintTest, FormulasThatDoNotAddUpAreRefused) {
    PublicationTable table;
    EXPECT_THROW(table.Intern({Op(FormulaStep::Multiply)}), std::logic_error);
    EXPECT_THROW(table.Intern({Cell(0), Cell(1)}), std::logic_error);
    const std::uint32_t once = table.Intern({Cell(0), Cell(1), Op(FormulaStep::Multiply)});
    EXPECT_EQ(table.Intern({Cell(0), Cell(1), Op(FormulaStep::Multiply)}), once) << "kept once";
}

// A small sheet: row 1 headings, then rows given as column A values or formulas.
struct ValueCase {
    const char* name;
    std::vector<const char16_t*> column;  // rows 2.. of column A; "=" marks the formula below
    Formula formula;                      // stands in column B of the last row
    CellValue::Kind kind;
    double number = 0;
    const char* error = "";
    const char16_t* own = nullptr;  // column A of the formula's own row
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class FormulaValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValueTest, AsASpreadsheetWorksItOut) {
    const ValueCase& c = GetParam();
    PublicationTable table;
    table.SetItemsEnd(65535);
    const std::uint32_t id = table.Intern(c.formula);
    // The heading row has no formula, so it gets only its kind and row number.
    table.BeginRow(PublicationRowKind::Heading, 1);
    table.AddText(u"Waarde");
    // A text starts with a quote, as a spreadsheet user would type it.
    const auto add = [&table](QStringView text) {
        // Anything without a leading quote goes to AddNumber as raw text. The cases show it taking
        // a decimal comma, treating a blank as empty and keeping 1e200 as text.
        if (text.startsWith(u'\''))
            table.AddText(text.mid(1));
        else
            table.AddNumber(text);
    };
    int row = 2;
    for (const char16_t* value : c.column) {
        table.BeginRow(PublicationRowKind::Line, row, 0, 0, 0, 0);
        add(value);
        ++row;
    }
    // OwnFirst is 2 and OwnLast is row - 1, so the own range covers exactly the column rows above.
    // Four values fill rows 2 to 5 and the title sits at row 6. With no values the range runs from
    // 2 to 1 and sums to 0.
    table.BeginRow(PublicationRowKind::Title, row, 1, 2, row - 1, 0);
    if (c.own)
        add(c.own);
    else
        table.AddEmpty();
    table.AddFormula(id);
    const PublicationValues values(table);
    // The formula is the last cell added, in column B of the last row.
    const CellValue v = values.Value(table.RowCount() - 1, 1);
    EXPECT_EQ(v.kind, c.kind);
    if (c.kind == CellValue::Number)
        EXPECT_DOUBLE_EQ(v.number, c.number);
    if (c.kind == CellValue::Error)
        EXPECT_STREQ(v.error, c.error);
}

// Sums column A over the formula row's own range.
const Formula kSumOwn{formula::Range(0, RowAnchor::OwnFirst, RowAnchor::OwnLast), Op(FormulaStep::Sum, 1)};
// IF(A>0, 10/A, 0) on the row's own column A. For A = 4 it gives 10/4 = 2.5, and for A = 0 it
// gives 0.
const Formula kPerUnit{Cell(0), formula::Number(0), Op(FormulaStep::Greater), formula::Number(10), Cell(0),
                       Op(FormulaStep::Divide), formula::Number(0), Op(FormulaStep::If, 3)};

INSTANTIATE_TEST_SUITE_P(
    Values, FormulaValueTest,
    testing::Values(
        ValueCase{"SumSkipsTextAndEmpty", {u"2.5", u"'tekst", u" ", u"0.125"}, kSumOwn, CellValue::Number, 2.625},
        ValueCase{"DecimalCommaOfTheFile", {u"12,5"}, kSumOwn, CellValue::Number, 12.5},
        ValueCase{"BeyondWhatIsComputedWithIsText", {u"1e200", u"3"}, kSumOwn, CellValue::Number, 3},
        ValueCase{"EmptyRangeSumsToNothing", {}, kSumOwn, CellValue::Number, 0},
        ValueCase{"PerUnitWithZeroQuantity", {}, kPerUnit, CellValue::Number, 0, "", u"0"},
        ValueCase{"PerUnit", {}, kPerUnit, CellValue::Number, 2.5, "", u"4"},
        ValueCase{"PerUnitOfNothing", {}, kPerUnit, CellValue::Number, 0},
        ValueCase{"TextInArithmetic", {}, {Cell(0), formula::Number(2), Op(FormulaStep::Multiply)},
                  CellValue::Error, 0, "#VALUE!", u"'tekst"},
        ValueCase{"DivisionByZero", {u"0"}, {formula::Number(1), formula::Number(0), Op(FormulaStep::Divide)},
                  CellValue::Error, 0, "#DIV/0!"},
        ValueCase{"ReferenceToItselfIsLeftToTheSpreadsheet", {u"1"}, {Cell(1), formula::Number(1),
                                                                     Op(FormulaStep::Multiply)},
                  CellValue::Unknown}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// Element quantities multiply down a chain of titles as deep as a file
// nests them, worked out top-down without recursion.
TEST(FormulaValueTest, DeepParentChains) {
    // A chain this deep checks that values are worked out top-down, without recursion.
    constexpr int kDepth = 20000;
    PublicationTable table;
    table.SetItemsEnd(65535);
    const std::uint32_t share = table.Intern({Cell(0, RowAnchor::ParentRow), Cell(1), Op(FormulaStep::Multiply)});
    table.BeginRow(PublicationRowKind::Heading, 1);
    table.AddText(u"Hoeveelheid");
    // The top title at row 2 holds 3 in column A and 1 in column B. It has no formula and no
    // parent.
    table.BeginRow(PublicationRowKind::Title, 2, 1, 3, kDepth + 1, 0);
    table.AddNumber(u"3");
    table.AddNumber(u"1");
    for (int row = 3; row <= kDepth + 1; ++row) {
        // Each title names the row above as its parent, so its A is the parent's A times its own
        // B.
        table.BeginRow(PublicationRowKind::Title, row, 5, row + 1, kDepth + 1, row - 1);
        table.AddFormula(share);
        table.AddNumber(row % 2 ? u"2" : u"0.5");
    }
    const PublicationValues values(table);
    // 3, then times 2 on odd rows and times 0.5 on even ones.
    EXPECT_DOUBLE_EQ(values.Value(table.RowCount() - 1, 0).number, 6);
    // Rows 3 to 20001 hold 10000 odd rows and 9999 even ones, so the last row is 3 × 2 = 6. Row
    // 20000 has 9999 of each, so it comes back to 3.
    EXPECT_DOUBLE_EQ(values.Value(table.RowCount() - 2, 0).number, 3);
}

}  // namespace
}  // namespace ramiqo
