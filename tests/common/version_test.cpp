/*
 * Checks version numbers. GetVersionNumbers and GetVersionString must match the build's
 * RAMIQO_VERSION values. ReadFileVersion must find a record made by MakeVersionRecord inside an
 * executable's bytes. The cases show that a record is kVersionRecordMarker, then four
 * dot-separated numbers from 0 to 65535, then a zero byte. A marker without such a whole record is
 * passed over and the search goes on.
 */
#include "common/helpers.h"

#include "build_config.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Version, StringJoinsBuildNumbersWithPoints) {
    // Starting every number at 9 shows that each out-parameter really gets overwritten.
    std::uint16_t a = 9, b = 9, c = 9, d = 9;
    common::GetVersionNumbers(a, b, c, d);
    EXPECT_EQ((common::VersionNumbers{a, b, c, d}),
              (common::VersionNumbers{RAMIQO_VERSION_MAJOR, RAMIQO_VERSION_MINOR, RAMIQO_VERSION_PATCH,
                                      RAMIQO_VERSION_TWEAK}));
    // The string is the four numbers in order, joined by points, with no padding.
    EXPECT_EQ(common::GetVersionString(), QString("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d));
}

const common::VersionNumbers kBuilt{RAMIQO_VERSION_MAJOR, RAMIQO_VERSION_MINOR, RAMIQO_VERSION_PATCH,
                                    RAMIQO_VERSION_TWEAK};

TEST(FileVersion, BuiltExecutablesCarryTheirRecord) {
    // The probe links the helpers but calls nothing of them.
    EXPECT_EQ(common::ReadFileVersion(VERSION_PROBE_PATH), kBuilt);
    // The test executable itself must also carry this build's record.
    EXPECT_EQ(common::ReadFileVersion(QCoreApplication::applicationFilePath()), kBuilt);
}

struct RecordCase {
    const char* name;
    QByteArray content;
    std::optional<common::VersionNumbers> expected;
};

class FileVersionRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(FileVersionRecords, FindsFirstWholeRecord) {
    QTemporaryDir dir;
    QFile f(dir.filePath("program"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().content);
    f.close();
    EXPECT_EQ(common::ReadFileVersion(f.fileName()), GetParam().expected);
}

// Filler bytes placed around a record; they hold no marker.
QByteArray Junk() { return QByteArray("\x7f" "ELF\0\0\1", 7) + QByteArray(300, '\x90'); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FileVersionRecords,
    ::testing::Values(
        RecordCase{"record_inside_binary", Junk() + common::MakeVersionRecord({2, 1, 0, 15}) + Junk(),
                   common::VersionNumbers{2, 1, 0, 15}},
        RecordCase{"bare_marker_then_real_record",
                   QByteArray(common::kVersionRecordMarker) + '\0' + Junk() + common::MakeVersionRecord({1, 2, 0, 1}),
                   common::VersionNumbers{1, 2, 0, 1}},
        RecordCase{"largest_numbers", common::MakeVersionRecord({65535, 0, 65535, 7}),
                   common::VersionNumbers{65535, 0, 65535, 7}},
        RecordCase{"no_record", Junk(), std::nullopt},
        RecordCase{"empty_file", QByteArray(), std::nullopt},
        RecordCase{"three_numbers_only", QByteArray(common::kVersionRecordMarker) + "1.2.3" + '\0', std::nullopt},
        RecordCase{"number_too_large", QByteArray(common::kVersionRecordMarker) + "1.2.3.65536" + '\0', std::nullopt},
        RecordCase{"cut_off_at_end", QByteArray(common::kVersionRecordMarker) + "1.2.3.4", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened gives nullopt rather than an error.
TEST(FileVersion, MissingFileHasNone) {
    EXPECT_EQ(common::ReadFileVersion("/nonexistent/program"), std::nullopt);
}

}  // namespace
