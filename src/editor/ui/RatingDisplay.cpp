/*
 * Shows a movie's rating as a star picture, a large integer part, a smaller decimal part and a
 * vote count, all read from two line edits that it also hosts. A two-page stack switches between
 * this display (page 0) and an edit page with the fields and an OK button (page 1). A mouse
 * release on any display widget opens the edit page, and OK refreshes the display and returns to
 * it. RatingPicture draws the star on its own from a number and a size.
 */
#include "editor/ui/RatingDisplay.h"

#include "editor/EditorTexts.h"
#include "settings/Translation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QToolButton>
#include <QtMath>

using namespace editor;

QPixmap RatingPicture(double rating, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainterPath star;
    // The centre sits 4% of the size below the middle. For size 20 the outer radius is 9.6, the
    // inner 4 and the centre (10, 10.8).
    const QPointF centre(size / 2.0, size / 2.0 + size * 0.04);
    const double outer = size * 0.48, inner = size * 0.2;
    // Ten points alternate between the outer and inner radius, 36 degrees apart, starting straight
    // up at -π/2, which gives a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i == 0 ? star.moveTo(p) : star.lineTo(p);
    }
    star.closeSubpath();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(star, QColor(0xE0, 0xE0, 0xE0));
    // The filled share grows from the bottom with the rating out of ten.
    const double share = qBound(0.0, rating / 10.0, 1.0);
    painter.save();
    // Ratings outside 0 to 10 are clamped. For a rating of 7.5 and size 20 the share is 0.75, so
    // the clip runs from y = 5 with height 15 and fills the lower three quarters.
    painter.setClipRect(QRectF(0, size * (1 - share), size, size * share));
    painter.fillPath(star, QColor(0xF5, 0xB8, 0x00));
    painter.restore();
    painter.setPen(QPen(QColor(0x9A, 0x70, 0x00), 1));
    painter.drawPath(star);
    return pixmap;
}

TRatingDisplay::TRatingDisplay(QLineEdit *rating, QLineEdit *votes, QWidget *parent)
    : QGroupBox(Tr("Rating"), parent)
    , m_rating(rating)
    , m_votes(votes)
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("gbRating"));
    auto *display = new QWidget(m_pages);
    imgRating = new QLabel(display);
    imgRating->setObjectName(QStringLiteral("imgRating"));
    lbRatingInteger = new QLabel(display);
    lbRatingInteger->setObjectName(QStringLiteral("lbRatingInteger"));
    QFont big = lbRatingInteger->font();
    // The integer part is 1.8 times the normal font size and bold.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lbRatingInteger->setFont(big);
    lbRatingDecimal = new QLabel(display);
    lbRatingDecimal->setObjectName(QStringLiteral("lbRatingDecimal"));
    lbRatingDecimal->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    lbVotes = new QLabel(display);
    lbVotes->setObjectName(QStringLiteral("lbVotes"));
    auto *shown = new QHBoxLayout(display);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->addWidget(imgRating);
    // The two parts of the number stand together ("8,1", not "8 ,1").
    auto *number = new QHBoxLayout;
    number->setSpacing(0);
    number->addWidget(lbRatingInteger);
    number->addWidget(lbRatingDecimal);
    shown->addLayout(number);
    shown->addSpacing(12);
    shown->addWidget(lbVotes, 1);
    for (QWidget *w :
         std::initializer_list<QWidget *> { display, imgRating, lbRatingInteger, lbRatingDecimal, lbVotes }) {
        w->setCursor(Qt::PointingHandCursor);
        // Every display widget gets the filter, so a click anywhere on the display opens the
        // editor.
        w->installEventFilter(this);
    }

    auto *edit = new QWidget(m_pages);
    SpeedButton1 = new QToolButton(edit);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(Tr("OK"));
    auto *fields = new QHBoxLayout(edit);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(new QLabel(Tr("Rating:"), edit));
    // addWidget reparents the caller's rating field into the edit page; Refresh still reads the
    // same objects.
    fields->addWidget(rating, 1);
    fields->addWidget(new QLabel(Tr("Votes:"), edit));
    fields->addWidget(votes, 1);
    fields->addWidget(SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TRatingDisplay::ShowDisplay);

    m_pages->addWidget(display);
    m_pages->addWidget(edit);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_pages);
    // Reads the fields at once, so both line edits must already be non-null.
    Refresh();
}

void TRatingDisplay::Refresh()
{
    const TRatingParts parts = SplitRating(m_rating->text());
    lbRatingInteger->setText(parts.Integer);
    // The decimal part with the desktop's separator, also when the rating
    // has none ("8" shows "8,0" or "8.0", never "8 0").
    QString decimal = parts.Decimal;
    // A leading comma is dropped so the separator is not doubled. For example, the parts '8' and
    // ',1' show as '8' and '.1' under an English locale.
    if (decimal.startsWith(u','))
        decimal.remove(0, 1);
    lbRatingDecimal->setText(QLocale().decimalPoint() + decimal);
    lbVotes->setText(m_votes->text() + u' ' + Tr("votes"));
    const double value = QString(parts.Integer + parts.Decimal).replace(u',', u'.').toDouble();
    // The star matches the integer label's height and is at least 16 pixels.
    const int size = lbRatingInteger->sizeHint().height();
    imgRating->setPixmap(RatingPicture(value, qMax(size, 16)));
}

void TRatingDisplay::ShowEditor()
{
    m_pages->setCurrentIndex(1);
    // Focus goes to the rating field, so typing starts there.
    m_rating->setFocus();
}

void TRatingDisplay::ShowDisplay()
{
    Refresh();
    m_pages->setCurrentIndex(0);
}

bool TRatingDisplay::IsEditing() const
{
    return m_pages->currentIndex() == 1;
}

bool TRatingDisplay::eventFilter(QObject *watched, QEvent *event)
{
    // Any button's release opens the editor. While the editor is shown, events pass on unchanged.
    if (event->type() == QEvent::MouseButtonRelease && !IsEditing()) {
        ShowEditor();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}
