/*
 * Runs one command line of the catalog tool. run answers help first, hands export, import, stats,
 * report, multiupdate and script to their own parsers with the words after the command name, and
 * otherwise looks the name up in a table that gives how many arguments each command needs and how
 * many more it may take. A table command gets only the arguments after its name and returns an
 * exit status. Catalog errors, conversion errors and any std::exception it throws become one
 * message on the error stream and the status Failed. Read-only commands open the catalog through
 * openReadOnly, while sql with --write, conversion and the save loop open it through catalog::TMM
 * and OpenCatalog.
 */
#include "cli/CliCommands.h"

#include "catalog/DataModule.h"
#include "catalog/FullText.h"
#include "catalog/Movie.h"
#include "catalog/MovieStore.h"
#include "catalog/QueryCsv.h"
#include "catalog/Schema.h"
#include "catalog/SqlDialect.h"
#include "catalog/jet/JetConverter.h"
#include "exchange/ExportCommand.h"
#include "exchange/ImportCommand.h"
#include "exchange/report/ReportCommand.h"
#include "exchange/stats/StatsCommand.h"
#include "media/DriveScan.h"
#include "scripts/ScriptCommand.h"
#include "scripts/multiupdate/MultiUpdateCommand.h"
#include "settings/AppInfo.h"
#include "settings/Translation.h"

#include <QFileInfo>
#include <functional>
#include <map>
#include <sqlite3.h>

namespace cli {

namespace {

using catalog::EDatabaseError;

// The text printed for --help and after a wrong command line; run writes it to out when help is
// asked for and to err otherwise. Some commands listed here are parsed by their own functions
// rather than by the table in run.
QString usage()
{
    return QStringLiteral(
        "Usage: orvikmc-cli COMMAND ARGUMENTS\n"
        "Commands:\n"
        "  create FILE              make a new, empty catalog\n"
        "  info FILE                open a catalog (upgrading it when old) and show its tables\n"
        "  convert JETFILE [OUTFILE]  convert a catalog of the Jet 4.0 format; without OUTFILE\n"
        "                           the new catalog takes its place and the original\n"
        "                           is kept as NAME-jet4-backup\n"
        "  compact FILE             compact a catalog in place\n"
        "  sql FILE STATEMENT [--write]\n"
        "                           run one statement of the catalog's SQL and print its\n"
        "                           rows as CSV; the catalog is opened read-only unless\n"
        "                           --write is given, and a statement that writes needs it\n"
        "  search FILE WORDS...     print the movies that hold every word (titles, people, plots)\n"
        "  scan FOLDER              print the movies a drive scan proposes, each with its files\n"
        "  export CATALOG OUT --format csv|html|sql|xlsx [--template T] [--ids 1,2,3] [--fields 1,2,...]\n"
        "                           write movies of a catalog to a file\n"
        "  import CATALOG FILE [--format csv|xlsx|xls] [--delimiter C]\n"
        "                           add the rows of a file as new movies, all or nothing\n"
        "  stats CATALOG [--user NAME]...\n"
        "                           print each statistic's ten largest groups\n"
        "  report CATALOG TEMPLATE OUT.pdf [--ids 1,2,3]\n"
        "                           write a report template filled with movies as PDF\n"
        "                           (all movies in title order without --ids)\n"
        "  multiupdate CATALOG SCRIPT [--ids 1,2,3] [--by-title] [--exclude NAMES] [--stop-at-failure]\n"
        "                           run an information script over movies of a catalog and\n"
        "                           store what it finds, movie by movie\n"
        "  script SCRIPT --title TEXT [--catalog FILE --movie ID] [--pick N] [--check]\n"
        "                           run an information script without a window and print\n"
        "                           every field it sets\n");
}

// Opens a catalog without changing anything in it (no upgrade, no journal switch).
void openReadOnly(catalog::SqlConnection &db, const QString &path)
{
    // A missing path or a folder is refused before any open is tried.
    if (!QFileInfo(path).isFile())
        throw EDatabaseError(Tr("The catalog %1 does not exist.").arg(path));
    db.open(path, catalog::SqlConnection::OpenMode::ReadOnly);
    const QStringList tables = db.tableNames();
    // Both tables ARCHIVE and ORVIKINFO must be present, letter case ignored; any other database
    // file is reported with the kind NotACatalog.
    for (const char *needed : { "ARCHIVE", "ORVIKINFO" })
        if (!tables.contains(QLatin1String(needed), Qt::CaseInsensitive))
            throw EDatabaseError(Tr("The file %1 is not a catalog.").arg(path),
                                 EDatabaseError::Kind::NotACatalog);
}

// Prints the absolute path, the schema stamp, then a row count for each table. A failed integrity
// check throws after the version line and before any count is printed.
void printInfo(catalog::SqlConnection &db, const QString &path, QTextStream &out)
{
    out << Tr("Catalog: %1").arg(QFileInfo(path).absoluteFilePath()) << '\n';
    {
        // ORDER BY ORVIKID decides which row is read when ORVIKINFO holds several; an empty table
        // prints an empty version.
        catalog::SqlStatement st =
            db.prepare(QStringLiteral("SELECT UPDATEVERSION FROM ORVIKINFO ORDER BY ORVIKID"));
        out << Tr("Schema version: %1").arg(st.step() ? st.text(0) : QString()) << '\n';
    }
    {
        // Reading every page is what shows damage the open itself does not touch.
        catalog::SqlStatement check = db.prepareNative(QStringLiteral("PRAGMA quick_check"));
        // No result row, or a first row other than "ok", counts as damage, and that first row's
        // text goes into the message.
        if (!check.step() || check.text(0) != QLatin1String("ok"))
            throw EDatabaseError(Tr("The catalog %1 is damaged: %2").arg(path, check.text(0)),
                                 EDatabaseError::Kind::NotACatalog);
    }
    for (const QString &table : db.tableNames()) {
        // The table name is quoted as an identifier with inner double quotes doubled, e.g. a"b
        // becomes "a""b", so the name cannot end the quoted identifier early.
        catalog::SqlStatement st =
            db.prepareNative(QStringLiteral("SELECT COUNT(*) FROM \"%1\"")
                                 .arg(QString(table).replace(u'"', QStringLiteral("\"\""))));
        st.step();
        out << table << ": " << st.int64(0) << '\n';
    }
}

// Refuses any existing path, so nothing is overwritten; a[0] is always present because run checked
// the argument count.
int create(const QStringList &a, QTextStream &out, QTextStream &)
{
    if (QFileInfo::exists(a[0]))
        throw EDatabaseError(Tr("The file %1 exists already.").arg(a[0]));
    catalog::createCatalogFile(a[0]);
    out << Tr("Created the catalog %1").arg(a[0]) << '\n';
    return Ok;
}

int info(const QStringList &a, QTextStream &out, QTextStream &)
{
    // Looks without changing anything: an old catalog is reported as it is.
    catalog::SqlConnection db;
    openReadOnly(db, a[0]);
    printInfo(db, a[0], out);
    // The stamp is read again because printInfo prints it but does not return it.
    catalog::SqlStatement st =
        db.prepare(QStringLiteral("SELECT UPDATEVERSION FROM ORVIKINFO ORDER BY ORVIKID"));
    const QString stamp = st.step() ? st.text(0) : QString();
    const QStringList missing = catalog::missingSchemaColumns(db, catalog::ReadSchemaScript());
    if (!missing.isEmpty())
        out << Tr("Columns the program needs are missing: %1").arg(missing.join(QStringLiteral(", ")))
            << '\n';
    // The upgrade note appears when the stamp is missing or sorts before SchemaVersion, when
    // columns are missing, or when the format step is behind. QString::compare orders the stamps
    // as text, character by character, not as numbers.
    if (stamp.isEmpty() || stamp.compare(catalog::SchemaVersion) < 0 || !missing.isEmpty() ||
        catalog::catalogFormatStep(db) < catalog::CatalogFormatStep)
        out << Tr("The catalog will be upgraded when it is next opened for changes.") << '\n';
    return Ok;
}

int sql(const QStringList &a, QTextStream &out, QTextStream &)
{
    // The only third argument accepted is --write; run already limits sql to two or three
    // arguments.
    if (a.size() == 3 && a[2] != QLatin1String("--write"))
        throw EDatabaseError(Tr("Unknown option %1").arg(a[2]));
    const bool write = a.size() == 3;
    catalog::TMM mm;
    catalog::SqlConnection readOnly;
    catalog::SqlConnection *db = &readOnly;
    // With --write the catalog is opened through TMM like the other commands that change it;
    // otherwise the plain read-only connection is used.
    if (write) {
        mm.OpenCatalog(a[0]);
        db = &mm.Connection();
    } else {
        openReadOnly(readOnly, a[0]);
    }
    // The statement is translated from the catalog's dialect first; an empty statement prints
    // nothing and still succeeds.
    const catalog::DialectStatement d = catalog::translateStatement(a[1]);
    if (d.kind == catalog::DialectStatement::Kind::Empty)
        return Ok;
    // A column change runs the text as given through execute, not the translated SQL, and needs
    // --write; it prints no rows.
    if (d.kind == catalog::DialectStatement::Kind::AlterColumn) {
        if (!write)
            throw EDatabaseError(Tr("The statement changes the catalog; run it with --write."));
        db->execute(a[1]);
        return Ok;
    }
    catalog::SqlStatement st = db->prepareNative(d.sql, d.params);
    // Placeholders left in the statement could get no values from the command line, so any
    // placeholder is refused.
    if (st.parameterCount() > 0)
        throw EDatabaseError(Tr("The statement has parameters; write their values into it."));
    // sqlite3_stmt_readonly is true only for statements that make no direct change to the database
    // file, so INSERT, UPDATE, DELETE and schema changes need --write.
    if (!write && !sqlite3_stmt_readonly(st.handle()))
        throw EDatabaseError(Tr("The statement changes the catalog; run it with --write."));
    catalog::writeQueryCsv(st, out);
    return Ok;
}

int compact(const QStringList &a, QTextStream &out, QTextStream &)
{
    // The message is printed only when compactCatalogFile returns; a throw goes to run's handlers
    // instead.
    catalog::compactCatalogFile(a[0]);
    out << Tr("Compacted the catalog %1").arg(a[0]) << '\n';
    return Ok;
}

// Shared conversion of convert; source tells the converter which Jet databases it accepts. Without
// OUTFILE the file is converted in place and the backup's name printed; with one, an existing
// target is refused. Afterwards the result is opened through TMM and its tables and counts
// printed.
int convertFrom(const QStringList &a, QTextStream &out, catalog::JetSource source)
{
    if (!QFileInfo(a[0]).isFile())
        throw EDatabaseError(Tr("The file %1 does not exist.").arg(a[0]));
    QString target = a.value(1);
    if (target.isEmpty()) {
        const QString backup = catalog::convertJetCatalogInPlace(a[0], {}, source);
        target = a[0];
        out << Tr("Converted %1; the original is kept as %2").arg(target, backup) << '\n';
    } else {
        if (QFileInfo::exists(target))
            throw EDatabaseError(Tr("The file %1 exists already.").arg(target));
        const catalog::JetConversionReport report = catalog::convertJetCatalog(a[0], target, {}, source);
        out << Tr("Converted %1 tables with %2 rows into %3").arg(report.tables).arg(report.rows).arg(target)
            << '\n';
    }
    // Flushing puts the conversion message on the output before the new catalog is opened, so it
    // is out even if that open or the info check throws.
    out.flush();
    catalog::TMM mm;
    mm.OpenCatalog(target);
    printInfo(mm.Connection(), target, out);
    return Ok;
}

int convert(const QStringList &a, QTextStream &out, QTextStream &)
{
    return convertFrom(a, out, catalog::JetSource::CatalogOnly);
}

// Converts any Jet database (no catalog check); the crash tests kill it. Not for users.
int convertAny(const QStringList &a, QTextStream &out, QTextStream &)
{
    // Unlike convertFrom it neither checks the source path first nor opens or prints the result
    // afterwards.
    catalog::JetConversionReport report;
    const QString target = a.value(1);
    if (target.isEmpty()) {
        out << Tr("Converted %1; the original is kept as %2")
                   .arg(a[0], catalog::convertJetCatalogInPlace(a[0], {}, catalog::JetSource::AnyDatabase))
            << '\n';
    } else {
        report = catalog::convertJetCatalog(a[0], target, {}, catalog::JetSource::AnyDatabase);
        out << Tr("Converted %1 tables with %2 rows into %3").arg(report.tables).arg(report.rows).arg(target)
            << '\n';
    }
    return Ok;
}

int search(const QStringList &a, QTextStream &out, QTextStream &)
{
    catalog::SqlConnection db;
    openReadOnly(db, a[0]);
    // Every word after the catalog is joined with single blanks into one query; the ids are
    // printed in the order fullTextSearch returns them.
    const std::vector<qint64> ids = catalog::fullTextSearch(db, a.mid(1).join(u' '));
    catalog::SqlStatement title =
        db.prepare(QStringLiteral("SELECT ORIGINAL_TITLE FROM ARCHIVE WHERE ARCHIVEID = :ID"));
    for (const qint64 id : ids) {
        // The one prepared statement is reset and rebound for each id; an id with no ARCHIVE row
        // prints an empty title after its tab.
        title.reset();
        title.bind(0, id);
        out << id << '\t' << (title.step() ? title.text(0) : QString()) << '\n';
    }
    return Ok;
}

// Saves made-up movies one after another (rewriting older ones and deleting
// scratch ones in between) and reports each one once it is committed. The crash tests kill it at a random
// moment. Not for users.
int saveLoop(const QStringList &a, QTextStream &out, QTextStream &)
{
    catalog::TMM mm;
    mm.OpenCatalog(a[0]);
    // Without a count it runs one million rounds; a count that is not a number gives toInt's 0,
    // and then no round runs.
    const int count = a.size() > 1 ? a[1].toInt() : 1000000;
    for (int i = 1; i <= count; ++i) {
        catalog::TMovie m;
        m.SetField(catalog::fOriginal_Title, QStringLiteral("Saved movie %1").arg(i));
        // A 2000-character plot of one repeated letter that shifts with i, e.g. round 27 gives 27
        // % 26 = 1, the letter 'b'.
        m.SetField(catalog::fPlot_Original, QString(2000, QChar(u'a' + i % 26)));
        for (int d = 0; d < 2; ++d) {
            catalog::TDisc *disc = m.AddDisc();
            disc->DISCNAME = QStringLiteral("CD%1").arg(d + 1);
            for (int e = 0; e < 3; ++e)
                disc->AddEpisode()->TITLE = QStringLiteral("E%1").arg(e + 1);
        }
        // A new movie is saved after Append on QArchive; the rewrite below saves after Locate
        // instead.
        mm.QArchive.Append();
        catalog::SaveMovie(mm, m, catalog::MovieSaveParts::all());
        // Rewrite an older movie too, so a kill can also land inside a rewrite.
        if (i > 1 &&
            mm.QArchive.Locate(QStringLiteral("ORIGINAL_TITLE"),
                               QStringLiteral("Saved movie %1").arg(i / 2))) {
            // The older movie is found by title as movie i / 2, e.g. round 7 rewrites "Saved movie
            // 3", loaded from the located ARCHIVE record and saved back unchanged.
            catalog::TMovie old;
            catalog::LoadMovieFromArchive(mm, old);
            catalog::SaveMovie(mm, old, catalog::MovieSaveParts::all());
        }
        // And a scratch movie that is deleted again, so a kill can land inside a delete.
        catalog::TMovie scratch;
        scratch.SetField(catalog::fOriginal_Title, QStringLiteral("Scratch movie %1").arg(i));
        scratch.AddDisc()->AddEpisode();
        scratch.AddThumb()->PATH = QStringLiteral("scratch%1.jpg").arg(i);
        mm.QArchive.Append();
        catalog::SaveMovie(mm, scratch, catalog::MovieSaveParts::all());
        // thumbPauseMs is set to 0 so the delete waits no pause.
        catalog::DeleteOptions quick;
        quick.thumbPauseMs = 0;
        catalog::DeleteMoviesById(mm, { scratch.Field(catalog::fArchiveID).toLongLong() }, quick);
        // Qt::endl flushes, so each "saved i" line is written only after that round's saves and
        // its delete have returned.
        out << "saved " << i << Qt::endl;
    }
    return Ok;
}

// One entry of the command table: the required argument count, how many more arguments may follow,
// and the function run with the arguments after the command name.
struct Command
{
    int arguments;
    int optional;
    std::function<int(const QStringList &, QTextStream &, QTextStream &)> run;
};

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // search needs the catalog and one word and takes up to 1000 more; the internal- commands run
    // from here but are not listed in usage.
    static const std::map<QString, Command> commands = {
        { QStringLiteral("create"), { 1, 0, create } },
        { QStringLiteral("info"), { 1, 0, info } },
        { QStringLiteral("compact"), { 1, 0, compact } },
        { QStringLiteral("convert"), { 1, 1, convert } },
        { QStringLiteral("sql"), { 2, 1, sql } },
        { QStringLiteral("search"), { 2, 1000, search } },
        { QStringLiteral("scan"), { 1, 0, media::printScan } },
        { QStringLiteral("internal-save-loop"), { 1, 1, saveLoop } },
        { QStringLiteral("internal-convert-any"), { 1, 1, convertAny } },
    };
    // No arguments at all is a usage error shown on err with the status Usage; --help or -h shows
    // the same text on out with Ok.
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        (args.isEmpty() ? err : out) << usage();
        return args.isEmpty() ? Usage : Ok;
    }
    // The script and export commands read their own options.
    if (args[0] == QLatin1String("export"))
        return exchange::runExportCommand(args.mid(1), out, err);
    if (args[0] == QLatin1String("import"))
        return exchange::runImportCommand(args.mid(1), out, err);
    if (args[0] == QLatin1String("stats"))
        return exchange::stats::runStatsCommand(args.mid(1), out, err);
    if (args[0] == QLatin1String("report"))
        return exchange::report::runReportCommand(args.mid(1), out, err);
    if (args[0] == QLatin1String("multiupdate"))
        return scripts::RunMultiUpdateCommand(args.mid(1), AppFolder(), out, err);
    if (args[0] == QLatin1String("script"))
        return scripts::RunScriptCommand(args.mid(1), InitAppFolder(), out, err);
    const auto it = commands.find(args[0]);
    const QStringList rest = args.mid(1);
    // The argument count must lie between arguments and arguments plus optional, e.g. sql with one
    // or four arguments fails here while two or three pass.
    if (it == commands.end() || rest.size() < it->second.arguments ||
        rest.size() > it->second.arguments + it->second.optional) {
        err << "orvikmc-cli: "
            << (it == commands.end() ? Tr("unknown command %1").arg(args[0]) : Tr("wrong arguments")) << '\n'
            << usage();
        return Usage;
    }
    try {
        return it->second.run(rest, out, err);
    } catch (const EDatabaseError &e) {
        err << "orvikmc-cli: " << e.message() << '\n';
    } catch (const catalog::EConvertError &e) {
        err << "orvikmc-cli: " << e.message() << '\n';
    } catch (const std::exception &e) {
        // what() is read as text in the local 8-bit encoding.
        err << "orvikmc-cli: " << QString::fromLocal8Bit(e.what()) << '\n';
    }
    // Reached only after a caught exception; a command that returns gives its own status above.
    return Failed;
}

} // namespace cli
