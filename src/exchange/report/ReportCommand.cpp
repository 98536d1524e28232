/*
 * Orders movie ids for reports, builds a laid-out report from a template and runs the "report"
 * command of the command line. MovieIdsByTitle and SortMovieIds query the ARCHIVE table directly;
 * BuildReport picks a loan or a movie data source and passes it to LayoutReport. runReportCommand
 * parses its arguments, loads the template, opens the catalog, builds the document and writes the
 * PDF, turning report, export and database errors into a message on `err` and exit code 1.
 */
#include "exchange/report/ReportCommand.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/SqliteDb.h"
#include "exchange/ExportCommand.h"
#include "exchange/ExportRun.h"
#include "exchange/report/ReportRender.h"
#include "exchange/report/ReportSource.h"
#include "exchange/report/ReportXml.h"
#include "settings/Translation.h"

#include <QGuiApplication>
#include <QSet>
#include <QTextStream>

namespace exchange::report {

QList<qint64> MovieIdsByTitle(catalog::CatalogSession &session)
{
    QList<qint64> ids;
    catalog::SqlStatement st = session.dataModule().Connection().prepareNative(
        QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY ORIGINAL_TITLE, ARCHIVEID"));
    while (st.step())
        ids << st.int64(0);
    return ids;
}

// The whole table is read in sorted order and filtered by `ids`, so ids missing from ARCHIVE drop
// out and a repeated id comes back once.
QList<qint64> SortMovieIds(catalog::CatalogSession &session, const QList<qint64> &ids, int sortField,
                           bool ascending)
{
    // The column comes from the field catalogue's fixed list, never from the user.
    if (!catalog::SORT_FIELDS.contains(sortField) || !catalog::MOVIE_FIELDS.contains(sortField) ||
        ids.size() < 2)
        return ids;
    const QSet<qint64> wanted(ids.begin(), ids.end());
    const QString direction = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    catalog::SqlStatement st = session.dataModule().Connection().prepareNative(
        QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY \"") + catalog::FieldColumn(sortField) +
        QStringLiteral("\"") + direction + QStringLiteral(", ARCHIVEID"));
    QList<qint64> sorted;
    sorted.reserve(ids.size());
    // Every ARCHIVE row is visited, so the cost follows the catalog's size, not the number of ids.
    while (st.step()) {
        const qint64 id = st.int64(0);
        if (wanted.contains(id))
            sorted << id;
    }
    return sorted;
}

ReportDocument BuildReport(catalog::CatalogSession &session, const ReportTemplate &report,
                           const QList<qint64> &ids, const LayoutOptions &options,
                           const std::function<bool(int done, int total)> &progress)
{
    // The template is checked before the session is.
    report.validate();
    if (!session.isOpen())
        throw EReportError(Tr("No catalog is open."));
    if (report.dataSource == kLoansSource) {
        // A loans report uses neither `ids` nor `progress`.
        LoanReportSource source(session, options.locale);
        return LayoutReport(report, source, options);
    }
    MovieReportSource source(session, ids, options.locale);
    source.progress = progress;
    return LayoutReport(report, source, options);
}

int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        QStringList positional;
        QList<qint64> ids;
        bool haveIds = false;
        for (int i = 0; i < args.size(); ++i) {
            // "--ids" takes the next argument; when it is the last argument it fails the test here
            // and is reported below as an unknown option. A repeated --ids keeps the last list.
            if (args[i] == u"--ids" && i + 1 < args.size()) {
                ids = ParseIdList(args[++i]);
                haveIds = true;
            } else if (args[i].startsWith(QStringLiteral("--"))) {
                throw EReportError(Tr("Unknown option: %1").arg(args[i]));
            } else {
                positional << args[i];
            }
        }
        if (positional.size() != 3)
            throw EReportError(Tr("Usage: report CATALOG TEMPLATE OUT.pdf [--ids 1,2,3]"));
        // Checked before the template or catalog is opened, so a console-only run fails fast.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            throw EReportError(Tr("Reports need the program's graphics (fonts); run with a display or with "
                                  "QT_QPA_PLATFORM=offscreen."));
        const ReportTemplate report = LoadReportTemplate(positional[1]);
        catalog::CatalogSession session;
        session.open(positional[0], false, true);
        LayoutOptions options;
        // The C locale makes the PDF's numbers and dates independent of the machine's settings.
        options.locale = QLocale::c();
        const ReportDocument doc =
            BuildReport(session, report, haveIds ? ids : MovieIdsByTitle(session), options);
        WriteReportPdf(doc, positional[2]);
        out << Tr("%1 pages written to %2").arg(doc.pages.size()).arg(positional[2]) << '\n';
        out.flush();
        return 0;
    } catch (const EReportError &e) {
        err << e.message() << '\n';
    } catch (const EExportError &e) {
        err << e.message() << '\n';
    } catch (const catalog::EDatabaseError &e) {
        err << e.message() << '\n';
    }
    err.flush();
    return 1;
}

} // namespace exchange::report
