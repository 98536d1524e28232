#pragma once

#include <QStringList>

// The File menu's Reopen list: at most four catalogs, most recent first; a
// catalog already listed (any letter case) moves to the top.

namespace mainwindow {

class ReopenList
{
public:
    static constexpr int kMaxItems = 4;

    void setItems(const QStringList &items);
    void add(const QString &path);
    void clear() { m_items.clear(); }
    const QStringList &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    QStringList m_items;
};

} // namespace mainwindow
