/*
 * Derives what a video file's path tells without reading it: two title suggestions and a release
 * group from its name, a size rounded to megabytes and formatted, and the video check by
 * extension. Each function stands alone; the extension list is built once and shared by the check
 * and the dialog pattern.
 */
#include "media/MediaNames.h"

#include <QFileInfo>

namespace media {

namespace {

QString blanked(QString s)
{
    s.replace(u'_', u' ').replace(u'.', u' ');
    return s;
}

} // namespace

QString discSizeText(qint64 megabytes, const QLocale &locale)
{
    if (megabytes < 1024)
        return QString::number(megabytes) + QLatin1String(" MB");
    // Without grouping, 1048576 gives "1024.00 GB"; the decimal mark still follows the locale.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(double(megabytes) / 1024.0, 'f', 2) + QLatin1String(" GB");
}

QStringList titleSuggestions(const QString &path)
{
    QString p = path;
    // Backslashes count as separators too, so "F:\Films\The_Film.2001.avi" gives "Films" and "The
    // Film 2001".
    p.replace(u'\\', u'/');
    const qsizetype slash = p.lastIndexOf(u'/');
    const QString file = slash < 0 ? p : p.mid(slash + 1);
    const QString dir = slash < 0 ? QString() : p.left(slash);
    const qsizetype dirSlash = dir.lastIndexOf(u'/');
    QString folder = dirSlash < 0 ? dir : dir.mid(dirSlash + 1);
    if (folder.endsWith(u':')) // a drive's root ("F:")
        folder.clear();
    const qsizetype dot = file.lastIndexOf(u'.');
    return { blanked(folder), blanked(dot < 0 ? file : file.left(dot)) };
}

QString releaseGroupOf(const QString &path, const QStringList &groups)
{
    QString p = path;
    p.replace(u'\\', u'/');
    QString name = p.mid(p.lastIndexOf(u'/') + 1).toUpper();
    name.replace(u'_', u'.').replace(u'-', u'.');
    // The leading point lets a group at the very start match: "GRP-Film.avi" becomes
    // ".GRP.FILM.AVI".
    name.prepend(u'.');
    for (const QString &g : groups) {
        if (!g.isEmpty() && name.contains(u'.' + g.toUpper() + u'.'))
            return g;
    }
    return {};
}

qint64 megabytesOf(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    // Half a megabyte is added before the whole division: 1572864 bytes give 2, 524287 bytes give
    // 0.
    return (bytes + 524288) / 1048576;
}

const QStringList &videoExtensions()
{
    // The file dialogs' list, the folder walkers' ".divx", and newer containers.
    static const QStringList list = {
        QStringLiteral("avi"),  QStringLiteral("vob"),  QStringLiteral("mkv"), QStringLiteral("mpg"),
        QStringLiteral("mpeg"), QStringLiteral("mp4"),  QStringLiteral("ogm"), QStringLiteral("ogg"),
        QStringLiteral("mov"),  QStringLiteral("rm"),   QStringLiteral("ram"), QStringLiteral("wmv"),
        QStringLiteral("asf"),  QStringLiteral("divx"), QStringLiteral("m4v"), QStringLiteral("m2ts"),
        QStringLiteral("webm"),
    };
    return list;
}

bool isVideoFile(const QString &path)
{
    // Only the text after the last point counts: "a.tar.MKV" is a video, and a name without a
    // point is not.
    return videoExtensions().contains(QFileInfo(path).suffix().toLower());
}

QString videoFilePattern()
{
    QStringList patterns;
    for (const QString &e : videoExtensions())
        patterns << QStringLiteral("*.") + e;
    return patterns.join(u';');
}

} // namespace media
