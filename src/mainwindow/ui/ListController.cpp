/*
 * Drives the movie list: MovieTableView adds type-ahead search over one column, and ListController
 * builds the view over a MovieListModel, wires its header for sorting, column hiding and layout,
 * and tracks the selection. Row changes, model resets and selectMovie all restart one 60 ms
 * single-shot settle timer; only when it fires is the model told the selected row and
 * onCurrentChanged called, so a held arrow key passing many rows causes a single update. While a
 * sorted list is still loading, selectMovie records its choice so recordsLoaded can select it
 * again once the rows take the sort order. Column layouts travel between the header and XML
 * through columnStates and applyColumns.
 */
#include "mainwindow/ui/ListController.h"

#include "mainwindow/ListColumns.h"
#include "settings/Translation.h"

#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QMenu>
#include <cstdio>

namespace mainwindow {

MovieTableView::MovieTableView(QWidget *parent)
    : QTableView(parent)
{
    // The timer ends a type-ahead run: when no key comes for twice the platform's keyboard
    // interval, the typed text is dropped and an empty searchText tells listeners the search is
    // over.
    m_searchEnd.setSingleShot(true);
    connect(&m_searchEnd, &QTimer::timeout, this, [this] {
        m_typed.clear();
        Q_EMIT searchText(QString());
    });
}

// Each key extends m_typed and restarts the end timer, then the visible rows are scanned from the
// current row onward, wrapping round, for the first whose search-column text matches the typed
// text without regard to case.
void MovieTableView::keyboardSearch(const QString &search)
{
    if (!model() || search.isEmpty())
        return;
    m_typed += search;
    m_searchEnd.start(QApplication::keyboardInputInterval() * 2);
    Q_EMIT searchText(m_typed);
    // The scan needs cellText and visibleCount, so with a model of another type only the signal is
    // sent.
    auto *list = qobject_cast<MovieListModel *>(model());
    if (!list)
        return;
    list->waitForRecords(); // the search may pass every row: take the rest at once
    const int rows = list->visibleCount();
    // Starting at the current row, not after it, lets the row already chosen stay chosen while
    // more letters are typed; with no current index the scan starts at row 0.
    const int start = qMax(0, currentIndex().row());
    for (int k = 0; k < rows; ++k) {
        // With 10 rows and the current row 7, the rows are tried in the order 7, 8, 9, 0, 1, and
        // so on up to 6.
        const int row = (start + k) % rows;
        const QString text = list->cellText(row, m_searchColumn);
        // Only the shorter length is compared, so a cell that is a prefix of the typed text also
        // matches: typed "alien" matches a cell "Ali" (n = 3). An empty cell gives n = 0 and never
        // matches.
        const qsizetype n = qMin(text.size(), m_typed.size());
        if (n > 0 &&
            QStringView(text).left(n).compare(QStringView(m_typed).left(n), Qt::CaseInsensitive) == 0) {
            // The current column is kept, but never below 1, so a match never lands on column 0.
            setCurrentIndex(list->index(row, qMax(1, currentIndex().column())));
            scrollTo(currentIndex());
            return;
        }
    }
}

ListController::ListController(QWidget *parent)
    : QObject(parent)
    , m_view(new MovieTableView(parent))
    , m_model(new MovieListModel(this))
{
    m_view->setObjectName(QStringLiteral("VS"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setShowGrid(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height: the font's line height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 shows no sort arrow until showSortIndicator finds a sorted column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setHighlightSections(false);
    header->setDefaultSectionSize(kDefaultColumnWidth);
    header->setMinimumSectionSize(10);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Columns whose listColumn entry gives a width start at it; the others keep
    // kDefaultColumnWidth.
    for (int c = 0; c < kListColumnCount; ++c)
        if (listColumn(c).width > 0)
            header->resizeSection(c, listColumn(c).width);
    connect(header, &QHeaderView::sectionClicked, this, &ListController::headerClicked);
    connect(header, &QWidget::customContextMenuRequested, this, &ListController::headerMenu);

    m_settle.setSingleShot(true);
    m_settle.setInterval(60);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_model->setSelectedViewRow(selectedRow());
        if (onCurrentChanged)
            onCurrentChanged();
        // reportStartupTime does nothing until a row is selected, so calling it on each settle
        // catches the first movie shown.
        reportStartupTime();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_settle.start(); });
    // A reset replaces the rows, so a pending reselect no longer applies; the settle still runs so
    // the card follows the new selection, or none.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_reselect = false;
        m_settle.start();
    });
    connect(m_model, &MovieListModel::recordsLoaded, this, &ListController::recordsLoaded);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ListController::showSortIndicator);
}

void ListController::showSortIndicator()
{
    // While a sorted list is still loading, its rows stand in id order: the
    // arrow appears when the sort has been applied.
    const int column = m_model->isLoading() ? -1 : m_model->sortColumn();
    // Column 0 never gets an arrow: sortColumn 0 or -1, or a list still loading, all give -1.
    m_view->horizontalHeader()->setSortIndicator(column > 0 ? column : -1, m_model->sortOrder());
}

void ListController::recordsLoaded()
{
    showSortIndicator();
    // The rows have just taken the sort order; the selection stayed on its
    // movie. The first row (or the movie asked for) is chosen again when the
    // selection is still where selectMovie put it; a row the user chose
    // meanwhile stays chosen and in sight.
    if (!m_reselect)
        return;
    m_reselect = false;
    // An unchanged selected id means the selection is still where selectMovie put it: selecting
    // m_reselectId again finds its row in the sorted order, or row 0 for -1 and unknown ids.
    if (selectedId() == m_reselectShown)
        selectMovie(m_reselectId);
    else if (m_view->currentIndex().isValid())
        m_view->scrollTo(m_view->currentIndex());
}

void ListController::reportStartupTime()
{
    // ORVIK_STARTUP_TIMING=1: the time from the start of main (the program
    // keeps it in the application's "startMs" property) to the first movie
    // on screen, once, after the paint that shows it.
    static bool reported = false;
    // The static flag makes this run at most once per process, even if the settle timer fires
    // again.
    if (reported || selectedRow() < 0 || qEnvironmentVariable("ORVIK_STARTUP_TIMING") != QLatin1String("1"))
        return;
    reported = true;
    const QVariant start = QCoreApplication::instance()->property("startMs");
    if (!start.isValid())
        return;
    // The start value is captured by copy; the zero-delay timer lets the event loop handle what is
    // already queued before the time is taken.
    QTimer::singleShot(0, this, [start] {
        const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - start.toLongLong();
        fprintf(stderr, "startup: first movie shown after %lld ms\n", static_cast<long long>(elapsed));
        fflush(stderr);
    });
}

int ListController::selectedRow() const
{
    // With single selection at most one row is selected; the current index counts only when its
    // row is also selected, so a current row without a selection gives -1.
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.first().row();
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && m_view->selectionModel()->isRowSelected(current.row()) ? current.row() : -1;
}

qint64 ListController::selectedId() const
{
    return m_model->idAt(selectedRow());
}

void ListController::selectMovie(qint64 id)
{
    // An empty list has no row to choose; the settle timer still runs so the card and
    // onCurrentChanged reflect the empty selection.
    if (m_model->visibleCount() == 0) {
        m_settle.start();
        return;
    }
    // Unknown ids and -1 fall back to row 0.
    int row = id >= 0 ? m_model->viewRowOfId(id) : -1;
    if (row < 0)
        row = 0;
    const QModelIndex index = m_model->index(row, 1);
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    m_settle.start();
    // Example: the list is sorted by column 3 but still loading, so rows stand in id order;
    // selectMovie(42) selects 42's present row and stores m_reselectShown = 42. When the records
    // load and 42 is still selected, recordsLoaded calls selectMovie(42) again to find its sorted
    // row.
    m_reselect = m_model->isLoading() && m_model->sortColumn() > 0;
    m_reselectId = id;
    m_reselectShown = selectedId();
}

void ListController::setSort(int column, bool ascending)
{
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // The id is taken before the rows move, so the same movie is selected again afterwards.
    const qint64 id = selectedId();
    if (column > 0)
        m_model->sort(column, order);
    else
        m_model->setSortState(-1, Qt::AscendingOrder);
    showSortIndicator();
    if (id >= 0)
        selectMovie(id);
}

void ListController::headerClicked(int section)
{
    if (section == 0)
        return;
    bool ascending = true;
    // Clicking the sorted column flips its order (ascending becomes descending and back); any
    // other column starts ascending.
    if (section == m_model->sortColumn())
        ascending = m_model->sortOrder() != Qt::AscendingOrder;
    setSort(section, ascending);
}

void ListController::fillSortedMenu(QMenu *menu)
{
    menu->clear();
    auto *group = new QActionGroup(menu);
    QHeaderView *header = m_view->horizontalHeader();
    // Columns are listed in the header's visual order, leaving out column 0 and hidden columns.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column <= 0 || header->isSectionHidden(column))
            continue;
        QAction *item = menu->addAction(listColumnCaption(column));
        item->setCheckable(true);
        item->setChecked(column == m_model->sortColumn());
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, column] {
            // Choosing a column reverses the current direction.
            setSort(column, m_model->sortOrder() != Qt::AscendingOrder);
        });
    }
}

void ListController::headerMenu(const QPoint &pos)
{
    QMenu menu;
    QHeaderView *header = m_view->horizontalHeader();
    // Column 0 is left out, so it cannot be hidden from this menu.
    for (int c = 1; c < kListColumnCount; ++c) {
        QAction *item = menu.addAction(listColumnCaption(c));
        item->setCheckable(true);
        item->setChecked(!header->isSectionHidden(c));
        connect(item, &QAction::toggled, header, [header, c](bool on) { header->setSectionHidden(c, !on); });
    }
    // Returning to unsorted is offered only while the list is sorted by a column above 0.
    if (m_model->sortColumn() > 0) {
        menu.addSeparator();
        connect(menu.addAction(Tr("Unsorted Items")), &QAction::triggered, this,
                [this] { setSort(-1, true); });
    }
    menu.exec(header->mapToGlobal(pos));
}

std::vector<ColumnState> ListController::columnStates() const
{
    const QHeaderView *header = m_view->horizontalHeader();
    std::vector<ColumnState> states;
    // One entry per logical column, in column order; position is the column's visual index.
    states.resize(size_t(kListColumnCount));
    for (int c = 0; c < kListColumnCount; ++c) {
        ColumnState &s = states[size_t(c)];
        s.position = header->visualIndex(c);
        s.visible = !header->isSectionHidden(c);
        // A hidden section reports no width: keep the column's default.
        s.width = s.visible ? header->sectionSize(c)
                            : (listColumn(c).width > 0 ? listColumn(c).width : kDefaultColumnWidth);
    }
    return states;
}

void ListController::applyColumns(const std::vector<ColumnState> &columns)
{
    QHeaderView *header = m_view->horizontalHeader();
    // Positions in increasing order, so earlier moves do not disturb later ones.
    std::vector<int> byPosition(columns.size());
    for (size_t c = 0; c < columns.size(); ++c)
        byPosition[c] = int(c);
    std::stable_sort(byPosition.begin(), byPosition.end(),
                     [&](int a, int b) { return columns[size_t(a)].position < columns[size_t(b)].position; });
    for (int target = 0; target < int(byPosition.size()); ++target) {
        const int column = byPosition[size_t(target)];
        header->moveSection(header->visualIndex(column), target);
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        // A width of 0 or less leaves the section's current size; column 0's width is held between
        // 50 and 100 and it is never hidden.
        if (columns[c].width > 0)
            header->resizeSection(int(c), int(c) == 0 ? qBound(50, columns[c].width, 100) : columns[c].width);
        header->setSectionHidden(int(c), int(c) != 0 && !columns[c].visible);
    }
}

void ListController::restoreColumns(pugi::xml_node element)
{
    // The current layout is the starting point, which readColumnLayout then changes from the
    // element before it is applied.
    std::vector<ColumnState> states = columnStates();
    readColumnLayout(element, states);
    applyColumns(states);
}

void ListController::saveColumns(pugi::xml_node element) const
{
    writeColumnLayout(element, columnStates());
}

} // namespace mainwindow
