// The Tools menu and the options window (offscreen): the menu rebuilt with
// twenty tools and their icons, and the options window built and filled
// with fifty icon strips in the program's Toolbars folder.
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/SecretStore.h"
#include "settings/ui/OptionFrm.h"
#include "settings/ui/ToolsMenu.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The menu is rebuilt from a tool list filled once, and only Build is timed.
void BM_BuildToolsMenu20(benchmark::State &state)
{
    // The menu already holds entries of its own before the tools go in, so Build works on a menu
    // that is not empty.
    QMenu menu;
    menu.addAction(QStringLiteral("Script Editor"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Configure Tools..."));
    TToolsMenu tools(&menu, nullptr, {}, {});
    const char *programs[] = { "Explorer.exe", "xdg-open", "firefox", "vlc", "/usr/bin/mpv" };
    // Tool i takes programs[i % 5], so tools 0, 5, 10 and 15 share the first program; every tool
    // gets the same parameter string.
    for (int i = 0; i < 20; ++i)
        tools.Tools().append({ QStringLiteral("Tool %1").arg(i), QString::fromLatin1(programs[i % 5]),
                               QStringLiteral("$ORIGINAL_TITLE") });
    for (auto _ : state)
        tools.Build();
    // The counter is the menu's action count after the last Build, fixed entries included.
    state.counters["items"] = double(menu.actions().size());
}
BENCHMARK(BM_BuildToolsMenu20)->Unit(benchmark::kMillisecond);

// The fifty files are one byte each, not real images.
void BM_OpenOptions(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString app = dir.path() + QLatin1Char('/');
    // The previous program folder is saved here and restored at the end, so later benchmarks in
    // the same process see it again.
    const QString oldApp = AppFolder();
    SetAppFolder(app);
    QDir(app).mkpath(QStringLiteral("Toolbars"));
    for (int i = 0; i < 50; ++i) {
        QFile strip(app + QStringLiteral("Toolbars/Set%1.png").arg(i));
        if (strip.open(QIODevice::WriteOnly))
            strip.write("x");
    }
    MemorySecretStore secrets;
    TOrvikMcSettings settings(app + QStringLiteral("Orvik.xml"), app, &secrets);
    TOptionContext context;
    for (int c = 0; c < 30; ++c)
        context.columns.append({ c, QStringLiteral("Column %1").arg(c) });
    context.columnCount = 77;
    context.themes = { QStringLiteral("OfficeXP"), QStringLiteral("Athen"), QStringLiteral("Dream"),
                       QStringLiteral("Default") };
    // A new window is built and destroyed in each iteration, so the timing covers construction,
    // filling, page selection and teardown.
    for (auto _ : state) {
        TOptionFrm window(nullptr, settings, context);
        window.SelectPage(0);
        benchmark::DoNotOptimize(window.cbIconSet);
    }
    SetAppFolder(oldApp);
}
BENCHMARK(BM_OpenOptions)->Unit(benchmark::kMillisecond);

} // namespace
