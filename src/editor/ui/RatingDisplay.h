#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// The group "Rating" of the Movie Info tab: the rating picture, the rating's
// integer and decimal parts and the votes. A click on any of them shows the
// edit panel with the rating and votes fields; its button returns to the
// display and refreshes it.
class TRatingDisplay : public QGroupBox
{
    Q_OBJECT
public:
    // Takes the two fields into its edit panel.
    TRatingDisplay(QLineEdit *rating, QLineEdit *votes, QWidget *parent = nullptr);

    // Shows the fields' values in the display.
    void Refresh();
    void ShowEditor();
    // Back to the display, refreshed.
    void ShowDisplay();
    bool IsEditing() const;

    QLabel *imgRating = nullptr;
    QLabel *lbRatingInteger = nullptr;
    QLabel *lbRatingDecimal = nullptr;
    QLabel *lbVotes = nullptr;
    QToolButton *SpeedButton1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_rating;
    QLineEdit *m_votes;
    QStackedWidget *m_pages;
};

// The rating picture: a gold star with the rating's tenths filled.
QPixmap RatingPicture(double rating, int size);
