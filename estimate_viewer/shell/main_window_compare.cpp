// "Vergelijk met…": the loaded estimate against another version of it. The
// loaded file is the new version, the chosen one the old; the comparison
// page shows in the information panel and the line tree marks what changed
// until "Vergelijking sluiten".

#include "main_window.h"

#include "common/dialogs.h"
#include "estimate_viewer/analysis/estimate_check.h"
#include "estimate_viewer/analysis/estimate_compare.h"

#include <QFileInfo>
#include <QPushButton>

namespace ramiqo {

namespace {

// Compares the loaded estimate, the new version, against a chosen file, the old one, and shows the
// changes the way the check does: marks on line-tree nodes and a page in the info panel. Both
// files are summed first, ComparisonRefusal may stop the comparison with a warning, and
// CompareEstimates returns per-node changes that carry their tree number in the loaded version.
// While a comparison is shown, the end button replaces the compare button; ending the comparison
// or any model reset swaps them back. Green marks added nodes and orange marks changed ones.
const QColor kAddedColour(214, 240, 214);
const QColor kChangedColour(255, 232, 190);

// Builds the tooltip text: an added node gets one line, and a changed node gets a header line
// followed by one line per field in the form "field: before → after".
QString MarkText(const NodeChange& change)
{
    if (change.status == NodeChange::Status::Added) return QStringLiteral("Toegevoegd");
    QStringList lines{QStringLiteral("Gewijzigd")};
    for (const FieldChange& field : change.fields)
        lines << QStringLiteral("%1: %2 → %3").arg(field.field, field.before, field.after);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Both buttons share the same geometry, and FollowInfoPanel moves them together; ShowCompareButton
// keeps exactly one of them visible.
void MainWindow::BuildCompareControls()
{
    compareButton_ = new QPushButton(QStringLiteral("Vergelijk met…"), secondBar_);
    compareButton_->setObjectName(QStringLiteral("compareButton"));
    compareButton_->setGeometry(528, 30, 160, 25);
    compareButton_->setEnabled(false);
    connect(compareButton_, &QPushButton::clicked, this, &MainWindow::OnCompareClicked);
    endCompareButton_ = new QPushButton(QStringLiteral("Vergelijking sluiten"), secondBar_);
    endCompareButton_->setObjectName(QStringLiteral("endCompareButton"));
    // Takes the place of "Vergelijk met…" while a comparison is shown.
    endCompareButton_->setGeometry(528, 30, 160, 25);
    endCompareButton_->hide();
    connect(endCompareButton_, &QPushButton::clicked, this, &MainWindow::OnEndComparisonClicked);
    // A new pass ends a comparison: its marks named the old nodes.
    connect(&session_.LineTreeModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { ShowCompareButton(true); });
}

void MainWindow::OnCompareClicked()
{
    if (session_.CurrentFile().isEmpty() || !session_.Document()) return;
    // The dialog opens in the folder of the loaded estimate.
    const QString chosen = common::AskOpenFileName(this, QStringLiteral("xml files (*.xml)|*.xml"),
                                                   QFileInfo(session_.CurrentFile()).absolutePath(),
                                                   QStringLiteral("Vergelijk met een andere versie"));
    if (!chosen.isEmpty()) CompareWith(chosen);
}

void MainWindow::CompareWith(const QString& oldFile)
{
    if (session_.CurrentFile().isEmpty() || !session_.Document()) return;
    std::shared_ptr<CufDocument> old = CufDocument::Load(oldFile);
    // A file that does not load and a file without a CUF root are both refused with the same
    // message.
    if (!old || !CufRootOf(*old)) {
        common::ShowError(this, QString::fromUtf8(kCufRefusal));
        return;
    }
    // before is the chosen old file and after is the loaded one; this order decides which nodes
    // count as added.
    const SummedEstimate before = SumEstimate(*old), after = SumEstimate(*session_.Document());
    if (const QString refusal = ComparisonRefusal(before, after); !refusal.isEmpty()) {
        common::ShowWarning(this, refusal);
        return;
    }
    const Comparison comparison = CompareEstimates(before, after, session_.Settings());

    const std::vector<const TreeNode*> nodes = session_.LineTree().DepthFirst();
    std::unordered_map<const TreeNode*, TreeMark> marks;
    for (const NodeChange& change : comparison.changes) {
        // Removed nodes, and changes without a valid tree number in the loaded tree, have no node
        // to mark and are skipped.
        if (change.status == NodeChange::Status::Removed || change.newTreeNumber < 0) continue;
        if (static_cast<size_t>(change.newTreeNumber) >= nodes.size()) continue;
        marks[nodes[static_cast<size_t>(change.newTreeNumber)]] =
            TreeMark{change.status == NodeChange::Status::Added ? kAddedColour : kChangedColour, MarkText(change)};
    }
    ShowTreeMarks(std::move(marks));
    // The marks and the button swap are set before the page is written, so they stay even if
    // writing the page fails.
    ShowCompareButton(false);
    ShowReportPage(ComparisonPage(comparison, session_.Settings(), QFileInfo(oldFile).fileName(), QFileInfo(session_.CurrentFile()).fileName()));
}

// true shows "Vergelijk met…", and false shows "Vergelijking sluiten".
void MainWindow::ShowCompareButton(bool compare)
{
    compareButton_->setVisible(compare);
    endCompareButton_->setVisible(!compare);
}

void MainWindow::OnEndComparisonClicked()
{
    ShowCompareButton(true);
    ClearTreeMarks();
    // Reloading the selection's detail document replaces the comparison page in the info panel.
    ShowDocument();
}

}  // namespace ramiqo
