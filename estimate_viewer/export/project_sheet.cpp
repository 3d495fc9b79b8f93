/*
 * Turns the project document's HTML table into a ProjectSheet. TableReader walks the markup and
 * feeds the sheet: BeginRow on the first cell of each row, then AddCell for every cell. The sheet
 * stores each cell as a small Slot whose index points into one array per kind. Text that is not
 * valid UTF-8 is converted from Windows-1252 first. A large document is read as two halves on two
 * threads, which Append then joins, indexes shifted.
 */
#include "estimate_viewer/export/project_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <iterator>
#include <optional>
#include <thread>
#include <cstdint>
#include <cstring>

namespace ramiqo {

namespace {

// ASCII-only lowercase; every other byte, including UTF-8 bytes, passes unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Exact, case-sensitive match against the heading texts of the name columns.
bool IsNameHeader(std::string_view text) {
    return text == "Code" || text == "Omschrijving" || text == "Eenheid" || text == "Commentaar";
}

// True when `s` is well-formed UTF-8.
bool IsUtf8(std::string_view s) {
    // The lead byte gives n, the number of continuation bytes; 0x80..0xC1 and anything above 0xF4
    // cannot start a character. Example: "é" as C3 A9 gives n=1, A9 passes the 10xxxxxx check, and
    // i moves from 0 to 2.
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of plain ASCII, the bulk of any document, eight bytes at a time.
        while (i + 8 <= s.size()) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            // A byte with its top bit set somewhere in the word stops the fast path; the byte loop
            // below then finds it.
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= s.size()) break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c >= 0xE0 && c <= 0xEF) n = 2;
        else if (c >= 0xF0 && c <= 0xF4) n = 3;
        else return false;
        // The last continuation byte s[i+n] must lie inside the text; a sequence cut off at the
        // end is rejected.
        if (n > 0 && i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Encodes one code point as 1 to 4 bytes. Example: 0xE9 gives 0xC0|(0xE9>>6) = C3 and
// 0x80|(0xE9&0x3F) = A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Each input byte becomes exactly one code point, so ASCII stays one byte and 0xA0..0xFF grow to
// two; the reserve allows for an eighth more.
std::string FromWindows1252(std::string_view s) {
    // 0x80..0x9F differ from Latin-1; the rest maps one to one.
    static constexpr std::array<char32_t, 32> k80 = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Only 0x80..0x9F go through the table; every other byte is its own code point.
        if (c >= 0x80 && c < 0xA0) AppendUtf8(out, k80[c - 0x80]);
        else AppendUtf8(out, c);
    }
    return out;
}

// Appends `text` with the character references decoded.
void AppendDecoded(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, amp - i));
        std::size_t semi = text.find(';', amp);
        // The ';' must follow within 10 bytes of the '&', a name of at most 9 characters;
        // otherwise the '&' is literal.
        if (semi == std::string_view::npos || semi - amp > 10) {
            out.push_back('&');
            i = amp + 1;
            continue;
        }
        std::string_view name = text.substr(amp + 1, semi - amp - 1);
        char32_t cp = 0;
        if (name == "lt") cp = '<';
        else if (name == "gt") cp = '>';
        else if (name == "amp") cp = '&';
        else if (name == "quot") cp = '"';
        else if (name == "apos") cp = '\'';
        else if (name == "nbsp") cp = 0xA0;
        else if (name.size() > 1 && name[0] == '#') {
            unsigned value = 0;
            // Example: "&#x41;" gives digits "41" in base 16, value 65, so 'A'. "&#x;" has no
            // digits, from_chars fails and the text stays literal.
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string_view digits = name.substr(hex ? 2 : 1);
            auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
            if (res.ec == std::errc() && res.ptr == digits.data() + digits.size() && value > 0 &&
                value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
                cp = value;
        }
        // cp stays 0 for an unknown name, a bad number, zero, a value above 0x10FFFF or a
        // surrogate.
        if (cp == 0) {
            out.push_back('&');
            i = amp + 1;
            continue;
        }
        AppendUtf8(out, cp);
        i = semi + 1;
    }
}

// Walks the markup of the document and hands every table row to the sheet.
class TableReader {
public:
    explicit TableReader(ProjectSheet& sheet) : sheet_(sheet) {}

    // Reads the markup; returns false when the text ended inside a tag, comment,
    // script or style (what follows would then be read differently).
    bool Read(std::string_view html) {
        std::size_t i = 0;
        while (i < html.size()) {
            std::size_t lt = html.find('<', i);
            if (lt == std::string_view::npos) lt = html.size();
            // Text between tags counts only inside a cell; text elsewhere is dropped.
            if (inCell_ && lt > i) AppendDecoded(cell_, html.substr(i, lt - i));
            if (lt == html.size()) break;
            i = Tag(html, lt);
        }
        // Closes a cell and row still open at the end of the text.
        EndRow();
        return !ranOff_;
    }

private:
    // Marks the text as ended inside markup and returns its end, which stops Read's loop.
    std::size_t RanOff(std::string_view html) {
        ranOff_ = true;
        return html.size();
    }

    // Handles the markup at `lt` and returns where the text goes on.
    std::size_t Tag(std::string_view html, std::size_t lt) {
        if (html.substr(lt).starts_with("<!--")) {
            std::size_t end = html.find("-->", lt + 4);
            return end == std::string_view::npos ? RanOff(html) : end + 3;
        }
        std::size_t p = lt + 1;
        bool closing = p < html.size() && html[p] == '/';
        if (closing) ++p;
        // Only short names matter here; a longer one is kept as "?" so that
        // it matches none of them.
        char nameChars[8];
        std::size_t nameLength = 0;
        bool longName = false;
        while (p < html.size() && ((html[p] >= 'a' && html[p] <= 'z') || (html[p] >= 'A' && html[p] <= 'Z') ||
                                   (html[p] >= '0' && html[p] <= '9'))) {
            if (nameLength < sizeof nameChars) nameChars[nameLength++] = Lower(html[p]);
            else longName = true;
            ++p;
        }
        const std::string_view name = longName ? std::string_view("?") : std::string_view(nameChars, nameLength);
        // No tag name and no "!" after "<" or "</": the "<" is text, and for "</" the "/" is then
        // read as text too.
        if (name.empty() && !(p < html.size() && html[p] == '!')) {
            // A lone "<" is text.
            if (inCell_) cell_.push_back('<');
            return lt + 1;
        }
        std::size_t gt = html.find('>', p);
        // No closing '>': gt becomes the last index, so gt+1 ends the reading.
        if (gt == std::string_view::npos) {
            ranOff_ = true;
            gt = html.size() - 1;
        }
        std::string_view attributes = html.substr(p, gt - p);

        // The content of script and style is skipped up to the matching end tag, found without
        // regard to case, so "</SCRIPT" also ends a script.
        if (!closing && (name == "script" || name == "style")) {
            const std::string end = "</" + std::string(name);
            std::size_t close = gt + 1;
            for (;;) {
                close = html.find("</", close);
                if (close == std::string_view::npos) return RanOff(html);
                std::string candidate;
                for (std::size_t k = 0; k < end.size() && close + k < html.size(); ++k)
                    candidate.push_back(Lower(html[close + k]));
                if (candidate == end) break;
                close += 2;
            }
            std::size_t after = html.find('>', close);
            return after == std::string_view::npos ? RanOff(html) : after + 1;
        }

        // Opening and closing tr both close the open cell and row; only an opening one starts a
        // new row.
        if (name == "tr") {
            EndCell();
            EndRow();
            if (!closing) {
                inRow_ = true;
                cellsInRow_ = 0;
            }
        } else if (name == "td" || name == "th") {
            EndCell();
            if (!closing && inRow_) {
                // The first cell's tag and class decide the style of the whole row.
                if (cellsInRow_ == 0) BeginRowFor(name, ClassOf(attributes));
                inCell_ = true;
                cell_.clear();
            }
        } else if (name == "br") {
            if (inCell_) cell_.push_back('\n');
        } else if (name == "table" || name == "thead" || name == "tbody" || name == "tfoot") {
            EndCell();
            EndRow();
        }
        return gt + 1;
    }

    // Only a double-quoted class attribute is seen; class='x' or an unquoted value reads as no
    // class.
    static std::string_view ClassOf(std::string_view attributes) {
        std::size_t at = attributes.find("class=\"");
        if (at == std::string_view::npos) return {};
        std::size_t start = at + 7;
        std::size_t end = attributes.find('"', start);
        if (end == std::string_view::npos) return {};
        return attributes.substr(start, end - start);
    }

    // th with class th2 or th3 makes a Totals row, any other th a Heading row; td with Stijl2 or
    // Stijl4 a Title row, any other td a Line row.
    void BeginRowFor(std::string_view tag, std::string_view cls) {
        SheetRowStyle style;
        if (tag == "th") style = (cls == "th2" || cls == "th3") ? SheetRowStyle::Totals : SheetRowStyle::Heading;
        else style = (cls == "Stijl2" || cls == "Stijl4") ? SheetRowStyle::Title : SheetRowStyle::Line;
        sheet_.BeginRow(style);
    }

    // The cell goes to the sheet with whatever text it has, empty included, so column positions
    // stay aligned.
    void EndCell() {
        if (!inCell_) return;
        sheet_.AddCell(cell_);
        ++cellsInRow_;
        inCell_ = false;
    }

    void EndRow() {
        EndCell();
        inRow_ = false;
    }

    ProjectSheet& sheet_;
    bool inRow_ = false;
    bool inCell_ = false;
    bool ranOff_ = false;
    int cellsInRow_ = 0;
    std::string cell_;
};

}  // namespace

// rowStart_ holds the index of the row's first slot; AddCell and Row measure columns from it.
void ProjectSheet::BeginRow(SheetRowStyle style) {
    rowStart_.push_back(std::uint32_t(slots_.size()));
    styles_.push_back(style);
}

// Needs a BeginRow first: it reads the back of styles_ and rowStart_. The column is the number of
// slots since the row started.
void ProjectSheet::AddCell(std::string_view text) {
    const std::size_t row = styles_.size() - 1;
    const std::size_t col = slots_.size() - rowStart_.back();
    const bool heading = styles_.back() == SheetRowStyle::Heading;
    if (heading) {
        if (textColumns_.size() <= col) textColumns_.resize(col + 1, false);
        // A later heading row overwrites the name columns it has cells for; ReadInHalves checks
        // for that.
        textColumns_[col] = IsNameHeader(text);
    }
    Slot slot;
    const std::size_t opsBefore = ops_.size();
    // ReadSheetCell may append ops to ops_; a formula owns the range from opsBefore to the new
    // end.
    SheetCellReading reading = ReadSheetCell(text, heading || IsTextColumn(col), ops_);
    slot.kind = reading.kind;
    switch (reading.kind) {
    case SheetCellKind::Empty:
        break;
    case SheetCellKind::Number:
        slot.index = std::uint32_t(numbers_.size());
        numbers_.push_back(reading.number);
        break;
    case SheetCellKind::Text:
        slot.index = std::uint32_t(texts_.size());
        texts_.emplace_back(text);
        break;
    case SheetCellKind::Formula: {
        slot.index = std::uint32_t(formulaStart_.size());
        formulaStart_.push_back(std::uint32_t(opsBefore));
        formulaEnd_.push_back(std::uint32_t(ops_.size()));
        // The column is clamped to 0xFFFF to fit the 16-bit field.
        formulaCell_.emplace_back(std::uint32_t(row), std::uint16_t(std::min<std::size_t>(col, 0xFFFF)));
        break;
    }
    }
    slots_.push_back(slot);
}

// A row's slots run to the next row's start, or to the end of slots_ for the last row.
std::span<const ProjectSheet::Slot> ProjectSheet::Row(std::size_t row) const {
    std::size_t begin = rowStart_[row];
    std::size_t end = row + 1 < rowStart_.size() ? rowStart_[row + 1] : slots_.size();
    return std::span(slots_).subspan(begin, end - begin);
}

// A negative index, a row past the end or a column past a short row gives nullptr.
const ProjectSheet::Slot* ProjectSheet::At(std::int64_t row, std::int64_t col) const {
    if (row < 0 || col < 0 || row >= std::int64_t(styles_.size())) return nullptr;
    auto cells = Row(std::size_t(row));
    if (col >= std::int64_t(cells.size())) return nullptr;
    return &cells[std::size_t(col)];
}

std::span<const FormulaOp> ProjectSheet::FormulaAt(std::size_t index) const {
    return std::span(ops_).subspan(formulaStart_[index], formulaEnd_[index] - formulaStart_[index]);
}

std::span<const FormulaOp> ProjectSheet::Formula(Slot s) const { return FormulaAt(s.index); }

// Every index of `other` is shifted by this sheet's sizes before joining: with 5 numbers here,
// other's number index 2 becomes 7.
void ProjectSheet::Append(ProjectSheet&& other) {
    const auto slotBase = std::uint32_t(slots_.size());
    const auto numberBase = std::uint32_t(numbers_.size());
    const auto textBase = std::uint32_t(texts_.size());
    const auto formulaBase = std::uint32_t(formulaStart_.size());
    const auto opBase = std::uint32_t(ops_.size());
    const auto rowBase = std::uint32_t(styles_.size());
    for (std::uint32_t start : other.rowStart_) rowStart_.push_back(slotBase + start);
    styles_.insert(styles_.end(), other.styles_.begin(), other.styles_.end());
    slots_.reserve(slots_.size() + other.slots_.size());
    for (Slot slot : other.slots_) {
        switch (slot.kind) {
        case SheetCellKind::Empty: break;
        case SheetCellKind::Number: slot.index += numberBase; break;
        case SheetCellKind::Text: slot.index += textBase; break;
        case SheetCellKind::Formula: slot.index += formulaBase; break;
        }
        slots_.push_back(slot);
    }
    numbers_.insert(numbers_.end(), other.numbers_.begin(), other.numbers_.end());
    texts_.insert(texts_.end(), std::make_move_iterator(other.texts_.begin()),
                  std::make_move_iterator(other.texts_.end()));
    ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end());
    for (std::uint32_t start : other.formulaStart_) formulaStart_.push_back(opBase + start);
    for (std::uint32_t end : other.formulaEnd_) formulaEnd_.push_back(opBase + end);
    for (auto [row, col] : other.formulaCell_) formulaCell_.emplace_back(rowBase + row, col);
    // The later part's name columns are the most recently decided, so they replace these.
    textColumns_ = std::move(other.textColumns_);
    other = ProjectSheet();
}

namespace {

// Read's result is ignored: a whole reading has no other reading to fall back on.
ProjectSheet ReadWhole(std::string_view html) {
    ProjectSheet sheet;
    TableReader(sheet).Read(html);
    return sheet;
}

// Where a table row starts on a line of its own at or after `from`: the
// project document writes one row per line.
std::size_t RowLineAfter(std::string_view html, std::size_t from) {
    // The character after "<tr" must be '>' or ' ' so that other tags starting with "tr" do not
    // match; the result is the position of '<', one past the '\n'.
    for (std::size_t at = html.find("\n<tr", from); at != std::string_view::npos; at = html.find("\n<tr", at + 1)) {
        const std::size_t after = at + 4;
        if (after < html.size() && (html[after] == '>' || html[after] == ' ')) return at + 1;
    }
    return std::string_view::npos;
}

// The document read as two halves at once, split at a row near the middle.
// The second half starts knowing which columns hold names, as the heading
// row decided them. Gives up (nullopt) wherever the halves could read
// differently from one pass over the whole: a split inside markup, or a
// later heading row that changed the name columns.
std::optional<ProjectSheet> ReadInHalves(std::string_view html) {
    // The first row line is taken as the heading row; reading from the start up to the second row
    // gives its name columns.
    const std::size_t firstRow = RowLineAfter(html, 0);
    const std::size_t split = RowLineAfter(html, html.size() / 2);
    if (firstRow == std::string_view::npos || split == std::string_view::npos) return std::nullopt;
    const std::size_t secondRow = RowLineAfter(html, firstRow + 1);
    // A heading row that reaches past the split leaves the second half nothing to start from.
    if (secondRow == std::string_view::npos || secondRow > split) return std::nullopt;
    const ProjectSheet heading = ReadWhole(html.substr(0, secondRow));

    ProjectSheet second;
    second.ContinueWithNameColumns(heading);
    bool secondComplete = false;
    std::exception_ptr failure;
    ProjectSheet first;
    bool firstComplete = false;
    {
        // The jthread joins when the block ends, so both halves are finished before any result is
        // used. An exception in the worker is kept and rethrown on this thread.
        std::jthread worker([&] {
            try {
                secondComplete = TableReader(second).Read(html.substr(split));
            } catch (...) {
                failure = std::current_exception();
            }
        });
        firstComplete = TableReader(first).Read(html.substr(0, split));
    }
    if (failure) std::rethrow_exception(failure);
    // Either half ending inside markup, or the first half changing the name columns after the
    // heading, means the second half may have been read differently; the whole is then read again.
    if (!firstComplete || !secondComplete || !first.SameNameColumns(heading)) return std::nullopt;
    first.Append(std::move(second));
    return first;
}

}  // namespace

// Converted text is always valid UTF-8, so the recursive call converts nothing. With halvesFrom 0,
// every document tries halves.
ProjectSheet ParseProjectDocument(std::string_view html, std::size_t halvesFrom) {
    if (!IsUtf8(html)) {
        const std::string converted = FromWindows1252(html);
        return ParseProjectDocument(converted, halvesFrom);
    }
    if (html.size() >= halvesFrom) {
        if (std::optional<ProjectSheet> sheet = ReadInHalves(html)) return std::move(*sheet);
    }
    return ReadWhole(html);
}

}  // namespace ramiqo
