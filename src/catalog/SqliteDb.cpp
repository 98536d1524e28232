/*
 * Wraps the SQLite C API for the catalog. SqlConnection opens the file, turns dialect text into
 * native SQL through translateStatement and hands out SqlStatement objects, each owning one
 * prepared statement. Values cross through toStorageValue on the way in and the column readers on
 * the way out, with dates kept as ISO text. SQLite failures become EDatabaseError with a kind
 * (locked, not a catalog, read-only, constraint) chosen from the primary result code.
 * SqlTransaction nests through the connection's depth counter, and SqlLargerCache raises the page
 * cache for its own lifetime.
 */
#include "catalog/SqliteDb.h"

#include "catalog/Formats.h"
#include "catalog/SqlDialect.h"
#include "settings/Translation.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <sqlite3.h>

namespace catalog {

namespace {

// How long a statement waits for another process that holds the catalog.
constexpr int BusyTimeoutMs = 4000;

QString sqliteText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

} // namespace

// ---------------------------------------------------------------- values

QString dateTimeToStorage(const QDateTime &value)
{
    // No zone and no fraction: "2008-04-22T10:30:00", milliseconds dropped; texts in this form
    // sort in date order.
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime dateTimeFromStorage(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // Numbers are read as day numbers through fromOleDate.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double ||
        value.typeId() == QMetaType::Int)
        return fromOleDate(value.toDouble()); // a day number written by a statement
    const QString text = value.toString().trimmed();
    // The whole text is tried as ISO first; failing that, its first ten characters as a date, so
    // "2008-04-22xyz" gives midnight of that day. If neither parses, the result is an invalid
    // QDateTime.
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QVariant toStorageValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is stored as -1 and false as 0.
        return value.toBool() ? qint64(-1) : qint64(0);
    case QMetaType::QDate:
        return dateTimeToStorage(value.toDate().startOfDay());
    case QMetaType::QDateTime:
        return dateTimeToStorage(value.toDateTime());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value;
    }
}

FieldKind fieldKindOfType(const QString &typeWord)
{
    // The lookup is case-sensitive; any word not listed gives FieldKind::Other.
    static const QHash<QString, FieldKind> kinds = {
        { QStringLiteral("VARCHAR"), FieldKind::Text },
        { QStringLiteral("LONGCHAR"), FieldKind::Memo },
        { QStringLiteral("MEMO"), FieldKind::Memo },
        { QStringLiteral("INTEGER"), FieldKind::Integer },
        { QStringLiteral("SMALLINT"), FieldKind::Integer },
        { QStringLiteral("WORD"), FieldKind::Integer },
        { QStringLiteral("FLOAT"), FieldKind::Float },
        { QStringLiteral("CURRENCY"), FieldKind::Float },
        { QStringLiteral("DATETIME"), FieldKind::DateTime },
        { QStringLiteral("BIT"), FieldKind::Boolean },
        { QStringLiteral("COUNTER"), FieldKind::Counter },
        { QStringLiteral("LONGBINARY"), FieldKind::Binary },
    };
    return kinds.value(typeWord, FieldKind::Other);
}

ColumnInfo columnFromDeclaredType(const QString &name, const QString &declType)
{
    // Splits "VARCHAR(50)" into the word and the first number; for "DECIMAL(10,2)" it captures 10
    // and skips the rest. The lazy word capture leaves trailing blanks outside.
    static const QRegularExpression typeRe(
        QStringLiteral("^\\s*([A-Za-z_ ]*?)\\s*(?:\\(\\s*(\\d+)[^)]*\\))?\\s*$"));
    ColumnInfo c;
    c.name = name;
    c.declType = declType;
    const auto m = typeRe.match(declType);
    // A declared type that does not fit the pattern goes whole to scriptTypeWord.
    c.typeWord = scriptTypeWord(m.hasMatch() ? m.captured(1) : declType);
    if (c.typeWord == QLatin1String("VARCHAR") && m.hasMatch())
        c.size = m.captured(2).toInt();
    c.kind = fieldKindOfType(c.typeWord);
    return c;
}

// ---------------------------------------------------------------- statement

SqlStatement::SqlStatement(sqlite3 *db, sqlite3_stmt *stmt, QStringList paramNames)
    : m_db(db)
    , m_stmt(stmt)
    , m_params(std::move(paramNames))
{
}

// The source is left with null handles, so its destructor finalizes nothing.
SqlStatement::SqlStatement(SqlStatement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_params(std::move(other.m_params))
{
}

SqlStatement &SqlStatement::operator=(SqlStatement &&other) noexcept
{
    if (this != &other) {
        // Finalizes this object's own statement before taking over the other's.
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_params = std::move(other.m_params);
    }
    return *this;
}

SqlStatement::~SqlStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

int SqlStatement::parameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
}

// index is zero-based. toStorageValue runs first, so bools, dates and times arrive as integers and
// text.
void SqlStatement::bind(int index, const QVariant &raw)
{
    const QVariant value = toStorageValue(raw);
    const int i = index + 1;
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, i);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, i, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, i, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since b and s end with their case.
            rc = sqlite3_bind_blob64(m_stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = value.toString();
            // The length is in bytes: UTF-16 units times two.
            rc = sqlite3_bind_text16(m_stmt, i, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw EDatabaseError(Tr("Cannot bind parameter %1: %2").arg(index + 1).arg(sqliteText(m_db)));
}

// Every position with a matching name is bound, so a name used twice is filled in both places;
// returns false if none matches.
bool SqlStatement::bindName(const QString &name, const QVariant &value)
{
    bool found = false;
    for (int i = 0; i < m_params.size(); ++i) {
        if (m_params[i].compare(name, Qt::CaseInsensitive) == 0) {
            bind(i, value);
            found = true;
        }
    }
    return found;
}

// Binds by position; more values than the statement has slots make bind throw.
void SqlStatement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i, values[i]);
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    const int ext = sqlite3_extended_errcode(m_db);
    const QString text = sqliteText(m_db);
    // The low byte of the extended code is the primary code, e.g. SQLITE_BUSY_SNAPSHOT reduces to
    // SQLITE_BUSY and is reported as Locked.
    if ((ext & 0xff) == SQLITE_BUSY || (ext & 0xff) == SQLITE_LOCKED)
        throw EDatabaseError(Tr("The catalog is locked by another program. Try again later."),
                             EDatabaseError::Kind::Locked);
    if ((ext & 0xff) == SQLITE_CORRUPT || (ext & 0xff) == SQLITE_NOTADB)
        throw EDatabaseError(Tr("The catalog file is damaged: %1").arg(text),
                             EDatabaseError::Kind::NotACatalog);
    if ((ext & 0xff) == SQLITE_READONLY)
        throw EDatabaseError(Tr("The catalog is read-only: %1").arg(text), EDatabaseError::Kind::ReadOnly);
    if ((ext & 0xff) == SQLITE_CONSTRAINT)
        throw EDatabaseError(text, EDatabaseError::Kind::Constraint);
    throw EDatabaseError(text);
}

void SqlStatement::reset()
{
    sqlite3_reset(m_stmt);
}

int SqlStatement::execute()
{
    // Result rows are thrown away.
    while (step()) { }
    reset();
    // sqlite3_changes counts the most recent INSERT, UPDATE or DELETE on the connection, so after
    // other statements it repeats an earlier count.
    return sqlite3_changes(m_db);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqlStatement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

bool SqlStatement::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

QVariant SqlStatement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(m_stmt, i);
        return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, i));
    }
    case SQLITE_NULL:
        return {};
    default:
        return text(i);
    }
}

QString SqlStatement::text(int i) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    // A NULL column gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

qint64 SqlStatement::int64(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double SqlStatement::real(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

// ---------------------------------------------------------------- connection

SqlConnection::~SqlConnection()
{
    close();
}

// Maps a result code to an EDatabaseError with optional context; damaged or foreign files get a
// fixed message without SQLite's detail.
void SqlConnection::raise(int rc, const QString &context) const
{
    const int primary = rc & 0xff;
    const QString detail = sqliteText(m_db);
    const QString where = context.isEmpty() ? QString() : context + QStringLiteral(": ");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw EDatabaseError(where + Tr("The catalog is locked by another program. Try again later."),
                             EDatabaseError::Kind::Locked);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw EDatabaseError(where + Tr("The file is damaged or is not a catalog."),
                             EDatabaseError::Kind::NotACatalog);
    if (primary == SQLITE_CONSTRAINT)
        throw EDatabaseError(where + detail, EDatabaseError::Kind::Constraint);
    if (primary == SQLITE_READONLY)
        throw EDatabaseError(where + detail, EDatabaseError::Kind::ReadOnly);
    throw EDatabaseError(where + detail);
}

void SqlConnection::open(const QString &path, OpenMode mode)
{
    close();
    const bool readOnly = mode == OpenMode::ReadOnly || mode == OpenMode::Immutable;
    // NOMUTEX leaves the connection unserialized, so only one thread may use it at a time.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Create)
        flags |= SQLITE_OPEN_CREATE;
    QByteArray name = path.toUtf8();
    if (mode == OpenMode::Immutable) {
        // A URI names the file; its characters that mean something there are escaped.
        flags |= SQLITE_OPEN_URI;
        // Example: "/a b/c#.db" becomes "file:/a%20b/c%23.db?immutable=1".
        name = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    // The handle is stored even on failure, so close() releases what sqlite3_open_v2 allocated.
    m_db = db;
    m_path = path;
    m_readOnly = readOnly;
    if (rc != SQLITE_OK) {
        // The message lives in the handle and is read before close() frees it.
        const QString detail = sqliteText(db);
        close();
        throw EDatabaseError(Tr("Cannot open the catalog %1: %2").arg(path, detail));
    }
    // Extended codes go on before any statement, so raise and step see them and mask down to the
    // primary code.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    try {
        // Reading the schema makes a foreign or damaged file show itself now.
        prepareNative(QStringLiteral("SELECT count(*) FROM sqlite_master")).execute();
        // Safety first: every commit reaches the disk before it returns, and a
        // kill at any moment leaves the last committed state. The write-ahead
        // log keeps single-movie saves fast; where it cannot be used (a file
        // system without shared memory) the rollback journal stays.
        registerDialectFunctions(m_db);
        if (!readOnly) {
            executeNative(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;"));
            prepareNative(QStringLiteral("PRAGMA journal_mode=WAL")).execute();
        }
    } catch (const EDatabaseError &e) {
        close();
        // A NotACatalog from these probes is restated with the file's path; other errors pass
        // through unchanged.
        if (e.kind() == EDatabaseError::Kind::NotACatalog)
            throw EDatabaseError(Tr("The file %1 is damaged or is not a catalog.").arg(path),
                                 EDatabaseError::Kind::NotACatalog);
        throw;
    }
}

void SqlConnection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    // Closing the handle ends any open transaction, so the nesting count restarts at zero.
    m_depth = 0;
}

SqlStatement SqlConnection::prepareNative(const QString &sql, QStringList paramNames)
{
    if (!m_db)
        throw EDatabaseError(Tr("No catalog is open."));
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), 0, &stmt, &tail);
    if (rc != SQLITE_OK)
        raise(rc);
    // The statement is wrapped before the tail check, so the throw below still finalizes it
    // through the destructor; trailing blanks and semicolons are allowed.
    SqlStatement st(m_db, stmt, std::move(paramNames));
    // One statement at a time: a second one would otherwise be dropped unseen.
    for (; tail && *tail; ++tail)
        if (!QChar::isSpace(uchar(*tail)) && *tail != ';')
            throw EDatabaseError(Tr("Only one statement can be run at a time: %1").arg(sql));
    return st;
}

SqlStatement SqlConnection::prepare(const QString &sql)
{
    DialectStatement d = translateStatement(sql);
    // Only plain statements can be prepared; execute() is the way to run the other kinds.
    if (d.kind != DialectStatement::Kind::Plain)
        throw EDatabaseError(Tr("This statement cannot be prepared: %1").arg(sql));
    return prepareNative(d.sql, d.params);
}

int SqlConnection::execute(const QString &sql, const QVariantList &params)
{
    DialectStatement d = translateStatement(sql);
    // An altered column is handled by alterColumn and reports 0 changed rows; an empty translation
    // does nothing.
    if (d.kind == DialectStatement::Kind::AlterColumn) {
        alterColumn(*this, d.table, d.column, d.columnDef);
        return 0;
    }
    if (d.kind == DialectStatement::Kind::Empty)
        return 0;
    SqlStatement st = prepareNative(d.sql, d.params);
    st.bindAll(params);
    return st.execute();
}

void SqlConnection::executeNative(const QString &sql)
{
    if (!m_db)
        throw EDatabaseError(Tr("No catalog is open."));
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The text from sqlite3_exec is only freed; raise takes its detail from sqlite3_errmsg.
    if (err)
        sqlite3_free(err);
    if (rc != SQLITE_OK)
        raise(rc);
}

qint64 SqlConnection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool SqlConnection::inTransaction() const
{
    // Autocommit off means a transaction is open, whether begun by SqlTransaction or by a plain
    // BEGIN.
    return m_db && !sqlite3_get_autocommit(m_db);
}

QStringList SqlConnection::tableNames() const
{
    auto *self = const_cast<SqlConnection *>(this);
    // Leaves out SQLite's own tables and those starting with orvik_, in sqlite_master's rowid
    // order.
    SqlStatement st = self->prepareNative(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND substr(name,1,7)<>'sqlite_' "
                       "AND substr(name,1,6)<>'orvik_' ORDER BY rowid"));
    QStringList names;
    while (st.step())
        names << st.text(0);
    return names;
}

QList<ColumnInfo> SqlConnection::columns(const QString &table) const
{
    auto *self = const_cast<SqlConnection *>(this);
    SqlStatement st =
        self->prepareNative(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"));
    st.bind(0, table);
    QList<ColumnInfo> cols;
    int pkCount = 0;
    while (st.step()) {
        ColumnInfo c = columnFromDeclaredType(st.text(0), st.text(1));
        c.notNull = st.int64(2) != 0;
        c.primaryKey = st.int64(3) != 0;
        pkCount += c.primaryKey ? 1 : 0;
        cols << c;
    }
    if (cols.isEmpty())
        throw EDatabaseError(Tr("The table %1 does not exist.").arg(table));
    // The engine's auto-increment key is the one INTEGER primary key column.
    for (ColumnInfo &c : cols) {
        // A single "id INTEGER PRIMARY KEY" becomes COUNTER; with a two-column key pkCount is 2
        // and both stay INTEGER. The kind is then recomputed for every column.
        if (pkCount == 1 && c.primaryKey && c.typeWord == QLatin1String("INTEGER"))
            c.typeWord = QStringLiteral("COUNTER");
        c.kind = fieldKindOfType(c.typeWord);
    }
    return cols;
}

// ---------------------------------------------------------------- transaction

SqlLargerCache::SqlLargerCache(SqlConnection &db)
    : m_db(db)
{
    SqlStatement size = db.prepareNative(QStringLiteral("PRAGMA cache_size"));
    if (size.step())
        m_old = size.int64(0);
    // A negative size is in KiB, so this asks for 64 MiB.
    db.executeNative(QStringLiteral("PRAGMA cache_size=-65536"));
}

SqlLargerCache::~SqlLargerCache()
{
    // The destructor must not throw, so any std::exception from the restore is swallowed.
    try {
        m_db.executeNative(QStringLiteral("PRAGMA cache_size=%1").arg(m_old));
    } catch (const std::exception &) {
        // A connection that is gone has no cache to put back.
    }
}

SqlTransaction::SqlTransaction(SqlConnection &db)
    : m_db(db)
    , m_level(db.m_depth)
{
    // A transaction opened outside this counter, such as a plain BEGIN, is refused rather than
    // nested into.
    if (m_level == 0 && db.inTransaction())
        throw EDatabaseError(Tr("A transaction is already open on the catalog."));
    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer shows up here after the
    // busy timeout, not at the first write.
    if (m_level == 0)
        db.executeNative(QStringLiteral("BEGIN IMMEDIATE"));
    else
        db.executeNative(QStringLiteral("SAVEPOINT orvik_sp%1").arg(m_level));
    // The next object gets this level plus one; the second level uses savepoint orvik_sp1.
    ++db.m_depth;
}

SqlTransaction::~SqlTransaction()
{
    // An object ended without commit rolls back; after close the handle is gone and nothing is
    // left to undo.
    if (m_done || !m_db.isOpen())
        return;
    // The count is restored before the rollback, so it stays right even if the rollback fails.
    m_db.m_depth = m_level;
    try {
        if (m_level == 0)
            m_db.executeNative(QStringLiteral("ROLLBACK"));
        else
            m_db.executeNative(QStringLiteral("ROLLBACK TO orvik_sp%1; RELEASE orvik_sp%1").arg(m_level));
    } catch (const EDatabaseError &) {
        // A failed rollback leaves the engine's own automatic rollback in place.
    }
}

void SqlTransaction::commit()
{
    // If COMMIT throws, m_done stays false and the destructor rolls back. Each level sets the
    // depth back to its own, so nested objects must end innermost first.
    if (m_level == 0)
        m_db.executeNative(QStringLiteral("COMMIT"));
    else
        m_db.executeNative(QStringLiteral("RELEASE orvik_sp%1").arg(m_level));
    m_db.m_depth = m_level;
    m_done = true;
}

} // namespace catalog
