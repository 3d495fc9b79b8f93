// Finding and reading tables: the built-in NL-SfB 1, the user's and the system's
// tables folders, the message for a missing table, and tesloka-cli over them.

#include "class_tree.h"
#include "fixtures.h"
#include "table_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

namespace tesloka {
namespace {

// Tests ReadTable, which reads classification tables from built-in resources and from the user and
// system folders, and ClassTree::Load, which turns the table lines into a tree. The NLSfB1 tests
// count nodes per depth with ShapeOf and check how hiding reserved main groups moves their
// children to the main group before them. The folder tests cover search order, case-insensitive
// names, Windows-1252 decoding, a built-in table taking precedence over a folder copy, and the
// error for a missing table. Closing tests check TableFolders under XDG_DATA_HOME and run
// tesloka-cli against a scratch data home.
struct Shape {
    int topLevel = 0;
    int levelTwo = 0;
    int deeper = 0;
};

// Counts each node index by depth: 0 is the top level, 1 is level two, and every deeper node goes
// in one bucket.
Shape ShapeOf(const ClassTree& tree)
{
    Shape s;
    for (int i = 0; i < tree.size(); ++i) {
        const int d = tree.depth(i);
        (d == 0 ? s.topLevel : d == 1 ? s.levelTwo : s.deeper)++;
    }
    return s;
}

TEST(BuiltInNLSfB1, LoadsAsTopLevelAndLevelTwoCounts)
{
    const TableText table = ReadTable(QStringLiteral("nlsfb1"), {});
    ASSERT_TRUE(table.found) << table.error.toStdString();
    // Two header lines plus 1018 entries.
    EXPECT_EQ(table.lines.size(), 1020);

    // Reserved codes are all two-character main groups, so hiding them only
    // thins the top level; their subgroups move to the main group before them.
    struct Case {
        bool showReserved;
        int topLevel;
        int levelTwo;
    };
    // The 38 hidden reserved main groups account for 100 minus 62; level two is 918 in both trees.
    for (const Case c : {Case{false, 62, 918}, Case{true, 100, 918}}) {
        ClassTree tree;
        tree.Load(table.lines, {kNLSfB1, c.showReserved, false});
        const Shape s = ShapeOf(tree);
        EXPECT_EQ(s.topLevel, c.topLevel) << c.showReserved;
        EXPECT_EQ(s.levelTwo, c.levelTwo) << c.showReserved;
        EXPECT_EQ(s.deeper, 0);
    }
}

TEST(BuiltInNLSfB1, HiddenReserved90LendsItsChildrenTo9Dash)
{
    const TableText table = ReadTable(QStringLiteral("NLSfB1"), {});
    ClassTree hidden;
    hidden.Load(table.lines, {kNLSfB1, false, false});
    ClassTree shown;
    shown.Load(table.lines, {kNLSfB1, true, false});

    // 9- is the main group just before 90, so it receives 90's children when 90 is hidden.
    const int terrein = hidden.FindCode(QStringLiteral("9-"));
    ASSERT_GE(terrein, 0);
    EXPECT_EQ(hidden.node(terrein).caption, QStringLiteral("9-   Terrein"));
    EXPECT_EQ(hidden.FindCode(QStringLiteral("90")), -1);
    const int ninety = shown.FindCode(QStringLiteral("90"));
    ASSERT_GE(ninety, 0);
    EXPECT_EQ(shown.node(ninety).children.size(), 53u);
    // Hidden, 9- holds its own children plus the 53 that 90 has when shown.
    EXPECT_EQ(hidden.node(terrein).children.size(),
              shown.node(shown.FindCode(QStringLiteral("9-"))).children.size() + 53u);
    // The stored code carries a trailing space, while FindCode takes the bare code.
    EXPECT_EQ(hidden.node(hidden.FindCode(QStringLiteral("90.0"))).info.Code, QStringLiteral("90.0 "));
}

// Two temporary folders act as user and system folders in that order; SetUp stops if either
// failed.
class TablesFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.isValid() && system.isValid());
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList Folders() const { return {user.path(), system.path()}; }

    QTemporaryDir user;
    QTemporaryDir system;
};

TEST_F(TablesFolders, UserFolderFirstNameCaseIgnoredWindows1252Read)
{
    // A lowercase user copy and an exact-case system copy: the user copy must win, which shows
    // both that case is ignored and that the user folder comes first.
    Write(user.filePath(QStringLiteral("nlsfb0.txt")),
          QByteArray("Class-codenotatie\ttekst_NL-SfB\r\n\tTabel 0\r\n0\tINDUSTRI\xCB" "LE\xA0" "EN \x80\r\n"));
    Write(system.filePath(QStringLiteral("NLSfB0.txt")), QByteArray("Class-codenotatie\r\n\tsystem\r\n"));

    const TableText table = ReadTable(QStringLiteral("NLSfB0"), Folders());
    ASSERT_TRUE(table.found);
    EXPECT_EQ(table.origin, user.filePath(QStringLiteral("nlsfb0.txt")));
    ASSERT_EQ(table.lines.size(), 3);
    // The expected text is the Windows-1252 reading of the bytes written above.
    EXPECT_EQ(table.lines[2], QStringLiteral("0\tINDUSTRI\u00CBLE\u00A0EN \u20AC"));
}

TEST_F(TablesFolders, SystemFolderWhenUserFolderLacksIt)
{
    Write(system.filePath(QStringLiteral("STABU2.txt")), QByteArray("Class-codenotatie\ttekst_Stabu2\r\n\tWerksoorten\r\n"));
    const TableText table = ReadTable(QStringLiteral("STABU2"), Folders());
    EXPECT_TRUE(table.found);
    EXPECT_EQ(table.origin, system.filePath(QStringLiteral("STABU2.txt")));
}

TEST_F(TablesFolders, BuiltInTableWinsOverFolders)
{
    Write(user.filePath(QStringLiteral("NLSfB1.txt")), QByteArray("Class-codenotatie\r\n\tother\r\n"));
    const TableText table = ReadTable(QStringLiteral("NLSfB1"), Folders());
    // A resource path begins with ':'; its 1020 lines show the built-in table was read, not the
    // two-line user file.
    EXPECT_TRUE(table.origin.startsWith(QLatin1Char(':')));
    EXPECT_EQ(table.lines.size(), 1020);
}

TEST_F(TablesFolders, MissingTableNamesItAndItsFolder)
{
    // With no built-in copy and nothing in the folders, the table is not found and the error names
    // both the table and the user folder.
    const TableText table = ReadTable(QStringLiteral("NEN2699"), Folders());
    EXPECT_FALSE(table.found);
    EXPECT_TRUE(table.lines.isEmpty());
    EXPECT_TRUE(table.error.contains(QStringLiteral("\"NEN2699\""))) << table.error.toStdString();
    EXPECT_TRUE(table.error.contains(user.path())) << table.error.toStdString();
}

TEST(TableFolders, UserFolderFollowsXdgDataHome)
{
    // XDG_DATA_HOME is restored before the check, so a failure cannot leave it changed for later
    // tests.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/tesloka-xdg");
    const QStringList folders = TableFolders();
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(folders, (QStringList{"/tmp/tesloka-xdg/Tesloka/tabellen", "/usr/share/tesloka/tabellen"}));
}

// tesloka-cli over the built-in table and a user table in a scratch data home.
struct CliCase {
    const char* name;
    QStringList args;
    int exitCode;
    QByteArray stdOut;       // exact, or a prefix when `prefixOnly`
    bool prefixOnly;
    QString stdErrContains;
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class Cli : public ::testing::TestWithParam<CliCase> {};

TEST_P(Cli, PrintsTreeAndCopiesAsTheWindowDoes)
{
    const CliCase& c = GetParam();
    QTemporaryDir data;
    // A scratch data home per case; the CLI looks for tables in its Tesloka/tabellen folder.
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("Tesloka/tabellen"))));
    QFile table(data.filePath(QStringLiteral("Tesloka/tabellen/NLSfB0.txt")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("Class-codenotatie\ttekst_NL-SfB\r\n\tTabel 0 - Ruimtelijke voorzieningen\r\n"
                "0\tPLANOLOGISCHE GEBIEDEN\r\n00\t-gereserveerd-\r\n"
                "03\tREGIONALE en SUBREGIONALE PLANOLOGISCHE GEBIEDEN\r\n031\tStreken\r\n");
    // Closing flushes the table before the child process reads it.
    table.close();

    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(TESLOKA_CLI), c.args);
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QByteArray out = cli.readAllStandardOutput();
    const QString err = QString::fromUtf8(cli.readAllStandardError());

    EXPECT_EQ(cli.exitCode(), c.exitCode) << err.toStdString();
    if (c.prefixOnly)
        EXPECT_TRUE(out.startsWith(c.stdOut)) << out.left(300).toStdString();
    else
        EXPECT_EQ(out, c.stdOut);
    // An empty expected text matches any stderr, since QString::contains("") is true.
    EXPECT_TRUE(err.contains(c.stdErrContains)) << err.toStdString();
}

// Tree lines carry an indent per depth, the caption, the level and the stored code; copy prints
// the path from the main group with CRLF line ends, adding the level under --ibis. Error cases
// exit with 2 and name the table, code or usage.
INSTANTIATE_TEST_SUITE_P(
    Commands, Cli,
    ::testing::Values(
        CliCase{"tree_builtin", {"tree", "NLSfB1"}, 0,
                "0-   Project totaal\t1\t0-\n  0-.0    Indirecte projectvoorzieningen\t2\t0-.0 \n", true, ""},
        CliCase{"tree_user_table_reserved_upper", {"tree", "nlsfb0", "--reserved", "--upper"}, 0,
                "0   PLANOLOGISCHE GEBIEDEN\t1\t0\n00   -GERESERVEERD-\t1\t00\n"
                "03   REGIONALE EN SUBREGIONALE PLANOLOGISCHE GEBIEDEN\t1\t03\n  031    STREKEN\t2\t031 \n",
                false, ""},
        CliCase{"copy_normal", {"copy", "NLSfB0", "031"}, 0,
                "03\tRegionale en subregionale planologische gebieden\r\n031 \tStreken\r\n", false, ""},
        CliCase{"copy_ibis", {"copy", "NLSfB0", "031", "--ibis"}, 0,
                "03\t1\tRegionale en subregionale planologische gebieden\r\n031 \t2\tStreken\r\n", false, ""},
        CliCase{"missing_table", {"tree", "NEN2699"}, 2, "", false, "NEN2699"},
        CliCase{"reserved_code_hidden", {"copy", "NLSfB0", "00"}, 2, "", false, "00"},
        CliCase{"unknown_table_name", {"tree", "NLSfB9"}, 2, "", false, "NLSfB9"},
        CliCase{"no_table_given", {"tree"}, 2, "", false, "Gebruik"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tesloka
