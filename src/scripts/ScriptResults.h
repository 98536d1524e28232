#pragma once

#include "catalog/FieldCatalogue.h"
#include "catalog/Movie.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace scripts {

// What one run of an information script proposes: the movie's old values,
// the new values the script set, which fields it may set and did set, which
// the user chose, the links and the picture.
struct TScriptResults
{
    catalog::TMovie OldValues;
    catalog::TMovie NewValues;
    catalog::FieldSet Allowed;
    catalog::FieldSet Changed;
    catalog::FieldSet Chosen;
    QStringList Links; // "URL\tdescription"
    QString PageAddress;
    // The picture the script brought: a decoded image and the bytes to store
    // (JPEG and PNG as they came, GIF and BMP as PNG) with their suffix.
    QImage Picture;
    QByteArray PictureBytes;
    QString PictureSuffix;
    bool SaveFieldSelection = false;

    // The start of a run: new values, sets, picture and selection cleared;
    // links from the old values.
    void Reset(const catalog::FieldSet &allowed);
    void Mark(int id);
    // Stores a value of an allowed field and marks it; false otherwise.
    bool Set(int id, const QString &value);
    // A downloaded picture: classified by its content (then by the address's
    // extension), decoded, and Picture marked. Bytes that are no picture, or
    // a Picture field not allowed, change nothing and give false.
    bool OfferPicture(const QByteArray &bytes, const QString &address);
    void ClearPicture();
    // The caption of the results window: "%s (%s)" of the new title and the script title.
    QString WindowTitle(const QString &scriptTitle) const;
    // The address behind "View Page": the new website, else the page address
    // (http and https only; empty otherwise).
    QString ViewPageAddress() const;
};

// "jpg", "png", "gif", "bmp" by content, else by the address; empty when unknown.
QString ClassifyPicture(const QByteArray &bytes, const QString &address);

// Copies the chosen fields' new values into a movie (ascending ids; the
// picture excluded, see `picture`). A rating that is no number is skipped.
// Returns the ids merged; `picture` is set when Picture was chosen (a
// null image then empties the movie's picture).
QList<int> MergeResults(const TScriptResults &results, catalog::TMovie &movie, bool *picture = nullptr);

// An address from a script opens only when it is http or https.
bool IsWebAddress(const QString &address);

} // namespace scripts
