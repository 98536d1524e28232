/*
 * Serves scanned videos to a tree view as two levels: movies at the top and their files below. A
 * movie row's index has a null internal pointer. A file row's index carries its Movie, and
 * parent() rebuilds the movie index from that Movie's cached row. For that reason every change to
 * the order of m_movies is followed by renumber before any index is used again. appendFiles groups
 * consecutive files with the same key into one movie, sort orders the movies by title, and drag
 * and drop move one file at a time through moveFile, which also drops any movie left empty.
 */
#include "media/ui/MultiMovieModel.h"

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QMimeData>
#include <algorithm>

namespace media::ui {

// files and known are parallel lists and must always change together. row is the movie's position
// in m_movies and is kept in step by renumber.
struct MultiMovieModel::Movie
{
    QString title;
    QString key;
    QList<ScanFile> files;
    QList<bool> known; // per file: in the catalog already
    bool added = false;
    int row = 0;
};

namespace {

const QColor kAddedColor(0x00, 0x80, 0x00);
const QColor kFileColor(0x00, 0x00, 0xFF);
// Movie rows alternate between these two backgrounds by row number.
const QColor kEvenColor(0xFF, 0xFF, 0xFF);
const QColor kOddColor(0xF8, 0xF8, 0xF8);

} // namespace

MultiMovieModel::MultiMovieModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

MultiMovieModel::~MultiMovieModel() = default;

MultiMovieModel::Movie *MultiMovieModel::movieAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    // A file row's index holds its Movie. A movie row's index is null and is resolved by row, so a
    // movie row and its files give the same Movie.
    if (auto *m = static_cast<Movie *>(index.internalPointer()))
        return m;
    return m_movies[size_t(index.row())].get();
}

QModelIndex MultiMovieModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 exists. Asking for a row under a file gives an invalid index, so the tree
    // stays two levels deep.
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < movieCount() ? createIndex(row, 0, nullptr) : QModelIndex();
    if (!isMovie(parent))
        return {};
    Movie *m = m_movies[size_t(parent.row())].get();
    return row < m->files.size() ? createIndex(row, 0, m) : QModelIndex();
}

QModelIndex MultiMovieModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !child.internalPointer())
        return {};
    // The parent index relies on the cached row. A stale row after a reorder would point file rows
    // at the wrong movie.
    return createIndex(static_cast<Movie *>(child.internalPointer())->row, 0, nullptr);
}

int MultiMovieModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return movieCount();
    if (parent.column() != 0 || !isMovie(parent))
        return 0;
    return int(m_movies[size_t(parent.row())]->files.size());
}

int MultiMovieModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant MultiMovieModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Movie *m = movieAt(index);
    if (isMovie(index)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m->title;
        case Qt::DecorationRole:
            return m->added ? QVariant(m_addedIcon) : QVariant();
        case Qt::FontRole:
            if (m->added) {
                QFont f;
                f.setItalic(true);
                return f;
            }
            return {};
        case Qt::ForegroundRole:
            return m->added ? QVariant(kAddedColor) : QVariant();
        case Qt::BackgroundRole:
            // Odd rows get the grey background and even rows the white one.
            return index.row() % 2 ? kOddColor : kEvenColor;
        default:
            return {};
        }
    }
    const ScanFile &f = m->files.at(index.row());
    // value() gives false for a row with no known flag, so a short list reads as not known.
    const bool known = m->known.value(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return f.path;
    case Qt::ForegroundRole:
        return known ? kAddedColor : kFileColor;
    case Qt::FontRole:
        if (known) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        return f.stored;
    default:
        return {};
    }
}

bool MultiMovieModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !isMovie(index))
        return false;
    // Titles are trimmed, and an empty title is refused, so a movie title is never blank.
    const QString title = value.toString().trimmed();
    if (title.isEmpty())
        return false;
    m_movies[size_t(index.row())]->title = title;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags MultiMovieModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Movies can be renamed and can take drops but cannot be dragged. Files can be dragged and
    // dropped onto and never have children.
    if (isMovie(index))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
        Qt::ItemNeverHasChildren;
}

QStringList MultiMovieModel::mimeTypes() const
{
    return { QString::fromLatin1(kMimeType) };
}

QMimeData *MultiMovieModel::mimeData(const QModelIndexList &indexes) const
{
    // Only one file can be dragged at a time. The payload is the movie row and then the file row,
    // in the order decode reads them.
    if (indexes.size() != 1 || isMovie(indexes.first()) || !indexes.first().isValid())
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << movieAt(indexes.first())->row << indexes.first().row();
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), bytes);
    return data;
}

namespace {

bool decode(const QMimeData *data, int &movie, int &file)
{
    if (!data || !data->hasFormat(QString::fromLatin1(MultiMovieModel::kMimeType)))
        return false;
    QDataStream in(data->data(QString::fromLatin1(MultiMovieModel::kMimeType)));
    in >> movie >> file;
    // A missing format or too few bytes makes the stream status bad, and the drop is refused.
    return in.status() == QDataStream::Ok;
}

} // namespace

bool MultiMovieModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int column,
                                      const QModelIndex &parent) const
{
    int movie = -1, file = -1;
    // The source is checked against the current rows, so a payload naming a movie or file that no
    // longer exists is refused.
    if (!decode(data, movie, file) || movie < 0 || movie >= movieCount() ||
        file >= m_movies[size_t(movie)]->files.size() || file < 0 || column > 0)
        return false;
    if (!parent.isValid())
        return false; // between movies
    // Dropping onto a file means inserting before it; dropping a file onto itself is refused.
    if (!isMovie(parent))
        return !(movieAt(parent)->row == movie && parent.row() == file); // not onto itself
    // On a movie node row is -1; between its files it may be anything from 0 up to the number of
    // files, where that number means the end.
    return row < 0 || row <= m_movies[size_t(parent.row())]->files.size();
}

bool MultiMovieModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    int movie = -1, file = -1;
    decode(data, movie, file);
    const QModelIndex from = index(file, 0, index(movie, 0));
    QModelIndex moved;
    // Example: a file dropped onto file row 2 of movie 1 goes to moveFile(from, 1, 2) and lands
    // just before that file.
    if (isMovie(parent))
        moved = moveFile(from, parent.row(), row);
    else
        moved = moveFile(from, movieAt(parent)->row, parent.row());
    if (!moved.isValid())
        return false;
    Q_EMIT fileDropped(moved);
    // The move is done here: the view must not remove the dragged row.
    return true;
}

Qt::DropActions MultiMovieModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions MultiMovieModel::supportedDragActions() const
{
    // Copy is the only drag action, which matches the view's default drop action, so the view
    // never deletes the source row after the model has moved it.
    return Qt::CopyAction;
}

void MultiMovieModel::clear()
{
    beginResetModel();
    m_movies.clear();
    // The last key is cleared so the first file of the next scan always starts a new movie.
    m_lastKey.clear();
    endResetModel();
}

void MultiMovieModel::appendFiles(const QList<ScanFile> &files)
{
    for (const ScanFile &f : files) {
        // The last movie goes on while the key stays (and it was not deleted).
        if (!m_movies.empty() && f.key == m_lastKey && m_movies.back()->key == f.key) {
            Movie *m = m_movies.back().get();
            const int at = int(m->files.size());
            beginInsertRows(createIndex(m->row, 0, nullptr), at, at);
            m->files.append(f);
            m->known.append(false);
            endInsertRows();
            continue;
        }
        m_lastKey = f.key;
        const int at = movieCount();
        beginInsertRows({}, at, at);
        auto m = std::make_unique<Movie>();
        // The title is made from the key, and the user can change it later with setData.
        m->title = scanTitle(f.key);
        m->key = f.key;
        m->files = { f };
        m->known = { false };
        m->row = at;
        m_movies.push_back(std::move(m));
        endInsertRows();
    }
}

void MultiMovieModel::sort()
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are saved as a Movie pointer and a file row, because the pointers survive
    // the reorder while the row numbers do not.
    const QModelIndexList before = persistentIndexList();
    QList<std::pair<Movie *, int>> saved; // for movie nodes: movie, -1; files: movie, row
    for (const QModelIndex &i : before)
        saved.append({ movieAt(i), isMovie(i) ? -1 : i.row() });
    // A stable sort keeps scan order among equal titles.
    std::stable_sort(m_movies.begin(), m_movies.end(),
                     [](const auto &a, const auto &b) { return compareNatural(a->title, b->title) < 0; });
    // The rows must be renumbered before the new indexes are made, since createIndex for movies
    // uses the cached rows.
    renumber(0);
    QModelIndexList after;
    for (const auto &[m, fileRow] : saved)
        after.append(fileRow < 0 ? createIndex(m->row, 0, nullptr) : createIndex(fileRow, 0, m));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MultiMovieModel::markKnown(const QSet<QString> &known)
{
    for (const auto &m : m_movies) {
        // A movie with no files never counts as all known.
        bool all = !m->files.isEmpty();
        for (qsizetype i = 0; i < m->files.size(); ++i) {
            m->known[i] = known.contains(m->files[i].stored);
            all = all && m->known[i];
        }
        // This can mark a movie as added but never clears a mark already set by Run.
        m->added = m->added || all;
    }
    if (!m_movies.empty()) {
        // The whole movie level is repainted, then each movie's files, since both icons and
        // colours may have changed.
        Q_EMIT dataChanged(index(0, 0), index(movieCount() - 1, 0));
        for (const auto &m : m_movies)
            if (!m->files.isEmpty())
                Q_EMIT dataChanged(createIndex(0, 0, m.get()),
                                   createIndex(int(m->files.size()) - 1, 0, m.get()));
    }
}

int MultiMovieModel::fileCount() const
{
    int n = 0;
    for (const auto &m : m_movies)
        n += int(m->files.size());
    return n;
}

QModelIndex MultiMovieModel::movieOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    return isMovie(index) ? index : parent(index);
}

QString MultiMovieModel::title(int movie) const
{
    // title, files, isAdded and setAdded take a movie row that must be in range; nothing here
    // checks it.
    return m_movies[size_t(movie)]->title;
}

QList<ScanFile> MultiMovieModel::files(int movie) const
{
    return m_movies[size_t(movie)]->files;
}

ScanFile MultiMovieModel::file(const QModelIndex &fileIndex) const
{
    return movieAt(fileIndex)->files.value(fileIndex.row());
}

bool MultiMovieModel::isAdded(int movie) const
{
    return m_movies[size_t(movie)]->added;
}

void MultiMovieModel::setAdded(int movie, bool added)
{
    m_movies[size_t(movie)]->added = added;
    const QModelIndex i = index(movie, 0);
    Q_EMIT dataChanged(i, i);
}

QModelIndex MultiMovieModel::moveFile(const QModelIndex &from, int toMovie, int beforeRow)
{
    if (!from.isValid() || isMovie(from) || toMovie < 0 || toMovie >= movieCount())
        return {};
    Movie *src = movieAt(from);
    Movie *dst = m_movies[size_t(toMovie)].get();
    const int srcRow = from.row();
    // A negative row or a row past the end means append.
    int to = beforeRow < 0 || beforeRow > dst->files.size() ? int(dst->files.size()) : beforeRow;
    // Inside one movie, inserting before the same row or the next one leaves the order unchanged,
    // so nothing is moved.
    if (src == dst && (to == srcRow || to == srcRow + 1))
        return from; // where it is already
    const QModelIndex srcParent = createIndex(src->row, 0, nullptr);
    const QModelIndex dstParent = createIndex(dst->row, 0, nullptr);
    // beginMoveRows refuses moves the view cannot represent, and then nothing changes.
    if (!beginMoveRows(srcParent, srcRow, srcRow, dstParent, to))
        return {};
    const ScanFile f = src->files.takeAt(srcRow);
    const bool known = src->known.takeAt(srcRow);
    // In the same movie, taking the file out shifts later rows up by one. Example: files [a, b,
    // c], moving a to before row 3 gives to = 3 and at = 2, which yields [b, c, a].
    const int at = src == dst && to > srcRow ? to - 1 : to;
    dst->files.insert(at, f);
    dst->known.insert(at, known);
    endMoveRows();
    // An emptied source movie is removed after the move. The returned index holds the destination
    // Movie pointer, so it stays valid after renumber.
    if (src->files.isEmpty())
        removeMovie(src->row);
    return createIndex(at, 0, dst);
}

void MultiMovieModel::remove(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (isMovie(index)) {
        removeMovie(index.row());
        return;
    }
    Movie *m = movieAt(index);
    // Removing a movie's last file removes the whole movie, so no empty movie row is left.
    if (m->files.size() == 1) {
        removeMovie(m->row);
        return;
    }
    beginRemoveRows(createIndex(m->row, 0, nullptr), index.row(), index.row());
    m->files.removeAt(index.row());
    m->known.removeAt(index.row());
    endRemoveRows();
}

void MultiMovieModel::removeMovie(int row)
{
    beginRemoveRows({}, row, row);
    m_movies.erase(m_movies.begin() + row);
    // Renumbering runs before endRemoveRows so the views see correct parent rows when they react
    // to the removal.
    renumber(row);
    endRemoveRows();
}

void MultiMovieModel::renumber(int from)
{
    for (size_t i = size_t(from); i < m_movies.size(); ++i)
        m_movies[i]->row = int(i);
}

} // namespace media::ui
