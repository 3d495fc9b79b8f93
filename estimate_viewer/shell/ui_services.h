#pragma once
// The window's few ways of talking to the user and the desktop, in one place
// so that every message goes through the program's dialog layer.

#include <QString>

class QWidget;
class QUrl;

namespace ramiqo::ui {

void ShowMessage(QWidget* owner, const QString& text);
// The "Doorgaan" / "Annuleren" question; true for "Doorgaan".
bool AskDoorgaan(QWidget* owner, const QString& caption, const QString& text);
// Empty when the user cancels.
QString OpenXmlFile(QWidget* owner, const QString& startFolder);
void OpenInDefaultBrowser(const QUrl& url);

}  // namespace ramiqo::ui
