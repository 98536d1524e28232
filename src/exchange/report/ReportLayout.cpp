/*
 * Compiles the band texts of a report template into segments (literal text, source columns and
 * engine variables), then lays fetched rows out into pages of drawing items placed in millimetres.
 * compile resolves every name against the source and collects the column keys to fetch, and run
 * then makes one or more passes. A pass places the title, the page header, the groups or data
 * rows, the summary and, on each page, the footer. It moves a current height y down the body and
 * stops at a per-page limit kept above the footer. startPage, finishPage, ensureRoom and put all
 * share this state in Impl, so they only work in the order pass drives them. When any text uses
 * [TOTALPAGES], run repeats the pass with the page count of the pass before.
 */
#include "exchange/report/ReportLayout.h"

#include "settings/Translation.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace exchange::report {

QFont LayoutFont(const ReportFont &font)
{
    QFont f(font.family);
    // Points become pixels at the layout resolution. For example, a 10-point font gives lround(10
    // * 1200 / 72) = lround(166.67) = 167 pixels, and a zero or tiny size is held at 1 pixel.
    f.setPixelSize(std::max(1, int(std::lround(font.size * kLayoutDpi / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// A page outside the document gives an empty list, and items with no lines (pictures, lines,
// rectangles) add nothing.
QStringList ReportDocument::texts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size())
        return out;
    for (const DrawItem &item : pages[page].items) {
        for (const TextLine &line : item.lines)
            out << line.text;
    }
    return out;
}

namespace {

// Tolerance in mm for comparing summed heights, so a band that fits exactly is not pushed to the
// next page by rounding.
constexpr double kEpsilon = 1e-6;

enum class EngineVar { None, Page, TotalPages, Date, Time, Line, GroupCount };

EngineVar engineVar(const QString &name)
{
    static const QHash<QString, EngineVar> vars {
        { QStringLiteral("PAGE#"), EngineVar::Page }, { QStringLiteral("TOTALPAGES"), EngineVar::TotalPages },
        { QStringLiteral("DATE"), EngineVar::Date },  { QStringLiteral("TIME"), EngineVar::Time },
        { QStringLiteral("LINE#"), EngineVar::Line }, { QStringLiteral("GROUPCOUNT"), EngineVar::GroupCount },
    };
    // Names match case-insensitively, so "page#" and "Page#" both give Page; any other name gives
    // None.
    return vars.value(name.toUpper(), EngineVar::None);
}

// One piece of a compiled text. Literal uses text, Column uses index (a position in keys and so in
// each fetched row), and Engine uses var.
struct Segment
{
    enum Kind { Literal, Column, Engine };
    Kind kind = Literal;
    QString text;
    int index = -1;
    EngineVar var = EngineVar::None;
};
using Compiled = std::vector<Segment>;

// What a text is evaluated against. A null row means no data row, so Column segments add nothing
// (title, page header and footer).
struct Context
{
    const QStringList *row = nullptr;
    int page = 1, totalPages = 0, line = 0, groupCount = 0;
};

struct CompiledObject
{
    const ReportObject *object;
    Compiled text;
};

struct CompiledBand
{
    const ReportBand *band = nullptr;
    std::vector<CompiledObject> objects;
};

// One band composed for one context. height can exceed the band's own height when stretching text
// grows.
struct Instance
{
    double height = 0;
    QList<DrawItem> items; // relative to the band's top-left corner
};

// metrics is built from font in the initializer list; this works because members are initialized
// in declaration order, so font must stay declared before metrics.
struct LineBreaker
{
    QFont font;
    QFontMetricsF metrics;
    explicit LineBreaker(const ReportFont &f)
        : font(LayoutFont(f))
        , metrics(font)
    {
    }
};

} // namespace

struct ReportLayout::Impl
{
    const ReportTemplate &report;
    LayoutOptions options;
    QList<int> keys; // source column keys, in row order
    // Each band is set only when the template has that kind; compile fills them in.
    std::optional<CompiledBand> title, pageHeader, groupHeader, data, groupFooter, pageFooter, summary;
    Compiled groupKey;
    // Set by compileText when any text uses TOTALPAGES; run repeats passes only while this is set.
    bool usesTotal = false;
    QString dateText, timeText;
    // The LineBreakers live on the heap behind shared_ptr, so the references breaker returns stay
    // valid when the hash grows and moves its values.
    QHash<QString, std::shared_ptr<LineBreaker>> fonts;

    // One pass.
    ReportDocument doc;
    // The page being filled. It is moved into doc by finishPage and replaced by startPage.
    ReportPage page;
    QRectF body;
    // y is the top of the next band, limit is the bottom of the room above the footer, and
    // freshRoom is the room of a page that holds only a header and footer (no title).
    double y = 0, limit = 0, freshRoom = 0;
    // bodyStarted turns true once anything besides the page header is on the page; breakPending
    // forces a new page at the next ensureRoom.
    bool bodyStarted = false, breakPending = false;
    int pageNo = 0, totalPages = 0, line = 0;
    // The footer is composed when a page starts and placed when it finishes.
    Instance footer;
    bool hasFooter = false;

    Impl(const ReportTemplate &r, LayoutOptions o)
        : report(r)
        , options(std::move(o))
    {
    }

    // Splits the text at "[name]" markers. Text outside brackets is literal, an unclosed bracket
    // makes the rest literal, and adjacent literals merge. Each name resolves through the source
    // first (column or constant), then as an engine variable; anything else drops out. For
    // example, "Page [PAGE#] of [TOTALPAGES]", with neither name known to the source, gives
    // Literal "Page ", Engine Page, Literal " of ", Engine TotalPages.
    Compiled compileText(const QString &text, const ReportSource &source)
    {
        Compiled out;
        auto literal = [&out](const QString &t) {
            if (t.isEmpty())
                return;
            if (!out.empty() && out.back().kind == Segment::Literal)
                out.back().text += t;
            else
                out.push_back({ Segment::Literal, t });
        };
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype open = text.indexOf(u'[', pos);
            const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
            if (close < 0) {
                literal(text.mid(pos));
                break;
            }
            literal(text.mid(pos, open - pos));
            const QString name = text.mid(open + 1, close - open - 1);
            pos = close + 1;
            const ResolvedName r = source.resolve(name);
            if (r.kind == ResolvedName::Column) {
                // A column used twice gets one key, so its index is the same position in every
                // fetched row.
                qsizetype index = keys.indexOf(r.column);
                if (index < 0) {
                    keys << r.column;
                    index = keys.size() - 1;
                }
                out.push_back({ Segment::Column, {}, int(index) });
            } else if (r.kind == ResolvedName::Constant) {
                literal(r.constant);
            } else if (const EngineVar var = engineVar(name); var != EngineVar::None) {
                out.push_back({ Segment::Engine, {}, -1, var });
                usesTotal = usesTotal || var == EngineVar::TotalPages;
            }
        }
        return out;
    }

    // Gives nullopt when the template lacks the band. The compiled objects point into
    // band->objects, so the template must outlive the layout and must not change after compile.
    std::optional<CompiledBand> compileBand(BandKind kind, const ReportSource &source)
    {
        const ReportBand *band = report.band(kind);
        if (!band)
            return std::nullopt;
        CompiledBand b { band, {} };
        for (const ReportObject &o : band->objects)
            b.objects.push_back({ &o, compileText(o.text, source) });
        return b;
    }

    QString eval(const Compiled &text, const Context &ctx) const
    {
        QString out;
        for (const Segment &s : text) {
            switch (s.kind) {
            case Segment::Literal:
                out += s.text;
                break;
            case Segment::Column:
                // With no row, a column adds nothing; QStringList::value also gives an empty
                // string for an index past the row's end.
                if (ctx.row)
                    out += ctx.row->value(s.index);
                break;
            case Segment::Engine:
                out += engineValue(s.var, ctx);
                break;
            }
        }
        return out;
    }

    QString engineValue(EngineVar var, const Context &ctx) const
    {
        switch (var) {
        case EngineVar::Page:
            return QString::number(ctx.page);
        case EngineVar::TotalPages:
            return QString::number(ctx.totalPages);
        case EngineVar::Date:
            return dateText;
        case EngineVar::Time:
            return timeText;
        case EngineVar::Line:
            return QString::number(ctx.line);
        case EngineVar::GroupCount:
            return QString::number(ctx.groupCount);
        case EngineVar::None:
            break;
        }
        return QString();
    }

    LineBreaker &breaker(const ReportFont &f)
    {
        // The key is family, size and the three style flags as digits. For example, a 10-point
        // bold "Sans" font gives "Sans|10|100", so every object with the same font shares one
        // LineBreaker.
        const QString key = f.family + u'|' + QString::number(f.size) + u'|' + QChar(u'0' + f.bold) +
            QChar(u'0' + f.italic) + QChar(u'0' + f.underline);
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.insert(key, std::make_shared<LineBreaker>(f));
        return **it;
    }

    // The object's text broken into lines inside `rect` (mm); gives the
    // height of all lines.
    double breakLines(const QString &text, const ReportObject &o, QRectF &rect, QList<TextLine> &lines)
    {
        LineBreaker &b = breaker(o.font);
        // Widths are in layout dots: a 50 mm object is 50 * 1200 / 25.4 ≈ 2362 dots wide.
        const double width = rect.width() * kDotsPerMm;
        const double lineHeight = b.metrics.lineSpacing();
        const double ascent = b.metrics.ascent();
        struct Raw
        {
            QString text;
            double width;
        };
        QList<Raw> raw;
        QString plain = text;
        plain.remove(u'\r');
        // Carriage returns are removed so CRLF breaks once. A paragraph that fits, or any
        // paragraph of a non-wrapping object, stays one line even when it is wider than the
        // object.
        for (const QString &par : plain.split(u'\n')) {
            const double natural = b.metrics.horizontalAdvance(par);
            if (!o.wrap || natural <= width) {
                raw.push_back({ par, natural });
                continue;
            }
            // Longer paragraphs break at word boundaries, or inside a word that is wider than the
            // line alone. Each line is trimmed, and its natural width is kept for horizontal
            // alignment.
            QTextLayout layout(par, b.font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(width);
                raw.push_back({ par.mid(l.textStart(), l.textLength()).trimmed(), l.naturalTextWidth() });
            }
            layout.endLayout();
        }
        // Height in mm of all lines. For example, 3 lines with a 200-dot line spacing give 600 /
        // 47.24 ≈ 12.7 mm.
        const double contentHeight = raw.size() * lineHeight / kDotsPerMm;
        // Stretch only grows the rect, never shrinks it; the caller sees the new height through
        // the reference.
        if (o.stretch && contentHeight > rect.height())
            rect.setHeight(contentHeight);
        double top = 0;
        // Vertical alignment applies only when the lines are shorter than the object; otherwise
        // they start at its top.
        if (contentHeight < rect.height()) {
            if (o.alignment & Qt::AlignVCenter)
                top = (rect.height() - contentHeight) / 2;
            else if (o.alignment & Qt::AlignBottom)
                top = rect.height() - contentHeight;
        }
        for (int i = 0; i < raw.size(); ++i) {
            const double lineTop = top + i * lineHeight / kDotsPerMm;
            // The first line is always kept; each later line must fit whole within the height,
            // plus the tolerance.
            if (i > 0 && lineTop + lineHeight / kDotsPerMm > rect.height() + kEpsilon)
                break; // a line that does not fit a fixed-height object whole is left out
            const double w = raw[i].width / kDotsPerMm;
            double x = 0;
            if (o.alignment & Qt::AlignHCenter)
                x = (rect.width() - w) / 2;
            else if (o.alignment & Qt::AlignRight)
                x = rect.width() - w;
            // An empty line still takes its line height but adds no TextLine. The origin sits at
            // the baseline, one ascent below the line's top.
            if (!raw[i].text.isEmpty())
                lines.push_back(
                    { raw[i].text, QPointF(rect.x() + x, rect.y() + lineTop + ascent / kDotsPerMm) });
        }
        // The height of all lines is given even when some were left out.
        return contentHeight;
    }

    // Copies each object's look and geometry. When a text stretches, the band grows to the text's
    // new bottom plus the space the band kept below the object. For example, a 20 mm band with an
    // object from 5 to 15 mm that stretches to 25 mm ends at 30 + 5 = 35 mm. Pictures whose path
    // evaluates empty give no item.
    Instance compose(const CompiledBand &b, const Context &ctx)
    {
        Instance inst;
        inst.height = b.band->height;
        for (const CompiledObject &co : b.objects) {
            const ReportObject &o = *co.object;
            DrawItem item;
            item.kind = o.kind;
            item.rect = o.geometry;
            item.font = o.font;
            item.color = o.color;
            item.fill = o.fill;
            item.lineWidth = o.lineWidth;
            if (o.kind == ObjectKind::Text) {
                breakLines(eval(co.text, ctx), o, item.rect, item.lines);
                if (item.rect.height() > o.geometry.height())
                    inst.height =
                        std::max(inst.height,
                                 item.rect.bottom() + std::max(0.0, b.band->height - o.geometry.bottom()));
            } else if (o.kind == ObjectKind::Picture) {
                item.picturePath = eval(co.text, ctx).trimmed();
                if (item.picturePath.isEmpty())
                    continue;
            }
            inst.items.push_back(std::move(item));
        }
        return inst;
    }

    // The context captures the current page and line numbers, so a band must be composed again
    // after a page change for PAGE# to be right.
    Context context(const QStringList *row, int groupCount = 0) const
    {
        return Context { row, pageNo, totalPages, line, groupCount };
    }

    // Composes the footer before anything else, so the limit is known before the title and header
    // are placed. For example, a body from 10 to 287 mm with a 15 mm footer and a 20 mm header
    // gives freshRoom 287 - 15 - 10 - 20 = 242.
    void startPage()
    {
        ++pageNo;
        page = ReportPage();
        y = body.top();
        bodyStarted = false;
        hasFooter = bool(pageFooter);
        footer = hasFooter ? compose(*pageFooter, context(nullptr)) : Instance();
        // When the footer is taller than the body, the limit stays at the top rather than above
        // it.
        limit = std::max(y, body.bottom() - footer.height);
        if (pageNo == 1 && title) {
            put(compose(*title, context(nullptr)), body.left());
            // The title counts as body, so the first band after it moves to the next page when it
            // does not fit.
            bodyStarted = true;
        }
        double headerHeight = 0;
        if (pageHeader) {
            Instance header = compose(*pageHeader, context(nullptr));
            headerHeight = header.height;
            put(header, body.left());
        }
        freshRoom = std::max(0.0, body.bottom() - footer.height - body.top() - headerHeight);
    }

    void finishPage()
    {
        if (hasFooter) {
            // The footer goes at the bottom of the room, not directly below the last band. Raising
            // the limit keeps put from clipping the footer out of the room it reserved.
            y = limit;
            limit = body.bottom();
            put(footer, body.left());
        }
        doc.pages.push_back(std::move(page));
        page = ReportPage();
    }

    // Moves to a new page when a band of this height does not fit below
    // what the page holds already; gives true when the page changed.
    bool ensureRoom(double height)
    {
        // Because of the bodyStarted test, the first band of a page is never moved even when it is
        // too tall; put clips it instead. A pending break applies whether or not the band fits.
        if (breakPending || (bodyStarted && y + height > limit + kEpsilon)) {
            breakPending = false;
            finishPage();
            startPage();
            return true;
        }
        return false;
    }

    // Places a band at the current height; what lies below the page's room is clipped.
    void put(const Instance &inst, double x0, bool advance = true)
    {
        // Only the part above the limit shows. For example, a 30 mm band at y 250 with limit 270
        // gets a 20 mm clip, and y advances by 20.
        const double visible = std::max(0.0, std::min(inst.height, limit - y));
        const QRectF clip(body.left(), y, body.width(), visible);
        for (DrawItem item : inst.items) {
            item.rect.translate(x0, y);
            for (TextLine &l : item.lines)
                l.origin += QPointF(x0, y);
            item.clip = clip;
            page.items.push_back(std::move(item));
        }
        // placeRows passes false so several columns share one y, and then advances once itself.
        if (advance)
            y += visible;
    }

    // Rows go in strips of `columns` across the body. For example, a 190 mm body with 3 columns
    // and a 5 mm gap gives (190 - 10) / 3 = 60 mm per column. A strip is as tall as its tallest
    // row, and after a page change it is composed again with the new page number.
    void placeRows(const ReportRows &rows, const std::vector<int> &order, size_t from, size_t to)
    {
        const int columns = std::max(1, data->band->columns);
        const double gap = data->band->columnGap;
        const double columnWidth = (body.width() - gap * (columns - 1)) / columns;
        for (size_t first = from; first < to; first += size_t(columns)) {
            const size_t last = std::min(to, first + size_t(columns));
            const int firstLine = line;
            auto composeStrip = [&] {
                std::vector<Instance> strip;
                // Resets the line to its value before the strip, so a second composition numbers
                // LINE# the same way.
                line = firstLine;
                for (size_t i = first; i < last; ++i) {
                    ++line;
                    strip.push_back(compose(*data, context(&rows[size_t(order[i])])));
                }
                return strip;
            };
            std::vector<Instance> strip = composeStrip();
            double height = 0;
            for (const Instance &inst : strip)
                height = std::max(height, inst.height);
            if (ensureRoom(height))
                strip = composeStrip();
            for (size_t i = 0; i < strip.size(); ++i) {
                Instance &inst = strip[i];
                // Every row of the strip takes the strip's height, so all columns get the same
                // clip.
                inst.height = height;
                put(inst, body.left() + double(i) * (columnWidth + gap), false);
            }
            y += std::max(0.0, std::min(height, limit - y));
            bodyStarted = true;
            doc.rows += int(strip.size());
            // With a break after, every strip ends its page, not only the last one.
            if (data->band->pageBreak == PageBreak::After)
                breakPending = true;
        }
    }

    // Predicts the height placeRows will use, with the same strips, without moving y, the line
    // number or the page.
    double rowsHeight(const ReportRows &rows, const std::vector<int> &order, size_t from, size_t to)
    {
        const int columns = std::max(1, data->band->columns);
        double total = 0;
        for (size_t first = from; first < to; first += size_t(columns)) {
            double h = 0;
            for (size_t i = first; i < std::min(to, first + size_t(columns)); ++i)
                h = std::max(h, compose(*data, context(&rows[size_t(order[i])])).height);
            total += h;
        }
        return total;
    }

    void placeBand(const CompiledBand &b, const Context &ctx)
    {
        // A break before applies only when the body already holds something, so a band first on
        // its page leaves no empty page.
        if (b.band->pageBreak == PageBreak::Before && bodyStarted)
            breakPending = true;
        Instance inst = compose(b, ctx);
        if (ensureRoom(inst.height))
            inst = compose(b, context(ctx.row, ctx.groupCount));
        put(inst, body.left());
        bodyStarted = true;
        if (b.band->pageBreak == PageBreak::After)
            breakPending = true;
    }

    // Each row's group key is evaluated once. Groups are runs of equal keys in the order of rows,
    // so unsorted keys A, B, A give three groups, while sorting gives A (2 rows) and B (1 row).
    // stable_sort keeps the source order within equal keys.
    void placeGroups(const ReportRows &rows)
    {
        std::vector<int> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::vector<QString> keyOf(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            keyOf[i] = eval(groupKey, context(&rows[i]));
        if (groupHeader->band->sortByKey)
            std::stable_sort(order.begin(), order.end(), [&keyOf](int a, int b) {
                return QString::localeAwareCompare(keyOf[size_t(a)], keyOf[size_t(b)]) < 0;
            });
        size_t from = 0;
        while (from < order.size()) {
            size_t to = from + 1;
            while (to < order.size() && keyOf[size_t(order[to])] == keyOf[size_t(order[from])])
                ++to;
            const int count = int(to - from);
            const QStringList *firstRow = &rows[size_t(order[from])];
            const QStringList *lastRow = &rows[size_t(order[to - 1])];
            const ReportBand &hb = *groupHeader->band;
            if (hb.pageBreak == PageBreak::Before && bodyStarted)
                breakPending = true;
            Instance header = compose(*groupHeader, context(firstRow, count));
            // The header needs room for itself plus the first strip of rows, so it is never left
            // alone at the bottom of a page.
            double needed = header.height;
            if (data)
                needed += rowsHeight(rows, order, from,
                                     std::min(to, from + size_t(std::max(1, data->band->columns))));
            // Keep-together asks for room for the whole group (header, all rows, footer) only when
            // the group would fit on a fresh page. A larger group falls back to the header and
            // first strip.
            if (hb.keepTogether && data) {
                double whole = header.height + rowsHeight(rows, order, from, to);
                if (groupFooter)
                    whole += compose(*groupFooter, context(lastRow, count)).height;
                if (whole <= freshRoom + kEpsilon)
                    needed = whole;
            }
            if (ensureRoom(needed))
                header = compose(*groupHeader, context(firstRow, count));
            put(header, body.left());
            bodyStarted = true;
            if (hb.pageBreak == PageBreak::After)
                breakPending = true;
            if (data)
                placeRows(rows, order, from, to);
            if (groupFooter)
                placeBand(*groupFooter, context(lastRow, count));
            from = to;
        }
    }

    // Resets the per-pass state. total is the [TOTALPAGES] value for this pass. Groups are used
    // only when the group header's key compiled to something; otherwise the data rows go in source
    // order.
    ReportDocument pass(const ReportRows &rows, int total)
    {
        doc = ReportDocument();
        doc.title = report.name;
        doc.paper = report.paperSize();
        body = report.bodyRect();
        pageNo = 0;
        totalPages = total;
        line = 0;
        breakPending = false;
        startPage();
        if (groupHeader && !groupKey.empty()) {
            placeGroups(rows);
        } else if (data) {
            std::vector<int> order(rows.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = int(i);
            placeRows(rows, order, 0, order.size());
        }
        if (summary)
            placeBand(*summary, context(rows.empty() ? nullptr : &rows.back(), int(rows.size())));
        // Clearing the flag keeps a break after the last band from adding an empty page.
        breakPending = false;
        finishPage();
        return std::move(doc);
    }
};

ReportLayout::ReportLayout(const ReportTemplate &report, LayoutOptions options)
    : d(std::make_unique<Impl>(report, std::move(options)))
{
    // Date and time are formatted once, in the locale's short format, so every page and pass shows
    // the same values.
    d->dateText = d->options.locale.toString(d->options.now.date(), QLocale::ShortFormat);
    d->timeText = d->options.locale.toString(d->options.now.time(), QLocale::ShortFormat);
}

ReportLayout::~ReportLayout() = default;

QList<int> ReportLayout::compile(const ReportSource &source)
{
    // The template is validated before any band is compiled.
    d->report.validate();
    // Resetting keeps a repeated compile from piling up keys or a stale TOTALPAGES flag.
    d->keys.clear();
    d->usesTotal = false;
    d->title = d->compileBand(BandKind::ReportTitle, source);
    d->pageHeader = d->compileBand(BandKind::PageHeader, source);
    d->groupHeader = d->compileBand(BandKind::GroupHeader, source);
    d->data = d->compileBand(BandKind::Data, source);
    d->groupFooter = d->compileBand(BandKind::GroupFooter, source);
    d->pageFooter = d->compileBand(BandKind::PageFooter, source);
    d->summary = d->compileBand(BandKind::Summary, source);
    // The group key is compiled against the same keys list, so its columns are fetched with the
    // others.
    d->groupKey = d->groupHeader ? d->compileText(d->groupHeader->band->groupKey, source) : Compiled();
    return d->keys;
}

ReportDocument ReportLayout::run(const ReportRows &rows)
{
    // The first pass uses 0 as the total. Each further pass uses the previous page count, until
    // the count holds or after 3 more passes. For example, 5 pages trigger a pass with 5; if that
    // gives 6 pages, a pass with 6 follows.
    ReportDocument doc = d->pass(rows, 0);
    // A page count that changes the texts may change the pages once more.
    for (int i = 0; i < 3 && d->usesTotal && d->totalPages != int(doc.pages.size()); ++i)
        doc = d->pass(rows, int(doc.pages.size()));
    return doc;
}

ReportDocument ReportLayout::run(ReportSource &source)
{
    // compile must come before fetch: each row's values follow the order of the returned keys.
    const QList<int> columns = compile(source);
    return run(source.fetch(columns));
}

ReportDocument LayoutReport(const ReportTemplate &report, ReportSource &source, const LayoutOptions &options)
{
    ReportLayout layout(report, options);
    return layout.run(source);
}

} // namespace exchange::report
