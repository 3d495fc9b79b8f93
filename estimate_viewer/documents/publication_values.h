#pragma once
// The values of the publication model's cells, formulas worked out the way
// a spreadsheet does (empty counts as 0, text takes no part in a sum and
// makes arithmetic fail), so that the workbook carries its results and a
// program that does not recalculate on opening still shows the numbers.

#include "estimate_viewer/documents/publication_table.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace ramiqo {

struct CellValue {
    enum Kind : std::uint8_t {
        Empty,
        Number,
        Text,
        Error,
        Unknown,  // not worked out: the spreadsheet program computes it on opening
    };
    Kind kind = Empty;
    double number = 0;
    const char* error = "";  // "#VALUE!" or "#DIV/0!"
};

// The number a number cell holds: the file's point decimal or decimal comma,
// below 1e15 in magnitude. Nothing for a text that is not such a number.
std::optional<double> CellNumber(QStringView source);
// True for "-123.45" and the like: digits, at most a leading "-", a "."
// neither first nor last, short enough to be a number of the file.
bool IsPlainDecimal(QStringView text);
// True for a text that shows as an empty cell ("" or " ").
bool IsBlankCellText(QStringView text);

// Works the values out once for the whole table (sums of ranges and the
// values rows take from their parent title are prepared in one walk); each
// cell is then asked in any order, also from several threads at once.
class PublicationValues {
public:
    explicit PublicationValues(const PublicationTable& table);

    CellValue Value(std::size_t rowIndex, int column) const;

private:
    CellValue Evaluate(std::size_t rowIndex, int column, int depth) const;
    CellValue Run(std::size_t rowIndex, const Formula& f, int depth) const;
    CellValue Reference(std::size_t rowIndex, const FormulaStep& step, int depth) const;
    CellValue RangeSum(std::size_t rowIndex, const FormulaStep& step) const;
    std::optional<std::size_t> IndexOf(int rowNumber) const;

    struct ColumnSums {
        int column = 0;
        std::vector<double> sums;             // of the rows before each index
        std::vector<std::uint32_t> troubles;  // errors and unknowns before each index
    };
    struct ParentColumn {
        int column = 0;
        std::vector<CellValue> values;  // per row
    };

    const PublicationTable& table_;
    std::vector<ColumnSums> sums_;
    std::vector<ParentColumn> parents_;
    bool preparing_ = true;
};

}  // namespace ramiqo
