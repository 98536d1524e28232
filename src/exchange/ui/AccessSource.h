#pragma once

#include "catalog/jet/JetIsolated.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace catalog {
class SqlConnection;
}

namespace exchange::ui {

// The Jet database an import script reads. Opening it copies every table,
// every row, into a temporary SQLite file (the mirror) and lists the mirror's
// tables and their fields. The mirror is attached to the catalog's connection
// for the length of a script run: the script's queries name the source's tables as
// they are, and the dialect turns their SQL into the engine's. The mirror is
// removed when the source is closed or destroyed; the original file is only
// ever read.
class TAccessSource
{
public:
    TAccessSource();
    ~TAccessSource();
    TAccessSource(const TAccessSource &) = delete;
    TAccessSource &operator=(const TAccessSource &) = delete;

    // Reads the file and makes its mirror; false with errorString() (the
    // file and the reason) when it cannot be read. The source is closed
    // before, and stays closed after a failure. The file is read in a child
    // process with limits where the converter program is at hand; `wait` is
    // called now and then meanwhile (keep the window painting; false cancels).
    bool open(const QString &path, const catalog::ChildWait &wait = {});
    void close();
    bool isOpen() const { return !m_mirror.isEmpty(); }
    const QString &path() const { return m_path; }
    const QString &errorString() const { return m_error; }
    // The temporary SQLite copy (empty while closed).
    const QString &mirrorPath() const { return m_mirror; }

    QStringList tableNames() const { return m_tables; }
    QStringList fieldNames(const QString &table) const { return m_fields.value(table); }

    // Attaches the mirror to the connection under the schema name "source"
    // (its tables are then found by their bare names too); outside any
    // transaction. detach() undoes it; both do nothing when not needed.
    void attach(catalog::SqlConnection &db);
    void detach(catalog::SqlConnection &db);
    static QString schemaName() { return QStringLiteral("source"); }

private:
    QString m_path, m_mirror, m_error;
    QStringList m_tables;
    QHash<QString, QStringList> m_fields;
    std::unique_ptr<QTemporaryDir> m_folder;
    catalog::SqlConnection *m_attachedTo = nullptr;
};

} // namespace exchange::ui
