// The catalog program: command line, single instance, settings, main window.
#include "exchange/report/ui/ReportCommands.h"
#include "exchange/stats/ui/StatisticsCommand.h"
#include "exchange/ui/ExchangeCommands.h"
#include "loans/ui/LoansCommands.h"
#include "mainwindow/CatalogHandoff.h"
#include "mainwindow/FileTypeRegistration.h"
#include "mainwindow/ShutdownSignals.h"
#include "mainwindow/StartupArgs.h"
#include "mainwindow/ui/FilterPanel.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/MovieEditorLink.h"
#include "mainwindow/ui/OptionsLink.h"
#include "mainwindow/ui/SearchLink.h"
#include "mainwindow/ui/SplashWindow.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "media/ui/DriveScanCommand.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/editor/ui/ScriptEditorCommand.h"
#include "scripts/multiupdate/ui/MultiUpdateCommands.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"
#include "update/ui/UpdateCommand.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTimer>

using namespace mainwindow;

namespace {

// Handles the two file-type actions and returns the process exit code without creating a window;
// an EFileTypeError is reported in a message box with no parent and becomes kExitAssocFailed,
// while other exception types are not caught here.
int registerOrRemoveFileType(StartAction action)
{
    try {
        const FileTypeTarget target = FileTypeTarget::forRunningProgram(AppFolder());
        if (action == StartAction::Assoc)
            registerFileType(target);
        else
            unregisterFileType(target);
        return kExitOk;
    } catch (const EFileTypeError &e) {
        MessageBox::Error(nullptr, e.message());
        return kExitAssocFailed;
    }
}

} // namespace

// Startup runs in a fixed order: arguments, single instance, splash, settings, then the main
// window and the commands wired to it. The process exits early for bad arguments, for file-type
// actions and when a running instance takes the catalog.
int main(int argc, char *argv[])
{
    // The time is taken before QApplication is constructed, so the measured startup includes the
    // toolkit's own setup.
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
    QApplication app(argc, argv);
    app.setProperty("startMs", startMs); // for ORVIK_STARTUP_TIMING
    QApplication::setApplicationName(QStringLiteral("OrvikMovieCatalog"));
    // This runs before the first AppFolder() call below, and the locale folder, settings file and
    // filter file paths all come from AppFolder().
    InitAppFolder();
    Translation::setLocaleFolder(AppFolder() + QStringLiteral("locale"));

    // mid(1) drops the program's own path; the current directory is handed over together with the
    // remaining arguments.
    const StartupArgs args = parseStartupArgs(QApplication::arguments().mid(1), QDir::currentPath());
    // Bad arguments and file-type requests end here, before the single-instance check, so they
    // take effect even while another instance is running.
    if (args.action == StartAction::Fail)
        return kExitBadArguments;
    if (args.action == StartAction::Assoc || args.action == StartAction::Unassoc)
        return registerOrRemoveFileType(args.action);

    SingleInstance instance;
    // If a running instance accepts the encoded catalog, this process ends at once with kExitOk;
    // only when none answers does it listen and become the instance that receives later handoffs.
    if (instance.sendToRunning(encodeHandoff(args.catalog)))
        return kExitOk;
    instance.listen();

    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(programIcon());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    splash->step(QStringLiteral("Opening setting file"));

    // The settings are opened before any translated text is shown, because setLanguage takes the
    // language from them and every later splash step goes through Tr.
    TOrvikMcSettings settings(SettingsFilePath(AppFolder(), QCoreApplication::applicationFilePath()),
                              AppFolder());
    Translation::setLanguage(settings.Options().Display->Lang());
    SetDownloadTranslator([](const char *text) { return Tr(text); });
    MessageBox::InstallSecretStoreWarning();
    int exitCode = kExitOk;
    {
        // These steps only advance the splash labels; no work is done between them.
        for (const char *text : { "Loading Icons", "Loading DropDown Values", "Creating Data Module",
                                  "Creating Common Forms", "Loading Class Types", "Loading Options" })
            splash->step(Tr(text));
        // This block scope destroys the window, and every helper and lambda bound to it by
        // reference, at the closing brace, before settings.Save runs after it.
        TOrvikMainFrm window(settings, args.catalog);
        MovieEditorLink movieEditor(window, settings);
        movieEditor.install();
        // The links are built in dependency order: OptionsLink needs movieEditor and SearchLink
        // needs filters, so each is created after what it refers to.
        OptionsLink options(window, settings, movieEditor);
        options.install();
        FilterPanel filters(window, AppFolder() + QStringLiteral("UserFilter.xml"));
        filters.install();
        SearchLink search(window, settings, filters);
        search.install();
        // The loans window takes its movie list from the main list, which
        // holds every movie of the catalog.
        loans::ui::LoansCommands::install(window.commands(), window.actions().loans, window.actions().tasks,
                                          window.session(), settings, &window,
                                          [&window] { return window.list()->model()->allRecords(); });
        // Multi Movie Add: scans a folder and adds its movies one by one
        // through the editor (a folder dropped on the window opens it too).
        media::ui::DriveScanCommand driveScan(&window, window.session(), settings);
        // The proposed title is set only for this one addMovieWithFiles call and then cleared, so
        // a later manual add does not inherit it. addMovieWithFiles returns 0 when no catalog is
        // open, the catalog is read-only or there is no editor, and that counts as not added.
        driveScan.addMovie = [&window, &movieEditor](const QString &title, const QStringList &files) {
            movieEditor.proposedTitle = title;
            const bool added = window.addMovieWithFiles(files) > 0;
            movieEditor.proposedTitle.clear();
            return added;
        };
        driveScan.install(window.commands(), window.actions().scanDrive);
        // This is the reverse hook: a folder handed to the window opens the scan dialog on it.
        window.driveScan = [&driveScan](const QString &folder) {
            driveScan.open(folder);
        };
        // Export, multi update and top 250 take their movies from the main list.
        const auto collectIds = [&window](catalog::MovieChoice choice) {
            QList<qint64> ids;
            window.movieSql().CollectMovieIds(choice, ids);
            return ids;
        };
        const auto countRows = [&window] {
            return window.movieSql().CountListRows();
        };
        exchange::ui::InstallExportCommand(window.commands(), window.actions().fileExport, window.session(),
                                           settings, &window, { countRows, collectIds });
        exchange::ui::InstallImportCommand(window.commands(), window.actions().fileImport, window.session(),
                                           settings, &window);
        exchange::report::ui::ReportCommands::install(
            window.commands(), window.actions().printTemplates, window.session(), settings, &window,
            exchange::report::ui::ReportMovieLinks::fromListRows(
                window.session(), [&window] { return &window.list()->model()->listRows(); }));
        exchange::stats::ui::StatisticsCommand::install(window.commands(), window.actions().statistics,
                                                        window.session(), settings, &window);
        installScriptEditor(window, settings);
        movieEditor.openScriptEditor = [&window, &settings](const QString &path) {
            openScriptEditorOn(window, settings, path);
        };
        scripts::ui::TMovieListLinks listLinks;
        listLinks.collectIds = collectIds;
        listLinks.countRows = countRows;
        listLinks.checkMovies = [&window](const QList<qint64> &ids) {
            // The given ids replace the whole set of check marks.
            window.list()->model()->setCheckedIds(QSet<qint64>(ids.begin(), ids.end()));
        };
        listLinks.selectMovie = [&window](qint64 id) {
            window.SelectMovie(id);
        };
        scripts::ui::MultiUpdateCommands::install(window.commands(), window.actions().multiUpdate,
                                                  window.actions().top250, window.session(), settings,
                                                  &window, AppFolder(), listLinks);
        // Windows of other subsystems register their commands with the window.
        UpdateCommand updates(&window, settings);
        // [&] captures the window and settings by reference; this holds because updates is
        // destroyed in the same block, before either of them.
        updates.saveSettings = [&] {
            window.storeSettingsOnce();
            settings.Save();
        };
        // The window is closed first so that it stores its settings as Exit does, and then the
        // event loop ends with the given code.
        updates.quit = [&](int code) {
            window.close();
            QCoreApplication::exit(code);
        };
        window.commands().add(
            window.actions().checkUpdates, [](const CommandContext &) { return true; },
            [&updates] { updates.checkNow(true); });
        // From here on, catalogs sent by later starts of the program are delivered to the window.
        QObject::connect(&instance, &SingleInstance::handoffReceived, &window,
                         &TOrvikMainFrm::receiveHandoff);
        ShutdownSignals signalsToExit;
        // Close as Exit does (the window stores its settings), then end the
        // event loop even when another top-level window was showing.
        // A signal can come before the event loop runs (while the splash
        // waits): remember it, so the loop is not entered at all.
        bool stopRequested = false;
        // The flag is set as well as exiting, because QCoreApplication::exit has no effect while
        // no event loop is running yet.
        QObject::connect(&signalsToExit, &ShutdownSignals::shutdownRequested, &window, [&] {
            stopRequested = true;
            window.close();
            QCoreApplication::exit(kExitOk);
        });
        splash->step(Tr("Load Movies"));
        QApplication::restoreOverrideCursor();
        splash->step(Tr("Completed"));
        window.show();
        splash->finish(&window);
        // The splash is destroyed once finish has tied it to the window being shown.
        splash.reset();
        // stopRequested is tested before startUp, for a signal that came while the splash was
        // showing, and again after it, for one that came while startUp was running. If startUp
        // returns false the loop is skipped and exitCode stays kExitOk.
        if (!stopRequested && window.startUp() && !stopRequested) {
            // No automatic check on a first start with the sample catalog.
            if (!window.startedWithSample())
                updates.scheduleAutomatic();
            exitCode = app.exec();
        }
        // This is reached on every way out of the block, including a failed startUp, so the
        // window's settings are stored before settings.Save below.
        window.close();
        window.storeSettingsOnce();
    }
    // A failed save only shows a warning; the exit code stays the event loop's.
    try {
        settings.Save();
    } catch (const std::exception &e) {
        MessageBox::Warning(nullptr, QString::fromUtf8(e.what()));
    }
    return exitCode;
}
