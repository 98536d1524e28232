/*
 * Runs one script from the command line and prints each changed field. It parses the arguments,
 * finds the script and its catalogue entry, and optionally opens a catalog and loads a movie's
 * current values before running the script host. TConsoleDialogs routes dialog messages to the
 * error stream, and picks are answered with the --pick number. The exit code is 2 for bad
 * arguments or setup, 1 for a failed load, catalog error or run, and 0 otherwise.
 */
#include "scripts/ScriptCommand.h"

#include "catalog/DataModule.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieStore.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace scripts {

namespace {

// Messages go to the error stream instead of windows.
class TConsoleDialogs : public TAutoDialogs
{
public:
    explicit TConsoleDialogs(QTextStream &err)
        : m_err(err)
    {
    }
    // Prints the message, then leaves the answer to the base class.
    int MessageDlg(const QString &text, int type, quint32 buttons) override
    {
        m_err << text << Qt::endl;
        return TAutoDialogs::MessageDlg(text, type, buttons);
    }
    void Warning(const QString &text) override { m_err << text << Qt::endl; }

private:
    QTextStream &m_err;
};

} // namespace

int RunScriptCommand(const QStringList &args, const QString &appFolder, QTextStream &out, QTextStream &err)
{
    QString script, title, catalogPath;
    qint64 movieId = 0;
    int pick = 1;
    bool check = false;
    // The first argument not starting with "--" is the script; any further such argument is
    // rejected as unknown.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Consumes the next argument. When none is left it gives an empty string, so a trailing
        // "--pick" gives 0 and then the usage message.
        auto value = [&]() -> QString {
            return i + 1 < args.size() ? args.at(++i) : QString();
        };
        if (a == u"--title")
            title = value();
        else if (a == u"--catalog")
            catalogPath = value();
        else if (a == u"--movie")
            movieId = value().toLongLong();
        else if (a == u"--pick")
            pick = value().toInt();
        else if (a == u"--check")
            check = true;
        else if (script.isEmpty() && !a.startsWith(u"--"))
            script = a;
        else {
            err << "Unknown argument: " << a << Qt::endl;
            return 2;
        }
    }
    const QString scriptsFolder = QDir(appFolder).filePath(QStringLiteral("Scripts")) + u'/';
    // A relative name that does not exist from the current folder is looked up in the Scripts
    // folder.
    if (!script.isEmpty() && !QFileInfo(script).isAbsolute() && !QFileInfo::exists(script))
        script = scriptsFolder + script;
    if (script.isEmpty() || !QFileInfo(script).isFile() || pick < 1 ||
        (!check && title.isEmpty() && catalogPath.isEmpty())) {
        err << "Usage: script SCRIPT --title TEXT [--catalog FILE --movie ID] [--pick N] [--check]"
            << Qt::endl;
        return 2;
    }
    // The catalogue stays in memory: a command-line run changes no user choice.
    auto list = TScriptList::ForFile(QDir(appFolder).filePath(QStringLiteral("Scripts.ini")), script);
    // Only a file that yields exactly one script entry is run.
    TScriptInfo *info = list->Count() == 1 ? list->At(0) : nullptr;
    if (!info)
        return 2;
    TConsoleDialogs dialogs(err);
    dialogs.PickItem = pick;
    Tclass_PScript host(&dialogs, 2);
    TScriptPlaces places;
    places.ScriptsFolder = QFileInfo(script).absolutePath() + u'/';
    catalog::TMM mm;
    try {
        if (!catalogPath.isEmpty()) {
            mm.OpenCatalog(catalogPath, false, true);
            places.CatalogFile = catalogPath;
            places.PicturesFolder = QFileInfo(catalogPath).absolutePath() + QStringLiteral("/Pictures/");
            places.ThumbnailsFolder = QFileInfo(catalogPath).absolutePath() + QStringLiteral("/Thumbnails/");
            // With a movie id, the movie's stored values become the old values the script sees,
            // except the picture.
            if (movieId > 0) {
                if (!mm.QArchive.Locate(QStringLiteral("ARCHIVEID"), movieId)) {
                    err << "No movie " << movieId << " in " << catalogPath << Qt::endl;
                    return 2;
                }
                catalog::TMovie movie;
                catalog::LoadMovieFromArchive(mm, movie);
                for (int id : ModifiableFields())
                    if (id != catalog::fPicture)
                        host.Results().OldValues.SetField(id, movie.Field(id));
            }
            host.SetCatalog(&mm, movieId);
        }
    } catch (const std::exception &e) {
        err << e.what() << Qt::endl;
        return 1;
    }
    // Set after the catalog values, so --title overrides the stored original title.
    if (!title.isEmpty())
        host.Results().OldValues.SetField(catalog::fOriginal_Title, title);
    host.SetPlaces(places);
    if (!host.Load(info))
        return 1;
    // --check stops after a successful load, without running the script.
    if (check)
        return 0;
    if (!host.Run(false))
        return 1;
    const TScriptResults &results = host.Results();
    for (int id : results.Changed.ids()) {
        QString value = id == catalog::fPicture
            ? QStringLiteral("%1 bytes %2").arg(results.PictureBytes.size()).arg(results.PictureSuffix)
            : results.NewValues.Field(id);
        // Line breaks are written as "\n", so each field takes one output line: constant, tab,
        // value. The picture is shown as its byte count and suffix.
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n"));
        out << catalog::fieldInfo(id).scriptConstant << '\t' << value << Qt::endl;
    }
    // The host's failure message is printed only when nothing changed, and the exit code stays 0.
    if (results.Changed.count() == 0 && !host.LastFailure().isEmpty())
        err << host.LastFailure() << Qt::endl;
    return 0;
}

} // namespace scripts
