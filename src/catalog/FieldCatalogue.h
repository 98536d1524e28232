#pragma once

#include "catalog/FieldIds.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <bitset>
#include <initializer_list>
#include <vector>

// The field catalogue: for every field id its caption, column name, template
// placeholder and script constant, the named groups of ids each feature
// offers, and the formatting rules shared by the list, the card and exports.

namespace catalog {

constexpr int kFieldCount = 77;

struct FieldInfo
{
    const char *caption; // English; translate when shown
    const char *column; // for computed ids only a key
    const char *placeholder; // "$ORIGINAL_TITLE"
    const char *scriptConstant; // "fOriginal_Title"
};

bool isValidField(int id);
// The entry of a valid id; an invalid id gives an entry of empty texts.
const FieldInfo &fieldInfo(int id);

QString FieldCaption(int id); // translated; empty for an invalid id
QString FieldColumn(int id);
QString FieldPlaceholder(int id);
QString FieldScriptConstant(int id);

// Exact name, without regard to case; -1 when no id has that name.
int FieldIdByColumn(QStringView column);
int FieldIdByPlaceholder(QStringView placeholder);

// A set over the ids 0 to 79 (77 to 79 are never members).
class FieldSet
{
public:
    constexpr FieldSet() = default;
    FieldSet(std::initializer_list<int> ids);
    static FieldSet range(int first, int last);

    bool contains(int id) const { return id >= 0 && id < 80 && m_bits.test(static_cast<size_t>(id)); }
    FieldSet operator|(const FieldSet &other) const;
    std::vector<int> ids() const; // ascending
    int count() const { return static_cast<int>(m_bits.count()); }

private:
    std::bitset<80> m_bits;
};

extern const FieldSet ALL_FIELDS; // 0-76
extern const FieldSet MOVIE_FIELDS; // ARCHIVE columns read by id (1-44)
extern const FieldSet DISC_FIELDS; // DISCS columns (47-60)
extern const FieldSet THUMB_FIELDS; // THUMBNAILS columns (61, 62)
extern const FieldSet COMPUTED_FIELDS; // no column (63-76)
extern const FieldSet QUICKFIND_FIELDS; // quick find, loans search
extern const FieldSet SORT_FIELDS; // sort keys of the include-movies choice
extern const FieldSet EXCHANGE_FIELDS; // export, import and report field lists
extern const FieldSet SCRIPT_FIELDS; // constants scripts see and fields they read
extern const FieldSet TOOL_FIELDS; // placeholders in external tool parameters

// The type words of exported SQL ("TEXT", "INT", ...) for a column's declared
// type word ("VARCHAR", "INTEGER", ...); empty for anything unknown.
QString SqlTypeName(QStringView declaredType);

// Display rules:
// a floating-point value in fixed notation with two significant digits and one
// decimal in the given number format (7.25 -> "7.3", 10 -> "10.0", 12.34 ->
// "12.0"); halves round away from zero.
QString FormatRating(double value, const QLocale &locale);
// a video file size stored in megabytes: "1.50 GB" from 1024 MB up, else "700 MB".
QString FormatFileSizeMB(qint64 megabytes, const QLocale &locale);
// five (scale 5) or ten (scale 10) star images for a rating of 0 to 10.
QString RatingStars(double rating, int scale);

} // namespace catalog
