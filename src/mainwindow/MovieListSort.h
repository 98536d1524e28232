#pragma once

#include "catalog/MovieRec.h"

#include <QString>
#include <Qt>

#include <utility>
#include <vector>

// Sorting of the movie list: orders record indexes by one list column. Text
// columns sort on case-folded keys that are kept per field between sorts (the
// other direction, say) until the records change.

namespace mainwindow {

class MovieListSort
{
public:
    // Orders list (indexes into records) by the column, stable; column is a
    // sortable list column (above 0).
    void sort(const std::vector<catalog::TMovieRec> &records, std::vector<int> &list, int column,
              Qt::SortOrder order);
    // Forgets the kept keys (after the records change).
    void dropKeys();

private:
    void sortTexts(const std::vector<catalog::TMovieRec> &records, std::vector<int> &list, int fieldId,
                   bool ascending);
    void makeKeys(const std::vector<catalog::TMovieRec> &records, int fieldId);

    // Folded heads of the texts of one field, and their first sixteen units
    // packed in two numbers.
    int m_keyField = -1;
    std::vector<QString> m_heads;
    std::vector<std::pair<quint64, quint64>> m_prefixes;
};

} // namespace mainwindow
