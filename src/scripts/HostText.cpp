/*
 * Text helpers for the script host, working on byte strings that hold UTF-8 unless stated
 * otherwise. HtmlDecode resolves references through entityCode and writes the code points with
 * appendUtf8. The same encoder turns Windows-1252 bytes into UTF-8 in fromCp1252. IsValidUtf8
 * decides between keeping the bytes and that conversion, both in ToUtf8 and in PageToUtf8, which
 * first looks for a declared charset. The remaining functions are independent and keep no state,
 * apart from the compiled charset pattern in PageToUtf8.
 */
#include "scripts/HostText.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <cstdlib>

namespace scripts {

namespace {

// HTML 4 Latin-1 entity names, codes 161..255.
constexpr std::array<const char *, 95> kLatin1 = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// A reference name outside the Latin-1 table, with the code point it decodes to.
struct Named
{
    const char *name;
    char32_t code;
};
// The named references outside codes 161..255; entityCode searches this list first, then kLatin1.
constexpr Named kOther[] = {
    { "nbsp", 32 },      { "quot", 34 },      { "amp", 38 },        { "lt", 60 },        { "gt", 62 },
    { "apos", 39 },      { "ndash", 0x2013 }, { "mdash", 0x2014 },  { "lsquo", 0x2018 }, { "rsquo", 0x2019 },
    { "ldquo", 0x201C }, { "rdquo", 0x201D }, { "hellip", 0x2026 },
};

// Case-sensitive lookup of a reference name. The kLatin1 position plus 161 gives the code, so
// "copy" at position 8 gives 169. An unknown name returns 0, which HtmlDecode treats as no
// reference.
char32_t entityCode(std::string_view name)
{
    for (const Named &n : kOther)
        if (name == n.name)
            return n.code;
    for (size_t i = 0; i < kLatin1.size(); ++i)
        if (name == kLatin1[i])
            return char32_t(161 + i);
    return 0;
}

// Appends one code point as 1 to 4 UTF-8 bytes, chosen by range. For example, 233 is below 0x800,
// so it becomes 0xC0|3 = 0xC3 and then 0x80|41 = 0xA9. The callers here pass only code points up
// to 0x10FFFF.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Value of one hex digit in either case, or -1 for any other character; callers use -1 to reject
// the digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Folds only A-Z, so the bytes of non-ASCII characters are compared exactly.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// Windows-1252 0x80..0x9F.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

std::string fromCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char c : text) {
        if (c < 0x80)
            out += char(c);
        else if (c < 0xA0)
            appendUtf8(out, kCp1252[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

} // namespace

// Scans once, copying bytes. At each "&" it looks for a ";" within the next 33 positions and stops
// early at a space. For "&amp;" at position 0 the name is "amp", entityCode gives 38, one byte is
// appended and i jumps to the ";".
std::string HtmlDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        // An "&" among the last two bytes cannot start even the shortest reference "&x;", so it is
        // copied.
        if (c != '&' || i + 2 >= n) {
            out += c;
            continue;
        }
        size_t end = i + 1;
        const size_t limit = std::min(n, i + 34);
        while (end < limit && text[end] != ';' && text[end] != ' ')
            ++end;
        // When there is no ";" in range, a space comes first, or the name is empty ("&;"), the "&"
        // is copied. Scanning resumes right after it, so the rest is read as plain text.
        if (end >= limit || text[end] != ';' || end == i + 1) {
            out += c;
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        char32_t code = 0;
        // Numeric reference: "#x" or "#X" selects hex, anything else decimal. For example,
        // "&#233;" gives the digits "233" and code 233.
        if (name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string digits(name.substr(hex ? 2 : 1));
            char *stop = nullptr;
            const unsigned long v = digits.empty() ? 0 : std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // Accepted only when strtoul consumed every digit (stop lands on the terminator) and
            // the value is 1..0x10FFFF outside the surrogates. "&#12a;" and "&#0;" leave code 0.
            if (!digits.empty() && stop && *stop == '\0' && v > 0 && v <= 0x10FFFF &&
                (v < 0xD800 || v > 0xDFFF))
                code = char32_t(v);
        } else {
            code = entityCode(name);
        }
        if (code == 0) {
            out += c; // unknown: kept as written
            continue;
        }
        appendUtf8(out, code);
        // Moves to the ";"; the loop's increment then steps past it.
        i = end;
    }
    return out;
}

// Copies the text between tags: "a<b>c" gives "ac". A lone ">" outside a tag is copied.
std::string HtmlRemoveTags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, lt - i));
        const size_t gt = text.find('>', lt + 1);
        // An unclosed "<" drops everything from it to the end.
        if (gt == std::string_view::npos)
            break;
        i = gt + 1;
    }
    return out;
}

// A byte outside the kept set becomes "%" plus the uppercase hex of its high and low nibble. A
// space (32) becomes "%20" and byte 200 becomes "%C8".
std::string UrlEncode(std::string_view text)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (unsigned char c : text) {
        const bool keep = c >= 33 && c <= 127 && c != '*' && c != '#' && c != '%' && c != '<' && c != '>' &&
            c != '[' && c != ']';
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// After a "%" two characters are always skipped, even when they are not hex or lie past the end.
// So "%zz1" gives "1" and a trailing "%4" gives nothing.
std::string UrlDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (hi >= 0 && lo >= 0)
            out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Bytes are compared unsigned, so with breakChar 32 spaces and control bytes are trimmed while
// bytes 128..255 stay. A text made only of such bytes gives an empty string.
std::string TrimSpecial(std::string_view text, unsigned char breakChar)
{
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= breakChar)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= breakChar)
        --e;
    return std::string(text.substr(b, e - b));
}

// Collects every digit anywhere in the text, so "1,234 votes" and "12a34" both give 1234. Leading
// zeros are dropped but one digit is kept, so "000" gives 0.
int SetNumberFormat(std::string_view text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() > 1 && digits[0] == '0')
        digits.erase(0, 1);
    // Capping at 10 digits keeps stoll from overflowing. A 10-digit value above 2147483647 still
    // gives 0.
    if (digits.empty() || digits.size() > 10)
        return 0;
    const long long v = std::stoll(digits);
    return v > 2147483647LL ? 0 : int(v);
}

// Reads the leading run of digits and separators, skipping spaces and tabs, and stops at the first
// other character. A "." counts as a ",".
double SetRatingFormat(std::string_view text)
{
    std::string run;
    for (char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        if (c == '.')
            c = ',';
        if ((c >= '0' && c <= '9') || c == ',')
            run += c;
        else
            break;
    }
    if (run.empty())
        return 0;
    // Two separators make the run unreadable, so "1.2.3" gives 0. A single separator becomes "."
    // for strtod: "7.8/10" gives the run "7,8", then "7.8", then 7.8.
    const size_t comma = run.find(',');
    if (comma != std::string::npos && run.find(',', comma + 1) != std::string::npos)
        return 0;
    if (comma != std::string::npos)
        run[comma] = '.';
    return std::strtod(run.c_str(), nullptr);
}

// Matches left to right without overlap and does not rescan inserted text. Replacing "aa" by "x"
// in "aAa" gives "xa".
std::string StringReplaceNoCase(std::string_view text, std::string_view pattern, std::string_view with)
{
    if (pattern.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool match = i + pattern.size() <= text.size();
        for (size_t k = 0; match && k < pattern.size(); ++k)
            match = lowerAscii(text[i + k]) == lowerAscii(pattern[k]);
        if (match) {
            out.append(with);
            i += pattern.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Checks lead and continuation bytes, then the decoded value. It rejects truncated sequences,
// overlong forms (0xC0 0xAF decodes to 0x2F, below 0x80), surrogates and values above 0x10FFFF. An
// empty text is valid.
bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        // A byte 0x80..0xBF or 0xF8..0xFF cannot start a sequence, so it reaches the final else
        // and fails.
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + size_t(len) > n)
            return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(len);
    }
    return true;
}

// Pure ASCII passes the check and is returned unchanged.
std::string ToUtf8(std::string_view text)
{
    if (IsValidUtf8(text))
        return std::string(text);
    return fromCp1252(text);
}

// A charset in the content type wins. Otherwise the first 4096 body bytes are searched with the
// same pattern, read as Latin-1 so that any byte maps to a character.
QByteArray PageToUtf8(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset;
    static const QRegularExpression re(QStringLiteral(R"(charset\s*=\s*["']?([A-Za-z0-9_\-:.]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(QString::fromLatin1(contentType));
    if (!m.hasMatch())
        m = re.match(QString::fromLatin1(body.left(4096)));
    if (m.hasMatch())
        charset = m.captured(1).toLatin1().toLower();
    const std::string_view view(body.constData(), size_t(body.size()));
    // With no charset or UTF-8, the body is kept when valid and otherwise converted from
    // Windows-1252.
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8") {
        if (IsValidUtf8(view))
            return body;
        const std::string fixed = fromCp1252(view);
        return QByteArray(fixed.data(), qsizetype(fixed.size()));
    }
    // All of these names are converted with the Windows-1252 table.
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252" ||
        charset == "us-ascii" || charset == "cp1252" || charset == "iso-8859-15") {
        const std::string fixed = fromCp1252(view);
        return QByteArray(fixed.data(), qsizetype(fixed.size()));
    }
    // Any other name, such as "windows-1251", goes to Qt's decoder. A name it does not know falls
    // back to ToUtf8.
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid())
        return QString(decoder.decode(body)).toUtf8();
    const std::string fixed = ToUtf8(view);
    return QByteArray(fixed.data(), qsizetype(fixed.size()));
}

// If the byte at the cut is a continuation byte, the cut moves back to that character's lead byte,
// dropping the whole character. For "a" followed by 0xC3 0xA9 with maxBytes 2, the cut moves to 1
// and gives "a".
std::string Utf8Prefix(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

} // namespace scripts
