#pragma once

#include <QByteArray>
#include <QString>

// Byte by byte: ASCII letters, digits, "@" and ! $ ' ( ) * - . _ stay; a blank
// becomes "+"; every other byte becomes "%" and two upper-case hex digits.
// A QString is encoded as its UTF-8 bytes (so "ä" gives "%C3%A4").
QString UrlEncode(const QByteArray &bytes);
QString UrlEncode(const QString &text);

// The MD5 digest as 32 lower-case hex digits; a QString is hashed as UTF-8.
QString Md5Hex(const QByteArray &bytes);
QString Md5Hex(const QString &text);

// -1, 0 or 1: both texts lower-cased, then compared by the desktop's collation.
int CompareTextLocale(const QString &a, const QString &b);
