#include "exchange/CsvReader.h"

#include <QStringDecoder>
#include <algorithm>
#include <string>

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

namespace {

// The cell rules on one encoding's code units. `out` gets the pieces of each
// cell (most cells are one piece: a run of the text), then the end of each
// cell and row.
template<typename Ch, typename Sink>
void parseCells(const Ch *const p, const qsizetype n, const Ch *const delimiter,
                const qsizetype delimiterSize, Sink &out)
{
    int line = 1, rowLine = 1;
    qsizetype i = 0;
    const auto atDelimiter = [&](qsizetype at) {
        if (delimiterSize == 1)
            return p[at] == delimiter[0];
        return delimiterSize > 0 && n - at >= delimiterSize &&
            std::equal(delimiter, delimiter + delimiterSize, p + at);
    };
    const auto atLineEnd = [&](qsizetype at) {
        return p[at] == Ch('\n') || (p[at] == Ch('\r') && at + 1 < n && p[at + 1] == Ch('\n'));
    };
    const auto endLine = [&](qsizetype at) {
        out.endRow(rowLine);
        rowLine = ++line;
        return at + (p[at] == Ch('\r') ? 2 : 1);
    };
    // A quote at or after this position closes a quoted cell.
    qsizetype lastQuote = n - 1;
    while (lastQuote >= 0 && p[lastQuote] != Ch('"'))
        --lastQuote;
    bool cellStart = true, rowEmpty = true;
    while (i < n) {
        rowEmpty = false;
        if (cellStart && p[i] == Ch('"')) {
            // A quoted cell; without a closing quote anywhere it ends with its line.
            const bool closed = lastQuote > i;
            ++i;
            while (i < n) {
                qsizetype run = i;
                if (closed) {
                    while (run < n && p[run] != Ch('"')) {
                        if (p[run] == Ch('\n'))
                            ++line;
                        ++run;
                    }
                } else {
                    while (run < n && !atLineEnd(run))
                        ++run;
                }
                out.piece(p + i, run - i);
                i = run;
                if (i >= n || !closed)
                    break;
                // At a quote: a doubled one stands for one, else the cell's quoting ends.
                if (i + 1 < n && p[i + 1] == Ch('"')) {
                    out.piece(p + i, 1);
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
            out.endCell();
            i += delimiterSize;
            cellStart = true;
        } else if (atLineEnd(i)) {
            out.endCell();
            i = endLine(i);
            cellStart = true;
            rowEmpty = true;
        } else {
            qsizetype run = i + 1;
            while (run < n && !atDelimiter(run) && !atLineEnd(run))
                ++run;
            out.piece(p + i, run - i);
            i = run;
        }
    }
    if (!rowEmpty) {
        out.endCell();
        out.endRow(rowLine);
    }
}

// Collects rows of QString cells; `Text` turns a run of code units into text.
template<typename Ch, typename Text> class RowSink
{
public:
    RowSink(QList<QStringList> &rows, QList<int> *lines, Text text)
        : m_rows(rows)
        , m_lines(lines)
        , m_text(text)
    {
    }
    void piece(const Ch *p, qsizetype n)
    {
        if (m_pieces++ == 0) {
            m_first = p;
            m_firstSize = n;
            return;
        }
        if (m_pieces == 2)
            m_joined.assign(m_first, m_first + m_firstSize);
        m_joined.append(p, p + n);
    }
    void endCell()
    {
        if (m_pieces == 0)
            m_row.append(QString());
        else if (m_pieces == 1)
            m_row.append(m_text(m_first, m_firstSize));
        else
            m_row.append(m_text(m_joined.data(), qsizetype(m_joined.size())));
        m_pieces = 0;
    }
    void endRow(int line)
    {
        const qsizetype width = m_row.size();
        m_rows.append(std::move(m_row));
        m_row = QStringList();
        m_row.reserve(width);
        if (m_lines)
            m_lines->append(line);
    }

private:
    QList<QStringList> &m_rows;
    QList<int> *m_lines;
    Text m_text;
    QStringList m_row;
    int m_pieces = 0;
    const Ch *m_first = nullptr;
    qsizetype m_firstSize = 0;
    std::basic_string<Ch> m_joined;
};

template<typename Ch, typename Text>
QList<QStringList> parseRows(const Ch *p, qsizetype n, const Ch *delimiter, qsizetype delimiterSize,
                             QList<int> *lines, Text text)
{
    QList<QStringList> rows;
    if (lines)
        lines->clear();
    RowSink<Ch, Text> sink(rows, lines, text);
    parseCells(p, n, delimiter, delimiterSize, sink);
    return rows;
}

} // namespace

QList<QStringList> ParseCsv(const QString &text, const QString &delimiter, QList<int> *lines)
{
    return parseRows(
        reinterpret_cast<const char16_t *>(text.utf16()), text.size(),
        reinterpret_cast<const char16_t *>(delimiter.utf16()), delimiter.size(), lines,
        [](const char16_t *p, qsizetype n) { return QString(reinterpret_cast<const QChar *>(p), n); });
}

QList<QStringList> ParseCsvBytes(const QByteArray &bytes, const QString &delimiter, QList<int> *lines)
{
    // UTF-8 text is parsed as it is, each cell decoded by itself: the
    // characters the rules look at are ASCII, and no byte of a multi-byte
    // character is one of them. Only a file that turns out not to be UTF-8
    // is decoded as a whole, as Windows-1252, and parsed again.
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    const QByteArray delimiterBytes = delimiter.toUtf8();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QList<QStringList> rows = parseRows(
        data.data(), data.size(), delimiterBytes.constData(), delimiterBytes.size(), lines,
        [&utf8](const char *p, qsizetype n) -> QString { return utf8.decode(QByteArrayView(p, n)); });
    if (!utf8.hasError())
        return rows;
    rows.clear();
    return ParseCsv(fromCp1252(data.toByteArray()), delimiter, lines);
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
