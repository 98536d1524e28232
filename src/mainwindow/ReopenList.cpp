/*
 * Builds the Reopen list by prepending paths, dropping case-insensitive duplicates and trimming to
 * kMaxItems.
 */
#include "mainwindow/ReopenList.h"

namespace mainwindow {

void ReopenList::setItems(const QStringList &items)
{
    m_items.clear();
    // Replayed last to first because add prepends, so items[0] ends on top.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (!it->isEmpty())
            add(*it);
}

void ReopenList::add(const QString &path)
{
    for (qsizetype i = m_items.size() - 1; i >= 0; --i)
        if (m_items.at(i).compare(path, Qt::CaseInsensitive) == 0)
            m_items.removeAt(i);
    m_items.prepend(path);
    while (m_items.size() > kMaxItems)
        m_items.removeLast();
}

} // namespace mainwindow
