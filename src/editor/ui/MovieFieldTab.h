#pragma once

#include "editor/MovieFields.h"

#include <QHash>
#include <QIcon>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QFormLayout;
class QLabel;

namespace editor {
class TDropDownLists;
}

// The media icon set the Format and Media boxes show: picture n is icons[n].
using TMediaIconSet = std::function<QList<QIcon>()>;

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
    // The button beside a field's control (media label: auto-numbering,
    // release date: "Today", website: open), or null.
    QAbstractButton *Button(int id) const { return m_buttons.value(id); }

    // Layout changes of the window: the rows of some fields replaced by one
    // widget at the place of the first (their controls stay the fields'
    // controls; the replacement holds them), a full-width row put first, a
    // field's row shown or hidden.
    void ReplaceRows(const QList<int> &ids, QWidget *replacement);
    void InsertTopRow(QWidget *widget);
    void SetRowVisible(int id, bool visible);
    // A panel to the right of the two columns (the movie picture).
    void AddSidePanel(QWidget *panel);
    // Tab follows the screen: the full-width rows, then the two columns row
    // by row, left to right (again after the layout changes above).
    QList<QWidget *> TabStopsByLayout() const;
    void OrderTabsByLayout();

    // The pictures of the Format and Media boxes and their list page.
    void SetMediaIcons(TMediaIconSet icons);

    // Refills the drop-down boxes from the lists, keeping their texts.
    void FillBoxes();
    void SetValues(const editor::TFieldValues &values);
    // One field's control (nothing when the tab has no control for it).
    void SetValue(int id, const QString &value);
    void GetValues(editor::TFieldValues &values) const;

Q_SIGNALS:
    void Changed(int id);
    // A drop-down list was edited and stored through a box's add entry.
    void ListsChanged(DropList list);

private:
    QWidget *MakeControl(const editor::TFieldBinding &binding);
    // The control with its button, when the field has one.
    QWidget *WithButton(int id, QWidget *control);
    // The widget of the field's form row (the control, or its row with the
    // button).
    QWidget *FieldWidget(int id) const;
    void FillBox(int id);
    // The add entry of a box: the list's values in the entry dialog; on OK
    // the list is stored and the box refilled, showing its text again.
    void EditList(int id);

    editor::TDropDownLists *m_lists;
    QFormLayout *m_form; // the full-width rows
    QFormLayout *m_columns[3] = {}; // the full-width rows, the left and the right column
    class QHBoxLayout *m_columnRow = nullptr;
    QHash<int, QFormLayout *> m_forms; // the form of each field
    QHash<int, QWidget *> m_controls;
    QHash<int, editor::FieldControl> m_kinds;
    QHash<int, DropList> m_boxLists;
    QHash<int, QString> m_boxTexts; // box texts apart from the add entry
    QHash<int, QString> m_loaded; // multi-line texts and dates as last loaded
    QHash<int, QAbstractButton *> m_buttons;
    QHash<int, bool> m_dateEdited;
    TMediaIconSet m_icons;
};
