#pragma once

// The catalog's SQL dialect: statements are written the way the catalog's
// original engine took them (scripts, import scripts, filters and statistics
// send their own), and this one place turns them into SQLite's. The grammar:
//
// Literals and names
//   - "..." and '...' are string literals; [NAME] and `NAME` are names;
//     #4/22/2008# and #2008-04-22 10:30:00# are dates (their stored text).
//   - TRUE, YES, ON are -1; FALSE, NO, OFF are 0 (booleans are stored as -1
//     and 0). ON is a value only where an operand stands (JOIN ... ON stays).
//   - A named parameter is a colon followed by a column expression
//     (":ARCHIVEID", ":A.[YEAR]"); it becomes a positional "?", never inside
//     string literals or names.
//
// Table definitions (CREATE TABLE, ALTER TABLE)
//   - COUNTER is INTEGER PRIMARY KEY AUTOINCREMENT: deleted keys are never
//     handed out again (loans keep movie ids).
//   - VARCHAR(n), LONGCHAR, FLOAT, DATETIME, INTEGER stay as declared type
//     text; reading a column gives back the same words and widths. Text
//     columns (VARCHAR, TEXT, CHAR, LONGCHAR, MEMO, ...) get the collation
//     ORVIKTEXT (TextCollation.h): =, <>, <, IN, ORDER BY, GROUP BY and
//     DISTINCT on them ignore letter case and sort accents beside their letter.
//   - BIT is always NOT NULL with the default 0.
//   - ALTER TABLE t ADD c type, DROP COLUMN c, and ALTER COLUMN c type (done by
//     rebuilding the table in one transaction, keeping rows, keys, indexes and
//     the foreign keys that point at it; rows that broke a link before do not
//     stop it, a change that breaks a new one is refused).
//
// Queries and data statements
//   - "DELETE * FROM t" is "DELETE FROM t"; "DELETE t.* FROM ..." is refused.
//   - SELECT TOP n ... is SELECT ... LIMIT n (rows tied with the last one are
//     not added); TOP n PERCENT is refused. DISTINCTROW is DISTINCT over a
//     join and nothing over one table (whose rows are distinct already).
//   - x = NULL and x <> NULL are x IS NULL and x IS NOT NULL.
//   - A comparison (=, <>, <, >, <=, >=) where neither side is a plain column
//     ("(SELECT COUNT(*) ...) >= :CDCOUNT", "UCase(X) = 'ABC'", "'a' = 'A'")
//     compares as the old engine: a number with a text that reads as a number
//     by value, two texts by the catalog's collation. A plain column on one
//     side gives its type and collation to the comparison (and keeps its
//     index): text parameters compare with numeric columns by value.
//   - a & b joins texts, a Null counting as empty (Null only when both are).
//     a + b joins two texts and adds anything else (Null when either is).
//     a MOD b and a \ b round both to whole numbers first (halves to even);
//     a ^ b is a power. Division by zero is an error.
//   - LIKE ignores letter case for every Unicode letter. A pattern that is a
//     string literal with none of "%" and at least one of "*", "?", "#", "["
//     is of the old style: * any text, ? one character, # one digit,
//     [a-d], [!a-d] classes (and "_" is a plain character there). Any other
//     pattern, and every parameter, keeps "%" and "_" (ESCAPE as in SQLite).
//   - Functions of the old engine (SqlFunctions.cpp, SqlFormat.h): Nz, IsNull,
//     IIf, UCase, LCase, Len, Mid, Left, Right, InStr (letter case ignored
//     unless the compare argument is 0), Trim, LTrim, RTrim, CStr, CInt, CLng,
//     CDbl, Val, CDate, DateValue, Year, Month, Day, Hour, Minute, Second,
//     Weekday, Now, Date, Time (local, in the stored form), DateAdd, DateDiff
//     (yyyy q m y d w ww h n s), Format, Round (halves to even), Int, Fix,
//     Sgn, Sqr, StrComp, Space, Asc, Chr. Functions both engines know by
//     name with the same meaning (COUNT, SUM, AVG, MIN, MAX, ABS, REPLACE)
//     are the engine's. First, Last, StDev, Var, Switch, Choose, the domain
//     functions and the engine's own date and printf functions are refused by
//     name, as are TRANSFORM ... PIVOT. Anything else unknown is the engine's
//     error, which names it.
//
// Text longer than its column's declared width is kept whole: widths are
// documentation for the forms and exports, never a reason to lose text.

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace catalog {

class SqlConnection;

struct DialectStatement
{
    enum class Kind { Plain, AlterColumn, Empty };
    Kind kind = Kind::Plain;
    QString sql; // SQLite text (Plain)
    QStringList params; // parameter names in order of occurrence ("" for "?")
    QString table; // AlterColumn: table, column and the new column type
    QString column;
    QString columnDef;
};

DialectStatement translateStatement(const QString &sql);

// Rebuilds the table with the column's new type. Runs outside any open
// transaction (the foreign-key switch works only there).
void alterColumn(SqlConnection &db, const QString &table, const QString &column, const QString &typeDef);

// Rebuilds a table from its column and constraint definitions (SQLite text).
// Runs outside any open transaction.
void rebuildTable(SqlConnection &db, const QString &realName, const QStringList &items);

// Gives every text column of the file the catalog's collation; `progress`
// hears the name of each table rebuilt. Runs outside any open transaction.
void applyTextCollation(SqlConnection &db, const std::function<void(const QString &)> &progress = {});

// Registers the collation, LIKE and the dialect's functions on a connection.
void registerDialectFunctions(sqlite3 *db);
void registerLikeFunctions(sqlite3 *db);

// LIKE matching without regard to letter case; exposed for tests.
bool likeMatch(const QString &text, const QString &pattern, QChar escape = QChar());
// The same for patterns of the old style (* ? # [a-d] [!a-d]).
bool jetLikeMatch(const QString &text, const QString &pattern);

// The script's type word for a declared type word (VARCHAR, LONGCHAR, ...).
QString scriptTypeWord(const QString &declaredWord);

// Removes one pair of square brackets or double quotes around a name.
QString unquoteName(const QString &name);

} // namespace catalog
