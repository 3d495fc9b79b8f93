// The detail document of the line tree's selection.

#include "main_window.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTreeView>

namespace ramiqo {
namespace {

// Stands in for the detail document until its writer is part of the program.
void WritePlaceholderDocument(const QString& path, const QString& title)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write("<html>\r\n<head>\r\n<title>Weergave van CUF begrotingsregel</title>\r\n</head>\r\n<body>\r\n<p>");
    f.write(title.toHtmlEscaped().toUtf8());
    f.write("</p>\r\n</body>\r\n</html>\r\n");
}

}  // namespace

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
    if (!node) return;
    const stClassInfo* data = node->Data();
    const bool isProject = node->Text() == QString::fromUtf8(kLineTreeRoot);
    if (!data && !isProject) {
        NavigateInfo(InfoUrl);
        return;
    }
    const bool isTitel = data && data->IsTitel;
    const bool isBouwdeel = isTitel && data->TITEL_NIVO == Session._BouwdeelLevel;
    if (!isTitel) Button3->setEnabled(true);
    if (isBouwdeel) Button6->setEnabled(true);

    WritePlaceholderDocument(_InfoFile, node->Text());
    NavigateInfo(_InfoFile);
}

}  // namespace ramiqo
