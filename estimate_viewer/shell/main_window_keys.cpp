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

void TMainForm::BuildShortcuts()
{
    const auto add = [this](QAction* action, const QKeySequence& keys) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    OpenAction = add(new QAction(QStringLiteral("Openen"), this), QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(OpenAction, &QAction::triggered, this, &TMainForm::SelectXML);
    FindAction = add(new QAction(QStringLiteral("Zoeken"), this), QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(FindAction, &QAction::triggered, this, &TMainForm::FocusSearch);
    PdfAction = add(new QAction(QStringLiteral("Publiceren naar PDF"), this), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(PdfAction, &QAction::triggered, this, &TMainForm::Button11Click);
    // The menu entry itself carries the shortcut, so the menu shows it.
    ExcelAction = add(ExportnaarExcel1, QKeySequence(Qt::CTRL | Qt::Key_E));
    InfoAction = add(new QAction(QStringLiteral("Info"), this), QKeySequence(Qt::Key_F1));
    connect(InfoAction, &QAction::triggered, this, &TMainForm::Button7Click);

    Button1->setToolTip(QStringLiteral("Een Cuf bestand openen (Ctrl+O)"));
    Button2->setToolTip(QStringLiteral("Zoeken (Enter); volgende resultaat met F3"));
    Button7->setToolTip(QStringLiteral("Informatie over Ramiqo (F1)"));
    Button11->setToolTip(QStringLiteral("Publiceren naar PDF (Ctrl+P)"));
    centralWidget()->setStyleSheet(QString::fromUtf8(kFocusStyle));
}

void TMainForm::FocusSearch()
{
    Edit2->setFocus(Qt::ShortcutFocusReason);
    Edit2->selectAll();
}

void TMainForm::EnableEstimateFunctions(bool enabled)
{
    // Nothing to publish, export or copy before an estimate is loaded, nor while one is worked on.
    enabled = enabled && !busy_;
    for (QWidget* w : std::initializer_list<QWidget*>{Button11, Button8, Button5}) w->setEnabled(enabled);
    for (QAction* a : {ExportnaarExcel1, Kopirenproject1, PdfAction})
        if (a) a->setEnabled(enabled);
}

}  // namespace ramiqo
