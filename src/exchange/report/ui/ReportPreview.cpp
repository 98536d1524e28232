/*
 * Shows a laid-out ReportDocument as pages on a canvas inside a scroll area, in one column, or two
 * in the TwoPages mode. Page geometry is the paper size in millimetres times pixelsPerMm, which
 * comes from the zoom percent and the screen's logical DPI; relayout sizes the canvas to hold
 * every pageRect. In the fit modes the zoom is recomputed from the viewport on resize and on a
 * change of paper, while a fixed percent stays. currentPage is read from the scroll position, and
 * m_lastPage keeps currentPageChanged from firing unless the page really changes.
 */
#include "exchange/report/ui/ReportPreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace exchange::report::ui {

namespace {
constexpr int kGap = 12; // pixels around and between pages
constexpr double kMaxZoom = 1000;
} // namespace

class ReportPreview::Canvas : public QWidget
{
public:
    explicit Canvas(ReportPreview *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        // The canvas paints its whole exposed area itself, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        m_owner->paintCanvas(p, event->rect());
    }

private:
    ReportPreview *m_owner;
};

ReportPreview::ReportPreview(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new Canvas(this))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    // The filter on the viewport sees Ctrl+wheel before the scroll area scrolls with it.
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const int page = currentPage();
        if (page != m_lastPage) {
            m_lastPage = page;
            Q_EMIT currentPageChanged(page);
        }
    });
    relayout();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setDocument(ReportDocument doc)
{
    // Fitting is redone only when the paper differs, so a rebuilt document on the same paper keeps
    // the zoom.
    const bool samePaper = doc.paper == m_doc.paper;
    m_doc = std::move(doc);
    // The cached pictures belong to the old document.
    m_pictures.clear();
    if (!samePaper && m_mode != ZoomMode::Percent)
        fit();
    relayout();
    m_canvas->update();
    // -2 is a value currentPage never gives, so the showPage below always emits
    // currentPageChanged, with -1 for an empty document.
    m_lastPage = -2;
    showPage(0);
}

double ReportPreview::pixelsPerMm() const
{
    // At 100 percent and 96 dpi one millimetre is 96 / 25.4, about 3.78 pixels, so a 210 mm wide
    // page is about 794 pixels.
    return m_zoom / 100.0 * logicalDpiX() / 25.4;
}

QRect ReportPreview::pageRect(int page) const
{
    const double ppm = pixelsPerMm();
    // At least one pixel each, so even a 1 percent zoom gives a real rect.
    const int w = std::max(1, int(std::lround(m_doc.paper.width() * ppm)));
    const int h = std::max(1, int(std::lround(m_doc.paper.height() * ppm)));
    // E.g. in the two-pages mode page 3 is column 1, row 1: x = kGap + w + kGap, y = kGap + h +
    // kGap.
    const int column = page % columns();
    const int row = page / columns();
    return QRect(kGap + column * (w + kGap), kGap + row * (h + kGap), w, h);
}

void ReportPreview::relayout()
{
    // Without pages the canvas just fills the viewport, so the dark background covers it.
    if (m_doc.pages.isEmpty()) {
        m_canvas->resize(viewport()->size());
        return;
    }
    const QRect last = pageRect(pageCount() - 1);
    // With 3 pages in two columns the last page sits in column 0, so the width also takes the last
    // page of the first row; std::min keeps that index inside a one-page document.
    const QRect firstRow = pageRect(std::min(pageCount(), columns()) - 1);
    m_canvas->resize(std::max(firstRow.right(), last.right()) + kGap + 1, last.bottom() + kGap + 1);
}

void ReportPreview::paintCanvas(QPainter &p, const QRect &area)
{
    p.fillRect(area, palette().color(QPalette::Dark));
    for (int i = 0; i < pageCount(); ++i) {
        const QRect r = pageRect(i);
        // Pages outside the repainted area, widened by 4 pixels for the shadow, are skipped.
        if (!r.adjusted(-4, -4, 4, 4).intersects(area))
            continue;
        p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 80));
        p.fillRect(r, Qt::white);
        p.save();
        // The clip keeps a page's contents off the gap and its neighbours.
        p.setClipRect(r);
        PaintReportPage(p, m_doc, i, QRectF(r), &m_pictures);
        p.restore();
    }
}

int ReportPreview::currentPage() const
{
    if (m_doc.pages.isEmpty())
        return -1;
    // The current page is the first page of the first row whose bottom, plus the gap, lies at or
    // below a point one third down the view; past all rows it is the last page.
    const int y = verticalScrollBar()->value() + viewport()->height() / 3;
    for (int i = 0; i < pageCount(); i += columns()) {
        if (pageRect(i).bottom() + kGap >= y)
            return i;
    }
    return pageCount() - 1;
}

void ReportPreview::showPage(int page)
{
    if (m_doc.pages.isEmpty()) {
        if (m_lastPage != -1) {
            m_lastPage = -1;
            Q_EMIT currentPageChanged(-1);
        }
        return;
    }
    // Out-of-range pages are clamped, so Next on the last page stays there.
    page = std::clamp(page, 0, pageCount() - 1);
    // The gap above the page goes to the top of the view; the scroll bar clamps values past its
    // range, so the last pages may stop lower.
    verticalScrollBar()->setValue(pageRect(page).top() - kGap);
    if (currentPage() != m_lastPage) {
        m_lastPage = currentPage();
        Q_EMIT currentPageChanged(m_lastPage);
    }
}

void ReportPreview::setZoom(double percent)
{
    m_mode = ZoomMode::Percent;
    // The page is taken before the zoom changes so the view returns to it afterwards.
    const int page = currentPage();
    m_zoom = std::clamp(percent, 1.0, kMaxZoom);
    relayout();
    m_canvas->update();
    showPage(page);
    Q_EMIT zoomChanged(m_zoom);
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    if (mode == ZoomMode::Percent)
        return;
    m_mode = mode;
    const int page = currentPage();
    fit();
    relayout();
    m_canvas->update();
    showPage(page);
}

void ReportPreview::fit()
{
    // An empty paper gives nothing to fit.
    if (m_mode == ZoomMode::Percent || m_doc.paper.isEmpty())
        return;
    const double mmToPx = logicalDpiX() / 25.4;
    // The room left is the viewport less the gaps and the width of a vertical scroll bar, reserved
    // whether or not the bar is shown.
    const QSize view =
        viewport()->size() - QSize(2 * kGap + verticalScrollBar()->sizeHint().width(), 2 * kGap);
    // Two pages need both widths and one gap between them.
    const double across =
        m_mode == ZoomMode::TwoPages ? 2 * m_doc.paper.width() * mmToPx + kGap : m_doc.paper.width() * mmToPx;
    double factor = view.width() / across;
    if (m_mode != ZoomMode::PageWidth)
        factor = std::min(factor, view.height() / (m_doc.paper.height() * mmToPx));
    const double zoom = std::clamp(factor * 100, 1.0, kMaxZoom);
    if (zoom != m_zoom) {
        m_zoom = zoom;
        Q_EMIT zoomChanged(m_zoom);
    }
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_mode != ZoomMode::Percent) {
        fit();
        relayout();
    } else if (m_doc.pages.isEmpty()) {
        relayout();
    }
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl and the wheel zoom as the zoom buttons do.
    if (watched == viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each wheel notch moves the zoom by 10 points and switches to the fixed percent mode.
            setZoom(m_zoom + (wheel->angleDelta().y() > 0 ? 10 : -10));
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace exchange::report::ui
