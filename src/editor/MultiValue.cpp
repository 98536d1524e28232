/*
 * Converts between entry lists and the stored text of the cast, soundtrack and link columns.
 * ParseSoundtracks and ParseLinks both read through SplitLines. The two line-based writers pass
 * each entry through OneLine, so no entry holds a break that SplitLines would cut.
 */
#include "editor/MultiValue.h"

namespace editor {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// One line of a line-based column: breaks inside become blanks.
QString OneLine(QString text)
{
    // CR LF is replaced first so that the pair becomes one blank, not two.
    text.replace(kLineEnd, QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

TCastEntry ParseCastPiece(const QString &piece)
{
    const qsizetype open = piece.indexOf(u'(');
    const qsizetype close = piece.indexOf(u')');
    TCastEntry entry;
    // The positions count from 1 with 0 for "absent": "(" must come first.
    const qsizetype o = open + 1, c = close + 1;
    // Example: in "Ann (Joe)", open is 4 and close is 8, so o is 5 and c is 9; the actor is "Ann "
    // and the character is mid(5, 3), "Joe". With no "(", o is 0, which is still below c, so the
    // actor is empty.
    if (close >= 0 && o < c) {
        entry.Actor = open >= 0 ? piece.left(open) : QString();
        entry.Character = piece.mid(o, c - o - 1);
    } else {
        entry.Actor = piece;
    }
    entry.Actor = entry.Actor.trimmed();
    entry.Character = entry.Character.trimmed();
    return entry;
}

} // namespace

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // A CR directly followed by LF is one break, so "a\r\nb" gives two lines with no empty one
        // between them.
        if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // When the text ends in a break, start equals n and no empty last line is added. An empty text
    // gives an empty list.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString FormatCast(const TCastList &entries)
{
    QString text;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TCastEntry &e = entries[i];
        if (i == 0)
            text += e.Actor % QStringLiteral(" (") % e.Character % u')';
        else
            text += QStringLiteral(" , ") % e.Actor % u'(' % e.Character % u')';
    }
    return text;
}

TCastList ParseCast(const QString &text)
{
    TCastList entries;
    if (text.isEmpty())
        return entries;
    for (const QString &piece : text.split(u',')) {
        TCastEntry entry = ParseCastPiece(piece);
        if (!entry.Actor.isEmpty() || !entry.Character.isEmpty())
            entries << entry;
    }
    return entries;
}

QString FormatSoundtracks(const QStringList &entries)
{
    QString text;
    for (const QString &entry : entries)
        text += OneLine(entry) % kLineEnd;
    return text;
}

QStringList ParseSoundtracks(const QString &text)
{
    return SplitLines(text);
}

QString FormatLinks(const TLinkList &entries)
{
    QString text;
    for (const TLinkEntry &e : entries) {
        QString address = OneLine(e.Address);
        // Only the address loses its tabs. Reading cuts at the first tab, so tabs in the
        // description come back intact.
        address.replace(u'\t', u' ');
        text += address % u'\t' % OneLine(e.Description) % kLineEnd;
    }
    return text;
}

TLinkList ParseLinks(const QString &text)
{
    TLinkList entries;
    for (const QString &line : SplitLines(text)) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            entries << TLinkEntry { line, QString() };
        else
            entries << TLinkEntry { line.left(tab), line.mid(tab + 1) };
    }
    return entries;
}

} // namespace editor
