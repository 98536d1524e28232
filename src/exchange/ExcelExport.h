#pragma once

#include "catalog/SqliteDb.h"
#include "exchange/ExportRun.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace exchange {

enum TDataPipe { dpDataSet, dpCustom };
enum TStyleColumnWidth {
    cwDefault,
    cwOwnerWidth,
    cwAutoFit,
    cwFieldDisplayWidth,
    cwFieldDataSize,
    cwEnhAutoFit
};
enum TBorderWeight { bwHairline, bwMedium, bwThick, bwThin };
enum TBorderLineStyle {
    blContinuous,
    blDash,
    blDashDot,
    blDashDotDot,
    blDot,
    blDouble,
    blSlantDashDot,
    blLine,
    blNone
};
enum TSummarySelection { ssNone, ssValues, ssGiven };
enum TSummaryCalculation { scSUM, scMIN, scMAX, scAVG };
enum THAlignment { haGeneral, haLeft, haRight, haCenter };

// The font of an area: unset name and size (-1) keep the workbook's.
struct TxlFont
{
    QString Name;
    int Size = -1;
    QColor Color = Qt::black;
    bool Bold = false, Italic = false, Underline = false;
    THAlignment Alignment = haGeneral;
    bool WrapText = false;
    int Orientation = 0; // degrees
};

// The fill of an area and the line drawn around it (its outline only).
struct TCellBorder
{
    QColor BackColor = Qt::white; // white means no fill
    QColor BorderColor = Qt::black;
    TBorderWeight Weight = bwMedium;
    TBorderLineStyle LineStyle = blNone;
};

// A workbook that cannot be written; the text is translated.
class EExcelError : public EExportError
{
public:
    using EExportError::EExportError;
};
class ENotSupported : public EExcelError
{
public:
    ENotSupported();
};

// "A" for 1, "Z" for 26, "AA" for 27 ... "IV" for 256 and above; "A" below 1.
QString ColumnLetters(int column);

// Writes tabular data from callbacks into one worksheet of a new xlsx
// workbook: header lines, a row of column titles, the data rows, a summary
// row and footer lines, top to bottom, each area with its font and outline.
// Rows are streamed (constant memory), so a sheet of any length costs the
// same memory. Rows and columns count from 1.
class TepExcelExport2
{
public:
    TepExcelExport2();
    ~TepExcelExport2();
    TepExcelExport2(const TepExcelExport2 &) = delete;
    TepExcelExport2 &operator=(const TepExcelExport2 &) = delete;

    // The columns, in order: the field index each passes to the callbacks.
    QList<int> CustomSelectID;
    QString WorksheetName;
    TStyleColumnWidth StyleColumnWidth = cwDefault;
    int ColumnWidth = 0; // for cwOwnerWidth, in characters
    bool VisibleFieldsOnly = true;

    TxlFont FontHeader, FontTitles, FontData, FontSummary, FontFooter;
    TCellBorder BorderHeader, BorderTitles, BorderData, BorderSummary, BorderFooter;
    QStringList HeaderText, FooterText;
    bool MergeHeaderCells = true, MergeFooterCells = true;
    bool ShowTitles = true;
    bool AutoFilter = false;
    TSummarySelection SummarySelection = ssNone;
    QStringList SummaryFields; // field names, compared upper-cased
    TSummaryCalculation SummaryCalculation = scSUM;
    QString SummaryDisplayFormat; // "." and "," as decimal and group marks
    int BlockOfRecords = 20; // rows between progress reports

    // The first rows and columns of the areas, kept in order: titles below
    // the header lines, data below the titles.
    void SetBeginRowHeader(int row);
    void SetBeginRowTitles(int row);
    void SetBeginRowData(int row);
    void SetShowTitles(bool show);
    void SetHeaderText(const QStringList &lines);
    int BeginRowHeader() const { return m_rowHeader; }
    int BeginRowTitles() const { return m_rowTitles; }
    int BeginRowData() const { return m_rowData; }
    int BeginColumnHeader = 1, BeginColumnData = 1;

    // The data source.
    std::function<int()> OnGetFieldCount;
    std::function<QString(int field)> OnGetFieldName, OnGetFieldDisplayName;
    std::function<int(int field)> OnGetFieldDisplayWidth, OnGetFieldDataSize;
    std::function<catalog::FieldKind(int field)> OnGetFieldDataType;
    std::function<bool(int field)> OnGetFieldVisible;
    std::function<QVariant(int field)> OnGetFieldValue;
    std::function<void()> OnGotoFirstRecord, OnGotoNextRecord;
    std::function<bool()> OnGetEOF; // unset: no records
    // After each block of rows with the rows written so far; false cancels.
    std::function<bool(int records)> OnExportRecords;

    // Lays out the whole sheet. EExcelError when it cannot be built.
    void Export();
    // Writes the workbook: format 0, 1 and 2 give xlsx (the library writes
    // nothing else), the others ENotSupported. Written beside the target and
    // renamed over it, so a failure keeps an old file. EExcelError.
    void SaveAs(const QString &fileName, int format = 0);
    // Drops the sheet built so far.
    void Disconnect();

    bool Cancelled() const { return m_cancelled; }
    int RecordCount() const { return m_records; }
    int LastDataRow() const { return m_lastDataRow; }
    int ColumnCount() const { return int(m_columns.size()); }
    // Texts longer than a cell holds (32,767 characters), written cut.
    int CutCells() const { return m_cutCells; }

private:
    struct Column
    {
        int field = 0;
        QString name, title;
        catalog::FieldKind kind = catalog::FieldKind::Text;
        int displayWidth = 0, dataSize = 0;
        int longest = 0; // characters, for automatic widths
    };
    struct Book;
    void constrainRows();
    void collectColumns();
    void writeLines(const QStringList &lines, int firstRow, bool merge, const TxlFont &font,
                    const TCellBorder &border);
    void writeTitles();
    void writeData();
    void writeSummary();
    void setWidths();

    int m_rowHeader = 1, m_rowTitles = 1, m_rowData = 2;
    std::unique_ptr<Book> m_book;
    std::vector<Column> m_columns;
    int m_records = 0, m_lastDataRow = 0, m_nextRow = 0, m_cutCells = 0;
    bool m_cancelled = false;
};

} // namespace exchange
