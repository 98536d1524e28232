/*
 * Builds a fixed-size modal dialog that shows the titles of a tool list, held by reference, and
 * edits that list in place. Add and Edit go through the caller's editor callback, Delete asks for
 * confirmation, and Up and Down swap neighbours. The rows of the list widget match the list's
 * indices one to one, so each handler changes the list entry and its row together. It then calls
 * UpdateState, which enables the buttons and shows the selected tool's program icon. Close only
 * accepts, because the list already holds every change.
 */
#include "settings/ui/ToolOptionsWin.h"

#include "settings/ShellHelpers.h"
#include "settings/ToolIcons.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TToolOptionsf::TToolOptionsf(QWidget *owner, TRecordList &list, ToolKind kind, ToolPropertiesEditor editor)
    : QDialog(owner)
    , m_list(list)
    , m_kind(kind)
    , m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("ToolOptionsf"));
    setWindowTitle(Tr("Tool Options"));
    lbTools = new QListWidget(this);
    bAdd = new QPushButton(Tr("Add"), this);
    bEdit = new QPushButton(Tr("Edit"), this);
    bDelete = new QPushButton(Tr("Delete"), this);
    bUp = new QToolButton(this);
    bUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    bUp->setToolTip(Tr("Move Up"));
    bDown = new QToolButton(this);
    bDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bDown->setToolTip(Tr("Move Down"));
    bClose = new QPushButton(Tr("Close"), this);
    imgProgram = new QLabel(this);
    imgProgram->setFixedSize(32, 32);
    // With auto-default off on these buttons, Enter triggers Close, the single default button.
    for (QPushButton *b : { bAdd, bEdit, bDelete, bClose })
        b->setAutoDefault(false);
    bClose->setDefault(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bAdd);
    buttons->addWidget(bEdit);
    buttons->addWidget(bDelete);
    auto *moves = new QHBoxLayout;
    moves->addWidget(bUp);
    moves->addWidget(bDown);
    moves->addStretch();
    buttons->addLayout(moves);
    buttons->addWidget(imgProgram, 0, Qt::AlignHCenter);
    buttons->addStretch();
    buttons->addWidget(bClose);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lbTools, 1);
    layout->addLayout(buttons);
    setFixedSize(314, 320);

    connect(bAdd, &QPushButton::clicked, this, &TToolOptionsf::Add);
    connect(bEdit, &QPushButton::clicked, this, &TToolOptionsf::Edit);
    connect(lbTools, &QListWidget::itemDoubleClicked, this, &TToolOptionsf::Edit);
    connect(bDelete, &QPushButton::clicked, this, &TToolOptionsf::Delete);
    connect(bUp, &QToolButton::clicked, this, &TToolOptionsf::MoveUp);
    connect(bDown, &QToolButton::clicked, this, &TToolOptionsf::MoveDown);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(lbTools, &QListWidget::currentRowChanged, this, &TToolOptionsf::UpdateState);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { ShowHelpTopic(kHelpContext); });
    // Fill runs after the signals are connected, so the row it selects also reaches UpdateState
    // through currentRowChanged.
    Fill();
}

void TToolOptionsf::Run(QWidget *owner, TRecordList &list, ToolKind kind, ToolPropertiesEditor editor)
{
    // The dialog lives on the stack; exec blocks until Close, and all edits have gone to the
    // caller's list by then.
    TToolOptionsf window(owner, list, kind, std::move(editor));
    window.exec();
}

void TToolOptionsf::Fill()
{
    lbTools->clear();
    for (const TTool &tool : m_list)
        lbTools->addItem(tool.Title);
    // The first tool is selected when there is one, otherwise nothing is.
    lbTools->setCurrentRow(m_list.isEmpty() ? -1 : 0);
    // Called directly as well, so the buttons are set even when no row change is signalled.
    UpdateState();
}

void TToolOptionsf::UpdateState()
{
    const int row = lbTools->currentRow();
    // A row counts as selected only inside the list, e.g. row -1 on an empty list disables Edit,
    // Delete, Up and Down.
    const bool selected = row >= 0 && row < m_list.size();
    const bool several = m_list.size() > 1;
    bEdit->setEnabled(selected);
    bDelete->setEnabled(selected);
    bUp->setEnabled(selected && several && row > 0);
    // With 3 tools and row 2 selected, Up is enabled and Down is not, because 2 == 3 - 1.
    bDown->setEnabled(selected && several && row < m_list.size() - 1);
    const QIcon icon = selected ? ToolProgramIcon(m_list.at(row).Path, true) : QIcon();
    // A null icon clears the label instead of showing an empty pixmap.
    imgProgram->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

void TToolOptionsf::Add()
{
    // The limit is checked before the editor opens, so nothing is typed in that could not be kept.
    if (m_list.size() >= kMaxTools) {
        MessageBox::Warning(this, Tr("Sorry, Maximum list record 20"));
        return;
    }
    TTool tool;
    // With no editor, or when the user cancels it, the list stays unchanged.
    if (!m_editor || !m_editor(this, tool, m_kind))
        return;
    m_list.append(tool);
    lbTools->addItem(tool.Title);
    // The new tool is appended, so it is selected as the last row.
    lbTools->setCurrentRow(static_cast<int>(m_list.size()) - 1);
    UpdateState();
}

void TToolOptionsf::Edit()
{
    const int row = lbTools->currentRow();
    if (row < 0 || row >= m_list.size() || !m_editor)
        return;
    // The editor works on a copy, so cancelling leaves the stored tool as it was.
    TTool tool = m_list.at(row);
    if (!m_editor(this, tool, m_kind))
        return;
    m_list[row] = tool;
    lbTools->item(row)->setText(tool.Title);
    UpdateState();
}

void TToolOptionsf::Delete()
{
    const int row = lbTools->currentRow();
    if (row < 0 || row >= m_list.size() || !MessageBox::ConfirmDelete(this))
        return;
    m_list.removeAt(row);
    // takeItem only detaches the row from the list widget; delete frees it.
    delete lbTools->takeItem(row);
    UpdateState();
}

void TToolOptionsf::Swap(int a, int b)
{
    // Both list entries and both row texts are swapped, and the selection follows the moved tool
    // to row b.
    m_list.swapItemsAt(a, b);
    lbTools->item(a)->setText(m_list.at(a).Title);
    lbTools->item(b)->setText(m_list.at(b).Title);
    lbTools->setCurrentRow(b);
    UpdateState();
}

void TToolOptionsf::MoveUp()
{
    const int row = lbTools->currentRow();
    // Checked again here because these methods are public and do not depend on the buttons'
    // enabled state; row 0 has nothing above it.
    if (row > 0 && row < m_list.size())
        Swap(row, row - 1);
}

void TToolOptionsf::MoveDown()
{
    const int row = lbTools->currentRow();
    // With 3 tools, row 2 fails 2 < 2 and so cannot move down.
    if (row >= 0 && row < m_list.size() - 1)
        Swap(row, row + 1);
}
