/*
 * Reads a Jet file through libmdb in three stages. open checks the header signature and that the
 * size is a whole number of pages before mdb_open sees the file, then loads the table catalog.
 * tableNames and Private::entry walk that catalog for user tables. describe and readRows each get
 * a table with its columns from openTable and free it themselves. readRows reads fixed-width kinds
 * straight from libmdb's page buffer and the rest from bound text buffers. Failures leave their
 * text in m_error; open must succeed before the other calls return anything, and open and the
 * destructor both call close first.
 */
#include "catalog/jet/JetReader.h"

#include "settings/OleDate.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <cmath>
#include <cstring>
#include <mdbtools.h>

namespace {

// Large enough for any memo users keep; a value that fills the buffer is
// reported as an error instead of being cut silently.
constexpr size_t kBindSize = 8 * 1024 * 1024;

// Type codes not listed here become Other, which readRows binds and reads as text like memo.
JetReader::Kind kindOf(const MdbColumn *col)
{
    switch (col->col_type) {
    case MDB_BOOL:
        return JetReader::Kind::Bool;
    case MDB_BYTE:
        return JetReader::Kind::Byte;
    case MDB_INT:
        return JetReader::Kind::Int16;
    case MDB_LONGINT:
        return JetReader::Kind::Int32;
    case MDB_MONEY:
        return JetReader::Kind::Currency;
    case MDB_FLOAT:
        return JetReader::Kind::Single;
    case MDB_DOUBLE:
        return JetReader::Kind::Double;
    case MDB_DATETIME:
        return JetReader::Kind::DateTime;
    case MDB_BINARY:
        return JetReader::Kind::Binary;
    case MDB_TEXT:
        return JetReader::Kind::Text;
    case MDB_OLE:
        return JetReader::Kind::Ole;
    case MDB_MEMO:
        return JetReader::Kind::Memo;
    case MDB_REPID:
        return JetReader::Kind::Guid;
    case MDB_NUMERIC:
        return JetReader::Kind::Numeric;
    default:
        return JetReader::Kind::Other;
    }
}

// Jet keeps a date as days since 1899-12-30 with the time as the fraction.
QDateTime jetDateTime(double value)
{
    return fromOleDate(value);
}

template<typename T> T readLe(const unsigned char *p)
{
    T v;
    // memcpy rather than a cast, because a value's offset in the page need not suit T's alignment.
    std::memcpy(&v, p, sizeof v); // the file is little-endian, as are our targets
    return v;
}

} // namespace

struct JetReader::Private
{
    MdbHandle *mdb = nullptr;

    // Compares UTF-8 bytes exactly, so the name must match in case; system tables are never found,
    // and without a loaded catalog the answer is nullptr.
    MdbCatalogEntry *entry(const QString &name) const
    {
        if (!mdb || !mdb->catalog)
            return nullptr;
        const QByteArray wanted = name.toUtf8();
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type == MDB_TABLE && mdb_is_user_table(e) && wanted == e->object_name)
                return e;
        }
        return nullptr;
    }
};

JetReader::JetReader()
    : d(std::make_unique<Private>())
{
}

JetReader::~JetReader()
{
    close();
}

bool JetReader::looksLikeJet(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(32);
    // The signature sits at offset 4 and is 15 bytes long; a file shorter than 20 bytes is never
    // taken as Jet.
    return head.size() >= 20 && head.mid(4, 15) == "Standard Jet DB";
}

bool JetReader::open(const QString &path)
{
    // Closing first frees any handle from an earlier open, so one reader can be reopened on
    // another file.
    close();
    m_error.clear();
    if (!looksLikeJet(path)) {
        m_error = QStringLiteral("\"%1\" is not a Jet database file.").arg(path);
        return false;
    }
    // A Jet file is whole pages (2 KB for Jet 3, 4 KB after). A file cut short
    // is refused before the reader sees it: it follows page numbers past the
    // end and allocates without bound.
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray head = f.read(0x15);
        // Byte 0x14 is 0 in a Jet 3 file, giving 2 KB pages. For example, a 4 KB-page file of
        // 10000 bytes is refused (10000 % 4096 = 1808), and 4096 bytes is refused as fewer than
        // two pages.
        const qint64 page = head.size() > 0x14 && head.at(0x14) == 0 ? 2048 : 4096;
        if (f.size() < 2 * page || f.size() % page != 0) {
            m_error = QStringLiteral(
                          "The database file \"%1\" is cut short or damaged (%2 bytes are no whole number of "
                          "%3-byte pages).")
                          .arg(path)
                          .arg(f.size())
                          .arg(page);
            return false;
        }
    }
    d->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!d->mdb) {
        m_error = QStringLiteral("The database file \"%1\" cannot be read.").arg(path);
        return false;
    }
    // Bound values are copied into buffers of this size, so readRows allocates each bound buffer
    // with exactly kBindSize bytes.
    mdb_set_bind_size(d->mdb, kBindSize);
    // Booleans are then bound as digits, which readRows compares with "1".
    mdb_set_boolean_fmt_numbers(d->mdb);
    if (!mdb_read_catalog(d->mdb, MDB_TABLE)) {
        m_error = QStringLiteral("The table list of \"%1\" cannot be read.").arg(path);
        // The handle is dropped here so the other calls see no open file and return nothing.
        close();
        return false;
    }
    return true;
}

void JetReader::close()
{
    if (d->mdb) {
        mdb_close(d->mdb);
        d->mdb = nullptr;
    }
}

QStringList JetReader::tableNames() const
{
    QStringList names;
    if (!d->mdb || !d->mdb->catalog)
        return names;
    // Same filter as Private::entry, so every name listed here can be opened by openTable.
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(d->mdb->catalog, i));
        if (e->object_type == MDB_TABLE && mdb_is_user_table(e))
            names << QString::fromUtf8(e->object_name);
    }
    return names;
}

S_MdbTableDef *JetReader::openTable(const QString &tableName)
{
    MdbCatalogEntry *e = d->entry(tableName);
    if (!e) {
        m_error = QStringLiteral("The table \"%1\" does not exist.").arg(tableName);
        return nullptr;
    }
    // The caller owns the returned definition and must free it with mdb_free_tabledef; on a
    // column-read failure it is freed here.
    MdbTableDef *table = mdb_read_table(e);
    if (!table || !mdb_read_columns(table)) {
        if (table)
            mdb_free_tabledef(table);
        m_error = QStringLiteral("The table \"%1\" cannot be read.").arg(tableName);
        return nullptr;
    }
    return table;
}

bool JetReader::describe(const QString &tableName, Table &out)
{
    MdbTableDef *table = openTable(tableName);
    if (!table)
        return false;
    out = Table();
    out.name = tableName;
    // The header's count, which the converter compares with the rows it writes.
    out.rowCount = table->num_rows;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        Column c;
        c.name = QString::fromUtf8(col->name);
        c.kind = kindOf(col);
        c.size = col->col_size;
        // Jet 4 stores text as UCS-2: the declared size is in bytes.
        if (c.kind == Kind::Text && d->mdb->f->jet_version != MDB_VER_JET3)
            c.size /= 2;
        c.autoNumber = col->is_long_auto != 0;
        out.columns << c;
    }
    mdb_free_tabledef(table);
    return true;
}

bool JetReader::readRows(const QString &tableName, const RowSink &sink)
{
    MdbTableDef *table = openTable(tableName);
    if (!table)
        return false;

    const unsigned n = table->num_cols;
    // Only bound kinds get a buffer; the others keep a null pointer and are read from the page.
    std::vector<std::unique_ptr<char[]>> buffers(n);
    std::vector<int> lengths(n, 0);
    std::vector<Kind> kinds(n);
    for (unsigned i = 0; i < n; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        kinds[i] = kindOf(col);
        // Fixed-width values are read raw from the page (exact, and NULL is
        // told apart by a zero length); text, memo, OLE and booleans go
        // through libmdb's conversion.
        switch (kinds[i]) {
        case Kind::Text:
        case Kind::Memo:
        case Kind::Ole:
        case Kind::Bool:
        case Kind::Guid:
        case Kind::Numeric:
        case Kind::Other:
            // Each bound column takes 8 MB, so a table with five text columns holds 40 MB while it
            // is read; mdb_bind_column counts columns from 1.
            buffers[i].reset(new char[kBindSize]);
            buffers[i][0] = '\0';
            mdb_bind_column(table, static_cast<int>(i + 1), buffers[i].get(), &lengths[i]);
            break;
        default:
            break;
        }
    }

    bool ok = true;
    // Starts from the first row, so a second readRows on the same table reads it whole again.
    mdb_rewind_table(table);
    QVariantList row;
    row.reserve(n);
    while (ok && mdb_fetch_row(table)) {
        row.clear();
        // After each fetch the page buffer holds the current row, and each column's
        // cur_value_start and cur_value_len point into it.
        const unsigned char *page = d->mdb->pg_buf;
        for (unsigned i = 0; i < n; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            const int start = col->cur_value_start;
            const int len = col->cur_value_len;
            // A zero length means NULL; the bound check keeps a damaged offset from reading past
            // the page buffer.
            const bool rawOk =
                len > 0 && start >= 0 && start + len <= static_cast<int>(sizeof d->mdb->pg_buf);
            switch (kinds[i]) {
            case Kind::Bool:
                // A boolean never comes out as NULL: anything other than "1" reads as false.
                row << QVariant(std::strcmp(buffers[i].get(), "1") == 0);
                break;
            case Kind::Byte:
                row << (rawOk ? QVariant(qint64(page[start])) : QVariant());
                break;
            case Kind::Int16:
                row << (rawOk && len >= 2 ? QVariant(qint64(readLe<qint16>(page + start))) : QVariant());
                break;
            case Kind::Int32:
                row << (rawOk && len >= 4 ? QVariant(qint64(readLe<qint32>(page + start))) : QVariant());
                break;
            case Kind::Currency:
                // Currency is an integer scaled by 10000: a stored 12345 reads as 1.2345.
                row << (rawOk && len >= 8 ? QVariant(double(readLe<qint64>(page + start)) / 10000.0)
                                          : QVariant());
                break;
            case Kind::Single:
                row << (rawOk && len >= 4 ? QVariant(double(readLe<float>(page + start))) : QVariant());
                break;
            case Kind::Double:
                row << (rawOk && len >= 8 ? QVariant(readLe<double>(page + start)) : QVariant());
                break;
            case Kind::DateTime:
                row << (rawOk && len >= 8 ? QVariant(jetDateTime(readLe<double>(page + start))) : QVariant());
                break;
            case Kind::Binary:
                row << (rawOk ? QVariant(QByteArray(reinterpret_cast<const char *>(page + start), len))
                              : QVariant());
                break;
            case Kind::Ole: {
                // mdb_ole_read_full returns heap memory; it is copied into the QByteArray and then
                // released with free.
                if (len == 0) {
                    row << QVariant();
                    break;
                }
                size_t size = 0;
                void *data = mdb_ole_read_full(d->mdb, col, &size);
                row << QVariant(QByteArray(static_cast<const char *>(data), static_cast<qsizetype>(size)));
                free(data);
                break;
            }
            case Kind::Numeric:
                // libmdb gives decimal values as text, which is parsed here; an empty result reads
                // as NULL.
                row << (lengths[i] > 0 ? QVariant(QString::fromUtf8(buffers[i].get()).toDouble())
                                       : QVariant());
                break;
            default: // text, memo, GUID and anything else libmdb can show as text
                if (lengths[i] <= 0) {
                    row << QVariant();
                } else if (static_cast<size_t>(lengths[i]) >= kBindSize - 1) {
                    m_error =
                        QStringLiteral("A value in column \"%1\" of table \"%2\" is too large to convert.")
                            .arg(QString::fromUtf8(col->name), tableName);
                    ok = false;
                } else {
                    row << QVariant(QString::fromUtf8(buffers[i].get(), lengths[i]));
                }
                break;
            }
        }
        // A sink returning false stops the reading but leaves ok true, so an early stop still
        // returns true.
        if (ok && !sink(row))
            break;
    }
    // Reached on every path after openTable succeeded, including errors and early stops.
    mdb_free_tabledef(table);
    return ok;
}
