#pragma once

#include <QList>
#include <QString>

// The two lists of the field chooser ("Available fields:" and "Selected
// fields:"), without widgets. Every item carries a number (a list column or
// a field id). Operations return the index to choose afterwards (-1: none).

namespace mainwindow {

struct FieldItem
{
    QString caption;
    int tag = -1;
    bool operator==(const FieldItem &o) const { return tag == o.tag && caption == o.caption; }
};

class FieldLists
{
public:
    QList<FieldItem> available, selected;

    // Moves available[i] to the end of the selected list; the available item
    // now at i (or the one before, when i was the last) is to be chosen.
    int add(int i) { return move(available, selected, i); }
    // The same from selected to the end of the available list.
    int remove(int i) { return move(selected, available, i); }
    void addAll();
    void removeAll();
    // Swap with the neighbour; the moved item stays chosen (nothing at the ends).
    int moveUp(int i);
    int moveDown(int i);
    // Drag within the selected list: the item takes the target's place.
    int dragTo(int from, int to);

private:
    static int move(QList<FieldItem> &from, QList<FieldItem> &to, int i);
};

} // namespace mainwindow
