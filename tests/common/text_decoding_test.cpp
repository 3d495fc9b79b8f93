#include "common/text_decoding.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString expected;
};

class DecodeText : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeText, Utf8WithoutItsMarkElseLatin1) {
    EXPECT_EQ(common::DecodeText(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeText,
    ::testing::Values(
        DecodeCase{"empty", "", ""},
        DecodeCase{"plain", "#>X = a.xml\r\n", "#>X = a.xml\r\n"},
        DecodeCase{"utf8_accent", "caf\xc3\xa9", QString::fromUtf8("caf\u00e9")},
        DecodeCase{"utf8_mark_dropped", "\xef\xbb\xbf[update]", "[update]"},
        DecodeCase{"mark_only", "\xef\xbb\xbf", ""},
        // Only the leading mark is the file's; one further on is text.
        DecodeCase{"second_mark_kept", "\xef\xbb\xbf\xef\xbb\xbf" "a", QString(QChar(0xFEFF)) + "a"},
        DecodeCase{"eight_bit", "C:\\caf\xe9.xml", QString::fromUtf8("C:\\caf\u00e9.xml")},
        // Latin-1 has no mark: its bytes are letters.
        DecodeCase{"eight_bit_after_mark", "\xef\xbb\xbf" "caf\xe9", QString::fromUtf8("\u00ef\u00bb\u00bfcaf\u00e9")},
        // An 8-bit letter at the very end is not the start of an unfinished UTF-8 letter.
        DecodeCase{"eight_bit_at_the_end", "caf\xe9", QString::fromUtf8("caf\u00e9")},
        DecodeCase{"cut_utf8_sequence", "caf\xc3", QString::fromUtf8("caf\u00c3")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
