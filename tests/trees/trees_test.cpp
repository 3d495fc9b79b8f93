/*
 * Tests the chapter tree and the line tree that an estimate session builds from a CUF file, and
 * the Qt item model over the line tree. Each test opens a fixture through Open in scratch files
 * and then compares the trees as drawn by Lines, with two spaces per level, or checks the nodes'
 * records and the model's indexes.
 */
#include "cuf/cuf_fixture.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace ramiqo {
namespace {

using testing::Cuf;
using testing::Lines;
using testing::Open;
using testing::ScratchFiles;
using Strings = std::vector<std::string>;

// Three levels; the third holds a line; a line stands directly in BEGROTING.
const std::string kThreeLevels = Cuf(
    "<BUNDELING CODE=\"22\" OMSCHRIJVING=\"Buitenwanden\" LOONKOSTEN=\"10\">"
    "  <BUNDELING CODE=\"22.1\" OMSCHRIJVING=\"Metselwerk\">"
    "    <BUNDELING CODE=\"22.1.1\" OMSCHRIJVING=\"Gevel\"><BEGROTINGSREGEL OMSCHRIJVING=\"steen\"/></BUNDELING>"
    "  </BUNDELING>"
    "</BUNDELING>"
    "<BEGROTINGSREGEL OMSCHRIJVING=\"los\"/>"
    "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\"><BUNDELING OMSCHRIJVING=\"Zonder code\"/></BUNDELING>");

// maxLevel is how many BUNDELING levels the chapter tree must show below its "Zoekboom" root.
struct DepthCase {
    int maxLevel;
    Strings chapters;
};

class ChapterTreeDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(ChapterTreeDepth, ShowsBundlingsDownToTheChosenLevel) {
    ScratchFiles files;
    auto s = Open(files, kThreeLevels);
    // The choice is one less than the depth that results: passing maxLevel - 1 gives
    // ChapterDepth() == maxLevel, so 0 passes -1 and leaves only the root.
    s->ChooseChapterDepth(GetParam().maxLevel - 1);
    EXPECT_EQ(s->ChapterDepth(), GetParam().maxLevel);
    EXPECT_EQ(Lines(s->ChapterTree()), GetParam().chapters);
}

// A BUNDELING without CODE shows only its description, and no BEGROTINGSREGEL ever appears; depths
// 5 and 9 show no more than the three levels that exist.
const Strings kAllThree{"Zoekboom", "  22 Buitenwanden", "    22.1 Metselwerk", "      22.1.1 Gevel",
                        "  21 Funderingen", "    Zonder code"};

INSTANTIATE_TEST_SUITE_P(
    Levels, ChapterTreeDepth,
    ::testing::Values(DepthCase{0, {"Zoekboom"}}, DepthCase{1, {"Zoekboom", "  22 Buitenwanden", "  21 Funderingen"}},
                      DepthCase{2, {"Zoekboom", "  22 Buitenwanden", "    22.1 Metselwerk", "  21 Funderingen",
                                    "    Zonder code"}},
                      DepthCase{3, kAllThree}, DepthCase{5, kAllThree}, DepthCase{9, kAllThree}));

TEST(ChapterTree, AfterLoadingShowsLevelOneOnly) {
    ScratchFiles files;
    auto s = Open(files, kThreeLevels);
    EXPECT_EQ(Lines(s->ChapterTree()), (Strings{"Zoekboom", "  22 Buitenwanden", "  21 Funderingen"}));
    // Loading selects depth 1; the level text ends with a space.
    EXPECT_EQ(s->LevelListText(), QString::fromUtf8("Eén hoofdstuk "));
}

TEST(ChapterTree, EstimateOfLinesOnlyHasJustTheRoot) {
    ScratchFiles files;
    auto s = Open(files, Cuf("<BEGROTINGSREGEL OMSCHRIJVING=\"a\"/><BEGROTINGSREGEL OMSCHRIJVING=\"b\"/>"));
    s->ChooseChapterDepth(4);
    EXPECT_EQ(Lines(s->ChapterTree()), Strings{"Zoekboom"});
    EXPECT_EQ(Lines(s->LineTree()), (Strings{"Begroting - Projectgegevens en totalen", "  001   a", "  002   b"}));
}

// The chapter tree steers the line tree by equal texts, and both show the same record.
TEST(ChapterTree, BundlingsMatchTheLineTreeInTextAndRecord) {
    ScratchFiles files;
    auto s = Open(files, kThreeLevels);
    // At depth 4 every BUNDELING is in the chapter tree, so after the root is dropped both
    // depth-first lists pair up one to one.
    s->ChooseChapterDepth(4);
    std::vector<const TreeNode*> lineBundlings;
    for (const TreeNode* n : s->LineTree().DepthFirst())
        if (n->IsTitel()) lineBundlings.push_back(n);
    std::vector<const TreeNode*> chapters = s->ChapterTree().DepthFirst();
    chapters.erase(chapters.begin());
    ASSERT_EQ(chapters.size(), lineBundlings.size());
    for (size_t i = 0; i < chapters.size(); ++i) {
        EXPECT_EQ(chapters[i]->Text(), lineBundlings[i]->Text());
        ASSERT_NE(chapters[i]->Data(), nullptr);
        EXPECT_EQ(*chapters[i]->Data(), *lineBundlings[i]->Data());
        EXPECT_NE(chapters[i]->Data(), lineBundlings[i]->Data());  // each node its own record
    }
    EXPECT_EQ(s->ChapterTree().Root()->Data(), nullptr);
    // LOONKOSTEN 10 on BUNDELING 22 gives a total cost text of "€ 10,00" in Dutch format.
    EXPECT_EQ(chapters[0]->Data()->TITEL_TOTAAL_KOSTEN_STRING, QString::fromUtf8("€ 10,00"));
}

TEST(LineTree, NodesCarryTheirRecords) {
    ScratchFiles files;
    auto s = Open(files, kThreeLevels);
    const auto nodes = s->LineTree().DepthFirst();
    EXPECT_EQ(nodes[0]->Data(), nullptr);
    // In depth-first order these are the root, 22, 22.1, 22.1.1 and then "steen"; a line has
    // TITEL_NIVO 10, while the third-level BUNDELING has 3.
    const TreeNode* steen = nodes[4];
    ASSERT_EQ(steen->Text(), "001   steen");
    EXPECT_FALSE(steen->Data()->IsTitel);
    EXPECT_EQ(steen->Data()->TITEL_NIVO, 10);
    EXPECT_EQ(steen->Data()->OMSCHRIJVING, "steen");
    EXPECT_EQ(steen->Data(), steen->Data());  // made once, kept by the node
    EXPECT_EQ(nodes[3]->Data()->TITEL_NIVO, 3);
}

TEST(LineTree, ElementEstimateIsMarkedByTheDisplayPass) {
    ScratchFiles files;
    // A nested BUNDELING with an empty DOORREKEN_HOEVEELHEID attribute is already enough for the
    // display pass to mark the estimate as an element estimate.
    auto s = Open(files, Cuf("<BUNDELING CODE=\"1\"><BUNDELING CODE=\"2\" DOORREKEN_HOEVEELHEID=\"\"/></BUNDELING>"));
    EXPECT_TRUE(s->IsElement());
}

TEST(TreeModel, ExposesTheTreeToViews) {
    ScratchFiles files;
    auto s = Open(files, kThreeLevels);
    EstimateTreeModel& model = s->LineTreeModel();
    // The tester checks the model's consistency for as long as the test runs, including the reset
    // at the end, and aborts on the first violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(model.data(root).toString(), "Begroting - Projectgegevens en totalen");
    // The root's three rows are 22, the loose line "los" and 21.
    EXPECT_EQ(model.rowCount(root), 3);
    const QModelIndex wanden = model.index(0, 0, root);
    const QModelIndex metsel = model.index(0, 0, wanden);
    EXPECT_EQ(model.data(metsel).toString(), "22.1 Metselwerk");
    EXPECT_EQ(model.parent(metsel), wanden);
    EXPECT_EQ(model.parent(root), QModelIndex());
    const TreeNode* node = model.NodeAt(metsel);
    EXPECT_EQ(model.IndexOf(node), metsel);
    // NodeRole carries the node's address as a quintptr.
    EXPECT_EQ(reinterpret_cast<const TreeNode*>(model.data(metsel, EstimateTreeModel::NodeRole).value<quintptr>()), node);

    // The hook gives titel nodes a "blauw" foreground and returns an invalid QVariant for every
    // other node and role.
    model.SetRoleHook([](const TreeNode& n, int role) -> QVariant {
        return role == Qt::ForegroundRole && n.IsTitel() ? QVariant(QStringLiteral("blauw")) : QVariant();
    });
    EXPECT_EQ(model.data(metsel, Qt::ForegroundRole).toString(), "blauw");
    // After RefreshAll the same index still leads to the same node.
    model.RefreshAll();
    EXPECT_EQ(model.NodeAt(metsel), node);
    EXPECT_FALSE(model.data(root, Qt::ForegroundRole).isValid());

    // A new file resets the model; nothing of the old tree is reachable.
    s->SetCurrentFile(files.Write(Cuf("<BEGROTINGSREGEL/>"), "ander.xml"));
    s->RunPass(false);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 1);
    // A line without OMSCHRIJVING gets the placeholder text after its number.
    EXPECT_EQ(model.data(model.index(0, 0, model.index(0, 0))).toString(), "001   (regel zonder omschrijving)");
}

}  // namespace
}  // namespace ramiqo
