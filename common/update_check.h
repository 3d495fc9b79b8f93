#pragma once
// Whether the vendor's update control file offers a newer version of this program.
//
// The control file is a small INI file. Its "localversion" values name a local file and may
// hold folder markers in braces, matched without regard to case:
//   {APP} folder of the running program      {TMP} the private temporary folder
//   {DOC} the documents folder               {LAD} the local data folder (~/.local/share)
//   {PF}  $ProgramFiles, else the install prefix
//   {WIN}, {SYS} the root folder ("" before the separator that follows)
//   any other marker: "."
// Backslashes in the value are read as folder separators, and a named "X.exe" that does not
// exist is looked for as "X", so control files written for the original platform still point
// at our executables.

#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace common {

struct FolderMarkers {
    QString app, win, sys, tmp, doc, pf, lad;
};

// The folders of this machine and user.
FolderMarkers DefaultFolderMarkers();

// Replaces every marker in `value` and turns backslashes into "/".
QString ReplaceFolderMarkers(const QString& value, const FolderMarkers& markers);

// The answer the control file gives for this installation (the decision rules only, no
// network). `controlText` is the INI text. Local files are read only when they are regular
// files of at most 512 MB; any other file, and a rule still reading when the deadline
// passes, offers nothing.
bool DecideUpdate(const QString& controlText, const FolderMarkers& markers);
bool DecideUpdate(const QString& controlText, const FolderMarkers& markers, const QDeadlineTimer& deadline);

struct UpdateCheck {
    QString address;                   // the control file's address
    QString downloadFolder;            // empty: the private temporary folder
    QString logFolder;                 // where WUPDATE.LOG goes; empty: the documents folder
    std::chrono::milliseconds timeout{15000};  // for the whole check, connection included
    std::function<bool()> connected;   // empty: HasNetworkConnection
    std::optional<FolderMarkers> markers;  // empty: DefaultFolderMarkers()
};

// True when the control file at `check.address` offers a newer version. Every failure (no
// connection, unreachable address, status 300 or higher, short or empty body, time-out, a
// file that cannot be put in place) is silent and answers false. Events keep being
// processed while it waits. `InitPath` true first makes the program's folder the current one.
bool NewVersionAvailable(const UpdateCheck& check, bool InitPath = false);

// Tests of the windows answer the check themselves instead of asking the vendor's site: while
// a handler is set, NewVersionAvailable returns what it says. Returns the previous handler;
// an empty one goes back to the real check.
using UpdateCheckHandler = std::function<bool(const UpdateCheck&)>;
UpdateCheckHandler SetUpdateCheckHandler(UpdateCheckHandler handler);

// A network interface other than loopback is up with a routable address.
bool HasNetworkConnection();

// Downloads `address` into `folder` under the address's last name part, through a "WUPD"
// temporary file. Returns the path of the control file, or nullopt on any failure.
std::optional<QString> DownloadControlFile(const QString& address, const QString& folder,
                                           const QString& logFolder,
                                           std::chrono::milliseconds timeout);

// The fixed addresses on the vendor's site.
QString UpdateControlAddress(const QString& programName);  // .../download/<name>_update.INF
QString DownloadsPageAddress();                            // .../downloads

}  // namespace common
