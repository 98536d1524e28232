#pragma once

#include <QString>
#include <QStringList>

// Small rules of the movie editor window that need no widgets: the parts of
// the rating display, the cast search address and the video files taken from
// a drop.

namespace editor {

// The rating display: blanks removed and "." read as ","; the integer part
// is the text before the first ",", the decimal part the rest from the ","
// on ("0" without a ","); an empty part shows "0".
struct TRatingParts
{
    QString Integer;
    QString Decimal;
};
TRatingParts SplitRating(const QString &rating);

// The default address of the site the cast search asks.
inline const QString kDefaultImdbSite = QStringLiteral("https://www.imdb.com");
// The name search of the site for an actor: site + "/find?q=%s;s=nm" with the
// name form-encoded. A trailing "/" of the site is not doubled.
QString CastSearchAddress(const QString &site, const QString &actor);

// At most this many files are taken from one drop on the editor.
inline constexpr int kMaxEditorDrop = 150;
// The extensions of video files the disc-adding run takes.
inline const QString kVideoExtensions =
    QStringLiteral("*.avi;*.vob;*.mkv;*.mpg;*.mpeg;*.mp4;*.ogm;*.ogg;*.mov;*.rm;*.ram;*.wmv;*.asf");
// The paths whose extension (with its dot, letter case as written) is one of
// kVideoExtensions; a path without an extension never is.
QStringList VideoFiles(const QStringList &paths);

} // namespace editor
