/*
 * Helpers for building URLs and keys. They percent-encode bytes with blanks as plus signs, give
 * MD5 digests as hex, and compare texts case-insensitively by the desktop's collation. Each
 * QString overload works on the text's UTF-8 bytes.
 */
#include "settings/TextHelpers.h"

#include <QCollator>
#include <QCryptographicHash>

namespace {

bool keepsAsIs(unsigned char b)
{
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))
        return true;
    switch (b) {
    case '@':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
        return true;
    default:
        return false;
    }
}

} // namespace

QString UrlEncode(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (keepsAsIs(b)) {
            out.append(QLatin1Char(static_cast<char>(b)));
        } else if (b == ' ') {
            out.append(QLatin1Char('+'));
        } else {
            out.append(QLatin1Char('%'));
            // The high four bits pick the first digit and the low four bits the second, so byte
            // 0xC3 gives "%C3" and a slash (0x2F) gives "%2F".
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0x0F]));
        }
    }
    return out;
}

QString UrlEncode(const QString &text)
{
    return UrlEncode(text.toUtf8());
}

QString Md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString Md5Hex(const QString &text)
{
    return Md5Hex(text.toUtf8());
}

int CompareTextLocale(const QString &a, const QString &b)
{
    // Built once with the default locale on first use, then shared by every later call.
    static const QCollator collator;
    const int r = collator.compare(a.toLower(), b.toLower());
    // The collator may return any negative or positive number, so the result is folded to -1, 0 or
    // 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
