/*
 * Shows the stored filter tree as a tree view in the main window's filter dock, backed by a
 * FilterTreeModel, and ties it to the catalog session. install() loads the tree from the file
 * path, builds the model and view, and connects clicks to run(), model changes to save(), and
 * session signals to enabling the view or reloading the tree. run() executes a node's filter over
 * the data module's connection into the shared id list, then hands the node's text to the main
 * window's quick find. The context-menu actions all work on the view's current index. install()
 * must run before any member that uses m_model or m_view.
 */
#include "mainwindow/ui/FilterPanel.h"

#include "catalog/Filters.h"
#include "catalog/IntegerList.h"
#include "mainwindow/FilterTreeModel.h"
#include "mainwindow/ui/MainWindow.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QDockWidget>
#include <QDropEvent>
#include <QMenu>
#include <QTreeView>

namespace mainwindow {

namespace {

// Drops a dragged node before the node under the mouse, through the model.
class FilterTreeView : public QTreeView
{
public:
    // Called with the dragged index and the drop target. While it is unset, drops do nothing.
    std::function<void(const QModelIndex &dragged, const QModelIndex &target)> dropped;

protected:
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        // The base class runs first for scrolling and the drop indicator; the accept or ignore
        // decision below then stands as the final one.
        QTreeView::dragMoveEvent(event);
        // The dragged node is taken to be the current index, not read from the drag data.
        const QModelIndex target = indexAt(event->position().toPoint());
        // Assumes the model that install() set.
        auto *m = static_cast<FilterTreeModel *>(model());
        const bool ok =
            target.isValid() && catalog::FilterTree::CanDrop(m->node(currentIndex()), m->node(target));
        if (ok) {
            expand(target); // a group opens while a node hovers over it
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
    }
    void dropEvent(QDropEvent *event) override
    {
        const QModelIndex target = indexAt(event->position().toPoint());
        // The event is accepted with no drop action, so the base view never moves rows itself;
        // only the callback moves them, through the model.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (dropped && target.isValid())
            dropped(currentIndex(), target);
    }
};

} // namespace

FilterPanel::FilterPanel(TOrvikMainFrm &window, const QString &filePath)
    : m_window(window)
    , m_path(filePath)
{
}

FilterPanel::~FilterPanel() = default;

void FilterPanel::install()
{
    // A non-empty result is a load problem. The tree is still shown, and the message comes only
    // after the dock holds the view.
    const QString problem = m_tree.Load(m_path);
    m_model = std::make_unique<FilterTreeModel>(m_tree);
    auto *view = new FilterTreeView;
    m_view = view;
    view->setObjectName(QStringLiteral("FilterTree"));
    view->setHeaderHidden(true);
    view->setModel(m_model.get());
    // Renaming starts with the edit key or a click on an already selected item, not with a double
    // click.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view->setDragDropMode(QAbstractItemView::InternalMove);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->expandAll();
    // Node pointers are taken before the move because the indexes may not survive it. The moved
    // node is found again by pointer to reselect it, and then the target's filter runs.
    view->dropped = [this](const QModelIndex &dragged, const QModelIndex &target) {
        const catalog::FilterNode *moved = m_model->node(dragged);
        const catalog::FilterNode *before = m_model->node(target);
        if (!m_model->moveBefore(dragged, target))
            return;
        m_view->setCurrentIndex(m_model->indexOf(moved));
        run(before);
    };
    m_window.filterDock()->setWidget(view);
    connect(view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { run(m_model->node(index)); });
    connect(view, &QWidget::customContextMenuRequested, this, &FilterPanel::contextMenu);
    // Each change the model reports writes the whole file.
    connect(m_model.get(), &FilterTreeModel::changed, this, &FilterPanel::save);
    catalog::CatalogSession &session = m_window.session();
    // The view is usable only while a catalog is open, because run() needs an open session.
    view->setEnabled(session.isOpen());
    connect(&session, &catalog::CatalogSession::catalogOpened, view, [view] { view->setEnabled(true); });
    connect(&session, &catalog::CatalogSession::catalogClosed, view, [view] { view->setEnabled(false); });
    connect(&session, &catalog::CatalogSession::filtersChanged, this, [this] {
        // Any load problem is ignored here; only install() shows one.
        m_tree.Load(m_path);
        m_model->reload();
        m_view->expandAll();
    });
    if (!problem.isEmpty())
        MessageBox::Error(&m_window, problem);
}

bool FilterPanel::run(const catalog::FilterNode *node)
{
    // A null node, a node that does not run (a group) or a closed session returns false without
    // touching the list.
    if (!node || !node->runs() || !m_window.session().isOpen())
        return false;
    catalog::TIntegerList &ids = catalog::sharedIdList();
    try {
        catalog::RunFilter(m_window.dataModule().Connection(), *node->filter, ids);
    } catch (const std::exception &e) {
        MessageBox::Error(&m_window, QString::fromUtf8(e.what()));
        return false;
    }
    // Quick-find switches to id mode only when the filter found at least one id; otherwise it uses
    // None.
    m_window.QuickFind(node->text, ids.Count() > 0 ? QuickFindMode::Ids : QuickFindMode::None);
    return true;
}

void FilterPanel::save()
{
    // A failed write is shown, not thrown, and the tree in memory keeps the edit.
    try {
        m_tree.Save(m_path);
    } catch (const std::exception &e) {
        MessageBox::Error(&m_window, QString::fromUtf8(e.what()));
    }
}

void FilterPanel::newGroup()
{
    QModelIndex under = m_view->currentIndex();
    const catalog::FilterNode *n = m_model->node(under);
    // A group goes into the chosen group (or the root), beside a chosen filter.
    if (n && !n->isRoot() && n->state > 0)
        under = under.parent();
    const QModelIndex added = m_model->addGroup(under, Tr("New Group"));
    m_view->expand(under);
    m_view->setCurrentIndex(added);
    // The new group starts in edit mode so its name can be typed at once.
    m_view->edit(added);
}

void FilterPanel::treeChanged(catalog::FilterNode *select)
{
    // A full reload, because the tree was changed behind the model; expandAll() reopens the groups
    // the reload collapsed.
    m_model->reload();
    m_view->expandAll();
    if (select)
        m_view->setCurrentIndex(m_model->indexOf(select));
    // Writes the file here itself rather than waiting for a model signal.
    save();
}

void FilterPanel::renameCurrent()
{
    const QModelIndex index = m_view->currentIndex();
    // The root cannot be renamed. Delete below has the same guard.
    if (m_model->node(index) && !m_model->node(index)->isRoot())
        m_view->edit(index);
}

void FilterPanel::deleteCurrent()
{
    const QModelIndex index = m_view->currentIndex();
    const catalog::FilterNode *n = m_model->node(index);
    if (!n || n->isRoot())
        return;
    if (!MessageBox::Confirm(&m_window, Tr("Delete \"%1\"?").arg(n->text)))
        return;
    m_model->remove(index);
}

void FilterPanel::contextMenu(const QPoint &pos)
{
    // A right click on an item makes it current so the actions apply to it. On empty space the
    // earlier current item stays.
    const QModelIndex index = m_view->indexAt(pos);
    if (index.isValid())
        m_view->setCurrentIndex(index);
    const catalog::FilterNode *n = m_model->node(m_view->currentIndex());
    const bool plain = n && !n->isRoot();
    QMenu menu(m_view);
    // The node is captured when the menu is built, and it may be null.
    catalog::FilterNode *current = m_model->node(m_view->currentIndex());
    // Add and Edit appear only when their callbacks are set. Edit, Rename and Delete are disabled
    // for the root or when no node is chosen.
    if (onFilterAdd)
        connect(menu.addAction(Tr("Filter Add")), &QAction::triggered, this,
                [this, current] { onFilterAdd(current); });
    if (onFilterEdit) {
        QAction *edit = menu.addAction(Tr("Filter Edit"));
        edit->setEnabled(plain);
        connect(edit, &QAction::triggered, this, [this, current] { onFilterEdit(current); });
    }
    connect(menu.addAction(Tr("New Group")), &QAction::triggered, this, &FilterPanel::newGroup);
    QAction *rename = menu.addAction(Tr("Rename"));
    rename->setEnabled(plain);
    connect(rename, &QAction::triggered, this, &FilterPanel::renameCurrent);
    QAction *remove = menu.addAction(Tr("Delete"));
    remove->setEnabled(plain);
    connect(remove, &QAction::triggered, this, &FilterPanel::deleteCurrent);
    // The position is in viewport coordinates, so it is mapped from the viewport. exec() blocks
    // until the menu closes.
    menu.exec(m_view->viewport()->mapToGlobal(pos));
}

} // namespace mainwindow
