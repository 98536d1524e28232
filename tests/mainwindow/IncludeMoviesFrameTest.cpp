// The "Sort by" / "Movies to include" frame of export and reports.
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"

#include "catalog/FieldIds.h"

#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(IncludeMoviesFrameTest, CountsNeverStackAndTheSortFollowsTheChoice)
{
    TIncludemovFrame frame;
    EXPECT_EQ(frame.Choice(), catalog::MovieChoice::All);
    EXPECT_TRUE(frame.SortExpression().isEmpty()) << "no sort until one is chosen";
    EXPECT_EQ(frame.SortField(), catalog::fMedia_Label) << "the first sort field";

    // The counts are given in the order all, selected, checked, visible; the second call replaces
    // the labels instead of adding to them.
    frame.SetCounts({ 10, 2, 3, 7 });
    frame.SetCounts({ 12, 1, 0, 12 });
    EXPECT_EQ(frame.rbAll->text(), QStringLiteral("All (12)"));
    EXPECT_EQ(frame.rbSelected->text(), QStringLiteral("Selected (1)"));
    EXPECT_EQ(frame.rbChecked->text(), QStringLiteral("Checked (0)"));
    EXPECT_EQ(frame.rbVisible->text(), QStringLiteral("Visible (12)"));

    QStringList sorts;
    QObject::connect(&frame, &TIncludemovFrame::sortChanged, [&](const QString &s) { sorts << s; });
    frame.cbSort->setCurrentIndex(frame.cbSort->findData(int(catalog::fYear)));
    // setCurrentIndex does not emit activated, so the test emits it to act as a user's pick, which
    // gives "YEAR ASC".
    Q_EMIT frame.cbSort->activated(frame.cbSort->currentIndex());
    // Switching to descending sends the same field again with DESC.
    frame.rbDesc->click();
    EXPECT_EQ(sorts, (QStringList { QStringLiteral("YEAR ASC"), QStringLiteral("YEAR DESC") }));

    QList<catalog::MovieChoice> chosen;
    QObject::connect(&frame, &TIncludemovFrame::choiceChanged, [&](catalog::MovieChoice c) { chosen << c; });
    // A click both changes Choice and emits choiceChanged exactly once.
    frame.rbChecked->click();
    EXPECT_EQ(frame.Choice(), catalog::MovieChoice::Checked);
    EXPECT_EQ(chosen, QList<catalog::MovieChoice> { catalog::MovieChoice::Checked });
}
