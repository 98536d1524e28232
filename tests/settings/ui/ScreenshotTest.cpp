// Screenshots for the documentation, written only when ORVIK_SCREENSHOT_DIR
// names a folder: the Tools menu and Tool Options with the default tools of
// this desktop, and each page of the options window.
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/SecretStore.h"
#include "settings/ui/OptionFrm.h"
#include "settings/ui/ToolsMenu.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Runs the event loop for ms milliseconds so menus and windows finish painting before grab(). Each
// processEvents call spends at most 20 ms.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Screenshots, ToolsAndOptions)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    // When the variable is not set, the test is skipped and no files are written.
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    QStringList written;
    const auto save = [&](QWidget &w, const QString &name) {
        settle(200);
        const QString file = folder + QLatin1Char('/') + name;
        // A file counts only if it saved, and the final check expects six of them.
        if (w.grab().save(file))
            written << file;
    };

    QMenu menu(QStringLiteral("&Tools"));
    for (const char *item : { "IMDB Top 250", "Multi Update", "Loans Manager", "Script Editor" })
        menu.addAction(QString::fromLatin1(item));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Configure Tools..."));
    // The menu gets empty callbacks, since only its look is captured.
    TToolsMenu tools(&menu, nullptr, {}, {});
    // Build() places these tools after the separator and before Configure Tools..., as the menu
    // test in ToolOptionsTest checks.
    tools.Tools() = DefaultTools(ToolKind::Main, ToolDesktop::fromSystem());
    tools.Build();
    // popup() puts the menu on screen so grab() captures it drawn.
    menu.popup(QPoint(20, 20));
    save(menu, QStringLiteral("tools-menu.png"));
    menu.hide();

    TToolOptionsf toolOptions(nullptr, tools.Tools(), ToolKind::Main, {});
    toolOptions.show();
    save(toolOptions, QStringLiteral("tool-options.png"));

    testsupport::TempDir dir;
    const QString keptApp = AppFolder();
    // The app folder points at the temporary folder while the options window is open and is set
    // back to keptApp at the end.
    SetAppFolder(dir.path() + QLatin1Char('/'));
    MemorySecretStore secrets;
    TOrvikMcSettings settings(dir.file(QStringLiteral("Orvik.xml")), dir.path() + QLatin1Char('/'), &secrets);
    TOptionContext context;
    context.columns = { { 4, QStringLiteral("Original Title") },
                        { 5, QStringLiteral("Translated Title") },
                        { 2, QStringLiteral("Media Label") },
                        { 7, QStringLiteral("Year") } };
    context.columnCount = 77;
    context.themes = { QStringLiteral("OfficeXP"), QStringLiteral("Athen"), QStringLiteral("Dream"),
                       QStringLiteral("Default") };
    // Returns a standard style icon for image indexes 10, 50 and 7, and one more icon for any
    // other index.
    context.image = [](int index) {
        switch (index) {
        case 10:
            return qApp->style()->standardIcon(QStyle::SP_FileDialogDetailedView);
        case 50:
            return qApp->style()->standardIcon(QStyle::SP_FileDialogContentsView);
        case 7:
            return qApp->style()->standardIcon(QStyle::SP_DirHomeIcon);
        default:
            return qApp->style()->standardIcon(QStyle::SP_DriveNetIcon);
        }
    };
    TOptionFrm options(nullptr, settings, context);
    options.show();
    // The names follow the page numbers SelectPage takes, from 0 to 3.
    const char *pages[] = { "general", "picture", "personel", "connection" };
    for (int page = 0; page < TOptionFrm::PageCount; ++page) {
        options.SelectPage(page);
        save(options, QStringLiteral("options-%1.png").arg(QLatin1String(pages[page])));
    }
    options.reject();
    SetAppFolder(keptApp);
    // Two images from the tools, plus one for each of the four option pages.
    EXPECT_EQ(written.size(), 6);
}

} // namespace
