#pragma once
// Amounts of an estimate as exact decimals: a fixed-point number with twelve
// decimals on a 128-bit integer. Sums of prices and quantities stay exact, so
// a stated total either matches its lines to the cent or it does not; binary
// floating point would turn that into a question of tolerance.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ramiqo {

class Decimal {
public:
    static constexpr int kDecimals = 12;

    constexpr Decimal() = default;
    static constexpr Decimal FromInteger(long long whole) { return Decimal(static_cast<__int128>(whole) * Scale()); }

    // Reads "12", "-3.50", ".5", "1.2E3" and, since hand-edited files carry them,
    // a single decimal comma without any point ("12,5"). Spaces around the
    // number are allowed. Digits beyond the twelfth decimal are rounded half
    // away from zero. Anything else, or a value beyond about 10^26, gives nullopt.
    static std::optional<Decimal> Parse(std::string_view text);

    friend constexpr Decimal operator+(Decimal a, Decimal b) { return Decimal(a.units_ + b.units_); }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return Decimal(a.units_ - b.units_); }
    constexpr Decimal operator-() const { return Decimal(-units_); }
    Decimal& operator+=(Decimal other) { units_ += other.units_; return *this; }
    // Exact up to the twelfth decimal, which is rounded half away from zero.
    friend Decimal operator*(Decimal a, Decimal b);

    friend constexpr auto operator<=>(const Decimal&, const Decimal&) = default;
    constexpr bool IsZero() const { return units_ == 0; }

    // Rounded half away from zero to `decimals` places (0..12).
    Decimal Rounded(int decimals) const;
    // For display through the money and number formatters: exact for every
    // amount below 10^15 once rounded to cents.
    long double ToLongDouble() const;
    // Plain text, point decimal, trailing zeros after the first two decimals dropped.
    std::string ToString() const;

private:
    explicit constexpr Decimal(__int128 units) : units_(units) {}
    static constexpr __int128 Scale() { return static_cast<__int128>(1000000000000LL); }

    __int128 units_ = 0;
};

}  // namespace ramiqo
