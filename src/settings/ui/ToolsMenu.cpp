/*
 * Keeps the main tool list and mirrors it as actions in a QMenu, each action carrying its index in
 * the list. Load reads the list from XML and Configure runs the options window on the same list;
 * both then call Build. Build first deletes the actions and separator it made the last time, so
 * repeated calls leave one set in the menu. Run starts the tool at an index and warns when it
 * could not start.
 */
#include "settings/ui/ToolsMenu.h"

#include "settings/ToolIcons.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QMenu>

TToolsMenu::TToolsMenu(QMenu *menu, QWidget *owner, ToolValueFn values, ToolPropertiesEditor editor)
    : QObject(menu)
    , m_menu(menu)
    , m_owner(owner)
    , m_values(std::move(values))
    , m_editor(std::move(editor))
{
}

void TToolsMenu::Load(pugi::xml_node element)
{
    // Cleared first, so after a failed read the list holds only what was read before the failure.
    m_tools.clear();
    try {
        LoadToolList(ToolKind::Main, m_tools, element);
    } catch (...) {
        // A broken list leaves the menu with what was read.
    }
    Build();
}

void TToolsMenu::Save(pugi::xml_node element) const
{
    SaveToolList(m_tools, element);
}

void TToolsMenu::Build()
{
    // The QPointer is null once the menu has been destroyed.
    if (!m_menu)
        return;
    // Deleting the old actions also removes them from the menu, so the separator found below
    // belongs to the menu itself.
    qDeleteAll(m_actions);
    m_actions.clear();
    delete m_separator;
    m_separator = nullptr;

    // The tools go right after the first separator (made when there is none).
    const QList<QAction *> items = m_menu->actions();
    const auto first = std::find_if(items.begin(), items.end(), [](QAction *a) { return a->isSeparator(); });
    if (first == items.end())
        m_menu->addSeparator();
    // Tools go before the item that follows the first separator; null appends at the end, which
    // also covers a separator that is the last item or was just added. E.g. with [Configure,
    // separator, Exit] they go before Exit.
    QAction *before = first != items.end() && std::next(first) != items.end() ? *std::next(first) : nullptr;
    for (qsizetype i = 0; i < m_tools.size(); ++i) {
        auto *item = new QAction(m_tools[i].Title, this);
        item->setData(static_cast<int>(i));
        const QIcon icon = ToolProgramIcon(m_tools[i].Path, false);
        if (!icon.isNull())
            item->setIcon(icon);
        // Only the index is captured, so Run reads m_tools when triggered, and Build must follow
        // any change to the list.
        connect(item, &QAction::triggered, this, [this, i] { Run(static_cast<int>(i)); });
        m_menu->insertAction(before, item);
        m_actions << item;
    }
    if (!m_tools.isEmpty()) {
        m_separator = new QAction(this);
        m_separator->setSeparator(true);
        m_menu->insertAction(before, m_separator);
    }
}

void TToolsMenu::Configure()
{
    TToolOptionsf::Run(m_owner, m_tools, ToolKind::Main, m_editor);
    Build();
}

void TToolsMenu::Run(int index)
{
    if (index < 0 || index >= m_tools.size())
        return;
    const ToolStart result = RunTool(m_tools.at(index), m_values);
    // The warning appears only when the failure comes with a message.
    if (!result.started && !result.message.isEmpty())
        MessageBox::Warning(m_owner, result.message);
}
