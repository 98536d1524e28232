/*
 * Holds an ImportTable for a Qt view and lets the user change its column mapping and row checks
 * before import. setTable and removeRows reset the model and drop the problem marks, because those
 * marks are keyed by row index and would point at the wrong rows. setProblems takes the output of
 * a conversion, joins the reasons per row for the tooltip and tints those rows. The check boxes
 * read and write the table's checked list, so the table handed on for import carries exactly the
 * rows the user left ticked.
 */
#include "exchange/ImportPreviewModel.h"

#include "catalog/FieldCatalogue.h"

#include <QBrush>
#include <QColor>

namespace exchange {

ImportPreviewModel::ImportPreviewModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ImportPreviewModel::setTable(ImportTable table)
{
    beginResetModel();
    m_table = std::move(table);
    m_problems.clear();
    endResetModel();
}

void ImportPreviewModel::clear()
{
    setTable({});
}

void ImportPreviewModel::mapColumn(int column, int field)
{
    // A column outside the table is ignored and nothing is emitted.
    if (column < 0 || column >= m_table.columnCount())
        return;
    // A positive field is first taken from any other column holding it, and each change is
    // announced. So mapping Year to column 4 while column 2 has it leaves column 2 unmapped. A
    // field that IsImportField refuses then ends up as 0 in this column.
    if (field > 0)
        for (int c = 0; c < m_table.columnCount(); ++c)
            if (c != column && m_table.fields[c] == field) {
                m_table.fields[c] = 0;
                Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
            }
    m_table.fields[column] = IsImportField(field) ? field : 0;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ImportPreviewModel::removeRows(const QList<int> &rows)
{
    beginResetModel();
    m_table.removeRows(rows);
    m_problems.clear();
    endResetModel();
}

void ImportPreviewModel::setProblems(const QList<ImportProblem> &problems)
{
    m_problems.clear();
    for (const ImportProblem &p : problems) {
        // operator[] creates an empty entry on first use, so several problems of one row build one
        // text with one reason per line.
        QString &text = m_problems[p.row];
        if (!text.isEmpty())
            text += u'\n';
        text += ImportProblemText(p);
    }
    // Any cell may change its tint or tooltip, so the whole range is reported; the guard avoids
    // index(-1, ...) on an empty table.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ImportPreviewModel::checkedCount() const
{
    return int(std::count(m_table.checked.begin(), m_table.checked.end(), true));
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount();
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // value() gives an empty text for a column past the end of a shorter row.
        return m_table.rows[row].value(index.column());
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return m_table.checked[row] ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        return m_problems.value(row);
    case Qt::BackgroundRole:
        if (m_problems.contains(row))
            return QBrush(QColor(255, 200, 200));
        return {};
    default:
        return {};
    }
}

bool ImportPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || index.row() >= rowCount())
        return false;
    // Any value other than Qt::Checked unchecks the row.
    m_table.checked[index.row()] = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, { Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const int field = m_table.fields[section];
    return field > 0 ? catalog::FieldCaption(field) : QString();
}

} // namespace exchange
