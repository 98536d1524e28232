#pragma once

#include "catalog/FilterTree.h"

#include <QObject>
#include <memory>

class QTreeView;

namespace mainwindow {

class FilterTreeModel;
class TOrvikMainFrm;

// The "Filter" panel: the tree of stored filters ("UserFilter.xml" in the
// program's folder) in the main window's filter dock. Choosing a filter runs
// it and the list shows its movies; groups are made, renamed, deleted and
// dragged into order (a dropped node stands before its target, whose filter
// then runs). The file is written after every change.
class FilterPanel : public QObject
{
    Q_OBJECT
public:
    FilterPanel(TOrvikMainFrm &window, const QString &filePath);
    ~FilterPanel() override;

    void install();
    catalog::FilterTree &tree() { return m_tree; }
    FilterTreeModel *model() const { return m_model.get(); }
    QTreeView *view() const { return m_view; }

    // Runs the node's filter; the list shows what it found. False for a group
    // or a failure (the message is shown, the list stays as it was).
    bool run(const catalog::FilterNode *node);
    void newGroup();
    void renameCurrent();
    void deleteCurrent();

private:
    void save();
    void contextMenu(const QPoint &pos);

    TOrvikMainFrm &m_window;
    QString m_path;
    catalog::FilterTree m_tree;
    std::unique_ptr<FilterTreeModel> m_model;
    QTreeView *m_view = nullptr;
};

} // namespace mainwindow
