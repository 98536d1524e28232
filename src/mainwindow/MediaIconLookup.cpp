/*
 * Builds a map from a value-list text, folded to one letter case, to its icon number, and answers
 * lookups from it.
 */
#include "mainwindow/MediaIconLookup.h"

#include "catalog/TextCollation.h"

namespace mainwindow {

// Each entry is split at its first tab, so "Blu\tRay\t2" gives -1 because "Ray\t2" is no number.
// Entries without a tab are not stored at all, so a later entry of the same text can still set the
// icon.
void MediaIconLookup::setEntries(const QStringList &entries)
{
    m_icons.clear();
    for (const QString &entry : entries) {
        const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        bool ok = false;
        int icon = entry.mid(tab + 1).trimmed().toInt(&ok);
        if (!ok)
            icon = -1;
        const QString key = catalog::foldCase(entry.left(tab));
        if (!m_icons.contains(key)) // the first entry of a text wins
            m_icons.insert(key, icon);
    }
}

int MediaIconLookup::iconFor(const QString &value) const
{
    if (m_icons.isEmpty() || value.isEmpty())
        return -1;
    return m_icons.value(catalog::foldCase(value), -1);
}

} // namespace mainwindow
