#pragma once

#include "exchange/report/ReportDocument.h"
#include "exchange/report/ReportRender.h"

#include <QScrollArea>

namespace exchange::report::ui {

// The pages of a laid-out report one below the other (two side by side in
// the two-pages mode), at a zoom in percent of the paper's real size on the
// screen, or fitted to the view by a zoom mode. Only the pages in sight are
// painted; their pictures are kept decoded while the document is shown.
class ReportPreview : public QScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { Percent, FullPage, TwoPages, PageWidth };

    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Shows a document keeping the zoom; an empty document shows nothing.
    void setDocument(ReportDocument doc);
    const ReportDocument &document() const { return m_doc; }
    int pageCount() const { return int(m_doc.pages.size()); }
    int currentPage() const; // from 0; -1 without pages
    void showPage(int page);

    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_mode; }
    void setZoom(double percent); // a fixed zoom, at least 1 percent
    void setZoomMode(ZoomMode mode); // fits the pages to the view and keeps fitting them

    // The page's place on the canvas (for tests and scrolling).
    QRect pageRect(int page) const;

Q_SIGNALS:
    void zoomChanged(double percent);
    void currentPageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Canvas;
    void relayout();
    void fit();
    double pixelsPerMm() const;
    int columns() const { return m_mode == ZoomMode::TwoPages ? 2 : 1; }
    void paintCanvas(QPainter &p, const QRect &area);

    ReportDocument m_doc;
    PictureCache m_pictures;
    Canvas *m_canvas;
    double m_zoom = 100;
    ZoomMode m_mode = ZoomMode::Percent;
    int m_lastPage = -1;
};

} // namespace exchange::report::ui
