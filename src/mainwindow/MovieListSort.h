#pragma once

#include "catalog/MovieRec.h"

#include <QString>
#include <Qt>
#include <array>
#include <vector>

// Sorting of the movie list: orders record indexes by one list column,
// stable (equal keys keep the list order). Texts compare case-folded, unit by
// unit. Each text gets a fixed-size key made of its first folded characters
// (no string is made); only texts whose keys tie are compared in full, folded
// as they are read. Keys are kept per field between sorts (the other
// direction, another column and back) until the records change.

namespace mainwindow {

class MovieListSort
{
public:
    // Orders list (indexes into records) by the column, stable; column is a
    // sortable list column (above 0).
    void sort(const std::vector<catalog::TMovieRec> &records, std::vector<int> &list, int column,
              Qt::SortOrder order);
    // The same by a field id: texts (plots included), numbers and the entry date.
    void sortByField(const std::vector<catalog::TMovieRec> &records, std::vector<int> &list, int fieldId,
                     Qt::SortOrder order);
    // Forgets the kept keys (after the records change).
    void dropKeys();

    // Keeping a sorted list sorted while single records come, change and go,
    // without sorting it all again:
    // Where record `recordIndex` belongs in `list` (sorted by the column in
    // this order, the record itself not in it): after every record that does
    // not order after it, so it comes last among its equals.
    size_t insertPosition(const std::vector<catalog::TMovieRec> &records, const std::vector<int> &list,
                          int recordIndex, int column, Qt::SortOrder order) const;
    // The kept keys follow the records: one appended at the end, one changed
    // in place, or some removed (newIndex: old record index to new, -1 for
    // a removed one).
    void recordAppended(const std::vector<catalog::TMovieRec> &records);
    void recordChanged(const std::vector<catalog::TMovieRec> &records, int recordIndex);
    void recordsRemoved(const std::vector<int> &newIndex, size_t newCount);

    // The first folded characters of a text, as bytes that order like the
    // texts: the folded UTF-16 units, each written in one to three bytes so
    // that byte order is unit order, cut after kKeyBytes and padded with
    // zeros. complete: the whole text is in the key (no full compare needed).
    static constexpr int kKeyWords = 3;
    struct TextKey
    {
        std::array<quint64, kKeyWords> words {};
        quint32 resume = 0; // where the text goes on after the key (0: compare from the start)
        bool complete = true;
    };
    static TextKey textKey(QStringView text);
    static TextKey textKey(const QByteArray &utf8);
    // Case-folded order of two texts: negative, zero or positive.
    static int compareFolded(QStringView a, QStringView b);
    static int compareFolded(const QByteArray &utf8a, const QByteArray &utf8b);
    // The same from given places (where two equal keys end).
    static int compareFoldedFrom(QStringView a, qsizetype fromA, QStringView b, qsizetype fromB);
    static int compareFoldedFrom(const QByteArray &utf8a, qsizetype fromA, const QByteArray &utf8b,
                                 qsizetype fromB);

private:
    struct Keys
    {
        int fieldId = -1;
        std::vector<TextKey> keys; // by record index
    };
    static TextKey recordKey(const catalog::TMovieRec &record, int fieldId);
    const Keys &keysFor(const std::vector<catalog::TMovieRec> &records, int fieldId);
    void sortTexts(const std::vector<catalog::TMovieRec> &records, std::vector<int> &list, int fieldId,
                   bool ascending);
    void sortNumbers(const std::vector<catalog::TMovieRec> &records, std::vector<int> &list, int fieldId,
                     bool ascending);

    std::vector<Keys> m_kept; // the last few fields sorted, latest last
};

} // namespace mainwindow
