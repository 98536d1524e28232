/*
 * Keeps the edited rows and the selected index m_current together. Add, Edit, SetPicture, Delete,
 * MoveUp and MoveDown test their Can rule first and return false without a change when it fails.
 * Select, Delete, Sort and Clear leave m_current either -1 or the index of an existing row.
 */
#include "editor/DropValuesEditor.h"

#include <algorithm>

namespace editor {

QStringList TDropValuesEditor::Texts() const
{
    QStringList texts;
    for (const TPictureValue &row : m_rows)
        texts << row.Text;
    return texts;
}

void TDropValuesEditor::Select(int row)
{
    m_current = row >= 0 && row < int(m_rows.size()) ? row : -1;
}

bool TDropValuesEditor::Add(const QString &text, int picture)
{
    if (!CanAdd(text))
        return false;
    m_rows << TPictureValue { text, picture };
    return true;
}

bool TDropValuesEditor::Edit(const QString &text, int picture)
{
    if (!CanEdit())
        return false;
    m_rows[m_current] = { text, picture };
    return true;
}

bool TDropValuesEditor::SetPicture(int picture)
{
    if (!CanEdit())
        return false;
    m_rows[m_current].Picture = picture;
    return true;
}

bool TDropValuesEditor::Delete()
{
    if (!CanDelete())
        return false;
    m_rows.removeAt(m_current);
    // The row before the deleted one is selected, e.g. deleting row 3 selects row 2, and deleting
    // row 0 selects the new row 0.
    Select(m_rows.isEmpty() ? -1 : std::max(0, m_current - 1));
    return true;
}

bool TDropValuesEditor::Move(int to)
{
    // Does no range check itself; MoveUp and MoveDown call it only after their Can rule holds,
    // with a neighbouring index.
    m_rows.move(m_current, to);
    m_current = to;
    return true;
}

bool TDropValuesEditor::MoveUp()
{
    return CanMoveUp() && Move(m_current - 1);
}

bool TDropValuesEditor::MoveDown()
{
    return CanMoveDown() && Move(m_current + 1);
}

void TDropValuesEditor::Sort()
{
    const bool selected = m_current >= 0;
    TPictureValue current = selected ? m_rows[m_current] : TPictureValue {};
    // stable_sort keeps rows whose texts differ only in letter case in their previous order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const auto &a, const auto &b) {
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
    if (selected)
        m_current = int(m_rows.indexOf(current));
}

void TDropValuesEditor::Clear()
{
    m_rows.clear();
    m_current = -1;
}

} // namespace editor
