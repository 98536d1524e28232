#include "exchange/amm/AmmSource.h"

#include "catalog/jet/JetReader.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFileInfo>

namespace exchange::amm {

int AmmTable::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

QString tableNamed(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

} // namespace

bool ReadAmmFile(const QString &path, AmmSource &source, QString *error)
{
    source = AmmSource();
    auto fail = [&](const QString &reason) {
        source = AmmSource();
        if (error)
            *error = Tr("The file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(Tr("the file does not exist"));
    JetReader reader;
    if (!reader.open(path))
        return fail(reader.errorString());
    const QStringList names = reader.tableNames();
    const struct
    {
        const char *name;
        AmmTable *table;
    } wanted[] = {
        { "movies", &source.movies },
        { "images", &source.images },
        { "MediaType", &source.mediaTypes },
        { "Genres", &source.genres },
        { "GenresLink", &source.genresLink },
        { "Countries", &source.countries },
        { "CountryLink", &source.countryLink },
        { "Actors", &source.actors },
        { "ActorsLink", &source.actorsLink },
        { "DirectorLink", &source.directorLink },
        { "ScenarioLink", &source.scenarioLink },
    };
    for (const auto &w : wanted) {
        const QString name = tableNamed(names, QString::fromLatin1(w.name));
        if (name.isEmpty()) {
            if (w.table == &source.movies)
                return fail(Tr("it has no table \"movies\"; it is no All My Movies file"));
            continue;
        }
        JetReader::Table described;
        if (!reader.describe(name, described))
            return fail(reader.errorString());
        for (const JetReader::Column &c : described.columns)
            w.table->columns << c.name;
        AmmTable *table = w.table;
        if (!reader.readRows(name, [table](const QVariantList &row) {
                table->rows << row;
                return true;
            }))
            return fail(reader.errorString());
    }
    return true;
}

} // namespace exchange::amm
