/*
 * Computes a cached result for every formula of a ProjectSheet by running each FormulaOp program
 * on one shared Value stack. A reference to another formula cell evaluates that formula on demand
 * through Evaluate. Evaluate caches the result and marks the formula busy while it runs, so a
 * cycle yields Unknown instead of endless recursion. A single work budget, spent per op, per cell
 * read and per summed row, bounds the whole run together with a depth limit, and anything cut off
 * stays Unknown. Rows from index 2 onward are visited before rows 0 and 1, and the results come
 * back in FormulaAt order.
 */
#include "estimate_viewer/export/sheet_evaluator.h"

#include <algorithm>
#include <cmath>

namespace ramiqo {

namespace {

// A Range carries a pointer to its op rather than the cells, and AddToSum walks them. Unknown
// passes through arithmetic, comparisons, IF and SUM the way an error does.
struct Value {
    enum Kind : std::uint8_t { Empty, Number, Text, Error, Range, Unknown };
    Kind kind = Empty;
    double number = 0;
    // Only ever set from the string constants in this file, which live for the whole program.
    const char* error = "";
    const FormulaOp* range = nullptr;

    static Value Num(double n) { return {Number, n, "", nullptr}; }
    static Value Err(const char* e) { return {Error, 0, e, nullptr}; }
    static Value Unk() { return {Unknown, 0, "", nullptr}; }
};

constexpr const char* kValueError = "#VALUE!";
constexpr const char* kDivError = "#DIV/0!";

class Evaluator {
public:
    explicit Evaluator(const ProjectSheet& sheet)
        : sheet_(sheet), results_(sheet.FormulaCount()), state_(sheet.FormulaCount(), kTodo) {
        std::int64_t ops = 0;
        for (std::size_t i = 0; i < sheet.FormulaCount(); ++i) ops += std::int64_t(sheet.FormulaAt(i).size());
        // The budget grows with the sheet: 1000 formulas of 5 ops on 100 rows give 64*5000 +
        // 16*100*32 + 1000000 = 1371200 units.
        budget_ = 64 * ops + 16 * std::int64_t(sheet.RowCount()) * 32 + 1'000'000;
    }

    std::vector<FormulaResult> Run() {
        // Item rows first, the totals rows after: the totals then find every
        // line already worked out and recursion stays shallow.
        for (std::size_t i = 0; i < sheet_.FormulaCount(); ++i)
            if (sheet_.FormulaCell(i).first >= 2) Evaluate(i);
        for (std::size_t i = 0; i < sheet_.FormulaCount(); ++i)
            if (sheet_.FormulaCell(i).first < 2) Evaluate(i);
        // results_ is moved out, so each Evaluator runs once; EvaluateSheet builds a fresh one.
        return std::move(results_);
    }

private:
    // kTodo means not yet worked out, or Unknown last time; kBusy means on the current evaluation
    // path; kDone means cached in results_.
    static constexpr std::uint8_t kTodo = 0, kBusy = 1, kDone = 2;
    // Limits nested Evaluate calls through references to other formula cells, which recurse on the
    // C++ stack.
    static constexpr int kMaxDepth = 512;

    Value Evaluate(std::size_t index) {
        if (state_[index] == kDone) return FromResult(results_[index]);
        // A formula that refers back to itself has no value to cache.
        if (state_[index] == kBusy || depth_ >= kMaxDepth || budget_ <= 0) return Value::Unk();
        state_[index] = kBusy;
        ++depth_;
        Value v = Run(sheet_.FormulaAt(index));
        --depth_;
        FormulaResult& r = results_[index];
        switch (v.kind) {
        case Value::Number: r.kind = FormulaResult::Number, r.number = v.number; break;
        // A formula whose value is an empty cell, such as a reference to a blank cell, is cached
        // as 0.
        case Value::Empty: r.kind = FormulaResult::Number, r.number = 0; break;
        case Value::Error: r.kind = FormulaResult::Error, r.error = v.error; break;
        // A bare range as the whole formula, such as "=A1:A3", compiles but gives #VALUE!.
        case Value::Range: r.kind = FormulaResult::Error, r.error = kValueError; break;
        default: r.kind = FormulaResult::Unknown; break;
        }
        // An unknown result may become known when reached along a shorter path.
        state_[index] = r.kind == FormulaResult::Unknown ? kTodo : kDone;
        return FromResult(r);
    }

    static Value FromResult(const FormulaResult& r) {
        switch (r.kind) {
        case FormulaResult::Number: return Value::Num(r.number);
        case FormulaResult::Error: return Value::Err(r.error);
        default: return Value::Unk();
        }
    }

    // Each cell read costs one budget unit. A missing slot reads as empty, and a formula cell is
    // evaluated on demand.
    Value Cell(std::int64_t row, std::int64_t col) {
        --budget_;
        const ProjectSheet::Slot* slot = sheet_.At(row, col);
        if (!slot) return {};
        switch (slot->kind) {
        case SheetCellKind::Number: return Value::Num(sheet_.Number(*slot));
        case SheetCellKind::Text: return {Value::Text, 0, "", nullptr};
        case SheetCellKind::Formula: return Evaluate(slot->index);
        default: return {};
        }
    }

    // A value as an operand of arithmetic: empty counts as 0, text fails.
    static Value Operand(const Value& v) {
        switch (v.kind) {
        case Value::Empty: return Value::Num(0);
        case Value::Text:
        case Value::Range: return Value::Err(kValueError);
        default: return v;
        }
    }

    // The left operand's failure wins over the right's. Division by zero gives #DIV/0!, and any
    // other result that is not finite, such as 1e308*10, gives #NUM!.
    Value Arithmetic(FormulaOp::Code code, Value a, Value b) {
        a = Operand(a);
        b = Operand(b);
        if (a.kind != Value::Number) return a;
        if (b.kind != Value::Number) return b;
        double r = 0;
        switch (code) {
        case FormulaOp::Add: r = a.number + b.number; break;
        case FormulaOp::Sub: r = a.number - b.number; break;
        case FormulaOp::Mul: r = a.number * b.number; break;
        default:
            if (b.number == 0) return Value::Err(kDivError);
            r = a.number / b.number;
            break;
        }
        if (!std::isfinite(r)) return Value::Err("#NUM!");
        return Value::Num(r);
    }

    // Errors and Unknown pass through with the left operand checked first, an empty cell compares
    // as 0, and the result is 1 or 0.
    static Value Compare(FormulaOp::Code code, Value a, Value b) {
        for (const Value* v : {&a, &b})
            if (v->kind == Value::Error || v->kind == Value::Unknown) return *v;
        if (a.kind == Value::Range || b.kind == Value::Range) return Value::Err(kValueError);
        // Text sorts after every number; two texts are not compared here.
        int order;
        bool aText = a.kind == Value::Text, bText = b.kind == Value::Text;
        if (aText && bText) return Value::Unk();
        if (aText || bText) {
            // Text on either side decides the order: "abc">5 gives 1 and 5>"abc" gives 0.
            order = aText ? 1 : -1;
        } else {
            double x = a.kind == Value::Empty ? 0 : a.number, y = b.kind == Value::Empty ? 0 : b.number;
            order = x < y ? -1 : (x > y ? 1 : 0);
        }
        bool r = false;
        switch (code) {
        case FormulaOp::Less: r = order < 0; break;
        case FormulaOp::LessEqual: r = order <= 0; break;
        case FormulaOp::Greater: r = order > 0; break;
        case FormulaOp::GreaterEqual: r = order >= 0; break;
        case FormulaOp::Equal: r = order == 0; break;
        default: r = order != 0; break;
        }
        return Value::Num(r ? 1 : 0);
    }

    // Adds one SUM argument to `total`; false with `failure` set when the
    // argument carries an error or an unknown value.
    bool AddToSum(const Value& v, double& total, Value& failure) {
        // The corners may come in either order. Rows are clipped to the sheet and columns to each
        // row's own width, so "T3:T65535" reads only the rows that exist.
        if (v.kind == Value::Range) {
            const FormulaOp& op = *v.range;
            std::int64_t r1 = std::min(op.row, op.row2), r2 = std::max(op.row, op.row2);
            std::int64_t c1 = std::min(op.col, op.col2), c2 = std::max(op.col, op.col2);
            r2 = std::min<std::int64_t>(r2, std::int64_t(sheet_.RowCount()) - 1);
            for (std::int64_t r = r1; r <= r2; ++r) {
                // Every row of the range costs one unit, even when it has no cells in the column
                // span.
                if (--budget_ <= 0) {
                    failure = Value::Unk();
                    return false;
                }
                std::int64_t width = std::int64_t(sheet_.Row(std::size_t(r)).size());
                for (std::int64_t c = c1; c <= std::min(c2, width - 1); ++c) {
                    Value cell = Cell(r, c);
                    // Reading the cell may have evaluated another formula and spent the budget; in
                    // that case the sum stops at once with Unknown.
                    if (budget_ <= 0) {
                        failure = Value::Unk();
                        return false;
                    }
                    // A cell value is never a Range, so this recursion goes only one level deep;
                    // it adds numbers and keeps the first error or Unknown.
                    if (!AddToSum(cell, total, failure)) return false;
                }
            }
            return true;
        }
        switch (v.kind) {
        case Value::Number: total += v.number; return true;
        case Value::Error:
        case Value::Unknown: failure = v; return false;
        default: return true;  // empty and text take no part
        }
    }

    // Evaluates one program on the shared stack above base. Nested Evaluate calls from Cell push
    // and pop above that point and leave the stack as they found it.
    Value Run(std::span<const FormulaOp> program) {
        const std::size_t base = stack_.size();
        for (const FormulaOp& op : program) {
            --budget_;
            switch (op.code) {
            case FormulaOp::Number:
                stack_.push_back(Value::Num(op.Value()));
                break;
            case FormulaOp::Ref: {
                Value v = Cell(op.row, op.col);
                stack_.push_back(v);
                break;
            }
            case FormulaOp::Range: {
                Value v;
                v.kind = Value::Range;
                // Points into the sheet's program span; AddToSum reads it when the enclosing Sum
                // runs.
                v.range = &op;
                stack_.push_back(v);
                break;
            }
            case FormulaOp::Neg: {
                Value v = Operand(stack_.back());
                if (v.kind == Value::Number) v.number = -v.number;
                stack_.back() = v;
                break;
            }
            case FormulaOp::Group:
                break;
            case FormulaOp::Add:
            case FormulaOp::Sub:
            case FormulaOp::Mul:
            case FormulaOp::Div: {
                Value b = stack_.back();
                stack_.pop_back();
                stack_.back() = Arithmetic(op.code, stack_.back(), b);
                break;
            }
            case FormulaOp::Sum: {
                double total = 0;
                Value failure;
                bool ok = true;
                // The arguments are the argc topmost entries, left to right. After the first
                // failure the rest are not read, and that failure becomes the result.
                for (std::size_t i = stack_.size() - op.argc; ok && i < stack_.size(); ++i) {
                    // A copy: working out the argument may grow the stack.
                    Value arg = stack_[i];
                    ok = AddToSum(arg, total, failure);
                }
                stack_.resize(stack_.size() - op.argc);
                stack_.push_back(ok ? Value::Num(total) : failure);
                break;
            }
            case FormulaOp::If: {
                // Both branches were computed before the If op is reached, so their cell reads and
                // budget are spent whichever branch is chosen.
                Value otherwise = op.argc == 3 ? stack_.back() : Value::Num(0);
                if (op.argc == 3) stack_.pop_back();
                Value then = stack_.back();
                stack_.pop_back();
                Value cond = stack_.back();
                Value chosen;
                if (cond.kind == Value::Error || cond.kind == Value::Unknown) chosen = cond;
                else if (cond.kind == Value::Text || cond.kind == Value::Range) chosen = Value::Err(kValueError);
                else chosen = (cond.kind == Value::Number && cond.number != 0) ? then : otherwise;
                stack_.back() = chosen;
                break;
            }
            default: {
                Value b = stack_.back();
                stack_.pop_back();
                stack_.back() = Compare(op.code, stack_.back(), b);
                break;
            }
            }
        }
        // An empty program gives Unknown, and the stack is cut back to base whatever the program
        // left on it.
        Value result = stack_.size() > base ? stack_.back() : Value::Unk();
        stack_.resize(base);
        return result;
    }

    const ProjectSheet& sheet_;
    std::vector<FormulaResult> results_;
    std::vector<std::uint8_t> state_;
    // Shared by every program in the run, nested evaluations included.
    std::vector<Value> stack_;
    // A single budget for the whole sheet; once it is spent, every formula not yet done stays
    // Unknown.
    std::int64_t budget_ = 0;
    int depth_ = 0;
};

}  // namespace

// A fresh Evaluator per call, so no state carries over from one sheet to the next.
std::vector<FormulaResult> EvaluateSheet(const ProjectSheet& sheet) { return Evaluator(sheet).Run(); }

}  // namespace ramiqo
