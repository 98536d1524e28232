/*
 * Keeps each value twice: m_items holds the list order, ascending in sorted mode, and the multiset
 * m_counts answers membership. Add, Delete and Clear must therefore change both together. Add
 * checks the range first, then the duplicate policy, and only then stores the value.
 */
#include "catalog/IntegerList.h"

#include "settings/Translation.h"

#include <algorithm>

namespace catalog {

int TIntegerList::Add(qint32 value)
{
    if (m_min <= m_max && (value < m_min || value > m_max))
        throw EOutOfRange(Tr("Value must be within %1..%2").arg(m_min).arg(m_max));
    if (Contains(value)) {
        if (m_duplicates == Duplicates::Ignore)
            return IndexOf(value);
        if (m_duplicates == Duplicates::Error)
            throw EOutOfRange(Tr("Value %1 already exists in the no duplicates list").arg(value));
    }
    m_counts.insert(value);
    if (!m_sorted) {
        m_items.push_back(value);
        return int(m_items.size()) - 1;
    }
    // Ascending order: most searches hand ids in that order, so this appends.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), value);
    // upper_bound puts an accepted duplicate after its equals, so IndexOf, which uses lower_bound,
    // reports the first of them.
    return int(m_items.insert(at, value) - m_items.begin());
}

int TIntegerList::IndexOf(qint32 value) const
{
    if (!Contains(value))
        return -1;
    if (m_sorted) {
        const auto at = std::lower_bound(m_items.begin(), m_items.end(), value);
        return int(at - m_items.begin());
    }
    return int(std::find(m_items.begin(), m_items.end(), value) - m_items.begin());
}

void TIntegerList::Delete(int index)
{
    const qint32 value = m_items.at(size_t(index));
    m_items.erase(m_items.begin() + index);
    // Erasing through find removes a single copy from the multiset, not every copy of a value held
    // several times.
    m_counts.erase(m_counts.find(value));
}

void TIntegerList::Clear()
{
    m_items.clear();
    m_counts.clear();
}

void TIntegerList::SetRange(qint32 min, qint32 max)
{
    m_min = min;
    m_max = max;
}

void TIntegerList::SetSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        std::sort(m_items.begin(), m_items.end());
}

TIntegerList &sharedIdList()
{
    static TIntegerList list;
    return list;
}

} // namespace catalog
