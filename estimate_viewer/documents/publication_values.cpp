/*
 * Works out cell values of a PublicationTable without a spreadsheet program. The constructor finds
 * the columns that formulas sum as ranges or read from a parent. It then walks the rows once from
 * the top, storing each parent column's values, and for each summed column the prefix sums and
 * prefix counts of error or unknown cells. Value evaluates one cell: numbers come from their text,
 * and formulas run on a small fixed stack. Same-row references recurse through Evaluate, parent
 * references read the stored values, and ranges take a difference of prefix sums. Whatever cannot
 * be settled this way comes out as Unknown.
 */
#include "estimate_viewer/documents/publication_values.h"

#include "estimate_viewer/cuf/exact_decimal.h"

#include <charconv>
#include <cmath>

namespace ramiqo {

namespace {

// Bounds the recursion of Evaluate through same-row references; a deeper chain yields Unknown.
constexpr int kMaxDepth = 32;  // same-row references nest this deep at most
constexpr const char* kValueError = "#VALUE!";
constexpr const char* kDivisionError = "#DIV/0!";

CellValue NumberValue(double v)
{
    return CellValue{CellValue::Number, v, ""};
}

CellValue Unknown()
{
    return CellValue{CellValue::Unknown, 0, ""};
}

CellValue ErrorValue(const char* error)
{
    return CellValue{CellValue::Error, 0, error};
}

bool IsTrouble(const CellValue& v)
{
    return v.kind == CellValue::Error || v.kind == CellValue::Unknown;
}

// The operand of arithmetic: empty counts as 0, text fails.
std::optional<CellValue> Operand(const CellValue& v, double& out)
{
    // Returns nothing on success with out set. An error or unknown operand is passed on unchanged,
    // so the first one met becomes the formula's result.
    switch (v.kind) {
    case CellValue::Empty:
        out = 0;
        return std::nullopt;
    case CellValue::Number:
        out = v.number;
        return std::nullopt;
    case CellValue::Text:
        return ErrorValue(kValueError);
    case CellValue::Error:
    case CellValue::Unknown:
        return v;
    }
    return Unknown();
}

CellValue Arithmetic(FormulaStep::Code code, double a, double b)
{
    switch (code) {
    case FormulaStep::Multiply:
        return NumberValue(a * b);
    case FormulaStep::Divide:
        // Zero divisors give the spreadsheet's division error. Greater yields 1 or 0.
        return b == 0 ? ErrorValue(kDivisionError) : NumberValue(a / b);
    case FormulaStep::Greater:
        return NumberValue(a > b ? 1 : 0);
    default:
        return Unknown();
    }
}

}  // namespace

bool IsPlainDecimal(QStringView text)
{
    // Accepts an optional minus and then digits and points, with no point first or last, under 40
    // characters. "1.2.3" passes this test; from_chars then stops early and the reader below takes
    // over. "-" and "-.5" fail.
    if (text.isEmpty() || text.size() >= 40)
        return false;
    const qsizetype start = text[0] == u'-' ? 1 : 0;
    if (start == text.size() || text[start] == u'.' || text.back() == u'.')
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.'))
            return false;
    }
    return true;
}

bool IsBlankCellText(QStringView text)
{
    return text.isEmpty() || text == u" ";
}

std::optional<double> CellNumber(QStringView source)
{
    // Most numbers of a file are plain "-123.45"; those are read directly.
    if (IsPlainDecimal(source)) {
        // Fits, since the text is under 40 characters, all ASCII by the check above.
        char buf[40];
        for (qsizetype i = 0; i < source.size(); ++i)
            buf[i] = char(source[i].unicode());
        double v = 0;
        const auto [end, ec] = std::from_chars(buf, buf + source.size(), v);
        if (ec == std::errc() && end == buf + source.size())
            return std::isfinite(v) && std::fabs(v) < 1e15 ? std::optional<double>(v) : std::nullopt;
    }
    // Texts that are not plain decimals, or that from_chars does not read to the end, go through
    // ExactDecimal.
    const auto exact = ExactDecimal::Read(source);
    if (!exact)
        return std::nullopt;
    return exact->ToDouble();
}

PublicationValues::PublicationValues(const PublicationTable& table) : table_(table)
{
    // Which columns are summed as ranges and which are taken from a parent.
    for (std::size_t i = 0; i < table.FormulaCount(); ++i) {
        for (const FormulaStep& step : table.FormulaAt(static_cast<std::uint32_t>(i))) {
            if (step.code == FormulaStep::Range) {
                bool known = false;
                // A linear check; formulas touch only a few columns.
                for (const ColumnSums& s : sums_)
                    known = known || s.column == step.column;
                if (!known)
                    sums_.push_back(ColumnSums{step.column, {}, {}});
            } else if (step.code == FormulaStep::Cell && step.anchor == RowAnchor::ParentRow) {
                bool known = false;
                for (const ParentColumn& p : parents_)
                    known = known || p.column == step.column;
                if (!known)
                    parents_.push_back(ParentColumn{step.column, {}});
            }
        }
    }
    const std::size_t rows = table.RowCount();
    for (ColumnSums& s : sums_) {
        s.sums.reserve(rows + 1);
        s.troubles.reserve(rows + 1);
        // The leading zero makes sums[k] the total of rows 0..k-1: values 2, empty, 5 give
        // {0,2,2,7}.
        s.sums.push_back(0);
        s.troubles.push_back(0);
    }
    for (ParentColumn& p : parents_)
        p.values.reserve(rows);
    // One walk from the top: a parent stands above its rows, so its values
    // are known when a row asks for them; sums of ranges are not asked while
    // the walk runs.
    for (std::size_t r = 0; r < rows; ++r) {
        // Pushed in row order, so values[i] belongs to row index i. A parent stands above its
        // rows, so its value is already stored when a later row reads it.
        for (ParentColumn& p : parents_)
            p.values.push_back(Evaluate(r, p.column, 0));
        for (ColumnSums& s : sums_) {
            const CellValue v = Evaluate(r, s.column, 0);
            // Only numbers add; text and empty cells add 0. Errors and unknowns are counted, so a
            // range over them can be refused.
            s.sums.push_back(s.sums.back() + (v.kind == CellValue::Number ? v.number : 0));
            s.troubles.push_back(s.troubles.back() + (IsTrouble(v) ? 1 : 0));
        }
    }
    // From here on RangeSum answers from the finished prefix arrays.
    preparing_ = false;
}

std::optional<std::size_t> PublicationValues::IndexOf(int rowNumber) const
{
    // Row number n is expected at index n-1; any other placement gives nullopt.
    if (rowNumber < 1 || std::size_t(rowNumber) > table_.RowCount())
        return std::nullopt;
    const std::size_t index = std::size_t(rowNumber) - 1;
    if (table_.RowAt(index).number != rowNumber)
        return std::nullopt;
    return index;
}

CellValue PublicationValues::Value(std::size_t rowIndex, int column) const
{
    return Evaluate(rowIndex, column, 0);
}

CellValue PublicationValues::Evaluate(std::size_t rowIndex, int column, int depth) const
{
    // A row or column outside the table reads as empty.
    if (rowIndex >= table_.RowCount())
        return CellValue{};
    const auto cells = table_.Cells(rowIndex);
    if (column < 0 || std::size_t(column) >= cells.size())
        return CellValue{};
    const PublicationTable::Cell& cell = cells[std::size_t(column)];
    switch (cell.kind) {
    case CellKind::Empty:
        return CellValue{};
    case CellKind::Text:
        // Only the kind matters to the arithmetic, which turns text into #VALUE!, so the string is
        // not carried.
        return IsBlankCellText(table_.Text(cell.value)) ? CellValue{} : CellValue{CellValue::Text, 0, ""};
    case CellKind::Number: {
        const QStringView source = table_.Text(cell.value);
        if (IsBlankCellText(source))
            return CellValue{};
        const auto number = CellNumber(source);
        // A number text that cannot be read behaves like text.
        return number ? NumberValue(*number) : CellValue{CellValue::Text, 0, ""};
    }
    case CellKind::Formula:
        // The depth grows by one per formula entered, so a cycle of same-row references ends in
        // Unknown.
        if (depth > kMaxDepth)
            return Unknown();
        return Run(rowIndex, table_.FormulaAt(cell.value), depth + 1);
    }
    return Unknown();
}

CellValue PublicationValues::Reference(std::size_t rowIndex, const FormulaStep& step, int depth) const
{
    const PublicationTable::Row& row = table_.RowAt(rowIndex);
    if (step.anchor == RowAnchor::ParentRow) {
        const auto parent = IndexOf(row.parent);
        // A row without a parent (0) gives Empty, which counts as 0 in arithmetic.
        if (!parent)
            return CellValue{};
        for (const ParentColumn& p : parents_) {
            if (p.column == step.column && *parent < p.values.size())
                return p.values[*parent];
        }
        // A parent column not gathered by the constructor, or a parent not yet walked, gives
        // Unknown.
        return Unknown();
    }
    const auto target = IndexOf(table_.Resolve(row, step.anchor));
    if (!target)
        return CellValue{};
    // Other rows' single cells are left to the spreadsheet program.
    if (*target != rowIndex)
        return Unknown();  // only references within the row and to the parent are worked out
    return Evaluate(*target, step.column, depth);
}

CellValue PublicationValues::RangeSum(std::size_t rowIndex, const FormulaStep& step) const
{
    // While the constructor walks, the prefix arrays are still incomplete.
    if (preparing_)
        return Unknown();
    const PublicationTable::Row& row = table_.RowAt(rowIndex);
    const int from = table_.Resolve(row, step.anchor);
    const int to = table_.Resolve(row, step.anchor2);
    for (const ColumnSums& s : sums_) {
        if (s.column != step.column)
            continue;
        // Rows past the table are empty; an empty range sums to nothing.
        const long long rows = static_cast<long long>(table_.RowCount());
        // Row numbers are clamped to the table, and row n is read at prefix index n. Rows 3..9 of
        // a 20-row table give sums[9]-sums[2], the rows at indices 2..8. A start of 0 clamps to
        // row 1, and an end past the table clamps to its last row.
        const long long first = std::max<long long>(from, 1) - 1;
        const long long last = std::min<long long>(to, rows);
        if (last <= first)
            return NumberValue(0);
        // Any error or unknown inside the range makes the whole sum Unknown.
        if (s.troubles[std::size_t(last)] != s.troubles[std::size_t(first)])
            return Unknown();
        return NumberValue(s.sums[std::size_t(last)] - s.sums[std::size_t(first)]);
    }
    return Unknown();
}

CellValue PublicationValues::Run(std::size_t rowIndex, const Formula& f, int depth) const
{
    // Small formulas: a fixed stack, and a range kept aside until its Sum.
    struct Slot {
        CellValue value;
        bool isRangeSum = false;
    };
    // Sixteen entries; a deeper formula gives Unknown.
    Slot stack[16];
    int top = 0;
    for (const FormulaStep& step : f) {
        switch (step.code) {
        case FormulaStep::Number:
            if (top >= 16)
                return Unknown();
            stack[top++] = Slot{NumberValue(step.number)};
            break;
        case FormulaStep::Cell:
            if (top >= 16)
                return Unknown();
            stack[top++] = Slot{Reference(rowIndex, step, depth)};
            break;
        case FormulaStep::Range:
            if (top >= 16)
                return Unknown();
            // Marked as a range so that a formula ending in a bare range gives Unknown instead of
            // a number.
            stack[top++] = Slot{RangeSum(rowIndex, step), true};
            break;
        case FormulaStep::Multiply:
        case FormulaStep::Divide:
        case FormulaStep::Greater: {
            if (top < 2)
                return Unknown();
            const CellValue right = stack[--top].value;
            const CellValue left = stack[--top].value;
            // A text compared with a number: left to the spreadsheet program.
            if (step.code == FormulaStep::Greater && (left.kind == CellValue::Text || right.kind == CellValue::Text))
                return Unknown();
            double a = 0, b = 0;
            if (const auto failed = Operand(left, a))
                return *failed;
            if (const auto failed = Operand(right, b))
                return *failed;
            // An arithmetic error is pushed rather than returned, so IF can still discard it. In
            // IF(C5>0,S5/C5,0) with C5=0, the #DIV/0! is dropped and 0 is the result.
            stack[top++] = Slot{Arithmetic(step.code, a, b)};
            break;
        }
        case FormulaStep::Sum: {
            if (top < step.argc)
                return Unknown();
            // Summed in long double; text and empty arguments are skipped, and the first error or
            // unknown ends the formula.
            long double total = 0;
            for (int i = top - step.argc; i < top; ++i) {
                const CellValue& v = stack[i].value;
                if (IsTrouble(v))
                    return v;
                if (v.kind == CellValue::Number)
                    total += v.number;
            }
            top -= step.argc;
            stack[top++] = Slot{NumberValue(static_cast<double>(total))};
            break;
        }
        case FormulaStep::If: {
            if (top < 3)
                return Unknown();
            const CellValue otherwise = stack[--top].value;
            const CellValue then = stack[--top].value;
            // Postfix order has already evaluated both branches; only the chosen one is kept, and
            // any trouble in the other is ignored.
            const CellValue condition = stack[--top].value;
            double c = 0;
            if (condition.kind == CellValue::Text)
                return Unknown();
            if (const auto failed = Operand(condition, c))
                return *failed;
            stack[top++] = Slot{c != 0 ? then : otherwise};
            break;
        }
        }
    }
    // A result must be exactly one value that is not a bare range.
    if (top != 1 || stack[0].isRangeSum)
        return Unknown();
    return stack[0].value;
}

}  // namespace ramiqo
