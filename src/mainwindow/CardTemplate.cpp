/*
 * Fills card templates in separate passes. readTemplateFile decodes a file as UTF-8, falling back
 * to Latin-1, and makes every line end in CR LF. labelPass replaces [$LABEL_...] tokens with field
 * captions, a charset name or translated fixed labels. valuePass runs Expander, which replaces
 * field tokens with values from CardDataSource, chooses $FILEEXISTS branches and repeats disc and
 * cast blocks. breakLongRuns puts zero-width spaces into long unbroken text outside tags. The caps
 * on block depth, cast entries and output length limit how much work one template can cause.
 */
#include "mainwindow/CardTemplate.h"

#include "catalog/FieldCatalogue.h"
#include "settings/Translation.h"

#include <QFile>
#include <QStringDecoder>

namespace card {

namespace {

// Begin markers have no brackets because they are compared with a token, which is the text between
// the brackets. End markers keep theirs because they are searched for in the raw text.
const QString kTokenOpen = QStringLiteral("[$");
const QString kDiscBegin = QStringLiteral("$ITEM_DISCBEGIN");
const QString kDiscEnd = QStringLiteral("[$ITEM_DISCEND]");
const QString kCastBegin = QStringLiteral("$ITEM_CASTBEGIN");
const QString kCastEnd = QStringLiteral("[$ITEM_CASTEND]");
constexpr int kMaxCastEntries = 5;
// Blocks inside blocks: each level repeats the one inside it, so deeper ones
// are left out (a cast block in a cast block in a cast block... grows as 5
// to the power of the depth).
constexpr int kMaxBlockDepth = 3;
// The value pass stops adding once the card is this long (characters).
constexpr qsizetype kMaxCardLength = 8 * 1024 * 1024;

struct SpecialLabel
{
    const char *token;
    const char *text;
};

// "$LABEL_PERSONAL DETAILS" has a blank, and its text is spelled so: stored
// templates use exactly these.
constexpr SpecialLabel kSpecialLabels[] = {
    { "$LABEL_DISC_EDITION_DETAILS", TrNoop("Disc & Edition Details") },
    { "$LABEL_SEEN", TrNoop("Seen") },
    { "$LABEL_SEEN_IT", TrNoop("Seen It") },
    { "$LABEL_EDITION_DETAILS", TrNoop("Edition Details") },
    { "$LABEL_PERSONAL DETAILS", TrNoop("Personel Details") },
    { "$LABEL_DISCS", TrNoop("Discs") },
    { "$LABEL_MIN.", TrNoop("min.") },
    { "$LABEL_MINUTE", TrNoop("Minute") },
    { "$LABEL_OVERVIEW", TrNoop("Overview") },
};

struct Charset
{
    const char *code;
    const char *name;
};

constexpr Charset kCharsets[] = {
    { "af", "iso-8859-1" }, { "sq", "iso-8859-1" },  { "ar", "iso-8859-6" },  { "eu", "iso-8859-1" },
    { "bg", "iso-8859-5" }, { "be", "iso-8859-5" },  { "ca", "iso-8859-1" },  { "hr", "iso-8859-2" },
    { "cs", "iso-8859-2" }, { "da", "iso-8859-1" },  { "nl", "iso-8859-1" },  { "en", "iso-8859-1" },
    { "eo", "iso-8859-3" }, { "et", "iso-8859-15" }, { "fo", "iso-8859-1" },  { "fi", "iso-8859-1" },
    { "fr", "iso-8859-1" }, { "gl", "iso-8859-1" },  { "de", "iso-8859-1" },  { "el", "iso-8859-7" },
    { "iw", "iso-8859-8" }, { "hu", "iso-8859-2" },  { "is", "iso-8859-1" },  { "ga", "iso-8859-1" },
    { "it", "iso-8859-1" }, { "ja", "iso-2022-jp" }, { "lv", "iso-8859-13" }, { "lt", "iso-8859-13" },
    { "mk", "iso-8859-5" }, { "mt", "iso-8859-3" },  { "no", "iso-8859-1" },  { "pl", "iso-8859-2" },
    { "pt", "iso-8859-1" }, { "ro", "iso-8859-2" },  { "ru", "iso-8859-5" },  { "gd", "iso-8859-1" },
    { "sr", "iso-8859-5" }, { "sr", "iso-8859-2" },  { "sk", "iso-8859-2" },  { "sl", "iso-8859-2" },
    { "es", "iso-8859-1" }, { "sv", "iso-8859-1" },  { "tr", "iso-8859-9" },  { "uk", "iso-8859-5" },
};

// token.mid(7) drops the seven characters of "$LABEL_", so "$LABEL_X" is looked up as "$X". Field
// captions are checked first, then $LABEL_ISO, then the fixed table. An unknown label is put back
// unchanged, brackets included.
QString resolveLabel(QStringView token, const QString &languageCode)
{
    // token is the text between the brackets and starts with "$LABEL_".
    const QString name = QLatin1Char('$') + token.mid(7);
    const int id = catalog::FieldIdByPlaceholder(name);
    if (id >= 0)
        return catalog::FieldCaption(id);
    if (token == QLatin1String("$LABEL_ISO"))
        return htmlCharsetFor(languageCode);
    for (const SpecialLabel &l : kSpecialLabels) {
        if (token == QLatin1String(l.token))
            return Tr(l.text);
    }
    return QLatin1Char('[') + token + QLatin1Char(']');
}

// Text between `open` and the first `close` after it, searched from `from`;
// a null string when either marker is missing.
QString between(QStringView text, QStringView open, QStringView close)
{
    // Only the first `open` in the whole text counts, and `close` is searched for after it.
    const qsizetype a = text.indexOf(open);
    if (a < 0)
        return QString();
    const qsizetype start = a + open.size();
    const qsizetype b = text.indexOf(close, start);
    if (b < 0)
        return QString();
    return text.mid(start, b - start).toString();
}

// One Expander serves a whole card. Nested run calls share m_depth and m_cut and append to the
// same output string.
class Expander
{
public:
    explicit Expander(CardDataSource &source)
        : m_source(source)
    {
    }

    void run(QStringView text, QString &out)
    {
        qsizetype pos = 0;
        // The output length is checked before each token. A nested run that reaches the cap also
        // stops the runs around it, and each of them sets m_cut.
        while (out.size() < kMaxCardLength) {
            const qsizetype open = text.indexOf(kTokenOpen, pos);
            // A token ends at the first ']' after "[$", so no token can contain ']'.
            const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
            if (open < 0 || close < 0) {
                out += text.mid(pos);
                return;
            }
            out += text.mid(pos, open - pos);
            const QStringView token = text.mid(open + 1, close - open - 1);
            // pos is set before the dispatch so that block can replace it with the point after its
            // end marker.
            pos = close + 1;
            const int id = catalog::FieldIdByPlaceholder(token);
            if (id >= 0)
                out += m_source.fieldText(id);
            else if (token.left(11) == QLatin1String("$FILEEXISTS"))
                out += fileTest(token);
            else if (token == kDiscBegin)
                pos = block(text, pos, kDiscEnd, out, &Expander::discBody);
            else if (token == kCastBegin)
                pos = block(text, pos, kCastEnd, out, &Expander::castBody);
            else
                out += text.mid(open, close - open + 1);
        }
        m_cut = true;
    }

    bool cut() const { return m_cut; }

private:
    using BodyRunner = void (Expander::*)(QStringView body, QString &out);

    // Runs a block whose body starts at `start`; returns where scanning goes on.
    qsizetype block(QStringView text, qsizetype start, const QString &endMarker, QString &out,
                    BodyRunner runner)
    {
        // Blocks are read as if the marker stood just past the end of the text. For example, start
        // 10 and end 25 give a 14-character body, 10 to 23. Character 24 is dropped, and scanning
        // resumes at 25 + 15 + 2 = 42, since both end markers are 15 characters long.
        qsizetype end = text.indexOf(endMarker, start);
        if (end < 0)
            end = text.size(); // as if the marker stood just past the end
        // The body loses the one character before the end marker, and the two
        // after the marker (its line break) are skipped.
        const qsizetype bodyLength = std::max<qsizetype>(0, end - 1 - start);
        // Past the depth cap, the body produces no output, but scanning still jumps past the
        // block.
        if (m_depth < kMaxBlockDepth) {
            ++m_depth;
            (this->*runner)(text.mid(start, bodyLength), out);
            --m_depth;
        }
        // When the marker is missing, end + 17 exceeds the text, so scanning stops at the text's
        // end.
        return std::min(end + endMarker.size() + 2, text.size());
    }

    // The body is expanded once per disc record, with the source's disc cursor on that record. No
    // discs means no output.
    void discBody(QStringView body, QString &out)
    {
        m_source.discsFirst();
        while (!m_source.discsEof()) {
            run(body, out);
            m_source.discsNext();
        }
    }

    // The cast text is split at commas, taking up to five entries. For "A (B), C" the first pass
    // has actor "A " and character "B", and the second has actor " C" and no character. Blanks are
    // kept as they are. An empty entry, as in "A,,C", still runs the body once, with an empty
    // actor.
    void castBody(QStringView body, QString &out)
    {
        QString cast = m_source.castText();
        for (int done = 0; !cast.isEmpty() && done < kMaxCastEntries; ++done) {
            const qsizetype comma = cast.indexOf(QLatin1Char(','));
            const QString entry = comma < 0 ? cast : cast.left(comma);
            const qsizetype paren = entry.indexOf(QLatin1Char('('));
            const QString actor = paren < 0 ? entry : entry.left(paren);
            QString character;
            if (paren >= 0) {
                // ')' is searched for from the start of the entry; if it comes before '(', the
                // character stays empty.
                const qsizetype closing = entry.indexOf(QLatin1Char(')'));
                if (closing > paren)
                    character = entry.mid(paren + 1, closing - paren - 1);
            }
            m_source.setCastCursor(actor, character);
            run(body, out);
            cast = comma < 0 ? QString() : cast.mid(comma + 1);
        }
    }

    // The token looks like $FILEEXISTS("path")THEN="a"ELSE="b", with no closing bracket, because
    // ']' ended it. The offset 7 is the length of `")THEN=`. ']' is added back so the ELSE text
    // can end at `"]`. For example, THEN="yes"ELSE="no" gives "yes" when the file exists, else
    // "no".
    QString fileTest(QStringView token)
    {
        const QString path = between(token, u"FILEEXISTS(\"", u"\")THEN=");
        // A missing or empty path drops the whole token from the card.
        if (path.isEmpty())
            return QString();
        const qsizetype thenAt = token.indexOf(u"\")THEN=");
        QString remainder = QStringLiteral("THEN=") + token.mid(thenAt + 7);
        const QString expandedPath = innerReferences(path);
        QString chosen;
        // A path that expands to nothing counts as a missing file and takes the ELSE text.
        if (!expandedPath.isEmpty() && m_source.fileExists(expandedPath)) {
            chosen = between(remainder, u"THEN=\"", u"\"ELSE=");
        } else {
            remainder += QLatin1Char(']');
            chosen = between(remainder, u"\"ELSE=\"", u"\"]");
        }
        return innerReferences(chosen);
    }

    // Replaces <$name> references with field values. The name passed on is "$name", without the
    // angle brackets. Unknown references are kept unchanged. Inserted values are not scanned
    // again.
    QString innerReferences(QStringView text)
    {
        QString out;
        qsizetype pos = 0;
        while (true) {
            const qsizetype open = text.indexOf(u"<$", pos);
            const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open);
            if (open < 0 || close < 0) {
                out += text.mid(pos);
                return out;
            }
            out += text.mid(pos, open - pos);
            const QStringView name = text.mid(open + 1, close - open - 1);
            const int id = catalog::FieldIdByPlaceholder(name);
            if (id >= 0)
                out += m_source.fieldText(id);
            else
                out += text.mid(open, close - open + 1);
            pos = close + 1;
        }
    }

    CardDataSource &m_source;
    int m_depth = 0;
    bool m_cut = false;
};

} // namespace

// The match ignores case. The first table entry with the code wins, and an unknown or empty code
// gives iso-8859-1.
QString htmlCharsetFor(const QString &languageCode)
{
    const QString code = languageCode.toLower();
    for (const Charset &c : kCharsets) {
        if (code == QLatin1String(c.code))
            return QString::fromLatin1(c.name);
    }
    return QStringLiteral("iso-8859-1");
}

// Only [$LABEL_...] tokens change here. Every other [$...] token is copied with its brackets, so
// valuePass still finds it.
QString labelPass(const QString &templateText, const QString &languageCode)
{
    QString out;
    out.reserve(templateText.size());
    const QStringView text(templateText);
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(kTokenOpen, pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
        if (open < 0 || close < 0) {
            out += text.mid(pos);
            return out;
        }
        out += text.mid(pos, open - pos);
        const QStringView token = text.mid(open + 1, close - open - 1);
        if (token.startsWith(QLatin1String("$LABEL_")))
            out += resolveLabel(token, languageCode);
        else
            out += text.mid(open, close - open + 1);
        pos = close + 1;
    }
}

QString valuePass(const QString &preparedText, CardDataSource &source)
{
    QString out;
    out.reserve(preparedText.size() * 2);
    Expander expander(source);
    expander.run(preparedText, out);
    // The loop stops only once the output has reached the cap, and one append can run past it. For
    // example, 8 MiB - 10 plus 100 characters gives 8 MiB + 90, which is cut back to exactly 8
    // MiB.
    if (expander.cut())
        out.truncate(kMaxCardLength);
    return out;
}

// Counts characters since the last blank, tag or zero-width space, and adds U+200B after every
// maxRun of them. For example, maxRun 3 turns "abcdef" into "abc", break, "def", break. Tag
// insides and style or script contents are copied without being counted.
QString breakLongRuns(const QString &html, int maxRun)
{
    QString out;
    // Reserves one extra character per maxRun. std::max avoids dividing by zero; with maxRun at 1
    // or less, every counted character gets a break.
    out.reserve(html.size() + html.size() / std::max(maxRun, 1));
    int run = 0;
    bool inTag = false, inEntity = false;
    QChar quote;
    QStringView skipUntil; // the end tag of a style or script element
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        out += c;
        if (!skipUntil.isEmpty()) {
            // Inside style or script, only a '<' that starts the matching end tag, in any case,
            // ends the skip. The rest of that end tag is then handled as a tag.
            if (c == u'<' &&
                QStringView(html).mid(i, skipUntil.size()).compare(skipUntil, Qt::CaseInsensitive) == 0) {
                skipUntil = {};
                inTag = true;
            }
            continue;
        }
        if (inTag) {
            // A '>' inside a quoted attribute value does not end the tag.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                inTag = false;
                run = 0;
            }
            continue;
        }
        if (c == u'<') {
            inTag = true;
            inEntity = false;
            const QStringView rest = QStringView(html).mid(i + 1, 7);
            // This is a prefix match on up to 7 characters after '<', so "<STYLE type=...>" is
            // caught.
            if (rest.startsWith(u"style", Qt::CaseInsensitive))
                skipUntil = u"</style";
            else if (rest.startsWith(u"script", Qt::CaseInsensitive))
                skipUntil = u"</script";
            continue;
        }
        // A blank or an existing zero-width space restarts the count and ends any entity.
        if (c.isSpace() || c == QChar(0x200B)) {
            run = 0;
            inEntity = false;
            continue;
        }
        // An entity starts at '&' and ends at ';' or at the first character that is not a letter,
        // digit or '#'. Its characters still count toward the run.
        if (c == u'&')
            inEntity = true;
        else if (inEntity && (c == u';' || !(c.isLetterOrNumber() || c == u'#')))
            inEntity = false;
        // No break goes inside an entity or right after a high surrogate, which would split a
        // surrogate pair.
        if (++run >= maxRun && !inEntity && !c.isHighSurrogate()) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

QString readTemplateFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives a null string.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Any invalid UTF-8 sequence makes the whole file be read as Latin-1 instead.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // Lines end in CR LF in the prepared text, whatever the file used.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty text stays empty, with no line end added.
    if (text.isEmpty())
        return text;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace card
