// Report template files (".ovr"), UTF-8 XML:
//
//   <report version="1" name="List" source="Movies|Loans"
//           page="A4|A5|Letter|Legal|WIDTHxHEIGHT" orientation="portrait|landscape"
//           margins="LEFT TOP RIGHT BOTTOM">
//     <band kind="title|pageheader|groupheader|data|groupfooter|pagefooter|summary"
//           height="H" key="[$Genre]" sortbykey="yes|no" columns="N" gap="G"
//           keeptogether="yes|no" pagebreak="none|before|after">
//       <text x="X" y="Y" w="W" h="H" font="DejaVu Sans" size="10"
//             style="bold italic underline" color="#rrggbb" fill="#rrggbb"
//             align="left|center|right top|middle|bottom" wrap="yes|no"
//             stretch="yes|no">literal text with [bracketed names]</text>
//       <picture x="X" y="Y" w="W" h="H">[Picture]</picture>
//       <line x="X" y="Y" w="W" h="H" width="0.2" color="#rrggbb"/>
//       <rect x="X" y="Y" w="W" h="H" width="0.2" color="#rrggbb" fill="#rrggbb"/>
//     </band>
//     ...
//   </report>
//
// Lengths are millimetres and numbers use "." whatever the desktop's locale.
// Every attribute but x, y, w and h may be left out (the defaults of
// ReportTemplate.h). A line runs from (x, y) to (x + w, y + h). Bands are laid
// out by kind, not by file order; only the first group header counts. Unknown
// elements and values are errors, so a misspelt template never prints half.
#include "exchange/report/ReportXml.h"

#include "settings/Translation.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>

namespace exchange::report {

namespace {

// Pairs an XML word with an enum value cast to int, so one table serves both reading and writing.
struct Named
{
    const char *name;
    int value;
};

constexpr std::array kBandKinds {
    Named { "title", int(BandKind::ReportTitle) },       Named { "pageheader", int(BandKind::PageHeader) },
    Named { "groupheader", int(BandKind::GroupHeader) }, Named { "data", int(BandKind::Data) },
    Named { "groupfooter", int(BandKind::GroupFooter) }, Named { "pagefooter", int(BandKind::PageFooter) },
    Named { "summary", int(BandKind::Summary) },
};
constexpr std::array kObjectKinds {
    Named { "text", int(ObjectKind::Text) },
    Named { "picture", int(ObjectKind::Picture) },
    Named { "line", int(ObjectKind::Line) },
    Named { "rect", int(ObjectKind::Rectangle) },
};
constexpr std::array kBreaks {
    Named { "none", int(PageBreak::None) },
    Named { "before", int(PageBreak::Before) },
    Named { "after", int(PageBreak::After) },
};
struct PaperName
{
    const char *name;
    double width, height;
};
// Sizes in millimetres, portrait; pageText() writes a size back under these names when it matches
// one of them.
constexpr std::array kPapers {
    PaperName { "A4", 210, 297 },
    PaperName { "A5", 148, 210 },
    PaperName { "Letter", 215.9, 279.4 },
    PaperName { "Legal", 215.9, 355.6 },
};

// Maps a value back to its XML word. An unknown value falls back to the first entry of the table.
template<size_t N> const char *nameOf(const std::array<Named, N> &table, int value)
{
    for (const Named &n : table) {
        if (n.value == value)
            return n.name;
    }
    return table[0].name;
}

// QString::number ignores the desktop locale, so "." is always the decimal sign. Ten significant
// digits keep 215.9 as "215.9" without long tails.
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

// Reads one template from bytes. Each helper reads attributes of the element the stream reader
// currently stands on. Every failure goes through fail(), which throws EReportError with the
// reader's line number.
class Reader
{
public:
    explicit Reader(const QByteArray &xml)
        : m_xml(xml)
    {
    }

    ReportTemplate read()
    {
        ReportTemplate report;
        // Moves onto the root element; an empty or non-XML input has no start element.
        if (!m_xml.readNextStartElement())
            fail(Tr("The file is no report template."));
        if (m_xml.name() != u"report")
            fail(Tr("The file is no report template (its root element is \"%1\").").arg(m_xml.name()));
        // A missing version reads as 0 and is rejected like any other version.
        report.version = integer(QStringLiteral("version"), 0);
        if (report.version != ReportTemplate::kVersion)
            fail(Tr("The report template has the unknown version %1.").arg(attr(QStringLiteral("version"))));
        report.name = attr(QStringLiteral("name"));
        if (has(QStringLiteral("source")))
            report.dataSource = attr(QStringLiteral("source"));
        if (has(QStringLiteral("page")))
            report.pageSize = paper(attr(QStringLiteral("page")));
        report.landscape = choice(QStringLiteral("orientation"), { "portrait", "landscape" }, 0) == 1;
        if (has(QStringLiteral("margins"))) {
            const QList<double> m = numbers(QStringLiteral("margins"), 4);
            report.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        // Returns false at the closing tag of the root or on an XML error. The error case is why
        // hasError() is checked after the loop.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"band")
                unknownElement();
            report.bands << band();
        }
        if (m_xml.hasError())
            fail(m_xml.errorString());
        // Runs the template checks last; their errors carry no line number.
        report.validate();
        return report;
    }

private:
    ReportBand band()
    {
        ReportBand b;
        // A fallback of -1 makes the kind attribute required: named() then rejects a missing kind.
        b.kind = BandKind(named(QStringLiteral("kind"), kBandKinds, -1));
        b.height = number(QStringLiteral("height"), b.height);
        b.groupKey = attr(QStringLiteral("key"));
        b.sortByKey = yesNo(QStringLiteral("sortbykey"), false);
        b.columns = integer(QStringLiteral("columns"), 1);
        b.columnGap = number(QStringLiteral("gap"), 0);
        b.keepTogether = yesNo(QStringLiteral("keeptogether"), false);
        b.pageBreak = PageBreak(named(QStringLiteral("pagebreak"), kBreaks, int(PageBreak::None)));
        // Each object() consumes its whole element, so the next call lands on the following
        // sibling, and the loop ends at the band's closing tag.
        while (m_xml.readNextStartElement())
            b.objects << object();
        return b;
    }

    ReportObject object()
    {
        ReportObject o;
        bool known = false;
        for (const Named &n : kObjectKinds) {
            if (m_xml.name() == QLatin1String(n.name)) {
                o.kind = ObjectKind(n.value);
                known = true;
            }
        }
        if (!known)
            unknownElement();
        // Uses -1e9 to mark a missing attribute. number() rejects anything outside (-1e6, 1e6), so
        // no value given in the file can reach -1e9.
        o.geometry = QRectF(number(QStringLiteral("x"), -1e9), number(QStringLiteral("y"), -1e9),
                            number(QStringLiteral("w"), -1e9), number(QStringLiteral("h"), -1e9));
        if (o.geometry.x() <= -1e9 || o.geometry.y() <= -1e9 || o.geometry.width() <= -1e9 ||
            o.geometry.height() <= -1e9)
            fail(Tr("An object of the report template has no position or size."));
        // Every attribute is read whatever the element kind, so e.g. a font on a line is accepted
        // and kept.
        o.font.family = has(QStringLiteral("font")) ? attr(QStringLiteral("font")) : o.font.family;
        o.font.size = number(QStringLiteral("size"), o.font.size);
        // Also rejects a NaN size, since the comparison is false for it.
        if (!(o.font.size > 0 && o.font.size < 1000))
            fail(Tr("The font size %1 is not possible.").arg(attr(QStringLiteral("size"))));
        for (const QString &s : attr(QStringLiteral("style")).split(u' ', Qt::SkipEmptyParts)) {
            if (s == u"bold")
                o.font.bold = true;
            else if (s == u"italic")
                o.font.italic = true;
            else if (s == u"underline")
                o.font.underline = true;
            else
                badValue(QStringLiteral("style"), s);
        }
        o.color = colour(QStringLiteral("color"), o.color);
        o.fill = colour(QStringLiteral("fill"), QColor());
        o.alignment = alignment();
        o.wrap = yesNo(QStringLiteral("wrap"), o.wrap);
        o.stretch = yesNo(QStringLiteral("stretch"), o.stretch);
        o.lineWidth = number(QStringLiteral("width"), o.lineWidth);
        // A child element inside an object sets a reader error. That error stops the band and root
        // loops and is reported by the hasError() check in read().
        o.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        return o;
    }

    // Each word replaces only its own axis, so "center bottom" gives HCenter|Bottom. A later word
    // on the same axis wins, and a missing attribute keeps left and top.
    Qt::Alignment alignment()
    {
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop;
        for (const QString &s : attr(QStringLiteral("align")).split(u' ', Qt::SkipEmptyParts)) {
            if (s == u"left" || s == u"center" || s == u"right")
                a = (a & Qt::AlignVertical_Mask) |
                    (s == u"left"         ? Qt::AlignLeft
                         : s == u"center" ? Qt::AlignHCenter
                                          : Qt::AlignRight);
            else if (s == u"top" || s == u"middle" || s == u"bottom")
                a = (a & Qt::AlignHorizontal_Mask) |
                    (s == u"top"          ? Qt::AlignTop
                         : s == u"middle" ? Qt::AlignVCenter
                                          : Qt::AlignBottom);
            else
                badValue(QStringLiteral("align"), s);
        }
        return a;
    }

    bool has(const QString &name) const { return m_xml.attributes().hasAttribute(name); }
    QString attr(const QString &name) const { return m_xml.attributes().value(name).toString(); }

    double number(const QString &name, double fallback)
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v = attr(name).toDouble(&ok);
        if (!ok || !(v > -1e6 && v < 1e6))
            badValue(name, attr(name));
        return v;
    }

    int integer(const QString &name, int fallback)
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const int v = attr(name).toInt(&ok);
        if (!ok)
            badValue(name, attr(name));
        return v;
    }

    // Requires exactly count numbers separated by spaces; "10 10 10" for margins fails.
    QList<double> numbers(const QString &name, int count)
    {
        QList<double> out;
        for (const QString &part : attr(name).split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            out << part.toDouble(&ok);
            if (!ok)
                badValue(name, attr(name));
        }
        if (out.size() != count)
            badValue(name, attr(name));
        return out;
    }

    bool yesNo(const QString &name, bool fallback)
    {
        return has(name) ? choice(name, { "no", "yes" }, 0) == 1 : fallback;
    }

    // Returns the position of the matching word in values; an unknown word throws, so nothing is
    // returned after it.
    int choice(const QString &name, std::initializer_list<const char *> values, int fallback)
    {
        if (!has(name))
            return fallback;
        int i = 0;
        for (const char *v : values) {
            if (attr(name) == QLatin1String(v))
                return i;
            ++i;
        }
        badValue(name, attr(name));
    }

    // With a fallback of 0 or more a missing attribute gives the fallback. Otherwise the missing
    // value reads as empty text, matches no name, and fails.
    template<size_t N> int named(const QString &name, const std::array<Named, N> &table, int fallback)
    {
        if (!has(name) && fallback >= 0)
            return fallback;
        for (const Named &n : table) {
            if (attr(name) == QLatin1String(n.name))
                return n.value;
        }
        badValue(name, attr(name));
    }

    // Accepts whatever QColor::fromString parses, e.g. "#rrggbb" or "#aarrggbb". A missing
    // attribute keeps the fallback, which is an invalid colour (no fill) for "fill".
    QColor colour(const QString &name, const QColor &fallback)
    {
        if (!has(name))
            return fallback;
        const QColor c = QColor::fromString(attr(name));
        if (!c.isValid())
            badValue(name, attr(name));
        return c;
    }

    // Named sizes match in any case ("a4"). Other text must be WIDTHxHEIGHT with a lower-case x,
    // e.g. "100x150". Zero or negative sizes pass here and are left to validate().
    QSizeF paper(const QString &text)
    {
        for (const PaperName &p : kPapers) {
            if (text.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
                return QSizeF(p.width, p.height);
        }
        const QStringList parts = text.split(u'x');
        bool okW = false, okH = false;
        const QSizeF size =
            parts.size() == 2 ? QSizeF(parts[0].toDouble(&okW), parts[1].toDouble(&okH)) : QSizeF();
        if (!okW || !okH || size.width() > 10000 || size.height() > 10000)
            badValue(QStringLiteral("page"), text);
        return size;
    }

    [[noreturn]] void unknownElement() { fail(Tr("The element \"%1\" is unknown.").arg(m_xml.name())); }
    [[noreturn]] void badValue(const QString &name, const QString &value)
    {
        fail(Tr("The value \"%1\" of \"%2\" is not possible.").arg(value, name));
    }
    [[noreturn]] void fail(const QString &message)
    {
        throw EReportError(Tr("%1 (line %2)").arg(message).arg(m_xml.lineNumber()));
    }

    QXmlStreamReader m_xml;
};

// Opaque colours are written as "#rrggbb"; any other alpha keeps its value as "#aarrggbb", which
// colour() reads back.
QString colourText(const QColor &c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

QString alignText(Qt::Alignment a)
{
    // Always writes both words, e.g. "right bottom", so the reader never needs its defaults for a
    // written alignment.
    const char *h = a & Qt::AlignHCenter ? "center" : a & Qt::AlignRight ? "right" : "left";
    const char *v = a & Qt::AlignVCenter ? "middle" : a & Qt::AlignBottom ? "bottom" : "top";
    return QLatin1String(h) + u' ' + QLatin1String(v);
}

// Writes geometry always. Text objects always get font and text layout attributes; other kinds get
// them only where they differ from a default ReportObject. Lines and rectangles always get a
// width, and every kind but a picture with the default colour gets a colour.
void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    w.writeStartElement(QLatin1String(nameOf(kObjectKinds, int(o.kind))));
    w.writeAttribute(QStringLiteral("x"), num(o.geometry.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.geometry.y()));
    w.writeAttribute(QStringLiteral("w"), num(o.geometry.width()));
    w.writeAttribute(QStringLiteral("h"), num(o.geometry.height()));
    const ReportObject plain;
    const bool text = o.kind == ObjectKind::Text;
    if (text || !(o.font == plain.font)) {
        w.writeAttribute(QStringLiteral("font"), o.font.family);
        w.writeAttribute(QStringLiteral("size"), num(o.font.size));
        QStringList style;
        if (o.font.bold)
            style << QStringLiteral("bold");
        if (o.font.italic)
            style << QStringLiteral("italic");
        if (o.font.underline)
            style << QStringLiteral("underline");
        if (!style.isEmpty())
            w.writeAttribute(QStringLiteral("style"), style.join(u' '));
    }
    if (text || o.alignment != plain.alignment || o.wrap != plain.wrap || o.stretch != plain.stretch) {
        w.writeAttribute(QStringLiteral("align"), alignText(o.alignment));
        w.writeAttribute(QStringLiteral("wrap"), o.wrap ? QStringLiteral("yes") : QStringLiteral("no"));
        w.writeAttribute(QStringLiteral("stretch"), o.stretch ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    if (o.kind == ObjectKind::Line || o.kind == ObjectKind::Rectangle || o.lineWidth != plain.lineWidth)
        w.writeAttribute(QStringLiteral("width"), num(o.lineWidth));
    if (o.kind != ObjectKind::Picture || o.color != plain.color)
        w.writeAttribute(QStringLiteral("color"), colourText(o.color));
    if (o.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), colourText(o.fill));
    // An empty text writes no characters; the reader reads such an element back as empty text.
    if (!o.text.isEmpty())
        w.writeCharacters(o.text);
    w.writeEndElement();
}

// Kind and height are always written. Every other attribute appears only when it differs from the
// default that band() uses for a missing attribute, so a read-back band equals the original.
void writeBand(QXmlStreamWriter &w, const ReportBand &b)
{
    w.writeStartElement(QStringLiteral("band"));
    w.writeAttribute(QStringLiteral("kind"), QLatin1String(nameOf(kBandKinds, int(b.kind))));
    w.writeAttribute(QStringLiteral("height"), num(b.height));
    if (!b.groupKey.isEmpty())
        w.writeAttribute(QStringLiteral("key"), b.groupKey);
    if (b.sortByKey)
        w.writeAttribute(QStringLiteral("sortbykey"), QStringLiteral("yes"));
    if (b.columns != 1)
        w.writeAttribute(QStringLiteral("columns"), QString::number(b.columns));
    if (b.columnGap != 0)
        w.writeAttribute(QStringLiteral("gap"), num(b.columnGap));
    if (b.keepTogether)
        w.writeAttribute(QStringLiteral("keeptogether"), QStringLiteral("yes"));
    if (b.pageBreak != PageBreak::None)
        w.writeAttribute(QStringLiteral("pagebreak"), QLatin1String(nameOf(kBreaks, int(b.pageBreak))));
    for (const ReportObject &o : b.objects)
        writeObject(w, o);
    w.writeEndElement();
}

// A size matching a named paper is written by name, e.g. 210 x 297 as "A4"; any other as "WxH",
// e.g. "100x150".
QString pageText(const QSizeF &size)
{
    for (const PaperName &p : kPapers) {
        if (qFuzzyCompare(size.width(), p.width) && qFuzzyCompare(size.height(), p.height))
            return QLatin1String(p.name);
    }
    return num(size.width()) + u'x' + num(size.height());
}

} // namespace

ReportTemplate ParseReportTemplate(const QByteArray &xml)
{
    return Reader(xml).read();
}

ReportTemplate LoadReportTemplate(const QString &path)
{
    const QString shown = QFileInfo(path).fileName();
    // Checks the suffix before opening, so a .frf file gets this explanation instead of an XML
    // parse error.
    if (QFileInfo(path).suffix().compare(QStringLiteral("frf"), Qt::CaseInsensitive) == 0)
        throw EReportError(Tr("%1 is a template of the former report generator (.frf), which this program "
                              "cannot read. Make the report again in the designer and save it as .ovr.")
                               .arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(Tr("The report template %1 cannot be read: %2").arg(shown, file.errorString()));
    // The size is checked before readAll(), so the file is never read whole when it exceeds 16
    // MiB.
    if (file.size() > 16 * 1024 * 1024)
        throw EReportError(Tr("The report template %1 is too large.").arg(shown));
    try {
        return ParseReportTemplate(file.readAll());
    } catch (const EReportError &e) {
        // Adds the file name to a parse or check error, e.g. "The report template List.ovr cannot
        // be used: …".
        throw EReportError(Tr("The report template %1 cannot be used: %2").arg(shown, e.message()));
    }
}

QByteArray WriteReportTemplate(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Indents by two spaces so saved files stay readable by hand. The margins are always written
    // as four numbers, which matches what numbers() expects.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QString::number(report.version));
    if (!report.name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), report.name);
    w.writeAttribute(QStringLiteral("source"), report.dataSource);
    w.writeAttribute(QStringLiteral("page"), pageText(report.pageSize));
    w.writeAttribute(QStringLiteral("orientation"),
                     report.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("margins"),
                     QStringList { num(report.margins.left()), num(report.margins.top()),
                                   num(report.margins.right()), num(report.margins.bottom()) }
                         .join(u' '));
    for (const ReportBand &b : report.bands)
        writeBand(w, b);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void SaveReportTemplate(const ReportTemplate &report, const QString &path)
{
    // QSaveFile writes to a separate file and replaces the target only on commit(), so a failed
    // write leaves any existing template as it was.
    QSaveFile file(path);
    const QByteArray bytes = WriteReportTemplate(report);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EReportError(Tr("The report template %1 cannot be written: %2")
                               .arg(QFileInfo(path).fileName(), file.errorString()));
}

} // namespace exchange::report
