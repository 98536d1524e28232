#pragma once

#include "mainwindow/LayoutSettings.h"

#include <QDialog>
#include <vector>

class TSettingsForm;

// "Column Field Selection": the list's hidden columns on the left, the
// visible ones in display order on the right (the check column is left out).
// OK shows exactly the chosen columns, in the chosen order, after column 0.

namespace mainwindow {

class FieldsFrame;

class ColumnChooser : public QDialog
{
    Q_OBJECT
public:
    ColumnChooser(const std::vector<ColumnState> &columns, TSettingsForm &placement,
                  QWidget *parent = nullptr);
    ~ColumnChooser() override;

    // The layout the choice gives (widths kept).
    std::vector<ColumnState> result() const;
    FieldsFrame *frame() const { return m_frame; }

private:
    std::vector<ColumnState> m_columns;
    TSettingsForm &m_placement;
    FieldsFrame *m_frame;
};

} // namespace mainwindow
