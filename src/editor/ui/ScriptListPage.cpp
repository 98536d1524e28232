/*
 * Builds the page where scripts are moved from an available list (ListViewA) to an ordered
 * selected list (ListViewB), with the chosen script's modifiable fields at the right. The list
 * logic lives in the editor::TScriptSelection held in m_selection. The page passes it row indices,
 * and whenever it reports a change, the page rebuilds both trees from it through Refill. The field
 * list mirrors the current selected script, and its checks go back to m_selection only through
 * Save Field Selections. Both lists stay empty until SetScripts is called.
 */
#include "editor/ui/ScriptListPage.h"

#include "catalog/FieldCatalogue.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using editor::TScriptRow;

namespace {

QTreeWidget *MakeList(QWidget *parent, const char *name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    // The fifth column, with no header, holds the language. The path in column 2 is what the Open
    // Script Editor actions emit.
    list->setHeaderLabels({ Tr("Title"), Tr("Description"), Tr("Path"), Tr("Site"), QString() });
    // A right click shows the actions added to the tree itself.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    return list;
}

void Fill(QTreeWidget *list, const editor::TScriptRows &rows, int current)
{
    // The tree is rebuilt from scratch; a current index outside the rows, such as -1, leaves no
    // current item.
    list->clear();
    for (const TScriptRow &r : rows)
        new QTreeWidgetItem(list, { r.Title, r.Description, r.Path, r.Site, r.Language });
    if (current >= 0 && current < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(current));
}

int Row(const QTreeWidget *list)
{
    // Gives -1 when nothing is current, and the m_selection calls then receive -1 as the row.
    return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

} // namespace

TScriptListPage::TScriptListPage(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    ListViewA = MakeList(this, "ListViewA");
    ListViewB = MakeList(this, "ListViewB");
    auto *buttons = new QVBoxLayout;
    // The lambda takes the pointer by reference, so it writes the new button into the member. It
    // turns off auto-default, so Enter in the page does not press it.
    const auto button = [&](QPushButton *&b, const char *text) {
        b = new QPushButton(Tr(text), this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    buttons->addStretch();
    button(bAdd, "add");
    button(bRem, "rem");
    button(bUp, "up");
    button(bDn, "dn");
    buttons->addStretch();
    grid->addWidget(new QLabel(Tr("Available Scripts"), this), 0, 0);
    grid->addWidget(new QLabel(Tr("Selected Scripts"), this), 0, 2);
    grid->addWidget(ListViewA, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(ListViewB, 1, 2);
    UrlLabel = new QLabel(this);
    grid->addWidget(UrlLabel, 2, 0, 1, 3);
    grpFields = new QGroupBox(Tr("Modifiable fields"), this);
    auto *fieldsLayout = new QVBoxLayout(grpFields);
    lstLimitFields = new QListWidget(grpFields);
    lstLimitFields->setObjectName(QStringLiteral("lstLimitFields"));
    lstLimitFields->setContextMenuPolicy(Qt::ActionsContextMenu);
    bSaveFields = new QPushButton(Tr("Save Field Selections"), grpFields);
    bSaveFields->setAutoDefault(false);
    fieldsLayout->addWidget(lstLimitFields);
    fieldsLayout->addWidget(bSaveFields);
    grid->addWidget(grpFields, 0, 3, 3, 1);

    aOpenEditorA = new QAction(Tr("Open Script Editor"), ListViewA);
    aOpenEditorB = new QAction(Tr("Open Script Editor"), ListViewB);
    ListViewA->addAction(aOpenEditorA);
    ListViewB->addAction(aOpenEditorB);
    aCheckAll = new QAction(Tr("Check &All"), lstLimitFields);
    aCheckNone = new QAction(Tr("Check &None"), lstLimitFields);
    lstLimitFields->addActions({ aCheckAll, aCheckNone });

    setMinimumSize(760, 360);

    connect(bAdd, &QPushButton::clicked, this, &TScriptListPage::AddCurrent);
    connect(ListViewA, &QTreeWidget::itemDoubleClicked, this, &TScriptListPage::AddCurrent);
    connect(bRem, &QPushButton::clicked, this, &TScriptListPage::RemoveCurrent);
    connect(ListViewB, &QTreeWidget::itemDoubleClicked, this, &TScriptListPage::RemoveCurrent);
    connect(bUp, &QPushButton::clicked, this, [this] {
        const int row = Row(ListViewB);
        // MoveUp reports whether it moved. The refill then keeps the moved script current, so a
        // script at row 3 stays selected at row 2.
        if (m_selection.MoveUp(row))
            Refill(row - 1);
    });
    connect(bDn, &QPushButton::clicked, this, [this] {
        const int row = Row(ListViewB);
        if (m_selection.MoveDown(row))
            Refill(row + 1);
    });
    connect(ListViewA, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = Row(ListViewA);
        // The row indexes the tree that Fill built from the same rows, so it picks the matching
        // script.
        ShowSite(row >= 0 ? &m_selection.Available()[row] : nullptr);
    });
    connect(ListViewB, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = Row(ListViewB);
        ShowSite(row >= 0 ? &m_selection.Chosen()[row] : nullptr);
        // Rebuilding the fields for the new script drops any unsaved check changes.
        ShowFields();
    });
    connect(UrlLabel, &QLabel::linkActivated, this, [this](const QString &link) {
        OpenDocument(link);
        // Disabled once followed; ShowSite enables it again for the next script.
        UrlLabel->setEnabled(false);
    });
    for (auto [action, list] :
         { std::pair { aOpenEditorA, ListViewA }, std::pair { aOpenEditorB, ListViewB } })
        connect(action, &QAction::triggered, this, [this, list = list] {
            // Column 2 holds the script's path.
            if (list->currentItem())
                Q_EMIT OpenScriptEditor(list->currentItem()->text(2));
        });
    connect(lstLimitFields, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // ShowFields sets check states while building items, which emits itemChanged; m_filling
        // stops that from coloring items and enabling Save.
        if (m_filling)
            return;
        // Unchecked fields turn dark green, as ShowFields draws them.
        item->setForeground(item->checkState() == Qt::Checked ? palette().text() : QBrush(Qt::darkGreen));
        bSaveFields->setEnabled(true);
    });
    connect(bSaveFields, &QPushButton::clicked, this, [this] {
        // The unchecked ids are stored as excluded. With three fields and only the second
        // unchecked, the list is that field's id alone.
        QList<int> excluded;
        for (int i = 0; i < lstLimitFields->count(); ++i)
            if (lstLimitFields->item(i)->checkState() != Qt::Checked)
                excluded << lstLimitFields->item(i)->data(Qt::UserRole).toInt();
        // A change of script rebuilds the fields and disables this button, so the current row is
        // always the script whose fields are shown.
        m_selection.SetExcluded(Row(ListViewB), excluded);
        bSaveFields->setEnabled(false);
    });
    connect(aCheckAll, &QAction::triggered, this, [this] { CheckAll(true); });
    connect(aCheckNone, &QAction::triggered, this, [this] { CheckAll(false); });
    ShowFields();
}

void TScriptListPage::SetScripts(const editor::TScriptRows &available, const editor::TScriptRows &chosen)
{
    // The whole selection is replaced, and -1 leaves no selected script current.
    m_selection = editor::TScriptSelection(available, chosen);
    Refill(-1);
}

void TScriptListPage::Refill(int chosenCurrent)
{
    // m_selection decides which available script stays current.
    Fill(ListViewA, m_selection.Available(), m_selection.AvailableCurrent());
    Fill(ListViewB, m_selection.Chosen(), chosenCurrent);
    ShowFields();
}

void TScriptListPage::AddCurrent()
{
    // Add returns a translatable warning text on refusal and null on success; nothing changes on
    // refusal.
    if (const char *warning = m_selection.Add(Row(ListViewA))) {
        MessageBox::Warning(this, Tr(warning));
        return;
    }
    // Row(ListViewB) is read before the refill, so the same row index stays current.
    Refill(Row(ListViewB));
}

void TScriptListPage::RemoveCurrent()
{
    // Nothing is refilled when Remove reports no change, for example with no current row.
    if (m_selection.Remove(Row(ListViewB)))
        Refill(-1);
}

void TScriptListPage::ShowSite(const TScriptRow *row)
{
    const QString site = row ? row->Site : QString();
    UrlLabel->setText(
        site.isEmpty()
            ? QString()
            : QStringLiteral("<a href=\"%1\">%2</a>").arg(site.toHtmlEscaped(), site.toHtmlEscaped()));
    UrlLabel->setToolTip(row ? row->Description : QString());
    // Re-enabled because following a link disables the label.
    UrlLabel->setEnabled(true);
}

void TScriptListPage::ShowFields()
{
    m_filling = true;
    lstLimitFields->clear();
    const int row = Row(ListViewB);
    if (row >= 0) {
        // The excluded ids of the current selected script; every modifiable field not among them
        // starts checked.
        const QList<int> &excluded = m_selection.Chosen()[row].Excluded;
        for (int id : editor::ModifiableFieldIds()) {
            auto *item = new QListWidgetItem(catalog::FieldCaption(id), lstLimitFields);
            item->setData(Qt::UserRole, id);
            const bool on = !excluded.contains(id);
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            if (!on)
                item->setForeground(QBrush(Qt::darkGreen));
        }
    }
    // With no current selected script the group is empty and disabled.
    grpFields->setEnabled(row >= 0);
    bSaveFields->setEnabled(false);
    m_filling = false;
}

void TScriptListPage::CheckAll(bool on)
{
    // Each change emits itemChanged outside ShowFields, so colors update and Save becomes enabled.
    for (int i = 0; i < lstLimitFields->count(); ++i)
        lstLimitFields->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
