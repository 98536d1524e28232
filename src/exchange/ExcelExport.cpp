/*
 * Builds a one-sheet .xlsx workbook with libxlsxwriter from records pulled through callbacks such
 * as OnGetFieldValue. Export creates a Book, which holds a temporary folder with the workbook file
 * and a cache of cell formats. It then writes header lines, column titles, data rows, an optional
 * summary row of formulas and footer lines strictly top to bottom, and finally sets column widths
 * and the autofilter. SaveAs closes the workbook and copies the built file to its target, and
 * Disconnect drops the Book. Row and column settings are 1-based and kept in order by
 * constrainRows, while the library counts from 0, hence the constant "- 1".
 */
#include "exchange/ExcelExport.h"

#include "exchange/XlsxDeflate.h"
#include "settings/Translation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <xlsxwriter.h>

namespace exchange {

using catalog::FieldKind;

namespace {

// The most text written into one cell; longer texts are cut to this length and counted in
// m_cutCells.
constexpr int kCellTextLimit = 32767;

// Bits for the sides of a cell that lie on an area's outline; combined they range from 0 to 15,
// which the data area's format table relies on.
enum Edge : unsigned { Top = 1, Bottom = 2, Left = 4, Right = 8 };

// Packs the color as 0xRRGGBB and drops alpha; red (255, 0, 0) gives 0xFF0000.
lxw_color_t rgb(const QColor &c)
{
    return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue());
}

// Only continuous lines use all four weights. Dashed styles only tell thin from medium-or-thick,
// and dotted, double and slanted lines ignore the weight. blNone and any unlisted style give no
// border.
uint8_t borderStyle(const TCellBorder &b)
{
    const bool medium = b.Weight == bwMedium, thick = b.Weight == bwThick;
    switch (b.LineStyle) {
    case blContinuous:
    case blLine:
        return b.Weight == bwHairline ? LXW_BORDER_HAIR
            : thick                   ? LXW_BORDER_THICK
            : medium                  ? LXW_BORDER_MEDIUM
                                      : LXW_BORDER_THIN;
    case blDash:
        return medium || thick ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case blDashDot:
        return medium || thick ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case blDashDotDot:
        return medium || thick ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case blDot:
        return LXW_BORDER_DOTTED;
    case blDouble:
        return LXW_BORDER_DOUBLE;
    case blSlantDashDot:
        return LXW_BORDER_SLANT_DASH_DOT;
    case blNone:
        break;
    }
    return LXW_BORDER_NONE;
}

// The field kinds that count as numbers for the ssValues summary.
bool isNumeric(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Counter;
}

// Characters XML 1.0 cannot hold are dropped; the rest is kept.
QByteArray cellText(QString text, int *cut)
{
    // The cut happens before control characters are removed, so the result may end below the
    // limit; each cell adds at most one to *cut.
    if (text.size() > kCellTextLimit) {
        text.truncate(kCellTextLimit);
        ++*cut;
    }
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return text.toUtf8();
}

} // namespace

ENotSupported::ENotSupported()
    : EExcelError(Tr("This action is not supported in this Excel version"))
{
}

// Turns a 1-based column number into letters, held to A..IV. 27 gives AA (rest 1, first letter 64
// + 1), 52 gives AZ (rest 0, so the first letter drops by one and the second is Z), and 255 gives
// IU. Values up to 0 give A, and values from 256 on give IV.
QString ColumnLetters(int c)
{
    if (c <= 0)
        return QStringLiteral("A");
    if (c >= 256)
        return QStringLiteral("IV");
    if (c <= 26)
        return QString(QChar(64 + c));
    const int rest = c % 26;
    const QChar first(rest ? 64 + c / 26 : 63 + c / 26);
    const QChar second(rest ? 64 + rest : u'Z');
    return QString(first) + second;
}

// Owns the workbook being built: the temporary folder for the .xlsx and the library's scratch
// files, the open workbook with its one sheet, and the formats made so far, keyed by their
// settings.
struct TepExcelExport2::Book
{
    QTemporaryDir dir;
    QString path;
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    QHash<QString, lxw_format *> formats;

    // Closing frees the workbook when SaveAs never ran; the file it writes stays in the temporary
    // folder, which goes with the Book.
    ~Book()
    {
        if (workbook)
            workbook_close(workbook);
    }

    // The format of one cell of an area: the area's font and fill, and the
    // outline's edges this cell lies on.
    lxw_format *format(const TxlFont &font, const TCellBorder &border, unsigned edges,
                       const char *numFormat = "")
    {
        // A border without a line style draws no edge, so edges are cleared to let such cells
        // share a format or count as plain.
        const bool lined = border.LineStyle != blNone;
        if (!lined)
            edges = 0;
        // A cell with nothing to set gets no format at all and uses the workbook default.
        const bool plain = font.Name.isEmpty() && font.Size <= 0 && font.Color == Qt::black && !font.Bold &&
            !font.Italic && !font.Underline && font.Alignment == haGeneral && !font.WrapText &&
            !font.Orientation && border.BackColor == Qt::white && !edges && !*numFormat;
        if (plain)
            return nullptr; // the workbook's default
        // The key holds every setting that reaches the format, so areas with equal settings share
        // one format. The border part stays empty without a line, because then no border colour,
        // weight or style is applied.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                .arg(font.Name)
                                .arg(font.Size)
                                .arg(font.Color.rgb())
                                .arg(int(font.Bold) | int(font.Italic) << 1 | int(font.Underline) << 2 |
                                     int(font.WrapText) << 3)
                                .arg(int(font.Alignment) * 1000 + font.Orientation)
                                .arg(border.BackColor.rgb())
                                .arg(lined ? QStringLiteral("%1/%2/%3")
                                                 .arg(border.BorderColor.rgb())
                                                 .arg(int(border.Weight))
                                                 .arg(int(border.LineStyle))
                                           : QString())
                                .arg(edges)
                                .arg(QLatin1String(numFormat));
        if (lxw_format *f = formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(workbook);
        // One named font is left to the workbook default instead of being set.
        if (!font.Name.isEmpty() && font.Name != u"MS Sans Serif")
            format_set_font_name(f, font.Name.toUtf8().constData());
        if (font.Size > 0)
            format_set_font_size(f, font.Size);
        if (font.Color != Qt::black)
            format_set_font_color(f, rgb(font.Color));
        if (font.Bold)
            format_set_bold(f);
        if (font.Italic)
            format_set_italic(f);
        if (font.Underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (border.BackColor != Qt::white) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(border.BackColor));
        }
        const uint8_t line = borderStyle(border);
        const lxw_color_t lineColor = rgb(border.BorderColor);
        if (edges & Top)
            format_set_top(f, line), format_set_top_color(f, lineColor);
        if (edges & Bottom)
            format_set_bottom(f, line), format_set_bottom_color(f, lineColor);
        if (edges & Left)
            format_set_left(f, line), format_set_left_color(f, lineColor);
        if (edges & Right)
            format_set_right(f, line), format_set_right_color(f, lineColor);
        // Rotation is held to -90..90 degrees, so 120 becomes 90.
        if (font.Orientation)
            format_set_rotation(f, int16_t(std::clamp(font.Orientation, -90, 90)));
        if (font.WrapText)
            format_set_text_wrap(f);
        if (font.Alignment == haLeft)
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (font.Alignment == haRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (font.Alignment == haCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (*numFormat)
            format_set_num_format(f, numFormat);
        // The format is owned by the workbook; the hash only finds it again.
        formats.insert(key, f);
        return f;
    }
};

TepExcelExport2::TepExcelExport2() = default;
TepExcelExport2::~TepExcelExport2() = default;

// Each row setter reapplies constrainRows, so a row set too low is moved down rather than
// rejected.
void TepExcelExport2::SetBeginRowHeader(int row)
{
    m_rowHeader = row;
    constrainRows();
}

void TepExcelExport2::SetBeginRowTitles(int row)
{
    m_rowTitles = row;
    constrainRows();
}

void TepExcelExport2::SetBeginRowData(int row)
{
    m_rowData = row;
    constrainRows();
}

// Turning titles on while data would start on the title row moves data down one row; turning them
// off leaves the rows as they are.
void TepExcelExport2::SetShowTitles(bool show)
{
    if (show && !ShowTitles && m_rowData == m_rowTitles)
        ++m_rowData;
    ShowTitles = show;
}

void TepExcelExport2::SetHeaderText(const QStringList &lines)
{
    HeaderText = lines;
    constrainRows();
}

// Without header text the header row is 1, titles start below the last header line, and data
// starts below the titles. For example, two header lines at row 1 push titles to at least row 3
// and data to at least row 4. The title row is kept free even when ShowTitles is off.
void TepExcelExport2::constrainRows()
{
    if (HeaderText.isEmpty())
        m_rowHeader = 1;
    else
        m_rowHeader = std::max(m_rowHeader, 1);
    m_rowTitles = std::max(m_rowTitles, m_rowHeader + int(HeaderText.size()));
    if (m_rowTitles >= m_rowData)
        m_rowData = m_rowTitles + 1;
}

// Builds m_columns from the first OnGetFieldCount entries of CustomSelectID. Binary and other
// kinds are skipped, and so are hidden fields when VisibleFieldsOnly is set. A missing callback
// gives an empty or zero value.
void TepExcelExport2::collectColumns()
{
    m_columns.clear();
    const int n = OnGetFieldCount ? OnGetFieldCount() : 0;
    for (int k = 0; k < n && k < CustomSelectID.size(); ++k) {
        Column c;
        c.field = CustomSelectID[k];
        c.kind = OnGetFieldDataType ? OnGetFieldDataType(c.field) : FieldKind::Text;
        if (c.kind == FieldKind::Binary || c.kind == FieldKind::Other)
            continue;
        if (VisibleFieldsOnly && OnGetFieldVisible && !OnGetFieldVisible(c.field))
            continue;
        c.name = OnGetFieldName ? OnGetFieldName(c.field) : QString();
        c.title = OnGetFieldDisplayName ? OnGetFieldDisplayName(c.field) : QString();
        if (c.title.isEmpty())
            c.title = c.name;
        c.displayWidth = OnGetFieldDisplayWidth ? OnGetFieldDisplayWidth(c.field) : 0;
        c.dataSize = OnGetFieldDataSize ? OnGetFieldDataSize(c.field) : 0;
        // Measuring starts from the title's length, so an auto-fit column is at least one
        // character wider than its title.
        c.longest = int(c.title.size());
        m_columns.push_back(c);
    }
}

void TepExcelExport2::Export()
{
    m_cancelled = false;
    // A second Export on the same object throws; after Disconnect the Book is gone and Export
    // builds a new one.
    if (!m_book) {
        m_book = std::make_unique<Book>();
        if (!m_book->dir.isValid())
            throw EExcelError(Tr("No temporary folder for the workbook: %1").arg(m_book->dir.errorString()));
        m_book->path = m_book->dir.filePath(QStringLiteral("book.xlsx"));
        lxw_workbook_options options {};
        // In constant-memory mode a row is flushed once a later row is started, so cells must be
        // written in row order. This is why the areas below are written strictly top to bottom.
        options.constant_memory = LXW_TRUE;
        // Links the packing level in (a function the writer's calls are bound to).
        static_cast<void>(XlsxDeflateLevel());
        // tmp stays alive until workbook_new_opt has read options.tmpdir.
        const QByteArray tmp = QFile::encodeName(m_book->dir.path());
        options.tmpdir = const_cast<char *>(tmp.constData());
        m_book->workbook = workbook_new_opt(QFile::encodeName(m_book->path).constData(), &options);
        if (!m_book->workbook)
            throw EExcelError(Tr("The workbook cannot be created."));
        // Sheet names are cut to 31 characters. An empty name lets the library pick its default,
        // and a name it rejects leaves the sheet null.
        const QByteArray name = WorksheetName.left(31).toUtf8();
        m_book->sheet = workbook_add_worksheet(m_book->workbook, name.isEmpty() ? nullptr : name.constData());
        if (!m_book->sheet)
            throw EExcelError(Tr("The worksheet name %1 is not valid.").arg(WorksheetName));
    } else {
        throw EExcelError(Tr("The sheet has been written already."));
    }
    // Column settings are 1-based; anything below 1 is raised to 1.
    BeginColumnHeader = std::max(BeginColumnHeader, 1);
    BeginColumnData = std::max(BeginColumnData, 1);
    constrainRows();
    collectColumns();
    m_records = 0;
    m_cutCells = 0;
    // Rows are streamed: every area is written in row order, top to bottom.
    writeLines(HeaderText, m_rowHeader, MergeHeaderCells, FontHeader, BorderHeader);
    writeTitles();
    writeData();
    writeSummary();
    // The footer starts at m_nextRow, the first row below whichever area ended lowest: summary,
    // data or titles.
    writeLines(FooterText, m_nextRow, MergeFooterCells, FontFooter, BorderFooter);
    setWidths();
    // The filter spans the data columns from the title row down to the last data row, or covers
    // only the title row when there are no records.
    if (ShowTitles && AutoFilter && !m_columns.empty())
        worksheet_autofilter(m_book->sheet, lxw_row_t(m_rowTitles - 1), lxw_col_t(BeginColumnData - 1),
                             lxw_row_t(std::max(m_lastDataRow, m_rowTitles) - 1),
                             lxw_col_t(BeginColumnData + ColumnCount() - 2));
}

// Writes one text cell per line in the header column, starting at firstRow. Merged lines span to
// the last data column and are each outlined on all sides. Otherwise the lines form one block with
// only its outer edges drawn. No lines leave m_nextRow unchanged.
void TepExcelExport2::writeLines(const QStringList &lines, int firstRow, bool merge, const TxlFont &font,
                                 const TCellBorder &border)
{
    const int col = BeginColumnHeader - 1;
    // This is the 0-based last column of the data area, never left of the header column. A merge
    // needs at least two columns, so a single column falls back to plain cells.
    const int lastCol = std::max(col, BeginColumnData + ColumnCount() - 2);
    for (int i = 0; i < lines.size(); ++i) {
        const auto row = lxw_row_t(firstRow - 1 + i);
        const QByteArray text = cellText(lines[i], &m_cutCells);
        if (merge && lastCol > col) {
            lxw_format *f = m_book->format(font, border, Top | Bottom | Left | Right);
            worksheet_merge_range(m_book->sheet, row, lxw_col_t(col), row, lxw_col_t(lastCol),
                                  text.constData(), f);
        } else {
            // One block of lines, outlined as a whole.
            unsigned edges = Left | Right;
            if (i == 0 || merge)
                edges |= Top;
            if (i == lines.size() - 1 || merge)
                edges |= Bottom;
            worksheet_write_string(m_book->sheet, row, lxw_col_t(col), text.constData(),
                                   m_book->format(font, border, edges));
        }
    }
    if (!lines.isEmpty())
        m_nextRow = std::max(m_nextRow, firstRow + int(lines.size()));
}

// Writes the titles as one outlined row at m_rowTitles; only the first cell carries the left edge
// and only the last the right edge.
void TepExcelExport2::writeTitles()
{
    if (!ShowTitles || m_columns.empty())
        return;
    const auto row = lxw_row_t(m_rowTitles - 1);
    for (int k = 0; k < ColumnCount(); ++k) {
        unsigned edges = Top | Bottom;
        if (k == 0)
            edges |= Left;
        if (k == ColumnCount() - 1)
            edges |= Right;
        worksheet_write_string(m_book->sheet, row, lxw_col_t(BeginColumnData - 1 + k),
                               cellText(m_columns[size_t(k)].title, &m_cutCells).constData(),
                               m_book->format(FontTitles, BorderTitles, edges));
    }
    m_nextRow = std::max(m_nextRow, m_rowTitles + 1);
}

// Pulls records through the callbacks and writes one row per record from m_rowData onward.
// m_lastDataRow ends on the last written row, or on m_rowData - 1 when there is none. Without
// OnGetEOF nothing is read.
void TepExcelExport2::writeData()
{
    m_lastDataRow = m_rowData - 1;
    if (m_columns.empty() || !OnGetEOF)
        return;
    if (OnGotoFirstRecord)
        OnGotoFirstRecord();
    const int n = ColumnCount();
    // values holds the record being written and next the one read ahead; they are swapped after
    // each row.
    QVariantList values(n), next(n);
    const auto read = [&](QVariantList &into) {
        for (int k = 0; k < n; ++k)
            into[k] = OnGetFieldValue ? OnGetFieldValue(m_columns[size_t(k)].field) : QVariant();
    };
    if (OnGetEOF())
        return;
    // The data area's formats by edge and number format, made once: building
    // a format's key per cell cost more than writing the cell.
    enum Variant { Plain, Text, Date, DateTime };
    // A slot is edges * 4 + variant, with edges 0..15 and variants 0..3. For example, Top|Left (5)
    // with Date (2) lands in slot 22 of 64. made tells an unfilled slot from one whose format is
    // the null default.
    std::array<lxw_format *, 64> formats {};
    std::array<bool, 64> made {};
    const auto dataFormat = [&](unsigned edges, Variant variant) {
        const size_t at = size_t(edges) * 4 + variant;
        if (!made[at]) {
            static const char *const kFormats[] = { "", "@", "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" };
            formats[at] = m_book->format(FontData, BorderData, edges, kFormats[variant]);
            made[at] = true;
        }
        return formats[at];
    };
    // Only auto-fit needs the lengths of numbers and texts; date widths are counted either way.
    const bool measure = StyleColumnWidth == cwAutoFit;
    read(values);
    // One record is read ahead, so the last row knows it closes the outline.
    for (bool more = true; more;) {
        if (OnGotoNextRecord)
            OnGotoNextRecord();
        // Moving on before writing the current record tells the row whether it is the last, which
        // decides its bottom edge.
        more = !OnGetEOF();
        if (more)
            read(next);
        // The row number is m_rowData plus the records written so far, so with data at row 5 the
        // third record goes to row 7.
        const int rowNumber = m_rowData + m_records;
        const auto row = lxw_row_t(rowNumber - 1);
        for (int k = 0; k < n; ++k) {
            Column &c = m_columns[size_t(k)];
            unsigned edges = 0;
            if (m_records == 0)
                edges |= Top;
            if (!more)
                edges |= Bottom;
            if (k == 0)
                edges |= Left;
            if (k == n - 1)
                edges |= Right;
            const QVariant &v = values[k];
            const auto col = lxw_col_t(BeginColumnData - 1 + k);
            lxw_format *f = dataFormat(edges, c.kind == FieldKind::Text ? Text : Plain);
            // The cell type follows the value's type, not the field kind: numbers become numeric
            // cells, dates become date cells, and anything else becomes text.
            switch (v.typeId()) {
            case QMetaType::Bool:
                worksheet_write_boolean(m_book->sheet, row, col, v.toBool(), f);
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Double:
                worksheet_write_number(m_book->sheet, row, col, v.toDouble(), f);
                if (measure)
                    c.longest = std::max(c.longest, int(v.toString().size()));
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                // A date-time at midnight gets the date-only format, so its cell shows no time.
                const bool dateOnly = v.typeId() == QMetaType::QDate || dt.time() == QTime(0, 0);
                lxw_datetime when { dt.date().year(), dt.date().month(),  dt.date().day(),
                                    dt.time().hour(), dt.time().minute(), double(dt.time().second()) };
                lxw_format *df = dataFormat(edges, dateOnly ? Date : DateTime);
                // Invalid values and years before 1900 are not written as dates. They get a blank
                // cell only when it has edges or a format, so the outline stays whole.
                if (dt.isValid() && dt.date().year() >= 1900)
                    worksheet_write_datetime(m_book->sheet, row, col, &when, df);
                else if (edges || f)
                    worksheet_write_blank(m_book->sheet, row, col, df);
                c.longest = std::max(c.longest, dateOnly ? 10 : 19);
                break;
            }
            default: {
                const QString text = v.toString();
                // Empty text writes a blank cell only when there is a format to show.
                if (text.isEmpty()) {
                    if (f)
                        worksheet_write_blank(m_book->sheet, row, col, f);
                    break;
                }
                // Always a string cell: a text starting with "=" stays text.
                worksheet_write_string(m_book->sheet, row, col, cellText(text, &m_cutCells).constData(), f);
                // Text lengths are capped at 255, the widest width setWidths allows.
                c.longest = std::max(c.longest, int(std::min<qsizetype>(text.size(), 255)));
            }
            }
        }
        ++m_records;
        // Progress is reported every BlockOfRecords records (every record when that is below 1). A
        // false return stops the export and keeps the rows already written.
        if (OnExportRecords && m_records % std::max(BlockOfRecords, 1) == 0 && !OnExportRecords(m_records)) {
            m_cancelled = true;
            break;
        }
        std::swap(values, next);
    }
    // The final count is reported once more unless the export was cancelled, so it may repeat the
    // last block's report.
    if (OnExportRecords && !m_cancelled)
        OnExportRecords(m_records);
    m_lastDataRow = m_rowData + m_records - 1;
    m_nextRow = std::max(m_nextRow, m_lastDataRow + 1);
}

// Adds one row right below the data, with a formula over the data range in each chosen column and
// blank outlined cells elsewhere. With data in rows 5 to 7, a sum in column C is =SUM(C5:C7) on
// row 8. ssValues picks numeric columns; ssGiven picks columns whose name matches SummaryFields,
// trimmed and compared in upper case.
void TepExcelExport2::writeSummary()
{
    if (SummarySelection == ssNone || m_columns.empty() || m_records == 0)
        return;
    const int rowNumber = m_rowData + m_records;
    const auto row = lxw_row_t(rowNumber - 1);
    const QStringList given = [&] {
        QStringList up;
        for (const QString &f : SummaryFields)
            up << f.trimmed().toUpper();
        return up;
    }();
    static const char *const kFunctions[] = { "SUM", "MIN", "MAX", "AVERAGE" };
    const QByteArray numFormat = SummaryDisplayFormat.toUtf8();
    const int n = ColumnCount();
    const int lastCol = BeginColumnData + n - 1;
    // The row starts at column 1 rather than at the data start, so cells left of the data also get
    // the outline.
    for (int col = 1; col <= lastCol; ++col) {
        unsigned edges = Top | Bottom;
        if (col == 1)
            edges |= Left;
        if (col == lastCol)
            edges |= Right;
        const int k = col - BeginColumnData;
        const Column *c = k >= 0 && k < n ? &m_columns[size_t(k)] : nullptr;
        const bool wanted = c &&
            ((SummarySelection == ssValues && isNumeric(c->kind)) ||
             (SummarySelection == ssGiven && given.contains(c->name.toUpper())));
        if (!wanted) {
            worksheet_write_blank(m_book->sheet, row, lxw_col_t(col - 1),
                                  m_book->format(FontSummary, BorderSummary, edges));
            continue;
        }
        const QString letters = ColumnLetters(col);
        // SummaryCalculation indexes kFunctions, so it must be 0..3.
        const QByteArray formula = QStringLiteral("=%1(%2%3:%2%4)")
                                       .arg(QLatin1String(kFunctions[SummaryCalculation]), letters)
                                       .arg(m_rowData)
                                       .arg(m_lastDataRow)
                                       .toUtf8();
        worksheet_write_formula(m_book->sheet, row, lxw_col_t(col - 1), formula.constData(),
                                m_book->format(FontSummary, BorderSummary, edges, numFormat.constData()));
    }
    m_nextRow = std::max(m_nextRow, rowNumber + 1);
}

// Widths are in characters and capped at 255; cwDefault leaves the library's width. f and g are
// the data and title font sizes over 10, never below 1, so display width 20 at size 12 gives 24.
// cwEnhAutoFit takes the larger of the scaled display width and (title length + 1) * g, plus one:
// a 14-character title over display width 10 at size 10 gives 16.
void TepExcelExport2::setWidths()
{
    const double f = std::max(FontData.Size / 10.0, 1.0), g = std::max(FontTitles.Size / 10.0, 1.0);
    for (int k = 0; k < ColumnCount(); ++k) {
        const Column &c = m_columns[size_t(k)];
        double width = -1;
        switch (StyleColumnWidth) {
        case cwDefault:
            break;
        case cwOwnerWidth:
            width = ColumnWidth;
            break;
        case cwAutoFit:
            width = std::min(c.longest + 1, 255);
            break;
        case cwFieldDisplayWidth:
            width = std::round(c.displayWidth * f);
            break;
        case cwFieldDataSize: {
            // Date-time fields get 16 characters, and fields without a data size get 10.
            const int size = c.kind == FieldKind::DateTime ? 16 : c.dataSize > 0 ? c.dataSize : 10;
            width = std::round(size * f);
            break;
        }
        case cwEnhAutoFit: {
            const double byData = c.displayWidth * f, byTitle = (c.title.size() + 1) * g;
            width = std::round(byData >= byTitle ? byData : byTitle) + 1;
            break;
        }
        }
        if (width >= 0) {
            const auto col = lxw_col_t(BeginColumnData - 1 + k);
            worksheet_set_column(m_book->sheet, col, col, std::min(width, 255.0), nullptr);
        }
    }
}

// Only formats 0 to 2 are accepted. Closing writes the .xlsx into the temporary folder and ends
// the Book's workbook, so a second SaveAs throws. The file is then copied in 1 MiB chunks into a
// QSaveFile, which replaces fileName only when commit succeeds. A short write stops the copy and
// makes commit fail.
void TepExcelExport2::SaveAs(const QString &fileName, int format)
{
    if (format < 0 || format > 2)
        throw ENotSupported();
    if (!m_book || !m_book->workbook)
        throw EExcelError(Tr("No active workbook or no active Excel available"));
    const lxw_error rc = workbook_close(m_book->workbook);
    m_book->workbook = nullptr;
    if (rc != LXW_NO_ERROR)
        throw EExcelError(Tr("The workbook cannot be written: %1").arg(QString::fromUtf8(lxw_strerror(rc))));
    QFile built(m_book->path);
    QSaveFile target(fileName);
    if (!built.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        throw EExcelError(Tr("The file %1 cannot be written: %2")
                              .arg(QDir::toNativeSeparators(fileName),
                                   built.isOpen() ? target.errorString() : built.errorString()));
    while (!built.atEnd()) {
        const QByteArray chunk = built.read(1 << 20);
        if (target.write(chunk) != chunk.size())
            break;
    }
    if (!target.commit())
        throw EExcelError(Tr("The file %1 cannot be written: %2")
                              .arg(QDir::toNativeSeparators(fileName), target.errorString()));
}

// Drops the Book: an unsaved workbook is closed, the temporary folder is removed, and Export may
// run again.
void TepExcelExport2::Disconnect()
{
    m_book.reset();
}

} // namespace exchange
