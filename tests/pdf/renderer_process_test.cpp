// Following the renderer from the window: stand-in renderers (small shell scripts) that
// report progress, hang, die or heed a stop request.

#include "estimate_viewer/documents/pdf_publication.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ramiqo {
namespace {

struct ProcessCase {
    const char* name;
    const char* script;  // body of the stand-in renderer
    bool askStop;        // "Annuleren" is pressed half a second in
    RendererOutcome::End end;
    const char* messagePart;
    std::vector<std::pair<qint64, qint64>> progress;
};

class RendererProcess : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(RendererProcess, EndsAsTheRendererDid)
{
    const ProcessCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("ramiqo-pdf"));
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    PdfRendererProcess renderer;
    renderer.silenceLimitMs = 1500;
    std::vector<std::pair<qint64, qint64>> seen;
    renderer.onProgress = [&](qint64 done, qint64 total) { seen.emplace_back(done, total); };
    if (c.askStop)
        QTimer::singleShot(500, [&] { renderer.Stop(); });
    QElapsedTimer clock;
    clock.start();
    const RendererOutcome outcome = renderer.Run(program, QStringLiteral("-O Landscape \"a b.html\" \"uit.pdf\""));
    // Every way of ending is noticed well before the silence limit plus the stop grace.
    EXPECT_LT(clock.elapsed(), 3500);
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.messagePart))) << outcome.message.toStdString();
    EXPECT_EQ(seen, c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererProcess,
    ::testing::Values(
        ProcessCase{"ReportsProgress", "echo 'progress 0 120'; echo alive; echo 'progress 60 120'; echo 'progress 120 120'",
                    false, RendererOutcome::End::Ended, "", {{0, 120}, {60, 120}, {120, 120}}},
        ProcessCase{"FailsWithItsOwnMessage", "echo 'Het document is niet te lezen: a b.html' >&2; exit 1", false,
                    RendererOutcome::End::Failed, "Het document is niet te lezen", {}},
        ProcessCase{"Dies", "echo 'progress 0 9'; kill -KILL $$", false, RendererOutcome::End::Failed,
                    "onverwacht gestopt", {{0, 9}}},
        ProcessCase{"StopsAnswering", "echo 'progress 0 9'; exec sleep 30", false, RendererOutcome::End::Failed,
                    "reageerde niet meer", {{0, 9}}},
        // Heeds the request: reads "stop" and ends.
        ProcessCase{"StopsOnRequest", "while read line; do [ \"$line\" = stop ] && exit 3; done", true,
                    RendererOutcome::End::Cancelled, "", {}},
        // Deaf to the request: ended a second later all the same.
        ProcessCase{"EndedWhenItIgnoresTheStop", "exec sleep 30", true, RendererOutcome::End::Cancelled, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RendererProcessStart, MissingProgramIsAFailureWithAMessage)
{
    PdfRendererProcess renderer;
    const RendererOutcome outcome = renderer.Run(QStringLiteral("/geen/map/ramiqo-pdf"), QStringLiteral("a.html b.pdf"));
    EXPECT_EQ(outcome.end, RendererOutcome::End::Failed);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("kon niet gestart worden")));
}

}  // namespace
}  // namespace ramiqo
