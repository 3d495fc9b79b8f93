// Tesloka.ini: the desktop-width guard, the keys and their defaults, and the
// information pages the panel may keep.

#include "build_config.h"
#include "fixtures.h"
#include "info_pages.h"
#include "tesloka_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>

namespace tesloka {
namespace {

// Tests the panel's ini settings and the info-page addresses. WriteTeslokaSettings writes a D line
// holding the desktop width, then each key in a fixed order. ReadTeslokaSettings restores the keys
// only when that D value matches the width it is given; otherwise it returns defaults. The
// parameterised read cases cover a missing file, a wrong width, where the guard sits in the file,
// the exact "Ja" spelling, an index kept out of range, values that are not numbers, and parsing by
// fixed position. Further tests check that a failed write returns false, which addresses
// StaysInPanel keeps, and which page each table choice maps to.
void PrintTo(const TeslokaSettings& s, std::ostream* os)
{
    *os << "T" << s.top << " L" << s.left << " W" << s.width << " H" << s.height << " I" << s.chooserIndex << " S"
        << s.showReserved << " U" << s.upperCase << " B" << s.ibis;
}

// Each test gets a fresh temporary directory, so Path() never points at a file another test wrote.
class SettingsFile : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath(QStringLiteral("Tesloka.ini")); }
    // ASSERT_TRUE in a void helper only returns from the helper, so after a failed open the test
    // goes on and reads defaults.
    void WriteRaw(const QByteArray& bytes) const
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(SettingsFile, WritesEveryKeyInOrderAndReadsItBack)
{
    TeslokaSettings s;
    s.top = -5;
    s.left = 1930;
    s.width = 1400;
    s.height = 900;
    s.chooserIndex = 1;
    s.ibis = true;
    // The width written here becomes the D guard and must equal the width passed to the read
    // below, or nothing is restored.
    ASSERT_TRUE(WriteTeslokaSettings(Path(), s, 1920));

    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte: D comes first, booleans are written as Ja or Nee, and every line
    // ends in CRLF; showReserved and upperCase were left at their defaults, so they read Nee.
    EXPECT_EQ(f.readAll(), QByteArray("#>D = 1920\r\n#>T = -5\r\n#>L = 1930\r\n#>W = 1400\r\n#>H = 900\r\n#>I = 1\r\n"
                                      "#>S = Nee\r\n#>U = Nee\r\n#>B = Ja\r\n"));
    EXPECT_EQ(ReadTeslokaSettings(Path(), 1920), s);
}

// A null file means no file is written at all, which differs from an empty file.
struct ReadCase {
    const char* name;
    QByteArray file;
    TeslokaSettings expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The expected value is the defaults with one change applied, so a case names only the fields it
// expects to differ; captureless lambdas convert to this function pointer.
TeslokaSettings With(void (*change)(TeslokaSettings&))
{
    TeslokaSettings s;
    change(s);
    return s;
}

class SettingsRead : public SettingsFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsRead, AppliesOnlyWhatTheGuardAllows)
{
    // isNull tells QByteArray() (no file) apart from an empty one.
    if (!GetParam().file.isNull())
        WriteRaw(GetParam().file);
    EXPECT_EQ(ReadTeslokaSettings(Path(), 1920), GetParam().expected);
}

// The guard may come after the keys it allows, so the whole file must be read before anything is
// applied. Only exactly "Ja" counts as yes: "ja" and "Ja " with a trailing space do not. I = 9 is
// kept as is. W = breed leaves the default width, and of two H lines the later one (950) wins.
// "#xT?!?42" still sets top to 42, so the characters between key and value are not checked, while
// the line beginning ';' is not applied.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRead,
    ::testing::Values(
        ReadCase{"no_file_defaults", QByteArray(), TeslokaSettings{}},
        ReadCase{"other_desktop_width_restores_nothing",
                 "#>D = 2560\r\n#>T = 5\r\n#>I = 3\r\n#>S = Ja\r\n#>U = Ja\r\n#>B = Ja\r\n", TeslokaSettings{}},
        ReadCase{"guard_line_after_the_others", "#>S = Ja\r\n#>U = Ja\r\n#>D = 1920\r\n",
                 With([](TeslokaSettings& s) { s.showReserved = s.upperCase = true; })},
        ReadCase{"only_exactly_Ja_is_yes", "#>D = 1920\r\n#>S = ja\r\n#>U = Ja \r\n#>B = Ja\r\n",
                 With([](TeslokaSettings& s) { s.ibis = true; })},
        ReadCase{"chooser_index_outside_range_kept_for_the_window", "#>D = 1920\r\n#>I = 9\r\n",
                 With([](TeslokaSettings& s) { s.chooserIndex = 9; })},
        ReadCase{"not_a_number_skipped_later_line_wins", "#>D = 1920\r\n#>W = breed\r\n#>H = 700\r\n#>H = 950\r\n",
                 With([](TeslokaSettings& s) { s.height = 950; })},
        ReadCase{"fixed_positions_only", "#xT?!?42\r\n;>L = 7\r\n#>D = 1920\r\n",
                 With([](TeslokaSettings& s) { s.top = 42; })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWrite, UnwritablePlaceIsReportedNotThrown)
{
    // No directory can be created under /proc, so the write must fail and return false instead of
    // throwing.
    EXPECT_FALSE(WriteTeslokaSettings(QStringLiteral("/proc/tesloka-none/Tesloka.ini"), TeslokaSettings{}, 1920));
}

struct LinkCase {
    const char* address;
    bool staysInPanel;
};

class PanelLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PanelLinks, VendorTeslokaPagesAndReleaseNotesStay)
{
    EXPECT_EQ(StaysInPanel(QString::fromLatin1(GetParam().address)), GetParam().staysInPanel);
}

// Matching is case-sensitive: right_panel_tesloka in lowercase leaves the panel. Release notes
// stay only on the vendor host. The last case stays although its host is elsewhere, because the
// vendor host with right_panel_Tesloka appears inside the query.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PanelLinks,
    ::testing::Values(LinkCase{"https://" VENDOR_HOST "/right_panel_Tesloka_nlsfb_info.html", true},
                      LinkCase{"https://" VENDOR_HOST "/downloads.html", false},
                      LinkCase{"https://" VENDOR_HOST "/releasenotes_tesloka.html", true},
                      LinkCase{"https://example.org/Releasenotes.html", false},
                      LinkCase{"https://" VENDOR_HOST "/right_panel_tesloka_info.html", false},
                      LinkCase{"https://example.org/?u=" VENDOR_HOST "/right_panel_Tesloka", true}));

TEST(InfoPages, OnePagePerTableGroupNoneForPlaceholder)
{
    const QString site = QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST);
    EXPECT_EQ(GeneralInfoUrl(), site + QStringLiteral("/right_panel_Tesloka_info.html"));
    // Choices 1 to 5 share one page, 6 and 7 each have their own, and any value outside 1 to 7
    // gives an empty address.
    for (int choice = 1; choice <= 5; ++choice)
        EXPECT_EQ(InfoUrlForChoice(choice), site + QStringLiteral("/right_panel_Tesloka_nlsfb_info.html"));
    EXPECT_EQ(InfoUrlForChoice(6), site + QStringLiteral("/right_panel_Tesloka_stabu2_info.html"));
    EXPECT_EQ(InfoUrlForChoice(7), site + QStringLiteral("/right_panel_Tesloka_nen2699_info.html"));
    EXPECT_TRUE(InfoUrlForChoice(0).isEmpty());
    EXPECT_TRUE(InfoUrlForChoice(-1).isEmpty());
    EXPECT_TRUE(InfoUrlForChoice(8).isEmpty());
}

}  // namespace
}  // namespace tesloka
