/*
 * Collects what one script run proposes for a movie and hands the chosen part back. Reset starts a
 * run from the old values. Set and OfferPicture record new values only for allowed fields and mark
 * them in Changed. MergeResults copies the fields in Chosen into a movie and leaves the picture to
 * the caller through its flag.
 */
#include "scripts/ScriptResults.h"

#include "catalog/CatalogError.h"
#include "scripts/ScriptHeader.h"

#include <QBuffer>
#include <QUrl>

namespace scripts {

void TScriptResults::Reset(const catalog::FieldSet &allowed)
{
    NewValues.Clear();
    Allowed = allowed;
    Changed = {};
    Chosen = {};
    PageAddress.clear();
    ClearPicture();
    SaveFieldSelection = false;
    Links.clear();
    const QString links = OldValues.Field(catalog::fLinks);
    // Links are one per line of the old Links field; a trailing CR is dropped and blank lines are
    // skipped.
    for (QString line : links.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            Links << line;
    }
}

void TScriptResults::Mark(int id)
{
    Changed = Changed | catalog::FieldSet { id };
}

bool TScriptResults::Set(int id, const QString &value)
{
    if (!IsModifiableField(id) || !Allowed.contains(id))
        return false;
    // The picture has no text value, so Set only marks it; the image itself comes through
    // OfferPicture.
    if (id == catalog::fPicture) {
        Mark(id);
        return true;
    }
    try {
        NewValues.SetField(id, value);
    } catch (const std::exception &) {
        return false; // a rating or count that is no number
    }
    Mark(id);
    return true;
}

void TScriptResults::ClearPicture()
{
    Picture = QImage();
    PictureBytes.clear();
    PictureSuffix.clear();
}

QString ClassifyPicture(const QByteArray &bytes, const QString &address)
{
    // Content signatures are checked before the address, so GIF bytes behind a ".jpg" address
    // still give "gif". The extension is only a fallback.
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("gif");
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    const QString path = QUrl(address).path().toLower();
    if (path.endsWith(u".jpe") || path.endsWith(u".jpeg") || path.endsWith(u".jpg"))
        return QStringLiteral("jpg");
    if (path.endsWith(u".gif"))
        return QStringLiteral("gif");
    if (path.endsWith(u".png"))
        return QStringLiteral("png");
    return {};
}

bool TScriptResults::OfferPicture(const QByteArray &bytes, const QString &address)
{
    if (!Allowed.contains(catalog::fPicture))
        return false;
    const QString kind = ClassifyPicture(bytes, address);
    if (kind.isEmpty())
        return false;
    QImage image;
    // Every failure here returns before Picture, PictureBytes or PictureSuffix change.
    if (!image.loadFromData(bytes) || image.isNull())
        return false;
    Picture = image;
    if (kind == u"jpg" || kind == u"png") {
        PictureBytes = bytes;
        PictureSuffix = kind;
    } else {
        // GIF and BMP are re-encoded to PNG into PictureBytes; opening the buffer write-only
        // replaces the earlier bytes.
        QBuffer buffer(&PictureBytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        PictureSuffix = QStringLiteral("png");
    }
    Mark(catalog::fPicture);
    return true;
}

QString TScriptResults::WindowTitle(const QString &scriptTitle) const
{
    QString title = NewValues.Field(catalog::fOriginal_Title);
    if (title.isEmpty())
        title = NewValues.Field(catalog::fTranslated_Title);
    if (title.isEmpty())
        title = OldValues.Field(catalog::fOriginal_Title);
    return QStringLiteral("%1 (%2)").arg(title, scriptTitle);
}

QString TScriptResults::ViewPageAddress() const
{
    const QString site = NewValues.Field(catalog::fWebsite);
    // A non-empty new website wins even when it is not http or https, and the result is then empty
    // rather than the page address.
    const QString address = site.isEmpty() ? PageAddress : site;
    return IsWebAddress(address) ? address : QString();
}

bool IsWebAddress(const QString &address)
{
    // The trimmed text is parsed strictly and a host is required, so "http:foo" is refused.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QList<int> MergeResults(const TScriptResults &results, catalog::TMovie &movie, bool *picture)
{
    QList<int> merged;
    if (picture)
        *picture = false;
    // Only Chosen counts, whatever Changed says; ids come in the order ids() yields them.
    for (int id : results.Chosen.ids()) {
        if (!IsModifiableField(id))
            continue;
        if (id == catalog::fPicture) {
            if (picture)
                *picture = true;
            merged << id;
            continue;
        }
        try {
            movie.SetField(id, results.NewValues.Field(id));
        } catch (const std::exception &) {
            continue;
        }
        merged << id;
    }
    return merged;
}

} // namespace scripts
