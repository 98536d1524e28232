#pragma once

#include <QString>

// The year the movie editor shows beside the release date, and the number
// stored from it.

namespace editor {

// The year text of a release date: "\" and "/" become ".", blanks are
// removed; a date valid in `shortDateFormat` gives a blank and its year;
// otherwise the first run of four digits, with a leading blank; else empty.
QString ReleaseYearText(const QString &releaseDate, const QString &shortDateFormat);
// The same with the user's short date format.
QString ReleaseYearText(const QString &releaseDate);

// The stored YEAR of a year text: blanks removed, read as a whole number;
// 0 when it is no number.
int StoredYear(const QString &yearText);

} // namespace editor
