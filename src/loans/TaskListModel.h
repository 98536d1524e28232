#pragma once

// The task list as a table model: "#" (the row's position, with the status
// image), "Task Name" and "URL". Downloading tasks are bold, completed ones
// green and italic; the first, third, ... rows are light grey.

#include "loans/Tasks.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <vector>

namespace loans {

class TaskListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Number, Name, Url, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setTasks(std::vector<Task> tasks);
    const Task &task(int row) const { return m_rows[size_t(row)]; }
    int append(const Task &t); // its row
    void update(int row, const Task &t); // keeps the row's TASKID
    void remove(int row);
    // After the store exchanged the contents of the rows a and b: the rows
    // exchange their contents and keep their TASKIDs.
    void swapContents(int a, int b);
    // Images of Waiting, Downloading, Completed.
    void setStatusIcons(const QList<QIcon> &icons) { m_icons = icons; }
    void setFont(const QFont &font) { m_font = font; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rowsChanged(int first, int last);
    std::vector<Task> m_rows;
    QList<QIcon> m_icons;
    QFont m_font;
};

// What the task window offers for the selected row (-1: none) of a list of
// `count` tasks.
struct TaskCommandState
{
    bool edit = false, remove = false, moveUp = false, moveDown = false;
};
TaskCommandState taskCommandState(int selectedRow, int count);

} // namespace loans
