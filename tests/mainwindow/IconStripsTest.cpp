// The toolbar icon strip (drawn strip, named sets and their fallback) and the
// shipped drop-down value file giving row icons to the sample catalog.
#include "mainwindow/ui/widgets/IconStrips.h"

#include "mainwindow/MediaIconLookup.h"
#include "mainwindow/ui/MainActions.h"
#include "settings/DropFieldSettings.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using namespace mainwindow;
using testsupport::sourcePath;
using testsupport::TempDir;

namespace {

// Converting to ARGB32 lets qAlpha read every format the same way; it returns on the first pixel
// that is not fully transparent, so an empty or fully transparent image gives false.
bool hasVisiblePixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

QImage iconImage(const QIcon &icon, int size)
{
    // The icon may be scaled to reach the square size asked for.
    return icon.pixmap(size, size).toImage();
}

QByteArray pngOf(const QImage &image)
{
    // The image is encoded as PNG in memory, both to write strip files and as a byte key for
    // comparing drawings.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A user's strip: `count` cells of `size`, cell i filled with colour i, on a
// magenta background whose top-left pixel makes it transparent.
QImage userStrip(int size, int count)
{
    // RGB32 has no alpha, so only the key colour can make pixels transparent. Each cell is inset
    // by 2 pixels, so its top-left pixel stays magenta; cell 1 gets hue 40, cell 2 hue 80.
    QImage strip(size * count, size, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    for (int i = 0; i < count; ++i)
        p.fillRect(i * size + 2, 2, size - 4, size - 4, QColor::fromHsv(i * 40, 200, 200));
    return strip;
}

// The icon set is global, so TearDown resets it to the built-in strip and a set chosen in one test
// cannot reach the next.
class ToolbarStripTest : public ::testing::Test
{
protected:
    void TearDown() override { setToolbarIconSet(QString(), QString()); }
    // A trailing slash is needed because "Toolbars/<name>.png" is appended directly to the folder.
    QString appFolder() const { return dir.path() + QLatin1Char('/'); }
    TempDir dir;
};

} // namespace

TEST_F(ToolbarStripTest, BuiltInStripDrawsEveryCommandCell)
{
    const QImage strip = builtInToolbarStrip();
    // The strip is one row of square cells, for example kToolbarIconCount cells of
    // kToolbarIconSize pixels each.
    ASSERT_EQ(strip.size(), QSize(kToolbarIconSize * kToolbarIconCount, kToolbarIconSize));
    EXPECT_EQ(qAlpha(strip.pixel(0, 0)), 0);
    const ToolIcon commands[] = { ToolIcon::New,   ToolIcon::Open,  ToolIcon::SaveAs,  ToolIcon::Print,
                                  ToolIcon::Exit,  ToolIcon::Add,   ToolIcon::Edit,    ToolIcon::Delete,
                                  ToolIcon::Find,  ToolIcon::Tasks, ToolIcon::Refresh, ToolIcon::Help,
                                  ToolIcon::Folder };
    // The set catches two commands that are mapped to the same cell.
    QSet<int> cells;
    for (ToolIcon command : commands) {
        const int index = toolIconIndex(command);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, kToolbarIconCount);
        EXPECT_FALSE(cells.contains(index)) << "two commands share cell " << index;
        cells.insert(index);
        EXPECT_TRUE(
            hasVisiblePixels(strip.copy(index * kToolbarIconSize, 0, kToolbarIconSize, kToolbarIconSize)))
            << "cell " << index << " is empty";
        EXPECT_FALSE(toolIcon(command).isNull());
    }
    // Cells other windows show: move up and down, web address, chart views, new task.
    for (int index : { 9, 10, 13, 15, 49, 70, 71, 86, 87, 97, 98, 99 })
        EXPECT_TRUE(
            hasVisiblePixels(strip.copy(index * kToolbarIconSize, 0, kToolbarIconSize, kToolbarIconSize)))
            << "cell " << index << " is empty";
    // ToolIcon::None has no cell and gives a null icon.
    EXPECT_EQ(toolIconIndex(ToolIcon::None), -1);
    EXPECT_TRUE(toolIcon(ToolIcon::None).isNull());
}

TEST_F(ToolbarStripTest, IconSetNamesItsFileOrTheBuiltInStrip)
{
    const QString folder = QStringLiteral("/opt/orvik/");
    // An empty name and "?" both select the built-in strip, which has no file path.
    EXPECT_TRUE(toolbarStripPath(folder, QString()).isEmpty());
    EXPECT_TRUE(toolbarStripPath(folder, QStringLiteral("?")).isEmpty());
    EXPECT_EQ(toolbarStripPath(folder, QStringLiteral("Blue")),
              QStringLiteral("/opt/orvik/Toolbars/Blue.png"));
}

TEST_F(ToolbarStripTest, NamedStripIsCutIntoSquareCells)
{
    // A 96x32 strip is cut into three 32-pixel icons.
    dir.write(QStringLiteral("Toolbars/Big.png"), pngOf(userStrip(32, 3)));
    const QList<QIcon> icons = toolbarIcons(appFolder(), QStringLiteral("Big"));
    ASSERT_EQ(icons.size(), 3);
    const QImage second = iconImage(icons.at(1), 32).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(second.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(second.pixel(0, 0)), 0); // the background colour became transparent
    // Pixel (16,16) is inside the inset fill of cell 1, which has hue 40.
    EXPECT_EQ(second.pixel(16, 16), QColor::fromHsv(40, 200, 200).rgb());

    setToolbarIconSet(appFolder(), QStringLiteral("Big"));
    // Once the set is active, Open takes cell 1 of the user's strip.
    EXPECT_EQ(iconImage(toolIcon(ToolIcon::Open), 32).pixel(16, 16), QColor::fromHsv(40, 200, 200).rgb());
}

TEST_F(ToolbarStripTest, MissingOrBrokenStripFallsBackToTheBuiltInOne)
{
    dir.write(QStringLiteral("Toolbars/Broken.png"), "not a picture");
    dir.write(QStringLiteral("Toolbars/Empty.png"), QByteArray());
    // Each of these names ends on the built-in strip: "?" and an empty name, a missing file,
    // undecodable bytes and an empty file. The full icon count proves it.
    for (const char *set : { "?", "", "Missing", "Broken", "Empty" }) {
        SCOPED_TRACE(set);
        const QList<QIcon> icons = toolbarIcons(appFolder(), QString::fromLatin1(set));
        ASSERT_EQ(icons.size(), kToolbarIconCount);
        EXPECT_TRUE(hasVisiblePixels(iconImage(icons.at(toolIconIndex(ToolIcon::Add)), kToolbarIconSize)));
    }
}

// Every media format and medium of the sample catalog has an icon of the
// media icon strip in the drop-down value file the program ships.
TEST(ShippedDropFieldsTest, SampleCatalogValuesHaveMediaIcons)
{
    TDropFieldSettings drop(sourcePath(QStringLiteral("resources/app/DropFields.xml")));
    // The folder has no user strip, so the built-in media strip is used; its size is the upper
    // limit for valid icon indexes.
    const int stripSize = int(mediaIcons(QStringLiteral("/nonexistent/")).size());
    const MediaIconLookup byFormat(drop.DropValues().List(DropList::MediaFormat).Load());
    const MediaIconLookup byMedia(drop.DropValues().List(DropList::Media).Load());
    ASSERT_FALSE(byFormat.isEmpty());
    ASSERT_FALSE(byMedia.isEmpty());
    EXPECT_FALSE(drop.DropValues().List(DropList::Genre).Load().isEmpty());

    QFile file(sourcePath(QStringLiteral("resources/sample/movies.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // The sample file can be either a top-level array or an object that holds a "movies" array.
    QJsonArray movies = doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("movies")).toArray();
    ASSERT_FALSE(movies.isEmpty());
    for (const QJsonValue &movie : movies) {
        const QString format = movie.toObject().value(QStringLiteral("MEDIA_FORMAT")).toString();
        const QString media = movie.toObject().value(QStringLiteral("MEDIA")).toString();
        // Icon 0 of the strip is replaced by a flag, so real entries start at 1.
        EXPECT_GE(byFormat.iconFor(format), 1) << format.toStdString();
        EXPECT_LT(byFormat.iconFor(format), stripSize) << format.toStdString();
        EXPECT_GE(byMedia.iconFor(media), 1) << media.toStdString();
        EXPECT_LT(byMedia.iconFor(media), stripSize) << media.toStdString();
    }
}

TEST_F(ToolbarStripTest, WindowActionsTakeTheChosenIconSet)
{
    QMainWindow window;
    // The actions exist before the set changes, so refreshToolIcons must update icons that are
    // already assigned.
    const MainActions actions = buildMainActions(&window);
    dir.write(QStringLiteral("Toolbars/Flat.png"), pngOf(userStrip(24, 12)));
    setToolbarIconSet(appFolder(), QStringLiteral("Flat"));
    refreshToolIcons(&window);
    const int add = toolIconIndex(ToolIcon::Add);
    // Pixel (12,12) is inside the inset fill of Add's cell, whose hue is add*40.
    EXPECT_EQ(iconImage(actions.add->icon(), 24).pixel(12, 12), QColor::fromHsv(add * 40, 200, 200).rgb());
    EXPECT_TRUE(actions.columns->icon().isNull()); // actions without a picture keep none
}

#include "mainwindow/FlagStrip.h"

namespace {

bool sameImage(const QIcon &a, const QIcon &b, int size)
{
    const QImage x = iconImage(a, size).convertToFormat(QImage::Format_ARGB32);
    const QImage y = iconImage(b, size).convertToFormat(QImage::Format_ARGB32);
    // A null image never counts as equal, so two failed pixmaps do not match.
    return !x.isNull() && x == y;
}

} // namespace

// The flag strip: the 44 flags of the flag list, each its own drawing, then
// the neutral globe; the magenta key colour becomes transparent.
TEST(FlagStripTest, FortyFourDistinctFlagsAndTheNeutralIcon)
{
    const QImage strip = builtInFlagStrip();
    ASSERT_EQ(strip.size(), QSize(kFlagSize * (kFlagCount + 1), kFlagSize));
    // The raw strip keeps its magenta key; transparency is applied only when the strip is cut into
    // icons.
    EXPECT_EQ(strip.pixel(0, 0), qRgb(255, 0, 255));
    ASSERT_EQ(flagCodes().size(), kFlagCount);
    // Building a set removes duplicate codes, so a repeated code would make this count smaller.
    EXPECT_EQ(QSet<QString>(flagCodes().begin(), flagCodes().end()).size(), kFlagCount);

    const QList<QIcon> &icons = flagIcons();
    ASSERT_EQ(icons.size(), kFlagCount + 1);
    // PNG bytes serve as the key, so two cells with identical pixels collapse into one entry.
    QSet<QByteArray> drawings;
    for (int i = 0; i < icons.size(); ++i) {
        const QImage image = iconImage(icons.at(i), kFlagSize).convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(hasVisiblePixels(image)) << i;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << i; // the rows above the flag are transparent
        drawings.insert(pngOf(image));
    }
    EXPECT_EQ(drawings.size(), kFlagCount + 1) << "two cells look alike";
}

TEST(FlagStripTest, LanguageCodesFindTheirFlag)
{
    // Matching ignores case, treats '-' and '_' alike and falls back to the language for a region
    // it does not list ("de_AT" gives DE). Unknown and empty codes give -1.
    const std::pair<const char *, int> cases[] = {
        { "en", 0 },     { "DE", 1 },    { "fr", 2 },     { "tr", 8 },  { "pt_BR", 39 },
        { "pt-br", 39 }, { "de_AT", 1 }, { "zh_TW", 40 }, { "xx", -1 }, { "", -1 },
    };
    for (const auto &[code, index] : cases)
        EXPECT_EQ(flagIndex(QString::fromLatin1(code)), index) << code;
    EXPECT_EQ(flagCodes().value(39), QStringLiteral("PT_BR"));
    EXPECT_TRUE(sameImage(flagIcon(QStringLiteral("de")), flagIcons().at(1), kFlagSize));
    // An unknown code gives the neutral icon.
    EXPECT_TRUE(sameImage(flagIcon(QStringLiteral("xx")), flagIcons().at(kNeutralFlagIcon), kFlagSize));
}

// Icon 0 of the media strip is the flag strip's icon 44, for the drawn strip
// and for a user's strip alike; the other icons stay the strip's own.
TEST_F(ToolbarStripTest, MediaIconZeroIsFlagIconFortyFour)
{
    const QIcon neutral = flagIcons().at(kNeutralFlagIcon);
    const QList<QIcon> drawn = mediaIcons(appFolder());
    // The built-in media strip has 48 icons.
    ASSERT_EQ(drawn.size(), 48);
    EXPECT_TRUE(sameImage(drawn.at(0), neutral, 16));
    EXPECT_FALSE(sameImage(drawn.at(1), neutral, 16));

    // A MediaIcons.png file in the Toolbars folder replaces the drawn media strip, here with five
    // 16-pixel cells.
    dir.write(QStringLiteral("Toolbars/MediaIcons.png"), pngOf(userStrip(16, 5)));
    const QList<QIcon> user = mediaIcons(appFolder());
    ASSERT_EQ(user.size(), 5);
    EXPECT_TRUE(sameImage(user.at(0), neutral, 16));
    // Icon 2 keeps its own fill, hue 80, even though icon 0 is replaced.
    EXPECT_EQ(iconImage(user.at(2), 16).pixel(8, 8), QColor::fromHsv(80, 200, 200).rgb());
}
