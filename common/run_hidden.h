#pragma once
// Starting another program without a window and waiting for it while the window stays alive.

#include <QString>

class QWidget;

namespace common {

// Starts `program` with `parameters` (one text, split like a shell command line; empty: no
// arguments) and waits, processing events, until it ends, the `owner` window is closed or
// hidden, or the application is asked to quit. A program that cannot be started returns at
// once without a message; the caller checks the program's output. A program still running
// when the wait is given up is ended, so it cannot outlive the window. The exit code is
// not passed on.
void RunHiddenAndWait(QWidget* owner, const QString& program, const QString& parameters);

}  // namespace common
