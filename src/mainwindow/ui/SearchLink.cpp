/*
 * Connects the search window to the main window and the filter panel. install registers Find,
 * which is enabled only while a catalog is open, and sets the panel's add and edit callbacks; each
 * of the three opens a modal TSearchf through open, which allows one window at a time. The window
 * gets two callbacks: runSearch fills the shared id list from the query and makes the list show
 * those ids, and saveFilter adds or replaces a node in the filter tree and tells the panel.
 */
#include "mainwindow/ui/SearchLink.h"

#include "catalog/IntegerList.h"
#include "mainwindow/FilterTreeModel.h"
#include "mainwindow/ui/FilterPanel.h"
#include "mainwindow/ui/MainWindow.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QTreeView>

namespace mainwindow {

SearchLink::SearchLink(TOrvikMainFrm &window, TOrvikMcSettings &settings, FilterPanel &filters)
    : m_window(window)
    , m_settings(settings)
    , m_filters(filters)
{
}

void SearchLink::install()
{
    m_window.commands().add(
        m_window.actions().find, [](const CommandContext &c) { return c.catalogOpen; },
        [this] { open(TSearchf::Mode::Find); });
    m_filters.onFilterAdd = [this](catalog::FilterNode *node) {
        open(TSearchf::Mode::FilterAdd, node);
    };
    m_filters.onFilterEdit = [this](catalog::FilterNode *node) {
        open(TSearchf::Mode::FilterEdit, node);
    };
    m_window.updateActions();
}

bool SearchLink::runSearch(const catalog::SearchQuery &query)
{
    // The shared list is emptied first, so a query that throws leaves it empty instead of holding
    // the previous result.
    catalog::TIntegerList &ids = catalog::sharedIdList();
    ids.Clear();
    try {
        // Both the normal path and the catch restore the override cursor, so it is never left as a
        // wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (qint64 id : catalog::RunIdQuery(m_window.dataModule().Connection(), query.sql(), query.values))
            ids.Add(qint32(id));
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        MessageBox::Error(&m_window, QString::fromUtf8(e.what()));
        return false;
    }
    // With at least one id the list filters to those ids; with none, QuickFind gets the None mode.
    // Zero matches still returns true; only an error returns false.
    m_window.QuickFind(QStringLiteral(" "), ids.Count() > 0 ? QuickFindMode::Ids : QuickFindMode::None);
    return true;
}

void SearchLink::open(TSearchf::Mode mode, catalog::FilterNode *node)
{
    // m_open stops a second window while one is showing, for example Find pressed while a filter
    // is being edited.
    if (m_open || !m_window.session().isOpen())
        return;
    // Filter Edit needs a real node; the root cannot be edited.
    if (mode == TSearchf::Mode::FilterEdit && (!node || node->isRoot()))
        return;
    m_open = true;
    TSearchf window(&m_window, m_settings, mode);
    if (mode == TSearchf::Mode::FilterEdit) {
        // A node whose state is 0 or less is shown as a group, matching the group item's -1 in the
        // window's state box.
        window.setFilterNode(node->text, node->state <= 0);
        // A group node carries no filter, so its criteria stay blank.
        if (node->filter)
            window.setCriteria(catalog::criteriaFromFilter(*node->filter));
    }
    window.runSearch = [this](const catalog::SearchQuery &query) {
        return runSearch(query);
    };
    // The captured node pointer is used while the modal window is still open, before the tree can
    // change under it.
    window.saveFilter = [this, mode, node](const QString &name, int state, const catalog::TFilter &filter) {
        const bool edit = mode == TSearchf::Mode::FilterEdit;
        // A new filter goes into the chosen group (or the root), beside a chosen filter.
        catalog::FilterNode *under = node;
        // Example: Filter Add with a filter node (state above 0) chosen puts the new filter into
        // that node's parent, beside it; a chosen group, the root or no node stay as the target.
        if (!edit && under && !under->isRoot() && under->state > 0)
            under = under->parent;
        catalog::FilterNode *saved =
            m_filters.tree().AddFilterNode(under, edit, name, filter.Values, filter.SQL, state, -1);
        m_filters.treeChanged(saved);
    };
    // RunDialog returns only when the window closes, so m_open covers its whole life.
    RunDialog(window);
    m_open = false;
}

} // namespace mainwindow
