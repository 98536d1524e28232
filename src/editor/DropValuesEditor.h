#pragma once

#include "editor/DropDownLists.h"

namespace editor {

// The rows of a drop-down value list while it is edited in the entry dialog,
// with the selected row and which commands are possible. Plain lists keep
// the picture number -1 in every row.
class TDropValuesEditor
{
public:
    explicit TDropValuesEditor(TPictureValues rows = {})
        : m_rows(std::move(rows))
    {
    }

    const TPictureValues &Rows() const { return m_rows; }
    QStringList Texts() const;
    int Current() const { return m_current; }
    // Selects a row (-1: none); out-of-range indexes select nothing.
    void Select(int row);

    static bool CanAdd(const QString &text) { return !text.isEmpty(); }
    bool CanEdit() const { return m_current >= 0; }
    bool CanDelete() const { return m_current >= 0; }
    bool CanMoveUp() const { return m_current > 0; }
    bool CanMoveDown() const { return m_current >= 0 && m_current + 1 < int(m_rows.size()); }

    // Appends a row; the selection does not change. False for an empty text.
    bool Add(const QString &text, int picture = -1);
    // Replaces the selected row; it stays selected.
    bool Edit(const QString &text, int picture = -1);
    // Changes only the picture of the selected row.
    bool SetPicture(int picture);
    // Deletes the selected row; the row before it (or the first) is selected.
    bool Delete();
    bool MoveUp();
    bool MoveDown();
    // Sorts the rows by text once, letter case ignored; the selection follows
    // its row.
    void Sort();
    void Clear();

private:
    bool Move(int to);

    TPictureValues m_rows;
    int m_current = -1;
};

} // namespace editor
