#pragma once

#include "catalog/SqliteDb.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace catalog {

class TDataSet;

// One column of a dataset's current row, with the conversions between the
// stored values and the forms callers ask for.
class TField
{
public:
    TField(TDataSet *ds, int column)
        : m_ds(ds)
        , m_col(column)
    {
    }

    QString FieldName() const;
    const ColumnInfo &Info() const;
    bool IsNull() const;
    QVariant Value() const; // qint64, double, bool, QDateTime, QString, QByteArray or null
    QString AsString() const;
    qint64 AsInteger() const; // EConvertError for text that is no number
    double AsFloat() const; // EConvertError for text that is no number
    bool AsBoolean() const;
    QDateTime AsDateTime() const; // invalid when null or unreadable

    void SetValue(const QVariant &value); // converted to the column's kind
    void Clear() { SetValue(QVariant()); }

private:
    TDataSet *m_ds;
    int m_col;
};

// A dataset over one table (a keyset cursor: the keys of its rows in order,
// each current row read when it is reached) or over a query (rows read once,
// when first needed). Tables can be edited; queries are read-only.
class TDataSet
{
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(TDataSet &)>;

    TDataSet(SqlConnection &db, QString name);
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    const QString &Name() const { return m_name; }
    SqlConnection &Connection() const { return *m_db; }
    // Attaches the dataset to another connection (closing it first), e.g. a
    // query that reads an import source.
    void SetConnection(SqlConnection &db);

    // Source: a table, or a query text with named parameters.
    void SetTableName(const QString &table);
    const QString &TableName() const { return m_table; }
    void SetSQL(const QString &sql);
    // Holds these rows (stored values, in `columns` order) as a read-only
    // result already read, standing on the first; Refresh keeps them. For
    // readers that fetch many movies' rows at once.
    void SetRows(const QList<ColumnInfo> &columns, std::vector<QVariantList> rows);
    const QString &SQL() const { return m_sql; }
    bool IsQuery() const { return m_table.isEmpty(); }
    // Query parameters, by name (every occurrence) or by position.
    QStringList ParameterNames() const { return m_paramNames; }
    void SetParameter(const QString &name, const QVariant &value);
    void SetParameter(int index, const QVariant &value);

    // "COLUMN ASC, OTHER DESC" (tables only); keeps the dataset open.
    void SetSort(const QString &sort);
    const QString &Sort() const { return m_sort; }

    // This dataset shows the rows whose detailField equals masterField of the
    // master's current row, and follows the master as it moves.
    void SetMaster(TDataSet *master, const QString &masterField, const QString &detailField);
    // This table dataset shows only the rows whose column equals the value
    // (a null value: every row); takes effect at the next Open or Refresh.
    void SetKeyFilter(const QString &column, const QVariant &value);

    void Open();
    void Close();
    bool Active() const { return m_state != State::Inactive; }
    State GetState() const { return m_state; }
    void Refresh(); // reads the rows again, staying on the same row where it still exists
    int ExecSQL(); // runs the query text as a statement; gives the rows changed

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const { return m_pos; } // 0-based; -1 when empty
    void MoveTo(int index);
    bool Locate(const QString &field, const QVariant &value);

    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();

    int FieldCount() const { return int(m_columns.size()); }
    const QList<ColumnInfo> &Columns() const { return m_columns; }
    int FieldIndex(const QString &name) const; // -1 when absent; brackets allowed
    TField FieldByName(const QString &name); // EDatabaseError when absent
    std::optional<TField> FindField(const QString &name);
    TField Field(int index) { return TField(this, index); }
    // The stored value of a column of the current row (or of the edit buffer).
    QVariant StoredValue(int column) const;
    void SetStoredValue(int column, const QVariant &storedValue);
    qint64 CurrentKey() const; // rowid of the current row; 0 when none

    Handler BeforePost, AfterPost, BeforeDelete, AfterDelete, AfterScroll;

private:
    void loadColumns();
    void loadKeys();
    void ensureQueryRows() const;
    void fetchCurrent();
    void moved();
    void followMaster();
    void checkBrowse(const char *operation);
    void checkTable(const char *operation) const;

    SqlConnection *m_db;
    QString m_name, m_table, m_sql, m_sort;
    QStringList m_paramNames;
    QVariantList m_paramValues;
    State m_state = State::Inactive;
    QList<ColumnInfo> m_columns;
    mutable QHash<QString, int> m_fieldIndex; // FieldIndex answers, until the columns change
    std::vector<qint64> m_keys; // tables
    mutable std::vector<QVariantList> m_rows; // queries
    mutable bool m_rowsLoaded = false;
    int m_pos = -1;
    bool m_eof = true, m_bof = true;
    QVariantList m_row; // current row (tables) as stored
    QVariantList m_buffer; // edit / insert buffer
    std::vector<bool> m_modified;
    TDataSet *m_master = nullptr;
    QString m_masterField, m_detailField;
    QString m_filterColumn;
    QVariant m_filterValue;
    std::vector<TDataSet *> m_details;
};

// The stored form of a value for a column of the given kind (booleans -1/0,
// date-times ISO text, numbers from text); EConvertError when it cannot be.
QVariant storedValueFor(const ColumnInfo &column, const QVariant &value);

} // namespace catalog
