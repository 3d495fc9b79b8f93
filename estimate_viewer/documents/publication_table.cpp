/*
 * Builds the publication table row by row and prints its postfix formulas as text. BeginRow closes
 * the previous row through FinishRow and opens a new one. The Add calls then put cells into the
 * pending layout, while their texts go into one shared UTF-16 buffer indexed by textStart_.
 * FinishRow replaces the pending layout with a shared entry of layouts_ when an equal one exists.
 * Intern keeps each distinct formula once and prints it in both notations at once, leaving its row
 * numbers open; AppendFormulaText fills those in for a given row through Resolve.
 */
#include "estimate_viewer/documents/publication_table.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace ramiqo {

namespace formula {
// The column is narrowed to 8 bits, so it has to lie in 0..255.
FormulaStep Cell(int column, RowAnchor anchor)
{
    FormulaStep s;
    s.code = FormulaStep::Cell;
    s.anchor = anchor;
    s.column = static_cast<std::uint8_t>(column);
    return s;
}
FormulaStep Range(int column, RowAnchor from, RowAnchor to)
{
    FormulaStep s;
    s.code = FormulaStep::Range;
    s.anchor = from;
    s.anchor2 = to;
    s.column = static_cast<std::uint8_t>(column);
    return s;
}
FormulaStep Number(double value)
{
    FormulaStep s;
    s.code = FormulaStep::Number;
    s.number = value;
    return s;
}
// Only Sum reads argc; If takes three operands in both printing and evaluation, whatever argc
// holds.
FormulaStep Op(FormulaStep::Code code, int argc)
{
    FormulaStep s;
    s.code = code;
    s.argc = static_cast<std::uint8_t>(argc);
    return s;
}
}  // namespace formula

namespace {

// Compares every field, including ones a step's code does not use. It matches equal formulas
// because the formula constructors leave those fields at their defaults.
bool SameStep(const FormulaStep& a, const FormulaStep& b)
{
    return a.code == b.code && a.anchor == b.anchor && a.anchor2 == b.anchor2 && a.column == b.column &&
           a.argc == b.argc && a.number == b.number;
}

}  // namespace

namespace formula_print {

// A formula printed as infix text, its row numbers left open.
struct Piece {
    // Either literal text, or a placeholder for a row number that is resolved per row when the
    // formula is appended.
    std::string literal;
    bool isRow = false;
    RowAnchor anchor = RowAnchor::ThisRow;
};
struct Printed {
    std::vector<Piece> pieces;
    // An atom (3) is never put in parentheses; a comparison binds loosest.
    int precedence = 3;  // 1 comparison, 2 product, 3 atom
};

void AppendLiteral(Printed& p, std::string_view text)
{
    // Merges into the previous literal, so pieces alternate literal and row: "SUM(" followed by
    // "T" becomes the single piece "SUM(T".
    if (!p.pieces.empty() && !p.pieces.back().isRow)
        p.pieces.back().literal += text;
    else
        p.pieces.push_back(Piece{std::string(text)});
}

void AppendRow(Printed& p, RowAnchor anchor)
{
    p.pieces.push_back(Piece{{}, true, anchor});
}

// Copies piece by piece through AppendLiteral, so a literal at the join merges with the
// neighbouring one.
void AppendPrinted(Printed& into, const Printed& from, bool parenthesise)
{
    if (parenthesise)
        AppendLiteral(into, "(");
    for (const Piece& piece : from.pieces) {
        if (piece.isRow)
            AppendRow(into, piece.anchor);
        else
            AppendLiteral(into, piece.literal);
    }
    if (parenthesise)
        AppendLiteral(into, ")");
}

// Runs the postfix steps on a stack of printed subexpressions instead of values. Each step pops
// its operands and pushes one combined text. For Cell C, Number 0, Greater, the stack goes
// "C"+row, then "0", then "C"+row+">0" at precedence 1. Throws std::logic_error when an operand is
// missing, or when the stack does not end with exactly one entry, which includes an empty formula.
std::vector<Piece> Print(const Formula& f, FormulaNotation notation)
{
    const bool dutch = notation == FormulaNotation::Dutch;
    std::vector<Printed> stack;
    auto pop = [&stack]() {
        if (stack.empty())
            throw std::logic_error("formula without its operand");
        Printed p = std::move(stack.back());
        stack.pop_back();
        return p;
    };
    for (const FormulaStep& s : f) {
        Printed out;
        switch (s.code) {
        case FormulaStep::Number: {
            char buf[32];
            // to_chars gives the shortest text that reads back, with a point decimal and no
            // locale, so 0.5 prints as "0.5" in both notations.
            AppendLiteral(out, std::string_view(buf, std::to_chars(buf, buf + sizeof buf, s.number).ptr - buf));
            break;
        }
        case FormulaStep::Cell:
            AppendLiteral(out, ColumnLetters(s.column));
            AppendRow(out, s.anchor);
            break;
        case FormulaStep::Range:
            AppendLiteral(out, ColumnLetters(s.column));
            AppendRow(out, s.anchor);
            // Both ends share the column, as in "T3:T9".
            AppendLiteral(out, ":" + ColumnLetters(s.column));
            AppendRow(out, s.anchor2);
            break;
        case FormulaStep::Multiply:
        case FormulaStep::Divide:
        case FormulaStep::Greater: {
            const Printed right = pop();
            const Printed left = pop();
            const int precedence = s.code == FormulaStep::Greater ? 1 : 2;
            out.precedence = precedence;
            // The left side is parenthesised only when it binds looser. The right side is also
            // parenthesised at equal precedence, because the operators group leftwards: a/(b*c)
            // keeps its parentheses, while (a*b)/c prints as a*b/c.
            AppendPrinted(out, left, left.precedence < precedence);
            AppendLiteral(out, s.code == FormulaStep::Multiply ? "*" : s.code == FormulaStep::Divide ? "/" : ">");
            AppendPrinted(out, right, right.precedence <= precedence && right.precedence < 3);
            break;
        }
        case FormulaStep::Sum:
        case FormulaStep::If: {
            // Sum may have zero arguments, which prints "SUM()". Arguments need no parentheses,
            // because separators keep them apart.
            const std::size_t argc = s.code == FormulaStep::If ? 3 : s.argc;
            if (stack.size() < argc)
                throw std::logic_error("formula without its operand");
            AppendLiteral(out, s.code == FormulaStep::Sum ? (dutch ? "SOM(" : "SUM(") : (dutch ? "ALS(" : "IF("));
            // The top argc entries are taken in push order, so the first pushed argument prints
            // first.
            for (std::size_t i = stack.size() - argc; i < stack.size(); ++i) {
                if (i != stack.size() - argc)
                    AppendLiteral(out, dutch ? ";" : ",");
                AppendPrinted(out, stack[i], false);
            }
            stack.resize(stack.size() - argc);
            AppendLiteral(out, ")");
            break;
        }
        }
        stack.push_back(std::move(out));
    }
    if (stack.size() != 1)
        throw std::logic_error("formula leaves more than one value");
    return std::move(stack.back().pieces);
}

}  // namespace formula_print

using formula_print::Piece;

// Holds the pieces in both notations, made once per interned formula.
struct PublicationTable::Printout {
    std::vector<Piece> dutch;
    std::vector<Piece> file;
};

// Bijective base 26. Col 27 gives c=28, so the last letter is 'B' (27%26=1); c becomes 27/26=1,
// giving 'A', so the result is "AB". Col 25 gives "Z". A negative col gives an empty string.
std::string ColumnLetters(int col)
{
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters;
}

// Layouts, formulas, their printouts and itemsEnd_ survive. Bumping generation_ stales every
// recentNumbers_ entry without touching the 4096 entries.
void PublicationTable::Clear()
{
    rows_.clear();
    values_.clear();
    pending_.clear();
    rowOpen_ = false;
    chars_.clear();
    textStart_.clear();
    ++generation_;
}

void PublicationTable::Reserve(std::size_t rows)
{
    // A line holds about a dozen texts of its own, of a handful of characters.
    rows_.reserve(rows);
    // Twelve value slots, six texts and 48 characters per row are the estimate from the comment
    // above.
    values_.reserve(rows * 12);
    textStart_.reserve(rows * 6);
    chars_.reserve(rows * 48);
}

// A linear scan over the interned formulas. Both notations are printed before anything is stored,
// so a formula that throws leaves the table unchanged. Indices only grow, so a returned index
// stays valid across Clear.
std::uint32_t PublicationTable::Intern(const Formula& f)
{
    for (std::size_t i = 0; i < formulas_.size(); ++i) {
        const Formula& known = formulas_[i];
        if (known.size() == f.size() && std::equal(known.begin(), known.end(), f.begin(), SameStep))
            return static_cast<std::uint32_t>(i);
    }
    auto printout = std::make_shared<Printout>(
        Printout{formula_print::Print(f, FormulaNotation::Dutch), formula_print::Print(f, FormulaNotation::File)});
    formulas_.push_back(f);
    printouts_.push_back(std::move(printout));
    return static_cast<std::uint32_t>(formulas_.size() - 1);
}

void PublicationTable::FinishRow()
{
    if (!rowOpen_)
        return;
    rowOpen_ = false;
    // Rows alike share a layout; an estimate has a handful.
    std::size_t id = layouts_.size();
    // Searches the newest layouts first; rows of the same kind tend to repeat recent layouts.
    for (std::size_t i = layouts_.size(); i-- > 0;) {
        if (layouts_[i] == pending_) {
            id = i;
            break;
        }
    }
    if (id == layouts_.size()) {
        // Ids 0..0xFFFF fit the row's 16-bit layout field; the next new layout throws.
        if (id > 0xFFFF)
            throw std::length_error("publication table full");
        layouts_.push_back(pending_);
    }
    // rows_.back() is the open row, since rowOpen_ is set only right after BeginRow pushes it.
    rows_.back().layout = static_cast<std::uint16_t>(id);
    pending_.clear();
}

void PublicationTable::BeginRow(PublicationRowKind kind, int number, int level, int first, int last, int parent)
{
    FinishRow();
    Row row;
    row.kind = kind;
    row.level = static_cast<std::uint8_t>(level);
    row.number = number;
    row.first = first;
    row.last = last;
    row.parent = parent;
    // The row's slots start here in values_. AddSlot numbers them from this offset.
    row.valueStart = static_cast<std::uint32_t>(values_.size());
    rows_.push_back(row);
    rowOpen_ = true;
}

std::uint32_t PublicationTable::AddString(QStringView text)
{
    // Keeps character offsets within 32 bits and text indices below kNoText.
    if (chars_.size() + std::size_t(text.size()) >= std::numeric_limits<std::uint32_t>::max() ||
        textStart_.size() + 2 >= kNoText)
        throw std::length_error("publication table full");
    // textStart_ holds boundaries, and text i spans textStart_[i]..textStart_[i+1]. The first text
    // "ab" gives {0,2} and index 0; a following "c" gives {0,2,3} and index 1.
    if (textStart_.empty())
        textStart_.push_back(0);
    chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
    textStart_.push_back(static_cast<std::uint32_t>(chars_.size()));
    return static_cast<std::uint32_t>(textStart_.size() - 2);
}

std::uint32_t PublicationTable::AddNumberText(QStringView text)
{
    // Estimates repeat their rates, prices and zeros: a text seen shortly
    // before is kept once.
    constexpr std::size_t kRecent = 4096;
    // A direct-mapped cache: the hash modulo 4096 picks one entry, and a new text overwrites
    // whatever was there. Only repeats whose entry survives until they recur are shared.
    if (recentNumbers_.empty())
        recentNumbers_.resize(kRecent);
    const std::size_t hash = qHash(text);
    RecentNumber& recent = recentNumbers_[hash % kRecent];
    // The text comparison guards against two texts with the same hash; the generation check
    // ignores entries made before a Clear.
    if (recent.generation == generation_ && recent.hash == hash && Text(recent.text) == text)
        return recent.text;
    recent = RecentNumber{hash, AddString(text), generation_};
    return recent.text;
}

std::uint8_t PublicationTable::AddSlot(std::uint32_t text)
{
    // The slot is the offset within the current row, which must be open. It must stay below
    // kNoSlot, so a row takes at most 255 slots.
    const std::size_t slot = values_.size() - rows_.back().valueStart;
    if (slot >= kNoSlot)
        throw std::length_error("publication row too wide");
    values_.push_back(text);
    return static_cast<std::uint8_t>(slot);
}

QStringView PublicationTable::Text(std::uint32_t index) const
{
    // kNoText, or an index without a closing boundary, gives an empty view.
    if (index == kNoText || index + 1 >= textStart_.size())
        return {};
    const std::uint32_t begin = textStart_[index];
    return QStringView(chars_.data() + begin, qsizetype(textStart_[index + 1] - begin));
}

void PublicationTable::AddEmpty()
{
    pending_.push_back(LayoutCell{});
}

void PublicationTable::AddText(QStringView text)
{
    // Plain texts are not shared, so each takes a slot and a copy in chars_.
    pending_.push_back(LayoutCell{CellKind::Text, NumberForm::Plain, AddSlot(AddString(text)), kNoSlot, 0});
}

void PublicationTable::AddNumber(QStringView source, NumberForm form)
{
    const std::uint8_t slot = AddSlot(AddNumberText(source));
    // Value and shown text use the same slot.
    pending_.push_back(LayoutCell{CellKind::Number, form, slot, slot, 0});
}

void PublicationTable::AddNumberShown(QStringView source, QStringView shown, NumberForm form)
{
    const std::uint8_t value = AddSlot(AddNumberText(source));
    // Reusing the slot when both texts match gives the same layout as AddNumber, so such rows can
    // share a layout.
    const std::uint8_t seen = shown == source ? value : AddSlot(AddNumberText(shown));
    pending_.push_back(LayoutCell{CellKind::Number, form, value, seen, 0});
}

void PublicationTable::AddFormula(std::uint32_t formula)
{
    // The formula index lives in the layout itself, so rows using the same formulas share one
    // layout and take no slot.
    pending_.push_back(LayoutCell{CellKind::Formula, NumberForm::Plain, kNoSlot, kNoSlot, formula});
}

void PublicationTable::AddFormulaShown(std::uint32_t formula, QStringView shown, NumberForm form)
{
    pending_.push_back(LayoutCell{CellKind::Formula, form, kNoSlot, AddSlot(AddNumberText(shown)), formula});
}

void PublicationTable::SetComment(QStringView comment)
{
    // Attaches to the last row begun, whether it is still open or not.
    if (!rows_.empty())
        rows_.back().comment = AddString(comment);
}

PublicationTable::RowCells PublicationTable::Cells(std::size_t i) const
{
    RowCells cells;
    const Row& row = rows_[i];
    // The open row's layout is still in pending_ and its layout id is not set yet. The returned
    // pointers hold only while the table is not added to.
    const std::vector<LayoutCell>& layout = rowOpen_ && i + 1 == rows_.size() ? pending_ : layouts_[row.layout];
    cells.layout_ = layout.data();
    cells.count_ = layout.size();
    cells.values_ = values_.data() + row.valueStart;
    return cells;
}

int PublicationTable::Resolve(const Row& row, RowAnchor anchor) const
{
    switch (anchor) {
    case RowAnchor::ThisRow:
        return row.number;
    case RowAnchor::ParentRow:
        return row.parent;
    case RowAnchor::OwnFirst:
        return row.first;
    case RowAnchor::OwnLast:
        return row.last;
    case RowAnchor::ItemsFirst:
        // The first row after the two header rows.
        return 3;
    case RowAnchor::ItemsEnd:
        return itemsEnd_;
    }
    return 0;
}

std::size_t PublicationTable::Footprint() const
{
    // Counts capacities rather than sizes; 4 and 2 are the widths of the 32-bit indices and the
    // UTF-16 units. Layouts and formulas are not counted.
    return rows_.capacity() * sizeof(Row) + values_.capacity() * 4 + chars_.capacity() * 2 +
           textStart_.capacity() * 4 + recentNumbers_.capacity() * sizeof(RecentNumber);
}

namespace {

// The formula's text built in one buffer and appended once: a document
// writes millions of formulas.
template <typename Char, typename Out>
void AppendPieces(Out& out, const PublicationTable& table, const PublicationTable::Row& row,
                  const std::vector<Piece>& pieces)
{
    // Holds at most 256 characters. A text that would overflow the buffer first flushes it, and a
    // text longer than the whole buffer is written straight to out.
    Char buf[256];  // plain characters: no construction per call
    std::size_t n = 0;
    const auto flush = [&out, &buf](std::size_t count) {
        if constexpr (std::is_same_v<Char, char16_t>)
            out.append(reinterpret_cast<const QChar*>(buf), qsizetype(count));
        else
            out.append(buf, count);
    };
    for (const Piece& piece : pieces) {
        char digits[16];
        std::string_view text = piece.literal;
        if (piece.isRow) {
            // The row number comes from this row's anchor: ThisRow in row 5 writes "5" after the
            // column letters.
            const char* end = std::to_chars(digits, digits + sizeof digits, table.Resolve(row, piece.anchor)).ptr;
            text = std::string_view(digits, std::size_t(end - digits));
        }
        if (n + text.size() > sizeof buf / sizeof(Char)) {
            flush(n);
            n = 0;
        }
        if (text.size() > sizeof buf / sizeof(Char)) {
            for (char c : text)
                out.push_back(Char(static_cast<unsigned char>(c)));
            continue;
        }
        for (char c : text)
            buf[n++] = Char(static_cast<unsigned char>(c));
    }
    flush(n);
}

}  // namespace

void PublicationTable::AppendFormulaText(QString& out, const Row& row, std::uint32_t formula,
                                         FormulaNotation notation) const
{
    const Printout& p = *printouts_[formula];
    // The QString overload appends UTF-16; the std::string overload below appends the same
    // characters as bytes.
    AppendPieces<char16_t>(out, *this, row, notation == FormulaNotation::Dutch ? p.dutch : p.file);
}

void PublicationTable::AppendFormulaText(std::string& out, const Row& row, std::uint32_t formula,
                                         FormulaNotation notation) const
{
    const Printout& p = *printouts_[formula];
    AppendPieces<char>(out, *this, row, notation == FormulaNotation::Dutch ? p.dutch : p.file);
}

}  // namespace ramiqo
