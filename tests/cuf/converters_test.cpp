/*
 * Checks the conversions that turn stored point-decimal texts into shown texts. MoneyShown,
 * NumberShown, LineQuantityShown and FormatGrouped format for the separators held in
 * RegionalSettings. CellSafeText replaces a leading minus. IsZeroText and ReadPointDecimal decide
 * what counts as zero and what counts as a readable number. The worked-example table fixes each
 * rule by its exact output: halves round up, some zero forms become a blank, and values too large
 * to compute with are shown as stored.
 */
#include "estimate_viewer/cuf/converters.h"

#include <gtest/gtest.h>

#include <functional>

namespace ramiqo {
namespace {

struct ConverterCase {
    const char* name;
    std::function<QString()> run;
    QString expected;
};

// gtest prints this case name instead of the std::function when a case fails.
void PrintTo(const ConverterCase& c, std::ostream* os) { *os << c.name; }

// Dutch settings: a decimal comma, point groups and "€ " before the amount.
const RegionalSettings nl = RegionalSettings::Dutch();

// Point decimals with comma groups; in pdf form, a zero shows as "0.00" with these separators.
RegionalSettings PointDecimal() {
    RegionalSettings rs;
    rs.decimalSeparator = ".";
    rs.thousandsSeparator = ",";
    return rs;
}

class Converters : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(Converters, GiveTheDocumentedText) { EXPECT_EQ(GetParam().run(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Converters,
    ::testing::Values(
        ConverterCase{"bedrag_grouped", [] { return MoneyShown("1234.5", nl); }, QString::fromUtf8("€ 1.234,50")},
        ConverterCase{"bedrag_negative", [] { return MoneyShown("-1234.5", nl); }, QString::fromUtf8("€ -1.234,50")},
        ConverterCase{"bedrag_empty", [] { return MoneyShown("", nl); }, ""},
        ConverterCase{"bedrag_comma_passes", [] { return MoneyShown("12,5", nl); }, "12,5"},
        ConverterCase{"bedrag_millions", [] { return MoneyShown("1234567.891", nl); }, QString::fromUtf8("€ 1.234.567,89")},
        ConverterCase{"bedrag_rounds_half_up", [] { return MoneyShown("0.125", nl); }, QString::fromUtf8("€ 0,13")},
        ConverterCase{"bedrag_tiny_negative_is_zero", [] { return MoneyShown("-0.001", nl); }, QString::fromUtf8("€ 0,00")},
        ConverterCase{"number_plain", [] { return NumberShown("1234.5", nl, false); }, "1234,5"},
        ConverterCase{"number_pdf", [] { return NumberShown("1234.5", nl, true); }, "1.234,50"},
        ConverterCase{"number_zero_blank", [] { return NumberShown("0.00", nl, false); }, " "},
        ConverterCase{"number_zero_blank_pdf", [] { return NumberShown("0.00", nl, true); }, " "},
        ConverterCase{"number_zero_kept", [] { return NumberShown("0", nl, false); }, "0"},
        ConverterCase{"number_zero_pdf", [] { return NumberShown("0", nl, true); }, " "},
        ConverterCase{"number_three_zeros", [] { return NumberShown("0.000", nl, false); }, "0,000"},
        ConverterCase{"number_three_zeros_pdf", [] { return NumberShown("0.000", nl, true); }, " "},
        ConverterCase{"number_empty", [] { return NumberShown("", nl, false); }, " "},
        ConverterCase{"number_empty_pdf", [] { return NumberShown("", nl, true); }, " "},
        ConverterCase{"number_text", [] { return NumberShown("n.v.t.", nl, false); }, "n,v,t,"},
        ConverterCase{"number_text_pdf", [] { return NumberShown("n.v.t.", nl, true); }, "n.v.t."},
        ConverterCase{"number_point_settings_pdf", [] { return NumberShown("0", PointDecimal(), true); }, "0.00"},
        ConverterCase{"hoev_product", [] { return LineQuantityShown("12.5", "2"); }, "25,00"},
        ConverterCase{"hoev_no_factor", [] { return LineQuantityShown("12.5", ""); }, "12,50"},
        ConverterCase{"hoev_nothing", [] { return LineQuantityShown("", ""); }, "1,00"},
        // An explicit quantity of 0 costs nothing; a factor of 0 still counts as 1.
        ConverterCase{"hoev_zeros", [] { return LineQuantityShown("0", "0"); }, " "},
        ConverterCase{"hoev_zero_factor", [] { return LineQuantityShown("3", "0"); }, "3,00"},
        ConverterCase{"hoev_decimal_comma", [] { return LineQuantityShown("12,5", "1"); }, "12,50"},
        ConverterCase{"hoev_tie_rounds_as_written", [] { return LineQuantityShown("324.425", "1"); }, "324,43"},
        ConverterCase{"hoev_exact_product_rounded", [] { return LineQuantityShown("10.125", "1.1"); }, "11,14"},
        ConverterCase{"hoev_rounds_to_zero", [] { return LineQuantityShown("0.001", "1"); }, " "},
        // A grouped product would read "1,234,50" once its points became commas.
        ConverterCase{"hoev_thousands_ungrouped", [] { return LineQuantityShown("1234.5", "1"); }, "1234,50"},
        ConverterCase{"hoev_negative", [] { return LineQuantityShown("-2.5", "3"); }, "-7,50"},
        // Beyond what is computed with: shown as the file has it, never cut or split.
        ConverterCase{"bedrag_huge_as_stored", [] { return MoneyShown("1e200", nl); }, "1e200"},
        ConverterCase{"bedrag_beyond_long_double_as_stored", [] { return MoneyShown("1e4932", nl); }, "1e4932"},
        ConverterCase{"bedrag_limit_as_stored", [] { return MoneyShown("1000000000000000", nl); }, "1000000000000000"},
        ConverterCase{"bedrag_below_limit_all_digits", [] { return MoneyShown("999999999999999.99", nl); },
                      QString::fromUtf8("€ 999.999.999.999.999,99")},
        ConverterCase{"number_huge_pdf_as_stored", [] { return NumberShown("-1e200", nl, true); }, "-1e200"},
        ConverterCase{"number_inf_pdf_as_stored", [] { return NumberShown("inf", nl, true); }, "inf"},
        ConverterCase{"number_tie_pdf", [] { return NumberShown("324.425", nl, true); }, "324,43"},
        ConverterCase{"grouped_every_digit",
                      [] { return FormatGrouped(1e20L, 2, nl); }, "100.000.000.000.000.000.000,00"},
        ConverterCase{"hoev_huge_counts_as_one", [] { return LineQuantityShown("1e4932", "2"); }, "2,00"},
        ConverterCase{"text_minus", [] { return CellSafeText("-01 Sloopwerk"); }, "*01 Sloopwerk"},
        ConverterCase{"text_double_minus", [] { return CellSafeText("--"); }, "*-"},
        ConverterCase{"text_inner_minus", [] { return CellSafeText("a-b"); }, "a-b"},
        ConverterCase{"text_empty", [] { return CellSafeText(""); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first character changes, from minus to star, so a text of 5001 characters plus the euro
// sign keeps its length and the rest of its content.
TEST(SetText, KeepsLongTextsWhole) {
    const QString longText = "-" + QString(5000, QChar('x')) + QString::fromUtf8("€");
    const QString out = CellSafeText(longText);
    EXPECT_EQ(out.size(), longText.size());
    EXPECT_EQ(out, "*" + longText.mid(1));
}

struct EmptyCase {
    const char* text;
    bool empty;
};

class ZeroTexts : public ::testing::TestWithParam<EmptyCase> {};

// Zero is decided by exact text. The empty text, "0", and "0." followed by one to four zeros
// count. Five zeros, a comma, a leading blank, "00" and a lone blank do not.
TEST_P(ZeroTexts, ComparesTextsNotNumbers) { EXPECT_EQ(IsZeroText(GetParam().text), GetParam().empty) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(Texts, ZeroTexts,
                         ::testing::Values(EmptyCase{"", true}, EmptyCase{"0", true}, EmptyCase{"0.0", true},
                                           EmptyCase{"0.00", true}, EmptyCase{"0.000", true},
                                           EmptyCase{"0.0000", true}, EmptyCase{"0.00000", false},
                                           EmptyCase{"0,00", false}, EmptyCase{" 0", false},
                                           EmptyCase{"00", false}, EmptyCase{" ", false}));

struct ReadCase {
    const char* text;
    std::optional<long double> value;
};

class PointDecimalReading : public ::testing::TestWithParam<ReadCase> {};

// EXPECT_DOUBLE_EQ compares as doubles within four ulps, so long double precision beyond double is
// not checked.
TEST_P(PointDecimalReading, FollowsTheFixedRules) {
    const auto got = ReadPointDecimal(QString::fromUtf8(GetParam().text));
    ASSERT_EQ(got.has_value(), GetParam().value.has_value()) << GetParam().text;
    if (got) EXPECT_DOUBLE_EQ(static_cast<double>(*got), static_cast<double>(*GetParam().value)) << GetParam().text;
}

// Blanks around the number are allowed, but a tab or an inner blank is not. A lone point reads as
// 0, and exponents are allowed. From 1e15 up, infinity and nan give nullopt, while an exponent
// that underflows gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, PointDecimalReading,
    ::testing::Values(ReadCase{"1234.5", 1234.5L}, ReadCase{"  -12 ", -12.0L}, ReadCase{"+0.5", 0.5L},
                      ReadCase{".", 0.0L}, ReadCase{"1e3", 1000.0L}, ReadCase{"2.5E-1", 0.25L},
                      ReadCase{"12,5", std::nullopt}, ReadCase{"1.234,50", std::nullopt},
                      ReadCase{"1\t", std::nullopt}, ReadCase{"", std::nullopt}, ReadCase{"  - ", std::nullopt},
                      ReadCase{"1e", std::nullopt}, ReadCase{"abc", std::nullopt}, ReadCase{"1 2", std::nullopt},
                      ReadCase{"999999999999999.9", 999999999999999.9L}, ReadCase{"1e15", std::nullopt},
                      ReadCase{"-1e200", std::nullopt}, ReadCase{"1e4932", std::nullopt},
                      ReadCase{"1e99999", std::nullopt}, ReadCase{"1e-99999", 0.0L}, ReadCase{"inf", std::nullopt},
                      ReadCase{"nan", std::nullopt}));

TEST(RegionalSettings, CAndDutchLocalesGiveTheDutchMoneyForm) {
    for (const char* name : {"C", "POSIX", "nl_NL", "nl_BE"}) {
        // C, POSIX and both Dutch names all give the Dutch money form, including where the minus
        // stands.
        const RegionalSettings rs = RegionalSettings::FromName(name);
        EXPECT_EQ(MoneyShown("1234.5", rs), QString::fromUtf8("€ 1.234,50")) << name;
        EXPECT_EQ(MoneyShown("-1234.5", rs), QString::fromUtf8("€ -1.234,50")) << name;
    }
}

// The amounts are euros whatever the desktop: another country's locale
// chooses the separators and where the sign stands, never a dollar sign.
TEST(RegionalSettings, OtherLocalesUseTheirOwnSeparatorsButTheEuro) {
    const RegionalSettings us = RegionalSettings::FromName("en_US");
    EXPECT_EQ(NumberShown("1234.5", us, true), "1,234.50");
    EXPECT_EQ(MoneyShown("1234.5", us), QString::fromUtf8("€1,234.50"));
    const QString negative = MoneyShown("-1234.5", us);
    // The negative form's layout is left open. It must only hold the grouped digits and the euro
    // sign, with no dollar sign, and differ from the positive form.
    EXPECT_TRUE(negative.contains("1,234.50") && negative.contains(QString::fromUtf8("€")) && !negative.contains("$"))
        << negative.toStdString();
    EXPECT_NE(negative, MoneyShown("1234.5", us));
}

}  // namespace
}  // namespace ramiqo
