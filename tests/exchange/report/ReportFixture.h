/*
 * Shared helpers for the report tests. TableSource serves rows held in memory to the layout
 * engine, and small builders make text objects, bands and a square page template. fixedOptions
 * pins the clock and the locale so the laid-out text can be compared exactly. pdfTool, pdfText and
 * pdfPages run the pdftotext and pdfinfo command-line tools to read a rendered PDF back as text or
 * as a page count. SampleCatalog copies the shipped sample data into a temporary folder, opens the
 * copy and can add loans to it. The PrintTo overloads let GoogleTest show QString and QStringList
 * values in failure messages.
 */
#pragma once

#include "catalog/CatalogSession.h"
#include "catalog/Movie.h"
#include "exchange/report/ReportCommand.h"
#include "exchange/report/ReportRender.h"
#include "exchange/report/ReportSource.h"
#include "exchange/report/ReportXml.h"
#include "loans/Loans.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <ostream>

// GoogleTest uses this overload to print a QString in a failure message, wrapped in double quotes.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// The items are joined with quote-comma-quote between them, and the whole list is put in square
// brackets.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral("\", \"")).toStdString() << ']';
}

namespace reporttest {

using namespace exchange::report;

// Rows given by the test: the column keys are the indexes of `names`.
class TableSource : public ReportSource
{
public:
    TableSource(QStringList names, ReportRows rows)
        : m_names(std::move(names))
        , m_rows(std::move(rows))
    {
    }
    // A name is looked up by its position in m_names, and that index becomes the column key. For
    // example, with names {Title, Genre}, "Genre" resolves to Column 1. A name not in the list
    // gives a default ResolvedName.
    ResolvedName resolve(const QString &name) const override
    {
        const qsizetype i = m_names.indexOf(name);
        return i < 0 ? ResolvedName {} : ResolvedName { ResolvedName::Column, int(i), {} };
    }
    // Each stored row yields the values of the requested columns in the order requested. For
    // example, row {Zorro, Western} with columns {1, 0} gives {Western, Zorro}. QStringList::value
    // returns an empty string for an index past the end of a row, so short rows give blanks.
    ReportRows fetch(const QList<int> &columns) override
    {
        ReportRows out;
        for (const QStringList &row : m_rows) {
            QStringList values;
            for (int c : columns)
                values << row.value(c);
            out.push_back(values);
        }
        return out;
    }

private:
    QStringList m_names;
    ReportRows m_rows;
};

inline LayoutOptions fixedOptions()
{
    LayoutOptions o;
    // A fixed moment and the C locale keep date and time values, and the wording they are written
    // in, the same on every machine and every run.
    o.now = QDateTime(QDate(2024, 3, 15), QTime(14, 30));
    o.locale = QLocale::c();
    return o;
}

// A text object on a band.
inline ReportObject textObject(const QString &text, QRectF geometry = QRectF(0, 0, 100, 5))
{
    ReportObject o;
    o.geometry = geometry;
    o.text = text;
    o.font.size = 8;
    // Wrapping is off by default, and tests that need it switch it on.
    o.wrap = false;
    return o;
}

inline ReportBand band(BandKind kind, double height, QList<ReportObject> objects = {})
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.objects = std::move(objects);
    return b;
}

// A page of 100 x 100 mm with margins of 10: 80 mm of room.
inline ReportTemplate smallPage(QList<ReportBand> bands)
{
    ReportTemplate t;
    t.pageSize = QSizeF(100, 100);
    t.bands = std::move(bands);
    return t;
}

inline QString pdfTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // The tool gets up to 60 seconds. On a timeout or a nonzero exit code, the result is a text of
    // the form "<tool failed: stderr>" rather than output, so a text comparison fails and shows
    // why.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString &pdf)
{
    // The "-" output argument makes pdftotext write the extracted text to standard output, which
    // pdfTool returns.
    QString text = pdfTool(QStringLiteral("pdftotext"),
                           { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    // Trailing blanks say nothing about the report.
    static const QRegularExpression trailing(QStringLiteral("[ \\t]+\\n"));
    text.replace(trailing, QStringLiteral("\n"));
    return text;
}

inline int pdfPages(const QString &pdf)
{
    // The page count is read from the "Pages:" line of pdfinfo's output. The result is -1 when
    // that line is absent, which includes the case where pdfTool returned its failure text.
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = pages.match(pdfTool(QStringLiteral("pdfinfo"), { pdf }));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A copy of the sample catalog with its pictures, open, with three loans of
// two borrowers.
class SampleCatalog
{
public:
    // Every file under the Data folder is copied, keeping its relative subfolder, so the session
    // opens a copy that tests may change. The target folder is created first because QFile::copy
    // does not create missing folders.
    SampleCatalog()
    {
        const QString from = testsupport::binPath(QStringLiteral("Data"));
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = dir.path() + u'/' + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
        path = dir.file(QStringLiteral("Sample.ovk"));
        session.open(path);
    }

    // Two borrowers are added, then three loans on the first three movies in the order given by
    // MovieIdsByTitle.
    void addLoans()
    {
        loans::LoanStore store(session.dataModule().Connection());
        const QList<qint64> ids = MovieIdsByTitle(session);
        const qint64 zoe = store.addBorrower({ 0,
                                               QStringLiteral("Zoe Quinn"),
                                               QStringLiteral("zoe@example.org"),
                                               QStringLiteral("555-0102"),
                                               {} });
        const qint64 anna = store.addBorrower({ 0,
                                                QStringLiteral("Anna Berg"),
                                                QStringLiteral("anna@example.org"),
                                                QStringLiteral("555-0101"),
                                                {} });
        // movie is an index into ids, so the catalog must hold at least three movies. The name and
        // media label come from that index; for example, movie 2 gives "Movie 2" and "DVD-2". The
        // status is stored as an int.
        auto lend = [&](qint64 borrower, int movie, QDate lent, QDate back, loans::LoanStatus status) {
            loans::Loan loan;
            loan.borrowerId = borrower;
            loan.movieId = ids[movie];
            loan.movieName = QStringLiteral("Movie %1").arg(movie);
            loan.mediaLabel = QStringLiteral("DVD-%1").arg(movie);
            loan.lentDate = lent;
            loan.returnDate = back;
            loan.status = int(status);
            store.lend(loan);
        };
        lend(zoe, 0, QDate(2024, 3, 1), QDate(2024, 3, 20), loans::LoanStatus::Lent);
        lend(anna, 2, QDate(2024, 2, 10), QDate(2024, 2, 24), loans::LoanStatus::Lent); // overdue
        lend(anna, 1, QDate(2024, 1, 5), QDate(2024, 1, 19), loans::LoanStatus::Returned);
    }

    // Members are destroyed in reverse order, so session is closed before the temporary folder dir
    // is removed.
    testsupport::TempDir dir;
    QString path;
    catalog::CatalogSession session;
};

inline QString shippedTemplate(const QString &name)
{
    // Resolves to the path of a report template in the source tree, not to a copy.
    return testsupport::sourcePath(QStringLiteral("resources/app/Templates/Report/") + name);
}

} // namespace reporttest
