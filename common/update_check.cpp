/*
 * Downloads a small INI control file over HTTP or HTTPS and decides from its rules whether a local
 * program file is older than the one offered. NewVersionAvailable runs the path: a connection
 * check, DownloadControlFile into a temporary file that is renamed into place, decoding with
 * DecodeText, and DecideUpdate, all under one deadline. DecideUpdate parses the text into a
 * ControlFile and tries the rules in order: the offered date against the file's modification time,
 * then numbered file sections when "unconditional" is set, then checksum, size or embedded version
 * record. Folder markers in "localversion" paths are expanded by ReplaceFolderMarkers. One
 * process-wide handler can answer in place of the whole check, and one network manager serves
 * every download.
 */
#include "common/update_check.h"

#include "build_config.h"
#include "common/paths.h"
#include "common/temp_folder.h"
#include "common/text_decoding.h"
#include "common/version.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <map>

namespace common {
namespace {

// ---------------------------------------------------------------------------------------
// The control file

class ControlFile {
public:
    // Keys and section names are stored in lower case; key lines before any header go to the empty
    // section. All three line-end forms split, so "a=1\r\nb=2\rc=3" gives three lines.
    explicit ControlFile(const QString& text) {
        QString section;
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'[')) {
                const qsizetype close = line.indexOf(u']');
                // A header without "]" takes the rest of the line, so "[ Update" and "[Update]"
                // both open section "update"; "[]" opens the empty section.
                section = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed().toLower();
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            // A line without "=" or starting with it has no key and is skipped; the value keeps
            // later signs, so "a=b=c" stores "b=c".
            if (eq <= 0)
                continue;
            // The first of two equal keys counts, as with the system's INI reading.
            values_.emplace(std::make_pair(section, line.left(eq).trimmed().toLower()),
                            line.mid(eq + 1).trimmed());
        }
    }

    QString Text(const QString& section, const QString& key) const {
        // Both parts are lowered, so lookups ignore case; a missing key gives a null string, which
        // callers treat as empty.
        const auto it = values_.find({section.toLower(), key.toLower()});
        return it == values_.end() ? QString() : it->second;
    }

    qint64 Number(const QString& section, const QString& key, qint64 fallback) const {
        bool ok = false;
        // An empty or non-decimal value such as "abc" or "0x10" fails the conversion and yields
        // the fallback.
        const qint64 value = Text(section, key).toLongLong(&ok);
        return ok ? value : fallback;
    }

private:
    // Keyed by the lowered (section, key) pair; emplace leaves an existing entry alone, which is
    // what keeps the first of two equal keys.
    std::map<std::pair<QString, QString>, QString> values_;
};

// ---------------------------------------------------------------------------------------
// The decision rules

const QDateTime& Epoch1980() {
    static const QDateTime moment(QDate(1980, 1, 1), QTime(0, 0));
    return moment;
}

// "dd/mm/yyyy" plus "hh:nn"; an unreadable date is 1 January 1980, an unreadable time adds
// nothing.
QDateTime OfferedMoment(const QString& date, const QString& time) {
    // The day comes first: "5/3/24" is 5 March 2024 after the two-digit year gets 2000 added,
    // while "5/3/124" stays year 124.
    static const QRegularExpression dateRe(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})$"));
    static const QRegularExpression timeRe(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto d = dateRe.match(date.trimmed());
    QDate day;
    if (d.hasMatch()) {
        int year = d.captured(3).toInt();
        if (d.captured(3).size() <= 2)
            year += 2000;
        // An impossible date such as 31/2/2024 makes an invalid QDate and so falls back to 1980.
        day = QDate(year, d.captured(2).toInt(), d.captured(1).toInt());
    }
    if (!day.isValid())
        return Epoch1980();
    QTime clock(0, 0);
    const auto t = timeRe.match(time.trimmed());
    if (t.hasMatch()) {
        // The seconds group is optional; when absent its empty capture reads as 0. An impossible
        // time such as "25:00" keeps midnight.
        const QTime read(t.captured(1).toInt(), t.captured(2).toInt(), t.captured(3).toInt());
        if (read.isValid())
            clock = read;
    }
    return QDateTime(day, clock);
}

// The local file a localversion value names; "X.exe" falls back to "X" when only that exists.
QString LocalFile(const QString& localversion, const FolderMarkers& markers) {
    // With app "/opt/x", "{APP}\prog.exe" becomes "/opt/x/prog.exe"; when that is missing and
    // "/opt/x/prog" is a regular file, the latter is used.
    const QString path = ReplaceFolderMarkers(localversion, markers);
    if (!QFileInfo::exists(path) && path.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        const QString bare = path.left(path.size() - 4);
        if (QFileInfo(bare).isFile())
            return bare;
    }
    return path;
}

QDateTime LocalMoment(const QString& path) {
    const QFileInfo info(path);
    // Because a missing file reads as 1 January 1980, any readable offered date after that counts
    // as newer, while an unreadable offered date (also 1980) never does.
    return info.exists() ? info.lastModified() : Epoch1980();
}

// A local file larger than this is no program of ours; the rules that read it offer nothing.
constexpr qint64 kLargestLocalFile = 512LL * 1024 * 1024;

// Only a regular file of sensible size is read: a device such as /dev/zero never ends, and
// a huge file would hold up the start or fill the memory. A file that reports no size (as
// those under /proc do, some of which never end) holds no program either.
bool FitForReading(const QString& path) {
    const QFileInfo info(path);
    // The size test also rejects an empty regular file, which LocalChecksum handles before calling
    // this.
    return !path.isEmpty() && info.isFile() && info.size() > 0 && info.size() <= kLargestLocalFile;
}

// −1 plus the byte sum, kept as a 32-bit number that wraps as the vendor's published
// checksums do (a program of more than about 8 MB passes 2^31); −1 when the file cannot be
// opened. nullopt when it is there but not fit for reading, or the time is up: no judgement.
std::optional<qint32> LocalChecksum(const QString& path, const QDeadlineTimer& deadline) {
    // A missing file skips both tests below and ends in the failed open, so it sums to −1; an
    // existing directory, device or oversized file gives nullopt instead.
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return -1;  // the sum of no bytes
    if (info.exists() && !FitForReading(path))
        return std::nullopt;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return -1;
    // Starting at all ones makes the result −1 plus the byte sum modulo 2^32: bytes 01 02 give
    // 0xFFFFFFFF + 1 + 2, which wraps to 2.
    quint32 sum = 0xFFFFFFFFu;
    char block[65536];
    // No further than the size seen, should the file grow while it is read.
    for (qint64 left = info.size(); left > 0;) {
        // Checked before each block, so a slow read stops within one 64 KB block of the deadline.
        if (deadline.hasExpired())
            return std::nullopt;
        const qint64 got = file.read(block, std::min<qint64>(left, sizeof block));
        if (got < 0)
            return -1;
        // A file that shrank while being read ends early with the sum of what was read.
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i)
            sum += static_cast<unsigned char>(block[i]);
        left -= got;
    }
    return static_cast<qint32>(sum);
}

// Up to four whole numbers separated by "." (by "," when the text holds a comma).
std::optional<VersionNumbers> ParseOfferedVersion(const QString& text) {
    // "1,2" splits on commas and "2.1" on dots; in a mixed "1.2,3" the part "1.2" is no whole
    // number, so the result is nullopt.
    const QChar separator = text.contains(u',') ? u',' : u'.';
    const QStringList parts = text.trimmed().split(separator);
    if (text.trimmed().isEmpty() || parts.size() > 4)
        return std::nullopt;
    VersionNumbers numbers{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const uint value = parts[i].trimmed().toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return std::nullopt;
        numbers[std::size_t(i)] = std::uint16_t(value);
    }
    return numbers;
}

// The values read from one section; −1 as checksum and 0 or less as size mean the value is absent.
struct Comparison {
    QString newversion;
    qint64 newsize = 0;
    qint32 newchecksum = -1;
    QString localFile;
};

// Only the first present value decides: a checksum hides the size and version, and a size hides
// the version, even when these are also given.
bool ComparisonSaysNewer(const Comparison& c, const QDeadlineTimer& deadline) {
    if (c.newchecksum != -1) {
        const std::optional<qint32> local = LocalChecksum(c.localFile, deadline);
        // A missing local file sums to −1, which differs from any present checksum, so it counts
        // as newer; an unreadable or late sum, or a sum of 0, offers nothing.
        return local && *local != 0 && *local != c.newchecksum;
    }
    if (c.newsize > 0) {
        const QFileInfo info(c.localFile);
        // Any difference counts: an offered 1200 bytes against a local 800 or 1500 both answer
        // true, while a missing file answers false.
        return info.isFile() && info.size() > 0 && info.size() != c.newsize;
    }
    const auto offered = ParseOfferedVersion(c.newversion);
    if (!offered || !FitForReading(c.localFile) || deadline.hasExpired())
        return false;
    // The file was just found regular and at most 512 MB, which bounds what ReadFileVersion reads
    // into memory.
    const auto local = ReadFileVersion(c.localFile);
    if (!offered || !local)
        return false;
    // Lexicographic over major, minor, release, build.
    return *offered > *local;
}

Comparison ReadComparison(const ControlFile& ini, const QString& section, const FolderMarkers& markers) {
    Comparison c;
    c.newversion = ini.Text(section, QStringLiteral("newversion"));
    c.newsize = ini.Number(section, QStringLiteral("newsize"), 0);
    // A value outside 32 bits is no checksum at all, as with the other installations' reading.
    const qint64 checksum = ini.Number(section, QStringLiteral("newchecksum"), -1);
    // 4294967295 lies outside 32 bits and becomes −1 (absent), while a negative value such as −5
    // is kept as a checksum.
    c.newchecksum = checksum >= INT32_MIN && checksum <= INT32_MAX ? qint32(checksum) : -1;
    c.localFile = LocalFile(ini.Text(section, QStringLiteral("localversion")), markers);
    return c;
}

// With both localversion and date, the date rule alone answers, and a missing file is newer
// outright; otherwise the section's comparison values decide.
bool FileEntryNeedsUpdate(const ControlFile& ini, const QString& section, const FolderMarkers& markers,
                          const QDeadlineTimer& deadline) {
    const QString localversion = ini.Text(section, QStringLiteral("localversion"));
    const QString date = ini.Text(section, QStringLiteral("date"));
    if (!localversion.isEmpty() && !date.isEmpty()) {
        const QString path = LocalFile(localversion, markers);
        return !QFileInfo::exists(path) ||
               LocalMoment(path) < OfferedMoment(date, ini.Text(section, QStringLiteral("time")));
    }
    return ComparisonSaysNewer(ReadComparison(ini, section, markers), deadline);
}

// ---------------------------------------------------------------------------------------
// The download

void AppendLog(const QString& logFolder, const QString& line) {
    // Lines are appended as UTF-8 with CRLF ends; a log that cannot be opened is passed over
    // without notice.
    QFile log(QDir(logFolder).filePath(QStringLiteral("WUPDATE.LOG")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((line + QStringLiteral("\r\n")).toUtf8());
}

// The last name part of the address: after the last "/", "\" or "?".
QString LocalName(const QString& address) {
    qsizetype cut = -1;
    for (QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u'?')})
        cut = std::max(cut, address.lastIndexOf(c));
    return address.mid(cut + 1);
}

// The old target is removed first because a rename does not overwrite; isSymLink also catches a
// link whose target is gone, for which exists() is false.
bool PutInPlace(QTemporaryFile& temp, const QString& target, const QString& logFolder) {
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        bool removed = QFile::remove(target);
        if (!removed) {
            // A read-only target may refuse removal; granting the owner read and write lets the
            // second attempt succeed where the folder allows it.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
            removed = QFile::remove(target);
        }
        if (!removed) {
            AppendLog(logFolder, QStringLiteral("Unable to delete file ") + target);
            return false;
        }
    }
    const QString tempPath = temp.fileName();
    if (!temp.rename(target)) {
        AppendLog(logFolder, QStringLiteral("Unable to rename file ") + tempPath + QStringLiteral(" to ") + target);
        return false;
    }
    // After the rename the temporary object names the target, so auto-removal must be turned off
    // or its destructor would delete the control file just placed.
    temp.setAutoRemove(false);
    return true;
}

UpdateCheckHandler& Handler() {
    // One handler for the whole process, set through SetUpdateCheckHandler and read on every
    // check.
    static UpdateCheckHandler handler;
    return handler;
}

QNetworkAccessManager& Network() {
    // Made on first use, so the system proxy setting is switched on before the first request is
    // sent.
    static QNetworkAccessManager* manager = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return new QNetworkAccessManager();  // lives as long as the program
    }();
    return *manager;
}

}  // namespace

FolderMarkers DefaultFolderMarkers() {
    FolderMarkers m;
    m.app = ProgramFolder();
    // Left empty so "{WIN}/x" becomes "/x" on the root folder.
    m.win = QString();  // the root folder without its separator
    m.sys = QString();
    m.tmp = TempFolderLocation();
    m.doc = DocumentsFolder();
    m.pf = qEnvironmentVariable("ProgramFiles");
    if (m.pf.isEmpty())
        m.pf = QStringLiteral(RAMIQO_INSTALL_PREFIX);
    m.lad = LocalDataFolder();
    return m;
}

QString ReplaceFolderMarkers(const QString& value, const FolderMarkers& markers) {
    // A marker is braces with no brace inside: "{app}" gives "APP" after upper-casing, "{}" gives
    // the empty name and so ".", and a lone "{" stays as text.
    static const QRegularExpression marker(QStringLiteral("\\{([^{}]*)\\}"));
    QString result;
    qsizetype last = 0;
    auto it = marker.globalMatch(value);
    while (it.hasNext()) {
        const auto m = it.next();
        result += value.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1).toUpper();
        QString folder = QStringLiteral(".");
        if (name == u"APP") folder = markers.app;
        else if (name == u"WIN") folder = markers.win;
        else if (name == u"SYS") folder = markers.sys;
        else if (name == u"TMP") folder = markers.tmp;
        else if (name == u"DOC") folder = markers.doc;
        else if (name == u"PF") folder = markers.pf;
        else if (name == u"LAD") folder = markers.lad;
        // Trailing separators go so that app "/opt/x/" with "{APP}\bin" gives "/opt/x/bin", not a
        // doubled separator.
        while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
            folder.chop(1);
        result += folder;
        last = m.capturedEnd();
    }
    result += value.mid(last);
    // Runs after substitution, so backslashes inside folder values are turned too.
    result.replace(u'\\', u'/');
    return result;
}

bool DecideUpdate(const QString& controlText, const FolderMarkers& markers) {
    // An endless deadline: only the file size limits bound the reading.
    return DecideUpdate(controlText, markers, QDeadlineTimer(QDeadlineTimer::Forever));
}

bool DecideUpdate(const QString& controlText, const FolderMarkers& markers, const QDeadlineTimer& deadline) {
    const ControlFile ini(controlText);
    const QString update = QStringLiteral("update");

    const QString date = ini.Text(update, QStringLiteral("date"));
    if (!date.isEmpty()) {
        const QString local = LocalFile(ini.Text(update, QStringLiteral("localversion")), markers);
        // An empty localversion expands to an empty path, which reads as 1980, so any later
        // readable date answers true; a date that is not later falls through to the next rules
        // instead of answering false.
        if (LocalMoment(local) < OfferedMoment(date, ini.Text(update, QStringLiteral("time"))))
            return true;
    }

    // Any non-empty value switches to sections [file1] to [fileN], N from [files] count and at
    // most 10000; the [update] comparison is then not used.
    if (!ini.Text(update, QStringLiteral("unconditional")).isEmpty()) {
        const qint64 count = ini.Number(QStringLiteral("files"), QStringLiteral("count"), 0);
        for (qint64 n = 1; n <= count && n <= 10000 && !deadline.hasExpired(); ++n)
            if (FileEntryNeedsUpdate(ini, QStringLiteral("file%1").arg(n), markers, deadline))
                return true;
        return false;
    }

    const Comparison c = ReadComparison(ini, update, markers);
    // Without localversion, or with none of a version, positive size or checksum, there is nothing
    // to compare and the answer is false.
    if (ini.Text(update, QStringLiteral("localversion")).isEmpty() ||
        (c.newversion.isEmpty() && c.newsize <= 0 && c.newchecksum == -1))
        return false;
    return ComparisonSaysNewer(c, deadline);
}

// Interfaces that are down, not running or loopback are passed over; an address counts only when
// it is not loopback, link-local or null.
bool HasNetworkConnection() {
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (!ip.isLoopback() && !ip.isLinkLocal() && !ip.isNull())
                return true;
        }
    }
    return false;
}

std::optional<QString> DownloadControlFile(const QString& address, const QString& folder,
                                           const QString& logFolder, std::chrono::milliseconds timeout) {
    const QUrl url(address);
    const QString name = LocalName(address);
    // The name holds no separator after LocalName, and "." and ".." are refused, so the target is
    // always a file directly in `folder`.
    if (!url.isValid() || name.isEmpty() || name == u"." || name == u".." || folder.isEmpty() ||
        (url.scheme() != u"http" && url.scheme() != u"https"))
        return std::nullopt;
    const QString target = QDir(folder).filePath(name);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TWebUpdate"));
    // Both Qt's own cache and intermediate caches are told to fetch anew, so a control file just
    // changed on the site is seen.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");

    // The temporary file lies in the target's folder, so putting it in place is a rename within
    // one folder.
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral("WUPDXXXXXX.tmp")));
    if (!temp.open())
        return std::nullopt;

    QEventLoop loop;
    QNetworkReply* reply = Network().get(request);
    bool failed = false;
    qint64 received = 0;
    // Runs on each readyRead and once more after the finish; a status of 300 or more, or none,
    // aborts at once, so redirects are not followed and no error page is kept.
    const auto takeBody = [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 || status <= 0) {
            failed = true;
            reply->abort();
            return;
        }
        char block[4096];
        while (!failed && reply->bytesAvailable() > 0) {
            const qint64 got = reply->read(block, sizeof block);
            if (got < 0 || temp.write(block, got) != got)
                failed = true;
            else
                received += got;
        }
    };
    // The loop is the receiver context, so these connections end when the loop does.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, takeBody);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    // The abort also makes the reply finish; the flag tells the time-out apart from an ordinary
    // end.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
        loop.quit();
    });
    deadline.start(timeout);
    // A reply already finished, such as one that failed at once, would never signal again, and
    // exec would then wait for the full time-out.
    if (!reply->isFinished())
        loop.exec();
    // The application may have been told to quit while waiting: give up like on a time-out.
    const bool finished = reply->isFinished();
    // Bytes that arrived after the last readyRead are drained here.
    if (finished && !failed)
        takeBody();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length must match what was written: declared 1200 with 800 received fails. The
    // flush runs only when every earlier test passed.
    const bool ok = finished && !timedOut && !failed && reply->error() == QNetworkReply::NoError &&
                    status > 0 && status < 300 && received > 0 &&
                    (!declared.isValid() || declared.toLongLong() == received) && temp.flush();
    // Disconnecting first keeps the abort below from calling takeBody or quit on locals of this
    // function.
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    if (!finished)
        reply->abort();
    // Deferred deletion, because the reply may still be delivering signals.
    reply->deleteLater();
    if (!ok)
        return std::nullopt;  // the temporary file removes itself
    // Closed before the rename so the written data is on disk under the temporary name.
    temp.close();
    if (!PutInPlace(temp, target, logFolder))
        return std::nullopt;
    return target;
}

UpdateCheckHandler SetUpdateCheckHandler(UpdateCheckHandler handler) {
    // The stored handler is moved out before the new one is moved in, so the caller gets it back
    // intact.
    UpdateCheckHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool NewVersionAvailable(const UpdateCheck& check, bool InitPath) {
    // Any exception, from a test handler or elsewhere, is turned into the silent false answer.
    try {
        if (Handler())
            return Handler()(check);
        // One limit for the whole check: the download and the rules that read local files.
        const QDeadlineTimer deadline(check.timeout);
        if (InitPath)
            QDir::setCurrent(ProgramFolder());
        const bool local = check.address.contains(QStringLiteral("127.0.0.1"));
        if (!local && !(check.connected ? check.connected() : HasNetworkConnection()))
            return false;
        QString folder = check.downloadFolder;
        if (folder.isEmpty())
            folder = GetTempFolder();
        if (folder.isEmpty())
            return false;
        const QString logFolder = check.logFolder.isEmpty() ? DocumentsFolder() : check.logFolder;
        const auto file = DownloadControlFile(check.address, folder, logFolder,
                                              std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        // A download that completes just as the limit passes answers false, without reading the
        // rules.
        if (!file || deadline.hasExpired())
            return false;
        QFile control(*file);
        if (!control.open(QIODevice::ReadOnly))
            return false;
        // Control files may be UTF-8 or the old 8-bit encoding; DecodeText chooses between them.
        return DecideUpdate(DecodeText(control.readAll()), check.markers ? *check.markers : DefaultFolderMarkers(),
                            deadline);
    } catch (...) {
        return false;
    }
}

QString UpdateControlAddress(const QString& programName) {
    return QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/download/") + programName +
           QStringLiteral("_update.INF");
}

QString DownloadsPageAddress() { return QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/downloads"); }

}  // namespace common
