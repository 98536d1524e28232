/*
 * Builds the page that edits one drop-down list's values: a value field, the list, a column of
 * command buttons and, with pictures, a picture box and a link to the program's Toolbars folder.
 * The values and the current row live in a TDropValuesEditor model. Every command calls the model
 * and then Refill, which rebuilds the list from the model's rows and current index and sets the
 * buttons' enabled state. Clicking a row copies its text and picture into the field and picture
 * box; Add and Edit then take their input from there.
 */
#include "editor/ui/DropValuesPage.h"

#include "editor/ui/CapitalizingEdit.h"
#include "settings/AppInfo.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TDropValuesPage::TDropValuesPage(QWidget *parent, bool pictures)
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
    aSort = new QAction(Tr("Sort"), eDropDownList);
    aClearAll = new QAction(Tr("Clear All"), eDropDownList);
    // The Sort and Clear All actions are always created, but only this branch makes them reachable
    // through the list's context menu.
    if (!pictures) {
        eDropDownList->setContextMenuPolicy(Qt::ActionsContextMenu);
        eDropDownList->addActions({ aSort, aClearAll });
    }

    auto *buttons = new QVBoxLayout;
    const auto button = [&](QPushButton *&b, const char *text) {
        b = new QPushButton(Tr(text), this);
        // With autoDefault off, the buttons do not become the dialog's default button and do not
        // take Enter.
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
    if (pictures) {
        cbExDrops = new QComboBox(this);
        cbExDrops->setObjectName(QStringLiteral("cbExDrops"));
        grid->addWidget(cbExDrops, 0, 3);
        lbIconFolder = new QLabel(
            QStringLiteral("<a href=\"#\">%1</a>").arg(Tr("Open Icon Directory").toHtmlEscaped()), this);
        grid->addWidget(lbIconFolder, 2, 0, 1, 3);
        connect(lbIconFolder, &QLabel::linkActivated, this, [] {
            OpenDocument(
                QUrl::fromLocalFile(QDir(AppFolder()).filePath(QStringLiteral("Toolbars"))).toString());
        });
        connect(cbExDrops, &QComboBox::activated, this, &TDropValuesPage::PictureChosen);
        // With no icons the box holds only " -1 ", so ChosenPicture gives -1 until SetPictures
        // brings icons.
        SetPictures({});
    }

    connect(eDropDownEdit, &QLineEdit::textChanged, this, &TDropValuesPage::UpdateButtons);
    // Enter with a value adds it; it must not reach the dialog's OK button.
    eDropDownEdit->installEventFilter(this);
    connect(bAdd, &QPushButton::clicked, this, &TDropValuesPage::AddValue);
    connect(eDropDownList, &QListWidget::currentRowChanged, this, &TDropValuesPage::RowClicked);
    connect(bEdit, &QPushButton::clicked, this, [this] {
        m_model.Edit(eDropDownEdit->text(), ChosenPicture());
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
    SetRows(rows);
}

void TDropValuesPage::SetRows(const editor::TPictureValues &rows)
{
    // The whole model is replaced, so any earlier selection and edits are dropped.
    m_model = editor::TDropValuesEditor(rows);
    Refill();
}

void TDropValuesPage::SetPictures(const QList<QIcon> &icons)
{
    m_icons = icons;
    if (cbExDrops) {
        cbExDrops->clear();
        // Box index 0 means no picture and index n + 1 is icon n. ChosenPicture and RowClicked
        // shift by one to match.
        cbExDrops->addItem(QStringLiteral(" -1 "));
        for (int i = 0; i < int(icons.size()); ++i)
            cbExDrops->addItem(icons[i], QStringLiteral(" %1 ").arg(i));
    }
    Refill();
}

int TDropValuesPage::ChosenPicture() const
{
    // Example: box index 3 gives picture 2. Index -1 (nothing chosen) is raised to 0 and gives -1,
    // and without a box the picture is always -1.
    return cbExDrops ? std::max(cbExDrops->currentIndex(), 0) - 1 : -1;
}

void TDropValuesPage::PictureChosen(int)
{
    // Choosing a picture applies it to the current row at once, without pressing Edit.
    m_model.SetPicture(ChosenPicture());
    Refill();
}

void TDropValuesPage::Refill()
{
    // Signals are blocked so that clearing and refilling the list does not reach RowClicked, which
    // would overwrite the value field.
    const QSignalBlocker block(eDropDownList);
    eDropDownList->clear();
    for (const editor::TPictureValue &row : m_model.Rows()) {
        auto *item = new QListWidgetItem(row.Text, eDropDownList);
        // A picture number outside the icon list shows no icon and the row keeps its number.
        if (cbExDrops && row.Picture >= 0 && row.Picture < int(m_icons.size()))
            item->setIcon(m_icons[row.Picture]);
    }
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
    // If the model refuses the text, the field keeps it and the list stays as it is.
    if (!m_model.Add(eDropDownEdit->text(), ChosenPicture()))
        return;
    eDropDownEdit->clear();
    eDropDownEdit->setFocus();
    Refill();
}

void TDropValuesPage::RowClicked(int row)
{
    m_model.Select(row);
    // With no current row, the field and picture box keep what they show.
    if (m_model.Current() >= 0) {
        const editor::TPictureValue &value = m_model.Rows()[m_model.Current()];
        eDropDownEdit->setText(value.Text);
        if (cbExDrops)
            cbExDrops->setCurrentIndex(
                value.Picture >= 0 && value.Picture + 1 < cbExDrops->count() ? value.Picture + 1 : 0);
    }
    UpdateButtons();
}

bool TDropValuesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == eDropDownEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is taken only when the text can be added; otherwise it passes on, for example to
        // the dialog's default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            editor::TDropValuesEditor::CanAdd(eDropDownEdit->text())) {
            AddValue();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
