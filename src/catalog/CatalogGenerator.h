#pragma once

#include <QString>

namespace catalog {

class SqlConnection;

// Fills a catalog with made-up movies of realistic shape: titles of a few
// words, plots of a few hundred characters, a cast list, about one disc per
// movie (some with two, a few with episodes). Same seed, same catalog.
void generateMovies(SqlConnection &db, int count, quint32 seed = 1);

// A new catalog file with `count` generated movies, stamped as opened once.
void generateCatalogFile(const QString &path, int count, quint32 seed = 1);

} // namespace catalog
