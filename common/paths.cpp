/*
 * Resolves the program's, the user's and the companion files' folders, using QCoreApplication and
 * QStandardPaths where they can answer.
 */
#include "common/paths.h"

#include "common/temp_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace common {

QString ProgramFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists, ask the kernel.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

QString CompanionFile(const QString& name, const QString& programFolder) {
    const QDir folder(programFolder);
    // The installed folders relative to the installed programs, set by the build.
    for (const char* relative : {".", RAMIQO_COMPANION_LIBEXEC, RAMIQO_COMPANION_DATA}) {
        // cleanPath folds the "." entry away, so the first candidate reads as programFolder/name.
        const QString candidate = QDir::cleanPath(folder.filePath(QString::fromUtf8(relative) + u'/' + name));
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return folder.filePath(name);
}

QString DocumentsFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return QDir::cleanPath(docs);
    // The temporary location is returned as a path only; it is neither created nor checked here.
    return TempFolderLocation();
}

QString ConfigFolder() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString LocalDataFolder() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

}  // namespace common
