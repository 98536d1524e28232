// Toolbar looks: the derived toolbar images of the colour types (exact pixel
// values), the themes, and how toolbar buttons and menus show them.
#include "mainwindow/ToolbarLook.h"

#include "mainwindow/ui/MainActions.h"
#include "mainwindow/ui/widgets/IconStrips.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// One pixel before and after derivation for one colour type.
struct PixelCase
{
    ToolbarColorType type;
    QRgb in, out;
};

class DerivedPixelTest : public ::testing::TestWithParam<PixelCase>
{
};

// Grey: integer mean of the channels. Pale (a = 255) and dimmed (a = 128):
// (75 * a + 180 * c) / 256 per channel. Alpha never changes.
INSTANTIATE_TEST_SUITE_P(
    ColorTypes, DerivedPixelTest,
    ::testing::Values(PixelCase { ToolbarColorType::Grey, qRgba(10, 20, 31, 200), qRgba(20, 20, 20, 200) },
                      PixelCase { ToolbarColorType::Grey, qRgb(255, 0, 0), qRgb(85, 85, 85) },
                      PixelCase { ToolbarColorType::Grey, qRgb(1, 1, 0), qRgb(0, 0, 0) },
                      PixelCase { ToolbarColorType::Grey, qRgb(255, 255, 254), qRgb(254, 254, 254) },
                      PixelCase { ToolbarColorType::Pale, qRgb(0, 255, 100), qRgb(74, 254, 145) },
                      PixelCase { ToolbarColorType::Pale, qRgba(58, 123, 213, 17), qRgba(115, 161, 224, 17) },
                      PixelCase { ToolbarColorType::Dimmed, qRgb(0, 255, 100), qRgb(37, 216, 107) },
                      PixelCase { ToolbarColorType::Dimmed, qRgba(58, 123, 213, 0), qRgba(78, 123, 187, 0) },
                      PixelCase { ToolbarColorType::Coloured, qRgba(58, 123, 213, 99),
                                  qRgba(58, 123, 213, 99) }));

// Colours are compared as #AARRGGBB strings so a mismatch prints readably. Worked examples: Grey
// (10,20,31) gives 61/3 = 20. Pale (0,255,100) gives 19125/256 = 74, 65025/256 = 254 and 37125/256
// = 145. Dimmed (0,255,100) gives 9600/256 = 37, 55500/256 = 216 and 27600/256 = 107.
TEST_P(DerivedPixelTest, FollowsTheRuleOfItsColorType)
{
    const PixelCase c = GetParam();
    const QRgb got = derivedToolbarPixel(c.in, c.type);
    EXPECT_EQ(QColor::fromRgba(got).name(QColor::HexArgb).toStdString(),
              QColor::fromRgba(c.out).name(QColor::HexArgb).toStdString());
}

// Six pixels fill a 3×2 image row by row at (i % 3, i / 3), including a fully transparent one.
// Straight and premultiplied copies must give the same ARGB32 result, pixel for pixel equal to
// derivedToolbarPixel.
TEST(DerivedImageTest, EveryPixelOfAnyFormatIsDerivedWithItsAlpha)
{
    QImage coloured(3, 2, QImage::Format_ARGB32);
    const QRgb pixels[] = { qRgb(255, 0, 0),  qRgb(0, 255, 100),        qRgba(0, 0, 0, 0),
                            qRgb(12, 34, 56), qRgba(200, 100, 50, 255), qRgb(255, 255, 255) };
    for (int i = 0; i < 6; ++i)
        coloured.setPixel(i % 3, i / 3, pixels[i]);
    for (ToolbarColorType type :
         { ToolbarColorType::Grey, ToolbarColorType::Pale, ToolbarColorType::Dimmed }) {
        // A premultiplied copy of the same picture derives to the same values.
        for (const QImage &input :
             { coloured, coloured.convertToFormat(QImage::Format_ARGB32_Premultiplied) }) {
            const QImage derived = derivedToolbarImage(input, type);
            ASSERT_EQ(derived.size(), coloured.size());
            ASSERT_EQ(derived.format(), QImage::Format_ARGB32);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(derived.pixel(i % 3, i / 3), derivedToolbarPixel(pixels[i], type))
                    << int(type) << " " << i;
        }
    }
    // Coloured hands the picture back unchanged.
    EXPECT_EQ(derivedToolbarImage(coloured, ToolbarColorType::Coloured), coloured);
}

// Stored values 1 to 3 select Grey, Pale and Dimmed. 0 and values outside that range, such as -1
// or 4, give Coloured.
TEST(ToolbarColorTypeTest, StoredValuesOutsideTheRangeAreColoured)
{
    const std::pair<int, ToolbarColorType> cases[] = {
        { -1, ToolbarColorType::Coloured }, { 0, ToolbarColorType::Coloured },
        { 1, ToolbarColorType::Grey },      { 2, ToolbarColorType::Pale },
        { 3, ToolbarColorType::Dimmed },    { 4, ToolbarColorType::Coloured },
    };
    for (const auto &[stored, type] : cases)
        EXPECT_EQ(toolbarColorType(stored), type) << stored;
}

// Theme names match case-sensitively, so "officexp", an empty name and an unknown name all fall
// back to OfficeXP.
TEST(ToolbarThemeTest, UnknownThemesBecomeOfficeXP)
{
    const std::pair<const char *, const char *> cases[] = {
        { "OfficeXP", "OfficeXP" }, { "Athen", "Athen" }, { "Dream", "Dream" },
        { "Default", "Default" },   { "", "OfficeXP" },   { "officexp", "OfficeXP" },
        { "Luna", "OfficeXP" },
    };
    for (const auto &[stored, applied] : cases)
        EXPECT_EQ(validToolbarTheme(QString::fromLatin1(stored)).toStdString(), applied) << stored;
}

// Default and unknown names give an empty style sheet. Each of the three named themes has hover
// and selected-item rules, and the set size of 3 shows the three sheets all differ.
TEST(ToolbarThemeTest, EachThemeHasItsOwnLookAndDefaultTheDesktops)
{
    EXPECT_TRUE(toolbarThemeStyleSheet(QStringLiteral("Default")).isEmpty());
    EXPECT_TRUE(toolbarThemeStyleSheet(QStringLiteral("Luna")).isEmpty());
    QSet<QString> sheets;
    for (const char *theme : { "OfficeXP", "Athen", "Dream" }) {
        const QString sheet = toolbarThemeStyleSheet(QString::fromLatin1(theme));
        EXPECT_TRUE(sheet.contains(QStringLiteral("QToolBar QToolButton:hover"))) << theme;
        EXPECT_TRUE(sheet.contains(QStringLiteral("QMenu::item:selected"))) << theme;
        sheets.insert(sheet);
    }
    EXPECT_EQ(sheets.size(), 3);
}

// The icon is rendered at toolbar size in the given mode, then converted to ARGB32 so pixel()
// returns straight, not premultiplied, values.
QRgb iconPixel(const QIcon &icon, QIcon::Mode mode, QPoint at)
{
    return icon.pixmap(QSize(kToolbarIconSize, kToolbarIconSize), mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32)
        .pixel(at);
}

// The first fully opaque pixel of a picture.
QPoint opaquePixel(const QImage &image)
{
    // A pixel counts only when its red also differs from its green, so grey pixels, which the
    // derivation would leave looking alike, are skipped.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255 && qRed(image.pixel(x, y)) != qGreen(image.pixel(x, y)))
                return { x, y };
    // No such pixel gives (-1, -1), which callers reject with ASSERT_GE.
    return { -1, -1 };
}

class ToolbarButtonsTest : public ::testing::Test
{
protected:
    // Resetting the icon set after each test keeps the colour type one test chose from reaching
    // the next.
    void TearDown() override { setToolbarIconSet(QString(), QString()); }
};

// Grey of (200,40,10) is 250/3 = 83. The Active (hot) mode keeps the coloured image. With the
// Coloured type, even Normal mode shows the original.
TEST_F(ToolbarButtonsTest, ModeIconShowsTheDerivedImageAndTheColouredOneWhenHot)
{
    QImage coloured(kToolbarIconSize, kToolbarIconSize, QImage::Format_ARGB32);
    coloured.fill(qRgb(200, 40, 10));
    const QIcon grey = toolbarModeIcon(coloured, ToolbarColorType::Grey);
    EXPECT_EQ(iconPixel(grey, QIcon::Normal, { 3, 3 }), qRgb(83, 83, 83));
    EXPECT_EQ(iconPixel(grey, QIcon::Active, { 3, 3 }), qRgb(200, 40, 10));
    const QIcon plain = toolbarModeIcon(coloured, ToolbarColorType::Coloured);
    EXPECT_EQ(iconPixel(plain, QIcon::Normal, { 3, 3 }), qRgb(200, 40, 10));
}

TEST_F(ToolbarButtonsTest, ButtonsShowTheDerivedIconsWhileMenusKeepTheColouredOnes)
{
    QMainWindow window;
    const MainActions a = buildMainActions(&window);
    // The Add image is cut from the built-in strip, the same source the button's icon is derived
    // from.
    const QImage coloured = cutStripImages(builtInToolbarStrip()).at(toolIconIndex(ToolIcon::Add));
    const QPoint at = opaquePixel(coloured);
    ASSERT_GE(at.x(), 0);

    // refreshToolIcons re-derives the window's button icons from the current icon set and colour
    // type.
    setToolbarIconSet(QString(), QString(), ToolbarColorType::Dimmed);
    refreshToolIcons(&window);
    QAction *button = toolbarAction(a.navigation, a.add);
    ASSERT_NE(button, nullptr);
    // The toolbar holds its own action for Add. The command's action keeps the coloured icon for
    // the menus.
    ASSERT_NE(button, a.add);
    const QRgb expected = derivedToolbarPixel(coloured.pixel(at), ToolbarColorType::Dimmed);
    EXPECT_EQ(iconPixel(button->icon(), QIcon::Normal, at), expected);
    EXPECT_EQ(iconPixel(button->icon(), QIcon::Active, at), coloured.pixel(at));
    EXPECT_EQ(iconPixel(a.add->icon(), QIcon::Normal, at), coloured.pixel(at)); // the menus' icon
    // The quick-find button is a toolbar action of its own.
    EXPECT_NE(iconPixel(a.findNow->icon(), QIcon::Normal, { 12, 12 }),
              iconPixel(a.findNow->icon(), QIcon::Active, { 12, 12 }));

    // Switching back to Coloured changes the same button action in place, so the pointer taken
    // above stays valid.
    setToolbarIconSet(QString(), QString(), ToolbarColorType::Coloured);
    refreshToolIcons(&window);
    EXPECT_EQ(iconPixel(button->icon(), QIcon::Normal, at), coloured.pixel(at));
}

// The button copies the command's text (Print Templates shows "Print"), status tip and enabled
// state. A disabled button does not run the command. Later text changes, as after a change of
// language, reach the button.
TEST_F(ToolbarButtonsTest, ButtonFollowsItsCommand)
{
    QMainWindow window;
    const MainActions a = buildMainActions(&window);
    for (QAction *command : { a.add, a.edit, a.del, a.find, a.tasks, a.printTemplates, a.exit }) {
        QAction *button = toolbarAction(a.navigation, command);
        ASSERT_NE(button, nullptr) << command->text().toStdString();
        EXPECT_EQ(button->text(), command == a.printTemplates ? QStringLiteral("Print") : command->text());
        EXPECT_FALSE(button->statusTip().isEmpty());
        EXPECT_EQ(button->statusTip(), command->statusTip());
        // Keeping the shortcut off the button leaves one action alone holding the key.
        EXPECT_TRUE(button->shortcut().isEmpty()); // the shortcut stays with the command alone
    }
    QAction *button = toolbarAction(a.navigation, a.edit);
    int runs = 0;
    QObject::connect(a.edit, &QAction::triggered, [&] { ++runs; });
    a.edit->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    button->trigger();
    EXPECT_EQ(runs, 0);
    a.edit->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_EQ(runs, 1);
    a.edit->setText(QStringLiteral("Bearbeiten"));
    EXPECT_EQ(button->text(), QStringLiteral("Bearbeiten"));
}

// Add and Print are split buttons. The menu on the button's default action lists exactly the given
// actions, in order.
TEST_F(ToolbarButtonsTest, AddAndPrintDropDownTheirMenusAndButtonsShareOneWidth)
{
    QMainWindow window;
    const MainActions a = buildMainActions(&window);
    struct DropDown
    {
        QAction *command;
        QList<QAction *> items;
    };
    for (const DropDown &d : { DropDown { a.add, { a.add, a.scanDrive } },
                               DropDown { a.printTemplates, { a.printTemplates } } }) {
        auto *tool = qobject_cast<QToolButton *>(
            a.navigation->widgetForAction(toolbarAction(a.navigation, d.command)));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->popupMode(), QToolButton::MenuButtonPopup);
        const auto *menu = tool->defaultAction()->menu<QMenu *>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions(), d.items);
    }
    // A longer caption (as after a change of language) widens every button.
    a.del->setText(QStringLiteral("Delete the movies now"));
    // Widths are read only after the theme is applied and the window shown, so the buttons have
    // laid-out sizes.
    applyToolbarTheme(&window, QStringLiteral("OfficeXP"));
    window.show();
    int width = -1;
    for (QAction *command : { a.add, a.edit, a.del, a.find, a.tasks, a.printTemplates, a.exit }) {
        QWidget *button = a.navigation->widgetForAction(toolbarAction(a.navigation, command));
        ASSERT_NE(button, nullptr);
        if (width < 0)
            width = button->width();
        EXPECT_EQ(button->width(), width) << command->text().toStdString();
    }
    // The shared width must fit the long caption's pixel width.
    EXPECT_GE(width, a.navigation->fontMetrics().horizontalAdvance(QStringLiteral("Delete the movies now")));
}

// The red of the drawn Delete icon: present only where the icon is coloured.
int redPixels(const QImage &image)
{
    // The thresholds pick out strong reds, which the grey derivation cannot produce because it
    // gives equal channels.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 170 && qGreen(p) < 110 && qBlue(p) < 110 ? 1 : 0;
        }
    return count;
}

// For every theme, Default included, the Grey icon shows no red until the button is marked as
// under the mouse. Then the grab shows the coloured Delete icon, counted as more than ten red
// pixels.
TEST_F(ToolbarButtonsTest, HoveringAThemedButtonShowsItsColours)
{
    for (const char *theme : { "OfficeXP", "Athen", "Dream", "Default" }) {
        SCOPED_TRACE(theme);
        QMainWindow window;
        const MainActions a = buildMainActions(&window);
        setToolbarIconSet(QString(), QString(), ToolbarColorType::Grey);
        refreshToolIcons(&window);
        applyToolbarTheme(&window, QString::fromLatin1(theme));
        window.show();
        QWidget *button = a.navigation->widgetForAction(toolbarAction(a.navigation, a.del));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        EXPECT_EQ(redPixels(button->grab().toImage()), 0);
        button->setAttribute(Qt::WA_UnderMouse, true);
        EXPECT_GT(redPixels(button->grab().toImage()), 10);
    }
}

TEST_F(ToolbarButtonsTest, ThemeReachesToolbarsMenuBarAndMenus)
{
    QMainWindow window;
    const MainActions a = buildMainActions(&window);
    // One sheet reaches both toolbars and the menus. Default later clears them all, the view menu
    // included.
    applyToolbarTheme(&window, QStringLiteral("Dream"));
    const QString sheet = toolbarThemeStyleSheet(QStringLiteral("Dream"));
    EXPECT_EQ(a.navigation->styleSheet(), sheet);
    EXPECT_EQ(a.quickFindBar->styleSheet(), sheet);
    EXPECT_EQ(a.reopenMenu->styleSheet(), sheet);
    EXPECT_EQ(a.cardMenu->styleSheet(), sheet);
    applyToolbarTheme(&window, QStringLiteral("Default"));
    EXPECT_TRUE(a.navigation->styleSheet().isEmpty());
    EXPECT_TRUE(a.viewMenu->styleSheet().isEmpty());
}

} // namespace
