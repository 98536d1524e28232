#pragma once

#include "catalog/CatalogError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace catalog {

// What a column holds, told in the type words of the schema script.
enum class FieldKind { Text, Memo, Integer, Float, DateTime, Boolean, Counter, Binary, Other };

struct ColumnInfo
{
    QString name; // as declared, without brackets
    QString declType; // declared type text, e.g. "VARCHAR(30)"
    QString typeWord; // script word: VARCHAR, INTEGER, COUNTER, LONGCHAR, FLOAT, DATETIME, BIT, ...
    int size = 0; // declared width, 0 when the type has none
    bool notNull = false;
    bool primaryKey = false;
    FieldKind kind = FieldKind::Other;
};

// One prepared statement. Parameters are numbered from 0 in the order they
// occur; named ones (":A.[YEAR]") can also be set by name, which sets every
// occurrence of that name.
class SqlStatement
{
public:
    SqlStatement() = default;
    SqlStatement(sqlite3 *db, sqlite3_stmt *stmt, QStringList paramNames);
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&other) noexcept;
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;
    ~SqlStatement();

    bool isValid() const { return m_stmt != nullptr; }
    const QStringList &parameterNames() const { return m_params; }
    int parameterCount() const;
    void bind(int index, const QVariant &value);
    // Sets every parameter of that name (case-insensitive); false when none has it.
    bool bindName(const QString &name, const QVariant &value);
    void bindAll(const QVariantList &values);

    // Advances to the next row; false at the end (the statement is then done).
    bool step();
    void reset();
    // Runs a statement that returns no rows; gives the number of rows changed.
    int execute();

    int columnCount() const;
    QString columnName(int i) const;
    bool isNull(int i) const;
    QVariant value(int i) const; // qint64, double, QString, QByteArray or null
    QString text(int i) const;
    qint64 int64(int i) const;
    double real(int i) const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QStringList m_params;
};

// The connection to one catalog file.
class SqlConnection
{
public:
    // ReadOnly changes nothing in the file: no journal switch, no writes.
    // Immutable also reads a file whose folder cannot be written (a disc, a
    // read-only share), where the engine cannot make its lock files; nothing
    // else may change the file meanwhile.
    enum class OpenMode { Existing, Create, ReadOnly, Immutable };

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Opens the file with foreign keys enforced, the safety journal and the
    // busy wait; a file that is no SQLite database raises NotACatalog.
    void open(const QString &path, OpenMode mode = OpenMode::Existing);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // A statement in the catalog's SQL dialect (see SqlDialect.h).
    SqlStatement prepare(const QString &sql);
    // Runs one statement in the catalog's dialect; gives the rows changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // SQLite's own SQL, one or more statements, no parameters.
    void executeNative(const QString &sql);
    SqlStatement prepareNative(const QString &sql, QStringList paramNames = {});

    qint64 lastInsertId() const;
    bool inTransaction() const;
    int transactionDepth() const { return m_depth; }

    // The user's tables in creation order, without the engine's own tables
    // and the program's own (named "orvik_...", such as the word index).
    QStringList tableNames() const;
    QList<ColumnInfo> columns(const QString &table) const;

    [[noreturn]] void raise(int rc, const QString &context = {}) const;

private:
    friend class SqlTransaction;
    sqlite3 *m_db = nullptr;
    QString m_path;
    int m_depth = 0;
    bool m_readOnly = false;
};

// Runs a block as one transaction; nested guards become savepoints. Without
// commit() the destructor rolls back.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlConnection &db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;
    void commit();

private:
    SqlConnection &m_db;
    int m_level;
    bool m_done = false;
};

// A larger page cache (64 MB) while many rows are written in one
// transaction, so that dirty pages are not spilled to the file before it
// commits; the old size is put back.
class SqlLargerCache
{
public:
    explicit SqlLargerCache(SqlConnection &db);
    ~SqlLargerCache();
    SqlLargerCache(const SqlLargerCache &) = delete;
    SqlLargerCache &operator=(const SqlLargerCache &) = delete;

private:
    SqlConnection &m_db;
    qint64 m_old = -2000;
};

// How values are stored: booleans as -1 (true) and 0 (false), date-times as
// ISO-8601 text "yyyy-MM-ddTHH:mm:ss".
QVariant toStorageValue(const QVariant &value);
QString dateTimeToStorage(const QDateTime &value);
QDateTime dateTimeFromStorage(const QVariant &value);

FieldKind fieldKindOfType(const QString &typeWord);

// A column told by its declared type text ("VARCHAR(30)", "INTEGER", ...).
ColumnInfo columnFromDeclaredType(const QString &name, const QString &declType);

} // namespace catalog
