/*
 * Thin wrappers for the window's message boxes, the file dialog and opening a link. They keep the
 * dialog captions and button texts in one place.
 */
#include "ui_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace ramiqo::ui {

void ShowMessage(QWidget* owner, const QString& text)
{
    QMessageBox::information(owner, QStringLiteral("Ramiqo"), text);
}

bool AskDoorgaan(QWidget* owner, const QString& caption, const QString& text)
{
    // Yes and No are only relabelled. Any result other than Yes, such as closing the box, gives
    // false.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Doorgaan"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Annuleren"));
    return box.exec() == QMessageBox::Yes;
}

QString OpenXmlFile(QWidget* owner, const QString& startFolder)
{
    // The filter lists only .xml files.
    return QFileDialog::getOpenFileName(owner, QString(), startFolder, QStringLiteral("xml files (*.xml)"));
}

void OpenInDefaultBrowser(const QUrl& url)
{
    // Whether the browser could be opened is not checked.
    QDesktopServices::openUrl(url);
}

}  // namespace ramiqo::ui
