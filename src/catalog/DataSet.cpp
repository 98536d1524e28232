/*
 * Implements a dataset over the catalog's SQLite connection in one of three forms: a table, a
 * query text, or rows handed in by SetRows. A table dataset holds the ordered rowids of its rows
 * (m_keys) and reads only the current row (m_row) on each move; a query reads all its rows at once
 * when first needed. Edits go into m_buffer, with m_modified marking the columns to write, and
 * Post turns only those into an INSERT or an UPDATE by rowid. Master and details are linked both
 * ways: a move, post, delete or close of the master makes each active detail reload the rows
 * matching the master's field. A dataset being edited posts before it moves.
 */
#include "catalog/DataSet.h"

#include "catalog/Formats.h"
#include "catalog/SqlDialect.h"
#include "settings/Translation.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace catalog {

namespace {

// Double quotes inside are doubled, so any name becomes one quoted identifier: my"col becomes
// "my""col".
QString quoteName(const QString &name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

} // namespace

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(SqlConnection &db, QString name)
    : m_db(&db)
    , m_name(std::move(name))
{
}

void TDataSet::SetConnection(SqlConnection &db)
{
    // Closed first, dropping keys and rows read through the old connection.
    Close();
    m_db = &db;
}

TDataSet::~TDataSet()
{
    // Unlinks both ways so neither the master nor the details keep a pointer to this dataset.
    if (m_master) {
        auto &d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    for (TDataSet *d : m_details)
        d->m_master = nullptr;
}

void TDataSet::SetTableName(const QString &table)
{
    Close();
    m_table = unquoteName(table);
    m_sql.clear();
}

void TDataSet::SetSQL(const QString &sql)
{
    Close();
    m_table.clear();
    m_sql = sql;
    // Parameter names come from translating the text; when it does not translate there are none,
    // and SetParameter by name then throws.
    try {
        m_paramNames = translateStatement(sql).params;
    } catch (const EDatabaseError &) {
        m_paramNames.clear(); // the error shows when the text is run
    }
    // One null value per parameter name, in the order the names were found.
    m_paramValues = QVariantList(m_paramNames.size());
}

void TDataSet::SetRows(const QList<ColumnInfo> &columns, std::vector<QVariantList> rows)
{
    Close();
    m_table.clear();
    m_sql.clear();
    m_paramNames.clear();
    m_paramValues.clear();
    m_columns = columns;
    m_fieldIndex.clear();
    // m_rowsLoaded keeps ensureQueryRows from running anything over these rows; with no rows the
    // position is -1 and EOF holds.
    m_rows = std::move(rows);
    m_rowsLoaded = true;
    m_state = State::Browse;
    m_pos = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void TDataSet::SetParameter(const QString &name, const QVariant &value)
{
    // Every parameter with that name, ignoring case, gets the value, so a name used twice is set
    // in both places.
    bool found = false;
    for (int i = 0; i < m_paramNames.size(); ++i)
        if (m_paramNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_paramValues[i] = value;
            found = true;
        }
    if (!found)
        throw EDatabaseError(Tr("Parameter '%1' not found").arg(name));
}

void TDataSet::SetParameter(int index, const QVariant &value)
{
    if (index < 0 || index >= m_paramValues.size())
        throw EDatabaseError(Tr("Parameter index %1 out of bounds").arg(index));
    m_paramValues[index] = value;
}

void TDataSet::SetSort(const QString &sort)
{
    // Only tables sort; columns are loaded here when the dataset was never opened.
    checkTable("Sort");
    if (m_columns.isEmpty())
        loadColumns();
    // Only column names and directions: the text never reaches SQL as it stands.
    QStringList parts;
    // Example: "title desc, Year" with stored names Title and Year becomes "Title" DESC, "Year"; a
    // direction counts only after a name, so a lone DESC is taken as a column name.
    for (const QString &part : sort.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.trimmed().split(u' ', Qt::SkipEmptyParts);
        QString dir;
        if (words.size() > 1 &&
            (words.last().toUpper() == QLatin1String("ASC") ||
             words.last().toUpper() == QLatin1String("DESC")))
            dir = words.takeLast().toUpper();
        const int col = FieldIndex(words.join(u' '));
        if (col < 0)
            throw EDatabaseError(Tr("Field '%1' not found").arg(words.join(u' ')),
                                 EDatabaseError::Kind::UnknownField);
        parts << quoteName(m_columns[col].name) + (dir.isEmpty() ? QString() : u' ' + dir);
    }
    m_sort = parts.join(QStringLiteral(", "));
    // An open dataset reloads its keys in the new order; Refresh keeps the current row when it is
    // still there.
    if (Active())
        Refresh();
}

void TDataSet::SetMaster(TDataSet *master, const QString &masterField, const QString &detailField)
{
    // Leaves the old master's list first, so a dataset is never among two masters' details; a null
    // master only unlinks.
    if (m_master) {
        auto &d = m_master->m_details;
        d.erase(std::remove(d.begin(), d.end(), this), d.end());
    }
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (master)
        master->m_details.push_back(this);
}

void TDataSet::SetKeyFilter(const QString &column, const QVariant &value)
{
    m_filterColumn = column;
    m_filterValue = value;
}

void TDataSet::loadColumns()
{
    m_fieldIndex.clear();
    // Tables take their columns from the connection; a query is prepared, not run, and SQLite
    // gives no declared type for an expression column, which then becomes FieldKind::Other.
    if (!IsQuery()) {
        m_columns = m_db->columns(m_table);
        return;
    }
    const DialectStatement d = translateStatement(m_sql);
    SqlStatement st = m_db->prepareNative(d.sql, d.params);
    m_columns.clear();
    for (int i = 0; i < st.columnCount(); ++i) {
        const char *decl = sqlite3_column_decltype(st.handle(), i);
        ColumnInfo c;
        if (decl) {
            c = columnFromDeclaredType(st.columnName(i), QString::fromUtf8(decl));
        } else {
            c.name = st.columnName(i);
            c.kind = FieldKind::Other;
        }
        m_columns << c;
    }
}

void TDataSet::loadKeys()
{
    m_keys.clear();
    QVariant masterKey;
    // A detail gets no keys when its master is closed, inserting, empty, or has a null key field;
    // it then reads as empty.
    if (m_master) {
        if (!m_master->Active() || m_master->m_state == State::Insert || m_master->RecordCount() == 0)
            return;
        masterKey = m_master->FieldByName(m_masterField).Value();
        if (masterKey.isNull())
            return;
    }
    // The key filter applies only without a master and with a non-null value.
    const bool filtered = !m_master && !m_filterColumn.isEmpty() && !m_filterValue.isNull();
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteName(m_table);
    if (m_master)
        sql += QStringLiteral(" WHERE ") + quoteName(unquoteName(m_detailField)) + QStringLiteral(" = ?");
    else if (filtered)
        sql += QStringLiteral(" WHERE ") + quoteName(unquoteName(m_filterColumn)) + QStringLiteral(" = ?");
    // rowid ends every ORDER BY, so rows equal in the sort columns keep a fixed order between
    // reloads.
    sql += QStringLiteral(" ORDER BY ") + (m_sort.isEmpty() ? QString() : m_sort + QStringLiteral(", ")) +
        QStringLiteral("rowid");
    SqlStatement st = m_db->prepareNative(sql);
    if (m_master)
        st.bind(0, masterKey);
    else if (filtered)
        st.bind(0, m_filterValue);
    while (st.step())
        m_keys.push_back(st.int64(0));
}

void TDataSet::ensureQueryRows() const
{
    // Runs the query at most once until Close, Refresh or SetSQL clears m_rowsLoaded; an inactive
    // dataset reads nothing.
    if (!IsQuery() || m_rowsLoaded || m_state == State::Inactive)
        return;
    // Called from const readers such as RecordCount and StoredValue; the position fields are set
    // through this non-const alias.
    auto *self = const_cast<TDataSet *>(this);
    const DialectStatement d = translateStatement(m_sql);
    SqlStatement st = m_db->prepareNative(d.sql, d.params);
    st.bindAll(m_paramValues);
    const int n = st.columnCount();
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << st.value(i);
        m_rows.push_back(std::move(row));
    }
    m_rowsLoaded = true;
    self->m_pos = m_rows.empty() ? -1 : 0;
    self->m_eof = self->m_bof = m_rows.empty();
    // With rows the dataset sits on the first one at BOF; with none, at position -1 with both BOF
    // and EOF.
    if (!m_rows.empty())
        self->m_bof = true, self->m_eof = false;
}

void TDataSet::Open()
{
    // Opening an open dataset rereads nothing; Refresh does.
    if (Active())
        return;
    loadColumns();
    m_state = State::Browse;
    // A query's rows wait until first needed, so opening it costs only the prepare in loadColumns.
    if (IsQuery()) {
        m_rows.clear();
        m_rowsLoaded = false;
        m_pos = -1;
        return;
    }
    // A table reads its keys, then only the first row, and its details follow.
    loadKeys();
    m_pos = m_keys.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_keys.empty();
    fetchCurrent();
    moved();
}

void TDataSet::Close()
{
    m_state = State::Inactive;
    m_keys.clear();
    m_rows.clear();
    m_rowsLoaded = false;
    m_row.clear();
    m_buffer.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    // Active details of a closed master reload; with the master inactive, loadKeys gives them no
    // rows.
    for (TDataSet *d : m_details)
        if (d->Active())
            d->followMaster();
}

void TDataSet::Refresh()
{
    if (!Active())
        return;
    checkBrowse("Refresh");
    if (IsQuery() && m_sql.isEmpty())
        return; // rows handed in by SetRows
    if (IsQuery()) {
        m_rows.clear();
        m_rowsLoaded = false;
        ensureQueryRows();
        return;
    }
    // The row the dataset was on is looked for among the new keys; when gone, the old index is
    // kept, capped at the new last row. Example: on index 5 of 10 with 8 keys left, position 5; on
    // index 9 with 3 left, position 2.
    const qint64 key = CurrentKey();
    const int old = m_pos;
    loadKeys();
    const auto it = std::find(m_keys.begin(), m_keys.end(), key);
    m_pos = it != m_keys.end() ? int(it - m_keys.begin()) : std::min(old, int(m_keys.size()) - 1);
    // Only when the old position was -1 and rows now exist.
    if (m_pos < 0 && !m_keys.empty())
        m_pos = 0;
    m_eof = m_keys.empty();
    m_bof = m_keys.empty();
    fetchCurrent();
    moved();
}

int TDataSet::ExecSQL()
{
    if (!IsQuery())
        throw EDatabaseError(Tr("%1 is a table, not a statement.").arg(m_name));
    // Runs the text with the current parameter values straight on the connection; rows and
    // position are left as they are.
    return m_db->execute(m_sql, m_paramValues);
}

int TDataSet::RecordCount() const
{
    if (IsQuery()) {
        // For a query this may run it.
        ensureQueryRows();
        return int(m_rows.size());
    }
    return int(m_keys.size());
}

void TDataSet::fetchCurrent()
{
    m_row.clear();
    if (IsQuery() || m_pos < 0 || m_pos >= int(m_keys.size()))
        return;
    // Only the current row is held, read anew by rowid on each move.
    SqlStatement st = m_db->prepareNative(QStringLiteral("SELECT * FROM ") + quoteName(m_table) +
                                          QStringLiteral(" WHERE rowid = ?"));
    st.bind(0, m_keys[size_t(m_pos)]);
    if (!st.step())
        return; // the row went away under us (another program); it reads as empty
    for (int i = 0; i < st.columnCount(); ++i)
        m_row << st.value(i);
}

void TDataSet::followMaster()
{
    if (!Active() || IsQuery())
        return;
    if (m_state != State::Browse)
        Post(); // as on any move: pending changes are kept, not dropped
    loadKeys();
    m_pos = m_keys.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_keys.empty();
    fetchCurrent();
    moved();
}

void TDataSet::moved()
{
    // Details reload before AfterScroll runs, so a handler sees them already on the new master
    // row.
    for (TDataSet *d : m_details)
        d->followMaster();
    if (AfterScroll)
        AfterScroll(*this);
}

void TDataSet::checkBrowse(const char *)
{
    if (m_state == State::Inactive)
        throw EDatabaseError(Tr("%1: cannot perform this operation on a closed dataset").arg(m_name));
    // Every browse operation posts a pending edit first, so a move never drops typed changes; a
    // post that throws stops the operation.
    if (m_state == State::Edit || m_state == State::Insert)
        Post();
}

void TDataSet::checkTable(const char *operation) const
{
    if (IsQuery())
        throw EDatabaseError(
            Tr("%1: %2 is not possible on a query").arg(m_name, QString::fromLatin1(operation)),
            EDatabaseError::Kind::ReadOnly);
}

void TDataSet::MoveTo(int index)
{
    checkBrowse("Move");
    const int n = RecordCount();
    if (n == 0)
        return;
    // Out-of-range indexes are clamped: -3 goes to row 0, and 50 of 10 rows to row 9.
    m_pos = std::clamp(index, 0, n - 1);
    m_bof = m_eof = false;
    fetchCurrent();
    moved();
}

void TDataSet::First()
{
    checkBrowse("First");
    const int n = RecordCount();
    m_pos = n ? 0 : -1;
    m_bof = true;
    m_eof = n == 0;
    fetchCurrent();
    moved();
}

void TDataSet::Last()
{
    checkBrowse("Last");
    const int n = RecordCount();
    // Last on an empty dataset leaves position -1 with both BOF and EOF.
    m_pos = n - 1;
    m_eof = true;
    m_bof = n == 0;
    fetchCurrent();
    moved();
}

void TDataSet::Next()
{
    checkBrowse("Next");
    // At the last row Next only sets EOF; the row, the details and AfterScroll are left as they
    // were.
    if (m_pos + 1 < RecordCount()) {
        ++m_pos;
        m_bof = m_eof = false;
        fetchCurrent();
        moved();
    } else {
        m_eof = true;
    }
}

void TDataSet::Prior()
{
    checkBrowse("Prior");
    if (m_pos > 0) {
        --m_pos;
        m_bof = m_eof = false;
        fetchCurrent();
        moved();
    } else {
        m_bof = true;
    }
}

bool TDataSet::Locate(const QString &field, const QVariant &value)
{
    checkBrowse("Locate");
    const int col = FieldIndex(field);
    if (col < 0)
        throw EDatabaseError(Tr("Field '%1' not found").arg(field), EDatabaseError::Kind::UnknownField);
    // The value is first put in the column's stored form; a query compares as strings over its
    // cached rows, while a table asks SQLite for matching rowids and takes the first one in its
    // own key list, so a row outside a detail's or filter's keys is not found.
    const QVariant wanted = storedValueFor(m_columns[col], value);
    int found = -1;
    if (IsQuery()) {
        ensureQueryRows();
        for (size_t i = 0; i < m_rows.size() && found < 0; ++i)
            if (m_rows[i][col].toString() == wanted.toString())
                found = int(i);
    } else {
        SqlStatement st = m_db->prepareNative(QStringLiteral("SELECT rowid FROM ") + quoteName(m_table) +
                                              QStringLiteral(" WHERE ") + quoteName(m_columns[col].name) +
                                              QStringLiteral(" = ?"));
        st.bind(0, wanted);
        while (found < 0 && st.step()) {
            const auto it = std::find(m_keys.begin(), m_keys.end(), st.int64(0));
            if (it != m_keys.end())
                found = int(it - m_keys.begin());
        }
    }
    if (found < 0)
        return false;
    m_pos = found;
    m_bof = m_eof = false;
    fetchCurrent();
    moved();
    return true;
}

void TDataSet::Append()
{
    checkTable("Append");
    checkBrowse("Append");
    // The buffer starts null except booleans, which start at 0; no column is marked modified, so
    // the INSERT writes only columns that were set.
    m_buffer = QVariantList(m_columns.size());
    m_modified.assign(size_t(m_columns.size()), false);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].kind == FieldKind::Boolean)
            m_buffer[i] = qint64(0);
    // A detail row takes its master's key field at once, marked so it is written; a master without
    // a posted row refuses the append.
    if (m_master) {
        if (!m_master->Active() || m_master->RecordCount() == 0 || m_master->m_state == State::Insert)
            throw EDatabaseError(Tr("%1: the master record must be posted first").arg(m_name));
        const int col = FieldIndex(m_detailField);
        m_buffer[col] = m_master->StoredValue(m_master->FieldIndex(m_masterField));
        m_modified[size_t(col)] = true;
    }
    m_state = State::Insert;
}

void TDataSet::Edit()
{
    checkTable("Edit");
    // Edit while already editing or inserting keeps the buffer as it is.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    checkBrowse("Edit");
    if (m_keys.empty() || m_row.isEmpty())
        throw EDatabaseError(Tr("%1: cannot edit an empty dataset").arg(m_name));
    m_buffer = m_row;
    m_modified.assign(size_t(m_columns.size()), false);
    m_state = State::Edit;
}

void TDataSet::Post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // BeforePost runs before the columns to write are gathered, so values it sets are written too.
    if (BeforePost)
        BeforePost(*this);
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_modified[size_t(i)])
            continue;
        names << quoteName(m_columns[i].name);
        marks << QStringLiteral("?");
        values << m_buffer[i];
    }
    if (m_state == State::Insert) {
        // An insert with nothing set uses DEFAULT VALUES; the new rowid goes last in the keys
        // whatever the sort, until the next reload.
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteName(m_table), names.join(u','), marks.join(u','));
        SqlStatement st = m_db->prepareNative(sql);
        st.bindAll(values);
        st.execute();
        m_keys.push_back(m_db->lastInsertId());
        m_pos = int(m_keys.size()) - 1;
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral("=?");
        SqlStatement st = m_db->prepareNative(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteName(m_table), sets.join(u',')));
        values << CurrentKey();
        st.bindAll(values);
        st.execute();
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_bof = m_eof = false;
    // The row is read back so column defaults and stored forms show in m_row.
    fetchCurrent();
    if (AfterPost)
        AfterPost(*this);
    // Details reload after AfterPost, so a newly inserted master row gets its details, at first
    // none.
    for (TDataSet *d : m_details)
        d->followMaster();
}

void TDataSet::Cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_state = State::Browse;
    m_buffer.clear();
    fetchCurrent();
}

void TDataSet::Delete()
{
    checkTable("Delete");
    // Deleting a row still being inserted only drops the buffer; nothing reaches the table.
    if (m_state == State::Insert) {
        Cancel();
        return;
    }
    checkBrowse("Delete");
    if (m_pos < 0 || m_pos >= int(m_keys.size()))
        throw EDatabaseError(Tr("%1: cannot delete from an empty dataset").arg(m_name));
    // BeforeDelete runs while the row is still current, so CurrentKey gives its rowid.
    if (BeforeDelete)
        BeforeDelete(*this);
    SqlStatement st =
        m_db->prepareNative(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteName(m_table)));
    st.bind(0, CurrentKey());
    st.execute();
    m_keys.erase(m_keys.begin() + m_pos);
    // Deleting the last row moves the position back one; deleting the only row leaves -1.
    if (m_pos >= int(m_keys.size()))
        m_pos = int(m_keys.size()) - 1;
    m_eof = m_keys.empty();
    m_bof = m_keys.empty();
    fetchCurrent();
    // AfterDelete runs before the details follow the new current row.
    if (AfterDelete)
        AfterDelete(*this);
    moved();
}

int TDataSet::FieldIndex(const QString &name) const
{
    // Exports and reports ask for the same few names for every row.
    const auto known = m_fieldIndex.constFind(name);
    if (known != m_fieldIndex.cend())
        return *known;
    const QString plain = unquoteName(name);
    int found = -1;
    for (int i = 0; i < m_columns.size() && found < 0; ++i)
        if (m_columns[i].name.compare(plain, Qt::CaseInsensitive) == 0)
            found = i;
    // Misses are cached too, as -1; the cache stops growing at 1024 names and is cleared whenever
    // the columns are reloaded.
    if (m_fieldIndex.size() < 1024)
        m_fieldIndex.insert(name, found);
    return found;
}

TField TDataSet::FieldByName(const QString &name)
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EDatabaseError(Tr("%1: Field '%2' not found").arg(m_name, name),
                             EDatabaseError::Kind::UnknownField);
    return TField(this, i);
}

std::optional<TField> TDataSet::FindField(const QString &name)
{
    const int i = FieldIndex(name);
    return i < 0 ? std::nullopt : std::optional<TField>(TField(this, i));
}

QVariant TDataSet::StoredValue(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    // While editing or inserting, reads come from the buffer, so they see unposted changes.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    if (IsQuery()) {
        ensureQueryRows();
        return m_pos >= 0 && m_pos < int(m_rows.size()) ? m_rows[size_t(m_pos)].value(column) : QVariant();
    }
    return m_row.value(column);
}

void TDataSet::SetStoredValue(int column, const QVariant &storedValue)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw EDatabaseError(Tr("%1: Dataset not in edit or insert mode").arg(m_name));
    m_buffer[column] = storedValue;
    m_modified[size_t(column)] = true;
}

qint64 TDataSet::CurrentKey() const
{
    // 0 means no current row: a query, an empty dataset, or a position outside the keys.
    if (IsQuery() || m_pos < 0 || m_pos >= int(m_keys.size()))
        return 0;
    return m_keys[size_t(m_pos)];
}

} // namespace catalog
