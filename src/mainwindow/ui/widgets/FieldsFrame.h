#pragma once

#include "mainwindow/FieldLists.h"

#include <QWidget>

class QListWidget;
class QToolButton;

// The field chooser: "Available fields:" and "Selected fields:" with the
// buttons between them (add, remove, add all, remove all, up, down).
// Double-clicks and keys (Delete, numeric-pad plus and minus) work as the
// buttons do; items of the selected list can be dragged into another order.

namespace mainwindow {

class FieldsFrame : public QWidget
{
    Q_OBJECT
public:
    explicit FieldsFrame(QWidget *parent = nullptr);

    void setLists(const FieldLists &lists);
    const FieldLists &lists() const { return m_lists; }

    QListWidget *availableList() const { return m_available; }
    QListWidget *selectedList() const { return m_selected; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addChosen();
    void refill(int chooseAvailable, int chooseSelected);
    int availableRow() const;
    int selectedRow() const;

    FieldLists m_lists;
    QListWidget *m_available, *m_selected;
};

} // namespace mainwindow
