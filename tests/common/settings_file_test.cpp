/*
 * Checks the settings file format. ParseSettingsText reads "#>K = value" lines into key/value
 * pairs. SettingsNumber and SettingsYes read values, and SettingsYesNo writes yes/no values.
 * SettingsGuardMatches checks the D lines against a width. WriteSettingsFile and ReadSettingsFile
 * store and load whole files. The parse cases show that only fixed positions matter: a hash first,
 * an uppercase key as the third character and the value from the seventh character on, so
 * "#?X!!!C:\a.xml" still gives X.
 */
#include "common/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::SettingsLine;

namespace {

struct ParseCase {
    const char* name;
    QString text;
    std::vector<std::pair<char, QString>> expected;
};

// Turns each parsed line into a char/string pair so that a whole result can be compared with one
// EXPECT_EQ. The key's code is narrowed to char.
std::vector<std::pair<char, QString>> Flatten(const std::vector<SettingsLine>& lines) {
    std::vector<std::pair<char, QString>> out;
    for (const auto& l : lines)
        out.emplace_back(char(l.key.unicode()), l.value);
    return out;
}

class ParseSettings : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettings, ReadsOnlyFixedPositions) {
    EXPECT_EQ(Flatten(common::ParseSettingsText(GetParam().text)), GetParam().expected);
}

// CR LF, lone LF and lone CR all end a line, and blank lines are skipped. A line cut before its
// value gives an empty value. A leading blank, a lowercase or digit key, or a line shorter than
// three characters yields nothing. Blanks inside and after a value are kept, and duplicate keys
// stay in file order.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSettings,
    ::testing::Values(
        ParseCase{"written_form", "#>D = 1920\r\n#>X = C:\\a.xml\r\n", {{'D', "1920"}, {'X', "C:\\a.xml"}}},
        ParseCase{"other_chars_at_unread_positions", "#?X!!!C:\\a.xml\r\n", {{'X', "C:\\a.xml"}}},
        ParseCase{"empty_value", "#>X = \r\n", {{'X', ""}}},
        ParseCase{"line_cut_short", "#>X\r\n#>T =\r\n", {{'X', ""}, {'T', ""}}},
        ParseCase{"value_keeps_inner_and_trailing_blanks", "#>X = a b \r\n", {{'X', "a b "}}},
        ParseCase{"not_hash_first_or_lower_key_or_too_short",
                  " #>X = a\r\n#>x = b\r\n#\r\n#>\r\n;>X = c\r\n#>1 = d\r\n", {}},
        ParseCase{"unix_and_old_mac_line_ends", "#>T = 1\n#>L = 2\r#>W = 3", {{'T', "1"}, {'L', "2"}, {'W', "3"}}},
        ParseCase{"blank_lines_between", "\r\n\r\n#>H = 7\r\n\r\n", {{'H', "7"}}},
        ParseCase{"later_duplicate_kept_in_order", "#>X = a\r\n#>X = b\r\n", {{'X', "a"}, {'X', "b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    QString text;
    std::optional<int> expected;
};

class SettingsNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SettingsNumbers, WholeNumbersOnly) {
    EXPECT_EQ(common::SettingsNumber(GetParam().text), GetParam().expected) << GetParam().text.toStdString();
}

// Only an optional minus followed by digits that fit an int is accepted. Blanks, a decimal point,
// a group comma, a lone minus and 99999999999, which is too large for int, all give nullopt.
INSTANTIATE_TEST_SUITE_P(Values, SettingsNumbers,
                         ::testing::Values(NumberCase{"1920", 1920}, NumberCase{"-5", -5}, NumberCase{"0", 0},
                                           NumberCase{"", std::nullopt}, NumberCase{"-", std::nullopt},
                                           NumberCase{"12a", std::nullopt}, NumberCase{" 12", std::nullopt},
                                           NumberCase{"12 ", std::nullopt}, NumberCase{"1.5", std::nullopt},
                                           NumberCase{"1,920", std::nullopt},
                                           NumberCase{"99999999999", std::nullopt}));

// Only the exact text "Ja" is yes; other case, a trailing blank or another word all count as no.
TEST(SettingsYesNo, OnlyExactJaIsYes) {
    EXPECT_TRUE(common::SettingsYes("Ja"));
    for (const char* no : {"ja", "JA", "Ja ", "Nee", "", "Yes", "1"})
        EXPECT_FALSE(common::SettingsYes(no)) << no;
    EXPECT_EQ(common::SettingsYesNo(true), "Ja");
    EXPECT_EQ(common::SettingsYesNo(false), "Nee");
}

// The list passes when any D line holds the given width: here 1280 or 1920, but not 2560. A D
// value that is no number matches no width, not even 0. An empty list never matches.
TEST(SettingsGuard, AnyDLineWithTheWidthAllowsTheFile) {
    const auto lines = common::ParseSettingsText("#>T = 5\r\n#>D = 1280\r\n#>X = a\r\n#>D = 1920\r\n");
    EXPECT_TRUE(common::SettingsGuardMatches(lines, 1920));
    EXPECT_TRUE(common::SettingsGuardMatches(lines, 1280));
    EXPECT_FALSE(common::SettingsGuardMatches(lines, 2560));
    EXPECT_FALSE(common::SettingsGuardMatches(common::ParseSettingsText("#>D = wide\r\n#>T = 5\r\n"), 0));
    EXPECT_FALSE(common::SettingsGuardMatches({}, 1920));
}

class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray Bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Each line is written as "#>", key, " = ", value and CR LF, in UTF-8. An empty value still keeps
// the blank after "=". Reading back gives the same keys and values in the same order.
TEST_F(SettingsFile, WritesExactLinesAndReadsThemBack) {
    const std::vector<SettingsLine> lines = {
        {u'D', "1920"}, {u'T', "-8"}, {u'X', QString::fromUtf8("/home/jan/Begrotingen/café ZIDE.xml")}, {u'S', ""}};
    ASSERT_TRUE(common::WriteSettingsFile(Path("a.ini"), lines));
    EXPECT_EQ(Bytes(Path("a.ini")),
              QByteArray("#>D = 1920\r\n#>T = -8\r\n#>X = /home/jan/Begrotingen/caf\xc3\xa9 ZIDE.xml\r\n#>S = \r\n"));
    const auto back = common::ReadSettingsFile(Path("a.ini"));
    ASSERT_EQ(back.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(back[i].key, lines[i].key);
        EXPECT_EQ(back[i].value, lines[i].value);
    }
}

// A CR LF inside a value must not come back as a second line with key D: exactly one X line is
// read.
TEST_F(SettingsFile, LineBreakInValueCannotForgeAnotherKey) {
    ASSERT_TRUE(common::WriteSettingsFile(Path("b.ini"), {{u'X', "a.xml\r\n#>D = 1"}}));
    const auto back = common::ReadSettingsFile(Path("b.ini"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].key, u'X');
}

// A byte that is not valid UTF-8 makes the file be read as Latin-1, so an older 8-bit file keeps
// its accented letter.
TEST_F(SettingsFile, OldEightBitFileIsReadAsLatin1) {
    QFile f(Path("old.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#>X = C:\\caf\xe9.xml\r\n");
    f.close();
    const auto back = common::ReadSettingsFile(Path("old.ini"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].value, QString::fromUtf8("C:\\café.xml"));
}

// A missing folder and a target that is itself a folder both make writing return false, with no
// exception. Reading a missing file gives an empty list.
TEST_F(SettingsFile, UnwritablePlaceFailsQuietly) {
    EXPECT_FALSE(common::WriteSettingsFile(Path("missing/folder/a.ini"), {{u'D', "1"}}));
    ASSERT_TRUE(QDir(dir.path()).mkdir("is_a_folder"));
    EXPECT_FALSE(common::WriteSettingsFile(Path("is_a_folder"), {{u'D', "1"}}));
    EXPECT_TRUE(common::ReadSettingsFile(Path("missing/folder/a.ini")).empty());
}

}  // namespace
