#pragma once

#include "catalog/FieldCatalogue.h"

#include <QList>
#include <QString>

namespace catalog {
class CatalogSession;
class TMovie;
} // namespace catalog

namespace scripts {

struct TScriptResults;

struct TWriteOutcome
{
    bool Ok = false;
    bool Nothing = false; // there was nothing to write (a picture field without a picture)
    QString Reason; // why nothing was written
    QList<int> Written; // ids written, ascending
};

// Writes the chosen fields of a script's results into a stored movie and
// saves it in one transaction. Values are stored as the movie record
// normalises them (running time, rating, votes); a rating that is no number
// fails the movie. Picture is written only when the results hold a picture:
// as a JPEG (quality 80) in the catalog's picture folder, under the movie's
// picture file name when that is a plain name of an existing file there,
// else under a new name; a failed save puts the old file back. Nothing
// stored changes when it fails (the movie in memory may then hold some of
// the new values).
TWriteOutcome WriteResults(catalog::CatalogSession &session, catalog::TMovie &movie,
                           const TScriptResults &results, const catalog::FieldSet &fields);

} // namespace scripts
