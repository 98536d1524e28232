#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The row icons of the movie list come from the drop-down value lists: an
// entry "DVD\t3" gives the icon 3 to every movie whose value is "dvd" in any
// letter case. An entry without a tab, or with no number after it, gives no
// icon (-1); so does a value that no entry names.

namespace mainwindow {

class MediaIconLookup
{
public:
    MediaIconLookup() = default;
    explicit MediaIconLookup(const QStringList &entries) { setEntries(entries); }

    void setEntries(const QStringList &entries);
    int iconFor(const QString &value) const;
    bool isEmpty() const { return m_icons.isEmpty(); }

private:
    QHash<QString, int> m_icons; // case-folded text -> icon
};

} // namespace mainwindow
