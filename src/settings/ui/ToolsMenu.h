#pragma once

#include "settings/ToolList.h"
#include "settings/ui/ToolOptionsWin.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

// The user's tools in the main window's Tools menu. The window owns one of
// these for its life: Load at start-up, Save when it closes, Configure for
// "Configure Tools...". The tool items go after the menu's first separator,
// followed by a second separator while there is at least one tool; the
// menu's other items are left alone.
class TToolsMenu : public QObject
{
    Q_OBJECT
public:
    // `values` gives the current movie's value of a placeholder; `editor`
    // edits one tool for the tool options window.
    TToolsMenu(QMenu *menu, QWidget *owner, ToolValueFn values, ToolPropertiesEditor editor);

    TRecordList &Tools() { return m_tools; }

    // Reads the list (the defaults when the element asks for them) and
    // rebuilds the menu; a problem leaves the list as far as it got.
    void Load(pugi::xml_node element);
    void Save(pugi::xml_node element) const;
    // Rebuilds the tool items from the list.
    void Build();
    // The tool options window on the list, then the menu anew.
    void Configure();
    // Starts tool i with the current movie's values; a tool that cannot be
    // started gets a warning with the reason.
    void Run(int index);

    QList<QAction *> ToolActions() const { return m_actions; }
    QAction *Separator() const { return m_separator; }

private:
    QPointer<QMenu> m_menu;
    QWidget *m_owner;
    ToolValueFn m_values;
    ToolPropertiesEditor m_editor;
    TRecordList m_tools;
    QList<QAction *> m_actions;
    QAction *m_separator = nullptr;
};
