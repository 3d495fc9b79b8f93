// Keyboard shortcuts, the visible keyboard focus, and which functions the
// window offers before an estimate is loaded.

#include "main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <initializer_list>

namespace ramiqo {
namespace {

// Whatever has the keyboard focus gets a clear orange rim; the toolkit's own
// hint is too faint on the white and teal bars.
const char* const kFocusStyle =
    "QPushButton:focus, QToolButton:focus { border: 2px solid #e07000; border-radius: 3px; padding: 2px 6px; "
    "background: #fff4e5; }"
    "QLineEdit:focus, QComboBox:focus, QTreeView:focus { border: 2px solid #e07000; }"
    "QCheckBox:focus { background: #fff4e5; }";

}  // namespace

void MainWindow::BuildShortcuts()
{
    const auto add = [this](QAction* action, const QKeySequence& keys, const char* name) {
        if (name) action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    openAction_ = add(new QAction(QStringLiteral("Openen"), this), QKeySequence(Qt::CTRL | Qt::Key_O), "openAction");
    connect(openAction_, &QAction::triggered, this, &MainWindow::ChooseAndOpenFile);
    findAction_ = add(new QAction(QStringLiteral("Zoeken"), this), QKeySequence(Qt::CTRL | Qt::Key_F), "findAction");
    connect(findAction_, &QAction::triggered, this, &MainWindow::FocusSearch);
    publishPdfAction_ = add(new QAction(QStringLiteral("Publiceren naar PDF"), this), QKeySequence(Qt::CTRL | Qt::Key_P), "publishPdfAction");
    connect(publishPdfAction_, &QAction::triggered, this, &MainWindow::PublishProjectPdf);
    // The menu entry itself carries the shortcut, so the menu shows it.
    add(exportWorkbookAction_, QKeySequence(Qt::CTRL | Qt::Key_E), nullptr);
    infoAction_ = add(new QAction(QStringLiteral("Info"), this), QKeySequence(Qt::Key_F1), "infoAction");
    connect(infoAction_, &QAction::triggered, this, &MainWindow::OnInfoClicked);

    openFileButton_->setToolTip(QStringLiteral("Een Cuf bestand openen (Ctrl+O)"));
    searchButton_->setToolTip(QStringLiteral("Zoeken (Enter); volgende resultaat met F3"));
    infoButton_->setToolTip(QStringLiteral("Informatie over Ramiqo (F1)"));
    publishPdfButton_->setToolTip(QStringLiteral("Publiceren naar PDF (Ctrl+P)"));
    centralWidget()->setStyleSheet(QString::fromUtf8(kFocusStyle));
}

void MainWindow::FocusSearch()
{
    searchEdit_->setFocus(Qt::ShortcutFocusReason);
    searchEdit_->selectAll();
}

void MainWindow::EnableEstimateFunctions(bool enabled)
{
    // Nothing to publish, export or copy before an estimate is loaded, nor while one is worked on.
    enabled = enabled && !busy_;
    for (QWidget* w : std::initializer_list<QWidget*>{publishPdfButton_, exportWorkbookButton_, copyProjectButton_}) w->setEnabled(enabled);
    for (QAction* a : {exportWorkbookAction_, copyProjectAction_, publishPdfAction_})
        if (a) a->setEnabled(enabled);
}

}  // namespace ramiqo
