#pragma once

#include "mainwindow/LayoutSettings.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MovieListModel.h"

#include <QObject>
#include <QTableView>
#include <QTimer>
#include <functional>

class QMenu;

// The movie list: the view over MovieListModel, its header (sorting,
// reordering, hiding; layout kept in the settings), the "Sorted" menu,
// type-ahead search and the selection that drives the card.

namespace mainwindow {

class MovieTableView : public QTableView
{
    Q_OBJECT
public:
    explicit MovieTableView(QWidget *parent = nullptr);
    // The column type-ahead searches (numbered as the list columns).
    void setSearchColumn(int column) { m_searchColumn = column; }
    void keyboardSearch(const QString &search) override;

Q_SIGNALS:
    void searchText(const QString &text); // empty when type-ahead ends

private:
    int m_searchColumn = colOriginalTitle;
    QString m_typed;
    QTimer m_searchEnd;
};

class ListController : public QObject
{
    Q_OBJECT
public:
    explicit ListController(QWidget *parent);

    MovieTableView *view() const { return m_view; }
    MovieListModel *model() const { return m_model; }

    // The selected row's movie id, -1 when none.
    qint64 selectedId() const;
    int selectedRow() const;
    // Selects the first visible row with this id (or the first row for -1
    // and unknown ids) and scrolls it into view; the card follows.
    void selectMovie(qint64 id);

    void setSort(int column, bool ascending);
    void fillSortedMenu(QMenu *menu);

    void restoreColumns(pugi::xml_node element);
    void saveColumns(pugi::xml_node element) const;
    void applyColumns(const std::vector<ColumnState> &columns);
    std::vector<ColumnState> columnStates() const;

    // Called after the selection settles (not for every row a held key passes).
    std::function<void()> onCurrentChanged;

private:
    void headerMenu(const QPoint &pos);
    void recordsLoaded();
    void showSortIndicator();
    void headerClicked(int section);
    void reportStartupTime();

    MovieTableView *m_view;
    MovieListModel *m_model;
    QTimer m_settle;
    // A movie chosen by selectMovie while a sorted list was still loading
    // (its rows then in id order): chosen again once the rows are sorted,
    // unless the selection moved meanwhile.
    bool m_reselect = false;
    qint64 m_reselectId = -1, m_reselectShown = -1;
};

} // namespace mainwindow
