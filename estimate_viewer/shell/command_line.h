#pragma once
// Reading Ramiqo's command line: the CUFFILE and OSFCUFFILE keys another
// program uses to hand the viewer an estimate.

#include <QString>
#include <QStringList>

namespace ramiqo {

// The value of `key` inside `text`, empty when the key does not occur. Keys are
// matched ignoring the case of a-z and of a few accented letters.
QString GetKeyValue(QString key, QString text);

struct CommandLine {
    bool externalCaller = false;  // started by another program with an existing file
    bool commentLayout = false;   // ... through the OSFCUFFILE key: the project document in its comment layout
    QString startFile;        // absolute path, empty when no parameter named a file
};

// A parameter that is itself the path (or file:// address) of an existing
// file, as the desktop hands it; empty otherwise.
QString PlainFileParameter(const QString& parameter);

// Examines every parameter (without the program name) in order; the last one
// naming an existing file wins, whether through CUFFILE= or as a plain path.
// Parameters naming no file are ignored.
CommandLine ReadCommandLine(const QStringList& parameters);

}  // namespace ramiqo
