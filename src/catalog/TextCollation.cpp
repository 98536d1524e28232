#include "catalog/TextCollation.h"

#include <array>
#include <memory>
#include <mutex>
#include <sqlite3.h>

namespace catalog {

namespace {

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

char32_t computeBase(char32_t c)
{
    if (isMark(c))
        return 0;
    // Follow canonical decompositions to the first character ("ǘ" -> "ü" -> "u").
    for (int depth = 0; depth < 4 && QChar::decompositionTag(c) == QChar::Canonical; ++depth) {
        const QString d = QChar::decomposition(c);
        if (d.isEmpty())
            break;
        const char32_t first = d.at(0).isHighSurrogate() && d.size() > 1
            ? QChar::surrogateToUcs4(d.at(0), d.at(1))
            : char32_t(d.at(0).unicode());
        if (isMark(first))
            break;
        c = first;
    }
    return QChar::toCaseFolded(c);
}

// Base letters of the 16-bit code points, made once.
const std::array<char16_t, 0x10000> &baseTable()
{
    static std::unique_ptr<std::array<char16_t, 0x10000>> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const char32_t b = computeBase(c);
            (*table)[c] = b <= 0xFFFF ? char16_t(b) : char16_t(c);
        }
    });
    return *table;
}

// Code points of a text, one at a time (0 at the end).
class CodePoints
{
public:
    explicit CodePoints(QStringView s)
        : m_p(s.utf16())
        , m_end(s.utf16() + s.size())
    {
    }
    bool atEnd() const { return m_p == m_end; }
    char32_t next()
    {
        const char16_t u = *m_p++;
        if (QChar::isHighSurrogate(u) && m_p != m_end && QChar::isLowSurrogate(*m_p))
            return QChar::surrogateToUcs4(u, *m_p++);
        return u;
    }

private:
    const char16_t *m_p, *m_end;
};

// The next code point with a weight, or 0 at the end.
char32_t nextBase(CodePoints &it)
{
    while (!it.atEnd()) {
        if (const char32_t b = baseLetter(it.next()))
            return b;
    }
    return 0;
}

inline int sign(qint64 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

inline unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

int sqliteCollate(void *, int aLen, const void *a, int bLen, const void *b)
{
    return collateUtf8(static_cast<const char *>(a), aLen, static_cast<const char *>(b), bLen);
}

} // namespace

QString foldCase(QStringView text)
{
    return text.toString().toCaseFolded();
}

char32_t baseLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    if (c <= 0xFFFF)
        return baseTable()[c];
    return isMark(c) ? 0 : QChar::toCaseFolded(c);
}

int collateText(QStringView a, QStringView b)
{
    {
        CodePoints x(a), y(b);
        for (;;) {
            const char32_t p = nextBase(x), q = nextBase(y);
            if (p != q)
                return p < q ? -1 : 1; // an ended text (0) comes first
            if (p == 0)
                break;
        }
    }
    // Alike but for accents (or marks): the folded code points decide.
    CodePoints x(a), y(b);
    while (!x.atEnd() && !y.atEnd()) {
        const char32_t p = foldCase(x.next()), q = foldCase(y.next());
        if (p != q)
            return p < q ? -1 : 1;
    }
    return x.atEnd() == y.atEnd() ? 0 : (x.atEnd() ? -1 : 1);
}

int collateUtf8(const char *a, int aLen, const char *b, int bLen)
{
    // While both texts are plain ASCII, the first difference decides (marks
    // weigh nothing, so nothing after it can undo it); the rest goes the long way.
    const auto *x = reinterpret_cast<const unsigned char *>(a);
    const auto *y = reinterpret_cast<const unsigned char *>(b);
    const int n = std::min(aLen, bLen);
    int i = 0;
    for (; i < n && x[i] < 0x80 && y[i] < 0x80; ++i) {
        const unsigned char p = lowerAscii(x[i]), q = lowerAscii(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    if (i == n)
        return sign(qint64(aLen) - bLen); // a text that is the start of the other comes first
    return collateText(QString::fromUtf8(a, aLen), QString::fromUtf8(b, bLen));
}

void registerTextCollation(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, TextCollationName, SQLITE_UTF8, nullptr, sqliteCollate, nullptr);
}

} // namespace catalog
