/*
 * Tests the progress window TWorkWin and the wait dialog TWaitDialog. Start(owner, mode) shows the
 * window with a busy override cursor and chooses how the position label reads. SetMax,
 * SetPosition, Step and their 2 forms drive the two bars, and Close() hides the window and puts
 * the cursor back. The fixture closes the window in TearDown so a failed check cannot leave the
 * cursor overridden. TWaitDialog sets the busy cursor at once and shows its dialog after
 * kShowAfterMs while poll() keeps being called.
 */
#include "settings/ui/WorkWin.h"

#include "settings/ui/WaitDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class WorkWinTest : public ::testing::Test
{
protected:
    void TearDown() override { win.Close(); }
    TWorkWin win;
};

TEST_F(WorkWinTest, ShowsPositionsByModeAndRestoresTheCursor)
{
    QWidget owner;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    win.Start(&owner, 0);
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(win.Owner(), &owner);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(win.PositionLabel()->text(), "Please wait...");
    win.SetMax(20);
    win.SetPosition(5);
    // Mode 0 shows a percentage, so 5 of 20 reads 25 %.
    EXPECT_EQ(win.PositionLabel()->text(), "25 %");
    win.SetPosition(21);
    // A position above the maximum leaves the label at its last value.
    EXPECT_EQ(win.PositionLabel()->text(), "25 %");

    // Calling Start on the open window switches its mode; mode 3 shows position / max.
    win.Start(&owner, 3);
    win.SetMax(4);
    win.Step();
    win.Step();
    EXPECT_EQ(win.PositionLabel()->text(), "2 / 4");
    auto bars = win.findChildren<QProgressBar *>();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0]->value(), 2);
    // The second bar is hidden in mode 3 and shown in mode 2.
    EXPECT_FALSE(bars[1]->isVisible());

    win.Start(&owner, 2);
    EXPECT_TRUE(bars[1]->isVisible());
    win.SetMax2(3);
    win.Step2();
    EXPECT_EQ(bars[1]->value(), 1);

    win.Close();
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WorkWinTest, CancelShowsOnlyWithAHandler)
{
    win.Start(nullptr, 0);
    EXPECT_FALSE(win.CancelButton()->isVisible());
    TWorkWin *called = nullptr;
    // Setting a handler shows Cancel, and clearing it hides Cancel again.
    win.SetCancelHandler([&](TWorkWin *w) { called = w; });
    EXPECT_TRUE(win.CancelButton()->isVisible());
    EXPECT_EQ(win.CancelButton()->text(), "Cancel");
    win.CancelButton()->click();
    EXPECT_EQ(called, &win);
    win.SetCancelHandler(nullptr);
    EXPECT_FALSE(win.CancelButton()->isVisible());
}

TEST_F(WorkWinTest, TitleAndStatus)
{
    win.Start(nullptr, 1);
    win.SetTitle(QStringLiteral("Export"));
    auto labels = win.findChildren<QLabel *>();
    const auto has = [&](const QString &text) {
        return std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == text; });
    };
    // SetTitle shows the title with a trailing space. SetStatus then replaces that text.
    EXPECT_TRUE(has(QStringLiteral("Export ")));
    win.SetStatus(QStringLiteral("Reading movies"));
    EXPECT_TRUE(has(QStringLiteral("Reading movies")));
    EXPECT_FALSE(has(QStringLiteral("Export ")));
}

} // namespace

// Waiting on a child process: busy cursor first, then the dialog with
// Cancel (an arrow over it), modal to the owner's window; Cancel ends the
// wait; nothing is left behind.
TEST(WaitDialogTest, ShowsAfterAMomentAndCancelEndsTheWait)
{
    QWidget owner;
    owner.show();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        TWaitDialog wait(&owner, QStringLiteral("Reading"));
        // poll() returns true while the wait goes on. Right after construction only the cursor has
        // changed.
        EXPECT_TRUE(wait.poll());
        EXPECT_FALSE(wait.dialog()->isVisible());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        QElapsedTimer t;
        t.start();
        // Polls until the dialog appears, with a 5 second limit so a dialog that never shows fails
        // the test instead of hanging.
        while (!wait.dialog()->isVisible() && t.elapsed() < 5000)
            ASSERT_TRUE(wait.poll());
        EXPECT_TRUE(wait.dialog()->isVisible());
        // The 50 ms of slack allows for timer granularity.
        EXPECT_GE(t.elapsed(), TWaitDialog::kShowAfterMs - 50);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(wait.dialog()->windowModality(), Qt::WindowModal);
        EXPECT_EQ(wait.dialog()->windowTitle(), QStringLiteral("Reading"));
        wait.dialog()->cancel();
        // After cancel(), poll() returns false and cancelled() tells why the wait ended.
        EXPECT_FALSE(wait.poll());
        EXPECT_TRUE(wait.cancelled());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A wait that ends before the dialog shows puts the cursor back as well.
    {
        TWaitDialog wait(&owner, QStringLiteral("Reading"));
        EXPECT_TRUE(wait.poll());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
