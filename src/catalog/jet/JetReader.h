#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// Reads the tables of a Jet 4.0 (Access 2000) database file through libmdb.
// libmdb's SQL layer answers some WHERE clauses wrongly, so whole tables are
// read row by row and every filtering is left to the caller.
//
// Values come as QVariant: a null QVariant for NULL, bool, qint64 for the
// integer kinds, double for floating point, currency (exact to 1/10000) and
// decimal numbers, QDateTime (local time, no zone) for dates, QString for text,
// memo and GUIDs, QByteArray for binary and OLE data. libmdb cannot tell an
// empty text from NULL; both are read as NULL.

class JetReader
{
public:
    enum class Kind {
        Bool,
        Byte,
        Int16,
        Int32,
        Currency,
        Single,
        Double,
        DateTime,
        Binary,
        Text,
        Ole,
        Memo,
        Guid,
        Numeric,
        Other
    };

    struct Column
    {
        QString name;
        Kind kind = Kind::Other;
        int size = 0; // characters for text, bytes for binary
        bool autoNumber = false;
    };

    struct Table
    {
        QString name;
        QList<Column> columns;
        qint64 rowCount = 0; // as the table header says; deleted rows excluded
    };

    using RowSink = std::function<bool(const QVariantList &row)>;

    JetReader();
    ~JetReader();
    JetReader(const JetReader &) = delete;
    JetReader &operator=(const JetReader &) = delete;

    // True when the file starts like a Jet database ("Standard Jet DB").
    static bool looksLikeJet(const QString &path);

    bool open(const QString &path);
    void close();
    QString errorString() const { return m_error; }

    // The user tables, in catalog order (system tables left out).
    QStringList tableNames() const;

    // Describes one table; false with errorString() when it cannot be read.
    bool describe(const QString &table, Table &out);

    // Reads every row of the table in file order and hands it to the sink;
    // stops early when the sink returns false. Returns false on a read error.
    bool readRows(const QString &table, const RowSink &sink);

private:
    // The table with its columns read; nullptr with errorString() set.
    struct S_MdbTableDef *openTable(const QString &tableName);

    struct Private;
    std::unique_ptr<Private> d;
    QString m_error;
};
