/*
 * Translates the catalog's script-style SQL into statements SQLite accepts and carries out the
 * column changes SQLite lacks. translateStatement tokenizes a statement and collects its parameter
 * names. It rewrites CREATE TABLE and ALTER TABLE ADD through rewriteColumnDef, which turns
 * COUNTER into an autoincrement key, gives text columns the catalog collation and makes BIT
 * columns NOT NULL DEFAULT 0; other statements go to translateQuery. ALTER COLUMN comes back as a
 * description, not as SQL. alterColumn and applyTextCollation rewrite the stored CREATE statement
 * and pass its items to rebuildTable, which copies the table with foreign keys off. Both must run
 * outside an open transaction.
 */
#include "catalog/SqlDialect.h"

#include "catalog/SqlTokens.h"
#include "catalog/SqliteDb.h"
#include "catalog/TextCollation.h"
#include "settings/Translation.h"

#include <QDateTime>
#include <QPair>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace catalog {

using namespace sqltok;

namespace {

// scriptTypeWord maps unknown words to "MEMO", so MEMO counts only when it was literally declared.
// "TEXT" maps to VARCHAR and is a text type; "FOO" maps to MEMO but is not.
bool isTextTypeWord(const QString &upper)
{
    const QString w = scriptTypeWord(upper);
    return w == QLatin1String("VARCHAR") || w == QLatin1String("LONGCHAR") ||
        (w == QLatin1String("MEMO") && upper == QLatin1String("MEMO"));
}

// Applies the dialect's column rules to one column definition.
QString rewriteColumnDef(const Toks &item)
{
    // s holds the positions of the tokens that count: s[0] is the name and s[1] the type.
    Toks t = item;
    const auto s = solid(t);
    // A bare name with no type is returned unchanged.
    if (s.size() < 2)
        return join(t);
    Tok &type = t[s[1]];
    const QString word = type.text.toUpper();
    bool hasPk = false, hasNull = false, hasDefault = false;
    size_t keyPos = 0, nullPos = 0;
    // Records where PRIMARY KEY and NULL sit (the last occurrence of each) and whether a DEFAULT
    // is given.
    for (size_t k = 2; k < s.size(); ++k) {
        const Tok &w = t[s[k]];
        if (isWord(w, "KEY") && isWord(t[s[k - 1]], "PRIMARY")) {
            hasPk = true;
            keyPos = s[k];
        }
        if (isWord(w, "NULL")) {
            hasNull = true;
            nullPos = s[k];
        }
        if (isWord(w, "DEFAULT"))
            hasDefault = true;
    }
    // "ID COUNTER" becomes "ID INTEGER PRIMARY KEY AUTOINCREMENT". An existing PRIMARY KEY gets
    // AUTOINCREMENT appended to its KEY token instead. SQLite accepts AUTOINCREMENT only on an
    // INTEGER PRIMARY KEY.
    if (word == QLatin1String("COUNTER")) {
        type.text = QStringLiteral("INTEGER");
        if (hasPk)
            t[keyPos].text += QStringLiteral(" AUTOINCREMENT");
        else
            t.push_back({ Tok::Word, QStringLiteral(" PRIMARY KEY AUTOINCREMENT"), {} });
    } else if (isTextTypeWord(word)) {
        // A column that already has a COLLATE is left alone, so running this a second time changes
        // nothing. applyTextCollation relies on that to skip tables that are already done.
        bool hasCollate = false;
        for (size_t k = 2; k < s.size(); ++k)
            hasCollate = hasCollate || isWord(t[s[k]], "COLLATE");
        if (!hasCollate) {
            // After the type and its width, before any constraint.
            size_t after = s[1] + 1;
            // With a width, "VARCHAR(30) NOT NULL" becomes "VARCHAR(30) COLLATE … NOT NULL".
            if (s.size() > 2 && isPunct(t[s[2]], '(')) {
                for (size_t k = 2; k < s.size(); ++k)
                    if (isPunct(t[s[k]], ')')) {
                        after = s[k] + 1;
                        break;
                    }
            }
            t.insert(t.begin() + long(after),
                     Tok { Tok::Word, QStringLiteral(" COLLATE ") + QLatin1String(TextCollationName), {} });
        }
    } else if (word == QLatin1String("BIT")) {
        // The NULL found counts as NOT NULL only when the token before it is NOT.
        const bool notNull = hasNull && nullPos >= 2 && [&] {
            for (size_t k = 0; k < s.size(); ++k)
                if (s[k] == nullPos)
                    return k > 0 && isWord(t[s[k - 1]], "NOT");
            return false;
        }();
        // A bare NULL is turned into NOT NULL and a missing one is appended. "FLAG BIT" becomes
        // "FLAG BIT NOT NULL DEFAULT 0".
        if (hasNull && !notNull)
            t[nullPos].text = QStringLiteral("NOT NULL");
        else if (!hasNull)
            t.push_back({ Tok::Word, QStringLiteral(" NOT NULL"), {} });
        if (!hasDefault)
            t.push_back({ Tok::Word, QStringLiteral(" DEFAULT 0"), {} });
    }
    return join(t);
}

// Splits the tokens between an opening parenthesis and its partner at the
// top-level commas.
std::vector<Toks> splitItems(const Toks &toks, size_t open, size_t &close)
{
    // Commas inside nested parentheses, as in "VARCHAR(30)" or "CHECK (X IN (1,2))", do not split.
    // close receives the position of the matching ")".
    std::vector<Toks> items(1);
    int depth = 0;
    for (size_t i = open + 1; i < toks.size(); ++i) {
        const Tok &t = toks[i];
        if (isPunct(t, '('))
            ++depth;
        if (isPunct(t, ')')) {
            if (depth == 0) {
                close = i;
                return items;
            }
            --depth;
        }
        if (depth == 0 && isPunct(t, ','))
            items.emplace_back();
        else
            items.back().push_back(t);
    }
    throw EDatabaseError(Tr("Missing closing parenthesis in the statement."));
}

// An item is a column unless its first word starts a table constraint.
bool isColumnItem(const Toks &item)
{
    const auto s = solid(item);
    if (s.empty())
        return false;
    const Tok &first = item[s[0]];
    for (const char *kw : { "CONSTRAINT", "PRIMARY", "FOREIGN", "UNIQUE", "CHECK" })
        if (isWord(first, kw))
            return false;
    return true;
}

// Rebuilds the text around the items: everything up to and including the "(", then the items, then
// everything from the ")" on.
QString rewriteCreateBody(const Toks &toks, size_t open)
{
    size_t close = 0;
    const std::vector<Toks> items = splitItems(toks, open, close);
    QStringList parts;
    for (const Toks &item : items) {
        if (!isColumnItem(item)) {
            parts << join(item);
            continue;
        }
        // A table constraint may follow the last column without a comma.
        const auto s = solid(item);
        // The search starts after the column name, so only a FOREIGN KEY that follows it splits
        // the item.
        size_t cut = item.size();
        for (size_t k = 1; k + 1 < s.size(); ++k)
            if ((isWord(item[s[k]], "FOREIGN") && isWord(item[s[k + 1]], "KEY"))) {
                cut = s[k];
                break;
            }
        parts << rewriteColumnDef(Toks(item.begin(), item.begin() + long(cut)));
        if (cut < item.size())
            parts << join(Toks(item.begin() + long(cut), item.end()));
    }
    return join(toks, 0, open + 1) + parts.join(u',') + join(toks, close);
}

// Wraps a name in double quotes and doubles any quote inside it: a"b becomes "a""b".
QString quoteName(const QString &name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

} // namespace

// Removes one matching pair of [], "" or `` after trimming. Unmatched delimiters are kept.
QString unquoteName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2 &&
        ((t.front() == u'[' && t.back() == u']') || (t.front() == u'"' && t.back() == u'"') ||
         (t.front() == u'`' && t.back() == u'`')))
        return t.mid(1, t.size() - 2);
    return t;
}

// Maps a declared type word to the script's own word. Any word not listed reads as "MEMO".
QString scriptTypeWord(const QString &declaredWord)
{
    static const QHash<QString, QString> words = {
        { "VARCHAR", "VARCHAR" },
        { "TEXT", "VARCHAR" },
        { "CHAR", "VARCHAR" },
        { "NVARCHAR", "VARCHAR" },
        { "LONGCHAR", "LONGCHAR" },
        { "MEMO", "LONGCHAR" },
        { "NTEXT", "LONGCHAR" },
        { "INTEGER", "INTEGER" },
        { "INT", "INTEGER" },
        { "LONG", "INTEGER" },
        { "SMALLINT", "SMALLINT" },
        { "SHORT", "SMALLINT" },
        { "WORD", "WORD" },
        { "BYTE", "WORD" },
        { "BIT", "BIT" },
        { "BOOLEAN", "BIT" },
        { "YESNO", "BIT" },
        { "FLOAT", "FLOAT" },
        { "DOUBLE", "FLOAT" },
        { "REAL", "FLOAT" },
        { "SINGLE", "FLOAT" },
        { "CURRENCY", "CURRENCY" },
        { "MONEY", "CURRENCY" },
        { "DATETIME", "DATETIME" },
        { "DATE", "DATETIME" },
        { "TIME", "DATETIME" },
        { "COUNTER", "COUNTER" },
        { "AUTOINCREMENT", "COUNTER" },
        { "LONGBINARY", "LONGBINARY" },
        { "BLOB", "LONGBINARY" },
        { "BINARY", "LONGBINARY" },
        { "IMAGE", "LONGBINARY" },
    };
    return words.value(declaredWord.trimmed().toUpper(), QStringLiteral("MEMO"));
}

DialectStatement translateStatement(const QString &sql)
{
    // Parameters are collected from the untouched tokens in order of appearance, so their order
    // does not depend on any rewrite.
    Toks toks = tokenize(sql);
    DialectStatement out;
    for (const Tok &t : toks)
        if (t.type == Tok::Param)
            out.params << t.param;
    const auto s = solid(toks);
    // A statement that is empty or just ";" is reported as Empty.
    if (s.empty() || (s.size() == 1 && isPunct(toks[s[0]], ';'))) {
        out.kind = DialectStatement::Kind::Empty;
        return out;
    }
    // Positions past the end give a space token, so keyword checks there fail instead of reading
    // out of range.
    auto at = [&](size_t k) -> const Tok & {
        static const Tok none { Tok::Space, {}, {} };
        return k < s.size() ? toks[s[k]] : none;
    };
    // Table definitions: the words TRUE and FALSE (defaults) are numbers.
    Toks ddl = toks;
    // TRUE and FALSE become -1 and 0 only in the copy used for table definitions. Queries keep
    // their own words.
    for (Tok &t : ddl) {
        if (isWord(t, "TRUE"))
            t.text = QStringLiteral("-1");
        else if (isWord(t, "FALSE"))
            t.text = QStringLiteral("0");
    }
    // The first "(" after CREATE TABLE opens the body. Without one, the statement falls through to
    // translateQuery.
    if (isWord(at(0), "CREATE") && isWord(at(1), "TABLE")) {
        for (size_t k = 2; k < s.size(); ++k) {
            if (isPunct(ddl[s[k]], '(')) {
                out.sql = rewriteCreateBody(ddl, s[k]);
                return out;
            }
        }
    } else if (isWord(at(0), "ALTER") && isWord(at(1), "TABLE") && s.size() >= 5) {
        const QString table = at(2).text;
        size_t k = 3;
        // ALTER COLUMN yields no SQL, only the table, the column and the rest of the text as the
        // new definition; the caller carries it out with alterColumn.
        const bool add = isWord(at(k), "ADD"), alter = isWord(at(k), "ALTER"), drop = isWord(at(k), "DROP");
        ++k;
        if (isWord(at(k), "COLUMN"))
            ++k;
        if (k < s.size() && (add || alter || drop)) {
            const Toks rest(ddl.begin() + long(s[k]), ddl.end());
            if (add) {
                out.sql = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") +
                    rewriteColumnDef(rest);
            } else if (drop) {
                out.sql =
                    QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + join(rest);
            } else {
                out.kind = DialectStatement::Kind::AlterColumn;
                out.table = unquoteName(table);
                out.column = unquoteName(at(k).text);
                out.columnDef = join(ddl, s[k] + 1).trimmed();
                if (out.columnDef.endsWith(u';'))
                    out.columnDef.chop(1);
            }
            return out;
        }
    }
    if (isWord(at(0), "DELETE") && isPunct(at(1), '*'))
        toks[s[1]].text.clear(); // "DELETE * FROM" is "DELETE FROM"
    out.sql = translateQuery(toks);
    return out;
}

namespace {

int foreignKeyViolations(SqlConnection &db)
{
    SqlStatement st = db.prepareNative(QStringLiteral("PRAGMA foreign_key_check"));
    int n = 0;
    while (st.step())
        ++n;
    return n;
}

} // namespace

// Makes the table anew from its column and constraint items, keeping rows,
// keys, indexes, the key counter and the foreign keys that point at it.
// Rows that broke a link before (the Jet conversion keeps orphans on purpose)
// do not stop it; a rebuild that would break a new one is refused.
void rebuildTable(SqlConnection &db, const QString &realName, const QStringList &items)
{
    if (db.inTransaction())
        throw EDatabaseError(Tr("A table cannot be rebuilt inside a transaction."));
    const QString tmp = QStringLiteral("orvik_rebuild");
    const QString create = QStringLiteral("CREATE TABLE ") + quoteName(tmp) + u'(' + items.join(u',') + u')';
    // Indexes and triggers go with the old table: made again afterwards.
    QStringList indexes;
    {
        // The CREATE texts of indexes and triggers are kept so they can be run again after the
        // DROP. Indexes that constraints make on their own have no text and come back with the
        // constraints.
        SqlStatement st =
            db.prepareNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index','trigger') "
                                            "AND tbl_name=? AND sql IS NOT NULL "
                                            "ORDER BY type"));
        st.bind(0, realName);
        while (st.step())
            indexes << st.text(0);
    }
    // Counting the broken links first lets links that were already broken pass, and catches only
    // new ones.
    const int violationsBefore = foreignKeyViolations(db);
    // With foreign keys on, dropping the old table would act on the rows of tables that point at
    // it.
    db.executeNative(QStringLiteral("PRAGMA foreign_keys=OFF"));
    try {
        db.executeNative(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // The counter is read only when sqlite_sequence exists; -1 means there is nothing to
            // restore.
            qint64 seq = -1;
            {
                SqlStatement st = db.prepareNative(
                    QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=? AND "
                                   "EXISTS(SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence')"));
                st.bind(0, realName);
                if (st.step())
                    seq = st.int64(0);
            }
            db.executeNative(create);
            // SELECT * copies by column position, so the items must keep the old columns in their
            // old order and number.
            db.executeNative(
                QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoteName(tmp), quoteName(realName)));
            db.executeNative(QStringLiteral("DROP TABLE %1").arg(quoteName(realName)));
            db.executeNative(
                QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(tmp), quoteName(realName)));
            for (const QString &ix : indexes)
                db.executeNative(ix);
            // max keeps the restored counter from ever being lowered below a value already in use.
            if (seq >= 0) {
                SqlStatement st = db.prepareNative(
                    QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, ?) WHERE name=?"));
                st.bind(0, seq);
                st.bind(1, realName);
                st.execute();
            }
            if (foreignKeyViolations(db) > violationsBefore)
                throw EDatabaseError(
                    Tr("Changing the table %1 would break the links between tables.").arg(realName));
            db.executeNative(QStringLiteral("COMMIT"));
        } catch (...) {
            db.executeNative(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (...) {
        db.executeNative(QStringLiteral("PRAGMA foreign_keys=ON"));
        throw;
    }
    db.executeNative(QStringLiteral("PRAGMA foreign_keys=ON"));
}

void alterColumn(SqlConnection &db, const QString &table, const QString &column, const QString &typeDef)
{
    if (db.inTransaction())
        throw EDatabaseError(Tr("ALTER COLUMN cannot run inside a transaction."));
    QString realName, createSql;
    {
        // The table name matches without regard to case. The stored name is what gets rebuilt.
        SqlStatement st = db.prepareNative(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
        st.bind(0, table);
        if (!st.step())
            throw EDatabaseError(Tr("The table %1 does not exist.").arg(table));
        realName = st.text(0);
        createSql = st.text(1);
    }
    Toks toks = tokenize(createSql);
    size_t open = 0;
    for (; open < toks.size() && !isPunct(toks[open], '('); ++open) { }
    size_t close = 0;
    std::vector<Toks> items = splitItems(toks, open, close);
    bool found = false;
    const Toks newDef = tokenize(typeDef);
    const auto newSolid = solid(newDef);
    for (Toks &item : items) {
        const auto s = solid(item);
        // Matches the column by its unquoted name, without regard to case.
        if (!isColumnItem(item) || unquoteName(item[s[0]].text).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        // The new type replaces the old one; the old constraints stay unless
        // the statement gives constraints of its own.
        size_t afterType = s.size() > 1 ? s[1] + 1 : item.size();
        // afterType moves past a width in parentheses, so "VARCHAR(30) NOT NULL" keeps only " NOT
        // NULL" as the old constraints.
        if (s.size() > 2 && isPunct(item[s[2]], '(')) {
            for (size_t k = 2; k < s.size(); ++k)
                if (isPunct(item[s[k]], ')')) {
                    afterType = s[k] + 1;
                    break;
                }
        }
        // Any word after the new type counts as a constraint. "LONG NOT NULL" replaces the old
        // constraints; a bare "LONG" keeps them.
        bool newHasConstraints = false;
        for (size_t k = 1; k < newSolid.size(); ++k)
            if (newDef[newSolid[k]].type == Tok::Word)
                newHasConstraints = true;
        // The new item is the old name, a space, the new definition and, where kept, the old
        // constraints. It then passes through rewriteColumnDef so the COUNTER, text and BIT rules
        // apply to it too.
        Toks rebuilt(item.begin(), item.begin() + long(s[0]) + 1);
        rebuilt.push_back({ Tok::Space, QStringLiteral(" "), {} });
        rebuilt.insert(rebuilt.end(), newDef.begin(), newDef.end());
        if (!newHasConstraints)
            rebuilt.insert(rebuilt.end(), item.begin() + long(afterType), item.end());
        const QString text = rewriteColumnDef(rebuilt);
        item = { { Tok::Word, text, {} } };
    }
    // An unknown column throws before anything in the file has changed.
    if (!found)
        throw EDatabaseError(Tr("The table %1 has no column %2.").arg(table, column));
    QStringList parts;
    for (const Toks &item : items)
        parts << join(item);
    rebuildTable(db, realName, parts);
}

// Covers the user tables only: names starting with "sqlite_" or "orvik_" are skipped. The whole
// list is read before any rebuild changes sqlite_master.
void applyTextCollation(SqlConnection &db, const std::function<void(const QString &)> &progress)
{
    QList<QPair<QString, QString>> tables;
    {
        SqlStatement st = db.prepareNative(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type='table' AND substr(name,1,7)<>'sqlite_' "
            "AND substr(name,1,6)<>'orvik_' ORDER BY rowid"));
        while (st.step())
            tables.append({ st.text(0), st.text(1) });
    }
    for (const auto &[name, createSql] : tables) {
        Toks toks = tokenize(createSql);
        size_t open = 0;
        for (; open < toks.size() && !isPunct(toks[open], '('); ++open) { }
        // A table whose statement has no "(" is skipped.
        if (open == toks.size())
            continue;
        size_t close = 0;
        const std::vector<Toks> items = splitItems(toks, open, close);
        QStringList parts;
        bool changed = false;
        for (const Toks &item : items) {
            const QString before = join(item);
            const QString after = isColumnItem(item) ? rewriteColumnDef(item) : before;
            changed = changed || after != before;
            parts << after;
        }
        // Only tables whose definition actually changes are rebuilt. progress hears each table's
        // name before its rebuild.
        if (!changed)
            continue;
        if (progress)
            progress(name);
        rebuildTable(db, name, parts);
    }
}

} // namespace catalog
