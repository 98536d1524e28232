/*
 * Presents the tasks as a three-column table model. The "#" column carries only the status image,
 * and the view draws the position number. Edits go to the rows in place. Removals and exchanges
 * re-announce every row whose position-dependent look (number or even-row background) or contents
 * changed. taskCommandState works out separately which task commands the selected row allows.
 */
#include "loans/TaskListModel.h"

#include "loans/LoanModels.h"
#include "settings/Translation.h"

#include <QColor>

namespace loans {

void TaskListModel::setTasks(std::vector<Task> tasks)
{
    beginResetModel();
    m_rows = std::move(tasks);
    endResetModel();
}

int TaskListModel::append(const Task &t)
{
    const int r = int(m_rows.size());
    beginInsertRows({}, r, r);
    m_rows.push_back(t);
    endInsertRows();
    return r;
}

void TaskListModel::rowsChanged(int first, int last)
{
    // An empty range is skipped. Removing the last row asks for the range from that row to the new
    // last row, which is one less.
    if (first <= last)
        Q_EMIT dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

void TaskListModel::update(int row, const Task &t)
{
    // The incoming task's id is ignored: the row keeps the TASKID it had.
    const qint64 id = m_rows[size_t(row)].id;
    m_rows[size_t(row)] = t;
    m_rows[size_t(row)].id = id;
    rowsChanged(row, row);
}

void TaskListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // Rows below the removed one move up, so their "#" number and their even-row background
    // change. Example: removing row 1 of 4 leaves 3 rows and refreshes rows 1 to 2.
    rowsChanged(row, int(m_rows.size()) - 1);
}

void TaskListModel::swapContents(int a, int b)
{
    Task &x = m_rows[size_t(a)], &y = m_rows[size_t(b)];
    std::swap(x, y);
    // The whole tasks are exchanged, then the ids are exchanged back. Each row keeps its TASKID
    // and only the contents move, as the store does.
    std::swap(x.id, y.id);
    rowsChanged(qMin(a, b), qMax(a, b));
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TaskListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Task &t = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // "#" shows the row's position, drawn by the view (RowNumberDelegate).
        return index.column() == Number ? QVariant() : QVariant(index.column() == Name ? t.name : t.url);
    case Qt::DecorationRole: {
        const int s = int(t.status);
        // The icon list is indexed by the status value (0 to 2). A shorter list shows no image for
        // the missing statuses.
        return index.column() == Number && s < m_icons.size() ? QVariant(m_icons.at(s)) : QVariant();
    }
    case Qt::FontRole: {
        // Starts from the font given by setFont, so the bold and italic marks add to the window's
        // font rather than the default one.
        QFont f = m_font;
        f.setBold(t.status == TaskStatus::Downloading);
        f.setItalic(t.status == TaskStatus::Completed);
        return f;
    }
    case Qt::ForegroundRole:
        return t.status == TaskStatus::Completed ? QVariant(QColor(0, 128, 0)) : QVariant();
    case Qt::BackgroundRole:
        // Rows 0, 2, 4, ... get the shared colour; odd rows keep the view's background.
        return index.row() % 2 == 0 ? QVariant(evenRowColor()) : QVariant();
    case IdRole:
        return t.id;
    case StateRole:
        return int(t.status);
    default:
        return {};
    }
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number:
        return QStringLiteral("#");
    case Name:
        return Tr("Task Name");
    case Url:
        return Tr("URL");
    default:
        return {};
    }
}

TaskCommandState taskCommandState(int selectedRow, int count)
{
    TaskCommandState s;
    // No row selected, or a row outside the list, leaves every command off.
    if (selectedRow < 0 || selectedRow >= count)
        return s;
    s.edit = s.remove = true;
    // Example: with 3 tasks, row 0 can only move down, row 2 only up, and row 1 both ways. A
    // single task can move neither way.
    s.moveUp = count > 1 && selectedRow > 0;
    s.moveDown = count > 1 && selectedRow < count - 1;
    return s;
}

} // namespace loans
