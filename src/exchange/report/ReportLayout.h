#pragma once

#include "exchange/report/ReportDocument.h"
#include "exchange/report/ReportSource.h"
#include "exchange/report/ReportTemplate.h"

#include <QDateTime>
#include <QLocale>

namespace exchange::report {

struct LayoutOptions
{
    QDateTime now = QDateTime::currentDateTime(); // [DATE] and [TIME]
    QLocale locale = QLocale(); // their formats
};

// The banded engine. Pages take, in this order: the report title (first page),
// the page header, the rows of the data band (grouped by the group header's
// key when there is one, each group with its header and footer), the summary
// (last page) and the page footer at the bottom of every page. A band never
// splits: it moves to the next page whole, unless it is taller than a fresh
// page, where it is clipped. Two passes give [TOTALPAGES].
class ReportLayout
{
public:
    ReportLayout(const ReportTemplate &report, LayoutOptions options = {});
    ~ReportLayout();

    // Asks the source for the rows the template needs and lays them out;
    // EReportError for a template that cannot be laid out.
    ReportDocument run(ReportSource &source);
    // Lays out rows already fetched (the columns of `compile`).
    ReportDocument run(const ReportRows &rows);
    // Resolves the template's names against the source; gives the column
    // keys to fetch.
    QList<int> compile(const ReportSource &source);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The template laid out on the source (validated first).
ReportDocument LayoutReport(const ReportTemplate &report, ReportSource &source,
                            const LayoutOptions &options = {});

} // namespace exchange::report
