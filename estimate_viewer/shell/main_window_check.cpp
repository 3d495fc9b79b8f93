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

const QColor kDifferenceColour(255, 214, 214);

}  // namespace

void TMainForm::BuildAnalysisControls()
{
    CheckButton = new QPushButton(QStringLiteral("Controleer begroting"), Panel4);
    CheckButton->setObjectName(QStringLiteral("CheckButton"));
    // In the place of the old export buttons, which stay hidden; the info panel's controls start right of it.
    CheckButton->setGeometry(528, 3, 160, 25);
    CheckButton->setEnabled(false);
    connect(CheckButton, &QPushButton::clicked, this, &TMainForm::CheckEstimateClick);
    BuildCompareControls();

    Session.LineTreeModel().SetMarkHook([this](const TreeNode& node, int role) -> QVariant {
        const auto mark = treeMarks_.find(&node);
        if (mark == treeMarks_.end()) return {};
        if (role == Qt::BackgroundRole) return mark->second.colour;
        if (role == Qt::ToolTipRole) return mark->second.tip;
        return {};
    });
    // Marks name nodes of one tree; a new pass builds new nodes.
    connect(&Session.LineTreeModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { treeMarks_.clear(); });
}

void TMainForm::SetAnalysisEnabled(bool enabled)
{
    if (CheckButton) CheckButton->setEnabled(enabled);
    if (CompareButton) CompareButton->setEnabled(enabled);
}

void TMainForm::CheckEstimateClick()
{
    if (Session.CurrentFile().isEmpty() || !Session.Document()) return;
    const CheckReport report = CheckEstimate(SumEstimate(*Session.Document()));

    const std::vector<const TreeNode*> nodes = Session.LineTree().DepthFirst();
    std::unordered_map<const TreeNode*, std::vector<const CheckDifference*>> byNode;
    for (const CheckDifference& difference : report.differences)
        if (difference.treeNumber >= 0 && static_cast<size_t>(difference.treeNumber) < nodes.size())
            byNode[nodes[static_cast<size_t>(difference.treeNumber)]].push_back(&difference);
    std::unordered_map<const TreeNode*, TreeMark> marks;
    for (const auto& [node, differences] : byNode)
        marks[node] = TreeMark{kDifferenceColour, CheckMarkText(differences, Session.Settings())};
    ShowTreeMarks(std::move(marks));
    ShowReportPage(CheckReportPage(report, Session.Settings()));
}

void TMainForm::ShowTreeMarks(std::unordered_map<const TreeNode*, TreeMark> marks)
{
    treeMarks_ = std::move(marks);
    Session.LineTreeModel().RefreshAll();
}

void TMainForm::ClearTreeMarks()
{
    treeMarks_.clear();
    Session.LineTreeModel().RefreshAll();
}

void TMainForm::ShowReportPage(const QByteArray& bytes)
{
    try {
        WriteDetailDocument(detailFile, bytes);
    } catch (const DocumentWriteError& error) {
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    NavigateInfo(detailFile);
}

bool TMainForm::FollowReportLink(const QUrl& url)
{
    const std::optional<int> number = NodeNumberOfLink(url.toString());
    if (!number) return false;
    SelectTreeNumber(*number);
    return true;
}

void TMainForm::SelectTreeNumber(int treeNumber)
{
    const std::vector<const TreeNode*> nodes = Session.LineTree().DepthFirst();
    if (treeNumber < 0 || static_cast<size_t>(treeNumber) >= nodes.size()) return;
    const QModelIndex index = Session.LineTreeModel().IndexOf(nodes[static_cast<size_t>(treeNumber)]);
    if (!index.isValid()) return;
    // Opens the branch, so a node inside a collapsed bundling shows.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) TreeView1->expand(p);
    TreeView1->setCurrentIndex(index);
    TreeView1->scrollTo(index);
}

}  // namespace ramiqo
