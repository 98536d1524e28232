#pragma once

#include <QString>
#include <vector>

namespace scripts {

// The movie selection of a script: headings (no address) at the root and
// items (with an address) under the latest heading, or at the root before
// the first heading.
class TPickTree
{
public:
    struct Node
    {
        QString Caption;
        QString Address; // empty for a heading
        std::vector<Node> Children;
    };

    void Clear();
    void Add(const QString &caption, const QString &address);
    void SetMoreLink(const QString &address) { m_more = address; }
    const QString &MoreLink() const { return m_more; }
    // Every level by caption, without regard to case.
    void Sort();
    int Count() const { return m_count; }
    // The address of the node at a 1-based position in display order; empty
    // for a heading and outside 1..Count().
    QString ItemAddress(int position) const;
    const std::vector<Node> &Roots() const { return m_roots; }
    // Display order, flattened: (depth, node).
    std::vector<std::pair<int, const Node *>> Flatten() const;

private:
    std::vector<Node> m_roots;
    int m_current = -1; // the current heading's root index
    int m_count = 0;
    QString m_more;
};

} // namespace scripts
