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
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    return utf8.hasError() ? fromCp1252(data.toByteArray()) : text;
}

QList<QStringList> ParseCsv(const QString &text, const QString &delimiter, QList<int> *lines)
{
    QList<QStringList> rows;
    int line = 1, rowLine = 1;
    if (lines)
        lines->clear();
    QStringList row;
    QString cell;
    const QChar *const p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool oneChar = delimiter.size() == 1;
    const QChar delimiterChar = oneChar ? delimiter.front() : QChar();
    const auto atDelimiter = [&](qsizetype at) {
        if (oneChar)
            return p[at] == delimiterChar;
        return !delimiter.isEmpty() && QStringView(p + at, n - at).startsWith(delimiter);
    };
    const auto atLineEnd = [&](qsizetype at) {
        return p[at] == u'\n' || (p[at] == u'\r' && at + 1 < n && p[at + 1] == u'\n');
    };
    const auto endCell = [&] {
        row.append(std::move(cell));
        cell = QString();
    };
    const auto endLine = [&](qsizetype at) {
        endCell();
        const qsizetype width = row.size();
        rows.append(std::move(row));
        row = QStringList();
        row.reserve(width);
        if (lines)
            *lines << rowLine;
        rowLine = ++line;
        return at + (p[at] == u'\r' ? 2 : 1);
    };
    // A quote at or after this position closes a quoted cell.
    const qsizetype lastQuote = text.lastIndexOf(u'"');
    bool cellStart = true;
    while (i < n) {
        if (cellStart && p[i] == u'"') {
            // A quoted cell; without a closing quote anywhere it ends with its line.
            const bool closed = lastQuote > i;
            ++i;
            while (i < n) {
                qsizetype run = i;
                if (closed) {
                    while (run < n && p[run] != u'"') {
                        if (p[run] == u'\n')
                            ++line;
                        ++run;
                    }
                } else {
                    while (run < n && !atLineEnd(run)) {
                        if (p[run] == u'\n')
                            ++line;
                        ++run;
                    }
                }
                cell.append(p + i, run - i);
                i = run;
                if (i >= n || !closed)
                    break;
                // At a quote: a doubled one stands for one, else the cell's quoting ends.
                if (i + 1 < n && p[i + 1] == u'"') {
                    cell += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            cellStart = false;
            continue;
        }
        cellStart = false;
        if (atDelimiter(i)) {
            endCell();
            i += delimiter.size();
            cellStart = true;
        } else if (atLineEnd(i)) {
            i = endLine(i);
            cellStart = true;
        } else {
            qsizetype run = i + 1;
            while (run < n && !atDelimiter(run) && !atLineEnd(run))
                ++run;
            cell.append(p + i, run - i);
            i = run;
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
