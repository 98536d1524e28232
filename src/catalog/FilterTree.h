#pragma once

// The tree of the user's stored filters, kept in "UserFilter.xml": groups and
// filters below one root. The window shows it; everything it may do with the
// tree (load, save, add, edit, delete, drag) is here.
//
// File: root element "UserSQLFilter" (its name not checked when read), one
// "Item" per node, nested as the nodes are, with the attributes Text,
// ImageIndex, SelectedIndex, StateIndex, SQL and Values in that order (read
// defaults "None", -1, -1, 0, empty, empty). The root is written with state -1;
// SQL and Values are written only for a node with a filter and a state above
// 0. Tabs inside Values survive. A file that cannot be read is kept as
// "UserFilter.xml.bad" and the tree gets its root alone.

#include "catalog/Filters.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace catalog {

struct FilterNode
{
    // State: 1 a filter item (choosing it runs its filter), -1 a group (and the
    // root as written), 0 the root after loading or a node without a state.
    QString text;
    int image = -1;
    int selectedImage = -1;
    int state = 0;
    std::optional<TFilter> filter;
    FilterNode *parent = nullptr;
    std::vector<std::unique_ptr<FilterNode>> children;

    int row() const;
    bool isRoot() const { return parent == nullptr; }
    // Only a node with a filter and a state above 0 runs anything when chosen.
    bool runs() const { return filter && state > 0 && !filter->SQL.isEmpty(); }
};

class FilterTree
{
public:
    static constexpr const char *RootText = "Orvik Movie Catalog";

    FilterTree();

    // Reads the file; a missing file gives the root alone without a message.
    // Returns the problem to tell the user (empty when there is none).
    QString Load(const QString &path);
    // Writes the file atomically; throws ESettingsError, leaving the old file.
    void Save(const QString &path);

    FilterNode *Root() { return m_root.get(); }

    // The search window's filter button. Editing (edit = true) changes `node`;
    // adding puts a new last child under `node`, or under the root when `node`
    // is none. Returns the node to select.
    FilterNode *AddFilterNode(FilterNode *node, bool edit, const QString &name, const QString &values,
                              const QString &sql, int state, int image);
    // Removes a node with everything below it; the root stays.
    bool Remove(FilterNode *node);
    // A drop target is accepted when it is not the root, and neither the
    // dragged node itself nor a node below it.
    static bool CanDrop(const FilterNode *dragged, const FilterNode *target);
    // Moves the dragged node (with its children) to stand just before the target.
    bool MoveBefore(FilterNode *dragged, FilterNode *target);

private:
    void resetRoot();
    std::unique_ptr<FilterNode> m_root;
};

} // namespace catalog
