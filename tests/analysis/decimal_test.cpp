/*
 * Tests for the exact Decimal type and for the LineQuantity rule. Parse cases map a text to its
 * ToString output, or to refusal. ToString keeps at least two decimals and drops trailing zeros
 * beyond them: "12" becomes "12.00", "894.62880" becomes "894.6288". The remaining tests check
 * sums, products and cent rounding that a binary fraction would get wrong.
 */
#include "estimate_viewer/analysis/decimal.h"
#include "estimate_viewer/analysis/estimate_sums.h"

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

struct ParseCase {
    const char* text;
    const char* expected;  // ToString, or nullptr when refused
};

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsTheFileNumberForms) {
    const auto value = Decimal::Parse(GetParam().text);
    if (GetParam().expected == nullptr) {
        // gtest evaluates the streamed message only on failure, that is, when a value exists, so
        // printing it is then defined.
        EXPECT_FALSE(value.has_value()) << value->ToString();
    } else {
        // ASSERT ends the test here, so the dereference below never meets an empty optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->ToString(), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DecimalParse, ::testing::Values(
    ParseCase{"12", "12.00"}, ParseCase{"894.62880", "894.6288"}, ParseCase{"-3.5", "-3.50"},
    ParseCase{" 7.25 ", "7.25"}, ParseCase{".5", "0.50"}, ParseCase{"5.", "5.00"},
    ParseCase{"12,5", "12.50"}, ParseCase{"1.2E3", "1200.00"}, ParseCase{"25e-2", "0.25"},
    // Beyond twelve decimals rounds half away from zero.
    ParseCase{"0.0000000000005", "0.000000000001"}, ParseCase{"-0.0000000000005", "-0.000000000001"},
    ParseCase{"123456789012345678901234.5", "123456789012345678901234.50"},
    // Grouped, two separators, empty, letters, too large: refused.
    ParseCase{"1.234,50", nullptr}, ParseCase{"1,234.50", nullptr}, ParseCase{"1,2,3", nullptr},
    ParseCase{"", nullptr}, ParseCase{"-", nullptr}, ParseCase{".", nullptr}, ParseCase{"12 m2", nullptr},
    ParseCase{"1e", nullptr}, ParseCase{"1234567890123456789012345678", nullptr}));

TEST(Decimal, SumsStayExactWhereBinaryFractionsDrift) {
    Decimal sum;
    // A thousand additions of 0.1 land exactly on 100. The same sum in doubles would drift away
    // from it.
    for (int i = 0; i < 1000; ++i) sum += *Decimal::Parse("0.1");
    EXPECT_EQ(sum.ToString(), "100.00");
    EXPECT_EQ((*Decimal::Parse("0.1") * *Decimal::Parse("0.2")).ToString(), "0.02");
}

TEST(Decimal, MultipliesLargeAndNegativeValuesWithoutOverflow) {
    // The exact product keeps all nine decimals of 5 + 4 decimal places, and nothing is rounded to
    // cents.
    EXPECT_EQ((*Decimal::Parse("123456789.12345") * *Decimal::Parse("98765.4321")).ToString(),
              "12193263123456.119492745");
    EXPECT_EQ((*Decimal::Parse("-1.5") * *Decimal::Parse("2.25")).ToString(), "-3.375");
    EXPECT_EQ((*Decimal::Parse("-1.5") * *Decimal::Parse("-0.5")).ToString(), "0.75");
}

TEST(Decimal, RoundsHalfAwayFromZeroToCents) {
    // 2.345 rounds up to 2.35 and -2.345 to -2.35, half away from zero. 2.3449 shows that only the
    // digit after the cut decides, with no chained rounding.
    EXPECT_EQ(Decimal::Parse("2.345")->Rounded(2).ToString(), "2.35");
    EXPECT_EQ(Decimal::Parse("-2.345")->Rounded(2).ToString(), "-2.35");
    EXPECT_EQ(Decimal::Parse("2.3449")->Rounded(2).ToString(), "2.34");
}

struct QuantityCase {
    const char* quantity;  // nullptr: attribute absent
    const char* factor;
    const char* expected;
};

class LineQuantityRule : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(LineQuantityRule, FollowsTheQuantityRule) {
    EXPECT_EQ(LineQuantity(GetParam().quantity, GetParam().factor).ToString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rule, LineQuantityRule, ::testing::Values(
    QuantityCase{"12.5", "2", "25.00"}, QuantityCase{"12.5", nullptr, "12.50"}, QuantityCase{"12.5", "0.00000", "12.50"},
    QuantityCase{"12.5", "", "12.50"}, QuantityCase{nullptr, "3", "3.00"}, QuantityCase{"", "3", "3.00"},
    QuantityCase{"veel", nullptr, "1.00"}, QuantityCase{"0.00000", "3", "0.00"}, QuantityCase{"12,5", "1,5", "18.75"},
    QuantityCase{"1.255", "1.000", "1.255"}));

}  // namespace
}  // namespace ramiqo
