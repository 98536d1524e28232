/*
 * Runs a multi update from the command line. It reads CATALOG, SCRIPT and the options, and looks
 * the script up in the program's Scripts folder when the path does not exist as given. It opens
 * the catalog for writing and drives a TMultiUpdate whose script messages go to the error stream.
 * Each finished movie prints one tab-separated line to out (id, outcome word, title, reason), and
 * an "Updated n / total" line closes the run. The exit code is 0 for a completed walk, 2 for bad
 * usage and 1 for every other ending.
 */
#include "scripts/multiupdate/MultiUpdateCommand.h"

#include "catalog/CatalogSession.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptList.h"
#include "scripts/multiupdate/MultiUpdate.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace scripts {

namespace {

// Fixed lower-case words for machine-readable output, not translated like OutcomeText.
const char *outcomeWord(MovieOutcome outcome)
{
    switch (outcome) {
    case MovieOutcome::Updated:
        return "updated";
    case MovieOutcome::NotUpdated:
        return "not-updated";
    case MovieOutcome::Failed:
        return "failed";
    case MovieOutcome::Gone:
        return "gone";
    case MovieOutcome::Cancelled:
        return "canceled";
    }
    return "";
}

// Script messages go to the error stream instead of windows.
class TConsoleDialogs : public TAutoDialogs
{
public:
    explicit TConsoleDialogs(QTextStream &err)
        : m_err(err)
    {
    }
    // Echoes the message, then leaves the answer to the automatic dialogs.
    int MessageDlg(const QString &text, int type, quint32 buttons) override
    {
        m_err << text << Qt::endl;
        return TAutoDialogs::MessageDlg(text, type, buttons);
    }
    void Warning(const QString &text) override { m_err << text << Qt::endl; }

private:
    QTextStream &m_err;
};

// Tabs and line breaks become spaces so a title or reason cannot split the tab-separated line;
// simplified also squeezes runs of spaces.
QString oneLine(QString text)
{
    return text.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ').simplified();
}

} // namespace

int RunMultiUpdateCommand(const QStringList &args, const QString &appFolder, QTextStream &out,
                          QTextStream &err)
{
    QStringList positional;
    QString idList, exclude;
    bool byTitle = false, stopAtFailure = false, bad = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Takes the next argument as this option's value and skips past it; an option with nothing
        // after it makes the call bad.
        const auto value = [&]() -> QString {
            if (i + 1 < args.size())
                return args.at(++i);
            bad = true;
            return {};
        };
        if (a == u"--ids")
            idList = value();
        else if (a == u"--exclude")
            exclude = value();
        else if (a == u"--by-title")
            byTitle = true;
        else if (a == u"--stop-at-failure")
            stopAtFailure = true;
        else if (!a.startsWith(u"--"))
            positional << a;
        else
            bad = true;
    }
    QList<qint64> ids;
    for (const QString &part : idList.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        // A part that is not a number, or an id of 0 or less, is bad usage; "--ids 3,,7" gives 3
        // and 7 because empty parts are skipped.
        bad = bad || !ok || id <= 0;
        ids << id;
    }
    // The second positional argument is the script and the first is the catalog.
    QString script = positional.value(1);
    const QString scriptsFolder = QDir(appFolder).filePath(QStringLiteral("Scripts")) + u'/';
    // A relative name that does not exist from the current folder is looked up in the program's
    // Scripts folder.
    if (!script.isEmpty() && !QFileInfo(script).isAbsolute() && !QFileInfo::exists(script))
        script = scriptsFolder + script;
    if (bad || positional.size() != 2 || !QFileInfo(script).isFile()) {
        err << "Usage: multiupdate CATALOG SCRIPT [--ids 1,2,3] [--by-title] [--exclude NAMES] "
               "[--stop-at-failure]"
            << Qt::endl;
        return 2;
    }
    // The catalogue stays in memory: a command-line run changes no user choice.
    auto list = TScriptList::ForFile(QDir(appFolder).filePath(QStringLiteral("Scripts.ini")), script);
    // The file must yield exactly one script entry.
    TScriptInfo *info = list->Count() == 1 ? list->At(0) : nullptr;
    if (!info) {
        err << "The script cannot be read: " << script << Qt::endl;
        return 1;
    }
    catalog::CatalogSession session;
    try {
        session.open(positional.at(0));
        // A read-only catalog stops the command before any script runs.
        if (session.isReadOnly())
            throw std::runtime_error("The catalog is read-only.");
        // Without --ids, every movie in the catalog is walked in id order; an --ids value made
        // only of commas walks none.
        if (idList.isEmpty()) {
            catalog::SqlStatement st = session.dataModule().Connection().prepare(
                QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY ARCHIVEID"));
            while (st.step())
                ids << st.int64(0);
        }
    } catch (const std::exception &e) {
        err << e.what() << Qt::endl;
        return 1;
    }
    TConsoleDialogs dialogs(err);
    TMultiUpdate walk(session, &dialogs);
    TScriptPlaces places;
    // The scripts folder given to the host is the chosen script's own folder, not the program's.
    places.ScriptsFolder = QFileInfo(script).absolutePath() + u'/';
    places.CatalogFile = session.path();
    places.PicturesFolder = session.dataModule().PicturesFolder();
    places.ThumbnailsFolder = session.dataModule().ThumbnailsFolder();
    walk.Host().SetPlaces(places);

    TMultiUpdateSettings settings;
    settings.ByWebsite = !byTitle;
    settings.StopAtFirstFailure = stopAtFailure;
    const catalog::FieldSet excluded = ParseExcluded(exclude);
    // A field is ticked unless --exclude names it or the script's own settings exclude it.
    for (int id : ModifiableFields())
        if (!excluded.contains(id) && !info->Fields.Excluded.contains(id))
            settings.Ticked = settings.Ticked | catalog::FieldSet { id };
    // Each movie's line is printed as soon as it ends, so output streams during the walk.
    QObject::connect(&walk, &TMultiUpdate::movieDone, [&out](int, const TMultiUpdateMovie &movie) {
        out << movie.Id << '\t' << outcomeWord(movie.Outcome) << '\t' << oneLine(movie.Title) << '\t'
            << oneLine(movie.Reason) << Qt::endl;
    });
    const WalkEnd end = walk.Run(info, ids, settings);
    if (end == WalkEnd::CompileError) {
        err << walk.CompileError() << Qt::endl;
        return 1;
    }
    out << "Updated " << walk.UpdatedCount() << " / " << walk.Total() << Qt::endl;
    // Cancelled, Aborted and Stopped all exit with 1.
    return end == WalkEnd::Completed ? 0 : 1;
}

} // namespace scripts
