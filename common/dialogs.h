#pragma once
// The one dialog layer of both programs. Every message box, question, file dialog and
// "open with the default program" goes through here, so tests can install a handler that
// records each one and answers it without a modal window ever blocking.

#include <QMessageBox>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace common {

struct DialogButton {
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString caption;  // empty: the standard caption
};

// One message as the user sees it.
struct MessageRequest {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<DialogButton> buttons;  // in the order the captions were assigned
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // NoButton: none marked
    Qt::LayoutDirection direction = Qt::LeftToRight;

    bool operator==(const MessageRequest&) const = default;
};
inline bool operator==(const DialogButton& a, const DialogButton& b) {
    return a.button == b.button && a.caption == b.caption;
}

// Shows the message modally and returns the button that closed it (NoButton when the box
// was closed another way).
QMessageBox::StandardButton ShowMessage(QWidget* parent, const MessageRequest& request);

// Plain information box with an OK button; the caption defaults to the program's name.
void ShowInformation(QWidget* parent, const QString& text, const QString& caption = QString());
// Warning with an exclamation icon and an OK button, captioned "Waarschuwing" by default.
void ShowWarning(QWidget* parent, const QString& text,
                 const QString& caption = QStringLiteral("Waarschuwing"));
// Error report with an OK button, naming the error; the caption defaults to the program's name.
void ShowError(QWidget* parent, const QString& text, const QString& caption = QString());

// The real widget for a request (buttons captioned, no default button unless one is given).
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request, QWidget* parent);

enum class FileDialogKind { Open, Save };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString start;      // folder or file name the dialog starts at; empty: where the system puts it
    QString filter;     // as the programs write it: "xml files (*.xml)|*.xml"
    QString qtFilter;   // the same in the toolkit's form: "xml files (*.xml)"
    bool confirmOverwrite = true;  // save only: ask before replacing an existing file
};

// Chosen file path, or empty when cancelled.
QString AskOpenFileName(QWidget* parent, const QString& filter, const QString& start = QString(),
                        const QString& caption = QString());
QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& start = QString(),
                        const QString& caption = QString(), bool confirmOverwrite = true);

// "desc|pattern|desc|pattern" to "desc (pattern);;desc (pattern)"; several patterns in one
// entry are separated by ";" in the input and by blanks in the result.
QString ToQtFilter(const QString& filter);

// Opens an address or local file with the desktop's default program. False
// when it could not be started, or when the desktop names no program for a
// local file.
bool OpenWithDefaultProgram(const QUrl& url);

struct DialogHandlers {
    std::function<QMessageBox::StandardButton(const MessageRequest&)> message;
    std::function<QString(const FileRequest&)> file;
    std::function<bool(const QUrl&)> openUrl;
};

// Installs handlers (an empty one means the real dialog) and returns the previous set.
DialogHandlers SetDialogHandlers(DialogHandlers handlers);

// For tests: while it lives, records every message, file question and opened address and
// answers them from the queues. Unqueued messages answer `defaultAnswer`, unqueued file
// questions are cancelled (empty name).
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    std::vector<MessageRequest> messages;
    std::vector<FileRequest> fileRequests;
    std::vector<QUrl> openedUrls;

    std::deque<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::NoButton;
    std::deque<QString> fileAnswers;
    bool openUrlResult = true;

private:
    DialogHandlers previous_;
};

}  // namespace common
