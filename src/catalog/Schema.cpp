#include "catalog/Schema.h"

#include "catalog/SqlDialect.h"
#include "settings/Translation.h"

#include <QFile>

namespace catalog {

namespace {

// Column keywords carry a leading blank, so they match only after a name, and CREATE TABLE is
// first, so a table line is never read as a column.
const QStringList &typeKeywords()
{
    // Looked for in this order; the first one found in a line decides.
    static const QStringList words = { QStringLiteral("CREATE TABLE"), QStringLiteral(" COUNTER"),
                                       QStringLiteral(" INTEGER"),     QStringLiteral(" VARCHAR"),
                                       QStringLiteral(" LONGCHAR"),    QStringLiteral(" DOUBLE"),
                                       QStringLiteral(" DATETIME"),    QStringLiteral(" BIT "),
                                       QStringLiteral(" FLOAT") };
    return words;
}

// Blanks, tabs and carriage returns are stripped so that names and descriptors compare without
// spacing.
QString removeBlanks(QString s)
{
    s.remove(u' ');
    s.remove(u'\t');
    s.remove(u'\r');
    return s;
}

bool isReservedName(const QString &upperName)
{
    // The names the script writes in brackets; callers pass them already upper-cased.
    return upperName == QLatin1String("YEAR") || upperName == QLatin1String("CAST") ||
        upperName == QLatin1String("LANGUAGE");
}

} // namespace

QString schemaScript()
{
    // Read from the Qt resource system; a build without the resource throws EDatabaseError.
    QFile f(QStringLiteral(":/orvik/schema/TABLES"));
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(Tr("The schema script is missing from the program."));
    return QString::fromUtf8(f.readAll());
}

SchemaInfo ReadSchemaScript(const QString &script)
{
    SchemaInfo info;
    // Stays -1 until the first CREATE TABLE, so columns before it are tied to table -1.
    int current = -1;
    // The whole script is upper-cased first, so every table, name and type comes out in upper
    // case.
    const QStringList lines = script.toUpper().split(u'\n');
    for (const QString &rawLine : lines) {
        const QString line = QString(rawLine).remove(u'\r');
        for (const QString &kw : typeKeywords()) {
            const int p = int(line.indexOf(kw));
            if (p < 0)
                continue;
            if (kw == QLatin1String("CREATE TABLE")) {
                info.tables << removeBlanks(line.mid(p + kw.size()));
                current = int(info.tables.size()) - 1;
            } else {
                // "  TITLE VARCHAR(255)," gives "  TITLE- VARCHAR", then "-255" from the
                // parentheses, and removeBlanks makes TITLE-VARCHAR-255.
                QString d = line.left(p) + u'-' + kw;
                const int open = int(line.indexOf(u'('));
                if (open >= 0) {
                    const int close = int(line.indexOf(u')'));
                    // An unclosed parenthesis takes the rest of the line, since mid with -1 reads
                    // to the end.
                    d += u'-' + line.mid(open + 1, close > open ? close - open - 1 : -1);
                }
                info.columns << SchemaColumn { current, removeBlanks(d) };
            }
            break;
        }
    }
    return info;
}

QStringList schemaCreateStatements(const QString &script)
{
    QString text = script.toUpper();
    QStringList statements;
    for (;;) {
        // Each statement runs from CREATE TABLE through the ")" of the next ")*"; then the text up
        // to and including the "*" is dropped, along with any marker that has no CREATE TABLE
        // before it.
        const int end = int(text.indexOf(QStringLiteral(")*")));
        if (end < 0)
            break;
        const int start = int(text.indexOf(QStringLiteral("CREATE TABLE")));
        if (start >= 0 && start < end) {
            QString st = text.mid(start, end + 1 - start);
            if (st.contains(QStringLiteral("CREATE TABLE ORVIKINFO")))
                st.replace(QStringLiteral("%S"), SchemaVersion);
            statements << st;
        }
        text.remove(0, end + 2);
    }
    return statements;
}

void ensureCatalogIndexes(SqlConnection &db)
{
    // Each entry is the index name, its table and its comma-separated columns.
    static const char *const indexes[][3] = { { "IX_DISCS_ARCHIVEID", "DISCS", "ARCHIVEID" },
                                              { "IX_EPISODES_DISCID", "EPISODES", "DISCID" },
                                              { "IX_THUMBNAILS_ARCHIVEID", "THUMBNAILS", "ARCHIVEID" },
                                              { "IX_LOANS_BORROWID", "LOANS", "BORROWID" },
                                              // The lend check and the count of lent media.
                                              { "IX_LOANS_STATUS_MOVIEID", "LOANS", "STATUS,MOVIEID" } };
    const QStringList tables = db.tableNames();
    for (const auto &ix : indexes) {
        const QString table = QString::fromLatin1(ix[1]);
        bool hasTable = false, hasColumn = false;
        for (const QString &t : tables)
            hasTable = hasTable || t.compare(table, Qt::CaseInsensitive) == 0;
        if (!hasTable)
            continue;
        const QStringList wanted = QString::fromLatin1(ix[2]).split(u',');
        int found = 0;
        for (const ColumnInfo &c : db.columns(table))
            for (const QString &w : wanted)
                found += c.name.compare(w, Qt::CaseInsensitive) == 0 ? 1 : 0;
        // Matches are counted without case, so IX_LOANS_STATUS_MOVIEID needs both STATUS and
        // MOVIEID; IF NOT EXISTS lets repeated calls pass over existing indexes.
        hasColumn = found == int(wanted.size());
        if (hasColumn)
            db.executeNative(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)")
                                 .arg(QLatin1String(ix[0]), table, QLatin1String(ix[2])));
    }
}

void createCatalogFile(const QString &path, const std::function<void(const QString &)> &progress)
{
    auto say = [&](const QString &text) {
        if (progress)
            progress(text);
    };
    // Built before the old file is removed, so a failure here leaves that file alone.
    const QStringList statements = schemaCreateStatements();
    // The file and its -wal, -shm and -journal companions are removed first; one that cannot be
    // removed throws before anything is created.
    for (const QString &suffix :
         { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") })
        if (QFile::exists(path + suffix) && !QFile::remove(path + suffix))
            throw EDatabaseError(Tr("Cannot replace the file %1.").arg(path + suffix));
    try {
        SqlConnection db;
        say(Tr("Creating Database..."));
        db.open(path, SqlConnection::OpenMode::Create);
        say(Tr("Creating Tables..."));
        SqlTransaction tx(db);
        for (const QString &st : statements) {
            db.execute(st);
            // An empty message after each table lets the caller advance a step count.
            say(QString());
        }
        ensureCatalogIndexes(db);
        // Records CatalogFormatStep in user_version, where catalogFormatStep reads it back.
        db.executeNative(QStringLiteral("PRAGMA user_version=%1").arg(CatalogFormatStep));
        tx.commit();
        say(Tr("Database generate done."));
    } catch (...) {
        // The partial file and its companions are removed before the error goes on.
        for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(path + suffix);
        throw;
    }
}

int catalogFormatStep(SqlConnection &db)
{
    SqlStatement st = db.prepareNative(QStringLiteral("PRAGMA user_version"));
    // No row counts as step 0.
    return st.step() ? int(st.int64(0)) : 0;
}

void upgradeCatalogFormat(SqlConnection &db, const std::function<void(const QString &)> &progress)
{
    const int step = catalogFormatStep(db);
    // Only a file at step 0 has its text collation rebuilt, table by table, and is then marked
    // step 1.
    if (step < 1) {
        applyTextCollation(db, [&](const QString &table) {
            if (progress)
                progress(Tr("Updating the text order of %1...").arg(table));
        });
        db.executeNative(QStringLiteral("PRAGMA user_version=1"));
    }
}

QString describeColumn(const ColumnInfo &c)
{
    // Builds the file side's descriptor in the script's form: name Title, type word VARCHAR and
    // size 50 give TITLE-VARCHAR-50; size 0 adds no third part.
    QString d = c.name + u'-' + c.typeWord;
    if (c.size != 0)
        d += u'-' + QString::number(c.size);
    return d.toUpper();
}

QStringList missingSchemaColumns(SqlConnection &db, const SchemaInfo &schema)
{
    QStringList missing;
    const QStringList fileTables = db.tableNames();
    for (int t = 0; t < schema.tables.size(); ++t) {
        QString fileTable;
        for (const QString &f : fileTables)
            if (f.compare(schema.tables[t], Qt::CaseInsensitive) == 0)
                fileTable = f;
        QStringList names;
        if (!fileTable.isEmpty())
            for (const ColumnInfo &c : db.columns(fileTable))
                names << c.name.toUpper();
        for (const SchemaColumn &sc : schema.columns) {
            QString name = sc.descriptor.section(u'-', 0, 0);
            // Brackets are removed from script names before they are compared with the names the
            // file reports.
            name.remove(u'[').remove(u']');
            if (sc.table == t && !names.contains(name))
                missing << schema.tables[t] + u'.' + name;
        }
    }
    return missing;
}

QStringList reconcileStatements(SqlConnection &db, const SchemaInfo &schema)
{
    static const QStringList noSize = { QStringLiteral("INTEGER"),  QStringLiteral("FLOAT"),
                                        QStringLiteral("DOUBLE"),   QStringLiteral("LONGCHAR"),
                                        QStringLiteral("DATETIME"), QStringLiteral("BIT") };
    QStringList statements;
    const QStringList fileTables = db.tableNames();
    for (const QString &fileTable : fileTables) {
        const QString table = fileTable.toUpper();
        // Only tables present in both the file and the schema are compared; any other table is
        // left untouched.
        const int t = int(schema.tables.indexOf(table));
        if (t < 0)
            continue;
        const QList<ColumnInfo> cols = db.columns(fileTable);
        QStringList fileDescriptors, fileNames;
        for (const ColumnInfo &c : cols) {
            fileDescriptors << describeColumn(c);
            fileNames << c.name.toUpper();
        }
        QStringList expected, expectedNames;
        for (const SchemaColumn &sc : schema.columns) {
            if (sc.table != t)
                continue;
            expected << sc.descriptor;
            expectedNames << sc.descriptor.section(u'-', 0, 0);
        }
        for (const QString &name : fileNames) {
            // Reserved names are bracketed to match how the script writes them.
            const QString compared = isReservedName(name) ? u'[' + name + u']' : name;
            if (!expectedNames.contains(compared))
                statements << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, compared);
        }
        for (const QString &descriptor : expected) {
            QString plain = descriptor;
            plain.remove(u'[').remove(u']');
            // A column whose whole descriptor already matches is skipped; a differing one whose
            // name exists is altered, and a new one is added. File TITLE-VARCHAR-100 against
            // TITLE-VARCHAR-255 gives ALTER TABLE T ALTER COLUMN TITLE VARCHAR(255).
            if (fileDescriptors.contains(plain))
                continue;
            const QString name = descriptor.section(u'-', 0, 0);
            const QString type = descriptor.section(u'-', 1, 1);
            // A descriptor without a third part gives toInt's 0.
            const int size = descriptor.section(u'-', 2, 2).toInt();
            const bool exists = fileNames.contains(plain.section(u'-', 0, 0));
            const QString verb = exists ? QStringLiteral("ALTER COLUMN") : QStringLiteral("ADD");
            // Types in noSize are written without a size; the others take the descriptor's size in
            // parentheses.
            if (noSize.contains(type))
                statements << QStringLiteral("ALTER TABLE %1 %2 %3 %4").arg(table, verb, name, type);
            else
                statements
                    << QStringLiteral("ALTER TABLE %1 %2 %3 %4(%5)").arg(table, verb, name, type).arg(size);
        }
    }
    return statements;
}

void ReconcileSchema(SqlConnection &db, const SchemaInfo &schema)
{
    for (const QString &t : db.tableNames()) {
        // Only the first table matching "Paste Errors" without case is dropped, before the column
        // work.
        if (t.toUpper() == QLatin1String("PASTE ERRORS")) {
            db.execute(QStringLiteral("DROP TABLE [Paste Errors]"));
            break;
        }
    }
    for (const QString &st : reconcileStatements(db, schema))
        db.execute(st);
    // Indexes come last, so they can use columns the statements above have just added.
    ensureCatalogIndexes(db);
}

} // namespace catalog
