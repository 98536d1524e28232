/*
 * Sets up the shared look of the small report-style lists, and saves and restores their column
 * order, widths and visibility through the layout element helpers. RowNumberDelegate draws the "#"
 * column from the row index, because the models give no display text there.
 */
#include "loans/ui/ListLayout.h"

#include "mainwindow/LayoutSettings.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace loans::ui {

using mainwindow::ColumnState;

void configureListView(QTableView *view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setAlternatingRowColors(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: the font height plus 6 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setMinimumSectionSize(10);
    view->horizontalHeader()->setStretchLastSection(false);
}

namespace {

// One entry per logical column: its visual position, whether it is shown, and its width.
std::vector<ColumnState> states(const QTableView *view)
{
    const QHeaderView *header = view->horizontalHeader();
    std::vector<ColumnState> out(size_t(header->count()));
    for (int c = 0; c < header->count(); ++c) {
        out[size_t(c)].position = header->visualIndex(c);
        out[size_t(c)].visible = !header->isSectionHidden(c);
        out[size_t(c)].width = header->sectionSize(c);
    }
    return out;
}

} // namespace

void restoreListColumns(QTableView *view, pugi::xml_node element, const std::vector<int> &fixedColumns)
{
    // Starts from the view's present layout, so whatever the element does not set keeps its
    // current value.
    std::vector<ColumnState> columns = states(view);
    mainwindow::readColumnLayout(element, columns);
    QHeaderView *header = view->horizontalHeader();
    std::vector<int> byPosition(columns.size());
    for (size_t c = 0; c < columns.size(); ++c)
        byPosition[c] = int(c);
    // Logical columns are ordered by their stored position. The stable sort keeps equal positions
    // in logical order.
    std::stable_sort(byPosition.begin(), byPosition.end(),
                     [&](int a, int b) { return columns[size_t(a)].position < columns[size_t(b)].position; });
    for (int target = 0; target < int(byPosition.size()); ++target)
        header->moveSection(header->visualIndex(byPosition[size_t(target)]), target);
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool fixed = std::find(fixedColumns.begin(), fixedColumns.end(), int(c)) != fixedColumns.end();
        // A width of 0 or less leaves the current width. Fixed columns always keep theirs.
        if (columns[c].width > 0 && !fixed)
            header->resizeSection(int(c), columns[c].width);
        header->setSectionHidden(int(c), !columns[c].visible);
    }
}

void storeListColumns(const QTableView *view, pugi::xml_node element)
{
    mainwindow::writeColumnLayout(element, states(view));
}

void RowNumberDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The text is filled in here and marked as present, so the number is drawn even though the
    // model returns no display text for this column.
    option->text = text(index);
    option->features |= QStyleOptionViewItem::HasDisplay;
}

} // namespace loans::ui
