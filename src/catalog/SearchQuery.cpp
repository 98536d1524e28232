/*
 * Turns the search window's criteria into one parameterised SQL text and turns a stored filter
 * back into criteria. buildSearch runs each criterion through a Builder, which appends one
 * condition line and one value together, so the lines after the head and the values pair up by
 * position. Empty or wildcard-only values, and numeric criteria that do not parse, add nothing.
 * needsDiscHead picks the head, and the trailing connector of the last line is cut at the end.
 * criteriaFromFilter translates the stored statement to get its parameter names, pairs them with
 * the tab-separated stored values and routes each value into its field.
 */
#include "catalog/SearchQuery.h"

#include "catalog/FullText.h"
#include "catalog/SqlDialect.h"

#include <QRegularExpression>
#include <optional>

namespace catalog {

namespace {

// Every "%s" becomes the column expression, so the parameter is named after its column:
// "A.DIRECTOR LIKE :A.DIRECTOR AND ". Each line ends in "AND " so lines can simply be joined.
const QString likeLine = QStringLiteral("%s LIKE :%s AND ");
const QString equalLine = QStringLiteral("%s = :%s AND ");
// add replaces "%d" with the comparison sign of the criterion.
const QString numberLine = QStringLiteral("%s %d :%s AND ");
// Compares the number of the archive's discs; the parameter is named CDCOUNT.
const QString cdCountLine =
    QStringLiteral("(SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = A.ARCHIVEID) %d :%s AND ");
// Uses the fixed parameter FULLTEXT. buildSearch adds this line directly, not through add, so the
// empty and wildcard checks do not apply to it.
const QString fullTextLine = QStringLiteral(
    "A.ARCHIVEID IN (SELECT rowid FROM orvik_fulltext WHERE orvik_fulltext MATCH :FULLTEXT) AND ");

// Any code other than Greater or Less compares with "=".
const char *operatorText(OperatorCode op)
{
    switch (op) {
    case OperatorCode::Greater:
        return ">";
    case OperatorCode::Less:
        return "<";
    default:
        return "=";
    }
}

// Parses the trimmed text in the given locale, so "1,5" reads as 1.5 where the comma is the
// decimal sign. A failure gives no value.
std::optional<double> readNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (ok)
        return v;
    return std::nullopt;
}

// Collects lines and values in step. Each accepted add appends exactly one of each, which keeps
// values in parameter order.
class Builder
{
public:
    explicit Builder(const QLocale &locale)
        : m_locale(locale)
    {
    }

    // One condition line: nothing for an empty value, "%" or "%%"; a numeric
    // criterion (op given) only when its value reads as a number.
    void add(const QString &tmpl, const QString &column, const QString &value,
             const OperatorCode *op = nullptr)
    {
        // "%" and "%%" are what prefix and contains make of an empty field, so an empty field adds
        // no condition.
        if (value.isEmpty() || value == QLatin1String("%") || value == QLatin1String("%%"))
            return;
        QString line = tmpl;
        line.replace(QLatin1String("%s"), column);
        if (op) {
            if (!readNumber(value, m_locale))
                return;
            // The stored value stays the typed text, not the parsed number. The parse only decides
            // whether the line is added.
            line.replace(line.indexOf(QLatin1String("%d")), 2, QLatin1String(operatorText(*op)));
        }
        query.lines << line;
        query.values << value;
    }
    // prefix gives begins-with ("Ala" becomes "Ala%"); contains gives "%Ala%".
    void prefix(const QString &column, const QString &text) { add(likeLine, column, text + u'%'); }
    void contains(const QString &column, const QString &text) { add(likeLine, column, u'%' + text + u'%'); }
    void equal(const QString &column, const QString &text) { add(equalLine, column, text); }
    void number(const QString &column, const QString &text, OperatorCode op)
    {
        add(numberLine, column, text, &op);
    }

    SearchQuery query;

private:
    QLocale m_locale;
};

// True only when the text parses and is at least 1, so "0", "0.5" or "abc" add no disc criterion.
bool above0(const QString &text, const QLocale &locale)
{
    const auto v = readNumber(text, locale);
    return v && *v >= 1;
}

} // namespace

// Only the codes 72 and 73 are kept; every other code reads as Equal.
OperatorCode operatorFromCode(int code)
{
    return code == 72 || code == 73 ? OperatorCode(code) : OperatorCode::Equal;
}

OperatorCode nextOperator(OperatorCode op)
{
    switch (op) {
    case OperatorCode::Greater:
        return OperatorCode::Less;
    case OperatorCode::Less:
        return OperatorCode::Equal;
    default:
        return OperatorCode::Greater;
    }
}

// Codec texts count whenever non-empty. File size and CD count count only from 1 upward, matching
// the checks in buildSearch.
bool needsDiscHead(const SearchCriteria &c, const QLocale &numberLocale)
{
    return above0(c.fileSize, numberLocale) || !c.videoCodec.isEmpty() || !c.audioCodec.isEmpty() ||
        above0(c.cdCount, numberLocale);
}

SearchQuery buildSearch(const SearchCriteria &c, const QLocale &numberLocale)
{
    Builder b(numberLocale);
    // The B.* conditions below are only added when the disc head is chosen.
    const bool disc = needsDiscHead(c, numberLocale);
    b.query.lines << (disc ? DiscHead : MovieHead);
    // titleContains picks "%x%" over "x%".
    if (c.titleContains)
        b.contains(QStringLiteral("A.ORIGINAL_TITLE"), c.originalTitle);
    else
        b.prefix(QStringLiteral("A.ORIGINAL_TITLE"), c.originalTitle);
    b.prefix(QStringLiteral("A.TRANSLATED_TITLE"), c.translatedTitle);
    b.equal(QStringLiteral("A.MEDIA_LABEL"), c.mediaLabel);
    b.equal(QStringLiteral("A.MEDIA_FORMAT"), c.format);
    b.equal(QStringLiteral("A.MEDIA"), c.media);
    b.number(QStringLiteral("A.[YEAR]"), c.year, c.yearOp);
    b.contains(QStringLiteral("A.[CAST]"), c.cast);
    b.prefix(QStringLiteral("A.DIRECTOR"), c.director);
    b.prefix(QStringLiteral("A.WRITER"), c.writer);
    b.contains(QStringLiteral("A.GENRE"), c.genre);
    b.prefix(QStringLiteral("A.ORIGINAL_MUSIC"), c.originalMusic);
    b.contains(QStringLiteral("A.SUBTITLES"), c.subtitle);
    // Rating lines need the tick as well as a numeric value; the default text is "6".
    if (c.useRating)
        b.number(QStringLiteral("A.RATING"), c.rating, c.ratingOp);
    if (c.usePersonalRating)
        b.number(QStringLiteral("A.PERSONEL_RATING"), c.personalRating, c.personalRatingOp);
    if (disc) {
        // Repeats the at-least-1 test so that a size of "0" does not filter, even though it would
        // parse.
        if (above0(c.fileSize, numberLocale))
            b.number(QStringLiteral("B.VIDEO_FILESIZE"), c.fileSize, c.fileSizeOp);
        b.prefix(QStringLiteral("B.VIDEO_CODEC"), c.videoCodec);
        b.prefix(QStringLiteral("B.AUDIO_CODEC"), c.audioCodec);
        if (above0(c.cdCount, numberLocale))
            b.add(cdCountLine, QStringLiteral("CDCOUNT"), c.cdCount, &c.cdCountOp);
    }
    b.prefix(QStringLiteral("A.USERLOOKUP1"), c.userLookup1);
    b.prefix(QStringLiteral("A.USERLOOKUP2"), c.userLookup2);
    b.prefix(QStringLiteral("A.USERTEXT1"), c.userText1);
    b.prefix(QStringLiteral("A.USERTEXT2"), c.userText2);
    b.prefix(QStringLiteral("A.RELEASE_GROUP"), c.releaseGroup);
    b.prefix(QStringLiteral("A.RELEASE_TYPE"), c.releaseType);
    b.equal(QStringLiteral("A.DUB"), c.dub);
    b.equal(QStringLiteral("A.COVERS"), c.cover);
    b.contains(QStringLiteral("A.COUNTRY"), c.country);
    b.contains(QStringLiteral("A.[LANGUAGE]"), c.language);
    b.prefix(QStringLiteral("A.SOURCE"), c.source);
    b.contains(QStringLiteral("A.TAG"), c.tag);
    // Each ticked user gets an equality on its own seen column ("A.USER2_SEEN"), with "-1" for
    // seen and "0" for not seen. All ticked users share the single seen choice.
    if (c.useUsersSeen) {
        for (int u = 0; u < 5; ++u)
            if (c.users[size_t(u)])
                b.equal(QStringLiteral("A.USER%1_SEEN").arg(u + 1),
                        c.seen ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    // Added last, only when fullTextQuery makes something of the words. The raw words are stored
    // as the value.
    if (!fullTextQuery(c.words).isEmpty()) {
        b.query.lines << fullTextLine;
        b.query.values << c.words;
    }
    // With only the head present, its trailing "WHERE " is cut (6 characters). Otherwise the last
    // condition loses "AND " (4 characters): "...:A.DIRECTOR AND " becomes "...:A.DIRECTOR ".
    QString &last = b.query.lines.last();
    last.chop(b.query.lines.size() == 1 ? 6 : 4); // "WHERE " or "AND "
    return b.query;
}

SearchCriteria criteriaFromFilter(const TFilter &filter)
{
    SearchCriteria c;
    const QString sql = DecodeFilter(filter.SQL);
    // The translation supplies the parameter names in the order they appear, which is the order
    // the values were stored in.
    const DialectStatement d = translateStatement(sql);
    // An empty Values string gives no values rather than one empty value.
    const QStringList values = filter.Values.isEmpty() ? QStringList() : filter.Values.split(u'\t');
    // Finds the sign just before ":name". The lookahead stops ":A.MEDIA" from matching inside
    // ":A.MEDIA_LABEL". No match, or a LIKE condition, gives Equal.
    auto opFor = [&](const QString &name) {
        // "<expression> > :<name>" in the statement's own text.
        const QRegularExpression re(QStringLiteral("([<>=])\\s*:") + QRegularExpression::escape(name) +
                                    QStringLiteral("(?![\\w.\\[])"));
        const auto m = re.match(sql);
        const QString op = m.hasMatch() ? m.captured(1) : QString();
        return op == QLatin1String(">")
            ? OperatorCode::Greater
            : (op == QLatin1String("<") ? OperatorCode::Less : OperatorCode::Equal);
    };
    // Pairs names and values by index and stops at the shorter list.
    for (int k = 0; k < d.params.size() && k < values.size(); ++k) {
        const QString name = d.params[k].toUpper();
        QString v = values[k];
        // The title mode is read before the "%" signs are removed: "%Ala%" means contains, "Ala%"
        // means begins-with.
        if (name == QLatin1String("A.ORIGINAL_TITLE"))
            c.titleContains = v.startsWith(u'%');
        v.remove(u'%');
        struct Field
        {
            const char *name;
            QString SearchCriteria::*text;
        };
        static const Field fields[] = {
            { "A.ORIGINAL_TITLE", &SearchCriteria::originalTitle },
            { "A.TRANSLATED_TITLE", &SearchCriteria::translatedTitle },
            { "A.MEDIA_LABEL", &SearchCriteria::mediaLabel },
            { "A.MEDIA_FORMAT", &SearchCriteria::format },
            { "A.MEDIA", &SearchCriteria::media },
            { "A.[CAST]", &SearchCriteria::cast },
            { "A.DIRECTOR", &SearchCriteria::director },
            { "A.WRITER", &SearchCriteria::writer },
            { "A.GENRE", &SearchCriteria::genre },
            { "A.ORIGINAL_MUSIC", &SearchCriteria::originalMusic },
            { "A.SUBTITLES", &SearchCriteria::subtitle },
            { "B.VIDEO_CODEC", &SearchCriteria::videoCodec },
            { "B.AUDIO_CODEC", &SearchCriteria::audioCodec },
            { "A.USERLOOKUP1", &SearchCriteria::userLookup1 },
            { "A.USERLOOKUP2", &SearchCriteria::userLookup2 },
            { "A.USERTEXT1", &SearchCriteria::userText1 },
            { "A.USERTEXT2", &SearchCriteria::userText2 },
            { "A.RELEASE_GROUP", &SearchCriteria::releaseGroup },
            { "A.RELEASE_TYPE", &SearchCriteria::releaseType },
            { "A.DUB", &SearchCriteria::dub },
            { "A.COVERS", &SearchCriteria::cover },
            { "A.COUNTRY", &SearchCriteria::country },
            { "A.[LANGUAGE]", &SearchCriteria::language },
            { "A.SOURCE", &SearchCriteria::source },
            { "A.TAG", &SearchCriteria::tag },
            { "FULLTEXT", &SearchCriteria::words },
        };
        bool done = false;
        for (const Field &f : fields) {
            if (name == QLatin1String(f.name)) {
                // Full-text words keep their value exactly as stored, "%" signs included.
                c.*(f.text) = name == QLatin1String("FULLTEXT") ? values[k] : v;
                done = true;
            }
        }
        // The remaining names are the numeric criteria and the seen columns.
        if (done)
            continue;
        if (name == QLatin1String("A.[YEAR]")) {
            c.year = v;
            c.yearOp = opFor(d.params[k]);
        } else if (name == QLatin1String("A.RATING")) {
            c.useRating = true;
            c.rating = v;
            c.ratingOp = opFor(d.params[k]);
        } else if (name == QLatin1String("A.PERSONEL_RATING")) {
            c.usePersonalRating = true;
            c.personalRating = v;
            c.personalRatingOp = opFor(d.params[k]);
        } else if (name == QLatin1String("B.VIDEO_FILESIZE")) {
            c.fileSize = v;
            c.fileSizeOp = opFor(d.params[k]);
        } else if (name == QLatin1String("CDCOUNT")) {
            c.cdCount = v;
            c.cdCountOp = opFor(d.params[k]);
        } else if (name.startsWith(QLatin1String("A.USER")) && name.endsWith(QLatin1String("_SEEN"))) {
            const int u = name.mid(6, 1).toInt();
            if (u >= 1 && u <= 5) {
                c.useUsersSeen = true;
                c.users[size_t(u - 1)] = true;
                c.seen = v.trimmed() != QLatin1String("0");
            }
        }
    }
    return c;
}

} // namespace catalog
