/*
 * Builds an xlsx workbook through TepExcelExport2, which pulls its data through callbacks. It asks
 * for the field count, names, captions and types, steps through records with OnGotoFirstRecord and
 * OnGotoNextRecord until OnGetEOF is true, asks OnGetFieldValue for each cell, and calls
 * OnExportRecords to report progress and learn whether to go on. Each step advances a
 * MovieBatchReader over source.ids and rebuilds a TMovieSQL over the new rows in the C locale.
 * Column kinds are settled once, before export, from the ARCHIVE and DISCS column lists. The file
 * is saved only after Export ends without being cancelled.
 */
#include "exchange/XlsxExport.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieBatchReader.h"
#include "catalog/MovieSQL.h"
#include "exchange/ExcelExport.h"
#include "settings/Translation.h"

#include <QDate>
#include <optional>

namespace exchange {

using namespace catalog;

namespace {

// A field's text as the cell value of its kind; text when it does not read.
QVariant cellValue(FieldKind kind, const QString &text)
{
    // A cell gets a typed value only when the text parses for its kind. Integer "12" gives 12,
    // while "12a" stays text. Boolean converts only an exact "Yes" or "No". DateTime gives a null
    // value for empty text and a QDate for an ISO date, and any other text stays text.
    bool ok = false;
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Counter: {
        const qint64 v = text.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant(text);
    }
    case FieldKind::Float: {
        const double v = text.toDouble(&ok);
        return ok ? QVariant(v) : QVariant(text);
    }
    case FieldKind::Boolean:
        if (text == u"Yes" || text == u"No")
            return text == u"Yes";
        return text;
    case FieldKind::DateTime: {
        if (text.isEmpty())
            return QVariant();
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    default:
        return text;
    }
}

} // namespace

ExportResult ExportXlsx(ExportSource &source, const QString &path, const XlsxExportOptions &options)
{
    if (!source.session.isOpen())
        throw EExportError(Tr("No catalog is open."));
    CheckExportFields(options.fields);
    ExportResult result;
    const int total = int(source.ids.size());
    // A first report of 0 of total. A false answer cancels before the reader or the workbook
    // exists.
    if (source.progress && !source.progress(0, total)) {
        result.status = ExportStatus::Cancelled;
        return result;
    }
    TMM &mm = source.session.dataModule();
    MovieBatchReader reader(mm.Connection(), source.ids);
    // current is false until the first step. sql is emptied on every step and is left empty once
    // the reader has no more rows.
    bool current = false;
    std::optional<TMovieSQL> sql;
    const auto moveNext = [&] {
        current = reader.next();
        sql.reset();
        if (current) {
            sql.emplace(mm, reader.rows());
            sql->SetLocale(QLocale::c());
        }
    };
    // Column kinds come from the catalog's tables, not from a movie.
    QHash<int, FieldKind> kinds;
    // fCdCount defaults to Integer and every other field to Text. The loops below replace the
    // default only when a column of the same name, compared without case, exists in ARCHIVE for
    // movie fields or in DISCS for disc fields.
    for (int id : options.fields)
        kinds.insert(id, id == fCdCount ? FieldKind::Integer : FieldKind::Text);
    for (const ColumnInfo &c : mm.Connection().columns(QStringLiteral("ARCHIVE")))
        for (int id : options.fields)
            if (MOVIE_FIELDS.contains(id) && FieldColumn(id).compare(c.name, Qt::CaseInsensitive) == 0)
                kinds[id] = c.kind;
    for (const ColumnInfo &c : mm.Connection().columns(QStringLiteral("DISCS")))
        for (int id : options.fields)
            if (DISC_FIELDS.contains(id) && FieldColumn(id).compare(c.name, Qt::CaseInsensitive) == 0)
                kinds[id] = c.kind;

    TepExcelExport2 book;
    book.CustomSelectID = options.fields;
    book.WorksheetName = QStringLiteral("Movie List");
    book.StyleColumnWidth = cwOwnerWidth;
    book.ColumnWidth = 20;
    book.BorderTitles.BackColor = QColor(0, 128, 192);
    book.BorderTitles.BorderColor = Qt::white;
    book.BorderTitles.LineStyle = blLine;
    book.FontTitles.Color = Qt::white;
    book.FontTitles.Bold = true;
    book.BlockOfRecords = 200;
    book.OnGetFieldCount = [&] {
        return int(options.fields.size());
    };
    book.OnGetFieldName = [](int id) {
        return FieldColumn(id);
    };
    book.OnGetFieldDisplayName = [](int id) {
        return FieldCaption(id);
    };
    book.OnGetFieldDataType = [&](int id) {
        return kinds.value(id, FieldKind::Text);
    };
    book.OnGetFieldValue = [&](int id) {
        // fCdCount is converted directly, so text that is not a number gives 0.
        if (id == fCdCount)
            return QVariant(sql->FieldText(id).toLongLong());
        return cellValue(kinds.value(id, FieldKind::Text), sql->FieldText(id));
    };
    book.OnGotoFirstRecord = moveNext;
    book.OnGotoNextRecord = moveNext;
    book.OnGetEOF = [&] {
        return !current;
    };
    book.OnExportRecords = [&](int) {
        // Progress is the reader's position out of total. Without a progress callback the export
        // always goes on.
        return !source.progress || source.progress(reader.position(), total);
    };
    book.Export();
    if (book.Cancelled()) {
        result.status = ExportStatus::Cancelled;
        return result;
    }
    // result.movies comes from the writer's own record count.
    book.SaveAs(path, 2);
    result.movies = book.RecordCount();
    result.cutCells = book.CutCells();
    return result;
}

} // namespace exchange
