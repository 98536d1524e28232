/*
 * Draws the product picture and builds the About dialog. productPicture paints a gradient, a film
 * strip, the program icon and the program name at fixed pixel positions that fit the 420 x 200
 * size used here. versionLine fills a translated two-"%s" pattern with ProgramVersion and
 * buildDate. The constructor stacks the picture, the version line, the credits and an OK button.
 */
#include "mainwindow/ui/AboutBox.h"

#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/AppInfo.h"
#include "settings/Translation.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace mainwindow {

QPixmap productPicture(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x1B, 0x2A, 0x49));
    sky.setColorAt(1, QColor(0x46, 0x6C, 0xA6));
    p.fillRect(pm.rect(), sky);
    // A strip of film across the picture.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20, 220));
    // The strip is 56 px tall and centred: at height 200 it spans 72 to 128. The holes sit at
    // offsets 5 and 44 and are 7 px tall, so each row is 5 px inside the strip's edge.
    const int stripTop = size.height() / 2 - 28;
    p.drawRect(0, stripTop, size.width(), 56);
    p.setBrush(QColor(235, 235, 235));
    // One pair of holes every 18 px from x = 6: a width of 420 gives x = 6, 24, ..., 402, which
    // makes 23 pairs.
    for (int x = 6; x < size.width(); x += 18) {
        p.drawRoundedRect(x, stripTop + 5, 9, 7, 2, 2);
        p.drawRoundedRect(x, stripTop + 44, 9, 7, 2, 2);
    }
    programIcon().paint(&p, QRect(20, 20, 64, 64));
    // The name in the room beside the icon: the font gets smaller until it
    // fits (it was cut where the font is wider than expected).
    const QString name = QStringLiteral("ORVIK Movie Catalog");
    // The room starts 12 px right of the icon, which ends at 84; at width 420 it is 310 px wide
    // and ends at 406.
    const QRect room(96, 20, size.width() - 110, 64);
    QFont title(QStringLiteral("Sans Serif"), 20, QFont::Bold);
    // The shrinking stops at 8 points, and the name is then drawn at that size even if it is still
    // wider than the room.
    while (title.pointSize() > 8 && QFontMetrics(title).horizontalAdvance(name) > room.width())
        title.setPointSize(title.pointSize() - 1);
    p.setFont(title);
    p.setPen(QColor(0xF2, 0xB1, 0x34));
    p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, name);
    // The painter is ended before the pixmap is returned.
    p.end();
    return pm;
}

QString AboutBox::buildDate()
{
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // The C locale keeps the month abbreviation in English whatever the user's locale. The date is
    // the executable file's modification time, so any later write to the file changes it.
    return QLocale::c().toString(built.date(), QStringLiteral("yyyy-MMM-dd"));
}

QString AboutBox::versionLine()
{
    QString line = Tr("Version : %s (%s)");
    // Placeholders are replaced by position because the translated pattern uses "%s", not %1. The
    // second search starts after the inserted version, so a "%s" inside the version text is never
    // taken as the second placeholder. A translation with only one "%s" gets just the version.
    const qsizetype first = line.indexOf(QLatin1String("%s"));
    if (first >= 0)
        line.replace(first, 2, ProgramVersion());
    const qsizetype second =
        line.indexOf(QLatin1String("%s"), first < 0 ? 0 : first + ProgramVersion().size());
    if (second >= 0)
        line.replace(second, 2, buildDate());
    return line;
}

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    // The title comes from the menu text: "&About..." becomes "About".
    setWindowTitle(Tr("&About...").remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(productPicture(QSize(420, 200)));
    layout->addWidget(picture);
    auto *version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    layout->addWidget(version);
    auto *credits = new QTextBrowser(this);
    // Links in the credits are not opened.
    credits->setOpenExternalLinks(false);
    credits->setHtml(Tr("<p>A catalog for a personal movie collection.</p>"
                        "<p>Built with Qt, SQLite, pugixml and GNU gettext.</p>"));
    credits->setMaximumHeight(90);
    layout->addWidget(credits);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace mainwindow
