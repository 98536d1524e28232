/*
 * Shows statistic points as either a pie chart or a bar chart. The view owns one chart that holds
 * one pie series, one stacked bar series and the two axes, all created in the constructor and
 * reused. setPieActive chooses which series and axes are visible and clears both series.
 * showPoints clears again and fills only the active series. After switching modes, points must
 * therefore be shown again.
 */
#include "exchange/stats/ui/StatisticsChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QFontDatabase>
#include <QLegend>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace exchange::stats::ui {

namespace {

QString pointText(const StatPoint &p)
{
    return QStringLiteral("%1 (%2)").arg(p.label, p.valueText());
}

} // namespace

StatisticsChart::StatisticsChart(QWidget *parent)
    : QChartView(parent)
    , m_chart(new QChart)
    , m_pie(new QPieSeries)
    , m_bars(new QStackedBarSeries)
    , m_axisX(new QBarCategoryAxis)
    , m_axisY(new QValueAxis)
{
    setObjectName(QStringLiteral("StatisticsChart"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setDropShadowEnabled(false);
    m_chart->setBackgroundRoundness(0);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(19);
    font.setBold(true);
    m_chart->setTitleFont(font);
    m_chart->setTitleBrush(Qt::black);
    // In ObjectBoundingMode the 0..1 coordinates span the chart background, running from white at
    // the top to grey at the bottom.
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, QColor(210, 210, 210));
    m_chart->setBackgroundBrush(background);
    m_chart->legend()->setAlignment(Qt::AlignRight);

    m_pie->setName(QStringLiteral("Pie"));
    m_pie->setPieSize(0.6);
    m_bars->setName(QStringLiteral("Bar"));
    m_bars->setLabelsVisible(true);
    m_bars->setLabelsFormat(QStringLiteral("@value"));
    m_bars->setBarWidth(0.7);
    // Adding the series and axes to the chart and calling setChart hands ownership to the chart
    // and the view.
    m_chart->addSeries(m_pie);
    m_chart->addSeries(m_bars);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_bars->attachAxis(m_axisX);
    m_bars->attachAxis(m_axisY);
    m_axisY->setLabelFormat(QStringLiteral("%g"));
    setChart(m_chart);
    // The chart starts in pie mode, with the bar series and axes hidden.
    setPieActive(true);
}

void StatisticsChart::setTitle(const QString &title)
{
    m_chart->setTitle(title);
}

QString StatisticsChart::title() const
{
    return m_chart->title();
}

void StatisticsChart::setPieActive(bool pie)
{
    m_pieActive = pie;
    clearSeries();
    m_pie->setVisible(pie);
    m_bars->setVisible(!pie);
    m_axisX->setVisible(!pie);
    m_axisY->setVisible(!pie);
}

void StatisticsChart::clearSeries()
{
    m_points.clear();
    m_pie->clear();
    m_bars->clear();
    m_axisX->clear();
    // A 0..1 range keeps the value axis valid while no bars are shown.
    m_axisY->setRange(0, 1);
}

void StatisticsChart::showPoints(const QList<StatPoint> &points)
{
    clearSeries();
    m_points = points;
    if (m_pieActive) {
        // Largest slice first; equal ones keep their order.
        QList<StatPoint> sorted = points;
        // Sorting by value with stable_sort means equal values keep their query order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const StatPoint &a, const StatPoint &b) { return a.value > b.value; });
        for (const StatPoint &p : sorted) {
            // The slice label carries the value, for example "USA (42)".
            QPieSlice *slice = m_pie->append(pointText(p), p.value);
            slice->setLabelVisible(true);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelColor(Qt::black); // the callout takes the label's colour
            slice->setLabelArmLengthFactor(0.2);
        }
        return;
    }
    QStringList categories;
    double top = 0;
    // Each point gets its own bar set, holding its value in its own category and 0 in the others.
    // Values 5, 3 and 1 give the sets [5,0,0], [0,3,0] and [0,0,1]. Stacked, this shows one bar
    // per category, and each bar has its own colour and legend entry.
    for (int i = 0; i < points.size(); ++i) {
        const StatPoint &p = points.at(i);
        auto *set = new QBarSet(p.label);
        for (int j = 0; j < points.size(); ++j)
            *set << (j == i ? p.value : 0.0);
        set->setLabelColor(Qt::black);
        m_bars->append(set);
        // A category axis keeps one of equal names: later ones get a number.
        QString category = p.label;
        // The labels "A", "A", "A" become "A", "A (2)" and "A (3)".
        for (int n = 2; categories.contains(category); ++n)
            category = QStringLiteral("%1 (%2)").arg(p.label).arg(n);
        categories << category;
        top = std::max(top, p.value);
    }
    m_axisX->append(categories);
    // A top value of 42 gives a range of 0 to 46.2, which applyNiceNumbers then widens to round
    // ticks. When every value is 0, the range is 0 to 1.
    m_axisY->setRange(0, top > 0 ? top * 1.1 : 1);
    m_axisY->applyNiceNumbers();
}

} // namespace exchange::stats::ui
