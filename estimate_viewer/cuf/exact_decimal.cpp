#include "estimate_viewer/cuf/exact_decimal.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace ramiqo {

namespace {

// Digits kept of a number: far beyond what a double holds, and a bound on
// the work a hostile text of a million digits can cause.
constexpr std::size_t kMaxSignificantDigits = 40;
// A value this far below one rounds to zero in any output; reading it as
// zero keeps the exponent arithmetic in range.
constexpr long long kSmallestExponent = -100000;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Adds one to a string of digits, carrying; "99" becomes "100".
void Increment(std::string& digits) {
    // Walks leftwards from the last digit, and the first digit that is not nine takes the carry.
    // When every digit is nine, or the string is empty, a leading 1 is added, so "" becomes "1".
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

ExactDecimal ExactDecimal::One() {
    ExactDecimal one;
    one.digits_ = "1";
    return one;
}

// Each trailing zero moves into the exponent, so "1500" x10^-2 becomes "15" x10^0. An empty result
// is reset to the one unsigned zero with exponent 0, so the defaulted operator== and IsZero agree
// for every zero.
void ExactDecimal::Normalise() {
    std::size_t lead = 0;
    while (lead < digits_.size() && digits_[lead] == '0') ++lead;
    digits_.erase(0, lead);
    while (!digits_.empty() && digits_.back() == '0') {
        digits_.pop_back();
        ++exponent_;
    }
    if (digits_.empty()) {
        negative_ = false;
        exponent_ = 0;
    }
}

std::optional<ExactDecimal> ExactDecimal::Read(QStringView text) { return Parse(text, true); }

std::optional<ExactDecimal> ExactDecimal::Parse(QStringView text, bool bounded) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    ExactDecimal d;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) d.negative_ = text[i++] == u'-';
    std::string digits;
    const auto takeDigits = [&] {
        const qsizetype start = i;
        while (i < n && IsDigit(text[i])) digits.push_back(static_cast<char>(text[i++].unicode()));
        return i - start;
    };
    const qsizetype whole = takeDigits();
    qsizetype fraction = 0;
    bool point = false;
    long long exponent = 0;
    if (i < n && text[i] == u'.') {
        point = true;
        ++i;
        fraction = takeDigits();
    } else if (whole > 0 && i + 1 < n && text[i] == u',' && IsDigit(text[i + 1])) {
        // "12,5": one decimal comma, no point, no exponent.
        ++i;
        fraction = takeDigits();
        while (i < n && text[i] == u' ') ++i;
        if (i != n) return std::nullopt;
        d.digits_ = std::move(digits);
        d.exponent_ = -static_cast<int>(fraction);
        d.Normalise();
        if (bounded && static_cast<long long>(d.digits_.size()) + d.exponent_ > kMaxWholeDigits) return std::nullopt;
        // A comma number of at most 40 digits comes back unchanged. For "12,5" the digits are
        // "125" with exponent -1, decimals is 40-3+1=38, and that is already covered; only longer
        // comma numbers are cut to 40 significant digits.
        return d.Rounded(static_cast<int>(kMaxSignificantDigits) - static_cast<int>(d.digits_.size()) - d.exponent_);
    }
    if (whole + fraction == 0) {
        if (!point) return std::nullopt;
        // A lone "." reads as zero, as it always has.
        while (i < n && text[i] == u' ') ++i;
        if (i != n) return std::nullopt;
        return ExactDecimal{};
    }
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
        qsizetype expDigits = 0;
        while (i < n && IsDigit(text[i])) {
            // The exponent stops growing once it reaches 1e9, so a long run of exponent digits
            // cannot overflow. The range checks below then refuse such a value or read it as zero.
            if (exponent < 1000000000) exponent = exponent * 10 + (text[i].unicode() - u'0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) return std::nullopt;

    d.digits_ = std::move(digits);
    // scale is the power of ten of the last written digit. For "1.50e2" the digits are "150",
    // fraction is 2 and exponent is 2, so scale is 0; Normalise then gives "15" x10^1, which is
    // 150.
    long long scale = exponent - fraction;
    // Leading zeros say nothing of the magnitude; trailing ones are folded in below.
    std::size_t lead = 0;
    while (lead < d.digits_.size() && d.digits_[lead] == '0') ++lead;
    d.digits_.erase(0, lead);
    if (d.digits_.empty()) return ExactDecimal{};
    // digits.size()+scale counts the whole-part digits. "999999999999999" gives 15 and is kept,
    // while "1e15" gives 1+15=16 and is refused.
    if (bounded && static_cast<long long>(d.digits_.size()) + scale > kMaxWholeDigits) return std::nullopt;
    // Unbounded only for binary values, whose exponent stays within a few thousand.
    if (static_cast<long long>(d.digits_.size()) + scale > 100000) return std::nullopt;
    if (static_cast<long long>(d.digits_.size()) + scale < kSmallestExponent) return ExactDecimal{};
    d.exponent_ = static_cast<int>(scale);
    d.Normalise();
    // decimals here is the number of places that leaves exactly 40 significant digits, rounded
    // half away from zero.
    if (d.digits_.size() > kMaxSignificantDigits)
        return d.Rounded(static_cast<int>(kMaxSignificantDigits) - static_cast<int>(d.digits_.size()) - d.exponent_);
    return d;
}

std::optional<ExactDecimal> ExactDecimal::FromBinary(long double value) {
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return std::nullopt;
    // to_chars without a format writes the shortest text that reads back to the same value, in
    // plain or exponent form, and Parse accepts both. Unbounded parsing lets large magnitudes
    // through up to the 100000-digit limit.
    return Parse(QString::fromLatin1(buffer, end - buffer), false);
}

ExactDecimal ExactDecimal::operator*(const ExactDecimal& other) const {
    ExactDecimal product;
    if (IsZero() || other.IsZero()) return product;
    // The product of an n-digit and an m-digit number has at most n+m digits. Each pair of digits
    // adds into slot a+b+1, counted from the left.
    std::vector<int> sums(digits_.size() + other.digits_.size(), 0);
    for (std::size_t a = digits_.size(); a-- > 0;) {
        for (std::size_t b = other.digits_.size(); b-- > 0;) {
            sums[a + b + 1] += (digits_[a] - '0') * (other.digits_[b] - '0');
        }
    }
    // Carries run from the last slot to the first, so slot 0 ends at most 9. Example: "10125"
    // x10^-3 times "11" x10^-1 gives "0111375"; Normalise turns it into "111375" x10^-4, which is
    // 11.1375.
    for (std::size_t k = sums.size(); k-- > 1;) {
        sums[k - 1] += sums[k] / 10;
        sums[k] %= 10;
    }
    for (int s : sums) product.digits_.push_back(static_cast<char>('0' + s));
    product.exponent_ = exponent_ + other.exponent_;
    product.negative_ = negative_ != other.negative_;
    product.Normalise();
    return product;
}

ExactDecimal ExactDecimal::Rounded(int decimals) const {
    if (IsZero() || -exponent_ <= decimals) return *this;
    // keep is how many leading digits survive. 324.425 is "324425" x10^-3, so Rounded(2) keeps
    // 6-3+2=5 digits, "32442". The next digit, 5, carries it to "32443", and exponent -2 makes
    // 324.43. Only the first dropped digit matters, and the sign is kept, so halves go away from
    // zero.
    const long long keep = static_cast<long long>(digits_.size()) + exponent_ + decimals;
    ExactDecimal r;
    r.negative_ = negative_;
    r.exponent_ = -decimals;
    // A keep below zero means the value lies under half a unit of the last place, so it rounds to
    // zero. A keep of exactly zero still rounds on the first digit: 0.006 to two places becomes
    // 0.01.
    if (keep < 0) return ExactDecimal{};
    r.digits_ = digits_.substr(0, static_cast<std::size_t>(keep));
    if (digits_[static_cast<std::size_t>(keep)] >= '5') Increment(r.digits_);
    r.Normalise();
    return r;
}

QString ExactDecimal::Text(QStringView decimalSeparator) const {
    if (IsZero()) return QStringLiteral("0");
    QString out;
    if (negative_) out += u'-';
    // whole counts the digits before the separator and picks the form: "15" x10^2 gives "1500",
    // "125" x10^-1 gives "12.5", and "5" x10^-3 has whole -2 and gives "0.005".
    const long long whole = static_cast<long long>(digits_.size()) + exponent_;
    if (exponent_ >= 0) {
        out += QLatin1StringView(digits_);
        out += QString(exponent_, u'0');
    } else if (whole > 0) {
        out += QLatin1StringView(digits_.data(), static_cast<qsizetype>(whole));
        out += decimalSeparator;
        out += QLatin1StringView(digits_.data() + whole, static_cast<qsizetype>(digits_.size() - whole));
    } else {
        out += u'0';
        out += decimalSeparator;
        out += QString(static_cast<qsizetype>(-whole), u'0');
        out += QLatin1StringView(digits_);
    }
    return out;
}

QString ExactDecimal::Grouped(int decimals, QStringView decimalSeparator, QStringView thousands) const {
    if (decimals < 0) decimals = 0;
    const ExactDecimal r = Rounded(decimals);
    // Every digit down to the last decimal place, as one string.
    std::string all;
    if (!r.IsZero()) {
        all = r.digits_;
        // After rounding, the exponent is at least -decimals, so this appends zeros down to the
        // last decimal place: 1234.5 with two decimals becomes "123450".
        all.append(static_cast<std::size_t>(r.exponent_ + decimals), '0');
    }
    // Pads on the left so at least one whole digit is written: 0.05 turns from "5" into "005".
    if (all.size() <= static_cast<std::size_t>(decimals)) all.insert(0, static_cast<std::size_t>(decimals) + 1 - all.size(), '0');
    const std::size_t wholeDigits = all.size() - static_cast<std::size_t>(decimals);
    QString out;
    if (r.negative_ && !r.IsZero()) out += u'-';
    for (std::size_t k = 0; k < wholeDigits; ++k) {
        // A separator goes before each whole digit that has a multiple of three whole digits after
        // it. "123450" with four whole digits gives "1.234,50" for "," and ".".
        if (k > 0 && (wholeDigits - k) % 3 == 0) out += thousands;
        out += QLatin1Char(all[k]);
    }
    if (decimals > 0) {
        out += decimalSeparator;
        out += QLatin1StringView(all.data() + wholeDigits, decimals);
    }
    return out;
}

double ExactDecimal::ToDouble() const {
    if (IsZero()) return 0;
    // Builds text such as "111375e-4" and lets from_chars pick the nearest double. The sign is
    // applied afterwards because digits_ carries none.
    std::string text = digits_ + 'e' + std::to_string(exponent_);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative_ ? -value : value;
}

ExactDecimal LineQuantity(QStringView hoeveelheid, QStringView factor) {
    const std::optional<ExactDecimal> quantity = ExactDecimal::Read(hoeveelheid);
    std::optional<ExactDecimal> multiplier = ExactDecimal::Read(factor);
    // Example: an empty quantity with factor "1,5" gives 1.5, while quantity "0" gives zero
    // whatever the factor.
    if (!multiplier || multiplier->IsZero()) multiplier = ExactDecimal::One();
    return quantity ? *quantity * *multiplier : *multiplier;
}

}  // namespace ramiqo
