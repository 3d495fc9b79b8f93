/*
 * Routes every message box, file question and default-program launch through one process-wide set
 * of DialogHandlers. Each entry point first calls the installed handler. If there is none and the
 * platform is offscreen or minimal, it logs a warning and returns an empty answer. Only otherwise
 * does it show the real widget. ShowInformation, ShowWarning and ShowError build an OK-only
 * MessageRequest for ShowMessage. The file questions fill a FileRequest whose toolkit filter is
 * made by ToQtFilter before any handler sees it. DialogRecorder installs its handlers in its
 * constructor and puts the previous set back in its destructor.
 */
#include "common/dialogs.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QtGlobal>

namespace common {
namespace {

// A function-local static, so the set exists on first use; a member left empty means the real
// dialog for that kind.
DialogHandlers& Handlers() {
    static DialogHandlers handlers;
    return handlers;
}

// Without a screen nobody can answer a modal dialog; a test that forgot to install a
// recorder must fail, not hang.
bool Headless() {
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

// The desktop's answer to "which program opens this file?". The opener
// starts happily without one and the user would see nothing at all, so a
// file nobody opens is reported to the caller instead. When the desktop
// cannot be asked, the opener is left to try.
QString AskDesktopMime(const QStringList& arguments) {
    // Runs xdg-mime synchronously with a three-second limit. A timeout, crash or non-zero exit
    // gives "?", so callers can tell a desktop that could not be asked from one that answered with
    // nothing.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), arguments);
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return QStringLiteral("?");
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

bool HasDefaultProgram(const QString& file) {
    const QString type = AskDesktopMime({QStringLiteral("query"), QStringLiteral("filetype"), file});
    // When the filetype query cannot be run, the file is let through and the opener decides.
    if (type == QLatin1String("?"))
        return true;
    // An empty type means the desktop answered but knows no type, so no program can be named.
    if (type.isEmpty())
        return false;
    // A failing default query also gives "?", which is not empty, so that case too leaves the
    // opener to try; only an empty answer means no program.
    return !AskDesktopMime({QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}

// An explicit caption wins; an empty one falls back to the display name, and when that is unset to
// the application name.
QString ProgramCaption(const QString& caption) {
    if (!caption.isEmpty())
        return caption;
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// A single OK button with its standard caption, also marked default so it is the one Enter
// activates.
MessageRequest OkBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.buttons = {{QMessageBox::Ok, QString()}};
    request.defaultButton = QMessageBox::Ok;
    return request;
}

QString AskFileName(QWidget* parent, FileRequest request) {
    // The toolkit filter is filled before the handler branch, so a recorded FileRequest carries
    // both filter forms.
    request.qtFilter = ToQtFilter(request.filter);
    if (Handlers().file)
        return Handlers().file(request);
    if (Headless()) {
        qWarning("file dialog without a screen, cancelled: %s", qPrintable(request.caption));
        return QString();
    }
    // confirmOverwrite only matters for Save; the Open branch returns before it is read.
    if (request.kind == FileDialogKind::Open)
        return QFileDialog::getOpenFileName(parent, request.caption, request.start, request.qtFilter);
    QFileDialog::Options options;
    if (!request.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(parent, request.caption, request.start, request.qtFilter,
                                        nullptr, options);
}

}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.caption);
    box->setText(request.text);
    box->setIcon(request.icon);
    box->setLayoutDirection(request.direction);
    for (const DialogButton& b : request.buttons) {
        // addButton gives null for a value that is no single standard button; such an entry is
        // skipped and so can never be the default.
        QPushButton* button = box->addButton(b.button);
        if (!button)
            continue;
        if (!b.caption.isEmpty())
            button->setText(b.caption);
        // Dialog buttons become the default when focused; only the one asked for may be.
        button->setAutoDefault(false);
        button->setDefault(false);
        // The default is set after both flags are cleared, so the requested button keeps the mark.
        if (b.button == request.defaultButton)
            box->setDefaultButton(button);
    }
    return box;
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, const MessageRequest& request) {
    if (Handlers().message)
        return Handlers().message(request);
    if (Headless()) {
        qWarning("message without a screen, not shown: %s: %s", qPrintable(request.caption),
                 qPrintable(request.text));
        return QMessageBox::NoButton;
    }
    // The unique_ptr deletes the box when ShowMessage returns, after the clicked button has been
    // read.
    const auto box = BuildMessageBox(request, parent);
    box->exec();
    // Each button was created from its standard value, so replacing its caption does not stop
    // standardButton from mapping it back.
    return box->standardButton(box->clickedButton());
}

void ShowInformation(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, OkBox(QMessageBox::Information, ProgramCaption(caption), text));
}

void ShowWarning(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, OkBox(QMessageBox::Warning, caption, text));
}

void ShowError(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, OkBox(QMessageBox::Critical, ProgramCaption(caption), text));
}

// Splits on every "|" and takes the parts in pairs, description then patterns. Example:
// "Pictures|*.png; *.jpg" gives "Pictures (*.png *.jpg)", while "xml files (*.xml)|*.xml" stays
// "xml files (*.xml)".
QString ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        if (i + 1 < parts.size())
            for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts))
                patterns << p.trimmed();
        // A trailing description without a pattern part, or with only empty patterns, is kept
        // bare; an entry with neither is dropped.
        if (patterns.isEmpty()) {
            if (!description.isEmpty())
                entries << description;
            continue;
        }
        // The toolkit takes the patterns from the last parentheses of an entry, so a
        // description that already ends with exactly these patterns is kept as it is.
        const QString tail = QStringLiteral("(") + patterns.join(u' ') + QStringLiteral(")");
        if (description.endsWith(tail))
            entries << description;
        else
            entries << (description.isEmpty() ? tail : description + u' ' + tail);
    }
    return entries.join(QStringLiteral(";;"));
}

QString AskOpenFileName(QWidget* parent, const QString& filter, const QString& start,
                        const QString& caption) {
    FileRequest request;
    request.kind = FileDialogKind::Open;
    request.caption = caption;
    request.start = start;
    request.filter = filter;
    return AskFileName(parent, request);
}

QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& start,
                        const QString& caption, bool confirmOverwrite) {
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.caption = caption;
    request.start = start;
    request.filter = filter;
    request.confirmOverwrite = confirmOverwrite;
    return AskFileName(parent, request);
}

bool OpenWithDefaultProgram(const QUrl& url) {
    if (Handlers().openUrl)
        return Handlers().openUrl(url);
    if (Headless()) {
        qWarning("not opened without a screen: %s", qPrintable(url.toString()));
        return false;
    }
    // Only an existing regular local file is checked with xdg-mime; remote addresses and folders
    // go straight to the desktop services.
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() && !HasDefaultProgram(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

DialogHandlers SetDialogHandlers(DialogHandlers handlers) {
    // The current set is moved out before the new one is moved in, so the caller gets it back
    // whole and can reinstall it; nested installs undo in reverse order.
    DialogHandlers previous = std::move(Handlers());
    Handlers() = std::move(handlers);
    return previous;
}

// The handlers capture this, so the recorder must stay at one address for as long as its handlers
// are installed.
DialogRecorder::DialogRecorder() {
    DialogHandlers h;
    // Every request is recorded first, then answered from the queue, and from defaultAnswer once
    // the queue is empty.
    h.message = [this](const MessageRequest& r) {
        messages.push_back(r);
        if (answers.empty())
            return defaultAnswer;
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    };
    h.file = [this](const FileRequest& r) {
        fileRequests.push_back(r);
        if (fileAnswers.empty())
            return QString();
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    };
    h.openUrl = [this](const QUrl& url) {
        openedUrls.push_back(url);
        return openUrlResult;
    };
    previous_ = SetDialogHandlers(std::move(h));
}

// Puts back whatever was installed before this recorder, so recorders must end in reverse order of
// creation for the original set to return.
DialogRecorder::~DialogRecorder() { SetDialogHandlers(std::move(previous_)); }

}  // namespace common
