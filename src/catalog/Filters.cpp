/*
 * Turns stored filters into running queries. EncodeFilter shortens a query and joins its values
 * for storage, and DecodeFilter puts the query head back. RunIdQuery prepares, checks, binds and
 * steps the statement. RunFilter chains decoding, splitting the values and running, then copies
 * the ids into the shared TIntegerList. Values are bound by position, and each parameter's name
 * from the dialect translation decides how its text is turned into a bound value.
 */
#include "catalog/Filters.h"

#include "catalog/FullText.h"
#include "catalog/IntegerList.h"
#include "catalog/SqlDialect.h"
#include "settings/Translation.h"

#include <sqlite3.h>

namespace catalog {

namespace {

// Names match without regard to case, so "a.rating" and "A.USER3_SEEN" both count as numeric.
bool isNumericParameter(const QString &name)
{
    static const QStringList names = { QStringLiteral("A.[YEAR]"), QStringLiteral("A.RATING"),
                                       QStringLiteral("A.PERSONEL_RATING"),
                                       QStringLiteral("B.VIDEO_FILESIZE"), QStringLiteral("CDCOUNT") };
    return names.contains(name, Qt::CaseInsensitive) ||
        (name.startsWith(QLatin1String("A.USER"), Qt::CaseInsensitive) &&
         name.endsWith(QLatin1String("_SEEN"), Qt::CaseInsensitive));
}

// The text is read in the user's number format first and then in the C format, so "7,5" in a comma
// locale and "7.5" both give 7.5. A whole number such as "2005" is bound as an integer.
QVariant numberValue(const QString &text, const QLocale &locale)
{
    bool ok = false;
    double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return text; // the engine compares it as it stands
    if (v == qint64(v))
        return qint64(v);
    return v;
}

} // namespace

int TFilterList::Add(TFilter filter)
{
    m_items.push_back(std::make_unique<TFilter>(std::move(filter)));
    return int(m_items.size()) - 1;
}

TFilter EncodeFilter(const QString &sql, const QStringList &values)
{
    QString text = sql;
    text.remove(QStringLiteral("\r\n"));
    TFilter f;
    // 8 and 9 are the lengths of ",DISCS B" and "ARCHIVE A". Example: "SELECT A.ARCHIVEID FROM
    // ARCHIVE A WHERE A.RATING > ?" is stored as "$ WHERE A.RATING > ?".
    if (const qsizetype at = text.indexOf(QLatin1String(",DISCS B")); at >= 0)
        f.SQL = QStringLiteral("$$") + text.mid(at + 8);
    else if (const qsizetype a = text.indexOf(QLatin1String("ARCHIVE A")); a >= 0)
        f.SQL = QStringLiteral("$") + text.mid(a + 9);
    else
        f.SQL = text;
    f.Values = values.join(u'\t');
    return f;
}

QString DecodeFilter(const QString &stored)
{
    QString text = stored;
    if (const qsizetype at = text.indexOf(QLatin1String("$$")); at >= 0)
        return text.replace(at, 2, QStringLiteral("SELECT A.ARCHIVEID FROM ARCHIVE A,DISCS B"));
    if (const qsizetype at = text.indexOf(u'$'); at >= 0)
        text.replace(at, 1, QStringLiteral("SELECT A.ARCHIVEID FROM ARCHIVE A"));
    return text;
}

std::vector<qint64> RunIdQuery(SqlConnection &db, const QString &sql, const QStringList &values,
                               const QLocale &numberLocale)
{
    const DialectStatement d = translateStatement(sql);
    if (d.kind != DialectStatement::Kind::Plain)
        throw EDatabaseError(Tr("A filter must be one SELECT statement: %1").arg(sql));
    SqlStatement st = db.prepareNative(d.sql, d.params); // refuses a second statement
    // sqlite3_stmt_readonly is false for any statement that writes, so such a filter is refused
    // before its first step.
    if (!sqlite3_stmt_readonly(st.handle()) || st.columnCount() < 1)
        throw EDatabaseError(Tr("A filter must be one SELECT statement that changes nothing: %1").arg(sql));
    if (values.size() > st.parameterCount())
        throw EDatabaseError(Tr("The filter has %1 values but its statement only %2 parameters.")
                                 .arg(values.size())
                                 .arg(st.parameterCount()));
    for (int k = 0; k < values.size(); ++k) {
        // QStringList::value gives an empty name past the end, and an empty name falls through to
        // binding the text as it stands.
        const QString name = d.params.value(k);
        if (isNumericParameter(name))
            st.bind(k, numberValue(values[k], numberLocale));
        else if (name.compare(QLatin1String("FULLTEXT"), Qt::CaseInsensitive) == 0)
            st.bind(k, fullTextQuery(values[k]));
        else
            st.bind(k, values[k]);
    }
    std::vector<qint64> ids;
    while (st.step())
        ids.push_back(st.int64(0));
    return ids;
}

bool RunFilter(SqlConnection &db, const TFilter &filter, TIntegerList &ids, const QLocale &numberLocale)
{
    if (filter.SQL.isEmpty())
        return false;
    const QString sql = DecodeFilter(filter.SQL);
    // The list is cleared only after an empty SQL has returned false, so choosing a group leaves
    // the previous ids in place.
    ids.Clear();
    // Empty Values give no values at all. Splitting an empty string would give one empty value,
    // which is more values than a statement without parameters accepts.
    const QStringList values = filter.Values.isEmpty() ? QStringList() : filter.Values.split(u'\t');
    for (const qint64 id : RunIdQuery(db, sql, values, numberLocale))
        ids.Add(qint32(id));
    return true;
}

} // namespace catalog
