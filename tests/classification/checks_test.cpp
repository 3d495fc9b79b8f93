// Check marks: propagation to ancestors, clearing, and the two clipboard layouts.

#include "class_tree.h"
#include "class_tree_model.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

namespace tesloka {
namespace {

using testing::NEN2699Fixture;
using testing::NLSfB0Fixture;

// One SetChecked call; the steps of a case run in order on a single tree.
struct Step {
    const char* code;
    bool checked;
};

struct PropagationCase {
    const char* name;
    std::vector<Step> steps;
    std::set<QString> expectedChecked;
};

// gtest prints the parameter by this name instead of its raw bytes.
void PrintTo(const PropagationCase& c, std::ostream* os) { *os << c.name; }

// Codes are trimmed because stored codes can carry padding, as "031 " in the copied text shows.
std::set<QString> CheckedCodes(const ClassTree& tree)
{
    std::set<QString> codes;
    for (const auto& n : tree.nodes()) {
        if (n.checked)
            codes.insert(n.entry.code.trimmed());
    }
    return codes;
}

class Propagation : public ::testing::TestWithParam<PropagationCase> {};

TEST_P(Propagation, AncestorsFollowChildrenNever)
{
    const PropagationCase& c = GetParam();
    ClassTree tree;
    tree.Load(NLSfB0Fixture(), {kNLSfB0, false, false});
    for (const Step& step : c.steps) {
        const int node = tree.FindCode(QString::fromLatin1(step.code));
        // FindCode gives a negative index for an unknown code; stopping here keeps a typo in a
        // case from passing silently.
        ASSERT_GE(node, 0) << step.code;
        tree.SetChecked(node, step.checked);
    }
    EXPECT_EQ(CheckedCodes(tree), c.expectedChecked);
    // AnyChecked must agree with the full scan in every case.
    EXPECT_EQ(tree.AnyChecked(), !c.expectedChecked.empty());
}

// Checking a child checks its ancestors, but checking or unchecking a parent never touches its
// children. A parent drops when its last checked child is unchecked, even if it was checked
// directly.
INSTANTIATE_TEST_SUITE_P(
    NLSfB0, Propagation,
    ::testing::Values(
        PropagationCase{"child_checks_parent", {{"031", true}}, {"03", "031"}},
        PropagationCase{"one_of_two_children_unchecked_keeps_parent",
                        {{"031", true}, {"032", true}, {"031", false}}, {"03", "032"}},
        PropagationCase{"last_child_unchecked_unchecks_parent",
                        {{"031", true}, {"032", true}, {"031", false}, {"032", false}}, {}},
        PropagationCase{"parent_checked_alone_checks_no_child", {{"03", true}}, {"03"}},
        PropagationCase{"parent_checked_directly_falls_with_its_only_checked_child",
                        {{"03", true}, {"031", true}, {"031", false}}, {}},
        PropagationCase{"unchecking_parent_leaves_children", {{"031", true}, {"03", false}}, {"031"}},
        PropagationCase{"same_state_again_changes_nothing", {{"031", true}, {"031", true}}, {"03", "031"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Propagation, ReportsChangedNodesOnlyWhenSomethingChanged)
{
    ClassTree tree;
    tree.Load(NEN2699Fixture(), {kNEN2699, false, false});
    const int leaf = tree.FindCode(QStringLiteral("1a.11.10.20-060"));
    // The level-four leaf plus its three ancestors (1a.11.10, 1a.11, 1a) make four changed nodes.
    // Repeating the call, or passing -1, changes nothing and returns an empty list.
    EXPECT_EQ(tree.SetChecked(leaf, true).size(), 4u);
    EXPECT_TRUE(tree.SetChecked(leaf, true).empty());
    EXPECT_TRUE(tree.SetChecked(-1, true).empty());
}

TEST(ClearChecks, UnchecksEverything)
{
    ClassTree tree;
    tree.Load(NLSfB0Fixture(), {kNLSfB0, false, false});
    tree.SetChecked(tree.FindCode(QStringLiteral("0321")), true);
    tree.SetChecked(tree.FindCode(QStringLiteral("03")), true);
    tree.SetChecked(tree.FindCode(QStringLiteral("04")), true);
    tree.ClearChecks();
    EXPECT_TRUE(CheckedCodes(tree).empty());
    EXPECT_FALSE(tree.AnyChecked());
}

struct CopyCase {
    const char* name;
    bool nen;
    bool upperCase;
    bool ibis;
    std::vector<const char*> check;
    const char* expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class Copy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(Copy, CopiesCheckedEntriesAndAncestorsOnceInTableOrder)
{
    const CopyCase& c = GetParam();
    ClassTree tree;
    // The third load option upper-cases descriptions, as the upper_case case shows. Otherwise the
    // all-caps group titles in the table come out in sentence case.
    tree.Load(c.nen ? NEN2699Fixture() : NLSfB0Fixture(), {c.nen ? kNEN2699 : kNLSfB0, false, c.upperCase});
    for (const char* code : c.check)
        tree.SetChecked(tree.FindCode(QString::fromLatin1(code)), true);

    // Expected texts list the checked entries and their ancestors once each, in table order, with
    // CRLF line ends. The ibis layout adds the level number as a second column, and three-digit
    // codes keep their padding space.
    EXPECT_EQ(tree.CopySelection(c.ibis), QString::fromUtf8(c.expected));
    // Copying clears the marks, so an empty copy also leaves nothing checked.
    EXPECT_FALSE(tree.AnyChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Copy,
    ::testing::Values(
        CopyCase{"normal", false, false, false, {"031"},
                 "03\tRegionale en subregionale planologische gebieden\r\n031 \tStreken\r\n"},
        CopyCase{"ibis", false, false, true, {"031"},
                 "03\t1\tRegionale en subregionale planologische gebieden\r\n031 \t2\tStreken\r\n"},
        CopyCase{"upper_case", false, true, false, {"031"},
                 "03\tREGIONALE EN SUBREGIONALE PLANOLOGISCHE GEBIEDEN\r\n031 \tSTREKEN\r\n"},
        CopyCase{"table_order_not_check_order", false, false, false, {"04", "0321", "031"},
                 "03\tRegionale en subregionale planologische gebieden\r\n031 \tStreken\r\n"
                 "0321\tStadsgewesten\r\n04\tStedelijke gebieden\r\n"},
        CopyCase{"nen_level_four_ibis", true, false, true, {"1a.11.10.20-0"},
                 "1a\t1\tBodem\r\n1a.11\t2\tBodemvoorzieningen\r\n1a.11.10\t3\tGrond, algemeen\r\n"
                 "1a.11.10.20-0\t4\tOntgraven\r\n"},
        CopyCase{"nothing_checked_gives_no_text", false, false, false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyLine, SelectedEntryAloneWithoutTouchingMarks)
{
    ClassTree tree;
    tree.Load(NLSfB0Fixture(), {kNLSfB0, false, false});
    const int streken = tree.FindCode(QStringLiteral("031"));
    tree.SetChecked(tree.FindCode(QStringLiteral("04")), true);
    // CopyLine emits only the given entry, without ancestors, in either layout. The unrelated
    // check on 04 survives.
    EXPECT_EQ(tree.CopyLine(streken, false), QStringLiteral("031 \tStreken\r\n"));
    EXPECT_EQ(tree.CopyLine(streken, true), QStringLiteral("031 \t2\tStreken\r\n"));
    EXPECT_TRUE(tree.AnyChecked());
}

// A search only hides rows: marks made before, during and after it stay, and
// checking a hit still checks its ancestors.
TEST(SearchInTheModel, HidesRowsButKeepsEveryMark)
{
    ClassTreeModel model;
    model.Load(NLSfB0Fixture(), {kNLSfB0, false, false});
    const ClassTree& tree = model.tree();
    model.SetChecked(tree.FindCode(QStringLiteral("04")), true);

    // The search leaves one top-level row, 03, with the single hit 031 under it. The checked row
    // 04 is hidden, so it has no valid index.
    model.SetSearch(QStringLiteral("streken"));
    EXPECT_EQ(model.rowCount(), 1);
    const QModelIndex group = model.index(0, 0);
    EXPECT_EQ(model.data(group).toString(), QStringLiteral("03   Regionale en subregionale planologische gebieden"));
    ASSERT_EQ(model.rowCount(group), 1);
    EXPECT_FALSE(model.IndexOf(tree.FindCode(QStringLiteral("04"))).isValid());
    // Checking the hit through the model checks its visible parent as well.
    EXPECT_TRUE(model.setData(model.index(0, 0, group), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(group, Qt::CheckStateRole).toInt(), Qt::Checked);

    model.SetSearch(QString());
    EXPECT_EQ(model.rowCount(), 4);
    // After the search is cleared, the mark on 04 made before it and the marks made during it are
    // all still present.
    EXPECT_EQ(CheckedCodes(tree), (std::set<QString>{"03", "031", "04"}));
    // The search stays in force over a reload, which drops the marks.
    model.SetSearch(QStringLiteral("gewesten"));
    model.Load(NLSfB0Fixture(), {kNLSfB0, true, false});
    EXPECT_FALSE(tree.AnyChecked());
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.searchExpanded().size(), 1u);
}

}  // namespace
}  // namespace tesloka
