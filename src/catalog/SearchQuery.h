#pragma once

// The search window's criteria as a query: condition lines in the order of
// the criteria table (which is the parameter order, and so the order of
// Values), each parameter named after its column expression.

#include "catalog/Filters.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

namespace catalog {

// Comparison of a numeric criterion; the code is also the number of the
// toolbar image its button shows. Any other stored code reads as Equal.
enum class OperatorCode { Greater = 72, Less = 73, Equal = 74 };
OperatorCode operatorFromCode(int code);
OperatorCode nextOperator(OperatorCode op); // 72 -> 73 -> 74 -> 72

struct SearchCriteria
{
    QString originalTitle;
    bool titleContains = false; // else begins-with
    QString translatedTitle, mediaLabel, format, media;
    QString year;
    OperatorCode yearOp = OperatorCode::Equal;
    QString cast, director, writer, genre, originalMusic, subtitle;
    bool useRating = false;
    QString rating = QStringLiteral("6");
    OperatorCode ratingOp = OperatorCode::Equal;
    bool usePersonalRating = false;
    QString personalRating = QStringLiteral("6");
    OperatorCode personalRatingOp = OperatorCode::Equal;
    QString fileSize; // megabytes
    OperatorCode fileSizeOp = OperatorCode::Equal;
    QString videoCodec, audioCodec;
    QString cdCount;
    OperatorCode cdCountOp = OperatorCode::Equal;
    QString userLookup1, userLookup2, userText1, userText2;
    QString releaseGroup, releaseType, dub, cover, country, language, source, tag;
    bool useUsersSeen = false;
    std::array<bool, 5> users {};
    bool seen = true; // else "Not Seen"
    QString words; // full text, after every other criterion
};

struct SearchQuery
{
    QStringList lines; // head and condition lines, as the query is built
    QStringList values; // parameter values as text, in parameter order
    QString sql() const { return lines.join(QString()); }
};

// Whether the query joins DISCS (file size, a codec or a CD count given).
bool needsDiscHead(const SearchCriteria &c, const QLocale &numberLocale);

SearchQuery buildSearch(const SearchCriteria &c, const QLocale &numberLocale = QLocale::system());

// The criteria a stored filter fills back into the window: each parameter's
// value, without "%" signs, into the field of its column expression.
// Operators, the title mode, the rating ticks and the seen choices come back
// from the statement's own text.
SearchCriteria criteriaFromFilter(const TFilter &filter);

} // namespace catalog
