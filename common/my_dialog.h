#pragma once
// A message dialog whose buttons carry the program's own captions ("Doorgaan", "Annuleren").

#include "common/dialogs.h"

#include <QStringList>

namespace common {

// The dialog built but not shown: show it with ShowMessage. Captions go to the buttons of
// `Buttons` in the fixed order yes, no, ok, cancel, abort, retry, ignore, no-to-all,
// yes-to-all, help, close (then the remaining standard buttons), first text to first
// button. A count that differs throws std::invalid_argument with
// "DlgButtons and Buttons params should have the same count".
// `DefultButton` is marked as default only when it is among `Buttons`.
MessageRequest MyDialog(const QString& DlgCaption, const QString& DlgText,
                        const QStringList& DlgButtons, QMessageBox::Icon DlgType,
                        QMessageBox::StandardButtons Buttons, Qt::LayoutDirection BidiMode,
                        QMessageBox::StandardButton DefultButton);

// The question both programs ask: question icon, yes "Doorgaan" and no "Annuleren", no
// default button, left to right. True when the user chose "Doorgaan".
bool AskDoorgaan(QWidget* parent, const QString& caption, const QString& text);

}  // namespace common
