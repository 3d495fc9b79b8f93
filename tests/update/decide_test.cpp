/*
 * Checks the update rules in `DecideUpdate` and the folder-marker mapping in
 * `ReplaceFolderMarkers`. Each parameterised case writes its local files, with optional
 * modification times, into a temporary folder that `markers.app` points to. It then hands the
 * control text to `DecideUpdate` and compares the answer with the expected offer. The cases are
 * grouped by rule: date and time, version, size and checksum, unusable input, and file lists.
 * Further tests cover local files that must not be read, an expired deadline, and how each marker
 * becomes a path on this platform.
 */
#include "common/update_check.h"
#include "common/version.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One file to create before a case runs: its name inside the temporary folder, its bytes and,
// optionally, the modification time to give it.
struct LocalFile {
    // The time defaults to an invalid `QDateTime`, so a case without one keeps whatever time the
    // write gave the file.
    LocalFile(QString n, QByteArray c, QDateTime m = {}) : name(std::move(n)), content(std::move(c)), modified(m) {}
    QString name;
    QByteArray content;
    QDateTime modified;  // invalid: left as written
};

// One case: its name becomes the test's suffix through the name lambda of each suite, `control` is
// the control text, `files` are created first and `offer` is the expected result.
struct DecideCase {
    const char* name;
    QString control;
    std::vector<LocalFile> files;
    bool offer;
};

// Puts the record from `MakeVersionRecord` between other bytes, so the record is never at the very
// start or end of the file and must be found within it.
QByteArray Versioned(common::VersionNumbers v) { return "\x7f" "ELF" + common::MakeVersionRecord(v) + "rest"; }
// Builds a local date and time; hour and minute default to 0, so `At(2030, 1, 15)` is midnight.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

class Decide : public ::testing::TestWithParam<DecideCase> {};

// All files are written and timed before `DecideUpdate` runs, because several rules read the
// files' contents or modification times.
TEST_P(Decide, RulesInOrder) {
    // The folder and everything in it are removed when the test ends, so cases never see each
    // other's files.
    QTemporaryDir dir;
    for (const LocalFile& f : GetParam().files) {
        QFile file(dir.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.content);
        file.flush();  // written before the time is set, or closing would touch it again
        // Only a valid time is applied; otherwise the time set by the write stands.
        if (f.modified.isValid()) {
            ASSERT_TRUE(file.setFileTime(f.modified, QFileDevice::FileModificationTime));
        }
    }
    // Only `app` is filled in: every control text here names its file through `{APP}`.
    common::FolderMarkers markers;
    markers.app = dir.path();
    EXPECT_EQ(common::DecideUpdate(GetParam().control, markers), GetParam().offer);
}

const QByteArray kV1200 = Versioned({1, 2, 0, 0});

INSTANTIATE_TEST_SUITE_P(
    DateRule, Decide,
    ::testing::Values(
        DecideCase{"offered_date_after_file", "[update]\r\ndate=01/02/2030\r\nlocalversion={APP}\\prog.exe\r\n",
                   {{"prog", "x", At(2020, 1, 1)}}, true},
        DecideCase{"file_after_offered_date", "[update]\ndate=01/02/2030\nlocalversion={APP}\\prog\n",
                   {{"prog", "x", At(2031, 1, 1)}}, false},
        // 1 February, not 2 January: day first.
        DecideCase{"day_comes_first", "[update]\ndate=01/02/2030\nlocalversion={APP}\\prog\n",
                   {{"prog", "x", At(2030, 1, 15)}}, true},
        DecideCase{"time_after_file_same_day", "[update]\ndate=01/02/2030\ntime=12:30\nlocalversion={APP}\\prog\n",
                   {{"prog", "x", At(2030, 2, 1, 12, 0)}}, true},
        DecideCase{"file_after_time_same_day", "[update]\ndate=01/02/2030\ntime=12:30\nlocalversion={APP}\\prog\n",
                   {{"prog", "x", At(2030, 2, 1, 12, 45)}}, false},
        DecideCase{"unreadable_time_adds_nothing", "[update]\ndate=01/02/2030\ntime=late\nlocalversion={APP}\\prog\n",
                   {{"prog", "x", At(2030, 2, 1, 0, 30)}}, false},
        DecideCase{"missing_file_counts_as_1980", "[update]\ndate=02/01/1980\nlocalversion={APP}\\gone\n", {}, true},
        DecideCase{"unreadable_date_counts_as_1980", "[update]\ndate=2030-02-01\nlocalversion={APP}\\prog\n",
                   {{"prog", "x", At(2020, 1, 1)}}, false},
        DecideCase{"older_date_falls_through_to_version",
                   "[update]\ndate=01/01/2000\nnewversion=1.2.0.1\nlocalversion={APP}\\prog\n",
                   {{"prog", kV1200, At(2020, 1, 1)}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    VersionRule, Decide,
    ::testing::Values(
        DecideCase{"newer_build", "[update]\nnewversion=1.2.0.1\nlocalversion={APP}\\prog.exe\n", {{"prog", kV1200}}, true},
        DecideCase{"same_version", "[update]\nnewversion=1.2.0.0\nlocalversion={APP}\\prog\n", {{"prog", kV1200}}, false},
        DecideCase{"local_already_newer", "[update]\nnewversion=1.2.0.1\nlocalversion={APP}\\prog\n",
                   {{"prog", Versioned({1, 3, 0, 0})}}, false},
        DecideCase{"comma_separated", "[update]\nnewversion=1,2,0,1\nlocalversion={APP}\\prog\n", {{"prog", kV1200}}, true},
        DecideCase{"missing_numbers_are_zero", "[update]\nnewversion=1.3\nlocalversion={APP}\\prog\n",
                   {{"prog", Versioned({1, 2, 9, 9})}}, true},
        DecideCase{"major_outweighs_minor", "[update]\nnewversion=2.0\nlocalversion={APP}\\prog\n",
                   {{"prog", Versioned({1, 9, 0, 0})}}, true},
        DecideCase{"release_below_local", "[update]\nnewversion=1.2.0.9\nlocalversion={APP}\\prog\n",
                   {{"prog", Versioned({1, 2, 1, 0})}}, false},
        DecideCase{"unreadable_offer", "[update]\nnewversion=1.2.x\nlocalversion={APP}\\prog\n", {{"prog", kV1200}}, false},
        DecideCase{"missing_local_file", "[update]\nnewversion=9.0\nlocalversion={APP}\\gone\n", {}, false},
        DecideCase{"local_file_without_record", "[update]\nnewversion=9.0\nlocalversion={APP}\\prog\n",
                   {{"prog", "plain"}}, false},
        DecideCase{"keys_and_sections_any_case", "[UPDATE]\nNewVersion=1.2.0.1\nLOCALVERSION={app}\\prog\n",
                   {{"prog", kV1200}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A different size offers an update, but a missing or empty local file does not. The checksum
// starts at -1 and adds every byte as unsigned: "\xff" gives -1 + 255 = 254, so 254 counts as
// equal. A missing file offers an update under the checksum rule, unlike the size rule. A local
// sum of 0 always counts as equal: "\x01" gives -1 + 1 = 0. When both are given, the equal
// checksum decides despite newsize=99. Likewise an equal size decides before newversion=9.0 is
// looked at.
INSTANTIATE_TEST_SUITE_P(
    SizeAndChecksum, Decide,
    ::testing::Values(
        DecideCase{"size_differs", "[update]\nnewsize=10\nlocalversion={APP}\\f\n", {{"f", "12345"}}, true},
        DecideCase{"size_same", "[update]\nnewsize=5\nlocalversion={APP}\\f\n", {{"f", "12345"}}, false},
        DecideCase{"size_missing_file", "[update]\nnewsize=5\nlocalversion={APP}\\gone\n", {}, false},
        DecideCase{"size_empty_local_file", "[update]\nnewsize=5\nlocalversion={APP}\\f\n", {{"f", ""}}, false},
        // "abc": -1 + 97 + 98 + 99.
        DecideCase{"checksum_same", "[update]\nnewchecksum=293\nlocalversion={APP}\\f\n", {{"f", "abc"}}, false},
        DecideCase{"checksum_differs", "[update]\nnewchecksum=294\nlocalversion={APP}\\f\n", {{"f", "abc"}}, true},
        DecideCase{"checksum_high_bytes_unsigned", "[update]\nnewchecksum=254\nlocalversion={APP}\\f\n",
                   {{"f", "\xff"}}, false},
        // 9,000,000 bytes 0xFF: -1 + 2,295,000,000 wraps to -1,999,967,297 in 32 bits.
        DecideCase{"checksum_wraps_like_published_ones", "[update]\nnewchecksum=-1999967297\nlocalversion={APP}\\f\n",
                   {{"f", QByteArray(9000000, '\xff')}}, false},
        DecideCase{"checksum_missing_file", "[update]\nnewchecksum=5\nlocalversion={APP}\\gone\n", {}, true},
        DecideCase{"local_checksum_zero_counts_equal", "[update]\nnewchecksum=77\nlocalversion={APP}\\f\n",
                   {{"f", "\x01"}}, false},
        DecideCase{"checksum_before_size", "[update]\nnewchecksum=293\nnewsize=99\nlocalversion={APP}\\f\n",
                   {{"f", "abc"}}, false},
        DecideCase{"size_before_version", "[update]\nnewsize=5\nnewversion=9.0\nlocalversion={APP}\\f\n",
                   {{"f", "12345"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty text, a missing `localversion`, or keys outside `[update]` give no offer. `newsize=0`
// and `newchecksum=-1` count as not offered: the local file has a version record, so its size is
// not 0, yet nothing is offered.
INSTANTIATE_TEST_SUITE_P(
    NothingUsable, Decide,
    ::testing::Values(DecideCase{"empty_file", "", {}, false},
                      DecideCase{"no_localversion", "[update]\nnewversion=9.0\n", {}, false},
                      DecideCase{"nothing_offered", "[update]\nlocalversion={APP}\\prog\nnewsize=0\nnewchecksum=-1\n",
                                 {{"prog", kV1200}}, false},
                      DecideCase{"keys_in_other_section", "[other]\nnewversion=9.0\nlocalversion={APP}\\prog\n",
                                 {{"prog", kV1200}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With `unconditional` set and a `[files]` section, each `[fileN]` up to `count` is checked on its
// own, and one entry that offers is enough. In the first case, entry 1 is current, while entry 2's
// date of 2030 beats the missing file's 1980. In `list_replaces_update_section`, the section's own
// newversion=9.0 would offer, but the empty list is what gets checked. Entries past `count` are
// never read: entry 2 would offer 9.0.
INSTANTIATE_TEST_SUITE_P(
    FileList, Decide,
    ::testing::Values(
        DecideCase{"one_entry_needs_update",
                   "[update]\nunconditional=1\n[files]\ncount=2\n"
                   "[file1]\nnewversion=1.2.0.0\nlocalversion={APP}\\prog\n"
                   "[file2]\ndate=01/02/2030\nlocalversion={APP}\\gone\n",
                   {{"prog", kV1200}}, true},
        DecideCase{"all_entries_current",
                   "[update]\nunconditional=1\n[files]\ncount=2\n"
                   "[file1]\nnewversion=1.2.0.0\nlocalversion={APP}\\prog\n"
                   "[file2]\ndate=01/02/2030\nlocalversion={APP}\\prog\n",
                   {{"prog", kV1200, At(2031, 1, 1)}}, false},
        DecideCase{"list_replaces_update_section",
                   "[update]\nunconditional=yes\nnewversion=9.0\nlocalversion={APP}\\prog\n[files]\ncount=0\n",
                   {{"prog", kV1200}}, false},
        DecideCase{"entries_past_count_ignored",
                   "[update]\nunconditional=1\n[files]\ncount=1\n"
                   "[file1]\nnewversion=1.0\nlocalversion={APP}\\prog\n"
                   "[file2]\nnewversion=9.0\nlocalversion={APP}\\prog\n",
                   {{"prog", kV1200}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Local files the rules must not read: a device never ends, a huge file would hold up the start.
struct UnfitCase {
    // Names the case; it becomes the test's suffix.
    const char* name;
    QString control;  // {FILE} stands for the local file
    QString path;     // empty: a 600 MB file of zeros
};

// Each case must give no offer, and must also finish at all: reading `/dev/zero` to its end would
// never return.
class UnfitLocalFile : public ::testing::TestWithParam<UnfitCase> {};

// The empty `FolderMarkers` suffice because `{FILE}` is replaced by an absolute path, so no marker
// appears in the control text.
TEST_P(UnfitLocalFile, OffersNothingWithoutReadingIt) {
    QTemporaryDir dir;
    QString path = GetParam().path;
    if (path.isEmpty()) {
        path = dir.filePath("groot");
        QFile huge(path);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(600LL * 1024 * 1024));  // sparse: nothing is written
    }
    QString control = GetParam().control;
    // Puts the device path or the path of the huge file where the control text names its local
    // file.
    control.replace("{FILE}", path);
    EXPECT_FALSE(common::DecideUpdate(control, common::FolderMarkers{}));
}

// Covers the checksum and version rules on a device and on a huge file, and a device reached
// through a file-list entry.
INSTANTIATE_TEST_SUITE_P(
    Files, UnfitLocalFile,
    ::testing::Values(UnfitCase{"checksum_of_a_device", "[update]\nnewchecksum=5\nlocalversion={FILE}\n", "/dev/zero"},
                      UnfitCase{"version_of_a_device", "[update]\nnewversion=9.0\nlocalversion={FILE}\n", "/dev/zero"},
                      UnfitCase{"checksum_of_a_huge_file", "[update]\nnewchecksum=5\nlocalversion={FILE}\n", ""},
                      UnfitCase{"version_of_a_huge_file", "[update]\nnewversion=9.0\nlocalversion={FILE}\n", ""},
                      UnfitCase{"device_in_the_file_list",
                                "[update]\nunconditional=1\n[files]\ncount=1\n"
                                "[file1]\nnewchecksum=5\nlocalversion={FILE}\n",
                                "/dev/zero"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same control text is asked twice: with no limit it offers an update (294 differs from the
// 293 of "abc"), and with an expired deadline it must give up and offer nothing.
TEST(DecideDeadline, ARuleStillReadingWhenTheTimeIsUpOffersNothing) {
    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    // Closed before the check so the three bytes are on disk.
    file.close();
    common::FolderMarkers markers;
    markers.app = dir.path();
    const QString control = "[update]\nnewchecksum=294\nlocalversion={APP}\\f\n";  // differs: an offer
    EXPECT_TRUE(common::DecideUpdate(control, markers, QDeadlineTimer(QDeadlineTimer::Forever)));
    // `QDeadlineTimer(0)` has already expired when `DecideUpdate` starts.
    EXPECT_FALSE(common::DecideUpdate(control, markers, QDeadlineTimer(0)));
}

// A control-file path and the path it should become with the markers set in the test.
struct MarkerCase {
    QString value;
    QString expected;
};

// The fixture shares its name with `common::FolderMarkers`, which is why the test body names the
// struct through `common::`.
class FolderMarkers : public ::testing::TestWithParam<MarkerCase> {};

// Backslashes become forward slashes, and marker names match in any case.
TEST_P(FolderMarkers, MappedToThisPlatform) {
    common::FolderMarkers m;
    m.app = "/opt/ramiqo/bin/";  // a trailing separator is dropped
    // With `win` and `sys` empty, `{WIN}\notepad.exe` becomes `/notepad.exe`. An unknown or empty
    // marker gives a path under `.` instead.
    m.win = "";
    m.sys = "";
    m.tmp = "/run/user/1000/Ramiqo";
    m.doc = "/home/jan/Documenten";
    m.pf = "/usr/local";
    m.lad = "/home/jan/.local/share";
    EXPECT_EQ(common::ReplaceFolderMarkers(GetParam().value, m), GetParam().expected);
}

// Given no name generator, these cases are numbered by gtest.
INSTANTIATE_TEST_SUITE_P(
    Markers, FolderMarkers,
    ::testing::Values(MarkerCase{"{APP}\\Ramiqo.exe", "/opt/ramiqo/bin/Ramiqo.exe"},
                      MarkerCase{"{app}/Ramiqo", "/opt/ramiqo/bin/Ramiqo"},
                      MarkerCase{"{TMP}\\a", "/run/user/1000/Ramiqo/a"},
                      MarkerCase{"{Doc}\\b", "/home/jan/Documenten/b"},
                      MarkerCase{"{PF}\\Plenthor\\c", "/usr/local/Plenthor/c"},
                      MarkerCase{"{LAD}\\d", "/home/jan/.local/share/d"},
                      MarkerCase{"{WIN}\\notepad.exe", "/notepad.exe"},
                      MarkerCase{"{SYS}\\x.dll", "/x.dll"},
                      MarkerCase{"{XYZ}\\f", "./f"},
                      MarkerCase{"{}\\f", "./f"},
                      MarkerCase{"/plain/path", "/plain/path"}));

}  // namespace
