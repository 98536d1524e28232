/*
 * Holds the pieces shared by the exporters. ExportFile buffers text and writes it as UTF-8 through
 * a QSaveFile. WalkMovies steps through the source's ids with a fresh field helper for each movie
 * and reports progress. The other functions order ids by a sort field, check field ids, and
 * resolve and copy a movie's picture. Errors are thrown as EExportError, except picture copy
 * failures, which are ignored.
 */
#include "exchange/ExportRun.h"

#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieSQL.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

namespace exchange {

namespace {
// This many buffered UTF-16 units trigger a write; a single text longer than this is written in
// one go.
constexpr qsizetype kFlushChars = 64 * 1024;
}

ExportFile::ExportFile(const QString &path)
    : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        fail();
}

void ExportFile::write(const QString &text)
{
    m_buffer += text;
    if (m_buffer.size() >= kFlushChars)
        flush();
}

void ExportFile::flush()
{
    if (m_buffer.isEmpty())
        return;
    const QByteArray bytes = m_buffer.toUtf8();
    m_buffer.clear();
    // A short write counts as a failure. The buffer is already cleared by then, so its text is
    // lost when fail() throws.
    if (m_file.write(bytes) != bytes.size())
        fail();
}

void ExportFile::commit()
{
    flush();
    if (!m_file.commit())
        fail();
}

void ExportFile::cancel()
{
    m_buffer.clear();
    m_file.cancelWriting();
    m_file.commit(); // removes the temporary file, keeps the target as it was
}

// The error text is read first, then the save is cancelled, so no later commit can rename a
// partial file over the target.
void ExportFile::fail()
{
    const QString reason = m_file.errorString();
    m_file.cancelWriting();
    throw EExportError(
        Tr("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(m_file.fileName()), reason));
}

// Progress is asked once with 0 before any movie, so a cancel there writes nothing. `count` ends
// below the number of ids when some ids have no movie, and it is stored in `written` even after a
// cancel. Returning false from the per-movie callback ends the walk after a movie that has already
// been visited.
bool WalkMovies(ExportSource &source,
                const std::function<void(catalog::TMovieSQL &sql, catalog::MovieDatasets &rows)> &visit,
                int *written)
{
    if (!source.session.isOpen())
        throw EExportError(Tr("No catalog is open."));
    const int total = int(source.ids.size());
    int done = 0, count = 0;
    bool cancelled = source.progress && !source.progress(0, total);
    if (!cancelled) {
        source.session.forEachMovieWithDiscs(source.ids, [&](catalog::MovieDatasets &rows) {
            // Each movie gets a new field helper set to the source's locale.
            catalog::TMovieSQL sql(source.session.dataModule(), rows);
            sql.SetLocale(source.locale);
            visit(sql, rows);
            ++count;
            ++done;
            if (source.progress && !source.progress(done, total)) {
                cancelled = true;
                return false;
            }
            return true;
        });
    }
    if (written)
        *written = count;
    return !cancelled;
}

QList<qint64> OrderMovieIds(catalog::CatalogSession &session, const QList<qint64> &ids, int field,
                            bool ascending)
{
    // The field must be both sortable and a movie field. The column name is then quoted as an SQL
    // identifier, with any inner double quote doubled.
    if (!catalog::SORT_FIELDS.contains(field) || !catalog::MOVIE_FIELDS.contains(field))
        throw EExportError(Tr("The field %1 cannot sort movies.").arg(field));
    // The whole ARCHIVE table is scanned in sort order and filtered through this set. Duplicate
    // ids therefore appear once, ids without a movie drop out, and ties fall back to ascending
    // ARCHIVEID in either direction. Example: ids 9, 3, 7 with 7 missing give 3, 9 or 9, 3,
    // depending on the column values.
    const QSet<qint64> wanted(ids.begin(), ids.end());
    // The column comes from the field catalogue, never from outside.
    QString column = catalog::FieldColumn(field);
    column.replace(u'"', QStringLiteral("\"\""));
    catalog::SqlStatement st = session.dataModule().Connection().prepareNative(
        QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY \"%1\" %2, ARCHIVEID")
            .arg(column, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
    QList<qint64> ordered;
    ordered.reserve(ids.size());
    while (st.step()) {
        const qint64 id = st.int64(0);
        if (wanted.contains(id))
            ordered << id;
    }
    return ordered;
}

void CheckExportFields(const QList<int> &fields)
{
    // Stops at the first id outside the exchange list; an empty list passes.
    for (int id : fields) {
        if (!catalog::EXCHANGE_FIELDS.contains(id))
            throw EExportError(Tr("The field %1 cannot be exported.").arg(id));
    }
}

QString OutputFolder(const QString &path)
{
    // A relative path is resolved against the current folder.
    return QFileInfo(path).absolutePath();
}

QString ExportPictureName(catalog::MovieDatasets &rows, const QString &picturesFolder, const QString &copyTo,
                          bool onlyNew)
{
    // The PICTURE value is appended to the folder as is, with no separator added.
    const QString value = rows.archive.FieldByName(QStringLiteral("PICTURE")).AsString();
    if (value.isEmpty())
        return QString();
    const QString path = picturesFolder + value;
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    // The picture must be readable by its content, not its extension. Only the bare file name is
    // returned.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return QString();
    const QString name = info.fileName();
    if (!copyTo.isEmpty()) {
        const QString target = QDir(copyTo).filePath(name);
        // Copying is skipped when the target is the source file itself, or, with onlyNew, when the
        // target already exists. Otherwise an existing target is removed first, since QFile::copy
        // does not overwrite.
        if (QFileInfo(target).absoluteFilePath() != info.absoluteFilePath()) {
            const bool exists = QFileInfo::exists(target);
            if (!(exists && onlyNew)) {
                if (exists)
                    QFile::remove(target);
                QFile::copy(path, target);
            }
        }
    }
    return name;
}

} // namespace exchange
