/*
 * Keeps the two script lists of the menu page and moves rows between them. The available list is
 * resorted by title after each change. The chosen list keeps the order that Add, MoveUp and
 * MoveDown build, until a Remove sorts it.
 */
#include "editor/ScriptSelection.h"

#include "settings/Translation.h"

#include <algorithm>

namespace editor {

namespace {

void SortByTitle(TScriptRows &rows)
{
    // stable_sort with a case-insensitive compare keeps titles that differ only in case in their
    // current relative order.
    std::stable_sort(rows.begin(), rows.end(), [](const TScriptRow &a, const TScriptRow &b) {
        return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

TScriptSelection::TScriptSelection(TScriptRows available, TScriptRows chosen)
    : m_available(std::move(available))
    , m_chosen(std::move(chosen))
{
    SortByTitle(m_available);
}

const char *TScriptSelection::Add(int availableRow)
{
    if (availableRow < 0 || availableRow >= int(m_available.size()))
        return nullptr;
    // The limit is checked before the duplicate test, and the title match there is case-sensitive.
    // An out-of-range row also returns nullptr, the same as a success.
    if (m_chosen.size() >= kMaxChosen)
        return TrNoop("Sorry, number of script exceeded maximum of 20");
    const TScriptRow row = m_available[availableRow];
    if (std::any_of(m_chosen.begin(), m_chosen.end(),
                    [&](const TScriptRow &c) { return c.Title == row.Title; }))
        return TrNoop("This script already exists!");
    m_available.removeAt(availableRow);
    m_chosen << row;
    // Example: with three available rows, adding row 2 leaves two rows and selects row 1. Taking
    // the only remaining row leaves -1.
    m_availableCurrent = std::min(availableRow, int(m_available.size()) - 1);
    return nullptr;
}

bool TScriptSelection::Remove(int chosenRow)
{
    if (chosenRow < 0 || chosenRow >= int(m_chosen.size()))
        return false;
    m_available << m_chosen.takeAt(chosenRow);
    SortByTitle(m_available);
    SortByTitle(m_chosen);
    return true;
}

bool TScriptSelection::MoveUp(int chosenRow)
{
    if (chosenRow <= 0 || chosenRow >= int(m_chosen.size()))
        return false;
    m_chosen.move(chosenRow, chosenRow - 1);
    return true;
}

bool TScriptSelection::MoveDown(int chosenRow)
{
    if (chosenRow < 0 || chosenRow + 1 >= int(m_chosen.size()))
        return false;
    m_chosen.move(chosenRow, chosenRow + 1);
    return true;
}

bool TScriptSelection::SetExcluded(int chosenRow, const QList<int> &excluded)
{
    if (chosenRow < 0 || chosenRow >= int(m_chosen.size()))
        return false;
    m_chosen[chosenRow].Excluded = excluded;
    m_saved = true;
    return true;
}

QList<int> ModifiableFieldIds()
{
    QList<int> ids;
    for (int id = 4; id <= 24; ++id)
        ids << id;
    ids << 44 << 45 << 46;
    return ids;
}

} // namespace editor
