// Opening estimates the way a desktop user does: the open dialog, a dropped
// file, "Recente bestanden" and a file handed over by a second start.

#include "main_window.h"

#include "common/paths.h"
#include "navigation.h"
#include "recent_files.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

namespace ramiqo {
namespace {

constexpr int kRetryWhileBusyMs = 500;

// The first local file among dropped addresses; empty when there is none.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isFile()) return info.absoluteFilePath();
    }
    return {};
}

}  // namespace

QString MainWindow::OpenDialogFolder() const
{
    // The demo beside the program is nobody's working folder.
    const bool demo = session_.CurrentFile() == common::CompanionFile(QStringLiteral("ZIDErez.xml"), programFolder_);
    if (!session_.CurrentFile().isEmpty() && !demo) {
        const QFileInfo current(session_.CurrentFile());
        if (current.absoluteDir().exists()) return current.absolutePath();
    }
    // The desktop's documents folder (XDG_DOCUMENTS_DIR, as `xdg-user-dir DOCUMENTS` gives it),
    // else home; never the private temporary folder, where nobody keeps estimates.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QDir::cleanPath(documents);
    return QDir::homePath();
}

void MainWindow::OpenFile(const QString& path)
{
    if (busy_) {
        // A file handed over while another is read opens right after it.
        QTimer::singleShot(kRetryWhileBusyMs, this, [this, path] { OpenFile(path); });
        return;
    }
    ClearTrees();
    ForgetElement();
    ShowInInfoPanel(addresses_.infoUrl);
    session_.SetCurrentFile(QFileInfo(path).absoluteFilePath());
    fileEdit_->setText(session_.CurrentFile());
    LoadDisplayPass();
    SelectLevelAfterLoad();
    if (!session_.CurrentFile().isEmpty() && QFileInfo(session_.CurrentFile()).isFile()) {
        BuildChapterTree();
        ShowDocument();
    }
}

void MainWindow::BuildRecentFiles()
{
    recentFilesList_ = QFileInfo(settingsFile_).absoluteDir().filePath(QString::fromUtf8(kRecentFilesName));
    recentFiles_ = LoadRecentFiles(recentFilesList_);
    recentFilesMenu_ = new QMenu(QStringLiteral("Recente bestanden"), this);
    recentFilesMenu_->setObjectName(QStringLiteral("recentFilesMenu"));
    recentFilesButton_->setMenu(recentFilesMenu_);
    connect(recentFilesMenu_, &QMenu::aboutToShow, this, &MainWindow::FillRecentFilesMenu);
}

void MainWindow::FillRecentFilesMenu()
{
    recentFilesMenu_->clear();
    recentFilesMenu_->addSection(QStringLiteral("Recente bestanden"));
    int shown = 0;
    for (const QString& file : recentFiles_) {
        if (!QFileInfo(file).isFile()) continue;  // moved or deleted since
        ++shown;
        QAction* action = recentFilesMenu_->addAction(
            QStringLiteral("&%1  %2").arg(shown).arg(QDir::toNativeSeparators(file)));
        action->setData(file);
        action->setEnabled(!busy_);
        connect(action, &QAction::triggered, this, [this, file] { OpenFile(file); });
    }
    if (shown == 0) recentFilesMenu_->addAction(QStringLiteral("Geen recente bestanden"))->setEnabled(false);
}

void MainWindow::RememberFile(const QString& path)
{
    if (path.isEmpty()) return;
    recentFiles_ = WithRecentFile(recentFiles_, path);
    SaveRecentFiles(recentFilesList_, recentFiles_);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!busy_ && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // Opened after the drop has ended, so the desktop does not wait for the pass.
    QTimer::singleShot(0, this, [this, file] { OpenFile(file); });
}

}  // namespace ramiqo
