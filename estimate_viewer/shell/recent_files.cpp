/*
 * Keeps the most recently opened estimates in a plain text file. Loading drops blank lines and
 * repeats and stops at kRecentFileCount. Saving replaces the file in one step. WithRecentFile only
 * builds the new list and writes nothing.
 */
#include "recent_files.h"

#include <QFile>
#include <QSaveFile>

namespace ramiqo {

QStringList LoadRecentFiles(const QString& listFile)
{
    QFile file(listFile);
    // A missing or unreadable file gives an empty list.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList files;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming also strips a carriage return, so CRLF files give the same paths.
        const QString path = QString::fromUtf8(line).trimmed();
        if (path.isEmpty() || files.contains(path)) continue;
        files.append(path);
        if (files.size() == kRecentFileCount) break;
    }
    return files;
}

bool SaveRecentFiles(const QString& listFile, const QStringList& files)
{
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // leaves the old list in place.
    QSaveFile file(listFile);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QString& path : files) file.write(path.toUtf8() + '\n');
    return file.commit();
}

QStringList WithRecentFile(QStringList files, const QString& path)
{
    // Example: [a, b, c] with b gives [b, a, c]. With eight entries and a new path, the last entry
    // is dropped.
    if (path.isEmpty()) return files;
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount) files.removeLast();
    return files;
}

}  // namespace ramiqo
