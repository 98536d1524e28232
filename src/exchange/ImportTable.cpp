/*
 * Turns the text cells of an import file into catalog movies. ImportTable keeps rows, their file
 * lines and their check marks index for index, plus one field id per column. MapByHeader sets that
 * mapping from a header row or by position. ConvertImportRows normalises each mapped cell, checks
 * it against the catalog's ARCHIVE columns and builds one TMovie per good checked row. ImportRows
 * adds the movies only when no cell failed, with date checks cached across rows by CellCheck.
 */
#include "exchange/ImportTable.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "settings/Translation.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace exchange {

using namespace catalog;

int ImportTable::columnCount() const
{
    return int(fields.size());
}

bool ImportTable::isMapped() const
{
    return std::any_of(fields.begin(), fields.end(), [](int id) { return id > 0; });
}

void ImportTable::append(const QStringList &cells, int line)
{
    // fields only ever grows, so a short row never narrows the mapping, and a longer row adds
    // unmapped columns.
    rows << cells;
    lines << line;
    checked << true;
    while (fields.size() < cells.size())
        fields << 0;
}

void ImportTable::removeRows(QList<int> indexes)
{
    // Removing from the highest index down keeps the lower indexes valid. Dropping duplicates
    // stops a second removeAt from hitting a different row: {1, 3, 3} removes row 3, then row 1.
    // fields is left unchanged.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int i : indexes) {
        if (i < 0 || i >= rows.size())
            continue;
        rows.removeAt(i);
        lines.removeAt(i);
        checked.removeAt(i);
    }
}

void ImportTable::clear()
{
    rows.clear();
    lines.clear();
    checked.clear();
    fields.clear();
}

bool IsImportField(int id)
{
    return EXCHANGE_FIELDS.contains(id) && id != fCdCount;
}

int ImportFieldByTitle(const QString &title)
{
    const QString t = title.trimmed();
    if (t.isEmpty())
        return 0;
    // Fields are tried in EXCHANGE_FIELDS order. The first one whose English caption, translated
    // caption or column name matches the title wins.
    for (int id : EXCHANGE_FIELDS.ids()) {
        if (!IsImportField(id))
            continue;
        if (t.compare(QLatin1String(fieldInfo(id).caption), Qt::CaseInsensitive) == 0 ||
            t.compare(FieldCaption(id), Qt::CaseInsensitive) == 0 ||
            t.compare(FieldColumn(id), Qt::CaseInsensitive) == 0)
            return id;
    }
    return 0;
}

void MapByHeader(ImportTable &table)
{
    if (table.rows.isEmpty())
        return;
    // In a sheet, column 0 holds the row number and is never mapped.
    const int offset = table.rowNumberFirst ? 1 : 0;
    const QStringList &header = table.rows.first();
    // byTitle is as wide as the mapping, which append has made at least as wide as the header row.
    QList<int> byTitle(table.columnCount(), 0);
    bool any = false;
    for (int c = offset; c < header.size(); ++c) {
        byTitle[c] = ImportFieldByTitle(header[c]);
        any = any || byTitle[c] > 0;
    }
    // One recognised title is enough to treat the first row as a header; columns with unrecognised
    // titles stay at 0.
    if (any) {
        table.fields = byTitle;
        table.removeRows({ 0 });
        return;
    }
    const std::vector<int> order = EXCHANGE_FIELDS.ids();
    // Positional case: column offset + k takes the k-th exchange field. It takes 0 when that field
    // cannot be imported or when there are more columns than fields. With a row number in front,
    // column 1 gets the first field.
    for (int c = offset; c < table.columnCount(); ++c) {
        const size_t at = size_t(c - offset);
        table.fields[c] = at < order.size() && IsImportField(order[at]) ? order[at] : 0;
    }
}

namespace {

// The digits a cell starts with (after blanks); "0" when none.
QString leadingNumber(const QString &cell)
{
    const QString t = cell.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    bool ok = false;
    // Leading zeros are lost through the number, so "007" gives "7". No digits, or too many for a
    // 64-bit number, make toLongLong fail and give "0".
    const qint64 value = t.left(n).toLongLong(&ok);
    return QString::number(ok ? value : 0);
}

// "700 MB", "1.46 GB" or a plain number of megabytes, as megabytes.
qint32 fileSizeMB(const QString &cell, bool *ok)
{
    QString t = cell.trimmed();
    double factor = 1;
    if (t.endsWith(QLatin1String("GB"), Qt::CaseInsensitive))
        factor = 1024, t.chop(2);
    else if (t.endsWith(QLatin1String("MB"), Qt::CaseInsensitive))
        t.chop(2);
    t = t.trimmed();
    *ok = true;
    // An empty size, or a unit alone, counts as a valid 0.
    if (t.isEmpty())
        return 0;
    // Either decimal mark; a group separator is dropped.
    t.remove(u' ');
    // The last '.' or ',' is the decimal mark unless exactly three digits follow it; then it is
    // read as a group separator. So "1,5" gives 1.5 and "1.234" gives 1234. Every mark before it
    // is removed.
    const qsizetype mark = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
    QString digits = t;
    if (mark >= 0 && t.size() - mark - 1 != 3) {
        digits = t.left(mark);
        digits.remove(u'.').remove(u',');
        digits += u'.' + t.mid(mark + 1);
    } else {
        digits.remove(u'.').remove(u',');
    }
    const double value = digits.toDouble(ok);
    // Rounded to the nearest megabyte: "1.46 GB" gives 1.46 * 1024 = 1495.04, stored as 1495.
    return *ok ? qint32(std::llround(value * factor)) : 0;
}

// Returns the text member of the disc that a field fills. fVideo_Filesize is numeric and handled
// by the caller; any other field gives null.
QString *discText(TDisc &disc, int field)
{
    switch (field) {
    case fDiscName:
        return &disc.DISCNAME;
    case fVideo_FullPath:
        return &disc.VIDEO_FULLPATH;
    case fVideo_Filename:
        return &disc.VIDEO_FILENAME;
    case fVideo_Codec:
        return &disc.VIDEO_CODEC;
    case fVideo_Bitrate:
        return &disc.VIDEO_BITRATE;
    case fVideo_Resolution:
        return &disc.VIDEO_RESOLUTION;
    case fVideo_AspectRatio:
        return &disc.VIDEO_ASPECTRATIO;
    case fVideo_Runningtime:
        return &disc.VIDEO_RUNNINGTIME;
    case fVideo_Framerate:
        return &disc.VIDEO_FRAMERATE;
    case fAudio_Codec:
        return &disc.AUDIO_CODEC;
    case fAudio_AvgBitrate:
        return &disc.AUDIO_AVGBITRATE;
    case fAudio_SampleRate:
        return &disc.AUDIO_SAMPLERATE;
    case fAudio_Channels:
        return &disc.AUDIO_CHANNELS;
    default:
        return nullptr;
    }
}

// Columns are matched by name without regard to case; null when the archive has no such column.
const ColumnInfo *columnOf(const QList<ColumnInfo> &columns, const QString &name)
{
    for (const ColumnInfo &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Where a table column goes: its field and, for a movie column whose type
// can refuse a text, the column to check the text against.
struct CellTarget
{
    int field = 0;
    const ColumnInfo *checked = nullptr;
};

CellTarget targetOf(int field, const QList<ColumnInfo> &columns)
{
    CellTarget target { field, nullptr };
    // Disc fields and fields without an archive column keep checked null, so their texts are never
    // checked.
    if (!MOVIE_FIELDS.contains(field))
        return target;
    const ColumnInfo *column = columnOf(columns, FieldColumn(field));
    if (!column)
        return target;
    // Only these kinds can refuse a text; a column of any other kind is not checked.
    switch (column->kind) {
    case FieldKind::Boolean:
    case FieldKind::Integer:
    case FieldKind::Counter:
    case FieldKind::Float:
    case FieldKind::DateTime:
        target.checked = column;
        break;
    default: // any text is stored as it is
        break;
    }
    return target;
}

// Checks a text against its column: EConvertError when the column cannot
// take it. Date texts that passed are remembered (reading one is slow, and
// an import repeats the same dates).
class CellCheck
{
public:
    void operator()(const ColumnInfo &column, const QString &text)
    {
        if (column.kind != FieldKind::DateTime) {
            storedValueFor(column, text);
            return;
        }
        // A date seen before skips the slow conversion. Only dates that passed are inserted,
        // because a failing one throws before the insert.
        if (m_goodDates.contains(text))
            return;
        storedValueFor(column, text);
        // The cache is emptied when it reaches 65536 entries, so a long import cannot grow it
        // without bound.
        if (m_goodDates.size() >= 65536)
            m_goodDates.clear();
        m_goodDates.insert(text);
    }

private:
    QSet<QString> m_goodDates;
};

// Stores one cell into the movie; EConvertError when its column cannot take it.
void storeCell(TMovie &movie, const CellTarget &target, const QString &cell, CellCheck &check)
{
    const int field = target.field;
    // The normalised text is what gets checked and stored, so "1999 (remastered)" is checked as
    // "1999".
    const QString text = NormaliseImportCell(field, cell);
    if (MOVIE_FIELDS.contains(field)) {
        if (target.checked)
            check(*target.checked, text); // raises for a text the column cannot take
        movie.SetField(field, text);
        return;
    }
    if (!DISC_FIELDS.contains(field))
        return;
    // All disc fields go to the first disc, which the row's first disc cell creates.
    if (movie.DiscCount() == 0)
        movie.AddDisc();
    TDisc &disc = *movie.Disc(0);
    if (field == fVideo_Filesize) {
        bool ok = false;
        disc.VIDEO_FILESIZE = fileSizeMB(text, &ok);
        // The message quotes the cell as read, not the normalised text.
        if (!ok)
            throw EConvertError(Tr("'%1' is not a valid file size").arg(cell));
    } else if (QString *target = discText(disc, field)) {
        *target = text;
    }
}

} // namespace

QString NormaliseImportCell(int field, const QString &cell)
{
    const QString &text = cell;
    switch (field) {
    case fRating:
    case fPersonel_Rating: {
        // Spaces are removed, a point becomes a comma, and only the leading digits and commas are
        // kept: "8.5 / 10" gives "8,5". A cell without leading digits gives "0".
        QString t = text;
        t.remove(u' ');
        t.replace(u'.', u',');
        t = t.trimmed();
        qsizetype n = 0;
        while (n < t.size() && (t.at(n).isDigit() || t.at(n) == u','))
            ++n;
        t.truncate(n);
        return t.isEmpty() ? QStringLiteral("0") : t;
    }
    case fYear:
    case fVotes:
        return leadingNumber(text);
    case fPicture: {
        // Only a file name inside the pictures folder: the export writes the
        // whole path, and a path from a file is never used as it stands.
        const qsizetype slash = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
        // With no slash lastIndexOf gives -1 and mid(0) keeps the whole text; "C:\Covers\a.jpg"
        // gives "a.jpg".
        return text.mid(slash + 1);
    }
    default:
        return text;
    }
}

QString ImportProblemText(const ImportProblem &problem)
{
    // The placeholders are filled in order: line number, field caption, reason.
    return Tr("Line %1, %2: %3").arg(problem.line).arg(FieldCaption(problem.field), problem.reason);
}

std::vector<TMovie> ConvertImportRows(const ImportTable &table, const QList<ColumnInfo> &archiveColumns,
                                      QList<ImportProblem> *problems)
{
    // The columns that are imported, looked up once.
    std::vector<std::pair<int, CellTarget>> targets;
    // Only mapped importable columns become targets, in ascending column order, which the break
    // below relies on.
    for (int c = table.rowNumberFirst ? 1 : 0; c < table.columnCount(); ++c) {
        const int field = table.fields[c];
        if (IsImportField(field))
            targets.emplace_back(c, targetOf(field, archiveColumns));
    }
    CellCheck check;
    std::vector<TMovie> movies;
    movies.reserve(size_t(table.rows.size()));
    for (int r = 0; r < table.rows.size(); ++r) {
        // Unchecked rows give neither a movie nor problems; value() gives false for a row past the
        // end of checked.
        if (!table.checked.value(r))
            continue;
        const QStringList &cells = table.rows[r];
        TMovie &movie = movies.emplace_back();
        bool good = true;
        for (const auto &[c, target] : targets) {
            // Targets ascend by column, so once one lies past this row's cells, all later ones do
            // too; their fields stay unset.
            if (c >= cells.size())
                break;
            // A failing cell does not stop the row: the remaining cells are still tried, so every
            // bad cell of the row is reported.
            try {
                storeCell(movie, target, cells[c], check);
            } catch (const EConvertError &e) {
                good = false;
                if (problems)
                    *problems << ImportProblem { r, table.lines.value(r), target.field, e.message() };
            }
        }
        // The movie was built in place and is dropped again, so the result holds only good rows,
        // in table order.
        if (!good)
            movies.pop_back();
    }
    return movies;
}

ImportOutcome ImportRows(CatalogSession &session, const ImportTable &table,
                         const std::function<void(int done, int total)> &progress)
{
    // Throws before any conversion, so no problems are collected for a closed session.
    if (!session.isOpen())
        throw EDatabaseError(Tr("No catalog is open."));
    ImportOutcome outcome;
    const QList<ColumnInfo> columns = session.dataModule().Connection().columns(QStringLiteral("ARCHIVE"));
    std::vector<TMovie> movies = ConvertImportRows(table, columns, &outcome.problems);
    // With any problem addMovies is never called, so the catalog is left untouched.
    if (!outcome.problems.isEmpty())
        return outcome;
    outcome.ids = session.addMovies(movies, progress);
    return outcome;
}

} // namespace exchange
