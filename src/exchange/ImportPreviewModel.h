#pragma once

#include "exchange/ImportTable.h"

#include <QAbstractTableModel>
#include <QHash>

namespace exchange {

// The preview of an import: one row per line of the file, a check box in
// the first column, each column captioned with the field it is mapped to.
// Rows with a cell that cannot be stored are marked with the reason.
class ImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ImportPreviewModel(QObject *parent = nullptr);

    void setTable(ImportTable table);
    const ImportTable &table() const { return m_table; }
    // Gives a column a field (0: none); a field maps one column at most.
    void mapColumn(int column, int field);
    void removeRows(const QList<int> &rows);
    void clear();
    // Marks the rows of these problems (and unmarks the others).
    void setProblems(const QList<ImportProblem> &problems);
    int checkedCount() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ImportTable m_table;
    QHash<int, QString> m_problems; // row -> reasons
};

} // namespace exchange
