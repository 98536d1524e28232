#pragma once

#include <QStyledItemDelegate>

// Items of a drop-down list where the separator item (the second, "-") is
// drawn as a horizontal line: a shadow line with a light line below it.
class TSeparatorLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static bool IsSeparator(const QModelIndex &index);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
