// The byte form of texts in documents and tables: the UTF-8 writers must
// give the same bytes as the text writers encoded afterwards, whatever the
// text holds.
#include "estimate_viewer/cuf/text_output.h"

#include <gtest/gtest.h>

#include <string>

using namespace ramiqo;

namespace {

struct TextCase {
    const char* name;
    QString text;
    std::string html;   // escaped for a document
    std::string field;  // flattened for a table
    // Qt's own encoder writes "?" for a lone surrogate, the byte writers
    // U+FFFD; a text read from a file never holds one.
    bool wellFormed = true;
};

QString Repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string RepeatedBytes(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

class Utf8Texts : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf8Texts, EscapedAndFlattenedAsBytes)
{
    const TextCase& c = GetParam();
    std::string html = "<td>";
    AppendEscapedHtml(html, c.text);
    EXPECT_EQ(html, "<td>" + c.html);
    std::string field = "a\t";
    AppendTableField(field, c.text);
    EXPECT_EQ(field, "a\t" + c.field);
}

TEST_P(Utf8Texts, WellFormedTextsGiveTheBytesOfTheTextForms)
{
    const TextCase& c = GetParam();
    if (!c.wellFormed)
        return;
    std::string plain;
    AppendUtf8(plain, c.text);
    EXPECT_EQ(plain, c.text.toStdString());
    EXPECT_EQ(EscapeHtml(c.text).toStdString(), c.html);
    EXPECT_EQ(TableField(c.text).toStdString(), c.field);
}

INSTANTIATE_TEST_SUITE_P(
    TextOutput, Utf8Texts,
    ::testing::Values(
        TextCase{"Empty", QString(), "", ""},
        TextCase{"Plain", QStringLiteral("Metselwerk 1.5"), "Metselwerk 1.5", "Metselwerk 1.5"},
        TextCase{"Markup", QStringLiteral("a&b<c>d"), "a&amp;b&lt;c&gt;d", "a&b<c>d"},
        TextCase{"LineBreaksAndTabs", QStringLiteral("een\ttwee\r\ndrie\n"), "een\ttwee\r\ndrie\n",
                 "een twee  drie "},
        TextCase{"Accents", QStringLiteral("café één"), "caf\xC3\xA9 \xC3\xA9\xC3\xA9n", "caf\xC3\xA9 \xC3\xA9\xC3\xA9n"},
        TextCase{"Euro", QStringLiteral("€ 12,50"), "\xE2\x82\xAC 12,50", "\xE2\x82\xAC 12,50"},
        TextCase{"OutsideTheBasicPlane", QString::fromUtf8("\xF0\x9F\x98\x80!"), "\xF0\x9F\x98\x80!",
                 "\xF0\x9F\x98\x80!"},
        TextCase{"LoneHighSurrogate", QString(QChar(0xD83D)) + u'x', "\xEF\xBF\xBDx", "\xEF\xBF\xBDx", false},
        TextCase{"LoneLowSurrogateAtTheEnd", QStringLiteral("x") + QChar(0xDE00), "x\xEF\xBF\xBD", "x\xEF\xBF\xBD", false},
        // Longer than the writers' own buffer, with characters of every width across its borders.
        TextCase{"Long", Repeated(QString::fromUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80&\t"), 200),
                 RepeatedBytes("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80&amp;\t", 200),
                 RepeatedBytes("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80& ", 200)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
