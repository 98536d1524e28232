// Screenshots for the documentation, written only when ORVIK_SCREENSHOT_DIR
// names a folder: the statistics as a pie (Genre) and as bars (Year).
#include "../StatsFixture.h"
#include "exchange/stats/ui/StatisticsFrm.h"
#include "settings/ProgramSettings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace exchange::stats::ui;

TEST(StatisticsScreenshots, PieAndBars)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    statstest::StatsCatalog c;
    const char *genres[] = { "Drama", "Comedy", "Thriller", "Sci-Fi", "Western", "Horror", "Animation" };
    for (int i = 0; i < 60; ++i) {
        // g mixes the square of i with i / 3 so the genres do not repeat in a plain cycle; for i =
        // 5 it is (25 + 1) % 7 = 5.
        const int g = (i * i + i / 3) % 7;
        // Taking g modulo 1 + i % 7 leans toward the first genres, so the slices differ in size:
        // for i = 5, 5 % 6 = 5 picks Horror, while every i divisible by 7 picks Drama. Years run
        // from 1994 to 2002.
        c.movie({ { QStringLiteral("GENRE"), QString::fromLatin1(genres[g % (1 + i % 7)]) },
                  { QStringLiteral("YEAR"), 1994 + (i * 7) % 9 } });
    }
    TOrvikMcSettings settings(c.dir.file(QStringLiteral("Orvik.xml")), c.dir.path() + u'/');
    TStatisticsFrm w(nullptr, c.session, settings);
    w.setWindowState(Qt::WindowNoState);
    w.resize(900, 560);
    w.show();
    const auto save = [&](const QString &name) {
        QElapsedTimer t;
        t.start();
        // Events are pumped for 300 ms so the window is laid out and painted before grab() copies
        // it.
        while (t.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(w.grab().save(folder + u'/' + name));
    };
    w.acPie->trigger();
    w.selectRow(5);
    save(QStringLiteral("statistics-pie.png"));
    w.acBar->trigger();
    w.selectRow(0);
    save(QStringLiteral("statistics-bar.png"));
    w.reject();
}
