#include "exchange/ui/AccessSource.h"

#include "catalog/CatalogError.h"
#include "catalog/SqliteDb.h"
#include "catalog/jet/JetConverter.h"
#include "catalog/jet/JetReader.h"

#include <QDir>
#include <QTemporaryDir>

namespace exchange::ui {

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

} // namespace

TAccessSource::TAccessSource() = default;

TAccessSource::~TAccessSource()
{
    if (m_attachedTo)
        detach(*m_attachedTo);
    close();
}

bool TAccessSource::open(const QString &path)
{
    close();
    m_error.clear();
    QStringList tables;
    QHash<QString, QStringList> fields;
    {
        JetReader reader;
        if (!reader.open(path)) {
            m_error = failure(path, reader.errorString());
            return false;
        }
        tables = reader.tableNames();
        for (const QString &table : tables) {
            JetReader::Table def;
            if (!reader.describe(table, def)) {
                m_error = failure(path, reader.errorString());
                return false;
            }
            QStringList names;
            for (const JetReader::Column &column : def.columns)
                names << column.name;
            fields.insert(table, names);
        }
    }
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvik-access-XXXXXX"));
    if (!folder->isValid()) {
        m_error = failure(path, folder->errorString());
        return false;
    }
    const QString mirror = folder->filePath(QStringLiteral("source.sqlite"));
    try {
        catalog::convertJetCatalog(path, mirror, {}, catalog::JetSource::AnyDatabase);
    } catch (const catalog::EDatabaseError &e) {
        m_error = failure(path, e.message());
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
