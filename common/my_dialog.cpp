/*
 * Turns a caption list and a set of standard-button flags into a MessageRequest without showing
 * it. AskDoorgaan builds its two-button question this way and passes the result to ShowMessage.
 */
#include "common/my_dialog.h"

#include <stdexcept>

namespace common {
namespace {

// Fixes which flag takes which caption. Example: Yes|No with {"Doorgaan", "Annuleren"} gives Yes
// "Doorgaan" and No "Annuleren", whatever order the flags were written in. Flags outside this
// table get no button.
constexpr QMessageBox::StandardButton kCaptionOrder[] = {
    QMessageBox::Yes,      QMessageBox::No,       QMessageBox::Ok,      QMessageBox::Cancel,
    QMessageBox::Abort,    QMessageBox::Retry,    QMessageBox::Ignore,  QMessageBox::NoToAll,
    QMessageBox::YesToAll, QMessageBox::Help,     QMessageBox::Close,   QMessageBox::Save,
    QMessageBox::SaveAll,  QMessageBox::Open,     QMessageBox::Discard, QMessageBox::Apply,
    QMessageBox::Reset,    QMessageBox::RestoreDefaults,
};

}  // namespace

MessageRequest MyDialog(const QString& DlgCaption, const QString& DlgText,
                        const QStringList& DlgButtons, QMessageBox::Icon DlgType,
                        QMessageBox::StandardButtons Buttons, Qt::LayoutDirection BidiMode,
                        QMessageBox::StandardButton DefultButton) {
    MessageRequest request;
    request.caption = DlgCaption;
    request.text = DlgText;
    request.icon = DlgType;
    request.direction = BidiMode;
    for (QMessageBox::StandardButton b : kCaptionOrder)
        if (Buttons.testFlag(b))
            request.buttons.push_back({b, QString()});
    // The count is compared after collecting, so a flag outside the table leaves one caption too
    // many and throws.
    if (qsizetype(request.buttons.size()) != DlgButtons.size())
        throw std::invalid_argument("DlgButtons and Buttons params should have the same count");
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        request.buttons[i].caption = DlgButtons[qsizetype(i)];
        if (request.buttons[i].button == DefultButton)
            request.defaultButton = DefultButton;
    }
    return request;
}

bool AskDoorgaan(QWidget* parent, const QString& caption, const QString& text) {
    // Ok is not among Yes and No, so the loop in MyDialog marks no default button.
    const MessageRequest request =
        MyDialog(caption, text, {QStringLiteral("Doorgaan"), QStringLiteral("Annuleren")},
                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, Qt::LeftToRight,
                 QMessageBox::Ok);
    return ShowMessage(parent, request) == QMessageBox::Yes;
}

}  // namespace common
