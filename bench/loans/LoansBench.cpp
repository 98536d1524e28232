// Loans on a catalog of 100,000 loans: the check before lending, the count of
// lent media, and choosing a borrower who has 5,000 loans.
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"
#include "loans/LoanModels.h"
#include "loans/Loans.h"
#include "loans/Today.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace loans;

namespace {

constexpr int kLoans = 100000;
constexpr int kBorrowers = 200;
constexpr int kBusyLoans = 5000; // the loans of borrower 1

// 100,000 loans of 200 borrowers over 50,000 movies; one in ten is out, the
// rest returned. Borrower 1 has 5,000 of them.
struct LoanCatalog
{
    // Member order matters: dir is constructed before this body uses it, and db, declared last, is
    // destroyed before dir removes the folder.
    LoanCatalog()
    {
        path = dir.filePath(QStringLiteral("loans.ovk"));
        catalog::createCatalogFile(path);
        db.open(path);
        // One transaction holds every insert and is committed at the end.
        catalog::SqlTransaction tx(db);
        for (int b = 1; b <= kBorrowers; ++b)
            db.execute(QStringLiteral("INSERT INTO BORROWER (NAME, PHONE) VALUES (:N, :P)"),
                       { QStringLiteral("Borrower %1").arg(b), QStringLiteral("555-%1").arg(b) });
        QRandomGenerator random(7);
        catalog::SqlStatement insert = db.prepare(QStringLiteral(
            "INSERT INTO LOANS (BORROWID, MOVIEID, MEDIALABEL, MOVIENAME, LENTDATE, RETURNDATE, "
            "STATUS) VALUES (:B, :M, :L, :N, :LD, :RD, :S)"));
        const QDate start(2020, 1, 1);
        for (int i = 0; i < kLoans; ++i) {
            // Loans 0 to 4,999 go to borrower 1; the rest are spread over borrowers 2 to 200, as
            // bounded(199) yields 0 to 198.
            const int borrower = i < kBusyLoans ? 1 : 2 + int(random.bounded(kBorrowers - 1));
            const int movie = 1 + int(random.bounded(50000));
            const QDate lent = start.addDays(random.bounded(2000));
            // The statement is reset before each new set of bindings so that it can be executed
            // again.
            insert.reset();
            insert.bind(0, borrower);
            insert.bind(1, movie);
            // Movie 42 gives DVD-00042: width 5, base 10, zero filled.
            insert.bind(2, QStringLiteral("DVD-%1").arg(movie, 5, 10, QLatin1Char('0')));
            insert.bind(3, QStringLiteral("Movie number %1").arg(movie));
            insert.bind(4, lent.toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
            insert.bind(5, lent.addDays(7).toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
            // Status is 1 for every tenth loan (10,000 of them) and 2 for the rest; lent dates
            // fall within 2,000 days of the start, and return dates come seven days later.
            insert.bind(6, i % 10 == 0 ? 1 : 2);
            insert.execute();
        }
        tx.commit();
    }
    QTemporaryDir dir;
    QString path;
    catalog::SqlConnection db;
};

LoanCatalog &loanCatalog()
{
    // Built on first use, before any timed loop, and shared by the three benchmarks below.
    static LoanCatalog c;
    return c;
}

void BM_LendCheck100k(benchmark::State &state)
{
    LoanStore store(loanCatalog().db);
    int movie = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.isLent(movie));
        // Cycles through movies 1 to 50,000; after 50,000 comes 1 again.
        movie = movie % 50000 + 1;
    }
}
BENCHMARK(BM_LendCheck100k)->Unit(benchmark::kMicrosecond);

void BM_TotalLent100k(benchmark::State &state)
{
    LoanStore store(loanCatalog().db);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.totalLent());
}
BENCHMARK(BM_TotalLent100k)->Unit(benchmark::kMicrosecond);

// What choosing a borrower does: the loans read, the list filled and every
// row's state and colour worked out.
void BM_BorrowerLoans5000(benchmark::State &state)
{
    LoanStore store(loanCatalog().db);
    // ScopedToday holds one fixed date for the whole benchmark.
    ScopedToday today(QDate(2024, 6, 1));
    LoanListModel model;
    for (auto _ : state) {
        std::vector<LoanRow> rows;
        rows.reserve(kBusyLoans);
        for (Loan &l : store.loansOf(1))
            rows.push_back({ std::move(l), QStringLiteral("Borrower 1") });
        model.setRows(std::move(rows));
        int overdue = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            overdue += model.index(r, LoanListModel::Label).data(Qt::ForegroundRole).isValid();
        benchmark::DoNotOptimize(overdue);
    }
    state.counters["loans"] = model.rowCount();
}
BENCHMARK(BM_BorrowerLoans5000)->Unit(benchmark::kMillisecond);

} // namespace
