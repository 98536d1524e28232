#pragma once

#include "editor/DropValuesEditor.h"

#include <QIcon>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The page that edits the values of one drop-down list: a value field, the
// list and the commands Add, Edit, Delete, Up, Down, with Sort and Clear All
// in the list's popup. With pictures (the Format and Media lists) each row
// also has a picture of the media icon set, chosen in a picture box, and a
// link opens the program's icon folder; the popup is then not offered.
class TDropValuesPage : public QWidget
{
    Q_OBJECT
public:
    explicit TDropValuesPage(QWidget *parent = nullptr, bool pictures = false);

    void SetValues(const QStringList &values);
    QStringList Values() const { return m_model.Texts(); }
    // Rows with their picture numbers (-1: none).
    void SetRows(const editor::TPictureValues &rows);
    const editor::TPictureValues &Rows() const { return m_model.Rows(); }
    // The media icon set; picture number n is icons[n].
    void SetPictures(const QList<QIcon> &icons);

    QLineEdit *eDropDownEdit;
    QListWidget *eDropDownList;
    QPushButton *bAdd, *bEdit, *bDelete, *bUp, *bDown;
    QAction *aSort, *aClearAll;
    QComboBox *cbExDrops = nullptr; // pictures: " -1 ", then " n " per icon
    QLabel *lbIconFolder = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refill();
    void UpdateButtons();
    void AddValue();
    void RowClicked(int row);
    int ChosenPicture() const;
    void PictureChosen(int index);

    editor::TDropValuesEditor m_model;
    QList<QIcon> m_icons;
};
