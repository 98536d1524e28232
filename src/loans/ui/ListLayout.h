#pragma once

// The look and the kept column layout of the small lists of the loans and
// task windows (report-style, whole rows selected, read-only).

#include <QStyledItemDelegate>
#include <pugixml.hpp>
#include <vector>

class QTableView;

namespace loans::ui {

void configureListView(QTableView *view);
// Column positions, widths and visibility from a layout element (see
// mainwindow/LayoutSettings.h); the fixed columns keep their width.
void restoreListColumns(QTableView *view, pugi::xml_node element, const std::vector<int> &fixedColumns = {});
void storeListColumns(const QTableView *view, pugi::xml_node element);

// Draws a list's first column as the row's position (1, 2, 3, ... from the
// top), beside the row's picture.
class RowNumberDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QString text(const QModelIndex &index) { return QString::number(index.row() + 1); }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace loans::ui
