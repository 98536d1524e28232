#pragma once

#include "catalog/DataModule.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace catalogtest {

// Every catalog test works on files in its own temporary folder.
class CatalogFiles
{
public:
    // A new catalog made from the program's schema script.
    QString newCatalog(const QString &name = QStringLiteral("test.ovk"))
    {
        const QString path = dir.file(name);
        catalog::createCatalogFile(path);
        return path;
    }

    // A catalog made from another script, e.g. an older schema.
    QString catalogFromScript(const QString &script, const QString &name = QStringLiteral("old.ovk"))
    {
        const QString path = dir.file(name);
        catalog::SqlConnection db;
        db.open(path, catalog::SqlConnection::OpenMode::Create);
        for (const QString &st : catalog::schemaCreateStatements(script))
            db.execute(st);
        return path;
    }

    testsupport::TempDir dir;
};

// A new catalog opened in a data module the way the program opens it.
class OpenedCatalog : public CatalogFiles
{
public:
    OpenedCatalog()
        : path(newCatalog())
    {
        mm.OpenCatalog(path);
    }
    int count(const QString &sql)
    {
        catalog::SqlStatement st = mm.Connection().prepare(sql);
        st.step();
        return int(st.int64(0));
    }
    QString path;
    catalog::TMM mm;
};

// The program's script with text replacements applied (old -> new pairs).
inline QString editedScript(const QList<QPair<QString, QString>> &edits)
{
    QString s = catalog::schemaScript();
    for (const auto &e : edits) {
        EXPECT_TRUE(s.contains(e.first)) << e.first.toStdString();
        s.replace(e.first, e.second);
    }
    return s;
}

} // namespace catalogtest
