#pragma once

#include "catalog/DataSet.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieCursor.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace catalog {

class TMM;

// What the movie list tells about its rows, in list order; the list view
// implements it (rows are never objects of their own).
class MovieListRows
{
public:
    virtual ~MovieListRows() = default;
    virtual int rowCount() const = 0;
    virtual qint64 rowMovieId(int row) const = 0;
    virtual bool rowSelected(int row) const = 0;
    virtual bool rowChecked(int row) const = 0;
    virtual bool rowVisible(int row) const = 0;
};

// Which movies an operation works on (export, reports, statistics).
enum class MovieChoice { All = 0, Selected = 1, Checked = 2, Visible = 3 };

struct ListRowCounts
{
    int total = 0, selected = 0, checked = 0, visible = 0;
};

// Field values of the movie on which an ARCHIVE cursor and its DISCS and
// THUMBNAILS cursors stand (the data module's shared ones, or a window's own),
// by field id: captions, columns, types, values and display texts. Callers
// position the cursors first.
class TMovieSQL
{
public:
    explicit TMovieSQL(TMM &mm);
    TMovieSQL(TMM &mm, const MovieDatasets &rows);

    // Values of the computed fields that live outside the catalog.
    void SetAppFolder(const QString &folder) { m_appFolder = folder; }
    void SetUserNames(const QStringList &names) { m_userNames = names; }
    void SetListRows(const MovieListRows *rows) { m_list = rows; }
    // The number and date formats of what is shown (the desktop's by default).
    void SetLocale(const QLocale &locale) { m_locale = locale; }

    // The cast entry the card engine is rendering (fields 73 and 74).
    QString CastActor, CastCharacter;

    QString FieldCaption(int id) const { return catalog::FieldCaption(id); }
    QString FieldColumn(int id) const { return catalog::FieldColumn(id); }
    FieldKind FieldDataType(int id) const;
    QString FieldSqlType(int id) const;
    static QString SqlTypeName(FieldKind kind);
    QVariant FieldValue(int id);
    qint64 FieldIntegerValue(int id); // EConvertError for a value that is no number
    QString FieldText(int id);
    QString FieldTextByColumn(const QString &column);
    QString FieldTextByPlaceholder(const QString &placeholder);
    // The display text of a column of the dataset's current row; EDatabaseError
    // for a column the dataset lacks.
    QString FormatColumnValue(TDataSet &dataset, const QString &column) const;

    // Fills `ids` (emptied first) with the ARCHIVEIDs of the chosen list rows, in list order.
    void CollectMovieIds(MovieChoice choice, QList<qint64> &ids) const;
    ListRowCounts CountListRows() const;

    QString FormatShortDate(const QDate &date) const;

private:
    TDataSet *datasetOf(int id) const;
    QString computedFieldText(int id);
    int discCount() const;

    TMM &m_mm;
    TDataSet &m_archive, &m_discs, &m_thumbnails;
    const MovieListRows *m_list = nullptr;
    QString m_appFolder;
    QStringList m_userNames;
    QLocale m_locale;
};

} // namespace catalog
