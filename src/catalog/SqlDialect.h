#pragma once

// The catalog's SQL dialect: statements are written the way the catalog's
// original engine took them, and this one place turns them into SQLite's.
//
//   - "..." is a string literal (turned into '...'); [NAME] is a name;
//     #4/22/2008# is a date (turned into its stored text).
//   - COUNTER is the engine-assigned key: INTEGER PRIMARY KEY AUTOINCREMENT, so
//     deleted keys are never handed out again (loans keep movie ids).
//   - VARCHAR(n), LONGCHAR, FLOAT, DATETIME, INTEGER stay as declared type
//     text; reading a column gives back the same words and widths.
//   - BIT is always NOT NULL with the default 0. Booleans are stored as -1
//     (true) and 0 (false); the words TRUE and FALSE mean -1 and 0.
//   - "DELETE * FROM" is "DELETE FROM".
//   - A named parameter is a colon followed by a column expression
//     (":ARCHIVEID", ":A.[YEAR]"); it becomes a positional "?", never inside
//     string literals or names. Text values compare with numeric columns by
//     the columns' numeric affinity.
//   - ALTER TABLE t ADD c type, DROP COLUMN c, and ALTER COLUMN c type (done by
//     rebuilding the table in one transaction, keeping rows, keys, indexes and
//     the foreign keys that point at it).
//   - LIKE ignores letter case for every Unicode letter ("%" and "_").
//
// Text longer than its column's declared width is kept whole: widths are
// documentation for the forms and exports, never a reason to lose text.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace catalog {

class SqlConnection;

struct DialectStatement
{
    enum class Kind { Plain, AlterColumn, Empty };
    Kind kind = Kind::Plain;
    QString sql;        // SQLite text (Plain)
    QStringList params; // parameter names in order of occurrence ("" for "?")
    QString table;      // AlterColumn: table, column and the new column type
    QString column;
    QString columnDef;
};

DialectStatement translateStatement(const QString &sql);

// Rebuilds the table with the column's new type. Runs outside any open
// transaction (the foreign-key switch works only there).
void alterColumn(SqlConnection &db, const QString &table, const QString &column, const QString &typeDef);

// Registers LIKE and the other functions the dialect needs on a connection.
void registerDialectFunctions(sqlite3 *db);

// LIKE matching without regard to letter case; exposed for tests.
bool likeMatch(const QString &text, const QString &pattern, QChar escape = QChar());

// The script's type word for a declared type word (VARCHAR, LONGCHAR, ...).
QString scriptTypeWord(const QString &declaredWord);

// Removes one pair of square brackets or double quotes around a name.
QString unquoteName(const QString &name);

} // namespace catalog
