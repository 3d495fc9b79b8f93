// Finding and reading tables: the built-in NL-SfB tables, the user's and the
// system's tables folders before them, the texts about a table's origin and a
// missing table, and tesloka-cli over them.

#include "class_tree.h"
#include "fixtures.h"
#include "info_pages.h"
#include "table_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

namespace tesloka {
namespace {

// Tests how tables are found, read and turned into trees, and the texts and pages around them.
// ReadTable searches the folders it is given in order (user before system), matches file names
// regardless of case, and decodes them as Windows-1252. With no folder copy it falls back to a
// built-in resource table; a folder copy replaces the built-in one. ClassTree::Load builds main
// groups and subgroups, hides reserved entries unless asked, and hangs their children under the
// main group before them; ShapeOf counts the resulting nodes per depth. Later tests check the info
// pages in the resources, the origin and missing-table texts, TableFolders under XDG_DATA_HOME,
// and tesloka-cli run as a separate process.
struct Shape {
    int topLevel = 0;
    int levelTwo = 0;
    int deeper = 0;
};

// Buckets every node index from 0 to size()-1 by depth: 0 is the top level, 1 is level two, and
// anything deeper lands in one count.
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
    // The lowercase name still finds the built-in table, and with an empty folder list only
    // built-in tables can be found.
    const TableText table = ReadTable(QStringLiteral("nlsfb1"), {});
    ASSERT_TRUE(table.found) << table.error.toStdString();
    // 1020 lines are the 1018 entries plus the two header lines.
    EXPECT_EQ(table.lines.size(), 1020);

    // Reserved codes are all two-character main groups, so hiding them only
    // thins the top level; their subgroups move to the main group before them.
    struct Case {
        bool showReserved;
        int topLevel;
        int levelTwo;
    };
    // 100 shown minus 62 hidden gives the 38 reserved main groups; level two stays at 918 either
    // way.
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

    // 9- is the main group just before 90, so it takes over 90's children when 90 is hidden.
    const int terrein = hidden.FindCode(QStringLiteral("9-"));
    ASSERT_GE(terrein, 0);
    EXPECT_EQ(hidden.node(terrein).caption, QStringLiteral("9-   Terrein"));
    EXPECT_EQ(hidden.FindCode(QStringLiteral("90")), -1);
    const int ninety = shown.FindCode(QStringLiteral("90"));
    ASSERT_GE(ninety, 0);
    EXPECT_EQ(shown.node(ninety).children.size(), 53u);
    // Hidden, 9- keeps its own children and gains the 53 that 90 has when shown.
    EXPECT_EQ(hidden.node(terrein).children.size(),
              shown.node(shown.FindCode(QStringLiteral("9-"))).children.size() + 53u);
    // FindCode takes the bare code, while the stored code carries a trailing space; the child is
    // still found even though its parent 90 is hidden.
    EXPECT_EQ(hidden.node(hidden.FindCode(QStringLiteral("90.0"))).entry.code, QStringLiteral("90.0 "));
}

// Every built-in table in its own shape under the loader's rules: nodes per
// level with reserved entries hidden and shown.
struct BuiltInCase {
    const char* name;
    int choice;
    // The number of entries, without the two header lines.
    int entries;
    Shape hidden;
    Shape shown;
};

void PrintTo(const BuiltInCase& c, std::ostream* os) { *os << c.name; }

class BuiltInTable : public ::testing::TestWithParam<BuiltInCase> {};

TEST_P(BuiltInTable, LoadsInItsOwnShape)
{
    const BuiltInCase& c = GetParam();
    const TableText table = ReadTable(QString::fromLatin1(c.name), {});
    ASSERT_TRUE(table.found) << table.error.toStdString();
    EXPECT_TRUE(table.builtIn);
    // Two header lines precede the entries.
    EXPECT_EQ(table.lines.size(), c.entries + 2);
    for (const bool showReserved : {false, true}) {
        ClassTree tree;
        tree.Load(table.lines, {c.choice, showReserved, false});
        const Shape s = ShapeOf(tree);
        const Shape& expected = showReserved ? c.shown : c.hidden;
        EXPECT_EQ(s.topLevel, expected.topLevel) << "reserved shown: " << showReserved;
        EXPECT_EQ(s.levelTwo, expected.levelTwo) << "reserved shown: " << showReserved;
        EXPECT_EQ(s.deeper, expected.deeper) << "reserved shown: " << showReserved;
    }
}

// Tabel 3 is two levels of letters and letter-digit codes; tabel 4 keeps every
// letter at the top, also one following a reserved letter without subgroups.
INSTANTIATE_TEST_SUITE_P(
    Tables, BuiltInTable,
    ::testing::Values(BuiltInCase{"NLSfB1", kNLSfB1, 1018, {62, 918, 0}, {100, 918, 0}},
                      BuiltInCase{"NLSfB2", kNLSfB2, 26, {23, 0, 0}, {26, 0, 0}},
                      BuiltInCase{"NLSfB3", kNLSfB3, 152, {20, 126, 0}, {26, 126, 0}},
                      BuiltInCase{"NLSfB4", kNLSfB4, 489, {184, 265, 0}, {224, 265, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The built-in tabel 0 is an older edition than the one whose counts are
// published, so its shape is worked out from the file itself: codes of one or
// two digits are main groups, longer ones hang under the main group before them.
TEST(BuiltInNLSfB0, ShapeFollowsTheCodeLengthsOfTheFile)
{
    // The resource file is read directly, so the expected counts do not depend on the loader being
    // tested.
    QFile file(QStringLiteral(":/tesloka/tabellen/NLSfB0.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = file.readAll().split('\n');
    Shape hidden;
    Shape shown;
    // Rows 0 and 1 are the header. The code runs up to the first tab, so a tab at index 2 or
    // earlier means a code of one or two characters and a main group; in "031\tStreken" the tab is
    // at 3, so it is level two.
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QByteArray row = rows[i].trimmed();
        if (row.isEmpty())
            continue;
        const qsizetype tab = row.indexOf('\t');
        ASSERT_GT(tab, 0) << row.toStdString();
        const bool mainGroup = tab <= 2;
        (mainGroup ? shown.topLevel : shown.levelTwo)++;
        // trimmed() has already dropped the CR, so a description that is exactly "-gereserveerd-"
        // marks the row as reserved.
        if (row.mid(tab + 1) != "-gereserveerd-")
            (mainGroup ? hidden.topLevel : hidden.levelTwo)++;
    }
    // 546 is the count the page for this table states.
    EXPECT_EQ(shown.topLevel + shown.levelTwo, 546);

    const TableText table = ReadTable(QStringLiteral("NLSfB0"), {});
    ASSERT_TRUE(table.found);
    for (const bool showReserved : {false, true}) {
        ClassTree tree;
        tree.Load(table.lines, {kNLSfB0, showReserved, false});
        const Shape s = ShapeOf(tree);
        const Shape& expected = showReserved ? shown : hidden;
        EXPECT_EQ(s.topLevel, expected.topLevel) << "reserved shown: " << showReserved;
        EXPECT_EQ(s.levelTwo, expected.levelTwo) << "reserved shown: " << showReserved;
        EXPECT_EQ(s.deeper, 0);
    }
}

TEST(BuiltInNLSfB0, BeginsAsPublishedWithPaddedThreeDigitCodes)
{
    const TableText table = ReadTable(QStringLiteral("NLSfB0"), {});
    ClassTree tree;
    tree.Load(table.lines, {kNLSfB0, false, false});
    ASSERT_GE(tree.topLevel().size(), 3u);
    // A caption is the stored code, three spaces and the description; three-character codes such
    // as 031 are stored with a trailing space, which is why four spaces follow them.
    EXPECT_EQ(tree.node(tree.topLevel()[0]).caption, QStringLiteral("0   Planologische gebieden"));
    EXPECT_EQ(tree.node(tree.topLevel()[1]).caption,
              QStringLiteral("02   Internationale en nationale planologische gebieden"));
    const int regional = tree.topLevel()[2];
    ASSERT_FALSE(tree.node(regional).children.empty());
    EXPECT_EQ(tree.node(tree.node(regional).children[0]).caption, QStringLiteral("031    Streken"));
    // The one text the source had damaged reads as published.
    const int creches = tree.FindCode(QStringLiteral("446"));
    ASSERT_GE(creches, 0);
    EXPECT_EQ(tree.node(creches).entry.description, QStringLiteral("Weeshuizen, kinderdagverblijven (crèches)"));
}

TEST(InfoPages, EveryTableAndInfoHaveADutchPageOfTheirOwn)
{
    // LocalInfoPage maps an online address and a choice to a qrc address; the list holds the
    // general page and one page per choice from kNLSfB0 up to kChoiceCount.
    QStringList pages{LocalInfoPage(GeneralInfoUrl(), kPlaceholder)};
    for (int choice = kNLSfB0; choice < kChoiceCount; ++choice)
        pages.append(LocalInfoPage(InfoUrlForChoice(choice), choice));
    // The set is smaller than the list only if two entries share a page.
    EXPECT_EQ(pages.size(), QSet<QString>(pages.begin(), pages.end()).size()) << pages.join(' ').toStdString();
    // "Info" shows the general page whatever table is chosen.
    EXPECT_EQ(LocalInfoPage(GeneralInfoUrl(), kStabu2), pages[0]);
    for (const QString& page : pages) {
        ASSERT_TRUE(page.startsWith(QLatin1String("qrc:"))) << page.toStdString();
        // mid(3) turns "qrc:/tesloka/info/x.html" into ":/tesloka/info/x.html", the resource path
        // QFile opens.
        QFile file(page.mid(3));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains(QLatin1String("<html lang=\"nl\">"))) << page.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("Kopiëren selectie"))) << page.toStdString();
    }
}

// Every page is put together from its own text and the sections all pages
// share; a page must come out whole, with its own title and the shared parts
// filled in for it.
struct PageCase {
    const char* name;
    int choice;            // kPlaceholder: the general page
    const char* title;
    const char* own;       // a phrase only this page's own text has
    const char* tableFile; // what the shared table sections name; none on the general page
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class InfoPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(InfoPage, IsServedWholeWithItsTitleItsOwnTextAndTheSharedSections)
{
    const PageCase& c = GetParam();
    const QString address =
        LocalInfoPage(c.choice == kPlaceholder ? GeneralInfoUrl() : InfoUrlForChoice(c.choice), c.choice);
    // The page must live at exactly qrc:/tesloka/info/<name>.html.
    ASSERT_EQ(address, QStringLiteral("qrc:/tesloka/info/%1.html").arg(QLatin1String(c.name)));
    QFile file(address.mid(3));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    const QString title = QString::fromUtf8(c.title);

    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"nl\">\n<head>\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\n</html>\n")));
    // A count of exactly one fails both a missing title and one put in twice.
    EXPECT_EQ(html.count(QStringLiteral("<title>") + title + QStringLiteral("</title>")), 1);
    EXPECT_EQ(html.count(QStringLiteral("<h1>") + title + QStringLiteral("</h1>")), 1);
    EXPECT_TRUE(html.contains(QString::fromUtf8(c.own)));
    // The search section whole, once: its heading, its first and its last item.
    EXPECT_EQ(html.count(QStringLiteral("<h2>Zoeken, aanvinken en kopiëren</h2>\n<ul>\n<li>Typ in het veld <b>Zoeken</b>")), 1);
    EXPECT_EQ(html.count(QStringLiteral("<b>Alles in hoofdletters</b> zet de omschrijvingen in hoofdletters.</li>\n</ul>\n")), 1);
    // The general page has no table file, so this check is skipped for it.
    if (c.tableFile)
        EXPECT_TRUE(html.contains(QStringLiteral("<code>%1</code>").arg(QLatin1String(c.tableFile))));
    // Nothing of the page's making is left: no marker, no setting.
    EXPECT_FALSE(html.contains(QLatin1Char('@')));
    EXPECT_FALSE(html.contains(QStringLiteral("<!--")));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, InfoPage,
    ::testing::Values(
        PageCase{"tesloka", kPlaceholder, "Tesloka", "<td>ingebouwd, herziening 2021</td>", nullptr},
        PageCase{"nlsfb0", kNLSfB0, "NL-SfB tabel 0 - Ruimtelijke voorzieningen", "546 coderingen, waarvan 73 gereserveerd", "NLSfB0.txt"},
        PageCase{"nlsfb1", kNLSfB1, "NL-SfB tabel 1 - Functionele gebouwelementen", "1018 coderingen, waarvan 38 gereserveerd", "NLSfB1.txt"},
        PageCase{"nlsfb2", kNLSfB2, "NL-SfB tabel 2 - Constructiemethoden", "26 coderingen, waarvan 3 gereserveerd", "NLSfB2.txt"},
        PageCase{"nlsfb3", kNLSfB3, "NL-SfB tabel 3 - Constructiemiddelen", "152 coderingen, waarvan 6 gereserveerd", "NLSfB3.txt"},
        PageCase{"nlsfb4", kNLSfB4, "NL-SfB tabel 4 - Activiteiten, kenmerken en eigenschappen", "489 coderingen, waarvan 40 gereserveerd", "NLSfB4.txt"},
        PageCase{"stabu2", kStabu2, "Stabu2 - Werksoorten", "<code>tekst_Stabu2</code>", "STABU2.txt"},
        PageCase{"nen2699", kNEN2699, "NEN 2699", "<code>tekst_NEN2699</code>", "NEN2699.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pages share one stylesheet; a page whose sheet is not among the resources shows unstyled.
TEST(InfoPages, LinkedStylesheetsAreAmongTheResources)
{
    // The static regex is built once for all pages and captures the href value.
    static const QRegularExpression sheet(QStringLiteral("<link rel=\"stylesheet\" href=\"([^\"]+)\">"));
    QStringList pages{LocalInfoPage(GeneralInfoUrl(), kPlaceholder)};
    for (int choice = kNLSfB0; choice < kChoiceCount; ++choice)
        pages.append(LocalInfoPage(InfoUrlForChoice(choice), choice));
    for (const QString& page : pages) {
        QFile file(page.mid(3));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QRegularExpressionMatch link = sheet.match(QString::fromUtf8(file.readAll()));
        ASSERT_TRUE(link.hasMatch()) << page.toStdString();
        // The href is resolved against the page's own resource folder.
        const QString css = QFileInfo(page.mid(3)).dir().filePath(link.captured(1));
        EXPECT_TRUE(QFile::exists(css)) << css.toStdString();
    }
}

// Two temporary folders stand in for the user and system folders and are passed in that order;
// SetUp stops the test if either could not be created.
class TablesFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.isValid() && system.isValid());
    }
    // A failed open returns only from this helper, so the test goes on without the file.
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
    // The user copy has a lowercase name and the system copy the exact one; the user copy must
    // win, which shows both the folder order and that case is ignored.
    Write(user.filePath(QStringLiteral("nlsfb0.txt")),
          QByteArray("Class-codenotatie\ttekst_NL-SfB\r\n\tTabel 0\r\n0\tINDUSTRI\xCB" "LE\xA0" "EN \x80\r\n"));
    Write(system.filePath(QStringLiteral("NLSfB0.txt")), QByteArray("Class-codenotatie\r\n\tsystem\r\n"));

    const TableText table = ReadTable(QStringLiteral("NLSfB0"), Folders());
    ASSERT_TRUE(table.found);
    EXPECT_EQ(table.origin, user.filePath(QStringLiteral("nlsfb0.txt")));
    // The two header lines and one entry.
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

// A newer edition or a licensed table in a folder replaces the built-in one.
TEST_F(TablesFolders, FolderTableWinsOverTheBuiltInOne)
{
    // NLSfB1 also exists built in, yet the folder copy is used and marked as not built in.
    Write(system.filePath(QStringLiteral("NLSfB1.txt")), QByteArray("Class-codenotatie\r\n\tother\r\n0-\tNIEUW\r\n"));
    const TableText table = ReadTable(QStringLiteral("NLSfB1"), Folders());
    EXPECT_FALSE(table.builtIn);
    EXPECT_EQ(table.origin, system.filePath(QStringLiteral("NLSfB1.txt")));
    EXPECT_EQ(table.lines.size(), 3);

    // NLSfB2 is in neither folder, so the built-in copy is used: 26 entries plus two header lines.
    const TableText builtIn = ReadTable(QStringLiteral("NLSfB2"), Folders());
    EXPECT_TRUE(builtIn.builtIn);
    EXPECT_EQ(builtIn.lines.size(), 28);
}

TEST_F(TablesFolders, StatusTextNamesTheEditionOrTheFile)
{
    Write(user.filePath(QStringLiteral("NLSfB3.txt")), QByteArray("Class-codenotatie\r\n\tTabel 3\r\n"));
    // A folder table is named by its title and full path; a built-in one by its title and edition.
    EXPECT_EQ(TableOriginText(QStringLiteral("NLSfB3"), ReadTable(QStringLiteral("NLSfB3"), Folders())),
              QStringLiteral("NL-SfB tabel 3 - Constructiemiddelen: ") + user.filePath(QStringLiteral("NLSfB3.txt")));
    EXPECT_EQ(TableOriginText(QStringLiteral("NLSfB1"), ReadTable(QStringLiteral("NLSfB1"), Folders())),
              QStringLiteral("NL-SfB tabel 1 - Functionele gebouwelementen: ingebouwde tabel, herziening 2021"));
    EXPECT_EQ(TableOriginText(QStringLiteral("NLSfB0"), ReadTable(QStringLiteral("NLSfB0"), Folders())),
              QStringLiteral("NL-SfB tabel 0 - Ruimtelijke voorzieningen: ingebouwde tabel, editie 2005"));
}

TEST_F(TablesFolders, ExplanationOfAMissingTableSaysWhatToPutWhere)
{
    // The explanation names the table title, the file name to use, both folders, the encoding and
    // the header word the file should carry.
    const QString text = MissingTableExplanation(QStringLiteral("STABU2"), Folders());
    EXPECT_TRUE(text.contains(QStringLiteral("\"Stabu2 - Werksoorten\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"STABU2.txt\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(user.path())) << text.toStdString();
    EXPECT_TRUE(text.contains(system.path())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Windows-1252"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"tekst_Stabu2\""))) << text.toStdString();
    EXPECT_TRUE(MissingTableExplanation(QStringLiteral("NEN2699"), Folders()).contains(QStringLiteral("\"tekst_NEN2699\"")));
}

TEST_F(TablesFolders, MissingTableNamesItAndItsFolder)
{
    // NEN2699 has no built-in copy and none was written, so nothing is found, the lines are empty,
    // and the error names the table and the user folder.
    const TableText table = ReadTable(QStringLiteral("NEN2699"), Folders());
    EXPECT_FALSE(table.found);
    EXPECT_TRUE(table.lines.isEmpty());
    EXPECT_TRUE(table.error.contains(QStringLiteral("\"NEN2699\""))) << table.error.toStdString();
    EXPECT_TRUE(table.error.contains(user.path())) << table.error.toStdString();
}

TEST(TableFolders, UserFolderFollowsXdgDataHome)
{
    // The variable is restored before the EXPECT, so a failing check cannot leave the changed
    // value behind for later tests in the process.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/tesloka-xdg");
    const QStringList folders = TableFolders();
    qputenv("XDG_DATA_HOME", saved);
    // The user folder is XDG_DATA_HOME/Tesloka/tabellen, then comes a fixed system folder.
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
    // Each case gets a scratch data home whose Tesloka/tabellen holds a small NLSfB0 table;
    // pointing XDG_DATA_HOME at it makes the CLI find this table first.
    QTemporaryDir data;
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("Tesloka/tabellen"))));
    QFile table(data.filePath(QStringLiteral("Tesloka/tabellen/NLSfB0.txt")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("Class-codenotatie\ttekst_NL-SfB\r\n\tTabel 0 - Ruimtelijke voorzieningen\r\n"
                "0\tPLANOLOGISCHE GEBIEDEN\r\n00\t-gereserveerd-\r\n"
                "03\tREGIONALE en SUBREGIONALE PLANOLOGISCHE GEBIEDEN\r\n031\tStreken\r\n");
    // Closing flushes the file before the child process reads it.
    table.close();

    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(TESLOKA_CLI), c.args);
    // The process gets 30 seconds; if it has not finished by then, the test stops.
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QByteArray out = cli.readAllStandardOutput();
    const QString err = QString::fromUtf8(cli.readAllStandardError());

    EXPECT_EQ(cli.exitCode(), c.exitCode) << err.toStdString();
    if (c.prefixOnly)
        EXPECT_TRUE(out.startsWith(c.stdOut)) << out.left(300).toStdString();
    else
        EXPECT_EQ(out, c.stdOut);
    // An empty expected text matches any stderr, because QString::contains("") is true.
    EXPECT_TRUE(err.contains(c.stdErrContains)) << err.toStdString();
}

// A tree line is two spaces of indent per depth, the caption, a tab, the 1-based level, a tab and
// the stored code; --reserved shows 00 and --upper uppercases. copy prints each code from the main
// group down to the chosen one, ending lines in CRLF; the file's upper-case descriptions come out
// in sentence case, and --ibis puts the level between code and text. Exit code 2 with a message
// naming the culprit covers a missing table, a hidden reserved code, an unknown table name and a
// missing table argument.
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
        CliCase{"copy_builtin_nlsfb1", {"copy", "NLSfB1", "0-.0"}, 0,
                "0-\tProject totaal\r\n0-.0 \tIndirecte projectvoorzieningen\r\n", false, ""},
        CliCase{"copy_builtin_nlsfb2_ibis", {"copy", "NLSfB2", "E", "--ibis"}, 0,
                "E\t1\tBetonwerk, in het werk gestort\r\n", false, ""},
        CliCase{"copy_builtin_nlsfb3", {"copy", "NLSfB3", "e1"}, 0, "e\tNatuursteen\r\ne1\tStollingsgesteente\r\n",
                false, ""},
        CliCase{"copy_builtin_nlsfb3_ibis", {"copy", "NLSfB3", "e1", "--ibis"}, 0,
                "e\t1\tNatuursteen\r\ne1\t2\tStollingsgesteente\r\n", false, ""},
        CliCase{"copy_builtin_nlsfb4_ibis_upper", {"copy", "NLSfB4", "A1fx", "--ibis", "--upper"}, 0,
                "A1\t1\tPROJECTORGANISATIE\r\nA1fx\t2\tCOÖRDINATIE, ORGANISATIE, WERKSCHEMA\r\n",
                false, ""},
        CliCase{"tree_builtin_nlsfb2", {"tree", "nlsfb2"}, 0,
                "A   Voorbereidende werken / algemene voorwaarden\t1\tA\nB   Stut- en sloopwerk\t1\tB\n", true, ""},
        CliCase{"missing_table", {"tree", "NEN2699"}, 2, "", false, "NEN2699"},
        CliCase{"reserved_code_hidden", {"copy", "NLSfB0", "00"}, 2, "", false, "00"},
        CliCase{"unknown_table_name", {"tree", "NLSfB9"}, 2, "", false, "NLSfB9"},
        CliCase{"no_table_given", {"tree"}, 2, "", false, "Gebruik"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tesloka
