/*
 * A list page for multi-value fields: a header-less, striped tree with Add, Edit, Delete and
 * optional Up and Down buttons beside it, and three kinds built on it for the cast, the
 * soundtracks and the links. Each kind turns its rows into one text and back with the editor's
 * Format and Parse functions (Text and SetText). Each kind also opens an entry dialog page to add
 * or edit one row; for the cast and the soundtracks the same page can rewrite the whole list.
 * Every change made by the user goes through MarkChanged, which sets the changed flag, refreshes
 * the buttons and emits Changed, while SetRows loads rows without marking them.
 */
#include "editor/ui/MovieListTab.h"

#include "editor/EditorTexts.h"
#include "editor/EntryPages.h"
#include "editor/MultiValue.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace editor;

namespace {

// Even rows, counted from 0, on light grey; odd rows on the window colour.
class TStripeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rows 0, 2, 4 and so on get the even colour; odd rows keep the default background.
        if (index.row() % 2 == 0)
            option->backgroundBrush = kEvenRowColor;
    }
};

} // namespace

TMovieListTab::TMovieListTab(int columns, bool upDown, bool confirmDelete, QWidget *parent)
    : QWidget(parent)
    , m_list(new QTreeWidget(this))
    , m_columns(columns)
    , m_confirmDelete(confirmDelete)
{
    m_list->setColumnCount(columns);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemDelegate(new TStripeDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With one column, that single column stretches over the whole width.
    m_list->header()->setStretchLastSection(true);
    // Two columns: the first as wide as its texts (a fixed 100 pixels cut
    // names and addresses), the second takes the rest.
    if (columns > 1)
        m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    // The layout is kept so AddButton can insert buttons later.
    auto *buttons = m_buttons = new QVBoxLayout;
    bAdd = new QPushButton(Tr("Add"), this);
    bEdit = new QPushButton(Tr("Edit"), this);
    bDelete = new QPushButton(Tr("Delete"), this);
    for (QPushButton *b : { bAdd, bEdit, bDelete })
        buttons->addWidget(b);
    // Without Up and Down, UpdateButtons tests bUp before touching either button.
    if (upDown) {
        bUp = new QPushButton(Tr("Up"), this);
        bDown = new QPushButton(Tr("Down"), this);
        buttons->addWidget(bUp);
        buttons->addWidget(bDown);
        connect(bUp, &QPushButton::clicked, this, &TMovieListTab::MoveUp);
        connect(bDown, &QPushButton::clicked, this, &TMovieListTab::MoveDown);
    }
    // AddButton relies on this stretch staying the last item in the layout.
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(bAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(bEdit, &QPushButton::clicked, this, [this] { Edit(); });
    connect(bDelete, &QPushButton::clicked, this, &TMovieListTab::Delete);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TMovieListTab::UpdateButtons);
    // Nothing is selected at the start, so Edit and Delete begin disabled.
    UpdateButtons();
}

void TMovieListTab::SetRows(const QList<QStringList> &rows)
{
    m_list->clear();
    for (const QStringList &texts : rows) {
        auto *item = new QTreeWidgetItem(m_list, texts);
        if (m_columns > 1)
            item->setToolTip(0, texts.value(1));
    }
    UpdateButtons();
}

QList<QStringList> TMovieListTab::Rows() const
{
    QList<QStringList> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QStringList texts;
        // Each row yields m_columns texts; missing cells read as empty.
        for (int c = 0; c < m_columns; ++c)
            texts << m_list->topLevelItem(i)->text(c);
        rows << texts;
    }
    return rows;
}

void TMovieListTab::AppendRow(const QStringList &texts)
{
    auto *item = new QTreeWidgetItem(m_list, texts);
    if (m_columns > 1)
        item->setToolTip(0, texts.value(1));
    // The new row becomes the current item and the only selection, so Edit and Delete act on it.
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
}

void TMovieListTab::AddButton(QPushButton *button)
{
    // Below the other commands, above the stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
}

QTreeWidgetItem *TMovieListTab::Selected() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    QTreeWidgetItem *current = m_list->currentItem();
    // With several rows selected, the current row wins if it is among them; otherwise the first
    // selected row is used.
    return current && current->isSelected() ? current : selected.first();
}

void TMovieListTab::MarkChanged()
{
    m_changed = true;
    UpdateButtons();
    Q_EMIT Changed();
}

void TMovieListTab::UpdateButtons()
{
    QTreeWidgetItem *item = Selected();
    const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
    // Edit and Delete need a selection, Up needs a row above 0, and Down needs a row before the
    // last. For example, with 3 rows and row 2 selected, Up is enabled and Down is disabled.
    bEdit->setEnabled(item);
    bDelete->setEnabled(item);
    if (bUp) {
        bUp->setEnabled(item && row > 0);
        bDown->setEnabled(item && row < m_list->topLevelItemCount() - 1);
    }
}

void TMovieListTab::Delete()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // A confirmation is asked only when confirmDelete is set: the cast tab asks, the links tab
    // does not.
    if (selected.isEmpty() || (m_confirmDelete && !MessageBox::ConfirmDelete(this)))
        return;
    qDeleteAll(selected);
    MarkChanged();
}

bool TMovieListTab::ConfirmRemoveAll()
{
    // Replacing the rows by nothing is a deletion: asked like one.
    return m_list->topLevelItemCount() == 0 ||
        MessageBox::Confirm(this,
                            Tr("The text holds no entries. Remove all %1 rows of the list?")
                                .arg(m_list->topLevelItemCount()));
}

void TMovieListTab::Move(int step)
{
    QTreeWidgetItem *item = Selected();
    if (!item)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    const int target = row + step;
    // Moving beyond either end, such as Up on the first row, does nothing and marks nothing.
    if (target < 0 || target >= m_list->topLevelItemCount())
        return;
    // The same item object is taken out and reinserted, and the selection is reset to just that
    // row.
    m_list->takeTopLevelItem(row);
    m_list->insertTopLevelItem(target, item);
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
    MarkChanged();
}

// Cast

QString TCastTab::Text() const
{
    TCastList entries;
    for (const QStringList &row : Rows())
        entries << TCastEntry { row.value(0), row.value(1) };
    return FormatCast(entries);
}

void TCastTab::SetText(const QString &text)
{
    QList<QStringList> rows;
    for (const TCastEntry &e : ParseCast(text))
        rows << QStringList { e.Actor, e.Character };
    SetRows(rows);
}

// Two columns, with Up and Down buttons and a confirmed delete.
TCastTab::TCastTab(QWidget *parent)
    : TMovieListTab(2, true, true, parent)
{
    bSearch = new QPushButton(Tr("Search"), this);
    bSearch->setObjectName(QStringLiteral("bSearch"));
    // Below the other commands, above the stretch.
    AddButton(bSearch);
    connect(bSearch, &QPushButton::clicked, this, &TCastTab::Search);
    // Search is enabled only while a row is selected.
    connect(List(), &QTreeWidget::itemSelectionChanged, this, [this] { bSearch->setEnabled(Selected()); });
    bSearch->setEnabled(false);
}

void TCastTab::Search()
{
    QTreeWidgetItem *item = Selected();
    if (!item)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The address is built from the stored site and the actor in column 0.
    OpenDocument(CastSearchAddress(m_site, item->text(0)));
    QApplication::restoreOverrideCursor();
}

void TCastTab::Open(bool edit)
{
    QTreeWidgetItem *item = Selected();
    if (edit && !item)
        return;
    TCustomWin dialog(this, int(EntryPage::Cast), edit ? Tr("Edit Actor") : Tr("Add Cast"));
    if (edit) {
        dialog.eActor->setText(item->text(0));
        dialog.eCharacter->setText(item->text(1));
    }
    // "Multi" edits the whole list, so it starts from the rows there are.
    dialog.mCast->setPlainText(Text());
    if (!RunEntryDialog(dialog))
        return;
    // Single entries are trimmed before they are stored.
    const QString actor = dialog.eActor->text().trimmed();
    const QString character = dialog.eCharacter->text().trimmed();
    if (dialog.IsMulti()) {
        const QString text = dialog.mCast->toPlainText();
        // When the text parses to no entries and the removal is refused, the list stays unchanged.
        if (ParseCast(text).isEmpty() && !ConfirmRemoveAll())
            return;
        SetText(text);
    } else if (edit) {
        item->setText(0, actor);
        item->setText(1, character);
    } else {
        AppendRow({ actor, character });
    }
    // The list is marked changed after any accepted dialog, even when the text is the same.
    MarkChanged();
}

// Soundtracks

QString TSoundtrackTab::Text() const
{
    QStringList entries;
    for (const QStringList &row : Rows())
        entries << row.value(0);
    return FormatSoundtracks(entries);
}

void TSoundtrackTab::SetText(const QString &text)
{
    QList<QStringList> rows;
    for (const QString &line : ParseSoundtracks(text))
        rows << QStringList { line };
    SetRows(rows);
}

void TSoundtrackTab::Open(bool edit)
{
    QTreeWidgetItem *item = Selected();
    if (edit && !item)
        return;
    TCustomWin dialog(this, int(EntryPage::Soundtrack), edit ? Tr("Edit Soundtrack") : Tr("Add Soundtrack"));
    // The artist box holds the row's single text.
    if (edit)
        dialog.eArtist->setText(item->text(0));
    // "Multi" edits the whole list, so it starts from the rows there are.
    QStringList lines;
    for (const QStringList &row : Rows())
        lines << row.value(0);
    dialog.mSoundTrack->setPlainText(lines.join(u'\n'));
    if (!RunEntryDialog(dialog))
        return;
    if (dialog.IsMulti()) {
        const QString text = dialog.mSoundTrack->toPlainText();
        const QStringList entries = ParseSoundtracks(text);
        // An empty list also counts as none, because all_of is true for no entries.
        const bool none = std::all_of(entries.begin(), entries.end(),
                                      [](const QString &e) { return e.trimmed().isEmpty(); });
        if (none && !ConfirmRemoveAll())
            return;
        SetText(text);
    } else if (edit)
        item->setText(0, dialog.eArtist->text());
    else
        AppendRow({ dialog.eArtist->text() });
    MarkChanged();
}

// Links

TLinksTab::TLinksTab(QWidget *parent)
    : TMovieListTab(2, false, false, parent)
{
    // Two columns, with no Up or Down buttons and a delete that asks no confirmation.
    bAdd->setText(Tr("Add Url"));
}

QString TLinksTab::Text() const
{
    TLinkList entries;
    for (const QStringList &row : Rows())
        entries << TLinkEntry { row.value(0), row.value(1) };
    return FormatLinks(entries);
}

void TLinksTab::SetText(const QString &text)
{
    QList<QStringList> rows;
    for (const TLinkEntry &e : ParseLinks(text))
        rows << QStringList { e.Address, e.Description };
    SetRows(rows);
}

void TLinksTab::Open(bool edit)
{
    QTreeWidgetItem *item = Selected();
    if (edit && !item)
        return;
    TCustomWin dialog(this, int(EntryPage::Url), edit ? Tr("Edit Url") : Tr("Add Url"));
    if (edit) {
        dialog.eUrl->setText(item->text(0));
        dialog.eDescription->setText(item->text(1));
    }
    if (!RunEntryDialog(dialog))
        return;
    const QStringList texts { dialog.eUrl->text(), dialog.eDescription->text() };
    if (edit) {
        item->setText(0, texts.at(0));
        item->setText(1, texts.at(1));
        // When a row is edited, its tooltip is refreshed here; new rows get theirs in AppendRow.
        item->setToolTip(0, texts.at(1));
    } else {
        AppendRow(texts);
    }
    MarkChanged();
}
