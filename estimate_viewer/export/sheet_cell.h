#pragma once
// How a cell text of the project document lands in a workbook cell. The
// document is written for a spreadsheet with Dutch settings: "1234,5" is a
// number, "=SOM(H5;J5)" a formula, " " an empty cell. The workbook file itself
// stores numbers with a point and formulas with English function names and
// "," between arguments, so every cell is read here once and kept in the
// file's own notation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ramiqo {

// A formula compiled to a small stack program: evaluated for the cached
// results and printed in the file's notation when the workbook is written.
struct FormulaOp {
    enum Code : std::uint8_t {
        Number,   // push value
        Ref,      // push cell (row, col)
        Range,    // push range (row, col) : (row2, col2); only as a SUM argument
        Add, Sub, Mul, Div, Neg,
        Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual,
        Sum,      // pops argc arguments
        If,       // pops 3 (or 2: a missing else gives FALSE, read as 0)
        Group,    // parentheses; no effect on the value, kept to print them back
    };
    enum Flag : std::uint8_t { AbsRow = 1, AbsCol = 2, AbsRow2 = 4, AbsCol2 = 8 };
    // Kept to 16 bytes: a workbook of many lines holds millions of these.
    Code code = Number;
    std::uint8_t argc = 0;
    std::uint8_t flags = 0;
    std::uint16_t col = 0, col2 = 0;  // zero-based
    std::int32_t row = 0, row2 = 0;   // zero-based; a Number keeps its value here

    double Value() const;
    void SetValue(double v);
};

// The formula as the workbook file stores it, without the leading "=".
std::string FormulaText(const FormulaOp* program, std::size_t length);
// The same, appended to `out`.
void FormulaText(const FormulaOp* program, std::size_t length, std::string& out);

enum class SheetCellKind : std::uint8_t { Empty, Number, Text, Formula };

// What one cell text becomes. A Text cell keeps the text it was read from;
// a Formula cell's program was appended to the caller's pool.
struct SheetCellReading {
    SheetCellKind kind = SheetCellKind::Empty;
    double number = 0;
};

// Reads a number the way a spreadsheet with Dutch settings does: optional
// spaces and sign, digits with "." between thousands groups (groups of three
// only), "," before the decimals, an optional exponent. "1.5" is not a
// number here (a spreadsheet would make a date of it; we keep the text).
std::optional<double> ReadDutchNumber(std::string_view text);

// Compiles a formula in Dutch notation ("=SOM(T3:T65535)", "=ALS(C5>0;S5/C5;0)",
// "=C5*E5 "). Only what the project document uses is accepted: cell
// references and ranges, numbers, + - * / and comparisons, parentheses,
// SOM and ALS. Anything else (other functions, names, other sheets or
// files) is refused, so a file text that happens to start with "=" stays
// text instead of becoming a live formula. Appends the program to `pool`
// and returns true; on refusal the pool is left as it was.
bool CompileDutchFormula(std::string_view text, std::vector<FormulaOp>& pool);

// One cell text of the project document as the workbook cell it becomes.
// `textColumn` is true for columns that hold names (code, description,
// unit, comment): those stay text whatever they look like.
SheetCellReading ReadSheetCell(std::string_view text, bool textColumn, std::vector<FormulaOp>& pool);

// "A", "B", ... "Z", "AA", ... for a zero-based column.
std::string ColumnLetters(int col);

}  // namespace ramiqo
