#pragma once

#include "settings/ToolList.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// Edits one tool's title, program and parameters in a window of the
// caller's (the entry dialog's tool page); true on OK.
using ToolPropertiesEditor = std::function<bool(QWidget *owner, TTool &tool, ToolKind kind)>;

// The tool options window: the titles of a tool list with Add, Edit,
// Delete, Up and Down. Every change is made on the list at once; Close is
// the only way out.
class TToolOptionsf : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1011;

    TToolOptionsf(QWidget *owner, TRecordList &list, ToolKind kind, ToolPropertiesEditor editor);

    // Shows the window modally on the list.
    static void Run(QWidget *owner, TRecordList &list, ToolKind kind, ToolPropertiesEditor editor);

    void Add();
    void Edit();
    void Delete();
    void MoveUp();
    void MoveDown();

    QListWidget *lbTools = nullptr;
    QPushButton *bAdd = nullptr;
    QPushButton *bEdit = nullptr;
    QPushButton *bDelete = nullptr;
    QToolButton *bUp = nullptr;
    QToolButton *bDown = nullptr;
    QPushButton *bClose = nullptr;
    QLabel *imgProgram = nullptr;

private:
    void Fill();
    void UpdateState();
    void Swap(int a, int b);

    TRecordList &m_list;
    ToolKind m_kind;
    ToolPropertiesEditor m_editor;
};
