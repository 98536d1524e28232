#pragma once

#include "catalog/Movie.h"
#include "catalog/SqliteDb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace catalog {
class CatalogSession;
}

namespace exchange {

// The rows read from an import file, as the preview shows them: every cell
// a text. Spreadsheets put the row number in front of the cells.
struct ImportTable
{
    QList<QStringList> rows;
    QList<int> lines; // the file's line (or sheet row) each row starts on
    QList<bool> checked; // only checked rows are imported
    QList<int> fields; // per column: the field id it is written to, 0 for none
    bool rowNumberFirst = false; // column 0 holds the sheet's row number

    int columnCount() const;
    bool isMapped() const; // at least one column is mapped
    // Appends a row, checked, and widens the mapping to its cells.
    void append(const QStringList &cells, int line);
    void removeRows(QList<int> indexes);
    void clear();
};

// The fields a column can be mapped to: the exchange fields but the disc
// count (which is counted, not stored).
bool IsImportField(int id);

// The field a column title names: a field's caption (English or
// translated) or its column name, without regard to case; 0 for none.
int ImportFieldByTitle(const QString &title);

// Maps the columns by the first row's titles and drops that row when at
// least one title names a field; else maps the columns in the order of the
// exchange fields (1, 2, ...). For files written by the export.
void MapByHeader(ImportTable &table);

// A cell as it is stored for the field: ratings and counts cut to their
// number ("8/10" gives "8", "1999 (remastered)" gives "1999"), a picture
// path cut to its file name.
QString NormaliseImportCell(int field, const QString &cell);

// A cell that cannot be stored: where, and why.
struct ImportProblem
{
    int row = -1; // index in the table
    int line = 0; // the file's line
    int field = 0;
    QString reason;
};

// "Line 7, Year: 'abc' is not a valid integer value"
QString ImportProblemText(const ImportProblem &problem);

// The movies of the checked rows, in order: mapped movie fields set, disc
// fields on one disc. Every cell that cannot be stored in its column gives a
// problem, and its row no movie; nothing is written.
std::vector<catalog::TMovie> ConvertImportRows(const ImportTable &table,
                                               const QList<catalog::ColumnInfo> &archiveColumns,
                                               QList<ImportProblem> *problems);

// Converts and adds the checked rows in one transaction. With a problem in
// any row nothing is written and the problems are given back; else the ids
// of the movies added.
struct ImportOutcome
{
    QList<qint64> ids;
    QList<ImportProblem> problems;
};
ImportOutcome ImportRows(catalog::CatalogSession &session, const ImportTable &table,
                         const std::function<void(int done, int total)> &progress = {});

} // namespace exchange
