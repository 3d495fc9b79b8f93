// Exact decimal reading, products and rounding of the numbers of an estimate.

#include "estimate_viewer/cuf/exact_decimal.h"

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

// One row of the reading table. The name generator of the instantiation turns name into the test's
// suffix, so each name must be unique and usable as an identifier.
struct ReadCase {
    const char* name;
    const char* text;
    const char* exact;  // Text(","), or nullptr when the text must not read
};

class ExactReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ExactReading, KeepsEveryDigitOrRefuses) {
    const ReadCase& c = GetParam();
    const auto value = ExactDecimal::Read(QString::fromUtf8(c.text));
    if (!c.exact) {
        // The streamed message is built only when the expectation fails, which is when value holds
        // something, so this dereference never touches an empty optional.
        EXPECT_FALSE(value) << value->Text().toStdString();
        return;
    }
    // A refused read ends the test here, before the dereference below.
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Text(u","), QString::fromUtf8(c.exact));
}

// Both a decimal point and a lone decimal comma are read, but a text that mixes them or has two
// commas is refused. The limit sits at ten to the fifteenth: 999999999999999.99 keeps every digit,
// while 1e15 and anything above it are refused. An exponent too small to keep any digit gives
// zero, not a refusal.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExactReading,
    ::testing::Values(ReadCase{"plain", "12.5", "12,5"}, ReadCase{"spaces_and_sign", "  -0.125 ", "-0,125"},
                      ReadCase{"trailing_zeros", "100.000", "100"}, ReadCase{"leading_zeros", "007.50", "7,5"},
                      ReadCase{"exponent", "1.5e3", "1500"}, ReadCase{"negative_exponent", "25E-4", "0,0025"},
                      ReadCase{"lone_point", ".", "0"}, ReadCase{"zero", "0.00", "0"},
                      ReadCase{"decimal_comma", "12,5", "12,5"}, ReadCase{"decimal_comma_with_spaces", " 3,25 ", "3,25"},
                      ReadCase{"comma_and_point", "1.234,5", nullptr}, ReadCase{"two_commas", "1,2,3", nullptr},
                      ReadCase{"comma_without_digits", "12,", nullptr}, ReadCase{"empty", "", nullptr},
                      ReadCase{"sign_only", "-", nullptr}, ReadCase{"text", "n.v.t.", nullptr},
                      ReadCase{"tab", "1\t2", nullptr}, ReadCase{"bad_exponent", "1e", nullptr},
                      ReadCase{"just_below_limit", "999999999999999.99", "999999999999999,99"},
                      ReadCase{"limit", "1e15", nullptr}, ReadCase{"huge", "1e200", nullptr},
                      ReadCase{"beyond_long_double", "1e4932", nullptr}, ReadCase{"inf", "inf", nullptr},
                      ReadCase{"nan", "nan", nullptr}, ReadCase{"huge_exponent", "1e999999999999", nullptr},
                      ReadCase{"vanishing", "1e-999999999999", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuantityCase {
    const char* name;
    const char* quantity;
    const char* factor;
    const char* exact;
};

class LineQuantities : public ::testing::TestWithParam<QuantityCase> {};

// As the table shows, LineQuantity multiplies quantity by factor. A missing, unreadable or zero
// factor counts as one, and a missing or unreadable quantity counts as one, but a written zero
// quantity stays zero. Worked: 10.125 × 1.1 gives 11.1375 with no binary error. 1e200 is past the
// reading limit, so it counts as one, and 1 × 2 gives 2.
TEST_P(LineQuantities, FollowTheCostingRules) {
    const QuantityCase& c = GetParam();
    EXPECT_EQ(LineQuantity(QString::fromUtf8(c.quantity), QString::fromUtf8(c.factor)).Text(u","),
              QString::fromUtf8(c.exact));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LineQuantities,
    ::testing::Values(QuantityCase{"exact_product", "10.125", "1.1", "11,1375"},
                      QuantityCase{"three_decimals", "2.375", "1.05", "2,49375"},
                      QuantityCase{"missing_factor", "12.5", "", "12,5"},
                      QuantityCase{"zero_factor_counts_as_one", "12.5", "0", "12,5"},
                      QuantityCase{"missing_quantity_counts_as_one", "", "2", "2"},
                      QuantityCase{"unreadable_quantity_counts_as_one", "veel", "", "1"},
                      QuantityCase{"nothing_counts_as_one", "", "", "1"},
                      QuantityCase{"explicit_zero_costs_nothing", "0", "2", "0"},
                      QuantityCase{"explicit_zero_with_zero_factor", "0.000", "0", "0"},
                      QuantityCase{"decimal_comma", "12,5", "2", "25"},
                      QuantityCase{"negative", "-2.5", "3", "-7,5"},
                      QuantityCase{"huge_quantity_is_unreadable", "1e200", "2", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// decimals is the number of places kept; grouped is the expected text, with a comma before the
// decimals and a point between thousands.
struct RoundCase {
    const char* name;
    const char* text;
    int decimals;
    const char* grouped;
};

class DecimalRounding : public ::testing::TestWithParam<RoundCase> {};

// Rounding works on the written digits and takes a half away from zero: 324.425 to two places
// gives 324,43, and -0.125 gives -0,13.
TEST_P(DecimalRounding, RoundsTiesAwayFromZeroAsWritten) {
    const RoundCase& c = GetParam();
    const auto value = ExactDecimal::Read(QString::fromUtf8(c.text));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Grouped(c.decimals, u",", u"."), QString::fromUtf8(c.grouped));
}

// 999.995 carries through every nine to 1.000,00, and -0.001 rounds to zero and shows without a
// sign.
INSTANTIATE_TEST_SUITE_P(
    Ties, DecimalRounding,
    ::testing::Values(RoundCase{"binary_tie_below", "324.425", 2, "324,43"},
                      RoundCase{"negative_tie", "-0.125", 2, "-0,13"},
                      RoundCase{"below_tie", "1.0049999", 2, "1,00"},
                      RoundCase{"carry_into_thousands", "999.995", 2, "1.000,00"},
                      RoundCase{"tiny_negative_is_zero", "-0.001", 2, "0,00"},
                      RoundCase{"grouped_millions", "1234567.891", 2, "1.234.567,89"},
                      RoundCase{"five_decimals", "0.5", 5, "0,50000"},
                      RoundCase{"no_decimals", "2.5", 0, "3"},
                      RoundCase{"all_fifteen_digits", "999999999999999", 2, "999.999.999.999.999,00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactDecimal, BinaryValuesTakeTheirShortestDecimal) {
    // FromBinary is not bound by the limit that Read keeps: 1e200 converts with all its digits,
    // while infinity gives an empty result.
    EXPECT_EQ(ExactDecimal::FromBinary(324.425L)->Grouped(2, u",", u""), QStringLiteral("324,43"));
    EXPECT_EQ(ExactDecimal::FromBinary(0.1L + 0.2L)->Rounded(2).Text(), QStringLiteral("0.3"));
    // Every digit of a large value, never a cut one.
    const QString large = ExactDecimal::FromBinary(1e200L)->Grouped(2, u",", u"");
    EXPECT_EQ(large, QStringLiteral("1") + QString(200, u'0') + QStringLiteral(",00"));
    EXPECT_FALSE(ExactDecimal::FromBinary(std::numeric_limits<long double>::infinity()));
}

TEST(ExactDecimal, ConvertsToTheNearestDouble) {
    // The expected values are exact double literals, so each conversion must land on the nearest
    // double; a default-built value converts to zero.
    EXPECT_EQ(LineQuantity(u"10.125", u"1.1").ToDouble(), 11.1375);
    EXPECT_EQ(ExactDecimal::Read(u"-0.0025")->ToDouble(), -0.0025);
    EXPECT_EQ(ExactDecimal().ToDouble(), 0.0);
}

TEST(ExactDecimal, AMillionDigitsAreReadQuickly) {
    // A hostile text must not turn the product into quadratic work.
    const QString many = QStringLiteral("1.") + QString(1000000, u'3');
    // A point followed by a million threes; its square starts 1.7777…, which rounds to 1.7778 at
    // four places. The test measures no time itself.
    const auto value = ExactDecimal::Read(many);
    ASSERT_TRUE(value);
    EXPECT_EQ((*value * *value).Rounded(4).Text(), QStringLiteral("1.7778"));
}

}  // namespace
}  // namespace ramiqo
