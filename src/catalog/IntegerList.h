#pragma once

// TIntegerList: a list of 32-bit integers with an optional value range, a
// duplicate policy and a sorted mode. Membership is a hash lookup, never a
// scan: searches add 100,000 ids and exporters test one per row.
//
// The process has one shared instance (sharedIdList()): searches and filters
// fill it with the ids to show, the "movies to include" choices of export,
// reports and statistics with the ids to process; whoever fills it clears it
// first.

#include "catalog/CatalogError.h"

#include <QString>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace catalog {

// A value the list refuses: outside its range, or held already by a list
// that takes no duplicates.
class EOutOfRange : public EConvertError
{
public:
    using EConvertError::EConvertError;
};

class TIntegerList
{
public:
    // Ignore: a value held already is not added again; Accept: it is added
    // again; Error: adding it raises EOutOfRange.
    enum class Duplicates { Ignore, Accept, Error };

    // Adds a value; returns its index, or the index it has already when
    // duplicates are ignored. Raises EOutOfRange outside the range.
    int Add(qint32 value);
    bool Contains(qint32 value) const { return m_counts.count(value) != 0; }
    int IndexOf(qint32 value) const; // -1 when absent
    void Delete(int index);
    void Clear();
    int Count() const { return int(m_items.size()); }
    qint32 operator[](int index) const { return m_items.at(size_t(index)); }
    const std::vector<qint32> &Items() const { return m_items; }

    // A range of min > max (the default) means no range.
    void SetRange(qint32 min, qint32 max);
    void SetDuplicates(Duplicates d) { m_duplicates = d; }
    Duplicates DuplicatePolicy() const { return m_duplicates; }
    // Switching the sorted mode on sorts the values held.
    void SetSorted(bool sorted);
    bool Sorted() const { return m_sorted; }

private:
    std::vector<qint32> m_items;
    std::unordered_multiset<qint32> m_counts;
    qint32 m_min = 1, m_max = 0;
    Duplicates m_duplicates = Duplicates::Ignore;
    bool m_sorted = false;
};

// The one list of movie ids the whole program shares.
TIntegerList &sharedIdList();

} // namespace catalog
