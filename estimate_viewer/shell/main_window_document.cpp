// The detail document of the line tree's selection.

#include "main_window.h"

#include "common/dialogs.h"
#include "estimate_viewer/documents/detail_document.h"
#include "estimate_viewer/cuf/text_output.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeView>

namespace ramiqo {

const TreeNode* MainWindow::SelectedLine() const
{
    // Read through the view, which shows the session's line model.
    return static_cast<const EstimateTreeModel*>(lineTree_->model())->NodeAt(lineTree_->currentIndex());
}

void MainWindow::ShowDocument()
{
    lineTree_->update();
    collectLineButton_->setEnabled(false);
    copyBuildingPartButton_->setEnabled(false);

    const TreeNode* node = SelectedLine();
    DetailSelection selection;
    if (node) selection = SelectionOf(*node);
    DetailDocument page = BuildDetailDocument(session_, node ? &selection : nullptr, showAllFieldsCheck_->isChecked());

    switch (page.outcome) {
    case DetailDocument::Outcome::Nothing:
        return;
    case DetailDocument::Outcome::InfoPage:
        ShowInInfoPanel(addresses_.infoUrl);
        return;
    case DetailDocument::Outcome::Document:
        break;
    }
    // Only an estimate line can be collected, and never from an element estimate.
    const bool onLine = node && node->Data() && !node->Data()->IsTitel;
    collectLineButton_->setEnabled(page.collectLineEnabled && onLine && !session_.IsElement());
    copyBuildingPartButton_->setEnabled(page.copyPartEnabled);
    if (page.linesCollected) {
        for (const QString& text : page.partLines.statusTexts) SetStatusText(text);
        partLines_ = std::move(page.partLines.lines);
    }
    try {
        WriteDetailDocument(files_.detailFile, page.bytes);
    } catch (const DocumentWriteError& error) {
        // The panel keeps the page it shows; the user learns why nothing changed.
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    ShowInInfoPanel(files_.detailFile);
}

}  // namespace ramiqo
