/*
 * Tests the recent-files list. WithRecentFile puts the opened file in front, drops an earlier copy
 * of it and cuts the list to eight. LoadRecentFiles and SaveRecentFiles keep the list in a file,
 * and loading drops blank lines and repeats.
 */
#include "recent_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

TEST(RecentFilesTest, NewestFirstWithoutRepeatsAndAtMostEight)
{
    struct Case {
        const char* name;
        QStringList before;
        QString opened;
        QStringList after;
    };
    QStringList nine;
    // Paths /d/1.xml to /d/9.xml. The first eight fill the list, so opening the ninth pushes
    // /d/8.xml off the end.
    for (int i = 1; i <= 9; ++i) nine << QStringLiteral("/d/%1.xml").arg(i);
    // An empty opened name returns the list unchanged.
    const Case cases[] = {
        {"first", {}, "/d/a.xml", {"/d/a.xml"}},
        {"new_goes_in_front", {"/d/a.xml"}, "/d/b.xml", {"/d/b.xml", "/d/a.xml"}},
        {"reopened_moves_to_front", {"/d/a.xml", "/d/b.xml", "/d/c.xml"}, "/d/c.xml",
         {"/d/c.xml", "/d/a.xml", "/d/b.xml"}},
        {"oldest_falls_off", nine.mid(0, 8), "/d/9.xml", QStringList{"/d/9.xml"} + nine.mid(0, 7)},
        {"no_file_changes_nothing", {"/d/a.xml"}, "", {"/d/a.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithRecentFile(c.before, c.opened), c.after);
    }
}

TEST(RecentFilesTest, StoredListSurvivesAndOddLinesAreDropped)
{
    QTemporaryDir dir;
    const QString list = dir.filePath(kRecentFilesName);
    EXPECT_TRUE(LoadRecentFiles(list).isEmpty()) << "no file yet";

    // Names with a space and non-ASCII letters check that the round trip keeps such paths exactly.
    const QStringList files{"/d/Mijn bestanden/één.xml", "/d/b.xml"};
    ASSERT_TRUE(SaveRecentFiles(list, files));
    EXPECT_EQ(LoadRecentFiles(list), files);

    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Blank lines and a repeat of /d/a.xml come first, then ten more paths. After dropping them
    // the list reads a, 0, 1 and so on, cut to kRecentFileCount entries.
    QByteArray text = "\n/d/a.xml\r\n\n/d/a.xml\n";
    for (int i = 0; i < 10; ++i) text += "/d/" + QByteArray::number(i) + ".xml\n";
    f.write(text);
    f.close();
    const QStringList read = LoadRecentFiles(list);
    ASSERT_EQ(read.size(), kRecentFileCount);
    EXPECT_EQ(read[0], "/d/a.xml");
    EXPECT_EQ(read[1], "/d/0.xml");
}

}  // namespace
}  // namespace ramiqo
