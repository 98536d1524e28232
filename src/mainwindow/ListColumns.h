#pragma once

#include <QString>

// The columns of the movie list: caption, the field id each shows, how it
// sorts and its default width (0: the list's default).

namespace mainwindow {

enum class SortKind { None, Text, Number, Rating, DateTime };

struct ListColumn
{
    const char *caption; // English; translate when shown
    int fieldId; // -1 for the check box column
    SortKind sort;
    int width;
};

// The list's columns by position (settings store sort and search columns by
// this number).
enum ListColumnId : int {
    colCheck = 0,
    colMediaLabel,
    colMediaFormat,
    colMedia,
    colOriginalTitle,
    colTranslatedTitle,
    colYear,
    colDirector,
    colWriter,
    colReleaseDate,
    colGenre,
    colCast,
    colRunningTime,
    colCountry,
    colLanguage,
    colOriginalMusic,
    colCinematography,
    colRating,
    colVotes,
    colWebsite,
    colPicture,
    colPersonelRating,
    colEntryDate,
    colReleaseGroup,
    colReleaseType,
    colSubtitles,
    colDub,
    colSource,
    colTag,
};

constexpr int kListColumnCount = colTag + 1;
constexpr int kDefaultColumnWidth = 100;

const ListColumn &listColumn(int column);
// The translated caption of a column.
QString listColumnCaption(int column);
// The column that shows a field id; -1 when none does.
int listColumnOfField(int fieldId);

} // namespace mainwindow
