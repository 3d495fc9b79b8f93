/*
 * Tests the two command-line readers. GetKeyValue pulls the value for one key out of a text, and
 * ReadCommandLine turns the parameter list into a start file and two caller flags. The key cases
 * pin down case-blind matching with a few folded accented letters, quoting, stripping of quotes
 * and angle brackets, and where a value ends. The command-line cases create real files in a
 * temporary folder, because only files that exist are taken as the start file.
 */
#include "command_line.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

// One GetKeyValue call: the key sought, the text searched and the value expected, which is empty
// when the key is not found.
struct KeyCase {
    const char* name;
    QString key;
    QString text;
    QString expected;
};

class GetKeyValueTest : public testing::TestWithParam<KeyCase> {};

TEST_P(GetKeyValueTest, FindsTheValue)
{
    const KeyCase& c = GetParam();
    // Both sides are compared as std::string so a failing case prints readable text.
    EXPECT_EQ(GetKeyValue(c.key, c.text).toStdString(), c.expected.toStdString());
}

// found_inside_longer_key shows the key is matched inside a longer word, so OSFCUFFILE also yields
// a CUFFILE value. key_given_with_equals shows a trailing equals sign in the key is accepted.
// switch_key_without_equals shows a key followed by no equals sign gives an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetKeyValueTest,
    testing::Values(
        KeyCase{"plain", "CUFFILE", "CUFFILE=x.xml", "x.xml"},
        KeyCase{"lower_case_key_in_text", "CUFFILE", "cuffile=x.xml", "x.xml"},
        KeyCase{"key_absent", "CUFFILE", "OTHER=x.xml", ""},
        KeyCase{"found_inside_longer_key", "CUFFILE", "OSFCUFFILE=a.xml", "a.xml"},
        KeyCase{"double_quoted_with_spaces", "CUFFILE", "CUFFILE=\"C:\\Mijn bestanden\\b.xml\" rest",
                "C:\\Mijn bestanden\\b.xml"},
        KeyCase{"single_quoted", "CUFFILE", "CUFFILE='a b.xml' rest", "a b.xml"},
        KeyCase{"leading_spaces_and_angle", "CUFFILE", "  < CUFFILE=a.xml>", "a.xml"},
        KeyCase{"stripped_quotes_and_angles", "CUFFILE", "CUFFILE= \" <a.xml> \"", "a.xml"},
        KeyCase{"key_given_with_equals", "CUFFILE=", "CUFFILE=a", "a"},
        KeyCase{"switch_key_without_equals", "/S", "/s", ""},
        KeyCase{"empty_value", "CUFFILE", "CUFFILE=", ""},
        // Absolute paths are made of "/" here; only a following switch ends the value.
        KeyCase{"absolute_path", "CUFFILE", "CUFFILE=/home/u/a.xml", "/home/u/a.xml"},
        KeyCase{"slash_inside_value", "CUFFILE", "CUFFILE=x.xml/anything", "x.xml/anything"},
        KeyCase{"switch_after_value", "CUFFILE", "CUFFILE=C:\\Mijn bestanden\\a.xml /stil", "C:\\Mijn bestanden\\a.xml"},
        // Letter folding: a-z, and u-umlaut, e-acute, e-diaeresis, a-grave only.
        KeyCase{"u_umlaut_folds_to_u", "MULLER", "müller=2", "2"},
        KeyCase{"e_diaeresis_folds_to_e", "CAFE", "cafë=1", "1"},
        KeyCase{"e_acute_folds_to_capital_e_acute", "CAFÉ", "café=1", "1"},
        KeyCase{"e_acute_is_not_e", "CAFE", "café=1", ""},
        KeyCase{"a_grave_folds_to_a", "VOILA", "voilà=3", "3"},
        KeyCase{"o_umlaut_not_folded", "KOLN", "köln=4", ""}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class ReadCommandLineTest : public testing::Test {
protected:
    // Makes a subfolder whose name has a space and an empty file in both folders, so the cases
    // have an existing plain path and an existing spaced path.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("Mijn bestanden"));
        a = Touch("a.xml");
        b = Touch("Mijn bestanden/b.xml");
    }
    // Creates an empty file by opening it for writing, and returns its full path.
    QString Touch(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QTemporaryDir dir;
    QString a, b;
};

TEST_F(ReadCommandLineTest, KeysSetTheStartFileAndTheCallerFlags)
{
    struct Case {
        const char* name;
        QStringList parameters;
        bool externalCaller;
        bool commentLayout;
        QString startFile;
    };
    // A path in the folder that is never created, for the cases where a missing file must be
    // ignored.
    const QString missing = dir.filePath("weg.xml");
    // OSFCUFFILE sets both flags while CUFFILE sets only externalCaller, and a caret in a value is
    // read as a space. Among several keys the last one naming an existing file wins. A bare path
    // or a file URL also becomes the start file. Unknown keys, missing files and folders leave
    // both flags false and the start file empty.
    const Case cases[] = {
        {"none", {}, false, false, ""},
        {"cuffile", {"CUFFILE=" + a}, true, false, a},
        {"osfcuffile", {"OSFCUFFILE=" + a}, true, true, a},
        {"caret_is_space", {"cuffile=" + QString(b).replace(' ', '^')}, true, false, b},
        {"missing_file_ignored", {"CUFFILE=" + missing}, false, false, ""},
        {"last_existing_wins", {"CUFFILE=" + a, "CUFFILE=" + b}, true, false, b},
        {"later_missing_keeps_earlier", {"CUFFILE=" + b, "CUFFILE=" + missing}, true, false, b},
        {"other_parameters_ignored", {"-x", "FILE=" + a, "weg.xml"}, false, false, ""},
        {"plain_path_as_the_desktop_hands_it", {b}, true, false, b},
        {"file_address", {QUrl::fromLocalFile(b).toString()}, true, false, b},
        {"plain_path_then_key", {a, "CUFFILE=" + b}, true, false, b},
        {"missing_plain_path_ignored", {missing}, false, false, ""},
        {"folder_is_no_file", {"CUFFILE=" + dir.path()}, false, false, ""},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case name, since all cases run inside one test.
        SCOPED_TRACE(c.name);
        const CommandLine r = ReadCommandLine(c.parameters);
        EXPECT_EQ(r.externalCaller, c.externalCaller);
        EXPECT_EQ(r.commentLayout, c.commentLayout);
        EXPECT_EQ(r.startFile, c.startFile);
    }
}

}  // namespace
}  // namespace ramiqo
