// The detail document of the line tree's selection.

#include "main_window.h"

#include "common/dialogs.h"
#include "estimate_viewer/documents/detail_document.h"
#include "estimate_viewer/cuf/text_output.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeView>

namespace ramiqo {

const TreeNode* TMainForm::SelectedLine()
{
    return Session.LineTreeModel().NodeAt(TreeView1->currentIndex());
}

void TMainForm::ShowInfo()
{
    ShowDocument();
}

void TMainForm::ShowDocument()
{
    TreeView1->update();
    Button3->setEnabled(false);
    Button6->setEnabled(false);

    const TreeNode* node = SelectedLine();
    DetailSelection selection;
    if (node) selection = SelectionOf(*node);
    DetailDocument page = BuildDetailDocument(Session, node ? &selection : nullptr, CheckBox1->isChecked());

    switch (page.outcome) {
    case DetailDocument::Outcome::Nothing:
        return;
    case DetailDocument::Outcome::InfoPage:
        NavigateInfo(InfoUrl);
        return;
    case DetailDocument::Outcome::Document:
        break;
    }
    // Only an estimate line can be collected, and never from an element estimate.
    const bool onLine = node && node->Data() && !node->Data()->IsTitel;
    Button3->setEnabled(page.collectLineEnabled && onLine && !Session.IsElement());
    Button6->setEnabled(page.copyPartEnabled);
    if (page.linesCollected) {
        for (const QString& text : page.partLines.statusTexts) SetStatusText(text);
        _PostRegels = std::move(page.partLines.lines);
    }
    try {
        WriteDetailDocument(detailFile, page.bytes);
    } catch (const DocumentWriteError& error) {
        // The panel keeps the page it shows; the user learns why nothing changed.
        common::ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    NavigateInfo(detailFile);
}

}  // namespace ramiqo
