#pragma once

#include "editor/MovieFields.h"

#include <QHash>
#include <QWidget>

class QFormLayout;
class QLabel;

namespace editor {
class TDropDownLists;
}

// A tab of the movie editor made of plain field controls (texts, drop-down
// boxes, multi-line texts, numbers, marks), built from the field table for
// one tab. Every text control is limited to its column width.
class TMovieFieldTab : public QWidget
{
    Q_OBJECT
public:
    // `lists` feeds the drop-down boxes; may be null (empty boxes).
    TMovieFieldTab(editor::MovieTab tab, editor::TDropDownLists *lists, QWidget *parent = nullptr);

    // The control of a field id of this tab, or null.
    QWidget *Control(int id) const { return m_controls.value(id); }
    QList<int> Ids() const { return m_controls.keys(); }

    // The caption of a field's control (a mark's text or the label beside
    // the control).
    void SetCaption(int id, const QString &caption);
    QString Caption(int id) const;
    // The label beside a field's control, or null.
    QLabel *CaptionLabel(int id) const;

    // Refills the drop-down boxes from the lists, keeping their texts.
    void FillBoxes();
    void SetValues(const editor::TFieldValues &values);
    void GetValues(editor::TFieldValues &values) const;

Q_SIGNALS:
    void Changed(int id);
    // A drop-down list was edited and stored through a box's add entry.
    void ListsChanged(DropList list);

private:
    QWidget *MakeControl(const editor::TFieldBinding &binding);
    void FillBox(int id);
    // The add entry of a box: the list's values in the entry dialog; on OK
    // the list is stored and the box refilled, showing its text again.
    void EditList(int id);

    editor::TDropDownLists *m_lists;
    QFormLayout *m_form;
    QHash<int, QWidget *> m_controls;
    QHash<int, editor::FieldControl> m_kinds;
    QHash<int, DropList> m_boxLists;
    QHash<int, QString> m_boxTexts; // box texts apart from the add entry
    QHash<int, QString> m_loaded; // multi-line texts as last loaded
};
