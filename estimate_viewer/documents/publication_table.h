#pragma once
// The publication model: what the publication pass makes of an estimate,
// filled once and read by every writer (the project document, the project
// table and the workbook). Per row its kind, level and tree range; per cell
// a text, a number as the file writes it, or a formula kept as references
// and operations. Formulas are relative to the row they stand in ("this
// row's C times its parent's AB"), so the handful an estimate uses are kept
// once however many rows there are.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ramiqo {

enum class PublicationRowKind : std::uint8_t { Heading, Totals, Title, Line };

// Which row a reference in a formula points at, seen from the row the
// formula stands in.
enum class RowAnchor : std::uint8_t {
    ThisRow,
    ParentRow,   // the title whose bundling holds this row
    OwnFirst,    // first row of this title's range
    OwnLast,     // last row of this title's range
    ItemsFirst,  // the first row after the two header rows
    ItemsEnd,    // the open end of the table
};

// One step of a formula in postfix order.
struct FormulaStep {
    enum Code : std::uint8_t {
        Number,    // pushes `number`
        Cell,      // pushes the cell (anchor, column)
        Range,     // pushes the cells (anchor, column) : (anchor2, column); only as a Sum argument
        Multiply,  // pops two
        Divide,    // pops two
        Greater,   // pops two
        Sum,       // pops `argc`
        If,        // pops three
    };
    Code code = Number;
    RowAnchor anchor = RowAnchor::ThisRow;
    RowAnchor anchor2 = RowAnchor::ThisRow;
    std::uint8_t column = 0;  // zero-based
    std::uint8_t argc = 0;
    double number = 0;
};
using Formula = std::vector<FormulaStep>;

// Small constructors for the formulas the publication uses.
namespace formula {
FormulaStep Cell(int column, RowAnchor anchor = RowAnchor::ThisRow);
FormulaStep Range(int column, RowAnchor from, RowAnchor to);
FormulaStep Number(double value);
FormulaStep Op(FormulaStep::Code code, int argc = 2);
}  // namespace formula

// How a number shows in the documents (the workbook always takes the value).
enum class NumberForm : std::uint8_t {
    Plain,          // a number of the file
    Quantity,       // a line quantity: two decimals, never grouped
    RegionalTotal,  // a title total as the pass has it (grouped by the regional settings)
};

enum class CellKind : std::uint8_t { Empty, Text, Number, Formula };

// A formula as text is written in the notation of the project document
// ("SOM(T3:T9)", "ALS(C5>0;S5/C5;0)") or of the workbook file ("SUM(T3:T9)",
// "IF(C5>0,S5/C5,0)"), without the leading "=".
enum class FormulaNotation : std::uint8_t { Dutch, File };

class PublicationTable {
public:
    struct Row {
        PublicationRowKind kind = PublicationRowKind::Line;
        std::uint8_t level = 0;    // titles 1..5
        std::uint16_t layout = 0;  // which cells the row has (kept once for rows alike)
        std::int32_t number = 0;   // the row in the sheet, 1-based
        std::int32_t first = 0;    // titles: the rows their sums run over
        std::int32_t last = 0;
        std::int32_t parent = 0;   // the enclosing title's row, 0 when none
        std::uint32_t valueStart = 0;
        std::uint32_t comment = kNoText;
    };
    struct Cell {
        CellKind kind = CellKind::Empty;
        NumberForm form = NumberForm::Plain;
        std::uint32_t value = 0;        // Text/Number: a text; Formula: a formula
        std::uint32_t shown = kNoText;  // what the documents show instead of a formula (a number text)
    };
    static constexpr std::uint32_t kNoText = 0xFFFFFFFFu;

private:
    // A cell as rows alike share it: its kind and formula, and which of the
    // row's own texts it takes.
    struct LayoutCell {
        CellKind kind = CellKind::Empty;
        NumberForm form = NumberForm::Plain;
        std::uint8_t valueSlot = kNoSlot;
        std::uint8_t shownSlot = kNoSlot;
        std::uint32_t formula = 0;
        bool operator==(const LayoutCell&) const = default;
    };
    static constexpr std::uint8_t kNoSlot = 0xFF;

public:
    // The cells of one row, made on demand from its layout and its texts.
    class RowCells {
    public:
        std::size_t size() const { return count_; }
        Cell operator[](std::size_t i) const
        {
            const LayoutCell& c = layout_[i];
            Cell cell;
            cell.kind = c.kind;
            cell.form = c.form;
            cell.value = c.kind == CellKind::Formula ? c.formula
                         : c.valueSlot == kNoSlot     ? kNoText
                                                      : values_[c.valueSlot];
            cell.shown = c.shownSlot == kNoSlot ? kNoText : values_[c.shownSlot];
            return cell;
        }

    private:
        friend class PublicationTable;
        const LayoutCell* layout_ = nullptr;
        const std::uint32_t* values_ = nullptr;
        std::size_t count_ = 0;
    };

    // Empties the table; the interned formulas and the open end stay, so a
    // pass that only streams its documents can keep one row at a time.
    void Clear();
    // Room for this many rows, so a large table grows once.
    void Reserve(std::size_t rows);

    void SetItemsEnd(int row) { itemsEnd_ = row; }
    int ItemsEnd() const { return itemsEnd_; }

    // The formula's index; the same formula always gets the same index.
    // Throws std::logic_error for a formula whose steps do not add up.
    std::uint32_t Intern(const Formula& f);

    void BeginRow(PublicationRowKind kind, int number, int level = 0, int first = 0, int last = 0, int parent = 0);
    void AddEmpty();
    void AddText(QStringView text);
    // `source`: the number as the file writes it (point decimal).
    void AddNumber(QStringView source, NumberForm form = NumberForm::Plain);
    // A number whose documents show another number than the one computed with.
    void AddNumberShown(QStringView source, QStringView shown, NumberForm form = NumberForm::Plain);
    // A formula; the documents that show values show nothing in its place.
    void AddFormula(std::uint32_t formula);
    // A formula whose stated value (a number text) the documents that show values show.
    void AddFormulaShown(std::uint32_t formula, QStringView shown, NumberForm form = NumberForm::Plain);
    void SetComment(QStringView comment);

    std::size_t RowCount() const { return rows_.size(); }
    const Row& RowAt(std::size_t i) const { return rows_[i]; }
    RowCells Cells(std::size_t i) const;
    QStringView Text(std::uint32_t index) const;
    const Formula& FormulaAt(std::uint32_t index) const { return formulas_[index]; }
    std::size_t FormulaCount() const { return formulas_.size(); }

    // The sheet row a reference of row `row` points at; 0 when none.
    int Resolve(const Row& row, RowAnchor anchor) const;

    // Formula `formula` as it stands in `row`, appended as text.
    void AppendFormulaText(QString& out, const Row& row, std::uint32_t formula, FormulaNotation notation) const;
    void AppendFormulaText(std::string& out, const Row& row, std::uint32_t formula, FormulaNotation notation) const;

    // Bytes held, for the memory figures.
    std::size_t Footprint() const;

private:
    std::uint32_t AddString(QStringView text);
    // A number text, kept once when the same text came shortly before.
    std::uint32_t AddNumberText(QStringView text);
    std::uint8_t AddSlot(std::uint32_t text);
    void FinishRow();

    std::vector<Row> rows_;
    std::vector<std::uint32_t> values_;
    std::vector<std::vector<LayoutCell>> layouts_;
    std::vector<LayoutCell> pending_;  // the layout of the row being added
    bool rowOpen_ = false;
    std::vector<char16_t> chars_;
    std::vector<std::uint32_t> textStart_;
    struct RecentNumber {
        std::size_t hash = 0;
        std::uint32_t text = kNoText;
        std::uint32_t generation = 0;  // of the texts it points into
    };
    std::vector<RecentNumber> recentNumbers_;
    std::uint32_t generation_ = 1;  // counts Clear, so a clear leaves the recent numbers stale at no cost
    std::vector<Formula> formulas_;
    struct Printout;
    std::vector<std::shared_ptr<const Printout>> printouts_;  // per formula, both notations
    int itemsEnd_ = 0;
};

// "A", "B", ... "Z", "AA", ... for a zero-based column.
std::string ColumnLetters(int col);

}  // namespace ramiqo
