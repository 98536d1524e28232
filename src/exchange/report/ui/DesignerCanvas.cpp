/*
 * Draws a report template as a page of stacked bands and turns mouse and key input into edits of
 * the shared ReportDesignModel. The layout is recomputed from the model on each call: sizeHint,
 * bandRect and objectRect all walk the bands top to bottom with the same per-band step, and m_ppm
 * turns millimetres into widget pixels. A left press picks a drag mode and opens a model gesture.
 * Each move then sends only the snapped increment since the last move, and the release closes the
 * gesture.
 */
#include "exchange/report/ui/DesignerCanvas.h"

#include "settings/Translation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace exchange::report::ui {

namespace {

constexpr int kCaption = 16; // pixels of a band's caption strip
constexpr int kBorder = 12;
// Side in pixels of the drawn resize handle; hit testing uses a square twice as large.
constexpr int kHandle = 7;

// Summary, and any kind not listed, falls through to the final return.
const char *bandCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle:
        return TrNoop("Report Title");
    case BandKind::PageHeader:
        return TrNoop("Page Header");
    case BandKind::GroupHeader:
        return TrNoop("Group Header");
    case BandKind::Data:
        return TrNoop("Data");
    case BandKind::GroupFooter:
        return TrNoop("Group Footer");
    case BandKind::PageFooter:
        return TrNoop("Page Footer");
    case BandKind::Summary:
        break;
    }
    return TrNoop("Summary");
}

} // namespace

DesignerCanvas::DesignerCanvas(ReportDesignModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("DesignerCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    connect(&m_model, &ReportDesignModel::changed, this, [this] {
        updateSize();
        update();
    });
    connect(&m_model, &ReportDesignModel::selectionChanged, this, qOverload<>(&QWidget::update));
    updateSize();
}

void DesignerCanvas::setZoom(double pixelsPerMm)
{
    // Clamped to 0.5–20 pixels per mm, so 25 gives 20, and zero or negative values never reach the
    // divisions by m_ppm in the mouse handlers.
    m_ppm = std::clamp(pixelsPerMm, 0.5, 20.0);
    updateSize();
    update();
}

QSize DesignerCanvas::sizeHint() const
{
    const ReportTemplate &t = m_model.report();
    // Each band adds its caption strip, its height in pixels and a 2 px gap. One 30 mm band at 4
    // px/mm gives 24 + 16 + 120 + 2 = 162, plus 1.
    double height = 2 * kBorder;
    for (const ReportBand &b : t.bands)
        height += kCaption + b.height * m_ppm + 2;
    return QSize(int(t.paperSize().width() * m_ppm) + 2 * kBorder, int(height) + 1);
}

void DesignerCanvas::updateSize()
{
    setMinimumSize(sizeHint());
    resize(sizeHint());
}

QRectF DesignerCanvas::bandRect(int band) const
{
    const ReportTemplate &t = m_model.report();
    // Must step exactly as sizeHint does. With band 0 of 30 mm at 4 px/mm, band 1's area starts at
    // 12 + 138 + 16 = 166. There is no bounds check on band.
    double y = kBorder;
    for (int i = 0; i < band; ++i)
        y += kCaption + t.bands[i].height * m_ppm + 2;
    return QRectF(kBorder + t.margins.left() * m_ppm, y + kCaption, t.bodyRect().width() * m_ppm,
                  t.bands[band].height * m_ppm);
}

QRectF DesignerCanvas::objectRect(int band, int object) const
{
    const QRectF b = bandRect(band);
    const QRectF g = m_model.report().bands[band].objects[object].geometry;
    return QRectF(b.topLeft() + g.topLeft() * m_ppm, g.size() * m_ppm);
}

double DesignerCanvas::snapped(double mm) const
{
    // Rounds to the nearest multiple of the grid: with 0.5 mm, 1.3 becomes 1.5 and 1.2 becomes
    // 1.0.
    return m_snap ? std::round(mm / m_grid) * m_grid : mm;
}

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const ReportTemplate &t = m_model.report();
    const ReportDesignModel::Selection sel = m_model.selection();
    const double paperWidth = t.paperSize().width() * m_ppm;
    for (int bi = 0; bi < t.bands.size(); ++bi) {
        const ReportBand &band = t.bands[bi];
        const QRectF area = bandRect(bi);
        const QRectF strip(kBorder, area.top() - kCaption, paperWidth, kCaption);
        // The strip is blue only when the band itself is selected, not one of its objects.
        p.fillRect(strip, bi == sel.band && sel.object < 0 ? QColor(170, 200, 240) : QColor(215, 215, 215));
        p.setPen(Qt::black);
        QString caption = Tr(bandCaption(band.kind));
        if (!band.groupKey.isEmpty())
            caption += QStringLiteral(": ") + band.groupKey;
        p.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        p.fillRect(QRectF(kBorder, area.top(), paperWidth, area.height()), Qt::white);
        // The grid, one dot every 5 mm.
        p.setPen(QColor(200, 200, 200));
        for (double x = 0; x <= area.width(); x += 5 * m_ppm)
            for (double y = 0; y <= area.height(); y += 5 * m_ppm)
                p.drawPoint(area.topLeft() + QPointF(x, y));
        p.setPen(QPen(QColor(150, 150, 230), 0, Qt::DotLine));
        p.drawRect(area);
        p.save();
        // Clipping cuts off objects that stick out of the band; save/restore keep the clip from
        // reaching the next band's caption.
        p.setClipRect(area.adjusted(-1, -1, 1, 1));
        for (int oi = 0; oi < band.objects.size(); ++oi) {
            const ReportObject &o = band.objects[oi];
            const QRectF r = objectRect(bi, oi);
            switch (o.kind) {
            case ObjectKind::Text: {
                if (o.fill.isValid())
                    p.fillRect(r, o.fill);
                QFont f(o.font.family);
                // Converts points to mm (size / 72 * 25.4), then mm to pixels: 10 pt at 4 px/mm is
                // about 14 px, and the result is never below 1 px.
                f.setPixelSize(std::max(1, int(o.font.size / 72.0 * 25.4 * m_ppm)));
                f.setBold(o.font.bold);
                f.setItalic(o.font.italic);
                p.setFont(f);
                p.setPen(o.color);
                p.drawText(r, int(o.alignment) | (o.wrap ? Qt::TextWordWrap : 0), o.text);
                p.setPen(QPen(QColor(180, 180, 180), 0, Qt::DashLine));
                p.drawRect(r);
                break;
            }
            case ObjectKind::Picture:
                p.fillRect(r, QColor(225, 235, 245));
                p.setPen(Qt::darkGray);
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, o.text);
                break;
            case ObjectKind::Line:
                p.setPen(QPen(o.color, std::max(1.0, o.lineWidth * m_ppm)));
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            case ObjectKind::Rectangle:
                // A line width of 0 means no outline.
                p.setPen(o.lineWidth > 0 ? QPen(o.color, std::max(1.0, o.lineWidth * m_ppm))
                                         : QPen(Qt::NoPen));
                p.setBrush(o.fill.isValid() ? QBrush(o.fill) : Qt::NoBrush);
                p.drawRect(r);
                p.setBrush(Qt::NoBrush);
                break;
            }
            if (bi == sel.band && oi == sel.object) {
                p.setPen(QPen(QColor(0, 90, 200), 0));
                p.drawRect(r.adjusted(-1, -1, 1, 1));
                p.fillRect(
                    QRectF(r.bottomRight() - QPointF(kHandle / 2.0, kHandle / 2.0), QSizeF(kHandle, kHandle)),
                    QColor(0, 90, 200));
            }
        }
        p.restore();
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    const ReportTemplate &t = m_model.report();
    // Bands are tested top to bottom and the first match ends the loop. A press within 3 px of a
    // band's lower edge wins over that band's objects.
    m_drag = Drag::None;
    for (int bi = 0; bi < t.bands.size(); ++bi) {
        const QRectF area = bandRect(bi);
        if (std::abs(pos.y() - area.bottom()) <= 3 && pos.x() >= kBorder) {
            m_model.select({ bi, -1 });
            m_drag = Drag::BandHeight;
        } else if (area.adjusted(-kHandle, -kCaption, kHandle, kHandle).contains(pos)) {
            // The topmost object under the mouse: the last one drawn.
            int hit = -1;
            bool corner = false;
            // Objects are scanned last to first, stopping at the first hit; normalizing lets
            // rectangles with negative width or height still be hit.
            for (int oi = int(t.bands[bi].objects.size()) - 1; oi >= 0 && hit < 0; --oi) {
                const QRectF r = objectRect(bi, oi).normalized();
                // A press in this square resizes instead of moving. The square is twice the drawn
                // handle and centred on the corner.
                const QRectF handle(r.bottomRight() - QPointF(kHandle, kHandle),
                                    QSizeF(2 * kHandle, 2 * kHandle));
                if (handle.contains(pos)) {
                    hit = oi;
                    corner = true;
                } else if (r.adjusted(-3, -3, 3, 3).contains(pos)) {
                    hit = oi;
                }
            }
            // A press on the caption or on empty area selects the band with no drag.
            m_model.select({ bi, hit });
            m_drag = hit < 0 ? Drag::None : corner ? Drag::Resize : Drag::Move;
        } else {
            continue;
        }
        break;
    }
    if (m_drag == Drag::None)
        return;
    // Kept in mm so that each move measures the total offset from the press.
    m_pressMm = pos / m_ppm;
    m_appliedMm = QPointF();
    m_model.beginGesture();
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None)
        return;
    // Snapping applies to the offset from the press, so an object off the grid stays off by the
    // same amount.
    const QPointF total = event->position() / m_ppm - m_pressMm;
    const QPointF wanted(snapped(total.x()), snapped(total.y()));
    // The model takes relative steps, so only the part not yet applied is sent. With a 0.5 mm
    // grid, 1.3 mm sends 1.5, then 1.6 sends nothing, then 1.8 sends 0.5.
    const QPointF step = wanted - m_appliedMm;
    if (step.isNull())
        return;
    m_appliedMm = wanted;
    if (m_drag == Drag::Move)
        m_model.moveSelection(step);
    else if (m_drag == Drag::Resize)
        m_model.resizeSelection(QSizeF(step.x(), step.y()));
    else
        m_model.resizeSelection(QSizeF(0, step.y()));
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *)
{
    // Paired with beginGesture, which runs only when a drag started.
    if (m_drag != Drag::None)
        m_model.endGesture();
    m_drag = Drag::None;
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys move by one grid step outside any gesture; with Shift they resize instead.
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPointF(-m_grid, 0);
        break;
    case Qt::Key_Right:
        step = QPointF(m_grid, 0);
        break;
    case Qt::Key_Up:
        step = QPointF(0, -m_grid);
        break;
    case Qt::Key_Down:
        step = QPointF(0, m_grid);
        break;
    case Qt::Key_Delete:
        m_model.deleteSelection();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
        m_model.resizeSelection(QSizeF(step.x(), step.y()));
    else
        m_model.moveSelection(step);
}

} // namespace exchange::report::ui
