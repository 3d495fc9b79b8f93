/*
 * Checks common::CompanionFile, which is given a file name and the program's folder and returns
 * where that companion file is. Each case builds a usr/bin tree in a temporary folder, creates the
 * listed files and folders, and compares the result with the expected path under usr. The cases
 * show that a file beside the program wins over libexec/ramiqo, that a folder with that name does
 * not count, and that when nothing is found the path beside the program is returned.
 */
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scratch tree laid out like an installation: usr/bin holds the programs.
struct CompanionCase {
    const char* name;
    std::vector<const char*> files;    // created under usr/, relative
    std::vector<const char*> folders;  // created under usr/, relative
    const char* expected;              // under usr/
};

// A new temporary folder is made for each test and removed when the fixture is destroyed.
class CompanionFileLookup : public ::testing::TestWithParam<CompanionCase> {
protected:
    QTemporaryDir scratch;
};

TEST_P(CompanionFileLookup, FindsTheFileRelativeToTheProgram) {
    const QDir usr(scratch.filePath("usr"));
    ASSERT_TRUE(QDir().mkpath(usr.filePath("bin")));
    for (const char* folder : GetParam().folders)
        ASSERT_TRUE(QDir().mkpath(usr.filePath(folder)));
    for (const char* file : GetParam().files) {
        // The parent folders are made first because opening the QFile does not create them.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(usr.filePath(file)).absolutePath()));
        QFile f(usr.filePath(file));
        // Opening for writing creates an empty file, which is enough for the lookup; it closes
        // when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(common::CompanionFile(QStringLiteral("ramiqo-pdf"), usr.filePath("bin")),
              usr.filePath(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CompanionFileLookup,
    ::testing::Values(
        CompanionCase{"build_tree_beside_the_program", {"bin/ramiqo-pdf"}, {}, "bin/ramiqo-pdf"},
        CompanionCase{"installed_helper_program", {"libexec/ramiqo/ramiqo-pdf"}, {}, "libexec/ramiqo/ramiqo-pdf"},
        CompanionCase{"installed_data_file", {"share/ramiqo/ramiqo-pdf"}, {}, "share/ramiqo/ramiqo-pdf"},
        CompanionCase{"beside_wins_over_installed",
                      {"bin/ramiqo-pdf", "libexec/ramiqo/ramiqo-pdf"}, {}, "bin/ramiqo-pdf"},
        CompanionCase{"folder_of_that_name_is_no_file",
                      {"libexec/ramiqo/ramiqo-pdf"}, {"bin/ramiqo-pdf"}, "libexec/ramiqo/ramiqo-pdf"},
        CompanionCase{"nowhere_names_the_place_beside", {"share/ramiqo/other"}, {}, "bin/ramiqo-pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
