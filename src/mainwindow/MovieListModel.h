#pragma once

#include "catalog/MovieRec.h"
#include "catalog/MovieRecLoader.h"
#include "catalog/MovieSQL.h"
#include "mainwindow/MediaIconLookup.h"
#include "mainwindow/MovieListSort.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QLocale>
#include <QSet>
#include <memory>
#include <unordered_map>
#include <vector>

// The movie list as a table model over compact list records. Nothing per row
// is an object: a row is an index into the records, its texts are made when
// the view asks. The list order (load order, or sorted) covers every record;
// quick find and id filters hide records, and the model shows the visible
// ones in list order. Check marks belong to the records and survive sorting
// and hiding until the next reload.

namespace mainwindow {

struct ListColors
{
    QColor list = Qt::white;
    QColor odd = QColor(0xF0, 0xF0, 0xF0);
    QColor text = Qt::black;
};

// Colours of the settings file: 0x00BBGGRR, or a negative system colour
// (window text, highlight, highlight text, application workspace).
QColor colorFromSetting(int value);

enum class QuickFindMode { Text = 0, Ids = 1, None = 2 };

// Field ids quick find can search (their text comes from the list record).
bool isQuickFindTextField(int fieldId);

class MovieListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int MovieIdRole = Qt::UserRole + 1;

    explicit MovieListModel(QObject *parent = nullptr);
    ~MovieListModel() override;

    // Replaces every row: checks cleared, every row visible, the sort column
    // applied to the new rows.
    void setRecords(std::vector<catalog::TMovieRec> records);
    void clear() { setRecords({}); }
    // Replaces every row with the movies of the catalog's ARCHIVE. From
    // backgroundFrom movies on (file catalogs outside a transaction), the
    // rows come at once with only their ids, in id order; a row's record is
    // read the first time it is shown while the rest load in the background.
    // With a sort column set, the background thread also sorts them once all
    // are in, and the rows take that order when the load ends (rows keep
    // their movies: selection and current row follow them). Sorting by
    // another column, quick find and changes wait for the remaining records.
    void loadRecords(catalog::SqlConnection &db, int backgroundFrom = 20000);
    bool isLoading() const { return m_loader != nullptr; }
    // Waits for the records still loading (nothing when all are in), and
    // puts the rows into the sort column's order.
    void waitForRecords();
    // Every record of the catalog (hidden rows included), once all are in.
    const std::vector<catalog::TMovieRec> &allRecords()
    {
        waitForRecords();
        return m_records;
    }

    int totalCount() const { return int(recordCount()); }
    int visibleCount() const { return int(m_visible.size()); }
    const catalog::TMovieRec *recordAt(int viewRow) const;
    qint64 idAt(int viewRow) const;
    int viewRowOfId(qint64 id) const; // -1 when hidden or absent

    // Sorting: column -1 is unsorted (rows keep their current order).
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_direction; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Column set without sorting (start-up, before rows exist).
    void setSortState(int column, Qt::SortOrder order);

    // Quick find: an empty text shows every row; mode Text shows rows whose
    // field contains the text (any case), Ids rows whose ARCHIVEID is in ids,
    // None hides every row.
    void quickFind(const QString &text, QuickFindMode mode, int fieldId, const QSet<qint64> &ids = {});
    void showAll();

    // Check marks.
    void setAllChecked(bool checked);
    void setCheckedIds(const QSet<qint64> &ids); // exactly these
    bool setCheckedId(qint64 id, bool checked); // false when no row has it
    bool isCheckedRow(int viewRow) const;
    int checkedCount() const;
    QList<qint64> checkedIds() const; // in list order

    // A row's record after its movie changed (keeps its place; resorted when
    // a sort column is set); a new record goes to its sorted place or last.
    void updateRecord(const catalog::TMovieRec &rec);
    int appendRecord(const catalog::TMovieRec &rec); // its view row
    void removeIds(const QSet<qint64> &ids);

    // Icons: the lookup of the drop-down values, which value it reads, and
    // the icon strip; show false shows none.
    void setIconSource(const MediaIconLookup &lookup, bool byFormat, bool show);
    void setIcons(const QList<QIcon> &icons);
    void setColors(const ListColors &colors);
    void setLocale(const QLocale &locale) { m_locale = locale; }
    // The font of checked rows (bold); none set: checked rows keep the view's font.
    void setCheckedFont(const QVariant &font) { m_checkedFont = font; }

    // The selected row, for callers that collect ids through MovieListRows.
    void setSelectedViewRow(int viewRow);

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every row in list order, hidden ones included, for TMovieSQL's id
    // collection.
    const catalog::MovieListRows &listRows() const { return m_rows; }

    // The display text of a cell (also what type-ahead compares).
    QString cellText(int viewRow, int column) const;

Q_SIGNALS:
    void checksChanged();
    void recordsLoaded(); // the background load finished

private:
    class Rows : public catalog::MovieListRows
    {
    public:
        explicit Rows(const MovieListModel &m)
            : m(m)
        {
        }
        int rowCount() const override { return m.totalCount(); }
        qint64 rowMovieId(int row) const override;
        bool rowSelected(int row) const override;
        bool rowChecked(int row) const override;
        bool rowVisible(int row) const override;

    private:
        const MovieListModel &m;
    };

    // The order the background thread made for the sort column of the load.
    struct Presort
    {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        std::vector<int> list;
        MovieListSort sort; // with its keys
    };

    void sortOrderOnly();
    bool takeRecords(); // true when it took them and put the list in sorted order
    // Rows 0..count-1 in record order, none hidden or checked, none selected.
    void resetRows(size_t count);
    void rebuildVisible();
    // The number of visible records among the first listPlace of the list.
    int visibleBefore(size_t listPlace) const;
    int viewRowOfRecord(int recordIndex) const; // -1 when hidden
    void computeIcon(catalog::TMovieRec &rec) const;
    void placeSorted(int recordIndex);
    const catalog::TMovieRec &record(int recordIndex) const; // read on first use while loading
    size_t recordCount() const { return m_loader ? m_loader->ids().size() : m_records.size(); }
    qint32 idOf(size_t recordIndex) const
    {
        return m_loader ? m_loader->ids()[recordIndex] : m_records[recordIndex].ARCHIVEID;
    }
    void finishLoading();
    void dropSortKeys(); // after the records change

    MovieListSort m_sort; // keeps its keys between sorts

    // Every record; while loading empty, the loader knows the ids and the
    // records read so far wait by record index until the rest arrive.
    std::vector<catalog::TMovieRec> m_records;
    mutable std::unordered_map<int, catalog::TMovieRec> m_pending;
    std::unique_ptr<catalog::TMovieRecLoader> m_loader;
    std::shared_ptr<Presort> m_presort; // filled by the loader's thread before it ends
    std::vector<int> m_list; // every record, list order
    std::vector<int> m_visible; // view row -> record
    std::vector<char> m_hidden, m_checked;
    int m_sortColumn = -1;
    Qt::SortOrder m_direction = Qt::AscendingOrder;
    int m_selectedRecord = -1;
    MediaIconLookup m_lookup;
    bool m_iconsByFormat = false, m_showIcons = true;
    QList<QIcon> m_icons;
    ListColors m_colors;
    QLocale m_locale;
    QVariant m_checkedFont;
    Rows m_rows { *this };
};

} // namespace mainwindow
