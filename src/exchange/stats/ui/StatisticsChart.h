#pragma once

#include "exchange/stats/Statistics.h"

#include <QChartView>

class QBarCategoryAxis;
class QChart;
class QPieSeries;
class QStackedBarSeries;
class QValueAxis;

namespace exchange::stats::ui {

// The chart of the statistics window: a title, a pie and a bar series of
// which one is active at a time. The pie shows its slices largest first with
// labels on black callouts; the bars stand in the order of the points, one
// colour each (every point is a bar set of its own in a stacked series, a
// value at its own place and nothing elsewhere). Zooming is off.
class StatisticsChart : public QChartView
{
    Q_OBJECT
public:
    explicit StatisticsChart(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

    bool isPieActive() const { return m_pieActive; }
    // Clears both series and makes the pie or the bars the active one.
    void setPieActive(bool pie);

    // Clears both series and draws the points into the active one.
    void showPoints(const QList<StatPoint> &points);
    const QList<StatPoint> &points() const { return m_points; }

    QPieSeries *pieSeries() const { return m_pie; }
    QStackedBarSeries *barSeries() const { return m_bars; }

private:
    void clearSeries();

    QChart *m_chart;
    QPieSeries *m_pie;
    QStackedBarSeries *m_bars;
    QBarCategoryAxis *m_axisX;
    QValueAxis *m_axisY;
    QList<StatPoint> m_points;
    bool m_pieActive = true;
};

} // namespace exchange::stats::ui
