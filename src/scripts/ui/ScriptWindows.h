#pragma once

#include "scripts/PickTree.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The memo window: a caption and a text to read or edit.
class TMemoWin : public QDialog
{
    Q_OBJECT
public:
    explicit TMemoWin(QWidget *parent = nullptr);
    // True on OK, with the edited text in `value`.
    bool Execute(const QString &caption, QString &value, bool readOnly = false);
    QPlainTextEdit *Memo;
};

// Movie selection: headings and items; OK on an item, "Find more", Cancel,
// "View Page" on an item.
class TPickTreeWin : public QDialog
{
    Q_OBJECT
public:
    explicit TPickTreeWin(QWidget *parent = nullptr);
    // 0 Cancel, 1 OK (address set), 2 Find more.
    int Execute(const QString &title, const scripts::TPickTree &tree, QString &address);

    QTreeWidget *Tree;
    QPushButton *btnOK, *btnMore, *btnCancel, *btnView;

private:
    void updateButtons();
    QString currentAddress() const;
    int m_code = 0;
};

// Text selection: the lines (first 128 characters) above a pane with the
// chosen text.
class TPickListWin : public QDialog
{
    Q_OBJECT
public:
    explicit TPickListWin(QWidget *parent = nullptr);
    // The index chosen; -1 for Cancel.
    int Execute(const QString &welcome, const QStringList &texts);

    QListWidget *List;
    QPlainTextEdit *Pane;
    QPushButton *btnOK;

private:
    QStringList m_texts;
};

// Opens an address from a script in the browser, only when http or https.
void OpenWebAddress(const QString &address);
