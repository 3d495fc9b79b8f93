#pragma once
// The project document as the one sheet of the workbook: its table read row
// by row, each cell text read as a Dutch spreadsheet reads it (sheet_cell.h).
// Kept compact, since a large estimate gives millions of cells.

#include "estimate_viewer/export/sheet_cell.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ramiqo {

// How a row of the document is styled: row 1 (column headers), row 2
// (project totals), a title row or a line row.
enum class SheetRowStyle : std::uint8_t { Heading, Totals, Title, Line };

class ProjectSheet {
public:
    struct Slot {
        SheetCellKind kind = SheetCellKind::Empty;
        std::uint32_t index = 0;  // into the numbers, texts or formulas
    };

    // Starts the next row. Cells of the heading row are always text; its
    // texts also decide which columns hold names (code, description, unit,
    // comment) and so stay text in every later row.
    void BeginRow(SheetRowStyle style);
    void AddCell(std::string_view text);

    std::size_t RowCount() const { return styles_.size(); }
    SheetRowStyle Style(std::size_t row) const { return styles_[row]; }
    std::span<const Slot> Row(std::size_t row) const;
    const Slot* At(std::int64_t row, std::int64_t col) const;  // nullptr outside the table

    double Number(Slot s) const { return numbers_[s.index]; }
    const std::string& Text(Slot s) const { return texts_[s.index]; }
    std::span<const FormulaOp> Formula(Slot s) const;
    std::size_t FormulaCount() const { return formulaStart_.size(); }
    std::span<const FormulaOp> FormulaAt(std::size_t index) const;
    // Row and column of formula `index`.
    std::pair<std::uint32_t, std::uint16_t> FormulaCell(std::size_t index) const { return formulaCell_[index]; }

    // Reading a document in parts: a later part starts with the name columns
    // an earlier part's heading row decided, and is appended to it when read.
    void ContinueWithNameColumns(const ProjectSheet& earlier) { textColumns_ = earlier.textColumns_; }
    bool SameNameColumns(const ProjectSheet& other) const { return textColumns_ == other.textColumns_; }
    void Append(ProjectSheet&& later);

private:
    bool IsTextColumn(std::size_t col) const { return col < textColumns_.size() && textColumns_[col]; }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> rowStart_;
    std::vector<SheetRowStyle> styles_;
    std::vector<bool> textColumns_;
    std::vector<double> numbers_;
    std::vector<std::string> texts_;
    std::vector<FormulaOp> ops_;
    std::vector<std::uint32_t> formulaStart_, formulaEnd_;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> formulaCell_;
};

// Reads the table of a project document (the HTML file the publication
// pass writes). Text outside table cells, scripts and styles is skipped;
// entities are decoded and a line break in a cell becomes "\n". A file that
// is not valid UTF-8 is read as Windows-1252, the code page older documents
// were written in.
// A document of at least `halvesFrom` bytes is read as two halves at once;
// the result is the same.
inline constexpr std::size_t kReadInHalvesFrom = std::size_t(4) << 20;
ProjectSheet ParseProjectDocument(std::string_view html, std::size_t halvesFrom = kReadInHalvesFrom);

}  // namespace ramiqo
