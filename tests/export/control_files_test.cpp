/*
 * Tests the control files through which another process steers the viewer: a stop file and a
 * search request file, both named from a folder and a number. PollControlFiles is called once per
 * tick and reports whether to stop and, if a request was read, the text for the search box. A stop
 * file wins: no request is read, and both files stay where they are. A request is reduced to its
 * last line, cut to 200 characters and deleted once read, while one that cannot be read is left
 * for the next poll.
 */
#include "estimate_viewer/export/control_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace ramiqo {
namespace {

// An ASSERT failure here returns only from this helper, so the calling test goes on and reports
// its own failures.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(ControlFileNames, NumberFollowsTheExtension)
{
    // The folder is passed with its trailing slash and is joined to the base name as it is. The
    // number follows ".U", so "00" gives ".U00".
    const ControlFileNames names = MakeControlFileNames(QStringLiteral("/tmp/x/"), QStringLiteral("00"));
    EXPECT_EQ(names.stopFile, QStringLiteral("/tmp/x/RamiqoStoppen.U00"));
    EXPECT_EQ(names.searchRequestFile, QStringLiteral("/tmp/x/MorvelZoeken.U00"));
}

struct RequestCase {
    const char* name;
    QByteArray bytes;
    QString expectedBox;
};

class SearchRequestText : public testing::TestWithParam<RequestCase> {};

TEST_P(SearchRequestText, LastLineCutTo200CharactersGoesIntoTheBox)
{
    QTemporaryDir dir;
    const ControlFileNames names = MakeControlFileNames(dir.path() + QLatin1Char('/'), QStringLiteral("00"));
    WriteBytes(names.searchRequestFile, GetParam().bytes);

    // A single poll, with no stop file in the folder.
    const ControlPoll poll = PollControlFiles(names);

    EXPECT_FALSE(poll.stop);
    ASSERT_TRUE(poll.searchText.has_value());
    EXPECT_EQ(*poll.searchText, GetParam().expectedBox);
    EXPECT_FALSE(QFile::exists(names.searchRequestFile)) << "the request is deleted after reading";
}

// 200 'a' followed by 50 'b', so a cut at 200 characters keeps every 'a' and no 'b'.
const QByteArray k250 = QByteArray(200, 'a') + QByteArray(50, 'b');

// Only the last line counts, with CR LF or LF endings. Exactly "xxx" clears the box, while "xxxx"
// is kept. An empty file or an empty last line still gives a value, the empty string. A UTF-8 byte
// order mark is skipped. A byte that is not valid UTF-8, such as 0xE9, is read in the 8-bit code
// page as é.
INSTANTIATE_TEST_SUITE_P(
    Files, SearchRequestText,
    testing::Values(
        RequestCase{"OneLine", "beton", QStringLiteral("beton")},
        RequestCase{"OneLineWithLineEnd", "beton\r\n", QStringLiteral("beton")},
        RequestCase{"LastLineCounts", "beton\r\nwand\r\n", QStringLiteral("wand")},
        RequestCase{"LinuxLineEnds", "beton\nwand", QStringLiteral("wand")},
        RequestCase{"TwoWordsKept", "beton wand\r\n", QStringLiteral("beton wand")},
        RequestCase{"XxxEmptiesTheBox", "beton\r\nxxx\r\n", QString()},
        RequestCase{"XxxOnlyExactly", "xxxx", QStringLiteral("xxxx")},
        RequestCase{"EmptyFile", "", QString()},
        RequestCase{"EmptyLastLine", "beton\r\n\r\n", QString()},
        RequestCase{"LongLineCut", k250, QString(200, QLatin1Char('a'))},
        RequestCase{"LongEarlierLineDoesNotSpill", k250 + "\r\nwand", QStringLiteral("wand")},
        RequestCase{"Utf8", "gevelsteen \xc3\xa9\xc3\xa9n", QStringLiteral("gevelsteen \u00e9\u00e9n")},
        RequestCase{"Utf8WithByteOrderMark", "\xef\xbb\xbf" "beton", QStringLiteral("beton")},
        RequestCase{"EightBitCodePage", "caf\xe9", QStringLiteral("caf\u00e9")}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(ControlPoll, NothingToDoWithoutFiles)
{
    QTemporaryDir dir;
    const ControlPoll poll = PollControlFiles(MakeControlFileNames(dir.path() + QLatin1Char('/'), QStringLiteral("00")));
    EXPECT_FALSE(poll.stop);
    EXPECT_FALSE(poll.searchText.has_value());
}

// Both files exist, yet only the stop is reported, and neither file is touched.
TEST(ControlPoll, StopFileWinsAndStaysInPlace)
{
    QTemporaryDir dir;
    const ControlFileNames names = MakeControlFileNames(dir.path() + QLatin1Char('/'), QStringLiteral("00"));
    WriteBytes(names.stopFile, "");
    WriteBytes(names.searchRequestFile, "beton");

    const ControlPoll poll = PollControlFiles(names);

    EXPECT_TRUE(poll.stop);
    EXPECT_FALSE(poll.searchText.has_value());
    EXPECT_TRUE(QFile::exists(names.stopFile));
    EXPECT_TRUE(QFile::exists(names.searchRequestFile));
}

TEST(ControlPoll, UnreadableRequestIsLeftForTheNextTick)
{
    QTemporaryDir dir;
    const ControlFileNames names = MakeControlFileNames(dir.path() + QLatin1Char('/'), QStringLiteral("00"));
    // A folder under the request's name cannot be read as a file, whoever we run as.
    ASSERT_TRUE(QDir().mkdir(names.searchRequestFile));

    const ControlPoll first = PollControlFiles(names);
    EXPECT_FALSE(first.searchText.has_value());
    EXPECT_TRUE(QFileInfo::exists(names.searchRequestFile));

    // After the folder is removed, the same name can hold a file. The second poll reads it, so the
    // failed first read left no state behind.
    ASSERT_TRUE(QDir().rmdir(names.searchRequestFile));
    WriteBytes(names.searchRequestFile, "wand");
    const ControlPoll second = PollControlFiles(names);
    ASSERT_TRUE(second.searchText.has_value());
    EXPECT_EQ(*second.searchText, QStringLiteral("wand"));
}

}  // namespace
}  // namespace ramiqo
