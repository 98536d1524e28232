#pragma once

#include <QToolButton>
#include <functional>

// A colour of the settings as a button: a click opens the colour dialog on
// the colour, the arrow offers the desktop's palette colours. The button
// keeps the stored value, so a palette colour left alone is written back
// as the palette colour it was.
class TColorSwatch : public QToolButton
{
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget *parent = nullptr);

    int Value() const { return m_value; }
    // An invalid value shows `fallback` instead.
    void SetValue(int value, int fallback);
    void SetValue(int value) { SetValue(value, value); }

    // Opens the colour dialog (full form) on the colour; OK takes the colour.
    void ChooseColor();

    // Test seam: answers the colour dialog (true: OK with the colour set).
    using ColorPicker = std::function<bool(QWidget *parent, QColor &color)>;
    static void SetColorPicker(ColorPicker picker);

protected:
    void changeEvent(QEvent *event) override;

private:
    void ShowValue();
    int m_value = 0;
};
