/*
 * Parses, rounds and prints the fixed-point Decimal, whose units_ hold the value times 10^12 in a
 * signed 128-bit integer. Parse trims the text, splits off the sign and exponent, collects every
 * significant digit into one integer with AppendDigits, and then shifts or rounds it to twelve
 * decimals. Multiplication, Rounded and the conversions all work on that same scale and share
 * DivideRounded for half-away-from-zero rounding.
 */
#include "estimate_viewer/analysis/decimal.h"

#include <charconv>
#include <cstdint>

namespace ramiqo {

namespace {

constexpr __int128 kScale = 1000000000000LL;
// Beyond this many integral digits the value no longer fits with twelve decimals.
constexpr size_t kMaxWholeDigits = 26;

__int128 Pow10(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Reads up to 18 digits at a time with from_chars and appends them to `value`.
bool AppendDigits(std::string_view digits, __int128& value) {
    while (!digits.empty()) {
        // Eighteen digits always fit a uint64 (at most 999,999,999,999,999,999), so from_chars
        // cannot overflow on a chunk.
        const size_t take = digits.size() < 18 ? digits.size() : 18;
        std::uint64_t chunk = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + take, chunk);
        if (error != std::errc() || end != digits.data() + take) return false;
        // Shifts what was read so far left by the chunk's width: a 20-digit text is read as 18
        // digits, then multiplied by 100 before the last two are added.
        value = value * Pow10(static_cast<int>(take)) + chunk;
        digits.remove_prefix(take);
    }
    return true;
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Divides by 10^n, rounding half away from zero.
__int128 DivideRounded(__int128 value, __int128 divisor) {
    // Division truncates toward zero and the remainder takes the dividend's sign, so rounding
    // works on the magnitude: -15 / 10 gives quotient -1 and remainder -5; twice the remainder,
    // 10, reaches the divisor, so the result is -2. Every caller passes a positive power of ten.
    const __int128 quotient = value / divisor;
    const __int128 remainder = value % divisor;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice >= divisor) return value < 0 ? quotient - 1 : quotient + 1;
    return quotient;
}

}  // namespace

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int exponent = 0;
    if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view power = text.substr(e + 1);
        if (!power.empty() && power.front() == '+') power.remove_prefix(1);
        const auto [end, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
        if (power.empty() || error != std::errc() || end != power.data() + power.size()) return std::nullopt;
        if (exponent > 40 || exponent < -40) return std::nullopt;
        text = text.substr(0, e);
    }

    const size_t point = text.find('.');
    const size_t comma = text.find(',');
    size_t separator = point;
    // A comma is the separator only when there is no point and exactly one comma, so "1,234.5" and
    // "1,2,3" give nullopt.
    if (point == std::string_view::npos && comma != std::string_view::npos && text.find(',', comma + 1) == std::string_view::npos)
        separator = comma;
    else if (comma != std::string_view::npos)
        return std::nullopt;
    std::string_view whole = text.substr(0, separator);
    std::string_view fraction = separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);

    // All digits as one integer, then shifted so that twelve decimals remain.
    const int decimals = static_cast<int>(fraction.size()) - exponent;
    // At most 36 significant digits, so the digit integer stays below 10^36 before any shift.
    if (whole.size() + fraction.size() > 36) return std::nullopt;
    __int128 digits = 0;
    if (!AppendDigits(whole, digits) || !AppendDigits(fraction, digits)) return std::nullopt;
    __int128 units = 0;
    // Example "0.0000000000005": 13 decimals and digits 5 give drop 1, and DivideRounded(5, 10)
    // yields one unit.
    if (decimals > kDecimals) {
        const int drop = decimals - kDecimals;
        units = drop > 36 ? 0 : DivideRounded(digits, Pow10(drop));
    } else {
        const int shift = kDecimals - decimals;
        // After shifting, at most 26 whole digits plus 12 decimals remain, which fits __int128;
        // zero passes with any exponent. Example "1.2E3": fraction "2" gives decimals -2 and shift
        // 14, so units are 12 × 10^14.
        if (digits != 0 && static_cast<int>(whole.size() + fraction.size()) + shift > static_cast<int>(kMaxWholeDigits) + kDecimals)
            return std::nullopt;
        units = digits * Pow10(shift);
    }
    return Decimal(negative ? -units : units);
}

Decimal operator*(Decimal a, Decimal b) {
    // Split in whole and fractional parts so no partial product exceeds 128 bits.
    const __int128 aw = a.units_ / kScale, af = a.units_ % kScale;
    const __int128 bw = b.units_ / kScale, bf = b.units_ % kScale;
    return Decimal(aw * bw * kScale + aw * bf + af * bw + DivideRounded(af * bf, kScale));
}

Decimal Decimal::Rounded(int decimals) const {
    if (decimals >= kDecimals) return *this;
    if (decimals < 0) decimals = 0;
    // Example Rounded(2) of 6.375: step is 10^10, units divided by step give 637.5, which rounds
    // to 638; times step that is 6.38.
    const __int128 step = Pow10(kDecimals - decimals);
    return Decimal(DivideRounded(units_, step) * step);
}

long double Decimal::ToLongDouble() const {
    const __int128 whole = units_ / kScale;
    const __int128 fraction = units_ % kScale;
    return static_cast<long double>(whole) + static_cast<long double>(fraction) / static_cast<long double>(kScale);
}

std::string Decimal::ToString() const {
    __int128 magnitude = units_ < 0 ? -units_ : units_;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    // Pads to at least 13 digits so that one whole digit stands before the point: 0.05 has 11
    // digits (5×10^10), padded to "0050000000000".
    if (digits.size() <= static_cast<size_t>(kDecimals)) digits.insert(0, static_cast<size_t>(kDecimals) + 1 - digits.size(), '0');
    std::string out = units_ < 0 ? "-" : "";
    out += digits.substr(0, digits.size() - kDecimals);
    std::string fraction = digits.substr(digits.size() - kDecimals);
    while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
    out += '.';
    out += fraction;
    return out;
}

}  // namespace ramiqo
