/*
 * Reads an import file into a table and runs the command-line import of that table into a catalog.
 * The command parses its arguments into a request and picks a reader by format: CSV here, or one
 * of the workbook readers. It then maps the columns by the header, opens the catalog and hands the
 * table to ImportRows. Each step throws on failure, and the single try block turns those throws
 * into an error line and exit code 1.
 */
#include "exchange/ImportCommand.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "exchange/CsvReader.h"
#include "exchange/ExportCommand.h"
#include "exchange/ExportRun.h"
#include "exchange/SheetReader.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace exchange {

ImportTable ReadCsvTable(const QString &path, const QString &delimiter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EExportError(
            Tr("The file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // The whole file is read at once; a read error shows only in the device's error state, which
    // is why the second check is needed.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EExportError(
            Tr("The file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    ImportTable table;
    QList<int> lines;
    // ParseCsvBytes fills lines with the file line each parsed row starts on, index for index with
    // rows.
    QList<QStringList> rows = ParseCsvBytes(bytes, delimiter, &lines);
    table.rows.reserve(rows.size());
    table.lines.reserve(rows.size());
    table.checked.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QStringList &cells = rows[i];
        // A blank line parses as one empty cell, and skipping it still leaves every later row with
        // its own line number.
        if (cells.size() == 1 && cells.first().isEmpty())
            continue; // an empty line is no movie
        // Only cells that start with an apostrophe go through UnguardCsvValue; all other cells are
        // kept as read.
        for (QString &cell : cells)
            if (cell.startsWith(u'\''))
                cell = UnguardCsvValue(cell); // the export's formula guard
        table.append(cells, lines[i]);
    }
    return table;
}

namespace {

struct Request
{
    QString catalog, file, format, delimiter = QStringLiteral(";");
};

Request parseArgs(const QStringList &args)
{
    Request r;
    const CommandWords words =
        SplitCommandWords(args, { QStringLiteral("--format"), QStringLiteral("--delimiter") });
    // Only the two options named above are split off with their values, so an option that is not
    // --format here can only be --delimiter.
    for (const auto &[option, value] : words.options) {
        if (option == u"--format")
            r.format = value.toLower();
        else
            r.delimiter = value;
    }
    const QStringList &positional = words.positional;
    if (positional.size() != 2)
        throw EExportError(Tr("Usage: import CATALOG FILE [--format csv|xlsx|xls] [--delimiter C]"));
    r.catalog = positional[0];
    r.file = positional[1];
    // Without --format the lower-cased suffix decides: "movies.TXT" gives "csv" and "list.XLSX"
    // gives "xlsx". A file without a suffix gives an empty format, which readTable refuses.
    if (r.format.isEmpty())
        r.format = QFileInfo(r.file).suffix().toLower() == u"txt" ? QStringLiteral("csv")
                                                                  : QFileInfo(r.file).suffix().toLower();
    return r;
}

ImportTable readTable(const Request &r)
{
    if (r.format == u"csv")
        return ReadCsvTable(r.file, r.delimiter);
    if (r.format == u"xlsx")
        return ReadXlsxTable(r.file);
    if (r.format == u"xls")
        return ReadXlsTable(r.file);
    throw EExportError(Tr("Unknown import format: %1").arg(r.format));
}

} // namespace

int runImportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const Request r = parseArgs(args);
        ImportTable table = readTable(r);
        MapByHeader(table);
        catalog::CatalogSession session;
        session.open(r.catalog);
        const ImportOutcome outcome = ImportRows(session, table);
        // Only the first problem is printed, though the outcome holds one per bad cell; with any
        // problem ImportRows has written nothing.
        if (!outcome.problems.isEmpty()) {
            err << ImportProblemText(outcome.problems.first()) << '\n'
                << Tr("Nothing was imported.") << Qt::endl;
            return 1;
        }
        out << Tr("%1 movies imported.").arg(outcome.ids.size()) << Qt::endl;
        return 0;
    } catch (const EExportError &e) {
        err << e.message() << Qt::endl;
    } catch (const catalog::EDatabaseError &e) {
        err << e.message() << Qt::endl;
    }
    // Reached only after one of the two caught error types; any other exception leaves the
    // function.
    return 1;
}

} // namespace exchange
