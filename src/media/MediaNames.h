#pragma once

// What a video file's path tells before its contents are read: the title
// suggestions, the release group, the size in whole megabytes, and whether
// the file is a video at all.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace media {

// Two suggestions: the name of the folder that holds the file, then the file
// name without its extension; "_" and "." become blanks in both. The first
// is empty for a file directly in a root folder.
QStringList titleSuggestions(const QString &path);

// The first of `groups` (in their order) that stands as a word of the file
// name: the name upper-cased, "_" and "-" made ".", a "." put in front, and
// "." + group + "." searched in it. Empty when none does.
QString releaseGroupOf(const QString &path, const QStringList &groups);

// Bytes as whole megabytes, halves upward (1.5 MB gives 2).
qint64 megabytesOf(qint64 bytes);

// A disc's size for the user: below 1024 megabytes "1023 MB", from 1024 on
// the gigabytes with two decimals in the locale's form ("1.50 GB").
QString discSizeText(qint64 megabytes, const QLocale &locale);

// The video file extensions (without the point, lower case): the one list
// drops, Multi Disc Add, "All Video Files" and the drive scan use.
const QStringList &videoExtensions();
// Any letter case.
bool isVideoFile(const QString &path);
// "*.avi;*.mpg;..." for file dialogs.
QString videoFilePattern();

} // namespace media
