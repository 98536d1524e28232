#pragma once

#include <QByteArray>
#include <QString>

// Pictures the movie card asks for. A reference is a full path when it is
// absolute ("/..." or a drive letter with ":"), else it is read from the
// template's folder. JPEG, PNG and BMP pictures are handed over re-encoded at
// most 180 x 150 pixels (JPEG at quality 70); anything else, and any file that
// is missing or no picture, is left to the viewer.

namespace card {

struct CardImage
{
    QByteArray data;   // empty: leave the reference to the viewer
    QByteArray format; // "jpeg", "png" or "bmp"
};

QString resolveImageReference(const QString &reference, const QString &templateFolder);

CardImage loadCardImage(const QString &path);

} // namespace card
