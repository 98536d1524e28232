/*
 * Keeps the chooser's two lists in step: items only move between or within them, and each call
 * returns the index the widget should select next.
 */
#include "mainwindow/FieldLists.h"

namespace mainwindow {

int FieldLists::move(QList<FieldItem> &from, QList<FieldItem> &to, int i)
{
    if (i < 0 || i >= from.size())
        return -1;
    to.append(from.takeAt(i));
    if (from.isEmpty())
        return -1;
    // Example: taking index 2 of three items leaves two, so the selection falls back to index 1;
    // taking index 0 of three keeps index 0.
    return i < from.size() ? i : int(from.size()) - 1;
}

void FieldLists::addAll()
{
    selected.append(available);
    available.clear();
}

void FieldLists::removeAll()
{
    available.append(selected);
    selected.clear();
}

int FieldLists::moveUp(int i)
{
    if (i <= 0 || i >= selected.size())
        return i;
    selected.swapItemsAt(i, i - 1);
    return i - 1;
}

int FieldLists::moveDown(int i)
{
    if (i < 0 || i >= selected.size() - 1)
        return i;
    selected.swapItemsAt(i, i + 1);
    return i + 1;
}

int FieldLists::dragTo(int from, int to)
{
    if (from < 0 || from >= selected.size() || to < 0 || to >= selected.size())
        return from;
    selected.move(from, to);
    return to;
}

} // namespace mainwindow
