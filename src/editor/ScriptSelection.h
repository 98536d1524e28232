#pragma once

#include <QList>
#include <QString>

// The two lists of the search-menu script page: the available information
// scripts (kept sorted by title) and the chosen ones in menu order.

namespace editor {

struct TScriptRow
{
    QString Title;
    QString Description;
    QString Path;
    QString Site;
    QString Language;
    QList<int> Excluded; // field ids whose results the script does not change

    friend bool operator==(const TScriptRow &, const TScriptRow &) = default;
};
using TScriptRows = QList<TScriptRow>;

class TScriptSelection
{
public:
    static constexpr int kMaxChosen = 20;

    TScriptSelection(TScriptRows available, TScriptRows chosen);

    const TScriptRows &Available() const { return m_available; }
    const TScriptRows &Chosen() const { return m_chosen; }
    // The row of the available list selected after the last Add (-1: none).
    int AvailableCurrent() const { return m_availableCurrent; }

    // Moves an available script to the end of the chosen list and selects
    // the next available row (or the last). Refused, with the untranslated
    // warning returned and both lists unchanged, beyond the maximum or when
    // a chosen script has the same title; nullptr when it moved.
    const char *Add(int availableRow);
    // Moves a chosen script back to the available list (in title order);
    // the chosen list is then sorted by title.
    bool Remove(int chosenRow);
    // Moves a chosen script one place; nothing at the ends.
    bool MoveUp(int chosenRow);
    bool MoveDown(int chosenRow);
    // Stores the excluded field ids of a chosen script and marks that field
    // selections were saved.
    bool SetExcluded(int chosenRow, const QList<int> &excluded);
    bool SelectionsSaved() const { return m_saved; }

private:
    TScriptRows m_available;
    TScriptRows m_chosen;
    int m_availableCurrent = -1;
    bool m_saved = false;
};

// The field ids whose script results a user may exclude: 4 to 24, 44, 45, 46.
QList<int> ModifiableFieldIds();

} // namespace editor
