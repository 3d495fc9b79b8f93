// "Controleer begroting": the report page, its row links and the marks in the line tree.

#include "main_window.h"

#include "common/dialogs.h"
#include "estimate_viewer/analysis/estimate_check.h"
#include "estimate_viewer/documents/detail_document.h"
#include "estimate_viewer/cuf/text_output.h"

#include <QPushButton>
#include <QTreeView>
#include <QUrl>

namespace ramiqo {

namespace {

// Checks the loaded estimate and shows the result in two places: a report page in the info panel,
// and coloured marks with tooltips on the line-tree nodes that have differences. Marks are kept in
// treeMarks_, keyed by node pointer, and the line model reads them through the hook installed
// here. They are cleared on every model reset because a new pass builds new nodes. A report row's
// link carries a tree number, and SelectTreeNumber turns that number back into a node by its
// position in a depth-first walk of the line tree, the same order used to place the marks. Light
// red is the background for nodes with check differences.
const QColor kDifferenceColour(255, 214, 214);

}  // namespace

// Creates the check button disabled, and SetAnalysisEnabled turns it on later. The compare
// controls are built here too.
void MainWindow::BuildAnalysisControls()
{
    checkEstimateButton_ = new QPushButton(QStringLiteral("Controleer begroting"), secondBar_);
    checkEstimateButton_->setObjectName(QStringLiteral("checkEstimateButton"));
    // In the place of the old export buttons, which stay hidden; the info panel's controls start right of it.
    checkEstimateButton_->setGeometry(528, 3, 160, 25);
    checkEstimateButton_->setEnabled(false);
    connect(checkEstimateButton_, &QPushButton::clicked, this, &MainWindow::OnCheckEstimateClicked);
    BuildCompareControls();

    // The hook answers only the background and tooltip roles, and only for nodes that have a mark;
    // every other node or role gets an empty QVariant.
    session_.LineTreeModel().SetMarkHook([this](const TreeNode& node, int role) -> QVariant {
        const auto mark = treeMarks_.find(&node);
        if (mark == treeMarks_.end()) return {};
        if (role == Qt::BackgroundRole) return mark->second.colour;
        if (role == Qt::ToolTipRole) return mark->second.tip;
        return {};
    });
    // Marks name nodes of one tree; a new pass builds new nodes.
    connect(&session_.LineTreeModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { treeMarks_.clear(); });
}

void MainWindow::SetAnalysisEnabled(bool enabled)
{
    if (checkEstimateButton_) checkEstimateButton_->setEnabled(enabled);
    if (compareButton_) compareButton_->setEnabled(enabled);
}

void MainWindow::OnCheckEstimateClicked()
{
    // Without a loaded file and document, the click does nothing.
    if (session_.CurrentFile().isEmpty() || !session_.Document()) return;
    const CheckReport report = CheckEstimate(SumEstimate(*session_.Document()));

    const std::vector<const TreeNode*> nodes = session_.LineTree().DepthFirst();
    std::unordered_map<const TreeNode*, std::vector<const CheckDifference*>> byNode;
    // Differences are grouped per node, so a node with several differences gets one mark listing
    // them all. A tree number outside the depth-first list, for example -1 or 40 in a tree of 30
    // nodes, is dropped instead of being used as an index.
    for (const CheckDifference& difference : report.differences)
        if (difference.treeNumber >= 0 && static_cast<size_t>(difference.treeNumber) < nodes.size())
            byNode[nodes[static_cast<size_t>(difference.treeNumber)]].push_back(&difference);
    std::unordered_map<const TreeNode*, TreeMark> marks;
    for (const auto& [node, differences] : byNode)
        marks[node] = TreeMark{kDifferenceColour, CheckMarkText(differences, session_.Settings())};
    ShowTreeMarks(std::move(marks));
    ShowReportPage(CheckReportPage(report, session_.Settings()));
}

void MainWindow::ShowTreeMarks(std::unordered_map<const TreeNode*, TreeMark> marks)
{
    // Replaces all earlier marks, comparison marks included, and then refreshes every row so the
    // hook is asked again.
    treeMarks_ = std::move(marks);
    session_.LineTreeModel().RefreshAll();
}

void MainWindow::ClearTreeMarks()
{
    treeMarks_.clear();
    session_.LineTreeModel().RefreshAll();
}

void MainWindow::ShowReportPage(const QByteArray& bytes)
{
    try {
        // The report uses the same detail file as the detail document. If writing it fails, an
        // error is shown and the panel keeps its current page.
        WriteDetailDocument(files_.detailFile, bytes);
    } catch (const DocumentWriteError& error) {
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    ShowInInfoPanel(files_.detailFile);
}

bool MainWindow::FollowReportLink(const QUrl& url)
{
    const std::optional<int> number = NodeNumberOfLink(url.toString());
    // A link without a node number returns false, so the info panel's caller opens it with the
    // default program instead.
    if (!number) return false;
    SelectTreeNumber(*number);
    return true;
}

void MainWindow::SelectTreeNumber(int treeNumber)
{
    const std::vector<const TreeNode*> nodes = session_.LineTree().DepthFirst();
    // Uses the same depth-first numbering as the marks; out-of-range numbers and nodes the model
    // cannot index are ignored.
    if (treeNumber < 0 || static_cast<size_t>(treeNumber) >= nodes.size()) return;
    const QModelIndex index = session_.LineTreeModel().IndexOf(nodes[static_cast<size_t>(treeNumber)]);
    if (!index.isValid()) return;
    // Opens the branch, so a node inside a collapsed bundling shows.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) lineTree_->expand(p);
    lineTree_->setCurrentIndex(index);
    lineTree_->scrollTo(index);
}

}  // namespace ramiqo
