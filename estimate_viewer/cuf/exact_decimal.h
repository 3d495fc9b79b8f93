#pragma once
// Decimal numbers as the estimate file writes them, kept exact: a line's
// quantity is a product of two such texts (10.125 x 1.1 = 11.1375), and an
// amount shown with two decimals must round the way the written decimal
// rounds (324.425 gives 324.43), which a binary double cannot promise.

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

namespace ramiqo {

// Beyond this magnitude a number is not computed with: it is shown as the
// file has it and counted as unreadable.
inline constexpr int kMaxWholeDigits = 15;  // |x| < 1e15

class ExactDecimal {
public:
    ExactDecimal() = default;  // zero
    static ExactDecimal One();

    // Reads a number of the file: optional spaces, sign, digits, ".digits",
    // exponent, trailing spaces; or digits with one decimal comma and no
    // point ("12,5"), as some exporters write. Refuses anything else, and
    // every value that is not finite or not below 1e15 in magnitude.
    static std::optional<ExactDecimal> Read(QStringView text);
    // The decimal of a binary value (its shortest round-trip digits), of
    // any magnitude; nothing for a value that is not finite.
    static std::optional<ExactDecimal> FromBinary(long double value);

    bool IsZero() const { return digits_.empty(); }
    bool IsNegative() const { return negative_; }
    ExactDecimal operator*(const ExactDecimal& other) const;
    bool operator==(const ExactDecimal&) const = default;

    // Rounded to `decimals` places, half away from zero.
    ExactDecimal Rounded(int decimals) const;
    // All digits, no grouping: "11,1375" with "," as separator, "-3", "0".
    QString Text(QStringView decimalSeparator = u".") const;
    // Exactly `decimals` places (after rounding), the whole part grouped by
    // threes with `thousands` (empty: no grouping).
    QString Grouped(int decimals, QStringView decimalSeparator, QStringView thousands) const;
    // The nearest double.
    double ToDouble() const;

private:
    static std::optional<ExactDecimal> Parse(QStringView text, bool bounded);
    void Normalise();
    bool negative_ = false;
    std::string digits_;  // significant digits, no leading or trailing zeros
    int exponent_ = 0;    // value = digits x 10^exponent
};

// The quantity a line is costed by: HOEVEELHEID x HOEVEELHEID_FACTOR, exact.
// A missing or unreadable quantity counts as 1, so does a missing,
// unreadable or zero factor; an explicit quantity of 0 costs nothing.
ExactDecimal LineQuantity(QStringView hoeveelheid, QStringView factor);

}  // namespace ramiqo
