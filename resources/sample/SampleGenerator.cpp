// Builds the sample catalog from its readable source (movies.json): the
// catalog file and a drawn cover picture per movie in "Pictures/" beside it.
//
//   orvik-sample-generator <movies.json> <catalog.ovk>
//   orvik-sample-generator --stars <folder>      star pictures of the card templates
//   orvik-sample-generator --filetype-icon <file.ico>
#include "catalog/DataModule.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/Movie.h"
#include "catalog/MovieStore.h"
#include "catalog/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

using namespace catalog;

namespace {

// Lowercases the title, turns each character that is not a letter or digit into "_" and collapses
// runs of "_". For example, "Movie & Number 5" gives "movie_number_5.jpg". Different titles can
// give the same name.
QString pictureName(const QString &title)
{
    QString name;
    for (const QChar c : title.toLower())
        name += c.isLetterOrNumber() ? c : QLatin1Char('_');
    while (name.contains(QStringLiteral("__")))
        name.replace(QStringLiteral("__"), QStringLiteral("_"));
    return name + QStringLiteral(".jpg");
}

// Paints a 300×420 cover. The background is a vertical gradient from the lightened dark colour to
// the dark one, under five translucent circles. A light rule at y 300 sits above the title and
// year, and the result is saved as JPEG at quality 85.
void drawCover(const QString &path, const QString &title, int year, const QColor &dark, const QColor &light)
{
    QImage image(300, 420, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 420);
    back.setColorAt(0, dark.lighter(140));
    back.setColorAt(1, dark);
    p.fillRect(image.rect(), back);
    // A few soft circles, placed by the title, so every cover differs.
    const size_t seed = qHash(title);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        QColor c = light;
        c.setAlpha(40 + 20 * i);
        p.setBrush(c);
        // Different bit windows of the hash place each circle: x in 20..279, y in 120..319 and
        // radius in 20..79.
        const int x = int((seed >> (i * 5)) % 260) + 20;
        const int y = int((seed >> (i * 3 + 7)) % 200) + 120;
        const int r = 20 + int((seed >> (i * 4 + 2)) % 60);
        p.drawEllipse(QPoint(x, y), r, r);
    }
    p.setBrush(light);
    p.drawRect(0, 300, 300, 4);
    QFont font(QStringLiteral("DejaVu Serif"), 22, QFont::Bold);
    p.setFont(font);
    p.setPen(light);
    p.drawText(QRect(16, 316, 268, 70), Qt::AlignCenter | Qt::TextWordWrap, title);
    QFont small(QStringLiteral("DejaVu Sans"), 12);
    p.setFont(small);
    p.drawText(QRect(16, 386, 268, 24), Qt::AlignCenter, QString::number(year));
    p.end();
    image.save(path, "JPEG", 85);
}

// Ten points alternate between the outer and inner radius, 36° apart, starting straight up at
// −90°, which gives a five-pointed star.
QPainterPath starPath(double cx, double cy, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(cx + r * std::cos(a), cy + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Draws a gray star, then repaints it gold, clipped to the left fraction of the 16-pixel width. A
// value of 0.5 fills the left 8 pixels, and 0 leaves the star gray.
void drawStar(const QString &path, double filled)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath star = starPath(8, 8.5, 7.5, 3.2);
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x1b), 0.8));
    p.setBrush(QColor(0xc8, 0xc8, 0xc8));
    p.drawPath(star);
    if (filled > 0) {
        p.save();
        p.setClipRect(QRectF(0, 0, 16 * filled, 16));
        p.setBrush(QColor(0xf2, 0xb1, 0x34));
        p.drawPath(star);
        p.restore();
    }
    p.end();
    image.save(path, "PNG");
}

// A 32-pixel icon: a blue disc with six pale dots 60° apart on a ring of radius 8.5, around a gold
// centre dot.
void drawFileTypeIcon(const QString &path)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x4C, 0x7E));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(QColor(0xE8, 0xEE, 0xF6));
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        p.drawEllipse(QPointF(16 + std::cos(a) * 8.5, 16 + std::sin(a) * 8.5), 3.2, 3.2);
    }
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
    p.end();
    image.save(path, "ICO");
}

// Reads the JSON, makes a new catalog and, for each entry in "movies", copies its fields, draws
// its cover, adds its discs and saves it. Returns 1 when the source cannot be read or parsed.
int buildCatalog(const QString &source, const QString &target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (doc.isNull()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(source), qPrintable(error.errorString()));
        return 1;
    }
    const QString pictures = QFileInfo(target).absolutePath() + QStringLiteral("/Pictures/");
    QDir().mkpath(pictures);
    // Any earlier catalog at the target is deleted before the new one is created.
    QFile::remove(target);
    createCatalogFile(target);
    TMM mm;
    mm.OpenCatalog(target);
    for (const QJsonValue &value : doc.object().value(QStringLiteral("movies")).toArray()) {
        const QJsonObject m = value.toObject();
        TMovie movie;
        for (auto it = m.begin(); it != m.end(); ++it) {
            const int id = FieldIdByColumn(it.key());
            // Only string values whose key maps to an id in 1..LastMovieFieldId are copied. The
            // arrays "cover" and "discs" fail the string test and are handled below.
            if (id > 0 && id <= LastMovieFieldId && it.value().isString())
                movie.SetField(id, it.value().toString());
        }
        const QString title = m.value(QStringLiteral("ORIGINAL_TITLE")).toString();
        const QString picture = pictureName(title);
        const QJsonArray cover = m.value(QStringLiteral("cover")).toArray();
        // A missing or non-numeric YEAR gives 0. A missing "cover" entry gives an invalid colour.
        drawCover(pictures + picture, title, m.value(QStringLiteral("YEAR")).toString().toInt(),
                  QColor(cover.at(0).toString()), QColor(cover.at(1).toString()));
        movie.SetField(fPicture, picture);
        for (const QJsonValue &d : m.value(QStringLiteral("discs")).toArray()) {
            const QJsonObject o = d.toObject();
            TDisc *disc = movie.AddDisc();
            auto text = [&o](const char *key) {
                return o.value(QLatin1String(key)).toString();
            };
            disc->DISCNAME = text("DISCNAME");
            disc->VIDEO_FILENAME = text("VIDEO_FILENAME");
            // The full path is derived from the file name, not read from the JSON.
            disc->VIDEO_FULLPATH = QStringLiteral("/media/movies/") + disc->VIDEO_FILENAME;
            // The size is text in the JSON, and a non-numeric value becomes 0.
            disc->VIDEO_FILESIZE = text("VIDEO_FILESIZE").toInt();
            disc->VIDEO_CODEC = text("VIDEO_CODEC");
            disc->VIDEO_BITRATE = text("VIDEO_BITRATE");
            disc->VIDEO_RESOLUTION = text("VIDEO_RESOLUTION");
            disc->VIDEO_ASPECTRATIO = text("VIDEO_ASPECTRATIO");
            disc->VIDEO_RUNNINGTIME = text("VIDEO_RUNNINGTIME");
            disc->VIDEO_FRAMERATE = text("VIDEO_FRAMERATE");
            disc->AUDIO_CODEC = text("AUDIO_CODEC");
            disc->AUDIO_AVGBITRATE = text("AUDIO_AVGBITRATE");
            disc->AUDIO_SAMPLERATE = text("AUDIO_SAMPLERATE");
            disc->AUDIO_CHANNELS = text("AUDIO_CHANNELS");
        }
        mm.QArchive.Append();
        SaveMovie(mm, movie, MovieSaveParts::all());
    }
    mm.CloseDatabase();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets QPainter and fonts work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Exceptions from the catalog layer end the program with code 1 and their message.
    try {
        if (args.size() == 2 && args.at(0) == QLatin1String("--stars")) {
            const QString folder = args.at(1) + QLatin1Char('/');
            // The three rating pictures: a full, a half and an empty star.
            drawStar(folder + QStringLiteral("star_light.png"), 1.0);
            drawStar(folder + QStringLiteral("star_half.png"), 0.5);
            drawStar(folder + QStringLiteral("star_gray.png"), 0.0);
            return 0;
        }
        if (args.size() == 2 && args.at(0) == QLatin1String("--filetype-icon")) {
            drawFileTypeIcon(args.at(1));
            return 0;
        }
        // Any other pair of arguments is the JSON source and the target catalog. Every other
        // argument count falls through to the usage text and code 2.
        if (args.size() == 2)
            return buildCatalog(args.at(0), args.at(1));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: orvik-sample-generator <movies.json> <catalog.ovk>\n");
    return 2;
}
