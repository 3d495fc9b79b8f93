/*
 * Tests TreeSearch over a line tree loaded from a small CUF file. FindNext walks the matches in
 * depth-first order, continuing after the node passed as selected; the text is split into at most
 * two words at its first space, words are matched without regard to case by the locale's rules,
 * and only the first 200 characters of the text count. SetSearch, ResetSearch and TreeChanged make
 * the next call start at the top or rebuild its index. LoadedTree writes the file to a temporary
 * folder and runs one pass, so every test shares the ten-node tree drawn above.
 */
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/trees/tree_search.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace ramiqo {
namespace {

// Line tree, depth first:
//   Begroting - Projectgegevens en totalen
//   21 Funderingen
//     001   Betonnen wand
//     002   Wandafwerking beton
//     003   beton xxxx...          (194 x)
//     21.1 Fundering beton        (nested: found although the branch may be collapsed)
//       001   Wand van BETON
//   22 Buitenwanden
//     001   Élément façade
//     002   istanbul
const QString kLongX = QString(194, QLatin1Char('x'));

// %1 becomes the 194 x's, so the third line's text is 206 characters long; the file is written as
// UTF-8 so the accented line keeps its letters.
QByteArray FixtureXml()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Zoeken\"/><BEGROTING>"
               "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\">"
               "<BEGROTINGSREGEL OMSCHRIJVING=\"Betonnen wand\"/>"
               "<BEGROTINGSREGEL OMSCHRIJVING=\"Wandafwerking beton\"/>"
               "<BEGROTINGSREGEL OMSCHRIJVING=\"beton %1\"/>"
               "<BUNDELING CODE=\"21.1\" OMSCHRIJVING=\"Fundering beton\">"
               "<BEGROTINGSREGEL OMSCHRIJVING=\"Wand van BETON\"/>"
               "</BUNDELING></BUNDELING>"
               "<BUNDELING CODE=\"22\" OMSCHRIJVING=\"Buitenwanden\">"
               "<BEGROTINGSREGEL OMSCHRIJVING=\"\u00c9l\u00e9ment fa\u00e7ade\"/>"
               "<BEGROTINGSREGEL OMSCHRIJVING=\"istanbul\"/>"
               "</BUNDELING></BEGROTING></CUF>\n")
        .arg(kLongX)
        .toUtf8();
}

class LoadedTree : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("zoeken.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(FixtureXml());
        file.close();
        session.SetCurrentFile(path);
        // RunPass(false) loads the file; the ten nodes are the root, two BUNDELINGs with a nested
        // one, and six lines.
        ASSERT_TRUE(session.RunPass(false));
        nodes = session.LineTree().DepthFirst();
        ASSERT_EQ(nodes.size(), 10u);
    }

    // The texts the repeated searches select, as the window would select them,
    // until the first search without result.
    std::vector<QString> Walk(TreeSearch& search, const QString& words)
    {
        std::vector<QString> found;
        // Starting with the root selected does not skip it: a fresh search starts at the top, so
        // the root text can still match, as "RootTextIsSearchedToo" shows.
        const TreeNode* selected = session.LineTree().Root();
        // The guard ends the walk after 20 steps if the search never returns null.
        for (int guard = 0; guard < 20; ++guard) {
            const TreeNode* node = search.FindNext(session.LineTree(), words, selected);
            if (!node)
                break;
            found.push_back(node->Text());
            // Each result is fed back as the selection, just as the window selects it, so the next
            // call continues after it.
            selected = node;
        }
        return found;
    }

    QTemporaryDir dir;
    // The session uses Dutch regional settings, which also shape the node texts.
    EstimateSession session{RegionalSettings::Dutch()};
    std::vector<const TreeNode*> nodes;
};

struct WalkCase {
    const char* name;
    QString words;
    std::vector<QString> expected;
    // Unless a case gives its own locale, matching uses Dutch (Netherlands) rules.
    QLocale locale = QLocale(QLocale::Dutch, QLocale::Netherlands);
};

class SearchWalk : public LoadedTree, public testing::WithParamInterface<WalkCase> {};

TEST_P(SearchWalk, FindsMatchesInOrderThenNoResult)
{
    TreeSearch search(GetParam().locale);
    EXPECT_EQ(Walk(search, GetParam().words), GetParam().expected);
    EXPECT_TRUE(search.ResetSearch()) << "after the last match the next search starts at the top";
    // ...so the same words walk the same way again.
    EXPECT_EQ(Walk(search, GetParam().words), GetParam().expected);
}

const QString kWall1 = QStringLiteral("001   Betonnen wand");
const QString kWall2 = QStringLiteral("002   Wandafwerking beton");
const QString kLong = QStringLiteral("003   beton ") + kLongX;
const QString kNested = QStringLiteral("21.1 Fundering beton");
const QString kWall3 = QStringLiteral("001   Wand van BETON");

// Two words must both occur, in either order; a double space ends the text after the first word; a
// leading space makes the first word empty, which matches nothing; "beton " plus 194 x's is
// exactly 200 characters, so the added "q" is dropped and only the long line matches; the Turkish
// upper case of "istanbul" equals that of "İstanbul", while Dutch rules give "ISTANBUL", which
// differs.
INSTANTIATE_TEST_SUITE_P(
    Words, SearchWalk,
    testing::Values(
        WalkCase{"OneWordAnyCase", QStringLiteral("BeToN"), {kWall1, kWall2, kLong, kNested, kWall3}},
        WalkCase{"TwoWordsBoth", QStringLiteral("beton wand"), {kWall1, kWall2, kWall3}},
        WalkCase{"TwoWordsEitherOrder", QStringLiteral("wand beton"), {kWall1, kWall2, kWall3}},
        WalkCase{"TwoSpacesMeanOneWord", QStringLiteral("beton  wand"), {kWall1, kWall2, kLong, kNested, kWall3}},
        WalkCase{"ThirdWordIgnored", QStringLiteral("beton wand zzz"), {kWall1, kWall2, kWall3}},
        WalkCase{"AccentedLettersIgnoreCase", QStringLiteral("\u00e9L\u00c9MENT FA\u00c7ADE"),
                 {QStringLiteral("001   \u00c9l\u00e9ment fa\u00e7ade")}},
        WalkCase{"RootTextIsSearchedToo", QStringLiteral("projectgegevens"),
                 {QStringLiteral("Begroting - Projectgegevens en totalen")}},
        WalkCase{"OnlyFirst200CharactersCount", QStringLiteral("beton ") + kLongX + QStringLiteral("q"), {kLong}},
        WalkCase{"EmptyText", QString(), {}},
        WalkCase{"LeadingSpaceMakesAnEmptyFirstWord", QStringLiteral(" beton"), {}},
        WalkCase{"NoMatch", QStringLiteral("dakpan"), {}},
        // Upper case by the locale's rules: Turkish dotted i.
        WalkCase{"TurkishDottedCapital", QStringLiteral("\u0130stanbul"), {QStringLiteral("002   istanbul")},
                 QLocale(QLocale::Turkish, QLocale::Turkey)},
        WalkCase{"DottedCapitalElsewhere", QStringLiteral("\u0130stanbul"), {}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The first space splits the text, and a second space ends it; a trailing space leaves the second
// word empty.
TEST(SplitSearchWords, FirstSpaceSplitsSecondSpaceEnds)
{
    struct Case {
        QString text;
        SearchWords expected;
    };
    const std::vector<Case> cases{
        {QStringLiteral("beton"), {QStringLiteral("beton"), {}}},
        {QStringLiteral("beton wand"), {QStringLiteral("beton"), QStringLiteral("wand")}},
        {QStringLiteral("beton  wand"), {QStringLiteral("beton"), {}}},
        {QStringLiteral("a b c"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("beton "), {QStringLiteral("beton"), {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitSearchWords(c.text), c.expected) << c.text.toStdString();
}

TEST_F(LoadedTree, ChangedTextRestartsAtTheTop)
{
    TreeSearch search(QLocale(QLocale::Dutch));
    // The first call with nullptr starts at the top and returns "001   Betonnen wand".
    const TreeNode* first = search.FindNext(session.LineTree(), QStringLiteral("beton"), nullptr);
    const TreeNode* second = search.FindNext(session.LineTree(), QStringLiteral("beton"), first);
    ASSERT_NE(second, first);
    // SetSearch marks a new search, so the next call ignores the selected node and starts at the
    // top again.
    search.SetSearch();
    EXPECT_EQ(search.FindNext(session.LineTree(), QStringLiteral("beton"), second), first);
}

TEST_F(LoadedTree, ContinuesAfterTheNodeTheUserSelected)
{
    TreeSearch search(QLocale(QLocale::Dutch));
    ASSERT_NE(search.FindNext(session.LineTree(), QStringLiteral("beton"), nullptr), nullptr);
    // The user clicked "21.1 Fundering beton" meanwhile: the next match lies below it.
    const TreeNode* found = search.FindNext(session.LineTree(), QStringLiteral("beton"), nodes[5]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Text(), kWall3);
    // Nothing selected: from the top.
    EXPECT_EQ(search.FindNext(session.LineTree(), QStringLiteral("beton"), nullptr)->Text(), kWall1);
}

TEST_F(LoadedTree, RebuiltTreeGetsAFreshIndex)
{
    TreeSearch search(QLocale(QLocale::Dutch));
    ASSERT_NE(search.FindNext(session.LineTree(), QStringLiteral("beton"), nullptr), nullptr);
    // RunPass builds a new tree, and TreeChanged drops what the search kept about the old one; the
    // result must be a node of the new tree, at its depth-first position 2.
    ASSERT_TRUE(session.RunPass(false));
    search.TreeChanged();
    const TreeNode* found = search.FindNext(session.LineTree(), QStringLiteral("beton"), nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, session.LineTree().DepthFirst()[2]);
}

// FirstContaining matches the chapter text without regard to case ("22 buitenwanden" finds "22
// Buitenwanden"); the chapter root's own text "Zoekboom" and an empty text both give null.
TEST_F(LoadedTree, ChapterTextSteersToTheFirstContainingNode)
{
    TreeSearch search(QLocale(QLocale::Dutch));
    const struct {
        QString chapter;
        int expected;  // depth-first position, -1 for none
    } cases[] = {
        {QStringLiteral("21 Funderingen"), 1},
        {QStringLiteral("21.1 Fundering beton"), 5},
        {QStringLiteral("22 buitenwanden"), 7},
        {QStringLiteral("Zoekboom"), -1},
        {QString(), -1},
    };
    for (const auto& c : cases) {
        const TreeNode* found = search.FirstContaining(session.LineTree(), c.chapter);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : nodes[static_cast<size_t>(c.expected)])
            << c.chapter.toStdString();
    }
}

// A default-constructed search over an empty tree finds nothing, and the next search starts at the
// top.
TEST(TreeSearchEmpty, EmptyTreeHasNoResult)
{
    EstimateTree empty;
    TreeSearch search;
    EXPECT_EQ(search.FindNext(empty, QStringLiteral("beton"), nullptr), nullptr);
    EXPECT_TRUE(search.ResetSearch());
}

}  // namespace
}  // namespace ramiqo
