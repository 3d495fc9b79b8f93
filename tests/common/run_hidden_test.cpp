/*
 * Checks RunHiddenAndWait, which starts a program with a parameter string and returns once that
 * program ends. The tests time each call. A script proves the wait and how quoted parameters are
 * split, and a program that cannot start must return quickly. Timers must keep firing during the
 * wait, and a quit event or closing the owner window must end it early.
 */
#include "common/run_hidden.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

qint64 TimedRun(QWidget* owner, const QString& program, const QString& parameters) {
    QElapsedTimer clock;
    clock.start();
    common::RunHiddenAndWait(owner, program, parameters);
    return clock.elapsed();
}

TEST(RunHiddenAndWait, WaitsForTheProgramAndPassesParameters) {
    QTemporaryDir dir;
    const QString script = dir.filePath("tool.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script sleeps, then writes each argument followed by a bar into a file beside itself, so
    // the split can be read back.
    f.write("#!/bin/sh\nsleep 0.3\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A quoted parameter with a blank reaches the program as one argument.
    const qint64 ms = TimedRun(nullptr, script, "\"page 1.html\" --landscape");
    // The threshold is 250 ms against the 300 ms sleep, which still shows the call waited.
    EXPECT_GE(ms, 250);
    QFile args(dir.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "page 1.html|--landscape|");
}

TEST(RunHiddenAndWait, ProgramThatCannotStartReturnsAtOnce) {
    EXPECT_LT(TimedRun(nullptr, "/nonexistent/tool", "a b"), 1000);
    EXPECT_LT(TimedRun(nullptr, "", ""), 1000);
}

TEST(RunHiddenAndWait, TimersRunDuringTheWait) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    TimedRun(nullptr, "sleep", "0.4");
    // At 20 ms intervals, a 0.4 s wait gives about 20 ticks. Requiring 5 only proves that events
    // were processed during the wait.
    EXPECT_GE(ticks, 5);
}

TEST(RunHiddenAndWait, QuitRequestEndsTheWaitForAProgramThatNeverEnds) {
    // The quit event is posted while "sleep 30" runs. Returning within 5 s shows the wait stopped
    // without waiting for the program to end.
    QTimer::singleShot(200, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    EXPECT_LT(TimedRun(nullptr, "sleep", "30"), 5000);
}

TEST(RunHiddenAndWait, ClosingTheOwnerWindowEndsTheWait) {
    QWidget owner;
    owner.show();
    QTimer::singleShot(200, &owner, [&] { owner.close(); });
    EXPECT_LT(TimedRun(&owner, "sleep", "30"), 5000);
}

}  // namespace
