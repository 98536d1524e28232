// Screenshots for the documentation, written only when ORVIK_SCREENSHOT_DIR
// names a folder: the loans window with lent, overdue and returned loans
// beside the movie list, and the task manager with the three states.
#include "LoansFixture.h"
#include "loans/Loans.h"
#include "loans/Tasks.h"
#include "loans/Today.h"
#include "loans/ui/LoansFrm.h"
#include "loans/ui/TaskManagerFrm.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

// Spins the event loop for at least ms milliseconds, handling events in slices of up to 20 ms, so
// layout and painting finish before a grab.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Screenshots : public loanstest::LoansFixture
{
protected:
    void SetUp() override
    {
        // Without this variable the test is skipped before the fixture creates any catalog.
        folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
        LoansFixture::SetUp();
    }
    void save(QWidget &w, const QString &name)
    {
        settle(300);
        // grab renders the widget into a pixmap, and a failed save to the named folder fails the
        // test.
        EXPECT_TRUE(w.grab().save(folder + u'/' + name));
    }
    QString folder;
};

TEST_F(Screenshots, LoansAndTasks)
{
    const QDate today(2026, 12, 15);
    loans::ScopedToday clock(today);
    const struct
    {
        const char *label, *title;
        int year;
    } movies[] = {
        { "DVD-0001", "Metropolis", 1927 },      { "DVD-0002", "Nosferatu", 1922 },
        { "DVD-0003", "The General", 1926 },     { "BD-0004", "Northern Lights", 2019 },
        { "BD-0005", "A Winter Harbour", 2021 }, { "DVD-0006", "Sunrise", 1927 },
        { "DVD-0007", "The Kid", 1921 },         { "BD-0008", "Paper Moons", 2016 },
    };
    std::vector<qint64> ids;
    for (const auto &m : movies)
        ids.push_back(addMovie(QString::fromLatin1(m.label), QString::fromLatin1(m.title), m.year));
    loans::LoanStore store(session.dataModule().Connection());
    const qint64 ann =
        store.addBorrower({ 0, QStringLiteral("Ann Berger"), {}, QStringLiteral("555-0142"), {} });
    store.addBorrower({ 0, QStringLiteral("Bob Hansen"), {}, QStringLiteral("555-0177"), {} });
    // Lends movie number `movie` from the table to Ann, lent lentAgo days before today and due
    // dueIn days after it, with the status given.
    const auto lend = [&](int movie, int lentAgo, int dueIn, int status) {
        loans::Loan l;
        l.borrowerId = ann;
        l.movieId = ids[size_t(movie)];
        l.mediaLabel = QString::fromLatin1(movies[movie].label);
        l.movieName = QString::fromLatin1(movies[movie].title);
        l.lentDate = today.addDays(-lentAgo);
        l.returnDate = today.addDays(dueIn);
        l.status = status;
        store.lend(l);
    };
    // Lent 15 November and due 22 November with status 2.
    lend(0, 30, -23, 2); // returned
    // Lent 3 December and due 10 December with status 1, so it is past due on 15 December.
    lend(1, 12, -5, 1); // overdue
    // Lent 12 December and due 19 December, still ahead of today.
    lend(3, 3, 4, 1); // lent
    {
        // The block destroys the loans window before the task manager opens on the same session.
        loans::ui::TLoansFrm window(nullptr, session, *settings);
        window.resize(900, 560);
        window.show();
        save(window, QStringLiteral("loans-manager.png"));
        window.close();
    }
    loans::TaskStore tasks(session.dataModule().Connection());
    tasks.add({ 0,
                QStringLiteral("Find the restored cut of Metropolis"),
                {},
                {},
                QStringLiteral("https://example.org/metropolis"),
                loans::TaskStatus::Waiting });
    tasks.add({ 0,
                QStringLiteral("Fetch the cover of Northern Lights"),
                {},
                {},
                QStringLiteral("https://example.org/covers/northern-lights"),
                loans::TaskStatus::Downloading });
    tasks.add({ 0, QStringLiteral("Scan the shelf in the attic"), {}, {}, {}, loans::TaskStatus::Completed });
    tasks.add({ 0, QStringLiteral("Ask Bob for Sunrise"), {}, {}, {}, loans::TaskStatus::Waiting });
    loans::ui::TTaskManagerfrm window(nullptr, session, *settings);
    window.show();
    save(window, QStringLiteral("task-manager.png"));
    window.close();
}

} // namespace
