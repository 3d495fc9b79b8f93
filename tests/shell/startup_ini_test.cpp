/*
 * Tests loading and saving the settings file, where a line starting with #> carries one key letter
 * and a value. Placement values from a file count only when a D line matches the desktop width
 * passed in; otherwise every field keeps its default. The equality operator and PrintTo let gtest
 * compare and print whole settings structs. Values builds an expected struct from the defaults
 * with the placement and file set and the PDF logo left at its default.
 */
#include "ramiqo_ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ramiqo {

// Compares every field including the PDF logo. It is defined in the settings type's own namespace
// so EXPECT_EQ finds it by argument-dependent lookup.
bool operator==(const RamiqoSettings& a, const RamiqoSettings& b)
{
    return a.top == b.top && a.left == b.left && a.width == b.width && a.height == b.height
        && a.leftColumn == b.leftColumn && a.xmlFile == b.xmlFile && a.pdfLogo == b.pdfLogo;
}

// gtest calls this to print a struct in a failure message, labelling each field with the key
// letter it has in the file.
void PrintTo(const RamiqoSettings& v, std::ostream* os)
{
    *os << "{T " << v.top << " L " << v.left << " W " << v.width << " H " << v.height << " S " << v.leftColumn
        << " X '" << v.xmlFile.toStdString() << "' P '" << v.pdfLogo.toStdString() << "'}";
}

namespace {

// The desktop width passed to every load and save unless a case tries another one; it matches the
// D lines in the test content.
constexpr int kDesktop = 1920;

RamiqoSettings Values(int top, int left, int width, int height, int column, const QString& file)
{
    RamiqoSettings v;
    v.top = top;
    v.left = left;
    v.width = width;
    v.height = height;
    v.leftColumn = column;
    v.xmlFile = file;
    return v;
}

class RamiqoIniTest : public testing::Test {
protected:
    // Opening with WriteOnly truncates the file, so each case reads only its own lines.
    void Write(const QByteArray& content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir dir;
    // dir is declared first and so constructed first, which makes the folder exist before this
    // path is taken from it.
    QString file = dir.filePath("Ramiqo.ini");
};

TEST_F(RamiqoIniTest, ReadsOnlyWhatTheDesktopGuardAllows)
{
    struct Case {
        const char* name;
        QByteArray content;
        RamiqoSettings expected;
    };
    const RamiqoSettings defaults;
    const QByteArray full = "#>D = 1920\r\n#>T = 5\r\n#>L = 6\r\n#>W = 1500\r\n#>H = 900\r\n#>S = 250\r\n"
                            "#>X = /data/a.xml\r\n";
    // The defaults implied here are top 60, left 100, width 1280, height 748 and column 321. A
    // matching D line may come anywhere and the last line for a key wins. An unreadable number
    // skips only its own line, and left may be negative. In #aXbcdC:\a.xml the key is read from
    // the third character and the value from the sixth, so the file is set without #> or an equals
    // sign.
    const Case cases[] = {
        {"all_keys", full, Values(5, 6, 1500, 900, 250, "/data/a.xml")},
        {"other_desktop_keeps_defaults", "#>D = 1280\r\n#>T = 5\r\n#>X = /data/a.xml\r\n", defaults},
        {"no_guard_line_keeps_defaults", "#>T = 5\r\n#>X = /data/a.xml\r\n", defaults},
        {"guard_may_come_last", "#>T = 5\r\n#>X = /data/a.xml\r\n#>D = 1920\r\n",
         Values(5, 100, 1280, 748, 321, "/data/a.xml")},
        {"one_matching_guard_of_several", "#>D = 1280\r\n#>D = 1920\r\n#>H = 700\r\n",
         Values(60, 100, 1280, 700, 321, "")},
        {"later_line_wins", "#>D = 1920\r\n#>X = /a.xml\r\n#>X = /b.xml\r\n", Values(60, 100, 1280, 748, 321, "/b.xml")},
        {"empty_last_file", "#>D = 1920\r\n#>X = \r\n", defaults},
        {"fixed_positions_only", "#>D = 1920\r\n#aXbcdC:\\a.xml\r\n", Values(60, 100, 1280, 748, 321, "C:\\a.xml")},
        {"not_a_number_is_skipped", "#>D = 1920\r\n#>W = breed\r\n#>H = 12x\r\n#>T = 7\r\n",
         Values(7, 100, 1280, 748, 321, "")},
        {"guard_not_a_number", "#>D = veel\r\n#>T = 7\r\n", defaults},
        {"other_lines_and_keys_ignored", "#>D = 1920\r\nX = /a.xml\r\n#>Q = 3\r\n#>T = 9\n",
         Values(9, 100, 1280, 748, 321, "")},
        {"negative_position", "#>D = 1920\r\n#>L = -1910\r\n", Values(60, -1910, 1280, 748, 321, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.content);
        EXPECT_EQ(LoadRamiqoIni(file, kDesktop), c.expected);
    }
}

TEST_F(RamiqoIniTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(LoadRamiqoIni(file, kDesktop), RamiqoSettings{});
}

TEST_F(RamiqoIniTest, WritesEveryKeyInOrderAndReadsItBack)
{
    const RamiqoSettings v = Values(12, -3, 1600, 820, 280, "/home/u/Mijn bestanden/é.xml");
    // The save must write D first, then T, L, W, H, S and X, each CRLF-ended, with the path stored
    // as UTF-8. Reading it back with width 3840 then gives only defaults.
    ASSERT_TRUE(SaveRamiqoIni(file, kDesktop, v));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("#>D = 1920\r\n#>T = 12\r\n#>L = -3\r\n#>W = 1600\r\n#>H = 820\r\n#>S = 280\r\n"
                                      "#>X = /home/u/Mijn bestanden/\xC3\xA9.xml\r\n"));
    EXPECT_EQ(LoadRamiqoIni(file, kDesktop), v);
    EXPECT_EQ(LoadRamiqoIni(file, 3840), RamiqoSettings{});
}

TEST_F(RamiqoIniTest, UnwritableFileIsReportedNotThrown)
{
    // A path inside folders that do not exist makes the save return false rather than throw.
    EXPECT_FALSE(SaveRamiqoIni(dir.filePath("geen/map/Ramiqo.ini"), kDesktop, RamiqoSettings{}));
}

// The PDF logo is kept across a save, and is no placement: another desktop keeps it.
TEST_F(RamiqoIniTest, PdfLogoSurvivesASaveOnAnyDesktop)
{
    RamiqoSettings v = Values(12, -3, 1600, 820, 280, "/a.xml");
    v.pdfLogo = QStringLiteral("/home/u/logo met spatie.png");
    ASSERT_TRUE(SaveRamiqoIni(file, kDesktop, v));
    EXPECT_EQ(LoadRamiqoIni(file, kDesktop), v);
    // On a 3840 desktop the placement falls back to defaults, but the logo read from the file
    // remains.
    RamiqoSettings elsewhere;
    elsewhere.pdfLogo = v.pdfLogo;
    EXPECT_EQ(LoadRamiqoIni(file, 3840), elsewhere);
}

}  // namespace
}  // namespace ramiqo
