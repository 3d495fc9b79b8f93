// Cell texts of the project document as the workbook cells they become.

#include "estimate_viewer/export/sheet_cell.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ramiqo {
namespace {

// One row of a case table. The number is checked only when kind is Number, and the formula only
// when kind is Formula; for other kinds both keep their defaults.
struct CellCase {
    const char* text;
    bool textColumn;
    SheetCellKind kind;
    double number = 0;           // Number
    const char* formula = "";    // Formula, in the workbook's notation
};

// gtest prints each parameter with this when a case fails. The text is quoted so that leading or
// trailing spaces show, and a text-column case is marked.
std::ostream& operator<<(std::ostream& os, const CellCase& c) {
    return os << '"' << c.text << '"' << (c.textColumn ? " (text column)" : "");
}

class ReadSheetCellTest : public testing::TestWithParam<CellCase> {};

// Each case reads one cell text with a fresh, empty pool. The kind must match first; then the
// number or the formula rebuilt from the pool is compared.
TEST_P(ReadSheetCellTest, ReadsAsADutchSpreadsheet) {
    const CellCase& c = GetParam();
    std::vector<FormulaOp> pool;
    // ReadSheetCell appends the compiled ops of a formula to pool. For any other kind the pool
    // must stay untouched.
    SheetCellReading r = ReadSheetCell(c.text, c.textColumn, pool);
    // The kinds are compared as ints so a failure prints plain numbers. ASSERT stops the case so
    // the number and formula checks never run on the wrong kind.
    ASSERT_EQ(int(r.kind), int(c.kind));
    if (c.kind == SheetCellKind::Number) {
        EXPECT_DOUBLE_EQ(r.number, c.number);
    }
    // FormulaText rebuilds the workbook's notation from the ops in pool. For every non-formula
    // result the pool must be empty, so a formula rejected partway must take back any ops it
    // already appended.
    if (c.kind == SheetCellKind::Formula) EXPECT_EQ(FormulaText(pool.data(), pool.size()), c.formula);
    else EXPECT_TRUE(pool.empty()) << "a refused formula leaves nothing behind";
}

// One-letter aliases keep the case tables short enough to read as a grid.
constexpr auto E = SheetCellKind::Empty;
constexpr auto N = SheetCellKind::Number;
constexpr auto T = SheetCellKind::Text;
constexpr auto F = SheetCellKind::Formula;

INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadSheetCellTest,
    testing::Values(CellCase{"1234,5", false, N, 1234.5}, CellCase{"25,00", false, N, 25},
                    CellCase{"-0,75", false, N, -0.75}, CellCase{"+3", false, N, 3},
                    CellCase{"0", false, N, 0}, CellCase{",5", false, N, 0.5},
                    CellCase{"1.234,50", false, N, 1234.5}, CellCase{"1.234.567", false, N, 1234567},
                    CellCase{"1,5E3", false, N, 1500}, CellCase{"  12,5  ", false, N, 12.5},
                    CellCase{"0,00000", false, N, 0},
                    // Not Dutch numbers: a spreadsheet keeps (or misreads) them; we keep the text.
                    CellCase{"1.5", false, T}, CellCase{"12.50", false, T}, CellCase{"1,234,50", false, T},
                    CellCase{"n,v,t,", false, T}, CellCase{"1.23", false, T}, CellCase{"12,5 m2", false, T},
                    CellCase{"-", false, T}, CellCase{"1e999", false, T}, CellCase{"12,5%", false, T}));

// Empty and whitespace-only texts are Empty even in a text column. The blank check comes before
// the text-column rule.
INSTANTIATE_TEST_SUITE_P(
    Blanks, ReadSheetCellTest,
    testing::Values(CellCase{" ", false, E}, CellCase{"", false, E}, CellCase{"   ", true, E},
                    CellCase{" ", true, E}));

// In a text column every non-blank text stays text: numbers, leading zeros as in "0012", and
// formulas alike. "m2" outside a text column is text only because it is no number.
INSTANTIATE_TEST_SUITE_P(
    TextColumns, ReadSheetCellTest,
    testing::Values(CellCase{"12,5", true, T}, CellCase{"0012", true, T}, CellCase{"=SOM(A1:A2)", true, T},
                    CellCase{"*01 Sloopwerk", true, T}, CellCase{"m2", false, T}));

// Accepted formulas are translated: SOM becomes SUM and ALS becomes IF, case-insensitively, with
// cell references upper-cased. Semicolons between arguments become commas, a decimal comma in a
// constant becomes a dot, and trailing spaces are dropped. References must lie in the sheet: row
// 0, column XFE and row 1048577 are all refused.
INSTANTIATE_TEST_SUITE_P(
    Formulas, ReadSheetCellTest,
    testing::Values(
        CellCase{"=SOM(T3:T65535)", false, F, 0, "SUM(T3:T65535)"},
        CellCase{"=SOM(Y3:Y65535) ", false, F, 0, "SUM(Y3:Y65535)"},
        CellCase{"=SOM(H5;J5;L5;N5;R5)", false, F, 0, "SUM(H5,J5,L5,N5,R5)"},
        CellCase{"=ALS(C5>0;S5/C5;0) ", false, F, 0, "IF(C5>0,S5/C5,0)"},
        CellCase{"=C5*E5 ", false, F, 0, "C5*E5"},
        CellCase{"=C3*AB12", false, F, 0, "C3*AB12"},
        CellCase{"=C0*AB12", false, T},  // row 0 does not exist: left as text
        CellCase{"=som(a1;$B$2)", false, F, 0, "SUM(A1,$B$2)"},
        CellCase{"=(A1+2,5)*-B1", false, F, 0, "(A1+2.5)*-B1"},
        CellCase{"=ALS(A1>=1;1)", false, F, 0, "IF(A1>=1,1)"},
        // Only what the document itself writes may become live: other
        // functions, names, other sheets and broken formulas stay text.
        CellCase{"=HYPERLINK(\"http://x\")", false, T}, CellCase{"=WEBSERVICE(A1)", false, T},
        CellCase{"=Blad2!A1", false, T}, CellCase{"=A1B", false, T}, CellCase{"=SOM(A1;", false, T},
        CellCase{"=ALS(A1:A3;1;0)", false, T}, CellCase{"=", false, T}, CellCase{"=SOM()", false, T},
        CellCase{"=1+", false, T}, CellCase{"=XFE1", false, T}, CellCase{"=A1048577", false, T}));

// Five thousand nested parentheses must make CompileDutchFormula return false instead of
// exhausting the stack. The pool must be left empty.
TEST(FormulaTextTest, DeepNestingIsRefusedNotCrashing) {
    // The result is "=", 5000 "(", "1" and 5000 ")".
    std::string text = "=" + std::string(5000, '(') + "1" + std::string(5000, ')');
    std::vector<FormulaOp> pool;
    EXPECT_FALSE(CompileDutchFormula(text, pool));
    EXPECT_TRUE(pool.empty());
}

// Columns are numbered from zero and named as in a spreadsheet. After Z comes AA (26), then AB
// (27), and so on.
TEST(ColumnLettersTest, SpreadsheetColumnNames) {
    EXPECT_EQ(ColumnLetters(0), "A");
    EXPECT_EQ(ColumnLetters(25), "Z");
    EXPECT_EQ(ColumnLetters(26), "AA");
    EXPECT_EQ(ColumnLetters(27), "AB");
    // 16383 is the last column a sheet has, XFD.
    EXPECT_EQ(ColumnLetters(16383), "XFD");
}

}  // namespace
}  // namespace ramiqo
