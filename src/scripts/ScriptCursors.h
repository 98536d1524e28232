#pragma once

#include "catalog/DataSet.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace scripts {

// One dataset a script sees (ARCHIVE, QBOX ...): a cursor of its own over
// the catalog connection.
struct TScriptCursor
{
    QString Name;
    std::unique_ptr<catalog::TDataSet> Data; // null without a catalog
    QStringList Sql;
    bool Query = false;
};

struct TScriptCursors
{
    std::vector<std::unique_ptr<TScriptCursor>> Items;
    TScriptCursor *find(const QString &name)
    {
        for (auto &c : Items)
            if (c->Name == name)
                return c.get();
        return nullptr;
    }
};

} // namespace scripts
