#include "editor/ui/DropValuesPage.h"

#include "editor/ui/CapitalizingEdit.h"
#include "settings/Translation.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDropValuesPage::TDropValuesPage(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    auto *label = new QLabel(Tr("Value:"), this);
    eDropDownEdit = new QLineEdit(this);
    eDropDownEdit->setObjectName(QStringLiteral("eDropDownEdit"));
    label->setBuddy(eDropDownEdit);
    TCapitalizingFilter::Install(eDropDownEdit);
    eDropDownList = new QListWidget(this);
    eDropDownList->setObjectName(QStringLiteral("eDropDownList"));
    eDropDownList->setContextMenuPolicy(Qt::ActionsContextMenu);
    aSort = new QAction(Tr("Sort"), eDropDownList);
    aClearAll = new QAction(Tr("Clear All"), eDropDownList);
    eDropDownList->addActions({ aSort, aClearAll });

    auto *buttons = new QVBoxLayout;
    const auto button = [&](QPushButton *&b, const char *text) {
        b = new QPushButton(Tr(text), this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(bAdd, "Add");
    button(bEdit, "Edit");
    button(bDelete, "Delete");
    button(bUp, "Up");
    button(bDown, "Down");
    buttons->addStretch();
    grid->addWidget(label, 0, 0);
    grid->addWidget(eDropDownEdit, 0, 1);
    grid->addWidget(eDropDownList, 1, 0, 1, 2);
    grid->addLayout(buttons, 0, 2, 2, 1);

    connect(eDropDownEdit, &QLineEdit::textChanged, this, &TDropValuesPage::UpdateButtons);
    connect(eDropDownEdit, &QLineEdit::returnPressed, this, &TDropValuesPage::AddValue);
    connect(bAdd, &QPushButton::clicked, this, &TDropValuesPage::AddValue);
    connect(eDropDownList, &QListWidget::currentRowChanged, this, &TDropValuesPage::RowClicked);
    connect(bEdit, &QPushButton::clicked, this, [this] {
        m_model.Edit(eDropDownEdit->text());
        Refill();
    });
    connect(bDelete, &QPushButton::clicked, this, [this] {
        m_model.Delete();
        Refill();
    });
    connect(bUp, &QPushButton::clicked, this, [this] {
        m_model.MoveUp();
        Refill();
    });
    connect(bDown, &QPushButton::clicked, this, [this] {
        m_model.MoveDown();
        Refill();
    });
    connect(aSort, &QAction::triggered, this, [this] {
        m_model.Sort();
        Refill();
    });
    connect(aClearAll, &QAction::triggered, this, [this] {
        m_model.Clear();
        Refill();
    });
    UpdateButtons();
}

void TDropValuesPage::SetValues(const QStringList &values)
{
    editor::TPictureValues rows;
    for (const QString &v : values)
        rows << editor::TPictureValue { v, -1 };
    m_model = editor::TDropValuesEditor(rows);
    Refill();
}

void TDropValuesPage::Refill()
{
    const QSignalBlocker block(eDropDownList);
    eDropDownList->clear();
    eDropDownList->addItems(m_model.Texts());
    eDropDownList->setCurrentRow(m_model.Current());
    UpdateButtons();
}

void TDropValuesPage::UpdateButtons()
{
    bAdd->setEnabled(editor::TDropValuesEditor::CanAdd(eDropDownEdit->text()));
    bEdit->setEnabled(m_model.CanEdit());
    bDelete->setEnabled(m_model.CanDelete());
    bUp->setEnabled(m_model.CanMoveUp());
    bDown->setEnabled(m_model.CanMoveDown());
}

void TDropValuesPage::AddValue()
{
    if (!m_model.Add(eDropDownEdit->text()))
        return;
    eDropDownEdit->clear();
    eDropDownEdit->setFocus();
    Refill();
}

void TDropValuesPage::RowClicked(int row)
{
    m_model.Select(row);
    if (m_model.Current() >= 0)
        eDropDownEdit->setText(m_model.Rows()[m_model.Current()].Text);
    UpdateButtons();
}
