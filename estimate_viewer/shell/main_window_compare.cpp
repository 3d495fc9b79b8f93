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

const QColor kAddedColour(214, 240, 214);
const QColor kChangedColour(255, 232, 190);

QString MarkText(const NodeChange& change)
{
    if (change.status == NodeChange::Status::Added) return QStringLiteral("Toegevoegd");
    QStringList lines{QStringLiteral("Gewijzigd")};
    for (const FieldChange& field : change.fields)
        lines << QStringLiteral("%1: %2 → %3").arg(field.field, field.before, field.after);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TMainForm::BuildCompareControls()
{
    CompareButton = new QPushButton(QStringLiteral("Vergelijk met…"), Panel4);
    CompareButton->setObjectName(QStringLiteral("CompareButton"));
    CompareButton->setGeometry(528, 30, 160, 25);
    CompareButton->setEnabled(false);
    connect(CompareButton, &QPushButton::clicked, this, &TMainForm::CompareClick);
    EndCompareButton = new QPushButton(QStringLiteral("Vergelijking sluiten"), Panel4);
    EndCompareButton->setObjectName(QStringLiteral("EndCompareButton"));
    // Takes the place of "Vergelijk met…" while a comparison is shown.
    EndCompareButton->setGeometry(528, 30, 160, 25);
    EndCompareButton->hide();
    connect(EndCompareButton, &QPushButton::clicked, this, &TMainForm::EndComparisonClick);
    // A new pass ends a comparison: its marks named the old nodes.
    connect(&Session.LineTreeModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { ShowCompareButton(true); });
}

void TMainForm::CompareClick()
{
    if (Session.CurrentFile().isEmpty() || !Session.Document()) return;
    const QString chosen = common::AskOpenFileName(this, QStringLiteral("xml files (*.xml)|*.xml"),
                                                   QFileInfo(Session.CurrentFile()).absolutePath(),
                                                   QStringLiteral("Vergelijk met een andere versie"));
    if (!chosen.isEmpty()) CompareWith(chosen);
}

void TMainForm::CompareWith(const QString& oldFile)
{
    if (Session.CurrentFile().isEmpty() || !Session.Document()) return;
    std::shared_ptr<CufDocument> old = CufDocument::Load(oldFile);
    if (!old || !CufRootOf(*old)) {
        common::ShowError(this, QString::fromUtf8(kCufRefusal));
        return;
    }
    const SummedEstimate before = SumEstimate(*old), after = SumEstimate(*Session.Document());
    if (const QString refusal = ComparisonRefusal(before, after); !refusal.isEmpty()) {
        common::ShowWarning(this, refusal);
        return;
    }
    const Comparison comparison = CompareEstimates(before, after, Session.Settings());

    const std::vector<const TreeNode*> nodes = Session.LineTree().DepthFirst();
    std::unordered_map<const TreeNode*, TreeMark> marks;
    for (const NodeChange& change : comparison.changes) {
        if (change.status == NodeChange::Status::Removed || change.newTreeNumber < 0) continue;
        if (static_cast<size_t>(change.newTreeNumber) >= nodes.size()) continue;
        marks[nodes[static_cast<size_t>(change.newTreeNumber)]] =
            TreeMark{change.status == NodeChange::Status::Added ? kAddedColour : kChangedColour, MarkText(change)};
    }
    ShowTreeMarks(std::move(marks));
    ShowCompareButton(false);
    ShowReportPage(ComparisonPage(comparison, Session.Settings(), QFileInfo(oldFile).fileName(), QFileInfo(Session.CurrentFile()).fileName()));
}

void TMainForm::ShowCompareButton(bool compare)
{
    CompareButton->setVisible(compare);
    EndCompareButton->setVisible(!compare);
}

void TMainForm::EndComparisonClick()
{
    ShowCompareButton(true);
    ClearTreeMarks();
    ShowDocument();
}

}  // namespace ramiqo
