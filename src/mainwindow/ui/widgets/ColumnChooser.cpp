/*
 * Lets the user pick which list columns show and in what order, then turns that choice back into a
 * column layout. The constructor puts columns from index 1 on into the frame's lists: hidden ones
 * in index order, visible ones sorted by stored position. Column 0 is never offered. result()
 * copies the columns it was given and rewrites only visibility and positions, so other fields such
 * as widths carry over. The window's placement is restored on construction and stored on
 * destruction.
 */
#include "mainwindow/ui/widgets/ColumnChooser.h"

#include "mainwindow/ListColumns.h"
#include "mainwindow/ui/widgets/FieldsFrame.h"
#include "settings/SettingsBase.h"
#include "settings/Translation.h"
#include "settings/ui/FormPlacement.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mainwindow {

ColumnChooser::ColumnChooser(const std::vector<ColumnState> &columns, TSettingsForm &placement,
                             QWidget *parent)
    : QDialog(parent)
    , m_columns(columns)
    , m_placement(placement)
    , m_frame(new FieldsFrame(this))
{
    setWindowTitle(Tr("Column Field Selection"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Tr("OK."), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    FieldLists lists;
    std::vector<int> visible;
    // Starting at 1 leaves column 0 out of both lists; result() puts it back as visible at
    // position 0.
    for (int c = 1; c < int(columns.size()); ++c) {
        if (columns[size_t(c)].visible)
            visible.push_back(c);
        else
            lists.available.append({ listColumnCaption(c), c });
    }
    // Columns with equal positions stay in index order, because the sort is stable.
    std::stable_sort(visible.begin(), visible.end(),
                     [&](int a, int b) { return columns[size_t(a)].position < columns[size_t(b)].position; });
    for (int c : visible)
        lists.selected.append({ listColumnCaption(c), c });
    m_frame->setLists(lists);
    RestorePlacement(this, placement);
}

ColumnChooser::~ColumnChooser()
{
    StorePlacement(this, m_placement);
}

std::vector<ColumnState> ColumnChooser::result() const
{
    std::vector<ColumnState> out = m_columns;
    for (size_t c = 1; c < out.size(); ++c)
        out[c].visible = false;
    // Column 0 is pinned first, whatever was chosen.
    out[0].position = 0;
    out[0].visible = true;
    // Positions after 0 follow the selected list's order. Selecting column 5 and then column 2
    // gives 5 position 1 and 2 position 2.
    int position = 1;
    // Each item's tag is the column index the constructor set.
    for (const FieldItem &item : m_frame->lists().selected) {
        out[size_t(item.tag)].visible = true;
        out[size_t(item.tag)].position = position++;
    }
    // Hidden columns keep their order after the visible ones.
    std::vector<int> hidden;
    for (size_t c = 1; c < out.size(); ++c)
        if (!out[c].visible)
            hidden.push_back(int(c));
    // The sort uses the old positions from m_columns, not from out, so hidden columns keep their
    // previous relative order. Hidden columns at old positions 4 and 9 take the next two positions
    // after the last visible column, in that order.
    std::stable_sort(hidden.begin(), hidden.end(), [&](int a, int b) {
        return m_columns[size_t(a)].position < m_columns[size_t(b)].position;
    });
    for (int c : hidden)
        out[size_t(c)].position = position++;
    return out;
}

} // namespace mainwindow
