/*
 * Turns the next label number into a media label using a C-style format the user types. MakeLabel
 * takes the stored format, or the default when it is empty, and formats ReadyNumber. It keeps the
 * first 15 characters as Label and leaves ReadyNumber unchanged. formatLabelNumber copies the
 * format as text, turns "%%" into "%" and expands only the first integer conversion.
 */
#include "catalog/AutoNumber.h"

namespace catalog {

TAutoNumberState AutoNumberState;

QString TAutoNumberState::MakeLabel()
{
    // With the default format and ReadyNumber 7, the label is "DVD-0007".
    Label = formatLabelNumber(Format.isEmpty() ? DefaultLabelFormat : Format, ReadyNumber).left(15);
    return Label;
}

QString formatLabelNumber(const QString &format, int number)
{
    QString out;
    bool used = false;
    const int n = int(format.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = format[i];
        // A lone "%" at the end of the format is copied as text.
        if (c != u'%' || i + 1 >= n) {
            out += c;
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        int j = i + 1;
        bool left = false, zero = false, plus = false, space = false;
        for (; j < n && QStringLiteral("-0+ #").contains(format[j]); ++j) {
            left = left || format[j] == u'-';
            zero = zero || format[j] == u'0';
            plus = plus || format[j] == u'+';
            space = space || format[j] == u' ';
        }
        int width = 0, precision = -1;
        for (; j < n && format[j].isDigit(); ++j)
            width = std::min(width * 10 + format[j].digitValue(), 64);
        if (j < n && format[j] == u'.') {
            precision = 0;
            for (++j; j < n && format[j].isDigit(); ++j)
                precision = std::min(precision * 10 + format[j].digitValue(), 64);
        }
        // Only the "%" is copied here, and the scan goes on right after it. So the flags, digits
        // and letter that follow also come out as plain text.
        if (used || j >= n || !QStringLiteral("diuxX").contains(format[j])) {
            out += c; // not a conversion we honour: the text stays as it is
            continue;
        }
        const QChar conv = format[j];
        QString digits;
        bool negative = false;
        if (conv == u'x' || conv == u'X') {
            // Hex and %u read the int as unsigned, so −1 gives "ffffffff".
            digits = QString::number(uint(number), 16);
            if (conv == u'X')
                digits = digits.toUpper();
        } else if (conv == u'u') {
            digits = QString::number(uint(number));
        } else {
            negative = number < 0;
            // Widening to 64 bits lets the magnitude of the smallest int fit.
            digits = QString::number(qAbs(qint64(number)));
        }
        if (precision >= 0)
            digits = digits.rightJustified(precision, u'0');
        QString sign = negative ? QStringLiteral("-")
                                : (plus ? QStringLiteral("+") : (space ? QStringLiteral(" ") : QString()));
        QString field;
        if (left)
            field = QString(sign + digits).leftJustified(width, u' ');
        else if (zero && precision < 0)
            field = sign + digits.rightJustified(width - int(sign.size()), u'0');
        else
            field = QString(sign + digits).rightJustified(width, u' ');
        out += field;
        used = true;
        i = j;
    }
    return out;
}

} // namespace catalog
