/*
 * Text helpers for the script editor: commenting and uncommenting line ranges, reading a position
 * from a compiler message, checking links, default script text and file filters, the stored
 * language filter, line-end conversion and decoding a script file's bytes.
 */
#include "scripts/editor/EditorText.h"

#include <QStringDecoder>

namespace scripts::editor {

QStringList CommentLines(QStringList lines, int first, int last)
{
    // The range is clamped to the list. With 3 lines, first -2 and last 99 give 0..2, and first >
    // last changes nothing.
    first = std::max(first, 0);
    last = std::min(last, int(lines.size()) - 1);
    for (int n = first; n <= last; ++n)
        lines[n].prepend(QStringLiteral("//"));
    return lines;
}

QStringList UncommentLines(QStringList lines, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, int(lines.size()) - 1);
    for (int n = first; n <= last; ++n) {
        QString &line = lines[n];
        int k = 0;
        // Leading spaces and tabs are skipped, and only one "//" is removed, so "  ////x" becomes
        // "  //x".
        while (k < line.size() && (line.at(k) == u' ' || line.at(k) == u'\t'))
            ++k;
        if (QStringView(line).mid(k).startsWith(u"//"))
            line.remove(k, 2);
    }
    return lines;
}

bool MessagePosition(const QString &message, TextPosition &position)
{
    position = {};
    // Takes the first "(" and then the next ":" and ")"; "Unit1(12:5) Error" gives row 12, column
    // 5. A non-numeric or below-1 value returns false and leaves position at {}.
    const qsizetype open = message.indexOf(u'(');
    if (open < 0)
        return false;
    const qsizetype colon = message.indexOf(u':', open + 1);
    if (colon < 0)
        return false;
    const qsizetype close = message.indexOf(u')', colon + 1);
    if (close < 0)
        return false;
    bool rowOk = false, colOk = false;
    const int row = QStringView(message).mid(open + 1, colon - open - 1).trimmed().toInt(&rowOk);
    const int col = QStringView(message).mid(colon + 1, close - colon - 1).trimmed().toInt(&colOk);
    if (!rowOk || !colOk || row < 1 || col < 1)
        return false;
    position = { row, col };
    return true;
}

bool IsOpenableLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // mailto needs a non-empty path; http and https need a host; every other scheme is refused.
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString NewScriptSource()
{
    return QStringLiteral("program NewScript;\nbegin\nend.");
}

QString ScriptExtension(ScriptKind kind)
{
    return kind == ScriptKind::Import ? QStringLiteral("imps") : QStringLiteral("rops");
}

QString ScriptFileFilter(ScriptKind kind)
{
    if (kind == ScriptKind::Import)
        return QStringLiteral("Orvik Import Script Files (*.imps);;All Files (*)");
    return QStringLiteral("Orvikmc Pascal Scripts (*.rops *.pas);;Text Files (*.txt);;All Files (*)");
}

QStringList ParseLanguageFilter(const QString &stored)
{
    QStringList out;
    // Empty parts and repeats are dropped, so "a||b|a" gives [a, b].
    for (const QString &part : stored.split(u'|'))
        if (!part.isEmpty() && !out.contains(part))
            out << part;
    return out;
}

QString FormatLanguageFilter(const QStringList &excluded)
{
    return excluded.join(u'|');
}

QString WithLf(const QString &text)
{
    QString out = text;
    // CR LF is replaced before the lone CR, so "a\r\nb\rc" becomes "a\nb\nc" without an extra
    // break; WithCrLf relies on this to avoid "\r\r\n".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

QString WithCrLf(const QString &text)
{
    QString out = WithLf(text);
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

bool DecodeScriptText(const QByteArray &bytes, QString &text)
{
    text.clear();
    // Any zero byte marks the file as binary at once.
    if (bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        decoded = QString::fromLatin1(bytes); // an 8-bit script of older versions
    // Control characters other than tab and line ends mark a binary file.
    int controls = 0;
    for (QChar c : decoded)
        if (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f')
            ++controls;
    // The text counts as binary when more than 1% of its characters are controls. With 200
    // characters, 2 controls pass (200 > 200 is false), and 3 fail.
    if (controls > 0 && controls * 100 > decoded.size())
        return false;
    text = decoded;
    return true;
}

} // namespace scripts::editor
