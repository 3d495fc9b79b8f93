/*
 * Tests WaitWindow on its own under a plain owner widget: how SetProgress turns qint64 counts into
 * the bar's maximum and value, and how the "Annuleren" button gives a single cancel request that
 * SetCancellable re-arms for the next run.
 */
#include "wait_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

// The done and total values are passed to SetProgress, and maximum and value are what the bar must
// then show.
struct ProgressCase {
    const char* name;
    qint64 done;
    qint64 total;
    int maximum;  // 0: a busy bar
    int value;
};

class WaitFormProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(WaitFormProgress, BarShowsHowFarTheWorkIs)
{
    const ProgressCase& c = GetParam();
    QWidget owner;
    WaitWindow wait(&owner);
    auto* bar = wait.findChild<QProgressBar*>(QStringLiteral("waitProgress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden()) << "a plain message has no bar";
    wait.SetProgress(c.done, c.total);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), c.maximum);
    // The value is only checked when the bar has a maximum; a maximum of 0 makes it a busy bar
    // whose value means nothing.
    if (c.maximum > 0) EXPECT_EQ(bar->value(), c.value);
    wait.ClearProgress();
    EXPECT_TRUE(bar->isHidden());
}

// 37 of 150 is shown as is; a total of 0 gives a busy bar; counts past int range are scaled to
// 1000 steps, so 3e9 of 6e9 becomes 500; done is clamped to total (200 becomes 150) and to 0 from
// below (-4 becomes 0).
INSTANTIATE_TEST_SUITE_P(Cases, WaitFormProgress,
    testing::Values(ProgressCase{"pages", 37, 150, 150, 37},
                    ProgressCase{"unknown_length", 5, 0, 0, 0},
                    ProgressCase{"rows_beyond_int", 3'000'000'000LL, 6'000'000'000LL, 1000, 500},
                    ProgressCase{"done_past_total", 200, 150, 150, 150},
                    ProgressCase{"negative_done", -4, 10, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaitFormCancel, AnnulerenAsksOnceAndANewRunStartsUncancelled)
{
    QWidget owner;
    WaitWindow wait(&owner);
    auto* button = wait.findChild<QPushButton*>(QStringLiteral("waitCancelButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden()) << "nothing to cancel while a file is only being read";

    wait.SetCancellable(true);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->text(), QStringLiteral("Annuleren"));
    QSignalSpy asked(&wait, &WaitWindow::CancelRequested);
    button->click();
    // A click and then Escape both ask to cancel, but only the first emits CancelRequested and
    // disables the button.
    QTest::keyClick(&wait, Qt::Key_Escape);
    EXPECT_EQ(asked.count(), 1) << "a second press must not stop the next run";
    EXPECT_TRUE(wait.IsCancelRequested());
    EXPECT_FALSE(button->isEnabled());

    // Calling SetCancellable(true) again clears the request and enables the button; calling it
    // with false hides the button.
    wait.SetCancellable(true);
    EXPECT_FALSE(wait.IsCancelRequested());
    EXPECT_TRUE(button->isEnabled());
    wait.SetCancellable(false);
    EXPECT_TRUE(button->isHidden());
}

}  // namespace
}  // namespace ramiqo
