/*
 * Serves the movie list as a Qt table model over a vector of records that is never reordered
 * itself. Instead, m_list holds record indices in display order, m_hidden and m_checked hold one
 * flag per record index, and m_visible is m_list without the hidden records, so view row r shows
 * record m_visible[r]. Records arrive either at once or from a background loader. While the loader
 * exists, rows are read on demand in blocks and kept in m_pending. Any edit, text search or
 * finished load first takes all records, so the index lists then refer to m_records. Sort keys in
 * m_sort are kept in step with appends, changes and removals.
 */
#include "mainwindow/MovieListModel.h"

#include "catalog/FieldCatalogue.h"
#include "mainwindow/ListColumns.h"
#include "settings/OleDate.h"

#include <QDate>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace mainwindow {

using namespace catalog;

// Negative values name system colours by their low byte, and the three handled ones map to fixed
// colours. Any other value is read with red in the lowest byte, then green, then blue. Example:
// 0x0080FF gives red 0xFF, green 0x80 and blue 0x00.
QColor colorFromSetting(int value)
{
    if (value < 0) {
        switch (value & 0xFF) {
        case 13:
            return QColor(0x33, 0x99, 0xFF); // highlight
        case 14:
            return Qt::white; // highlight text
        case 12:
            return QColor(0xAB, 0xAB, 0xAB); // application workspace
        default:
            return Qt::black; // window text and the rest
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Text search runs only over these fields. Year, rating, votes and entry date are left out, so a
// text search on them hides every row.
bool isQuickFindTextField(int id)
{
    static const FieldSet fields {
        fMedia_Label,     fMedia_format,   fMedia,        fOriginal_Title, fTranslated_Title,
        fDirector,        fWriter,         fRelease_Date, fGenre,          fPlot_Original,
        fPlot_Translated, fCast,           fRunning_Time, fCountry,        fLanguage,
        fOriginal_Music,  fCinematography, fWebsite,      fPicture,        fRelease_Group,
        fRelease_Type,    fSubtitles,      fDub,          fSource,         fTag
    };
    return fields.contains(id);
}

MovieListModel::MovieListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

MovieListModel::~MovieListModel()
{
    m_loader.reset(); // stops the background read before the model goes
}

// Replaces the whole list inside one model reset. Any loader and its background order are dropped
// first, so no pending rows or presort survive. Every row becomes visible and unchecked, and the
// current sort column, if any, is applied again before the visible rows are built.
void MovieListModel::setRecords(std::vector<TMovieRec> records)
{
    beginResetModel();
    m_loader.reset();
    m_presort.reset();
    dropSortKeys();
    m_pending.clear();
    m_records = std::move(records);
    resetRows(m_records.size());
    for (TMovieRec &rec : m_records)
        computeIcon(rec);
    if (m_sortColumn > 0)
        sortOrderOnly();
    rebuildVisible();
    endResetModel();
    Q_EMIT checksChanged();
}

// Lays the rows out in record order (0, 1, 2, ...) and clears the hidden and checked flags and the
// selection. m_visible is left for rebuildVisible.
void MovieListModel::resetRows(size_t count)
{
    m_list.resize(count);
    std::iota(m_list.begin(), m_list.end(), 0);
    m_hidden.assign(count, 0);
    m_checked.assign(count, 0);
    m_selectedRecord = -1;
}

// With no file path, or inside an open transaction, the records are read on this thread at once.
// Otherwise the list gets one row per id straight away and the rows fill in as they are asked for.
// A list with fewer ids than backgroundFrom takes its records at once: for example, backgroundFrom
// 500 with 120 ids. A negative backgroundFrom counts as 0, so every list then stays in the
// background.
void MovieListModel::loadRecords(SqlConnection &db, int backgroundFrom)
{
    if (db.path().isEmpty() || db.inTransaction()) {
        setRecords(LoadMovieRecs(db));
        return;
    }
    // A sorted list shows its rows in id order at first: the loader's thread
    // sorts the records when it has them all, before the rows take them.
    auto presort = std::make_shared<Presort>();
    // The presort is shared between the loader's callback, which fills it on the loader's thread,
    // and this model, which takes it over in takeRecords.
    presort->column = m_sortColumn;
    presort->order = m_direction;
    auto loader =
        std::make_unique<TMovieRecLoader>(db.path(), [this, presort](const std::vector<TMovieRec> &all) {
            if (presort->column > 0 && !all.empty()) {
                presort->list.resize(all.size());
                std::iota(presort->list.begin(), presort->list.end(), 0);
                presort->sort.sort(all, presort->list, presort->column, presort->order);
            }
            // The callback only queues finishLoading onto this object's thread. finishLoading
            // returns early when the loader has already been taken.
            QMetaObject::invokeMethod(
                this, [this] { finishLoading(); }, Qt::QueuedConnection);
        });
    // The ids tell the size (counting rows would read the table once more);
    // a small list takes its records at once.
    const bool atOnce = loader->ids().size() < size_t(std::max(backgroundFrom, 0));
    beginResetModel();
    dropSortKeys();
    m_loader = std::move(loader);
    m_presort = std::move(presort);
    m_records = {};
    m_pending.clear();
    // m_loader is set before this call because the row count comes from its ids.
    resetRows(m_loader->ids().size());
    if (atOnce)
        takeRecords();
    rebuildVisible();
    endResetModel();
    Q_EMIT checksChanged();
}

// Without a loader this indexes m_records directly. With one, a row comes from m_pending or is
// read in an aligned block of 64, so rows shown next to each other are read together. Example:
// index 130 reads records 128 to 191, or up to the record count. Rows already in m_pending are not
// overwritten. If the read fails or returns too few records, the asked row is stored with only its
// id, so it is not read again on every paint.
const TMovieRec &MovieListModel::record(int recordIndex) const
{
    if (!m_loader)
        return m_records[size_t(recordIndex)];
    if (auto it = m_pending.find(recordIndex); it != m_pending.end())
        return it->second;
    // Neighbours are shown next: read a block of them in one go.
    constexpr int Block = 64;
    const int from = recordIndex - recordIndex % Block, to = std::min(int(recordCount()), from + Block);
    try {
        std::vector<TMovieRec> recs = m_loader->read(size_t(from), size_t(to));
        for (int k = from; k < to && size_t(k - from) < recs.size(); ++k) {
            auto [it, added] = m_pending.try_emplace(k);
            if (!added)
                continue;
            it->second = std::move(recs[size_t(k - from)]);
            computeIcon(it->second);
        }
    } catch (const std::exception &e) {
        qWarning("Movie list: %s", e.what());
    }
    auto [it, added] = m_pending.try_emplace(recordIndex);
    if (added) // unreadable: the row keeps its id
        it->second.ARCHIVEID = m_loader->ids()[size_t(recordIndex)];
    return it->second;
}

// Moves the loader's records into m_records and ends background loading. Returns true only when it
// has also put m_list into sorted order, so callers sort by themselves only when it returns false.
bool MovieListModel::takeRecords()
{
    if (!m_loader)
        return false;
    std::vector<TMovieRec> all;
    try {
        all = m_loader->take();
    } catch (const std::exception &e) {
        qWarning("Movie list: %s", e.what());
        // If take() fails, the whole range is read once more. If that also fails, or the count
        // differs from the ids, every row keeps only its id.
        try {
            all = m_loader->read(0, m_loader->ids().size());
        } catch (const std::exception &again) {
            qWarning("Movie list: %s", again.what());
        }
    }
    const std::vector<qint32> &ids = m_loader->ids();
    if (all.size() != ids.size()) {
        // Unreadable: every row keeps at least its id.
        all.assign(ids.size(), TMovieRec());
        for (size_t i = 0; i < ids.size(); ++i)
            all[i].ARCHIVEID = ids[i];
    }
    for (TMovieRec &rec : all)
        computeIcon(rec);
    // The rows read so far are kept as they were shown.
    for (auto &[i, rec] : m_pending)
        all[size_t(i)] = std::move(rec);
    m_pending.clear();
    m_records = std::move(all);
    dropSortKeys();
    m_loader.reset();
    const std::shared_ptr<Presort> presort = std::move(m_presort);
    if (m_sortColumn <= 0)
        return false;
    // The list is still in load order here: the order made in the background
    // holds when it is for this column and direction; its keys serve either
    // direction.
    if (presort && presort->column == m_sortColumn && presort->list.size() == m_list.size()) {
        m_sort = std::move(presort->sort);
        if (presort->order == m_direction) {
            m_list = std::move(presort->list);
            return true;
        }
    }
    // Reached when there is no usable presort, or when it was made for the other direction. In
    // that case m_sort already holds the moved keys for this column.
    m_sort.sort(m_records, m_list, m_sortColumn, m_direction);
    return true;
}

// Without a sort, taking the records does not change the row order, so a plain take is enough.
// With a sort the rows are reordered, so each persistent index is turned into its record index
// before the take and back into that record's new view row afterwards. A record that is now hidden
// gets an invalid index.
void MovieListModel::waitForRecords()
{
    if (!m_loader)
        return;
    if (m_sortColumn <= 0) {
        takeRecords();
        return;
    }
    // The rows change places: views keep their current row and selection on
    // the same movies.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> records;
    records.reserve(size_t(before.size()));
    for (const QModelIndex &i : before)
        records.push_back(i.row() < visibleCount() ? m_visible[size_t(i.row())] : -1);
    takeRecords();
    rebuildVisible();
    // Maps each record index to its view row, with -1 for hidden records.
    std::vector<int> rowOf(recordCount(), -1);
    for (size_t r = 0; r < m_visible.size(); ++r)
        rowOf[size_t(m_visible[r])] = int(r);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        const int rec = records[size_t(k)];
        after.append(rec >= 0 && rowOf[size_t(rec)] >= 0 ? index(rowOf[size_t(rec)], before[k].column())
                                                         : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Emits recordsLoaded only when this call itself takes the records. A queued call that arrives
// after the loader was taken does nothing.
void MovieListModel::finishLoading()
{
    if (!m_loader || !m_loader->done())
        return;
    waitForRecords();
    Q_EMIT recordsLoaded();
}

// Returns nullptr for a row outside the visible rows. The pointer may point into m_pending, which
// takeRecords empties, so it must not be kept across calls that take the records.
const TMovieRec *MovieListModel::recordAt(int viewRow) const
{
    if (viewRow < 0 || viewRow >= visibleCount())
        return nullptr;
    return &record(m_visible[size_t(viewRow)]);
}

qint64 MovieListModel::idAt(int viewRow) const
{
    const TMovieRec *rec = recordAt(viewRow);
    return rec ? rec->ARCHIVEID : -1;
}

// Linear search over the visible rows. Returns -1 when the movie is hidden or absent.
int MovieListModel::viewRowOfId(qint64 id) const
{
    for (size_t r = 0; r < m_visible.size(); ++r)
        if (idOf(size_t(m_visible[r])) == id)
            return int(r);
    return -1;
}

// Column 0, the check box, and any out-of-range column become -1, meaning unsorted. This only
// stores the state; it does not reorder the rows.
void MovieListModel::setSortState(int column, Qt::SortOrder order)
{
    m_sortColumn = (column > 0 && column < kListColumnCount) ? column : -1;
    m_direction = order;
}

// Clicks on the check box column or past the last column are ignored. A negative column turns
// sorting off but leaves the rows in their current order.
void MovieListModel::sort(int column, Qt::SortOrder order)
{
    if (column == 0 || column >= kListColumnCount)
        return;
    beginResetModel();
    setSortState(column, order);
    if (m_sortColumn > 0)
        sortOrderOnly();
    rebuildVisible();
    endResetModel();
}

// takeRecords sorts when it finishes a load. Otherwise the records are already in memory and are
// sorted here.
void MovieListModel::sortOrderOnly()
{
    if (!takeRecords())
        m_sort.sort(m_records, m_list, m_sortColumn, m_direction);
}

void MovieListModel::dropSortKeys()
{
    m_sort.dropKeys();
}

// Keeps m_list's order and drops hidden records. Callers that change m_list or m_hidden call this
// inside a reset or move notification.
void MovieListModel::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(m_list.size());
    for (int i : m_list)
        if (!m_hidden[size_t(i)])
            m_visible.push_back(i);
}

// Empty text shows everything. Otherwise every row is hidden first and only the matches are shown
// again, so an unknown mode or a non-text field leaves the list empty. Text mode takes all records
// first because it scans m_records. Ids mode works on ids alone.
void MovieListModel::quickFind(const QString &text, QuickFindMode mode, int fieldId, const QSet<qint64> &ids)
{
    if (text.isEmpty()) {
        showAll();
        return;
    }
    beginResetModel();
    std::fill(m_hidden.begin(), m_hidden.end(), char(1));
    if (mode == QuickFindMode::Text && isQuickFindTextField(fieldId)) {
        takeRecords();
        for (int i : QuickFindMovieRecs(m_records, fieldId, text))
            m_hidden[size_t(i)] = 0;
    } else if (mode == QuickFindMode::Ids) {
        for (size_t i = 0; i < recordCount(); ++i)
            if (ids.contains(idOf(i)))
                m_hidden[i] = 0;
    }
    rebuildVisible();
    endResetModel();
}

void MovieListModel::showAll()
{
    beginResetModel();
    std::fill(m_hidden.begin(), m_hidden.end(), char(0));
    rebuildVisible();
    endResetModel();
}

// Checks or clears every record, hidden ones included, so a later showAll shows them with the same
// state.
void MovieListModel::setAllChecked(bool checked)
{
    std::fill(m_checked.begin(), m_checked.end(), char(checked));
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(visibleCount() - 1, kListColumnCount - 1));
    Q_EMIT checksChanged();
}

// Records whose id is not in ids are cleared, so this replaces the whole checked set.
void MovieListModel::setCheckedIds(const QSet<qint64> &ids)
{
    for (size_t i = 0; i < recordCount(); ++i)
        m_checked[i] = ids.contains(idOf(i));
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(visibleCount() - 1, kListColumnCount - 1));
    Q_EMIT checksChanged();
}

// Only the first record with that id is changed. Returns false when no record has it.
bool MovieListModel::setCheckedId(qint64 id, bool checked)
{
    for (size_t i = 0; i < recordCount(); ++i) {
        if (idOf(i) != id)
            continue;
        m_checked[i] = checked;
        const int row = viewRowOfId(id);
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, kListColumnCount - 1));
        Q_EMIT checksChanged();
        return true;
    }
    return false;
}

bool MovieListModel::isCheckedRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= visibleCount())
        return false;
    return m_checked[size_t(m_visible[size_t(viewRow)])];
}

// Hidden records are counted too.
int MovieListModel::checkedCount() const
{
    return int(std::count(m_checked.begin(), m_checked.end(), char(1)));
}

// Returns the ids in list order (sorted order when sorted), hidden records included.
QList<qint64> MovieListModel::checkedIds() const
{
    QList<qint64> ids;
    for (int i : m_list)
        if (m_checked[size_t(i)])
            ids.append(idOf(size_t(i)));
    return ids;
}

// Finishes any load first so m_records holds every row. A record whose id is not in the list is
// ignored. When unsorted, the row is only repainted. When sorted, its index is taken out of
// m_list, put back where insertPosition places it, and the view row is moved to match.
void MovieListModel::updateRecord(const TMovieRec &rec)
{
    if (m_loader) {
        beginResetModel();
        takeRecords();
        rebuildVisible();
        endResetModel();
    }
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [&](const TMovieRec &r) { return r.ARCHIVEID == rec.ARCHIVEID; });
    if (found == m_records.end())
        return;
    const int index = int(found - m_records.begin());
    *found = rec;
    computeIcon(*found);
    m_sort.recordChanged(m_records, index);
    const int row = viewRowOfRecord(index);
    if (m_sortColumn <= 0) {
        if (row >= 0)
            Q_EMIT dataChanged(this->index(row, 0), this->index(row, kListColumnCount - 1));
        return;
    }
    // The row moves to its sorted place; the others keep their order.
    const auto at = std::find(m_list.begin(), m_list.end(), index);
    m_list.erase(at);
    const size_t place = m_sort.insertPosition(m_records, m_list, index, m_sortColumn, m_direction);
    m_list.insert(m_list.begin() + qsizetype(place), index);
    if (row < 0)
        return; // hidden: the visible rows keep their order
    // m_list no longer holds the record ahead of place, so the number of shown rows before place
    // is the row's new view position.
    const int target = visibleBefore(place);
    if (target == row) {
        Q_EMIT dataChanged(this->index(row, 0), this->index(row, kListColumnCount - 1));
        return;
    }
    // Qt counts the destination before the row is taken out.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), target > row ? target + 1 : target);
    m_visible.erase(m_visible.begin() + row);
    m_visible.insert(m_visible.begin() + target, index);
    endMoveRows();
    Q_EMIT dataChanged(this->index(target, 0), this->index(target, kListColumnCount - 1));
}

// Returns the view row of the new movie. The movie is visible even during a search and starts
// unchecked. It goes at the end when unsorted, or at its sorted place when sorted.
int MovieListModel::appendRecord(const TMovieRec &rec)
{
    if (m_loader) {
        beginResetModel();
        takeRecords();
        rebuildVisible();
        endResetModel();
    }
    // Room for more than one: adding must not move every record each time.
    if (m_records.size() == m_records.capacity())
        m_records.reserve(m_records.size() + m_records.size() / 8 + 64);
    m_records.push_back(rec);
    const int index = int(m_records.size() - 1);
    computeIcon(m_records.back());
    m_sort.recordAppended(m_records);
    m_hidden.push_back(0);
    m_checked.push_back(0);
    const size_t place = m_sortColumn > 0
        ? m_sort.insertPosition(m_records, m_list, index, m_sortColumn, m_direction)
        : m_list.size();
    m_list.insert(m_list.begin() + qsizetype(place), index);
    const int row = visibleBefore(place);
    beginInsertRows(QModelIndex(), row, row);
    m_visible.insert(m_visible.begin() + row, index);
    endInsertRows();
    return row;
}

// Compacts the records in place. newIndex maps each old index to its new one, or -1 for removed
// records, and every index list is remapped through it. Example: removing index 1 of 4 gives
// newIndex 0, -1, 1, 2 and kept 3.
void MovieListModel::removeIds(const QSet<qint64> &ids)
{
    if (m_loader) {
        beginResetModel();
        takeRecords();
        rebuildVisible();
        endResetModel();
    }
    // Which records go, and where the others move (in place, keeping order).
    std::vector<int> newIndex(m_records.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!ids.contains(m_records[i].ARCHIVEID))
            newIndex[i] = int(kept++);
    // No record matched, so views get no notification at all.
    if (kept == m_records.size())
        return;
    // The visible rows that go: one block is removed as such (the view keeps
    // its place), anything else resets the view.
    int first = -1, last = -1;
    bool oneBlock = true;
    for (size_t r = 0; r < m_visible.size(); ++r) {
        if (newIndex[size_t(m_visible[r])] >= 0)
            continue;
        if (first < 0)
            first = int(r);
        else if (int(r) != last + 1)
            oneBlock = false;
        last = int(r);
    }
    // When every removed record was hidden, first stays -1 and no view row changes, so no
    // notification is sent.
    if (!oneBlock)
        beginResetModel();
    else if (first >= 0)
        beginRemoveRows(QModelIndex(), first, last);
    // Since to is never greater than i, each record moves forward into a slot already emptied or
    // removed, so no kept record is overwritten.
    for (size_t i = 0; i < m_records.size(); ++i) {
        const int to = newIndex[i];
        if (to < 0 || size_t(to) == i)
            continue;
        m_records[size_t(to)] = std::move(m_records[i]);
        m_hidden[size_t(to)] = m_hidden[i];
        m_checked[size_t(to)] = m_checked[i];
    }
    m_records.resize(kept);
    m_hidden.resize(kept);
    m_checked.resize(kept);
    m_sort.recordsRemoved(newIndex, kept);
    auto remap = [&](std::vector<int> &v) {
        size_t n = 0;
        for (int i : v)
            if (const int to = newIndex[size_t(i)]; to >= 0)
                v[n++] = to;
        v.resize(n);
    };
    remap(m_list);
    remap(m_visible);
    // When the selected record is removed, the selection becomes -1.
    m_selectedRecord = m_selectedRecord >= 0 ? newIndex[size_t(m_selectedRecord)] : -1;
    if (!oneBlock)
        endResetModel();
    else if (first >= 0)
        endRemoveRows();
    Q_EMIT checksChanged();
}

// Counts the entries of m_list before listPlace that are not hidden. The cost grows with the
// place.
int MovieListModel::visibleBefore(size_t listPlace) const
{
    int count = 0;
    for (size_t k = 0; k < listPlace; ++k)
        count += m_hidden[size_t(m_list[k])] ? 0 : 1;
    return count;
}

int MovieListModel::viewRowOfRecord(int recordIndex) const
{
    const auto it = std::find(m_visible.begin(), m_visible.end(), recordIndex);
    return it == m_visible.end() ? -1 : int(it - m_visible.begin());
}

// -1 when icons are off. Otherwise the icon is looked up by media format or by media, as set in
// setIconSource.
void MovieListModel::computeIcon(TMovieRec &rec) const
{
    rec.IconIndex = m_showIcons ? m_lookup.iconFor(m_iconsByFormat ? rec.MEDIA_FORMAT : rec.MEDIA) : -1;
}

// Icons are recomputed for every record in memory; rows not yet read get theirs in record(). Only
// column 0's decoration is announced as changed.
void MovieListModel::setIconSource(const MediaIconLookup &lookup, bool byFormat, bool show)
{
    m_lookup = lookup;
    m_iconsByFormat = byFormat;
    m_showIcons = show;
    for (TMovieRec &rec : m_records)
        computeIcon(rec);
    for (auto &[i, rec] : m_pending) // the rest get theirs when read
        computeIcon(rec);
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(visibleCount() - 1, 0), { Qt::DecorationRole });
}

// An IconIndex at or past this list's size shows no icon, so a shorter list blanks those rows.
void MovieListModel::setIcons(const QList<QIcon> &icons)
{
    m_icons = icons;
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(visibleCount() - 1, 0), { Qt::DecorationRole });
}

void MovieListModel::setColors(const ListColors &colors)
{
    m_colors = colors;
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(visibleCount() - 1, kListColumnCount - 1));
}

// The selection is kept as a record index so it follows the movie through sorting. resetRows
// clears it and removeIds remaps it.
void MovieListModel::setSelectedViewRow(int viewRow)
{
    m_selectedRecord = (viewRow >= 0 && viewRow < visibleCount()) ? m_visible[size_t(viewRow)] : -1;
}

int MovieListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : visibleCount();
}

int MovieListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kListColumnCount;
}

// Ratings are stored as integers scaled by 10000, so 75000 is formatted from 7.5. An entry date of
// 0 gives empty text; other dates use only the whole-day part as an OLE day number.
QString MovieListModel::cellText(int viewRow, int column) const
{
    const TMovieRec *rec = recordAt(viewRow);
    if (!rec || column <= 0 || column >= kListColumnCount)
        return {};
    const ListColumn &c = listColumn(column);
    switch (c.fieldId) {
    case fRating:
        return FormatRating(double(rec->RATING) / 10000.0, m_locale);
    case fPersonel_Rating:
        return FormatRating(double(rec->PERSONEL_RATING) / 10000.0, m_locale);
    case fEntry_Date: {
        if (rec->ENTRY_DATE == 0)
            return {};
        const QDate date = fromOleDayNumber(qint64(std::floor(rec->ENTRY_DATE)));
        return m_locale.toString(date, QLocale::ShortFormat);
    }
    default:
        return MovieRecText(*rec, c.fieldId);
    }
}

// Looking up the record may read a block from the loader. Row colours alternate by view row, so
// the stripes hold after sorting or filtering; row 0 gets m_colors.odd. Checked rows use
// m_checkedFont, and Number and Rating columns are right-aligned.
QVariant MovieListModel::data(const QModelIndex &idx, int role) const
{
    if (!idx.isValid() || idx.row() >= visibleCount() || idx.column() >= kListColumnCount)
        return {};
    const int recIndex = m_visible[size_t(idx.row())];
    const TMovieRec &rec = record(recIndex);
    switch (role) {
    case Qt::DisplayRole:
        return idx.column() == 0 ? QVariant() : QVariant(cellText(idx.row(), idx.column()));
    case Qt::CheckStateRole:
        if (idx.column() == 0)
            return m_checked[size_t(recIndex)] ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (idx.column() == 0 && m_showIcons && rec.IconIndex >= 0 && rec.IconIndex < m_icons.size())
            return m_icons.at(rec.IconIndex);
        return {};
    case Qt::FontRole:
        return m_checked[size_t(recIndex)] ? m_checkedFont : QVariant();
    case Qt::BackgroundRole:
        return (idx.row() % 2 == 0) ? m_colors.odd : m_colors.list;
    case Qt::ForegroundRole:
        return m_colors.text;
    case Qt::TextAlignmentRole: {
        const SortKind kind = listColumn(idx.column()).sort;
        if (kind == SortKind::Number || kind == SortKind::Rating)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case MovieIdRole:
        return qint64(rec.ARCHIVEID);
    default:
        return {};
    }
}

// Only the check box in column 0 can be edited. Any value other than Qt::Checked clears it.
bool MovieListModel::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    if (!idx.isValid() || idx.column() != 0 || role != Qt::CheckStateRole || idx.row() >= visibleCount())
        return false;
    const int recIndex = m_visible[size_t(idx.row())];
    m_checked[size_t(recIndex)] = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index(idx.row(), 0), index(idx.row(), kListColumnCount - 1));
    Q_EMIT checksChanged();
    return true;
}

Qt::ItemFlags MovieListModel::flags(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (idx.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant MovieListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return listColumnCaption(section);
    return {};
}

// Rows is indexed by position in m_list, not by view row, so hidden records are included and
// rowVisible tells them apart.
qint64 MovieListModel::Rows::rowMovieId(int row) const
{
    return m.idOf(size_t(m.m_list[size_t(row)]));
}

bool MovieListModel::Rows::rowSelected(int row) const
{
    return m.m_list[size_t(row)] == m.m_selectedRecord;
}

bool MovieListModel::Rows::rowChecked(int row) const
{
    return m.m_checked[size_t(m.m_list[size_t(row)])];
}

bool MovieListModel::Rows::rowVisible(int row) const
{
    return !m.m_hidden[size_t(m.m_list[size_t(row)])];
}

} // namespace mainwindow
