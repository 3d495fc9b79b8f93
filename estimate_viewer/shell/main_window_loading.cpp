// Reading an estimate into the window: the display pass and the two trees.

#include "main_window.h"

#include "wait_form.h"

#include <QComboBox>
#include <QTreeView>

namespace ramiqo {

TWaitForm* TMainForm::EnsureWaitForm()
{
    if (!WaitForm) WaitForm = new TWaitForm(this);
    return WaitForm;
}

void TMainForm::ClearTrees()
{
    TreeView1->setModel(nullptr);
    TreeView2->setModel(nullptr);
}

void TMainForm::ClearElementFlag()
{
}

void TMainForm::SelectLevelAfterLoad()
{
}

void TMainForm::LoadDisplayPass()
{
}

void TMainForm::LoadXMLBoom()
{
}

}  // namespace ramiqo
