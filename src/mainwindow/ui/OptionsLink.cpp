/*
 * Adds the Tools menu and the options window to the main window. install builds the tools menu,
 * loads its list from the stored tool options and writes it back each time the window emits
 * settingsStoring, then registers the Configure Tools and Options commands and gives the editor
 * link a way to open the options. showOptions first writes the editor's label numbering into the
 * settings, then opens the options window with a context that context() builds fresh on each call:
 * the visible list columns, the toolbar themes and icons, and a callback that applies what OK
 * changed.
 */
#include "mainwindow/ui/OptionsLink.h"

#include "editor/ui/CustomWin.h"
#include "editor/ui/LabelNumbering.h"
#include "editor/ui/MovieInfoFrm.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/ToolbarLook.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/MovieEditorLink.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/AppInfo.h"
#include "settings/FormOptions.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/OptionFrm.h"
#include "settings/ui/ToolsMenu.h"

#include <QHeaderView>
#include <algorithm>

namespace mainwindow {

OptionsLink::OptionsLink(TOrvikMainFrm &window, TOrvikMcSettings &settings, MovieEditorLink &editor)
    : m_window(window)
    , m_settings(settings)
    , m_editor(editor)
{
}

// m_tools is a QPointer, so if the menu was already destroyed it reads null and no disconnect is
// tried.
OptionsLink::~OptionsLink()
{
    // The tools menu lives on with the window; its connection to this link ends here.
    if (m_tools)
        QObject::disconnect(&m_window, &TOrvikMainFrm::settingsStoring, m_tools, nullptr);
}

void OptionsLink::install()
{
    const MainActions &a = m_window.actions();
    // The placeholder callback fills a tool's placeholder from the current movie's text when the
    // tool runs.
    m_tools = new TToolsMenu(
        a.toolsMenu, &m_window,
        [this](const QString &placeholder) { return m_window.currentMovieText(placeholder); },
        ToolPropertiesEditorFor(&m_settings.Folders()));
    m_tools->Load(m_settings.Forms().Main->ToolOptions->Element());
    // The connection's context object is the menu, so Qt drops it if the menu is destroyed before
    // the window.
    QObject::connect(&m_window, &TOrvikMainFrm::settingsStoring, m_tools, [this] {
        m_settings.Forms().Main->ToolOptions->Reset();
        m_tools->Save(m_settings.Forms().Main->ToolOptions->Element());
    });
    CommandRegistry &commands = m_window.commands();
    // The enabled test always returns true, so Configure Tools and Options stay usable even with
    // no catalog open.
    commands.add(
        a.configureTools, [](const CommandContext &) { return true; }, [this] { m_tools->Configure(); });
    commands.add(
        a.options, [](const CommandContext &) { return true; },
        [this] { showOptions(TOptionFrm::LastPage()); });
    // The movie editor's settings button uses the same showOptions path, so it also flushes the
    // label numbering first.
    m_editor.setOptionsOpener([this](int page) { showOptions(page); });
    // The two commands were added after the window last computed its action states; this refreshes
    // them.
    m_window.updateActions();
}

TOptionContext OptionsLink::context()
{
    TOptionContext context;
    // The visible columns in the order the list shows them.
    const QHeaderView *header = m_window.list()->view()->horizontalHeader();
    // Walks visual positions and maps each to its logical column, so a column dragged to second
    // place is listed second; hidden columns and every column up to colCheck are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column > colCheck && !header->isSectionHidden(column))
            context.columns.append({ column, listColumnCaption(column) });
    }
    // This is the full column count, hidden columns included, not the length of the columns list.
    context.columnCount = kListColumnCount;
    context.themes = toolbarThemes();
    const QList<QIcon> icons = toolbarIcons(AppFolder(), m_settings.Options().Display->ToolbarIconSet());
    // The lambda holds its own copy of the icon list; an index outside it returns an empty QIcon.
    context.image = [icons](int index) {
        return icons.value(index);
    };
    // Runs after OK: display options and the card are redrawn, and the label numbering the options
    // window may have changed is read back for the editor.
    context.applied = [this] {
        m_window.ApplyDisplayOptions();
        m_window.RenderMovieCard();
        LoadLabelNumbering(*m_settings.Options().General);
    };
    return context;
}

void OptionsLink::showOptions(int page)
{
    // The editor may have numbered labels since the settings last heard of it.
    StoreLabelNumbering(*m_settings.Options().General);
    // The context is rebuilt on every call, so the column order matches the header at the moment
    // the window opens.
    TOptionFrm::ShowOptions(&m_window, m_settings, page, context());
}

} // namespace mainwindow
