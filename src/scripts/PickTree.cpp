/*
 * Builds the pick list from Add calls: a heading opens a root, and later items join it until the
 * next heading. m_count counts every node added, which equals the length of the flattened tree
 * that ItemAddress indexes.
 */
#include "scripts/PickTree.h"

#include <algorithm>

namespace scripts {

void TPickTree::Clear()
{
    m_roots.clear();
    m_current = -1;
    m_count = 0;
    m_more.clear();
}

void TPickTree::Add(const QString &caption, const QString &address)
{
    ++m_count;
    if (address.isEmpty()) {
        m_roots.push_back({ caption, {}, {} });
        m_current = int(m_roots.size()) - 1;
        return;
    }
    if (m_current < 0)
        m_roots.push_back({ caption, address, {} });
    else
        m_roots[size_t(m_current)].Children.push_back({ caption, address, {} });
}

namespace {
// Stable, so equal captions keep insertion order; recurses into every level.
void sortLevel(std::vector<TPickTree::Node> &nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto &a, const auto &b) {
        return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0;
    });
    for (auto &n : nodes)
        sortLevel(n.Children);
}
// Pre-order walk: each node comes right before its children, and roots have depth 0.
void flatten(const std::vector<TPickTree::Node> &nodes, int depth,
             std::vector<std::pair<int, const TPickTree::Node *>> &out)
{
    for (const auto &n : nodes) {
        out.emplace_back(depth, &n);
        flatten(n.Children, depth + 1, out);
    }
}
} // namespace

void TPickTree::Sort()
{
    // The current heading keeps receiving items after a sort.
    const QString current = m_current >= 0 ? m_roots[size_t(m_current)].Caption : QString();
    const Node *currentNode = m_current >= 0 ? &m_roots[size_t(m_current)] : nullptr;
    Q_UNUSED(currentNode);
    sortLevel(m_roots);
    // Sorting moves the heading, so its index is found again by caption. With two headings of the
    // same caption, the last one is chosen.
    if (m_current >= 0) {
        for (size_t i = 0; i < m_roots.size(); ++i)
            if (m_roots[i].Address.isEmpty() && m_roots[i].Caption == current)
                m_current = int(i);
    }
}

std::vector<std::pair<int, const TPickTree::Node *>> TPickTree::Flatten() const
{
    std::vector<std::pair<int, const Node *>> out;
    out.reserve(size_t(m_count));
    flatten(m_roots, 0, out);
    return out;
}

// Builds the whole flattened list on each call; position 1 is the first root.
QString TPickTree::ItemAddress(int position) const
{
    if (position < 1 || position > m_count)
        return {};
    const auto nodes = Flatten();
    return nodes[size_t(position - 1)].second->Address;
}

} // namespace scripts
