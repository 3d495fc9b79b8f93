/*
 * Turns one cell text written for a Dutch-settings spreadsheet into a workbook cell. ReadSheetCell
 * tries a formula when the text starts with "=", otherwise a number through ReadDutchNumber, and
 * falls back to text. CompileDutchFormula hands the text after "=" to FormulaParser, which appends
 * a postfix program of FormulaOp to a shared pool and rolls the pool back when it refuses the
 * formula. FormulaText later replays such a program over a stack of strings to print it with
 * SUM/IF, "," between arguments and point decimals. Both the parser and the number reader first
 * rewrite numbers into C notation and then read them with ParseDouble.
 */
#include "estimate_viewer/export/sheet_cell.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

namespace ramiqo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// True for letters of either case, so lowercase function names and references are accepted.
bool IsUpper(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Only the space character is trimmed; tabs and other whitespace stay.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The value of a number already reduced to C notation ("-1234.5e3"), read
// without the process locale. Out of range gives infinity or zero with the
// number's sign, as a spreadsheet reading the text would overflow or underflow.
double ParseDouble(const std::string& plain) {
    double v = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // Only a parse that consumes the whole string counts; on overflow or underflow from_chars
    // reports an error and leaves v as it was, which is handled below.
    if (ec == std::errc() && end == plain.data() + plain.size()) return v;
    const bool negative = !plain.empty() && plain.front() == '-';
    const auto e = plain.find_first_of("eE");
    // A negative exponent can only underflow, so "1e-400" gives 0 and "-1e400" gives minus
    // infinity; a string that does not parse at all also comes back infinite, which both callers
    // refuse.
    const bool tiny = e != std::string::npos && e + 1 < plain.size() && plain[e + 1] == '-';
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    return negative ? -magnitude : magnitude;
}

// Row and column limits for a reference; CellAddress refuses any address beyond them.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

// Recursive-descent parser over the Dutch formula text, emitting the stack
// program in evaluation order.
class FormulaParser {
public:
    // s_ only views the text and program_ refers to the caller's pool, so both must outlive the
    // parser.
    FormulaParser(std::string_view text, std::vector<FormulaOp>& pool) : s_(text), program_(pool) {}

    bool Parse() {
        // The pool size is remembered so that a refused formula leaves none of its ops behind,
        // including those emitted before the point of failure.
        std::size_t start = program_.size();
        bool ok = Comparison(0);
        SkipSpaces();
        // Trailing text that no rule consumed, as in "C5 X", makes the whole formula fail.
        if (!ok || pos_ != s_.size()) {
            program_.resize(start);
            return false;
        }
        return true;
    }

private:
    // Nesting deep enough for any hand-written formula; deeper input is refused
    // rather than risking the stack.
    static constexpr int kMaxDepth = 64;

    void SkipSpaces() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    // Skips spaces before testing, so any token may be preceded by spaces.
    bool Eat(char c) {
        SkipSpaces();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Operator ops carry no operands; for Sum and If, argc records how many stack entries they
    // consume.
    void Emit(FormulaOp::Code code, std::uint8_t argc = 0) {
        FormulaOp op;
        op.code = code;
        op.argc = argc;
        program_.push_back(op);
    }

    // Lowest precedence, with at most one comparison: in "A1<B1<C1" the second "<C1" is left
    // unconsumed, so Parse refuses it.
    bool Comparison(int depth) {
        if (!Additive(depth)) return false;
        SkipSpaces();
        if (pos_ >= s_.size()) return true;
        FormulaOp::Code code;
        std::string_view rest = s_.substr(pos_);
        // Two-character operators are tested before their one-character prefixes; otherwise "<="
        // would read as "<" followed by an operand starting with "=", which fails.
        if (rest.starts_with("<=")) code = FormulaOp::LessEqual, pos_ += 2;
        else if (rest.starts_with(">=")) code = FormulaOp::GreaterEqual, pos_ += 2;
        else if (rest.starts_with("<>")) code = FormulaOp::NotEqual, pos_ += 2;
        else if (rest.starts_with("<")) code = FormulaOp::Less, pos_ += 1;
        else if (rest.starts_with(">")) code = FormulaOp::Greater, pos_ += 1;
        else if (rest.starts_with("=")) code = FormulaOp::Equal, pos_ += 1;
        else return true;
        if (!Additive(depth)) return false;
        Emit(code);
        return true;
    }

    // A left-associative loop: "1-2-3" emits 1 2 Sub 3 Sub.
    bool Additive(int depth) {
        if (!Multiplicative(depth)) return false;
        for (;;) {
            if (Eat('+')) {
                if (!Multiplicative(depth)) return false;
                Emit(FormulaOp::Add);
            } else if (Eat('-')) {
                if (!Multiplicative(depth)) return false;
                Emit(FormulaOp::Sub);
            } else {
                return true;
            }
        }
    }

    // Binds tighter than + and -, so "1+2*3" emits 1 2 3 Mul Add.
    bool Multiplicative(int depth) {
        if (!Unary(depth)) return false;
        for (;;) {
            if (Eat('*')) {
                if (!Unary(depth)) return false;
                Emit(FormulaOp::Mul);
            } else if (Eat('/')) {
                if (!Unary(depth)) return false;
                Emit(FormulaOp::Div);
            } else {
                return true;
            }
        }
    }

    // Each sign counts one level toward kMaxDepth, so a long run of "-" is refused instead of
    // recursing without end. A "+" sign emits nothing, and "-" emits Neg after its operand.
    bool Unary(int depth) {
        if (depth > kMaxDepth) return false;
        if (Eat('-')) {
            if (!Unary(depth + 1)) return false;
            Emit(FormulaOp::Neg);
            return true;
        }
        if (Eat('+')) return Unary(depth + 1);
        return Primary(depth);
    }

    // Chooses by the first character: "(" starts a group, a digit or "," a number, and a letter or
    // "$" a function name or cell reference.
    bool Primary(int depth) {
        SkipSpaces();
        if (pos_ >= s_.size()) return false;
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            if (!Comparison(depth + 1) || !Eat(')')) return false;
            // Group is kept so that FormulaText prints the parentheses back; the evaluator skips
            // it.
            Emit(FormulaOp::Group);
            return true;
        }
        // A number may start with ",", as in ",5"; NumberLiteral refuses a lone ",".
        if (IsDigit(c) || c == ',') return NumberLiteral();
        if (IsUpper(c) || c == '$') {
            std::size_t start = pos_;
            std::string word;
            while (pos_ < s_.size() && IsUpper(s_[pos_])) word.push_back(Upper(s_[pos_++]));
            SkipSpaces();
            // A word followed by "(", with spaces allowed between them, must be SOM or ALS; any
            // other function name is refused.
            if (pos_ < s_.size() && s_[pos_] == '(') {
                ++pos_;
                // SOM takes 1 to 255 arguments and may take ranges; ALS takes 2 or 3 arguments and
                // no ranges.
                if (word == "SOM") return Arguments(depth, FormulaOp::Sum, 1, 255, true);
                if (word == "ALS") return Arguments(depth, FormulaOp::If, 2, 3, false);
                return false;
            }
            // Otherwise the parser goes back to the word's start and reads it as a cell address; a
            // leading "$" also lands here, because the word loop stops at it at once.
            pos_ = start;
            return Reference();
        }
        return false;
    }

    // Arguments are separated by ";" as in the Dutch notation, and each one is a full Comparison,
    // so "ALS(C5>0;S5/C5;0)" parses.
    bool Arguments(int depth, FormulaOp::Code code, int minArgs, int maxArgs, bool rangesAllowed) {
        int argc = 0;
        if (Eat(')')) return false;  // no function here is called without arguments
        for (;;) {
            std::size_t before = program_.size();
            if (!Comparison(depth + 1)) return false;
            // Scans every op emitted for this argument, nested ones included; a Range among them
            // refuses the call.
            if (!rangesAllowed) {
                for (std::size_t i = before; i < program_.size(); ++i)
                    if (program_[i].code == FormulaOp::Range) return false;
            }
            ++argc;
            if (Eat(';')) continue;
            if (Eat(')')) break;
            return false;
        }
        // The count is checked only after the closing parenthesis; because maxArgs is at most 255,
        // argc fits the uint8_t passed to Emit.
        if (argc < minArgs || argc > maxArgs) return false;
        Emit(code, std::uint8_t(argc));
        return true;
    }

    // Rewrites the Dutch literal into C notation, so "1234,5e3" becomes "1234.5e3". Thousands
    // points are not read here: in "1.234" the point is left unconsumed and the formula is
    // refused.
    bool NumberLiteral() {
        std::string digits;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) digits.push_back(s_[pos_++]);
        if (pos_ < s_.size() && s_[pos_] == ',') {
            digits.push_back('.');
            ++pos_;
            while (pos_ < s_.size() && IsDigit(s_[pos_])) digits.push_back(s_[pos_++]);
        }
        if (digits == ".") return false;
        // An "E" with no digits after it is not an exponent; pos_ goes back to the "E" and parsing
        // goes on from there.
        if (pos_ < s_.size() && (s_[pos_] == 'E' || s_[pos_] == 'e')) {
            std::size_t mark = pos_;
            std::string exponent = "e";
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) exponent.push_back(s_[pos_++]);
            if (pos_ < s_.size() && IsDigit(s_[pos_])) {
                while (pos_ < s_.size() && IsDigit(s_[pos_])) exponent.push_back(s_[pos_++]);
                digits += exponent;
            } else {
                pos_ = mark;
            }
        }
        const double v = ParseDouble(digits);
        // A literal too large for a double, such as "1e400", is refused rather than stored as
        // infinity; an underflow such as "1e-400" is kept as 0.
        if (!std::isfinite(v)) return false;
        FormulaOp op;
        op.code = FormulaOp::Number;
        // The value is stored over the row fields; see FormulaOp::SetValue.
        op.SetValue(v);
        program_.push_back(op);
        return true;
    }

    // Reads one "$A$1"-style address into a zero-based row and col. The absolute flags are ORed
    // into flags, so the second corner of a range sets its own pair of bits.
    bool CellAddress(std::int32_t& row, std::uint16_t& col, std::uint8_t& flags, std::uint8_t absRowFlag,
                     std::uint8_t absColFlag) {
        if (pos_ < s_.size() && s_[pos_] == '$') {
            flags |= absColFlag;
            ++pos_;
        }
        int letters = 0;
        long c = 0;
        while (pos_ < s_.size() && IsUpper(s_[pos_])) {
            // Bijective base 26: "A" is 1, "Z" is 26 and "AA" is 27, while "XFD" is 24*676+6*26+4
            // = 16384, the last column allowed.
            c = c * 26 + (Upper(s_[pos_++]) - 'A' + 1);
            // More than three letters are refused before c can grow large.
            if (++letters > 3) return false;
        }
        if (letters == 0 || c > kMaxCols) return false;
        if (pos_ < s_.size() && s_[pos_] == '$') {
            flags |= absRowFlag;
            ++pos_;
        }
        int digits = 0;
        long r = 0;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) {
            r = r * 10 + (s_[pos_++] - '0');
            // At most seven digits, which is enough for 1048576.
            if (++digits > 7) return false;
        }
        // Row 0 is refused, because rows are one-based in the text.
        if (digits == 0 || r < 1 || r > kMaxRows) return false;
        // A name such as "C5X" is not a reference.
        if (pos_ < s_.size() && (IsUpper(s_[pos_]) || IsDigit(s_[pos_]) || s_[pos_] == '_' ||
                                 s_[pos_] == '!' || s_[pos_] == '.'))
            return false;
        // Stored zero-based: "B3" becomes row 2, col 1.
        row = std::int32_t(r - 1);
        col = std::uint16_t(c - 1);
        return true;
    }

    // A ":" directly after the first address, with no space between, makes one Range op that holds
    // both corners; otherwise the op is a single Ref.
    bool Reference() {
        FormulaOp op;
        if (!CellAddress(op.row, op.col, op.flags, FormulaOp::AbsRow, FormulaOp::AbsCol)) return false;
        if (pos_ < s_.size() && s_[pos_] == ':') {
            ++pos_;
            if (!CellAddress(op.row2, op.col2, op.flags, FormulaOp::AbsRow2, FormulaOp::AbsCol2)) return false;
            op.code = FormulaOp::Range;
        } else {
            op.code = FormulaOp::Ref;
        }
        program_.push_back(op);
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    // New ops are appended after whatever other formulas the pool already holds.
    std::vector<FormulaOp>& program_;
};

// Prints a zero-based cell back in one-based A1 form, with "$" where absolute: row 2, col 1 with
// an absolute column gives "$B3".
void AppendAddress(std::string& out, std::int32_t row, std::int32_t col, bool absRow, bool absCol) {
    if (absCol) out.push_back('$');
    out += ColumnLetters(col);
    if (absRow) out.push_back('$');
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, row + 1);
    out.append(buf, res.ptr);
}

// Infix text for the binary operators used by FormulaText's default branch; any other code prints
// nothing.
const char* OperatorText(FormulaOp::Code code) {
    switch (code) {
    case FormulaOp::Add: return "+";
    case FormulaOp::Sub: return "-";
    case FormulaOp::Mul: return "*";
    case FormulaOp::Div: return "/";
    case FormulaOp::Less: return "<";
    case FormulaOp::LessEqual: return "<=";
    case FormulaOp::Greater: return ">";
    case FormulaOp::GreaterEqual: return ">=";
    case FormulaOp::Equal: return "=";
    case FormulaOp::NotEqual: return "<>";
    default: return "";
    }
}

}  // namespace

// Builds the letters from the last one forward in bijective base 26: col 27 gives n=28 and 'B',
// then n=1 and 'A', so the result is "AB".
std::string ColumnLetters(int col) {
    std::string letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

// A Number op has no use for row and row2, so its double lives in the 8 bytes starting at row,
// with row2 following it.
double FormulaOp::Value() const {
    double v;
    static_assert(sizeof v == sizeof row + sizeof row2);
    std::memcpy(&v, &row, sizeof v);
    return v;
}

// The counterpart of Value; col, col2 and flags are left untouched.
void FormulaOp::SetValue(double v) { std::memcpy(&row, &v, sizeof v); }

// Replays the postfix program over a stack of strings: operands push their text and operators
// rewrite the top entries in place. For example, Ref C5, Ref E5, Mul leaves "C5*E5".
void FormulaText(const FormulaOp* program, std::size_t length, std::string& out) {
    // The operand texts; kept between calls so that writing millions of
    // formulas reuses their storage instead of allocating afresh.
    thread_local std::vector<std::string> stack;
    // top, not stack.size(), marks the live entries; entries past it are spare storage from
    // earlier calls.
    std::size_t top = 0;
    auto push = [&]() -> std::string& {
        if (top == stack.size()) stack.emplace_back();
        std::string& s = stack[top++];
        s.clear();
        return s;
    };
    for (const FormulaOp& op : std::span(program, length)) {
        switch (op.code) {
        case FormulaOp::Number: {
            char buf[32];
            // to_chars without a format gives the shortest text that reads back exactly, with a
            // point, so 1234.5 prints as "1234.5".
            auto res = std::to_chars(buf, buf + sizeof buf, op.Value());
            push().append(buf, res.ptr);
            break;
        }
        case FormulaOp::Ref:
            AppendAddress(push(), op.row, op.col, op.flags & FormulaOp::AbsRow, op.flags & FormulaOp::AbsCol);
            break;
        case FormulaOp::Range: {
            std::string& s = push();
            AppendAddress(s, op.row, op.col, op.flags & FormulaOp::AbsRow, op.flags & FormulaOp::AbsCol);
            s.push_back(':');
            AppendAddress(s, op.row2, op.col2, op.flags & FormulaOp::AbsRow2, op.flags & FormulaOp::AbsCol2);
            break;
        }
        case FormulaOp::Neg:
            // Neg and Group take one operand and give one, so they rework the top entry in place.
            stack[top - 1].insert(0, "-");
            break;
        case FormulaOp::Group:
            stack[top - 1].insert(0, "(");
            stack[top - 1].push_back(')');
            break;
        case FormulaOp::Sum:
        case FormulaOp::If: {
            // The arguments are the argc topmost entries, oldest first. They are joined with ","
            // and replaced by a single entry.
            const std::size_t first = top - op.argc;
            std::string joined = op.code == FormulaOp::Sum ? "SUM(" : "IF(";
            for (std::size_t i = first; i < top; ++i) {
                if (i > first) joined.push_back(',');
                joined += stack[i];
            }
            joined.push_back(')');
            top = first;
            // swap hands the built text to the reused entry without copying it.
            push().swap(joined);
            break;
        }
        // Binary operators append the operator and the right operand to the left one, then drop
        // the right one. No parentheses are added, because the source's own parentheses come back
        // through Group ops.
        default: {
            std::string& lhs = stack[top - 2];
            lhs += OperatorText(op.code);
            lhs += stack[top - 1];
            --top;
            break;
        }
        }
    }
    // An empty program appends nothing.
    if (top > 0) out.append(stack[top - 1]);
}

std::string FormulaText(const FormulaOp* program, std::size_t length) {
    std::string out;
    FormulaText(program, length, out);
    return out;
}

// Copies the accepted characters into C notation and drops the thousands points, so "-1.234,5"
// becomes "-1234.5".
std::optional<double> ReadDutchNumber(std::string_view text) {
    std::string_view s = TrimSpaces(text);
    std::size_t i = 0;
    std::string plain;
    // A "+" sign is accepted and dropped, because from_chars refuses a leading "+".
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') plain.push_back('-');
        ++i;
    }
    // Integer part: a plain run of digits, or 1-3 digits followed by "."
    // and groups of exactly three.
    std::size_t runStart = i;
    while (i < s.size() && IsDigit(s[i])) plain.push_back(s[i++]);
    std::size_t firstRun = i - runStart;
    bool grouped = false;
    while (i < s.size() && s[i] == '.') {
        // A thousands point needs 1 to 3 digits before the first point, so "1234.567" and ".567"
        // are refused.
        if (firstRun == 0 || firstRun > 3) return std::nullopt;
        std::size_t g = i + 1;
        std::size_t n = 0;
        while (g + n < s.size() && IsDigit(s[g + n])) ++n;
        // Exactly three digits must follow each point, so "1.5" and "1.2345" are refused.
        if (n != 3) return std::nullopt;
        plain.append(s.substr(g, 3));
        i = g + 3;
        grouped = true;
    }
    // The integer digits are counted without the sign, which tells "-,5" (a number) apart from a
    // lone "-" or ",".
    std::size_t intDigits = plain.size() - (plain.starts_with('-') ? 1 : 0);
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == ',') {
        plain.push_back('.');
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            plain.push_back(s[i++]);
            ++fracDigits;
        }
    }
    (void)grouped;
    // A sign or "," without any digit is not a number.
    if (intDigits == 0 && fracDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        plain.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain.push_back(s[i++]);
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            plain.push_back(s[i++]);
            ++expDigits;
        }
        // Unlike in the formula parser, an "E" with no exponent digits makes the whole text not a
        // number.
        if (expDigits == 0) return std::nullopt;
    }
    // Any trailing character, such as the unit in "12 m", leaves the text as text.
    if (i != s.size()) return std::nullopt;
    const double v = ParseDouble(plain);
    // Overflow, as in "1e400", is refused; underflow reads as 0.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The "=" must be the very first character, so a text with spaces before its "=" is not compiled.
bool CompileDutchFormula(std::string_view text, std::vector<FormulaOp>& pool) {
    if (!text.starts_with('=')) return false;
    return FormulaParser(text.substr(1), pool).Parse();
}

SheetCellReading ReadSheetCell(std::string_view text, bool textColumn, std::vector<FormulaOp>& pool) {
    SheetCellReading cell;
    // A blank or all-space text is an empty cell in every column, text columns included.
    if (TrimSpaces(text).empty()) return cell;
    if (!textColumn) {
        // A text that starts with "=" but fails to compile is not tried as a number; it becomes
        // text.
        if (text.starts_with('=')) {
            if (CompileDutchFormula(text, pool)) {
                cell.kind = SheetCellKind::Formula;
                return cell;
            }
        } else if (auto number = ReadDutchNumber(text)) {
            cell.kind = SheetCellKind::Number;
            cell.number = *number;
            return cell;
        }
    }
    // Text columns, refused formulas and unreadable numbers all end up here.
    cell.kind = SheetCellKind::Text;
    return cell;
}

}  // namespace ramiqo
