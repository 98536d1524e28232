#pragma once

#include <QWidget>

class QPushButton;
class TMovieFieldTab;

// The buttons of the "Pilot && Comments" tab: each of "Plot Original",
// "Plot Translated" and "User Comment" shows its own text alone, enlarged;
// "..." shows the three stacked.
class TPlotPanel : public QWidget
{
    Q_OBJECT
public:
    // Puts itself as the first row of the tab.
    explicit TPlotPanel(TMovieFieldTab *tab);

    // A field id of the three texts, or 0 for all three.
    void ShowText(int id);
    int Shown() const { return m_shown; }

    QPushButton *btnPlotOriginal, *btnPlotTranslated, *btnUserComment, *btnAll;

private:
    TMovieFieldTab *m_tab;
    int m_shown = 0;
};
