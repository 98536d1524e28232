#pragma once

#include "catalog/DataModule.h"
#include "catalog/Movie.h"

#include <QList>
#include <functional>

namespace catalog {

// Which editor pages changed: their columns are written only then.
struct MovieSaveParts
{
    bool Picture = false;
    bool Cast = false;
    bool Plots = false; // PLOT_ORIGINAL, PLOT_TRANSLATED and COMMENTS together
    bool SoundTracks = false;
    bool Links = false;
    bool Thumbs = false;

    static MovieSaveParts all() { return { true, true, true, true, true, true }; }
};

// Fills the movie from the ARCHIVE cursor's current row with its discs,
// episodes and thumbs.
void LoadMovie(const MovieDatasets &rows, TMovie &movie);
// The same from the data module's shared datasets.
void LoadMovieFromArchive(TMM &mm, TMovie &movie);

// Writes the movie to the ARCHIVE cursor's current row (appended beforehand
// for a new movie), then its discs and episodes, then (when changed) its
// thumbnail rows, all in one transaction: a failure leaves every previous row
// as it was and raises the error. A new movie's ARCHIVEID is stored back into
// the movie.
void SaveMovie(const MovieDatasets &rows, TMovie &movie, const MovieSaveParts &parts);
// The same on the data module's shared datasets.
void SaveMovie(TMM &mm, TMovie &movie, const MovieSaveParts &parts);

// Adds these movies as new ones (whatever their ARCHIVEID), each with its
// discs, episodes and thumbnail rows, the same rows SaveMovie writes for a new
// movie; run it inside a transaction. The ids are stored back into the movies
// and given in order. EDatabaseError naming the movie (from 1) that could not
// be written. `progress` hears (done, total).
QList<qint64> InsertNewMovies(SqlConnection &db, std::vector<TMovie> &movies,
                              const std::function<void(int done, int total)> &progress = {});

// Rewrites the movie's DISCS and EPISODES rows (new keys every time).
void SaveMovieDiscs(const MovieDatasets &rows, TMovie &movie);
void SaveMovieDiscs(TMM &mm, TMovie &movie);

// Deletes the movies with these ids: their rows (discs, episodes and thumbnail
// rows go with them) in one transaction, then their picture and screenshot
// files. Only files inside the pictures and thumbnails folders are removed;
// missing files are skipped. `progress` hears (done, total) after each movie.
struct DeleteOptions
{
    std::function<void(int done, int total)> progress;
    int thumbPauseMs = 10; // pause after each screenshot file
};
int DeleteMoviesById(TMM &mm, const QList<qint64> &ids, const DeleteOptions &options = {});

} // namespace catalog
