/*
 * Keeps the user's filter tree in memory as owned FilterNode objects and moves it to and from XML
 * through TSettingsFile and pugixml. Load rebuilds everything under a fresh root, readNode and
 * readChildren recurse through nested Item elements, and writeNode mirrors that recursion on Save.
 * Each node owns its children through unique_ptr and points back to its parent with a plain
 * pointer, so every structural change (add, remove, move) has to keep both links in step. row()
 * finds a node's place by searching its parent's list, and Remove and MoveBefore rely on it.
 */
#include "catalog/FilterTree.h"

#include "settings/SettingsFile.h"

#include <QFileInfo>
#include <algorithm>

namespace catalog {

namespace {

QString attribute(const pugi::xml_node &e, const char *name, const QString &fallback)
{
    const pugi::xml_attribute a = e.attribute(name);
    return a ? QString::fromUtf8(a.value()) : fallback;
}

// An attribute that is missing, or that does not read as a whole number after trimming, gives the
// fallback, so ImageIndex="abc" gives -1.
int number(const pugi::xml_node &e, const char *name, int fallback)
{
    const pugi::xml_attribute a = e.attribute(name);
    bool ok = false;
    const int v = a ? QString::fromUtf8(a.value()).trimmed().toInt(&ok) : fallback;
    return a && ok ? v : fallback;
}

void readChildren(const pugi::xml_node &element, FilterNode &parent);

// The node is linked to its parent and filled with its own children before it moves into the
// parent's list, so the whole subtree arrives at once.
void readNode(const pugi::xml_node &e, FilterNode &parent)
{
    auto node = std::make_unique<FilterNode>();
    node->text = attribute(e, "Text", QStringLiteral("None"));
    node->image = number(e, "ImageIndex", -1);
    node->selectedImage = number(e, "SelectedIndex", -1);
    node->state = number(e, "StateIndex", 0);
    node->filter = TFilter { attribute(e, "SQL", {}), attribute(e, "Values", {}) };
    node->parent = &parent;
    readChildren(e, *node);
    parent.children.push_back(std::move(node));
}

// Only element children are read; text, comments and other node kinds between Items are skipped.
void readChildren(const pugi::xml_node &element, FilterNode &parent)
{
    for (pugi::xml_node e = element.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element)
            readNode(e, parent);
}

void writeNode(pugi::xml_node &parent, const FilterNode &node)
{
    pugi::xml_node e = parent.append_child("Item");
    // A node with a filter but a state of 0 or below, such as a group, is written with empty SQL
    // and Values.
    const bool withFilter = node.filter && node.state > 0;
    e.append_attribute("Text") = node.text.toUtf8().constData();
    e.append_attribute("ImageIndex") = node.image;
    e.append_attribute("SelectedIndex") = node.selectedImage;
    e.append_attribute("StateIndex") = node.state;
    e.append_attribute("SQL") = withFilter ? node.filter->SQL.toUtf8().constData() : "";
    e.append_attribute("Values") = withFilter ? node.filter->Values.toUtf8().constData() : "";
    for (const auto &child : node.children)
        writeNode(e, *child);
}

// The walk starts at the node itself, so a node counts as below itself, and CanDrop refuses a drop
// onto the dragged node.
bool isBelow(const FilterNode *node, const FilterNode *ancestor)
{
    for (const FilterNode *p = node; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

} // namespace

// The root answers 0; a node missing from its parent's children answers -1.
int FilterNode::row() const
{
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return int(i);
    return -1;
}

FilterTree::FilterTree()
{
    resetRoot();
}

void FilterTree::resetRoot()
{
    m_root = std::make_unique<FilterNode>();
    m_root->text = QLatin1String(RootText);
    m_root->image = m_root->selectedImage = 0;
    m_root->state = 0;
}

QString FilterTree::Load(const QString &path)
{
    resetRoot();
    if (!QFileInfo::exists(path))
        return {};
    TSettingsFile file;
    file.Load(path);
    if (!file.LoadProblem().isEmpty())
        return file.LoadProblem();
    // The file's first Item is the root; anything else beside it comes
    // under the root too.
    bool first = true;
    for (pugi::xml_node e = file.RootElement().first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element)
            continue;
        if (first)
            readChildren(e, *m_root);
        else
            readNode(e, *m_root);
        first = false;
    }
    return {};
}

void FilterTree::Save(const QString &path)
{
    TSettingsFile file(path);
    pugi::xml_document &doc = file.Document();
    doc.reset();
    pugi::xml_node root = doc.append_child("UserSQLFilter");
    // The root's caption and images are forced to fixed values, and its state is written as -1 and
    // then put back, so the root in memory keeps the state it had after loading.
    m_root->text = QLatin1String(RootText);
    m_root->image = m_root->selectedImage = 0;
    const int state = m_root->state;
    m_root->state = -1;
    writeNode(root, *m_root);
    m_root->state = state;
    file.Save(path);
}

FilterNode *FilterTree::AddFilterNode(FilterNode *node, bool edit, const QString &name, const QString &values,
                                      const QString &sql, int state, int image)
{
    // Editing the root, or editing with no node, falls through to adding, and the new node becomes
    // the last child of the root.
    if (edit && node && !node->isRoot()) {
        node->text = name;
        node->image = node->selectedImage = image;
        node->state = state;
        node->filter = TFilter { sql, values };
        return node;
    }
    FilterNode *parent = node ? node : m_root.get();
    auto child = std::make_unique<FilterNode>();
    child->text = name;
    child->image = child->selectedImage = image;
    child->state = state;
    child->filter = TFilter { sql, values };
    child->parent = parent;
    parent->children.push_back(std::move(child));
    return parent->children.back().get();
}

bool FilterTree::Remove(FilterNode *node)
{
    if (!node || node->isRoot())
        return false;
    // Erasing the owning pointer frees the node and all its descendants.
    auto &siblings = node->parent->children;
    siblings.erase(siblings.begin() + node->row());
    return true;
}

bool FilterTree::CanDrop(const FilterNode *dragged, const FilterNode *target)
{
    return dragged && target && !target->isRoot() && !dragged->isRoot() && !isBelow(target, dragged);
}

bool FilterTree::MoveBefore(FilterNode *dragged, FilterNode *target)
{
    if (!CanDrop(dragged, target))
        return false;
    // The dragged node is taken out before the target's row is read, because when both share a
    // parent and the dragged node stood earlier, the target's index drops by one. Example:
    // children a, b, c with a dragged before c: once a leaves, c is at 1, and inserting at 1 gives
    // b, a, c.
    auto &from = dragged->parent->children;
    const int at = dragged->row();
    std::unique_ptr<FilterNode> moving = std::move(from[size_t(at)]);
    from.erase(from.begin() + at);
    FilterNode *parent = target->parent;
    // Only the moved node's parent pointer changes; its children still point to the same object,
    // whose address the unique_ptr move leaves unchanged.
    moving->parent = parent;
    parent->children.insert(parent->children.begin() + target->row(), std::move(moving));
    return true;
}

} // namespace catalog
