#pragma once

#include "editor/DropValuesEditor.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

// The page that edits the values of one drop-down list: a value field, the
// list and the commands Add, Edit, Delete, Up, Down, with Sort and Clear All
// in the list's popup.
class TDropValuesPage : public QWidget
{
    Q_OBJECT
public:
    explicit TDropValuesPage(QWidget *parent = nullptr);

    void SetValues(const QStringList &values);
    QStringList Values() const { return m_model.Texts(); }

    QLineEdit *eDropDownEdit;
    QListWidget *eDropDownList;
    QPushButton *bAdd, *bEdit, *bDelete, *bUp, *bDown;
    QAction *aSort, *aClearAll;

private:
    void Refill();
    void UpdateButtons();
    void AddValue();
    void RowClicked(int row);

    editor::TDropValuesEditor m_model;
};
