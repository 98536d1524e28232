#pragma once

#include "exchange/report/ReportDocument.h"
#include "exchange/report/ReportLayout.h"

#include <QList>
#include <QStringList>
#include <functional>

class QTextStream;

namespace catalog {
class CatalogSession;
}

namespace exchange::report {

// Every movie of the open catalog in title order.
QList<qint64> MovieIdsByTitle(catalog::CatalogSession &session);
// The movies of `ids` ordered by one of the sort fields of the "Sort by"
// choice (ties by id); ids of other fields keep their order.
QList<qint64> SortMovieIds(catalog::CatalogSession &session, const QList<qint64> &ids, int sortField,
                           bool ascending);

// The template laid out on the open catalog: the movies of `ids` in that
// order for a "Movies" template, every loan for a "Loans" one.
// EReportError for a template that cannot be laid out.
// `progress` is told after each movie read; returning false stops reading
// (the movies read so far are laid out).
ReportDocument BuildReport(catalog::CatalogSession &session, const ReportTemplate &report,
                           const QList<qint64> &ids, const LayoutOptions &options = {},
                           const std::function<bool(int done, int total)> &progress = {});

// The command line's "report CATALOG TEMPLATE OUT.pdf [--ids 1,2,3]": the
// report as PDF, all movies in title order without --ids. Prints the pages
// written; 1 with a message on `err` on any failure (an old file stays).
// Needs a QGuiApplication (fonts); the offscreen platform serves.
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace exchange::report
