#include "catalog/SqlDialect.h"

#include "catalog/SqliteDb.h"
#include "settings/Translation.h"

#include <QDateTime>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace catalog {

namespace {

struct Tok
{
    enum Type { Space, Word, Name, Str, Param, Punct };
    Type type;
    QString text;
    QString param; // Param: the name after the colon
};
using Toks = std::vector<Tok>;

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

QString sqlString(const QString &value)
{
    QString s = value;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// Splits a statement into tokens; literals, names and parameters are whole tokens.
Toks tokenize(const QString &sql)
{
    Toks toks;
    const int n = int(sql.size());
    int i = 0;
    auto quoted = [&](QChar close) {
        // Reads up to the closing character; a doubled one stands for itself.
        QString inner;
        ++i;
        while (i < n) {
            if (sql[i] == close) {
                if (i + 1 < n && sql[i + 1] == close && close != u']') {
                    inner += close;
                    i += 2;
                    continue;
                }
                ++i;
                return inner;
            }
            inner += sql[i++];
        }
        throw EDatabaseError(Tr("Unterminated text or name in the statement: %1").arg(sql));
    };
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            toks.push_back({Tok::Space, sql.mid(start, i - start), {}});
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            toks.push_back({Tok::Space, QStringLiteral(" "), {}});
        } else if (c == u'\'') {
            const QString inner = quoted(u'\'');
            toks.push_back({Tok::Str, sqlString(inner), {}});
        } else if (c == u'"') {
            const QString inner = quoted(u'"');
            toks.push_back({Tok::Str, sqlString(inner), {}});
        } else if (c == u'#') {
            // A date literal (#4/22/2008#, #2008-04-22 10:30:00#) is stored text.
            const int end = int(sql.indexOf(u'#', i + 1));
            const QString inner = end < 0 ? QString() : sql.mid(i + 1, end - i - 1).trimmed();
            QDateTime dt;
            for (const char *f : {"M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd"}) {
                dt = QDateTime::fromString(inner, QLatin1String(f));
                if (dt.isValid())
                    break;
            }
            if (!dt.isValid())
                throw EDatabaseError(Tr("Not a valid date in the statement: %1").arg(sql.mid(i, end < 0 ? -1 : end - i + 1)));
            i = end + 1;
            toks.push_back({Tok::Str, sqlString(dateTimeToStorage(dt)), {}});
        } else if (c == u'[' || c == u'`') {
            quoted(c == u'[' ? QChar(u']') : QChar(u'`'));
            toks.push_back({Tok::Name, sql.mid(start, i - start), {}});
        } else if (c == u':' && i + 1 < n && (isWordChar(sql[i + 1]) || sql[i + 1] == u'[')) {
            ++i;
            while (i < n) {
                if (isWordChar(sql[i]) || sql[i] == u'.') {
                    ++i;
                } else if (sql[i] == u'[') {
                    while (i < n && sql[i] != u']')
                        ++i;
                    if (i < n)
                        ++i;
                } else {
                    break;
                }
            }
            toks.push_back({Tok::Param, QStringLiteral("?"), sql.mid(start + 1, i - start - 1)});
        } else if (c == u'?') {
            ++i;
            toks.push_back({Tok::Param, QStringLiteral("?"), QString()});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            toks.push_back({Tok::Word, sql.mid(start, i - start), {}});
        } else {
            ++i;
            toks.push_back({Tok::Punct, QString(c), {}});
        }
    }
    return toks;
}

QString join(const Toks &toks, size_t from = 0, size_t to = size_t(-1))
{
    QString s;
    for (size_t i = from; i < toks.size() && i < to; ++i)
        s += toks[i].text;
    return s;
}

bool isWord(const Tok &t, const char *upper) { return t.type == Tok::Word && t.text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0; }

// Indexes of the tokens that are not blanks.
std::vector<size_t> solid(const Toks &toks)
{
    std::vector<size_t> idx;
    for (size_t i = 0; i < toks.size(); ++i)
        if (toks[i].type != Tok::Space)
            idx.push_back(i);
    return idx;
}

bool isPunct(const Tok &t, char c) { return t.type == Tok::Punct && t.text == QLatin1Char(c); }

// Applies the dialect's column rules to one column definition.
QString rewriteColumnDef(const Toks &item)
{
    Toks t = item;
    const auto s = solid(t);
    if (s.size() < 2)
        return join(t);
    Tok &type = t[s[1]];
    const QString word = type.text.toUpper();
    bool hasPk = false, hasNull = false, hasDefault = false;
    size_t keyPos = 0, nullPos = 0;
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
    if (word == QLatin1String("COUNTER")) {
        type.text = QStringLiteral("INTEGER");
        if (hasPk)
            t[keyPos].text += QStringLiteral(" AUTOINCREMENT");
        else
            t.push_back({Tok::Word, QStringLiteral(" PRIMARY KEY AUTOINCREMENT"), {}});
    } else if (word == QLatin1String("BIT")) {
        const bool notNull = hasNull && nullPos >= 2 && [&] {
            for (size_t k = 0; k < s.size(); ++k)
                if (s[k] == nullPos)
                    return k > 0 && isWord(t[s[k - 1]], "NOT");
            return false;
        }();
        if (hasNull && !notNull)
            t[nullPos].text = QStringLiteral("NOT NULL");
        else if (!hasNull)
            t.push_back({Tok::Word, QStringLiteral(" NOT NULL"), {}});
        if (!hasDefault)
            t.push_back({Tok::Word, QStringLiteral(" DEFAULT 0"), {}});
    }
    return join(t);
}

// Splits the tokens between an opening parenthesis and its partner at the
// top-level commas.
std::vector<Toks> splitItems(const Toks &toks, size_t open, size_t &close)
{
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

bool isColumnItem(const Toks &item)
{
    const auto s = solid(item);
    if (s.empty())
        return false;
    const Tok &first = item[s[0]];
    for (const char *kw : {"CONSTRAINT", "PRIMARY", "FOREIGN", "UNIQUE", "CHECK"})
        if (isWord(first, kw))
            return false;
    return true;
}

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

QString quoteName(const QString &name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

} // namespace

QString unquoteName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2 && ((t.front() == u'[' && t.back() == u']') || (t.front() == u'"' && t.back() == u'"')
                          || (t.front() == u'`' && t.back() == u'`')))
        return t.mid(1, t.size() - 2);
    return t;
}

QString scriptTypeWord(const QString &declaredWord)
{
    static const QHash<QString, QString> words = {
        {"VARCHAR", "VARCHAR"},   {"TEXT", "VARCHAR"},       {"CHAR", "VARCHAR"},      {"NVARCHAR", "VARCHAR"},
        {"LONGCHAR", "LONGCHAR"}, {"MEMO", "LONGCHAR"},      {"NTEXT", "LONGCHAR"},    {"INTEGER", "INTEGER"},
        {"INT", "INTEGER"},       {"LONG", "INTEGER"},       {"SMALLINT", "SMALLINT"}, {"SHORT", "SMALLINT"},
        {"WORD", "WORD"},         {"BYTE", "WORD"},          {"BIT", "BIT"},           {"BOOLEAN", "BIT"},
        {"YESNO", "BIT"},         {"FLOAT", "FLOAT"},        {"DOUBLE", "FLOAT"},      {"REAL", "FLOAT"},
        {"SINGLE", "FLOAT"},      {"CURRENCY", "CURRENCY"},  {"MONEY", "CURRENCY"},    {"DATETIME", "DATETIME"},
        {"DATE", "DATETIME"},     {"TIME", "DATETIME"},      {"COUNTER", "COUNTER"},   {"AUTOINCREMENT", "COUNTER"},
        {"LONGBINARY", "LONGBINARY"}, {"BLOB", "LONGBINARY"}, {"BINARY", "LONGBINARY"}, {"IMAGE", "LONGBINARY"},
    };
    return words.value(declaredWord.trimmed().toUpper(), QStringLiteral("MEMO"));
}

DialectStatement translateStatement(const QString &sql)
{
    Toks toks = tokenize(sql);
    DialectStatement out;
    for (Tok &t : toks) {
        if (t.type == Tok::Param)
            out.params << t.param;
        else if (isWord(t, "TRUE"))
            t.text = QStringLiteral("-1");
        else if (isWord(t, "FALSE"))
            t.text = QStringLiteral("0");
    }
    const auto s = solid(toks);
    if (s.empty() || (s.size() == 1 && isPunct(toks[s[0]], ';'))) {
        out.kind = DialectStatement::Kind::Empty;
        return out;
    }
    auto at = [&](size_t k) -> const Tok & {
        static const Tok none{Tok::Space, {}, {}};
        return k < s.size() ? toks[s[k]] : none;
    };
    if (isWord(at(0), "DELETE") && isPunct(at(1), '*')) {
        toks[s[1]].text.clear();
    } else if (isWord(at(0), "CREATE") && isWord(at(1), "TABLE")) {
        for (size_t k = 2; k < s.size(); ++k) {
            if (isPunct(toks[s[k]], '(')) {
                out.sql = rewriteCreateBody(toks, s[k]);
                return out;
            }
        }
    } else if (isWord(at(0), "ALTER") && isWord(at(1), "TABLE") && s.size() >= 5) {
        const QString table = at(2).text;
        size_t k = 3;
        const bool add = isWord(at(k), "ADD"), alter = isWord(at(k), "ALTER"), drop = isWord(at(k), "DROP");
        ++k;
        if (isWord(at(k), "COLUMN"))
            ++k;
        if (k < s.size() && (add || alter || drop)) {
            const Toks rest(toks.begin() + long(s[k]), toks.end());
            if (add) {
                out.sql = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + rewriteColumnDef(rest);
            } else if (drop) {
                out.sql = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + join(rest);
            } else {
                out.kind = DialectStatement::Kind::AlterColumn;
                out.table = unquoteName(table);
                out.column = unquoteName(at(k).text);
                out.columnDef = join(toks, s[k] + 1).trimmed();
                if (out.columnDef.endsWith(u';'))
                    out.columnDef.chop(1);
            }
            return out;
        }
    }
    out.sql = join(toks);
    return out;
}

void alterColumn(SqlConnection &db, const QString &table, const QString &column, const QString &typeDef)
{
    if (db.inTransaction())
        throw EDatabaseError(Tr("ALTER COLUMN cannot run inside a transaction."));
    QString realName, createSql;
    {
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
    for (; open < toks.size() && !isPunct(toks[open], '('); ++open) {
    }
    size_t close = 0;
    std::vector<Toks> items = splitItems(toks, open, close);
    bool found = false;
    const Toks newDef = tokenize(typeDef);
    const auto newSolid = solid(newDef);
    for (Toks &item : items) {
        const auto s = solid(item);
        if (!isColumnItem(item) || unquoteName(item[s[0]].text).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        // The new type replaces the old one; the old constraints stay unless
        // the statement gives constraints of its own.
        size_t afterType = s.size() > 1 ? s[1] + 1 : item.size();
        if (s.size() > 2 && isPunct(item[s[2]], '(')) {
            for (size_t k = 2; k < s.size(); ++k)
                if (isPunct(item[s[k]], ')')) {
                    afterType = s[k] + 1;
                    break;
                }
        }
        bool newHasConstraints = false;
        for (size_t k = 1; k < newSolid.size(); ++k)
            if (newDef[newSolid[k]].type == Tok::Word)
                newHasConstraints = true;
        Toks rebuilt(item.begin(), item.begin() + long(s[0]) + 1);
        rebuilt.push_back({Tok::Space, QStringLiteral(" "), {}});
        rebuilt.insert(rebuilt.end(), newDef.begin(), newDef.end());
        if (!newHasConstraints)
            rebuilt.insert(rebuilt.end(), item.begin() + long(afterType), item.end());
        const QString text = rewriteColumnDef(rebuilt);
        item = {{Tok::Word, text, {}}};
    }
    if (!found)
        throw EDatabaseError(Tr("The table %1 has no column %2.").arg(table, column));
    QStringList parts;
    for (const Toks &item : items)
        parts << join(item);
    const QString tmp = QStringLiteral("orvik_rebuild");
    const QString create = QStringLiteral("CREATE TABLE ") + quoteName(tmp) + u'(' + parts.join(u',') + u')';

    QStringList indexes;
    {
        SqlStatement st = db.prepareNative(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"));
        st.bind(0, realName);
        while (st.step())
            indexes << st.text(0);
    }
    db.executeNative(QStringLiteral("PRAGMA foreign_keys=OFF"));
    try {
        db.executeNative(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            qint64 seq = -1;
            {
                SqlStatement st = db.prepareNative(QStringLiteral(
                    "SELECT seq FROM sqlite_sequence WHERE name=? AND "
                    "EXISTS(SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence')"));
                st.bind(0, realName);
                if (st.step())
                    seq = st.int64(0);
            }
            db.executeNative(create);
            db.executeNative(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoteName(tmp), quoteName(realName)));
            db.executeNative(QStringLiteral("DROP TABLE %1").arg(quoteName(realName)));
            db.executeNative(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(tmp), quoteName(realName)));
            for (const QString &ix : indexes)
                db.executeNative(ix);
            if (seq >= 0) {
                SqlStatement st = db.prepareNative(
                    QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, ?) WHERE name=?"));
                st.bind(0, seq);
                st.bind(1, realName);
                st.execute();
            }
            if (db.prepareNative(QStringLiteral("PRAGMA foreign_key_check")).step())
                throw EDatabaseError(Tr("Changing the column %1 would break the links between tables.").arg(column));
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

// ---------------------------------------------------------------- LIKE

namespace {

template<typename C>
bool wildMatch(const C *s, size_t n, const C *p, size_t m, C esc, bool hasEsc)
{
    size_t si = 0, pi = 0, starP = size_t(-1), starS = 0;
    while (si < n) {
        if (pi < m) {
            const C pc = p[pi];
            if (hasEsc && pc == esc && pi + 1 < m) {
                if (s[si] == p[pi + 1]) {
                    ++si;
                    pi += 2;
                    continue;
                }
            } else if (pc == C('%')) {
                starP = ++pi;
                starS = si;
                continue;
            } else if (pc == C('_') || pc == s[si]) {
                ++si;
                ++pi;
                continue;
            }
        }
        if (starP != size_t(-1)) {
            pi = starP;
            si = ++starS;
            continue;
        }
        return false;
    }
    while (pi < m && p[pi] == C('%'))
        ++pi;
    return pi == m;
}

bool isAscii(const unsigned char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, text[, escape])
    const auto *pat = sqlite3_value_text(argv[0]);
    const int patLen = sqlite3_value_bytes(argv[0]);
    const auto *str = sqlite3_value_text(argv[1]);
    const int strLen = sqlite3_value_bytes(argv[1]);
    if (!pat || !str) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    bool hasEsc = false;
    if (argc == 3) {
        const auto *e = sqlite3_value_text(argv[2]);
        const QString es = e ? QString::fromUtf8(reinterpret_cast<const char *>(e)) : QString();
        if (es.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = es[0];
        hasEsc = true;
    }
    bool result;
    if (isAscii(pat, patLen) && isAscii(str, strLen) && esc.unicode() < 0x80) {
        thread_local std::string a, b;
        a.assign(reinterpret_cast<const char *>(str), size_t(strLen));
        b.assign(reinterpret_cast<const char *>(pat), size_t(patLen));
        for (char &c : a)
            c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        for (char &c : b)
            c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        char e = char(esc.unicode());
        if (e >= 'A' && e <= 'Z')
            e = char(e + 32);
        result = wildMatch(a.data(), a.size(), b.data(), b.size(), e, hasEsc);
    } else {
        result = likeMatch(QString::fromUtf8(reinterpret_cast<const char *>(str), strLen),
                           QString::fromUtf8(reinterpret_cast<const char *>(pat), patLen), hasEsc ? esc : QChar());
    }
    sqlite3_result_int(ctx, result ? 1 : 0);
}

} // namespace

bool likeMatch(const QString &text, const QString &pattern, QChar escape)
{
    const std::u32string s = text.toCaseFolded().toStdU32String();
    const std::u32string p = pattern.toCaseFolded().toStdU32String();
    const bool hasEsc = !escape.isNull();
    const char32_t e = hasEsc ? QString(escape).toCaseFolded().toStdU32String().front() : U'\0';
    return wildMatch(s.data(), s.size(), p.data(), p.size(), e, hasEsc);
}

void registerDialectFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
}

} // namespace catalog
