#pragma once

#include <QSplashScreen>

// The start-up window: the product picture with the version, a progress bar
// and the current step's text.

namespace mainwindow {

class SplashWindow : public QSplashScreen
{
    Q_OBJECT
public:
    SplashWindow();
    // Shows a step (translated by the caller) and advances the bar.
    void step(const QString &text);

protected:
    void drawContents(QPainter *painter) override;

private:
    QString m_text;
    int m_position = 0;
};

} // namespace mainwindow
