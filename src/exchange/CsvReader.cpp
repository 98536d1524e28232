#include "exchange/CsvReader.h"

#include <QStringDecoder>

namespace exchange {

namespace {

// Windows-1252 at 0x80..0x9F (0 where the code page has no character: the
// byte is then read as the C1 control of the same number).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const char16_t mapped = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
        out += QChar(mapped ? mapped : char16_t(b));
    }
    return out;
}

} // namespace

QString DecodeCsvText(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    return utf8.hasError() ? fromCp1252(data) : text;
}

QList<QStringList> ParseCsv(const QString &text, const QString &delimiter, QList<int> *lines)
{
    QList<QStringList> rows;
    int line = 1, rowLine = 1;
    if (lines)
        lines->clear();
    QStringList row;
    QString cell;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto atDelimiter = [&](qsizetype at) {
        return !delimiter.isEmpty() && QStringView(text).mid(at).startsWith(delimiter);
    };
    const auto atLineEnd = [&](qsizetype at) {
        return text.at(at) == u'\n' || (text.at(at) == u'\r' && at + 1 < n && text.at(at + 1) == u'\n');
    };
    const auto endLine = [&](qsizetype at) {
        row << cell;
        cell.clear();
        rows << row;
        row.clear();
        if (lines)
            *lines << rowLine;
        rowLine = ++line;
        return at + (text.at(at) == u'\r' ? 2 : 1);
    };
    bool cellStart = true;
    while (i < n) {
        if (cellStart && text.at(i) == u'"') {
            // A quoted cell; without a closing quote anywhere it ends with its line.
            const bool closed = text.indexOf(u'"', i + 1) >= 0;
            ++i;
            while (i < n) {
                const QChar c = text.at(i);
                if (c == u'"' && closed) {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        cell += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (!closed && atLineEnd(i))
                    break;
                if (c == u'\n')
                    ++line;
                cell += c;
                ++i;
            }
            cellStart = false;
            continue;
        }
        cellStart = false;
        if (atDelimiter(i)) {
            row << cell;
            cell.clear();
            i += delimiter.size();
            cellStart = true;
        } else if (atLineEnd(i)) {
            i = endLine(i);
            cellStart = true;
        } else {
            cell += text.at(i);
            ++i;
        }
    }
    if (!cellStart || !row.isEmpty() || !cell.isEmpty()) {
        row << cell;
        rows << row;
        if (lines)
            *lines << rowLine;
    }
    return rows;
}

QString UnguardCsvValue(const QString &cell)
{
    if (cell.size() >= 2 && cell.front() == u'\'') {
        const QChar c = cell.at(1);
        if (c == u'=' || c == u'+' || c == u'-' || c == u'@')
            return cell.mid(1);
    }
    return cell;
}

} // namespace exchange
