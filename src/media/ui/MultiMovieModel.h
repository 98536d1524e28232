#pragma once

// The tree of "Multi Movie Add": proposed movies (top level, their titles)
// with their video files (children, the readable full paths). Files arrive
// in walk order and are grouped as they come; Sort orders the movies by
// title. A movie's running number is its row + 1.
//
// A file can be dragged onto a movie (it becomes that movie's last file) or
// onto a file (it goes before it); movies cannot be dragged. A movie left
// without files is removed.

#include "media/DriveScan.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QSet>
#include <memory>
#include <vector>

namespace media::ui {

class MultiMovieModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr const char *kMimeType = "application/x-orvik-scan-file";

    explicit MultiMovieModel(QObject *parent = nullptr);
    ~MultiMovieModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // Filling.
    void clear();
    void appendFiles(const QList<ScanFile> &files);
    void sort();
    // Files whose stored path is in `known` are marked as in the catalog; a
    // movie whose files all are counts as added.
    void markKnown(const QSet<QString> &known);

    int movieCount() const { return int(m_movies.size()); }
    int fileCount() const;
    bool isMovie(const QModelIndex &index) const { return index.isValid() && !index.internalPointer(); }
    // The movie node of a node (itself for a movie).
    QModelIndex movieOf(const QModelIndex &index) const;
    QString title(int movie) const;
    QList<ScanFile> files(int movie) const;
    ScanFile file(const QModelIndex &fileIndex) const;
    bool isAdded(int movie) const;
    void setAdded(int movie, bool added);
    void setAddedIcon(const QIcon &icon) { m_addedIcon = icon; }

    // Moves file `from` before file `beforeRow` of `toMovie` (its end with -1).
    // Returns the file's new index, invalid when nothing moved.
    QModelIndex moveFile(const QModelIndex &from, int toMovie, int beforeRow);
    // Removes a movie with its files, or a file (and its movie when it was the
    // last one).
    void remove(const QModelIndex &index);

Q_SIGNALS:
    // A file was dropped; the view selects it.
    void fileDropped(const QModelIndex &index);

private:
    struct Movie;
    Movie *movieAt(const QModelIndex &index) const;
    void renumber(int from);
    void removeMovie(int row);

    std::vector<std::unique_ptr<Movie>> m_movies;
    QString m_lastKey;
    QIcon m_addedIcon;
};

} // namespace media::ui
