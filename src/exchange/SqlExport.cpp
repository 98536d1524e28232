/*
 * Writes the chosen movies as an SQL script. The table name and the field list are checked before
 * the output file is opened. Optional DROP TABLE and CREATE TABLE lines are written next, and then
 * WalkMovies calls the row callback once per movie, which writes one INSERT or UPDATE line built
 * from SqlStringLiteral values. Column names come from FieldColumn in the order of options.fields,
 * and each movie's value list is built in that same order, so position i of one matches position i
 * of the other. The single ExportFile is committed when the walk returns true and cancelled when
 * it returns false.
 */
#include "exchange/SqlExport.h"

#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieCursor.h"
#include "catalog/MovieSQL.h"
#include "settings/Translation.h"

#include <QRegularExpression>

namespace exchange {

namespace {

// Ends every written statement. SqlStringLiteral also replaces this pair before lone CR and LF, so
// one Windows line break becomes a single "|".
const QString kCrLf = QStringLiteral("\r\n");
const QString kComma = QStringLiteral(", ");

// The exported type word of a field: long texts are plain TEXT.
QString columnType(catalog::TMovieSQL &sql, int id)
{
    const QString type = sql.FieldSqlType(id);
    return type == u"LONGCHAR" ? QStringLiteral("TEXT") : type;
}

} // namespace

// The order of replacements matters. "a\r\nb" gives 'a|b', but replacing lone CR and LF first
// would give 'a||b'. Quotes are doubled after the breaks are gone, so O'Neil becomes 'O''Neil'.
QString SqlStringLiteral(const QString &text)
{
    QString value = text;
    value.replace(kCrLf, QStringLiteral("|"));
    value.replace(u'\r', u'|');
    value.replace(u'\n', u'|');
    value.replace(u'\'', QStringLiteral("''"));
    return u'\'' + value + u'\'';
}

// For example, "123" matches wholeNumber and becomes "_123", which then passes the identifier test
// and is returned unquoted. "My Movies" fails that test, so it is returned in double quotes, with
// any inner double quote doubled.
QString SqlTableName(const QString &name)
{
    if (name.isEmpty())
        throw EExportError(Tr("The table name must not be empty."));
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString table = wholeNumber.match(name).hasMatch() ? u'_' + name : name;
    if (identifier.match(table).hasMatch())
        return table;
    QString inner = table;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

ExportResult ExportSql(ExportSource &source, const QString &path, const SqlExportOptions &options)
{
    // Both checks run before ExportFile is created, so a bad name or field list throws without
    // touching the output path.
    const QString table = SqlTableName(options.tableName);
    CheckExportFields(options.fields);
    if (!source.session.isOpen())
        throw EExportError(Tr("No catalog is open."));

    QStringList columns;
    for (int id : options.fields)
        columns << catalog::FieldColumn(id);
    const QString picturesFolder = source.session.dataModule().PicturesFolder();
    // Left empty when pictures are off. ExportPictureName is called only when options.pictureNames
    // is set.
    const QString copyTo = options.pictureNames ? OutputFolder(path) : QString();

    ExportFile file(path);
    if (options.dropTable)
        file.write(QStringLiteral("DROP TABLE IF EXISTS ") + table + u';' + kCrLf);
    if (options.createTable) {
        // The column types from empty cursors of our own (id 0 is no movie).
        catalog::MovieCursor empty(source.session.dataModule().Connection());
        // A TMovieSQL built over these empty datasets answers FieldSqlType for each chosen field.
        empty.moveTo(0);
        catalog::TMovieSQL types(source.session.dataModule(), empty.datasets());
        QStringList defs;
        for (int i = 0; i < options.fields.size(); ++i)
            defs << columns[i] + u' ' + columnType(types, options.fields[i]);
        // ID always follows the chosen fields and is the primary key. PICTURENAME comes after it,
        // in the same order the INSERT lines list their columns.
        defs << QStringLiteral("ID INT");
        if (options.pictureNames)
            defs << QStringLiteral("PICTURENAME TEXT");
        file.write(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(kComma) +
                   QStringLiteral(", PRIMARY KEY (ID));") + kCrLf);
    }

    ExportResult result;
    const bool done = WalkMovies(
        source,
        [&](catalog::TMovieSQL &sql, catalog::MovieDatasets &rows) {
            // The movie's ARCHIVEID becomes the ID value and is written as a number through
            // QString::number.
            const qint64 id = rows.archive.FieldByName(QStringLiteral("ARCHIVEID")).AsInteger();
            QStringList values;
            for (int field : options.fields)
                values << SqlStringLiteral(sql.FieldText(field));
            QString picture;
            if (options.pictureNames)
                picture =
                    SqlStringLiteral(ExportPictureName(rows, picturesFolder, copyTo, options.copyOnlyNew));
            QString line;
            // Every column, including ID itself, is set, and the row is matched on that same ID.
            // values[i] lines up with columns[i] because both follow options.fields.
            if (options.update) {
                QStringList pairs;
                for (int i = 0; i < columns.size(); ++i)
                    pairs << columns[i] + QStringLiteral(" = ") + values[i];
                pairs << QStringLiteral("ID = ") + QString::number(id);
                if (options.pictureNames)
                    pairs << QStringLiteral("PICTURENAME = ") + picture;
                line = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + pairs.join(kComma) +
                    QStringLiteral(" WHERE ID = ") + QString::number(id) + u';';
            } else {
                // Names and values are extended in the same order (fields, ID, then PICTURENAME),
                // so their positions stay paired.
                QStringList names = columns;
                names << QStringLiteral("ID");
                values << QString::number(id);
                if (options.pictureNames) {
                    names << QStringLiteral("PICTURENAME");
                    values << picture;
                }
                line = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(kComma) +
                    QStringLiteral(") VALUES (") + values.join(kComma) + QStringLiteral(");");
            }
            file.write(line + kCrLf);
        },
        &result.movies);
    // A false return from WalkMovies discards the partly written file. result.movies keeps the
    // count that WalkMovies stored.
    if (!done) {
        file.cancel();
        result.status = ExportStatus::Cancelled;
        return result;
    }
    file.commit();
    return result;
}

} // namespace exchange
