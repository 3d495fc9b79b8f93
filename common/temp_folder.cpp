/*
 * Finds and secures the per-user working folder. TempFolderLocation picks the path from the
 * environment, and PreparePrivateFolder creates or checks it with POSIX calls. GetTempFolder
 * combines both and returns the path with a trailing "/", or an empty text after a refusal.
 */
#include "common/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace common {
namespace {

// Always returns false, so each check can end with a single return; the Dutch message is built
// only when error is given.
bool Refuse(QString* error, const QString& path, const QString& reason) {
    if (error)
        *error = QStringLiteral("De tijdelijke map %1 kan niet veilig worden gebruikt: %2.")
                     .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

}  // namespace

QString TempFolderLocation() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime + QStringLiteral("/Ramiqo"));
    QString base = qEnvironmentVariable("TMPDIR");
    // A relative TMPDIR is ignored. Example: with uid 1000 and no usable runtime folder, the
    // result is /tmp/ramiqo-1000.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QStringLiteral("/tmp");
    return QDir::cleanPath(base + QStringLiteral("/ramiqo-") + QString::number(getuid()));
}

bool PreparePrivateFolder(const QString& path, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // lstat does not follow symbolic links, so a link standing in for the folder is seen as a
    // link, not as its target.
    if (lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT)
            return Refuse(error, path, QStringLiteral("de map kan niet worden gelezen"));
        // mkdir is atomic: if someone else wins the race, the checks below judge their folder.
        if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return Refuse(error, path, QStringLiteral("de map kan niet worden aangemaakt"));
        if (lstat(native.constData(), &info) != 0)
            return Refuse(error, path, QStringLiteral("de map kan niet worden aangemaakt"));
    }
    if (S_ISLNK(info.st_mode))
        return Refuse(error, path, QStringLiteral("het is een symbolische koppeling"));
    if (!S_ISDIR(info.st_mode))
        return Refuse(error, path, QStringLiteral("het is geen map"));
    if (info.st_uid != geteuid())
        return Refuse(error, path, QStringLiteral("de map is van een andere gebruiker"));
    // Example: mode 0775 carries the group write bit and is refused; 0755 passes here and is
    // narrowed to 0700 below.
    if ((info.st_mode & 0022) != 0)
        return Refuse(error, path, QStringLiteral("andere gebruikers kunnen in de map schrijven"));
    if ((info.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0)
        return Refuse(error, path, QStringLiteral("de rechten van de map kunnen niet worden beperkt"));
    return true;
}

QString GetTempFolder(QString* error) {
    const QString path = TempFolderLocation();
    if (!PreparePrivateFolder(path, error))
        return QString();
    // The "/" is appended only on success, so a refusal still returns an empty text.
    return path + QLatin1Char('/');
}

}  // namespace common
