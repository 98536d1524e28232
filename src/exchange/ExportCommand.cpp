/*
 * Runs the command-line export. The words after "export" are split into plain values and known
 * options, checked, and turned into a Request. A catalog session is then opened, and the movies go
 * to the CSV, SQL, XLSX or HTML exporter that --format names. Errors from parsing, from the
 * exporters and from the database all end as one line on the error stream and exit code 1.
 */
#include "exchange/ExportCommand.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/SqliteDb.h"
#include "exchange/CsvExport.h"
#include "exchange/HtmlExport.h"
#include "exchange/SqlExport.h"
#include "exchange/XlsxExport.h"
#include "settings/AppInfo.h"
#include "settings/Translation.h"

#include <QTextStream>
#include <limits>

namespace exchange {

namespace {

// Splits on commas, drops empty entries and trims each one, so "1, 2,,3" gives 1, 2, 3. Negative
// values, text and values above T's maximum throw, naming the entry as written; for int that
// maximum is 2147483647, and toLongLong already fails beyond the 64-bit range.
template<typename T> QList<T> parseNumbers(const QString &text)
{
    QList<T> out;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (!ok || n < 0 || n > std::numeric_limits<T>::max())
            throw EExportError(Tr("Not a valid number: %1").arg(part));
        out << T(n);
    }
    return out;
}

// The have flags tell an option given with an empty list apart from one left out: "--ids """
// exports no movies, while no --ids exports all of them.
struct Request
{
    QString catalog, output, format, templatePath;
    QList<qint64> ids;
    QList<int> fields;
    bool haveIds = false, haveFields = false;
};

// Options may appear anywhere and may repeat, and the last value wins. The final else branch is
// --fields, because SplitCommandWords lets only the four listed options through. The format is
// lower-cased, so "CSV" works; the caller checks it against the four names.
Request parseArgs(const QStringList &args)
{
    Request r;
    const CommandWords words = SplitCommandWords(args,
                                                 { QStringLiteral("--format"), QStringLiteral("--template"),
                                                   QStringLiteral("--ids"), QStringLiteral("--fields") });
    for (const auto &[option, value] : words.options) {
        if (option == u"--format")
            r.format = value.toLower();
        else if (option == u"--template")
            r.templatePath = value;
        else if (option == u"--ids") {
            r.ids = ParseIdList(value);
            r.haveIds = true;
        } else {
            r.fields = ParseFieldList(value);
            r.haveFields = true;
        }
    }
    const QStringList &positional = words.positional;
    // Exactly two plain words are needed: the catalog first, then the output.
    if (positional.size() != 2 || r.format.isEmpty())
        throw EExportError(
            Tr("Usage: export CATALOG OUT --format csv|html|sql|xlsx [--template T] [--ids 1,2,3] "
               "[--fields 1,2,...]"));
    r.catalog = positional[0];
    r.output = positional[1];
    return r;
}

} // namespace

// Every word starting with "--" is an option, and the next word is always its value, even when
// that word also starts with "--": "--format --ids" sets the format to "--ids". Plain words keep
// their order.
CommandWords SplitCommandWords(const QStringList &args, const QStringList &known)
{
    CommandWords words;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            words.positional << a;
            continue;
        }
        if (!known.contains(a))
            throw EExportError(Tr("Unknown option: %1").arg(a));
        if (i + 1 >= args.size())
            throw EExportError(Tr("The option %1 needs a value.").arg(a));
        words.options.append({ a, args[++i] });
    }
    return words;
}

QList<qint64> AllMovieIds(catalog::CatalogSession &session)
{
    QList<qint64> ids;
    catalog::SqlStatement st = session.dataModule().Connection().prepareNative(
        QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY ARCHIVEID"));
    // Ids arrive in ascending order, which is the order used when --ids is not given.
    while (st.step())
        ids << st.int64(0);
    return ids;
}

QList<qint64> ParseIdList(const QString &text)
{
    return parseNumbers<qint64>(text);
}

QList<int> ParseFieldList(const QString &text)
{
    return parseNumbers<int>(text);
}

int runExportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const Request r = parseArgs(args);
        // The format and the HTML template are checked before the catalog is opened, so a bad
        // command never opens it.
        if (r.format != u"csv" && r.format != u"sql" && r.format != u"html" && r.format != u"xlsx")
            throw EExportError(Tr("The export format %1 is not available.").arg(r.format));
        if (r.format == u"html" && r.templatePath.isEmpty())
            throw EExportError(Tr("An HTML export needs a template (--template)."));
        catalog::CatalogSession session;
        session.open(r.catalog, false, true);
        // No progress callback is set, so nothing here cancels the walk. The C locale keeps
        // numbers and dates independent of the user's settings.
        ExportSource source { session, r.haveIds ? r.ids : AllMovieIds(session), {}, QLocale::c() };
        QList<int> fields = r.fields;
        // Without --fields every exchange field is written, in the order ids() gives.
        if (!r.haveFields) {
            for (int id : catalog::EXCHANGE_FIELDS.ids())
                fields << id;
        }
        ExportResult result;
        if (r.format == u"csv") {
            CsvExportOptions options;
            options.columnTitles = true;
            options.fields = fields;
            result = ExportCsv(source, r.output, options);
        } else if (r.format == u"sql") {
            SqlExportOptions options;
            options.fields = fields;
            result = ExportSql(source, r.output, options);
        } else if (r.format == u"xlsx") {
            XlsxExportOptions options;
            options.fields = fields;
            result = ExportXlsx(source, r.output, options);
        } else {
            HtmlExportOptions options;
            options.templateText = LoadExportTemplate(r.templatePath);
            options.appFolder = AppFolder();
            result = ExportHtml(source, r.output, options);
        }
        // ExportHtml gives this status for a template of only whitespace, and it still counts as a
        // failure.
        if (result.status == ExportStatus::NothingWritten) {
            err << Tr("The template is empty; nothing was written.") << '\n';
            return 1;
        }
        out << Tr("%1 movies exported to %2").arg(result.movies).arg(r.output) << '\n';
        if (result.cutCells > 0)
            out << Tr("%1 texts were longer than a cell holds and were cut.").arg(result.cutCells) << '\n';
        out.flush();
        return 0;
    } catch (const EExportError &e) {
        err << e.message() << '\n';
    } catch (const catalog::EDatabaseError &e) {
        err << e.message() << '\n';
    }
    err.flush();
    return 1;
}

} // namespace exchange
