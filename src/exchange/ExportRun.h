#pragma once

#include <QList>
#include <QLocale>
#include <QSaveFile>
#include <QString>
#include <exception>
#include <functional>

namespace catalog {
class CatalogSession;
struct MovieDatasets;
class TMovieSQL;
} // namespace catalog

namespace exchange {

// An export that cannot be written (no catalog, a bad option, a file error).
// The text is translated and shown as it stands.
class EExportError : public std::exception
{
public:
    explicit EExportError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Called after every movie with the movies done and the number of ids;
// returning false cancels the export.
using ExportProgress = std::function<bool(int done, int total)>;

enum class ExportStatus { Written, Cancelled, NothingWritten };

struct ExportResult
{
    ExportStatus status = ExportStatus::Written;
    int movies = 0; // movies written (ids of movies that are gone are skipped)
    int cutCells = 0; // texts longer than a workbook cell holds, written cut
};

// What every exporter is given: the movies in the order to write them, and
// the formats of the texts written.
struct ExportSource
{
    catalog::CatalogSession &session;
    QList<qint64> ids;
    ExportProgress progress;
    // Numbers and dates as the user reads them; tests and the command line
    // pass QLocale::c().
    QLocale locale = QLocale();
};

// The output file of one export: written beside the target and renamed over
// it only when everything was written, so a failed or cancelled export
// leaves the old file (or none) in place. Text is written as UTF-8.
class ExportFile
{
public:
    explicit ExportFile(const QString &path); // EExportError when it cannot be created
    void write(const QString &text);
    void commit(); // EExportError when the file cannot be completed
    void cancel();

private:
    void flush();
    [[noreturn]] void fail();

    QSaveFile m_file;
    QString m_buffer;
};

// Walks the source's movies in order on a cursor of its own, with the field
// texts of each; `visit` gets the field helper standing on the movie. Gives
// false when the progress callback cancelled.
bool WalkMovies(ExportSource &source,
                const std::function<void(catalog::TMovieSQL &sql, catalog::MovieDatasets &rows)> &visit,
                int *written = nullptr);

// These movies in the order of a sort field (a field id of the sort list),
// ascending or descending; ties keep the catalog's order. Ids without a
// movie are left out. EExportError for a field that cannot sort.
QList<qint64> OrderMovieIds(catalog::CatalogSession &session, const QList<qint64> &ids, int field,
                            bool ascending);

// EExportError unless every field can be exported.
void CheckExportFields(const QList<int> &fields);

// The folder of an output file (pictures are copied there).
QString OutputFolder(const QString &path);

// The file name of the movie's picture when it is a readable picture in the
// catalog's picture folder, else empty. With `copyTo` set the file is copied
// there (replacing a file of that name unless `onlyNew`); copy failures are
// ignored, the name is given all the same.
QString ExportPictureName(catalog::MovieDatasets &rows, const QString &picturesFolder,
                          const QString &copyTo = QString(), bool onlyNew = false);

} // namespace exchange
