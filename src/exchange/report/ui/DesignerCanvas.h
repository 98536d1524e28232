#pragma once

#include "exchange/report/ReportDesignModel.h"

#include <QWidget>

namespace exchange::report::ui {

// The designer's page: the bands one below the other, each under a caption
// strip, with their objects at their places. A click selects an object (or
// the band); dragging moves it, dragging its lower right corner (or a band's
// lower edge) resizes it, on a grid of `grid` mm when snapping is on. The
// arrow keys move the selection by one grid step, with Shift they resize
// it; Delete removes it.
class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvas(ReportDesignModel &model, QWidget *parent = nullptr);

    void setZoom(double pixelsPerMm);
    double zoom() const { return m_ppm; }
    void setSnap(bool on) { m_snap = on; }
    double grid() const { return m_grid; }

    // Where things are drawn, in widget pixels (for tests).
    QRectF bandRect(int band) const; // the band's area without its caption
    QRectF objectRect(int band, int object) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    double snapped(double mm) const;
    void updateSize();

    ReportDesignModel &m_model;
    double m_ppm = 4; // pixels per mm
    double m_grid = 0.5;
    bool m_snap = true;
    Drag m_drag = Drag::None;
    QPointF m_pressMm; // where the drag started, in mm
    QPointF m_appliedMm; // how far the drag has been applied
};

} // namespace exchange::report::ui
