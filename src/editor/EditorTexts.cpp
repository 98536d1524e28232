#include "editor/EditorTexts.h"

#include "settings/TextHelpers.h"

#include <QFileInfo>

namespace editor {

TRatingParts SplitRating(const QString &rating)
{
    QString text = rating;
    text.remove(u' ').replace(u'.', u',');
    const qsizetype comma = text.indexOf(u',');
    TRatingParts parts;
    parts.Integer = comma < 0 ? text : text.left(comma);
    parts.Decimal = comma < 0 ? QStringLiteral("0") : text.mid(comma);
    if (parts.Integer.isEmpty())
        parts.Integer = QStringLiteral("0");
    if (parts.Decimal.isEmpty())
        parts.Decimal = QStringLiteral("0");
    return parts;
}

QString CastSearchAddress(const QString &site, const QString &actor)
{
    QString base = site.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/find?q=%1;s=nm").arg(UrlEncode(actor));
}

QStringList VideoFiles(const QStringList &paths)
{
    QStringList videos;
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0 || dot == name.size() - 1)
            continue;
        // The extension as written (letter case counts) must be one whole
        // entry of the list; a part of an entry (".m" of "*.mkv") is none.
        const QString entry = u'*' + name.mid(dot);
        if (kVideoExtensions.split(u';').contains(entry, Qt::CaseSensitive))
            videos << path;
    }
    return videos;
}

} // namespace editor
