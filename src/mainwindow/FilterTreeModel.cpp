/*
 * Presents catalog::FilterTree as a Qt item model whose internal pointers are the tree's own
 * FilterNode objects, with one top-level row for the root. Each structural edit wraps the tree's
 * own operation in the matching begin and end calls, so attached views stay in step, and then
 * emits changed. The model keeps no copy of the tree, so edits made to it elsewhere must be
 * followed by reload.
 */
#include "mainwindow/FilterTreeModel.h"

#include <QFont>

namespace mainwindow {

using catalog::FilterNode;

FilterTreeModel::FilterTreeModel(catalog::FilterTree &tree, QObject *parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
{
}

FilterNode *FilterTreeModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<FilterNode *>(index.internalPointer()) : nullptr;
}

QModelIndex FilterTreeModel::indexOf(const FilterNode *node) const
{
    if (!node)
        return {};
    // The row comes from the node itself, so indexes made here match those from index() only while
    // row() equals the node's place among its parent's children.
    return createIndex(node->row(), 0, const_cast<FilterNode *>(node));
}

QModelIndex FilterTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, m_tree.Root()) : QModelIndex();
    const FilterNode *p = node(parent);
    if (parent.column() != 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex FilterTreeModel::parent(const QModelIndex &child) const
{
    const FilterNode *n = node(child);
    // A node without a parent maps to the invalid index, which is the top level where index() puts
    // the root.
    return n && n->parent ? indexOf(n->parent) : QModelIndex();
}

int FilterTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1; // the root
    if (parent.column() != 0)
        return 0;
    return int(node(parent)->children.size());
}

int FilterTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant FilterTreeModel::data(const QModelIndex &index, int role) const
{
    const FilterNode *n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->text;
    case Qt::FontRole:
        if (n->isRoot()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

bool FilterTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    FilterNode *n = node(index);
    const QString text = value.toString().trimmed();
    // The text is trimmed first, so "  Drama " is stored as "Drama"; blank text, an unchanged
    // name, the root and other roles are refused and nothing is emitted.
    if (!n || n->isRoot() || role != Qt::EditRole || text.isEmpty() || text == n->text)
        return false;
    n->text = text;
    Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    Q_EMIT changed();
    return true;
}

Qt::ItemFlags FilterTreeModel::flags(const QModelIndex &index) const
{
    const FilterNode *n = node(index);
    if (!n)
        return Qt::NoItemFlags;
    if (n->isRoot())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
        Qt::ItemIsDropEnabled;
}

QModelIndex FilterTreeModel::addGroup(const QModelIndex &under, const QString &name)
{
    FilterNode *parentNode = node(under) ? node(under) : m_tree.Root();
    // The new group's row is the parent's current child count: with three children it is announced
    // as row 3 before the tree appends it.
    const int row = int(parentNode->children.size());
    beginInsertRows(indexOf(parentNode), row, row);
    FilterNode *added = m_tree.AddFilterNode(parentNode, false, name, QString(), QString(), -1, -1);
    endInsertRows();
    Q_EMIT changed();
    return indexOf(added);
}

bool FilterTreeModel::remove(const QModelIndex &index)
{
    FilterNode *n = node(index);
    if (!n || n->isRoot())
        return false;
    // The row is announced before the tree removes the node, while views can still reach it
    // through its index.
    beginRemoveRows(index.parent(), index.row(), index.row());
    const bool removed = m_tree.Remove(n);
    endRemoveRows();
    if (removed)
        Q_EMIT changed();
    return removed;
}

bool FilterTreeModel::moveBefore(const QModelIndex &dragged, const QModelIndex &target)
{
    FilterNode *d = node(dragged), *t = node(target);
    if (!d || !t || !catalog::FilterTree::CanDrop(d, t) || d == t)
        return false;
    const QModelIndex from = dragged.parent(), to = target.parent();
    // The destination row is the row before which the item lands in the target's parent, so
    // target.row() puts the dragged node just before the target.
    int destination = target.row();
    // beginMoveRows refuses a move that changes nothing, such as row 2 dropped before row 3 of the
    // same parent, where it already sits.
    if (!beginMoveRows(from, dragged.row(), dragged.row(), to, destination))
        return false; // a move onto its own place
    const bool moved = m_tree.MoveBefore(d, t);
    endMoveRows();
    if (moved)
        Q_EMIT changed();
    return moved;
}

void FilterTreeModel::reload()
{
    // Nothing runs between the two calls because the tree has already changed; views drop every
    // index and read the tree again.
    beginResetModel();
    endResetModel();
}

} // namespace mainwindow
