#pragma once

#include "catalog/FilterTree.h"

#include <QObject>
#include <functional>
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
    // The tree was changed outside the panel: shown anew, written, the node chosen.
    void treeChanged(catalog::FilterNode *select);

    // The search window for a new filter (into the chosen node's group) and
    // for the chosen filter; set by whoever brings the search window.
    std::function<void(catalog::FilterNode *selected)> onFilterAdd, onFilterEdit;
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
