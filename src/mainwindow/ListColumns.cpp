/*
 * Holds the fixed table of list columns and answers lookups by position or by field id. Captions
 * are stored in English and translated only when asked for. The check box column has no field and
 * a blank caption that is never translated.
 */
#include "mainwindow/ListColumns.h"

#include "catalog/FieldIds.h"
#include "settings/Translation.h"

#include <array>

namespace mainwindow {

using namespace catalog;

namespace {

// The array index is the column position for listColumn and listColumnOfField, so entries must
// follow ListColumnId's order. The braces give std::array exactly kListColumnCount slots, so an
// extra entry fails to compile.
const std::array<ListColumn, kListColumnCount> columns = { {
    { "  ", -1, SortKind::None, 50 },
    { TrNoop("Media Label"), fMedia_Label, SortKind::Text, 80 },
    { TrNoop("Media Format"), fMedia_format, SortKind::Text, 80 },
    { TrNoop("Media"), fMedia, SortKind::Text, 0 },
    { TrNoop("Original Title"), fOriginal_Title, SortKind::Text, 120 },
    { TrNoop("Translated Title"), fTranslated_Title, SortKind::Text, 120 },
    { TrNoop("Year"), fYear, SortKind::Number, 0 },
    { TrNoop("Director"), fDirector, SortKind::Text, 0 },
    { TrNoop("Writer"), fWriter, SortKind::Text, 0 },
    { TrNoop("Release Date"), fRelease_Date, SortKind::Text, 0 },
    { TrNoop("Genre"), fGenre, SortKind::Text, 0 },
    { TrNoop("Cast"), fCast, SortKind::Text, 0 },
    { TrNoop("Running Time"), fRunning_Time, SortKind::Number, 0 },
    { TrNoop("Country"), fCountry, SortKind::Text, 0 },
    { TrNoop("Language"), fLanguage, SortKind::Text, 0 },
    { TrNoop("Original Music"), fOriginal_Music, SortKind::Text, 0 },
    { TrNoop("Cinematography"), fCinematography, SortKind::Text, 0 },
    { TrNoop("Rating"), fRating, SortKind::Rating, 0 },
    { TrNoop("Votes"), fVotes, SortKind::Number, 0 },
    { TrNoop("Website"), fWebsite, SortKind::Text, 0 },
    { TrNoop("Picture"), fPicture, SortKind::Text, 0 },
    { TrNoop("Personel Rating"), fPersonel_Rating, SortKind::Rating, 0 },
    { TrNoop("Entry Date"), fEntry_Date, SortKind::DateTime, 0 },
    { TrNoop("Release Group"), fRelease_Group, SortKind::Text, 0 },
    { TrNoop("Release Type"), fRelease_Type, SortKind::Text, 0 },
    { TrNoop("Subtitles"), fSubtitles, SortKind::Text, 0 },
    { TrNoop("Dub"), fDub, SortKind::Text, 0 },
    { TrNoop("Source"), fSource, SortKind::Text, 0 },
    { TrNoop("Tag"), fTag, SortKind::Text, 10 },
} };

} // namespace

// at() throws std::out_of_range for a position outside 0 to kListColumnCount - 1 instead of
// reading past the table.
const ListColumn &listColumn(int column)
{
    return columns.at(size_t(column));
}

QString listColumnCaption(int column)
{
    // Column 0 returns its blank caption directly and skips the translation lookup.
    if (column == 0)
        return QStringLiteral("  ");
    return Tr(listColumn(column).caption);
}

// The search starts at 1 because column 0 holds field id -1, so asking for -1 gives -1 rather than
// 0. The first column showing the field wins.
int listColumnOfField(int fieldId)
{
    for (int c = 1; c < kListColumnCount; ++c)
        if (columns[size_t(c)].fieldId == fieldId)
            return c;
    return -1;
}

} // namespace mainwindow
