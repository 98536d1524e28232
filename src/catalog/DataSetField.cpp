/*
 * Converts between a dataset column's stored values and the forms callers read and write.
 * storedValueFor turns any incoming value into the stored form for the column's kind, and throws
 * EConvertError for text it cannot read. TField::SetValue passes every write through
 * storedValueFor before handing the result to TDataSet::SetStoredValue. The TField readers each
 * fetch the current stored value through StoredValue and convert it back, giving an empty, zero,
 * false or invalid result for null rather than an error.
 */
#include "catalog/DataSet.h"
#include "catalog/Formats.h"
#include "settings/Translation.h"

#include <cmath>

namespace catalog {

namespace {

QString numberText(double v)
{
    return userNumberLocale().toString(v, 'g', QLocale::FloatingPointShortest);
}

// Accepts a comma or a dot as the decimal mark by turning every comma into a dot before the
// C-locale parse, so " 3,5 " gives 3.5, while "1,234.5" becomes "1.234.5" and gives nullopt.
std::optional<double> readDouble(const QString &text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

QVariant storedValueFor(const ColumnInfo &column, const QVariant &value)
{
    // Null or invalid input clears the column, except that a boolean column stores 0 (false)
    // instead of null.
    if (!value.isValid() || value.isNull())
        return column.kind == FieldKind::Boolean ? QVariant(qint64(0)) : QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    switch (column.kind) {
    case FieldKind::Boolean: {
        if (!isText)
            return value.toDouble() != 0 || value.toBool() ? qint64(-1) : qint64(0);
        const QString t = text.toLower();
        if (t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1") ||
            t == QLatin1String("yes"))
            return qint64(-1);
        // Blank text counts as false; any word outside these two lists is rejected.
        if (t.isEmpty() || t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
            return qint64(0);
        throw EConvertError(Tr("'%1' is not a valid boolean value").arg(value.toString()));
    }
    case FieldKind::Integer:
    case FieldKind::Counter: {
        // A bool follows the -1/0 convention of boolean columns, so true is stored as -1 rather
        // than 1.
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? qint64(-1) : qint64(0);
        if (!isText) {
            // Doubles are rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (value.typeId() == QMetaType::Double)
                return qint64(std::llround(value.toDouble()));
            return value.toLongLong();
        }
        // Blank text stores null; other text must be a whole number, so "3.5" throws
        // EConvertError.
        if (text.isEmpty())
            return {};
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (ok)
            return v;
        throw EConvertError(Tr("'%1' is not a valid integer value").arg(value.toString()));
    }
    case FieldKind::Float: {
        if (!isText)
            return value.toDouble();
        if (text.isEmpty())
            return {};
        if (const auto v = readDouble(text))
            return *v;
        throw EConvertError(Tr("'%1' is not a valid floating point value").arg(value.toString()));
    }
    case FieldKind::DateTime: {
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return toStorageValue(value);
        if (!isText) { // a day number (a script's TDateTime)
            const QDateTime dt = fromOleDate(value.toDouble());
            if (!dt.isValid())
                throw EConvertError(Tr("'%1' is not a valid date").arg(value.toString()));
            return dateTimeToStorage(dt);
        }
        // Blank text clears the column; other text must parse as a short date or date-time, or
        // EConvertError is thrown.
        if (text.isEmpty())
            return {};
        const QDateTime dt = parseShortDateTime(text);
        if (!dt.isValid())
            throw EConvertError(Tr("'%1' is not a valid date").arg(value.toString()));
        return dateTimeToStorage(dt);
    }
    case FieldKind::Binary:
        // Byte arrays are kept as they are; anything else is stored as the UTF-8 bytes of its text
        // form.
        return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    default:
        // Every other kind is stored as text, taken from the value's storage form.
        return toStorageValue(value).toString();
    }
}

// ---------------------------------------------------------------- TField

QString TField::FieldName() const
{
    return Info().name;
}
const ColumnInfo &TField::Info() const
{
    return m_ds->Columns()[m_col];
}
bool TField::IsNull() const
{
    return m_ds->StoredValue(m_col).isNull();
}

QVariant TField::Value() const
{
    const QVariant v = m_ds->StoredValue(m_col);
    if (v.isNull())
        return {};
    switch (Info().kind) {
    case FieldKind::Boolean:
        return AsBoolean();
    case FieldKind::DateTime:
        return AsDateTime();
    default:
        return v;
    }
}

QString TField::AsString() const
{
    const QVariant v = m_ds->StoredValue(m_col);
    if (v.isNull())
        return {};
    switch (Info().kind) {
    case FieldKind::Boolean:
        return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::DateTime: {
        const QDateTime dt = AsDateTime();
        if (!dt.isValid())
            return v.toString();
        // A date-time at exactly midnight shows the date alone; any other time is appended in the
        // system locale's time format.
        QString s = formatShortDate(dt.date());
        if (dt.time() != QTime(0, 0))
            s += u' ' + QLocale::system().toString(dt.time(), timeFormatOf(QLocale::system()));
        return s;
    }
    case FieldKind::Float:
        return v.typeId() == QMetaType::Double ? numberText(v.toDouble()) : v.toString();
    default:
        return v.toString();
    }
}

// Null reads as 0, a double is rounded half away from zero (2.5 gives 3), and anything else must
// be whole-number text or EConvertError is thrown.
qint64 TField::AsInteger() const
{
    const QVariant v = m_ds->StoredValue(m_col);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(Tr("'%1' is not a valid integer value").arg(v.toString()));
    return n;
}

double TField::AsFloat() const
{
    const QVariant v = m_ds->StoredValue(m_col);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v.toDouble();
    if (const auto d = readDouble(v.toString()))
        return *d;
    throw EConvertError(Tr("'%1' is not a valid floating point value").arg(v.toString()));
}

// Null is false. Unlike storedValueFor, text outside true, -1, 1 and yes reads as false instead of
// throwing; numbers are true when nonzero, so a stored -1 reads as true.
bool TField::AsBoolean() const
{
    const QVariant v = m_ds->StoredValue(m_col);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1") ||
            t == QLatin1String("yes");
    }
    return v.toDouble() != 0;
}

QDateTime TField::AsDateTime() const
{
    return dateTimeFromStorage(m_ds->StoredValue(m_col));
}

// The conversion runs before anything is stored, so an EConvertError leaves the column unchanged.
void TField::SetValue(const QVariant &value)
{
    m_ds->SetStoredValue(m_col, storedValueFor(Info(), value));
}

} // namespace catalog
