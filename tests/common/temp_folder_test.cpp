/*
 * Checks PreparePrivateFolder and GetTempFolder. PreparePrivateFolder accepts a path, creating it
 * if missing and leaving a real directory with mode 0700. Otherwise it refuses the path and writes
 * an error text that names it. The cases are built in a scratch folder: group- or world-writable
 * folders, symbolic links, plain files and folders owned by another user are refused, while a
 * folder others can only read is tightened. GetTempFolder uses a folder under XDG_RUNTIME_DIR when
 * that is set, and otherwise a per-user folder under TMPDIR.
 */
#include "common/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the permission and special bits of the path itself, since lstat does not follow a
// symlink. A failed lstat leaves the zeroed struct, giving 0.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

struct FolderCase {
    const char* name;
    // Prepares `path` inside an empty scratch folder; returns false to skip the case.
    std::function<bool(const QString& scratch, const QString& path)> setup;
    bool accepted;
};

class PrivateFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    QTemporaryDir scratch;
};

// The setup returns false when it could not prepare its case. other_owner_refused does this on
// purpose when not running as root.
TEST_P(PrivateFolder, AcceptsOnlyOwnClosedFolder) {
    const QString path = scratch.filePath("work");
    if (!GetParam().setup(scratch.path(), path))
        GTEST_SKIP() << "needs root";
    QString error;
    const bool ok = common::PreparePrivateFolder(path, &error);
    EXPECT_EQ(ok, GetParam().accepted) << error.toStdString();
    if (ok) {
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        // A 0755 folder must come out as 0700 too, so the mode is checked on every accepted path.
        EXPECT_EQ(ModeOf(path), 0700u);
        EXPECT_TRUE(error.isEmpty());
    } else {
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        // A refusal must name the path and start with the fixed Dutch sentence opening.
        EXPECT_TRUE(error.startsWith("De tijdelijke map")) << error.toStdString();
    }
}

// mkdir is limited by the umask, so chmod then sets the exact mode the case needs.
bool MakeDir(const QString& path, mode_t mode) {
    return QDir().mkdir(path) && chmod(QFile::encodeName(path).constData(), mode) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateFolder,
    ::testing::Values(
        FolderCase{"missing_is_created", [](auto&, auto&) { return true; }, true},
        FolderCase{"own_closed_folder", [](auto&, const QString& p) { return MakeDir(p, 0700); }, true},
        FolderCase{"readable_by_others_is_tightened", [](auto&, const QString& p) { return MakeDir(p, 0755); }, true},
        FolderCase{"writable_by_others_refused", [](auto&, const QString& p) { return MakeDir(p, 0777); }, false},
        FolderCase{"group_writable_refused", [](auto&, const QString& p) { return MakeDir(p, 0770); }, false},
        FolderCase{"symlink_to_own_folder_refused",
                   [](const QString& s, const QString& p) {
                       // The link target is itself a good private folder, so a refusal can only
                       // come from the link.
                       return MakeDir(s + "/real", 0700) && QFile::link(s + "/real", p);
                   },
                   false},
        FolderCase{"dangling_symlink_refused",
                   [](const QString& s, const QString& p) { return QFile::link(s + "/nowhere", p); }, false},
        FolderCase{"plain_file_refused",
                   [](auto&, const QString& p) {
                       QFile f(p);
                       return f.open(QIODevice::WriteOnly);
                   },
                   false},
        FolderCase{"other_owner_refused",
                   [](auto&, const QString& p) {
                       if (geteuid() != 0)
                           return false;
                       // Gives the folder a different uid and gid, which needs root; that is why
                       // the euid check comes first.
                       return MakeDir(p, 0700) && chown(QFile::encodeName(p).constData(), 65534, 65534) == 0;
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the body with the two environment variables that place the folder, then restores them.
class TempFolderPlace : public ::testing::Test {
protected:
    // Saves both values and whether each was set at all. TearDown can then unset a variable that
    // was absent instead of leaving it set to an empty value.
    void SetUp() override {
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        oldTmp_ = qgetenv("TMPDIR");
        hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
    }
    void TearDown() override {
        hadRuntime_ ? qputenv("XDG_RUNTIME_DIR", oldRuntime_) : qunsetenv("XDG_RUNTIME_DIR");
        hadTmp_ ? qputenv("TMPDIR", oldTmp_) : qunsetenv("TMPDIR");
    }
    QTemporaryDir scratch;

private:
    QByteArray oldRuntime_, oldTmp_;
    bool hadRuntime_ = false, hadTmp_ = false;
};

TEST_F(TempFolderPlace, UnderRuntimeFolderEndingWithSeparator) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path()));
    const QString folder = common::GetTempFolder();
    // The folder ends with a separator, and the next line relies on that.
    EXPECT_EQ(folder, scratch.path() + "/Ramiqo/");
    // Callers append names directly.
    QFile f(folder + "CufInfo" + "00" + ".html");
    // The open succeeds only if GetTempFolder really created the folder.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST_F(TempFolderPlace, PerUserFolderUnderSystemTempWithoutRuntimeFolder) {
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    // Without a runtime folder, the folder name includes the real uid, so users sharing one system
    // temp folder get separate folders. It is created with mode 0700.
    EXPECT_EQ(common::GetTempFolder(), scratch.path() + "/ramiqo-" + QString::number(getuid()) + "/");
    EXPECT_EQ(ModeOf(scratch.path() + "/ramiqo-" + QString::number(getuid())), 0700u);
}

TEST_F(TempFolderPlace, PlantedSymlinkGivesEmptyPathAndMessage) {
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    ASSERT_TRUE(QDir().mkdir(scratch.filePath("elsewhere")));
    ASSERT_TRUE(QFile::link(scratch.filePath("elsewhere"),
                            scratch.path() + "/ramiqo-" + QString::number(getuid())));
    QString error;
    // A symlink placed where the per-user folder belongs makes GetTempFolder return an empty
    // string and explain why, instead of following the link.
    EXPECT_EQ(common::GetTempFolder(&error), QString());
    EXPECT_TRUE(error.contains("symbolische koppeling")) << error.toStdString();
}

}  // namespace
