#pragma once
// The user's private working folder, shared by both programs: working files, control files
// from other programs and the browser profiles live there.
//
// Where it is: $XDG_RUNTIME_DIR/Ramiqo/ when XDG_RUNTIME_DIR names an existing folder,
// otherwise <system temporary folder>/ramiqo-<uid>/ (the system temporary folder is $TMPDIR,
// else /tmp). A shared /tmp itself would let other local users read the documents or plant
// working and control files, so the folder is the user's own, mode 0700.

#include <QString>

namespace common {

// Path of the private folder, ending with "/" so callers append file names directly.
// Creates it (mode 0700) when missing. Returns an empty text when the folder cannot be used
// safely (a symbolic link, not a folder, owned by someone else, writable by others, cannot
// be created); then *error (when given) holds a Dutch message the caller can show.
QString GetTempFolder(QString* error = nullptr);

// The folder GetTempFolder would use, without creating or checking it (no trailing "/").
QString TempFolderLocation();

// Makes sure `path` is a real folder owned by the current user that nobody else can enter,
// creating it with mode 0700 when missing. A folder of ours with only read or enter rights
// for others is tightened to 0700; one that others could write into is refused, as files
// may already have been planted in it. On refusal returns false and fills *error.
bool PreparePrivateFolder(const QString& path, QString* error = nullptr);

}  // namespace common
