/*
 * Draws a drop-down list's separator item as a two-tone horizontal line in a short 8-pixel row;
 * every other item is painted and sized by the standard delegate.
 */
#include "editor/ui/SeparatorLineDelegate.h"

#include "editor/DropDownLists.h"

#include <QPainter>

bool TSeparatorLineDelegate::IsSeparator(const QModelIndex &index)
{
    return index.row() == 1 && index.data().toString() == editor::kBoxSeparator;
}

void TSeparatorLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (!IsSeparator(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect r = option.rect.adjusted(2, 0, -2, 0);
    const int y = r.center().y();
    painter->save();
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->drawLine(r.left(), y, r.right(), y);
    painter->setPen(option.palette.color(QPalette::Light));
    painter->drawLine(r.left(), y + 1, r.right(), y + 1);
    painter->restore();
}

QSize TSeparatorLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height changes, so a separator never narrows the popup below the width the standard
    // delegate asks for.
    return IsSeparator(index) ? QSize(size.width(), 8) : size;
}
