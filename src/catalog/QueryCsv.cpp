/*
 * Turns a prepared statement's result into CSV text. csvField quotes one value when needed, and
 * writeQueryCsv steps the statement to its end, writing a header of column names and then one CR
 * LF line per row.
 */
#include "catalog/QueryCsv.h"

#include "catalog/SqlFormat.h"

namespace catalog {

QString csvField(const QString &value)
{
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString s = value;
    // Inner quotes are doubled: a"b becomes "a""b".
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

qint64 writeQueryCsv(SqlStatement &st, QTextStream &out)
{
    QStringList fields;
    for (int i = 0; i < st.columnCount(); ++i)
        fields << csvField(st.columnName(i));
    out << fields.join(u',') << "\r\n";
    qint64 rows = 0;
    while (st.step()) {
        fields.clear();
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            // Doubles go through jetNumberText and blobs become base64, both written unquoted.
            switch (v.typeId()) {
            case QMetaType::Double:
                fields << jetNumberText(v.toDouble());
                break;
            case QMetaType::QByteArray:
                fields << QString::fromLatin1(v.toByteArray().toBase64());
                break;
            default:
                fields << csvField(v.toString());
            }
        }
        out << fields.join(u',') << "\r\n";
        ++rows;
    }
    return rows;
}

} // namespace catalog
