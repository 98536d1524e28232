#pragma once

#include <QByteArray>
#include <QString>

// Pictures the movie card asks for. A reference is a full path when it is
// absolute ("/..." or a drive letter with ":"), else it is read from the
// template's folder. Only regular files of at most kMaxCardFileBytes are read
// (never a device, FIFO or socket). JPEG, PNG and BMP pictures are handed over
// re-encoded at most 180 x 150 pixels (JPEG at quality 70); other picture
// formats are handed over as they are; anything else gives nothing.

namespace card {

// The most the card reads of one file it refers to (picture or style sheet).
constexpr qint64 kMaxCardFileBytes = 32 * 1024 * 1024;

struct CardImage
{
    QByteArray data; // empty: no picture
    QByteArray format; // "jpeg", "png", "bmp", or the other format's name
};

QString resolveImageReference(const QString &reference, const QString &templateFolder);

CardImage loadCardImage(const QString &path);

} // namespace card
