#include "exchange/ui/AccessSource.h"

#include "catalog/CatalogError.h"
#include "catalog/SqliteDb.h"
#include "catalog/jet/JetIsolated.h"

#include <QDir>
#include <QTemporaryDir>

namespace exchange::ui {

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

// The mirror's tables in the source's order, each with its columns in the
// source's order.
void readLists(const QString &mirror, QStringList &tables, QHash<QString, QStringList> &fields)
{
    catalog::SqlConnection db;
    db.open(mirror, catalog::SqlConnection::OpenMode::ReadOnly);
    // Every table the source has; only the engine's own are left out.
    catalog::SqlStatement names = db.prepareNative(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> ? "
                       "ORDER BY rowid"));
    names.bind(0, QStringLiteral("sqlite_"));
    while (names.step())
        tables << names.text(0);
    catalog::SqlStatement columns = db.prepareNative(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    for (const QString &table : tables) {
        columns.reset();
        columns.bind(0, table);
        QStringList list;
        while (columns.step())
            list << columns.text(0);
        fields.insert(table, list);
    }
}

} // namespace

TAccessSource::TAccessSource() = default;

TAccessSource::~TAccessSource()
{
    if (m_attachedTo)
        detach(*m_attachedTo);
    close();
}

bool TAccessSource::open(const QString &path, const catalog::ChildWait &wait)
{
    close();
    m_error.clear();
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvik-access-XXXXXX"));
    if (!folder->isValid()) {
        m_error = failure(path, folder->errorString());
        return false;
    }
    // The file is read by a child process with limits where the converter
    // program is at hand: a damaged file ends the child, not this program.
    const QString mirror = folder->filePath(QStringLiteral("source.sqlite"));
    QStringList tables;
    QHash<QString, QStringList> fields;
    try {
        catalog::mirrorJetDatabase(path, mirror, wait);
        readLists(mirror, tables, fields);
    } catch (const catalog::EDatabaseError &e) {
        m_error = e.message(); // names the file and the reason
        return false;
    }
    m_path = path;
    m_mirror = mirror;
    m_tables = tables;
    m_fields = fields;
    m_folder = std::move(folder);
    return true;
}

void TAccessSource::close()
{
    if (m_attachedTo)
        detach(*m_attachedTo);
    m_path.clear();
    m_mirror.clear();
    m_tables.clear();
    m_fields.clear();
    m_folder.reset(); // removes the mirror with its folder
}

void TAccessSource::attach(catalog::SqlConnection &db)
{
    if (!isOpen() || m_attachedTo == &db)
        return;
    if (m_attachedTo)
        detach(*m_attachedTo);
    catalog::SqlStatement st = db.prepareNative(QStringLiteral("ATTACH DATABASE ? AS ") + schemaName());
    st.bindAll({ m_mirror });
    st.step();
    m_attachedTo = &db;
}

void TAccessSource::detach(catalog::SqlConnection &db)
{
    if (m_attachedTo != &db)
        return;
    m_attachedTo = nullptr;
    if (db.isOpen())
        db.executeNative(QStringLiteral("DETACH DATABASE ") + schemaName());
}

} // namespace exchange::ui
