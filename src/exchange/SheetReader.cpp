/*
 * Reads the first worksheet of an Excel workbook into an ImportTable. The xlsx format is read
 * through libzip and pugixml, the 97-2003 format through FreeXL. An xlsx read loads the shared
 * strings, finds which cell styles show dates, resolves the first sheet's part through the
 * workbook relationships, then walks its rows and turns each cell into text by its type. Both
 * readers put the sheet row number in column 0 and place each cell at its sheet column. Both drop
 * trailing empty cells and rows left empty, and every failure throws EExportError naming the file.
 */
#include "exchange/SheetReader.h"

#include "exchange/ExportRun.h"
#include "settings/OleDate.h"
#include "settings/Translation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <freexl.h>
#include <pugixml.hpp>
#include <zip.h>

namespace exchange {

namespace {

// Parts of a workbook larger than this are refused: a small file that
// unpacks to gigabytes is a zip bomb, not a movie list.
constexpr zip_uint64_t kMaxPartSize = 512ull << 20;
// Upper bound on a cell's column; without it a far-off reference would make the row padding grow
// to that column.
constexpr int kMaxColumns = 16384;

// Each read error goes through here, so every message has the same form and names the file with
// native separators.
[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw EExportError(Tr("The file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason));
}

class Zip
{
public:
    explicit Zip(const QString &path)
        : m_path(path)
    {
        int error = 0;
        // The library error code is turned into its text only when opening fails, for the message.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, error);
            const QString reason = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            fail(path, Tr("not a workbook (%1)").arg(reason));
        }
    }
    // zip_discard closes the archive without writing anything back; the class cannot be copied, so
    // each archive is discarded once.
    ~Zip() { zip_discard(m_zip); }
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;

    bool has(const char *name) const { return zip_name_locate(m_zip, name, 0) >= 0; }

    QByteArray read(const QString &name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        // The size comes from the archive's directory before any data is unpacked, so an oversized
        // part is refused without inflating it.
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0)
            fail(m_path, Tr("the part %1 is missing").arg(name));
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartSize)
            fail(m_path, Tr("the part %1 is too large").arg(name));
        zip_file_t *f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            fail(m_path, QString::fromUtf8(zip_strerror(m_zip)));
        // The part is read in one call into a buffer of the stated size; a short or failed read
        // means the entry does not hold what its directory says.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got < 0 || zip_uint64_t(got) != st.size)
            fail(m_path, Tr("the part %1 is damaged").arg(name));
        return data;
    }

private:
    QString m_path;
    zip_t *m_zip = nullptr;
};

pugi::xml_document parse(const QString &path, const QString &part, const QByteArray &data)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(data.constData(), size_t(data.size()));
    if (!r)
        fail(path, Tr("the part %1 is no valid XML: %2").arg(part, QString::fromUtf8(r.description())));
    return doc;
}

// The text of a <si> or <is>: plain <t>, or the runs' <t> joined.
QString itemText(const pugi::xml_node &item)
{
    // A plain item has one <t>; a rich-text item has runs whose texts are joined, with their
    // formatting dropped.
    if (const pugi::xml_node t = item.child("t"))
        return QString::fromUtf8(t.text().get());
    QString text;
    for (const pugi::xml_node r : item.children("r"))
        text += QString::fromUtf8(r.child("t").text().get());
    return text;
}

// The part a relationship of the workbook points at, below "xl/".
QString firstSheetPart(const QString &path, const Zip &zip)
{
    const pugi::xml_document book =
        parse(path, QStringLiteral("xl/workbook.xml"), zip.read(QStringLiteral("xl/workbook.xml")));
    // Only the first <sheet> listed in the workbook is read, whatever its name.
    const pugi::xml_node sheet = book.child("workbook").child("sheets").child("sheet");
    if (!sheet)
        fail(path, Tr("the workbook has no worksheet"));
    const QString id = QString::fromUtf8(sheet.attribute("r:id").value());
    if (zip.has("xl/_rels/workbook.xml.rels")) {
        const pugi::xml_document rels = parse(path, QStringLiteral("xl/_rels/workbook.xml.rels"),
                                              zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        for (const pugi::xml_node rel : rels.child("Relationships").children("Relationship")) {
            if (QString::fromUtf8(rel.attribute("Id").value()) != id)
                continue;
            QString target = QString::fromUtf8(rel.attribute("Target").value());
            // An absolute target is taken from the archive root, a relative one below "xl/":
            // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    // Without a relationships part or a matching entry, the usual first-sheet part is assumed.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Whether a number format shows a date (built-in ids 14-22, 45-47, or a
// custom code with day, month or year letters outside quotes and brackets).
bool isDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    // Letters inside quotes or brackets are skipped. So a code of 0.00 followed by a quoted d is
    // no date, while yyyy-mm-dd is.
    bool quoted = false, bracket = false;
    for (const QChar c : code) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'[')
            bracket = true;
        else if (c == u']')
            bracket = false;
        else if (!quoted && !bracket &&
                 (c == u'd' || c == u'm' || c == u'y' || c == u'D' || c == u'M' || c == u'Y'))
            return true;
    }
    return false;
}

QSet<int> dateStyles(const QString &path, const Zip &zip)
{
    QSet<int> dates;
    if (!zip.has("xl/styles.xml"))
        return dates;
    const pugi::xml_document styles =
        parse(path, QStringLiteral("xl/styles.xml"), zip.read(QStringLiteral("xl/styles.xml")));
    const pugi::xml_node sheet = styles.child("styleSheet");
    QHash<int, QString> codes;
    for (const pugi::xml_node f : sheet.child("numFmts").children("numFmt"))
        codes.insert(f.attribute("numFmtId").as_int(), QString::fromUtf8(f.attribute("formatCode").value()));
    // A cell's s attribute is the position of its xf in cellXfs, counted from 0, so positions are
    // collected.
    int index = 0;
    for (const pugi::xml_node xf : sheet.child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        // Built-in ids have no numFmt entry, so their empty code leaves them to the id ranges.
        if (isDateFormat(id, codes.value(id)))
            dates.insert(index);
        ++index;
    }
    return dates;
}

// "B12" as column 2 (from 1); 0 when it has no letters.
int columnOf(const char *ref)
{
    int col = 0;
    // Capital letters read as base 26 starting from 1: "B12" gives 2 and "AA3" gives 26 + 1 = 27.
    // The first digit ends the loop.
    for (; *ref >= 'A' && *ref <= 'Z'; ++ref)
        col = col * 26 + (*ref - 'A' + 1);
    return col;
}

QString numberText(double v)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2, held as 0.30000000000000004, is
    // written "0.3", and 3.0 is written "3".
    return QString::number(v, 'g', 15);
}

QString dateText(double serial)
{
    // A serial that does not convert is written as a plain number; a time of exactly midnight
    // gives the date alone.
    const QDateTime dt = fromOleDate(serial);
    if (!dt.isValid())
        return numberText(serial);
    return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                    : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

ImportTable ReadXlsxTable(const QString &path)
{
    Zip zip(path);
    // Shared strings are loaded first because cells of type "s" only hold an index into them.
    QStringList shared;
    if (zip.has("xl/sharedStrings.xml")) {
        const pugi::xml_document sst = parse(path, QStringLiteral("xl/sharedStrings.xml"),
                                             zip.read(QStringLiteral("xl/sharedStrings.xml")));
        for (const pugi::xml_node si : sst.child("sst").children("si"))
            shared << itemText(si);
    }
    const QSet<int> dates = dateStyles(path, zip);
    const QString part = firstSheetPart(path, zip);
    const pugi::xml_document sheet = parse(path, part, zip.read(part));
    ImportTable table;
    table.rowNumberFirst = true;
    int nextRow = 1;
    for (const pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        // A row without r takes the number after the previous row; rows absent from the file leave
        // gaps in the numbering.
        const int number = row.attribute("r").as_int(nextRow);
        nextRow = number + 1;
        // Column 0 holds the row number, so a cell of sheet column col lands at index col.
        QStringList cells { QString::number(number) };
        int nextCol = 1;
        for (const pugi::xml_node c : row.children("c")) {
            // A cell without r follows the previous cell of the row.
            const int col = c.attribute("r") ? columnOf(c.attribute("r").value()) : nextCol;
            if (col < 1 || col > kMaxColumns)
                fail(path, Tr("a cell lies outside the sheet"));
            nextCol = col + 1;
            const QString type = QString::fromUtf8(c.attribute("t").value());
            const char *raw = c.child("v").text().get();
            QString text;
            if (type == u"s") {
                const int i = c.child("v").text().as_int(-1);
                // An index outside the shared strings gives an empty cell.
                text = i >= 0 && i < shared.size() ? shared[i] : QString();
            } else if (type == u"inlineStr") {
                text = itemText(c.child("is"));
            } else if (type == u"b") {
                // Booleans become "True" or "False"; any raw value but "1" is False.
                text = QString::fromLatin1(raw) == u"1" ? QStringLiteral("True") : QStringLiteral("False");
            } else if (type == u"str" || type == u"e") {
                text = QString::fromUtf8(raw);
            } else if (*raw) {
                // Reached for numbers or cells without t, and only when v has text; a style listed
                // in dates turns the serial into a date text.
                const double v = c.child("v").text().as_double();
                text = dates.contains(c.attribute("s").as_int(-1)) ? dateText(v) : numberText(v);
            }
            // Row 5 with its first cell in C: ["5"] is padded to ["5", "", ""], and the cell is
            // appended at index 3.
            while (cells.size() < col)
                cells << QString();
            cells << text;
        }
        // As in an xls: trailing empty (styled) cells carry nothing, nor
        // does a row of them.
        while (cells.size() > 1 && cells.last().isEmpty())
            cells.removeLast();
        // The sheet row number becomes the table line, so a problem names the row as the sheet
        // shows it.
        if (cells.size() > 1)
            table.append(cells, number);
    }
    return table;
}

QByteArray ReadXlsxPart(const QString &path, const QString &part)
{
    // Each call opens the archive anew and closes it on return.
    return Zip(path).read(part);
}

ImportTable ReadXlsTable(const QString &path)
{
    const void *handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    // Closes the handle on every way out, including the throws of fail below; it holds whatever
    // freexl_open left, and nothing is closed when that is null.
    struct Closer
    {
        const void *h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer { handle };
    if (rc != FREEXL_OK)
        fail(path, Tr("not a readable 97-2003 workbook (error %1)").arg(rc));
    unsigned int password = 0;
    // The answer is FREEXL_BIFF_OBFUSCATED or FREEXL_BIFF_PLAIN, never 0.
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        fail(path, Tr("the workbook is protected by a password"));
    // Only the worksheet at index 0 is read.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        fail(path, Tr("the workbook has no worksheet"));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        fail(path, Tr("the worksheet cannot be read"));
    ImportTable table;
    table.rowNumberFirst = true;
    // FreeXL counts rows and columns from 0; r + 1 gives the number the sheet shows.
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells { QString::number(r + 1) };
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            // An unreadable cell becomes empty so the cells after it stay in their columns.
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                cells << QString();
                continue;
            }
            switch (v.type) {
            case FREEXL_CELL_INT:
                cells << QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cells << numberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // Dates and times are taken as the text FreeXL gives for them, not converted here.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cells << QString::fromUtf8(v.value.text_value);
                break;
            default:
                cells << QString();
            }
        }
        // Trailing empty cells carry nothing, nor does a row of them: the
        // sheet row number goes on naming each line.
        while (cells.size() > 1 && cells.last().isEmpty())
            cells.removeLast();
        if (cells.size() > 1)
            table.append(cells, int(r + 1));
    }
    return table;
}

} // namespace exchange
