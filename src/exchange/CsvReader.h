#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace exchange {

// The text of a delimited file: a UTF-8 byte order mark is dropped; bytes
// that are not valid UTF-8 are read as Windows-1252.
QString DecodeCsvText(const QByteArray &bytes);

// The rows of delimited text, each a list of cells (RFC 4180): a cell that
// starts with a double quote runs to the closing quote, doubled quotes
// inside standing for one and line breaks kept; text after the closing
// quote up to the delimiter is kept as well. A quote inside an unquoted cell
// is text. A quote that is never closed quotes to the end of its line only.
// Lines end with LF or CR LF; the line break after the last line gives no
// row. The delimiter may be longer than one character; an empty one gives
// one cell per line. `lines`, when given, gets the line each row starts on
// (from 1).
QList<QStringList> ParseCsv(const QString &text, const QString &delimiter, QList<int> *lines = nullptr);

// The rows of a delimited file's bytes, read as DecodeCsvText and ParseCsv
// read them, without holding the whole text decoded.
QList<QStringList> ParseCsvBytes(const QByteArray &bytes, const QString &delimiter,
                                 QList<int> *lines = nullptr);

// A cell as stored: the apostrophe the export puts before text that looks
// like a formula (= + - @) is removed again.
QString UnguardCsvValue(const QString &cell);

} // namespace exchange
