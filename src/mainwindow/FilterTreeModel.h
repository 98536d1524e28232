#pragma once

#include "catalog/FilterTree.h"

#include <QAbstractItemModel>

namespace mainwindow {

// The "Filter" panel's model over the tree of stored filters: one column,
// the root bold and fixed (no rename, delete, drag or drop), every other node
// renamed in place and dragged before another. Every change is told through
// `changed`, after which the owner writes the file.
class FilterTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit FilterTreeModel(catalog::FilterTree &tree, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    catalog::FilterNode *node(const QModelIndex &index) const;
    QModelIndex indexOf(const catalog::FilterNode *node) const;

    // A group as the last child of the node (of the root when none).
    QModelIndex addGroup(const QModelIndex &under, const QString &name);
    bool remove(const QModelIndex &index);
    // Moves the dragged node before the target when the tree allows it.
    bool moveBefore(const QModelIndex &dragged, const QModelIndex &target);
    // The tree was changed elsewhere (a filter saved by the search window,
    // the file read again).
    void reload();

Q_SIGNALS:
    void changed();

private:
    catalog::FilterTree &m_tree;
};

} // namespace mainwindow
