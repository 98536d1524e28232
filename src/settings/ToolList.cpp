/*
 * Keeps lists of external tools in XML, supplies default tools from the desktop's file
 * associations, and starts tools without a shell. For a main tool, the parameter text is split
 * into Argument records. The movie placeholders are expanded first, then the first $HTTPENCODE
 * group, and the texts go to StartTool. A player tool only substitutes the video path. StartTool
 * treats "Explorer.exe" as a request to open a folder. Any other program is looked up and started
 * with its own folder as the working folder when that folder exists.
 */
#include "settings/ToolList.h"

#include "settings/Associations.h"
#include "settings/CommandLine.h"
#include "settings/SettingsBase.h"
#include "settings/ShellHelpers.h"
#include "settings/TextHelpers.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <strings.h>

namespace {

constexpr const char *kToolElement = "Tools";

// An argument during expansion: its text and, per character, whether it came
// from a value (values are never searched for placeholders again).
struct Argument
{
    QString text;
    // Always the same length as text, one flag per character; the constructor, replace and append
    // all keep this.
    QList<bool> fromValue;

    explicit Argument(const QString &t)
        : text(t)
        , fromValue(t.size(), false)
    {
    }

    // The first occurrence at or after `from` made of the user's text only.
    qsizetype find(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const
    {
        // Each match is checked character by character. A match that overlaps any value character
        // is skipped, and the search resumes one position further. So "$APPPATH" inside an
        // inserted movie title is never found.
        for (qsizetype i = text.indexOf(needle, from, cs); i >= 0; i = text.indexOf(needle, i + 1, cs)) {
            bool own = true;
            for (qsizetype k = i; k < i + needle.size() && own; ++k)
                own = !fromValue.at(k);
            if (own)
                return i;
        }
        return -1;
    }

    void replace(qsizetype pos, qsizetype length, const QString &value)
    {
        text.replace(pos, length, value);
        // The replaced characters' flags are dropped and the value's characters are flagged true,
        // so find never matches inside the value.
        fromValue.remove(pos, length);
        fromValue.insert(pos, value.size(), true);
    }

    void append(const Argument &other)
    {
        text += QLatin1Char(' ') + other.text;
        // The joining blank counts as the user's text.
        fromValue.append(false);
        fromValue.append(other.fromValue);
    }
};

void expandPlaceholders(QList<Argument> &args, const ToolValueFn &values)
{
    for (const QString &placeholder : ToolPlaceholders()) {
        // A placeholder is expanded only when some argument holds it in capitals outside any
        // value, so a lone "$apppath" stays as written.
        const bool asWritten = std::any_of(args.cbegin(), args.cend(), [&](const Argument &a) {
            return a.find(placeholder, 0, Qt::CaseSensitive) >= 0;
        });
        if (!asWritten)
            continue;
        for (Argument &a : args) {
            // Once triggered, the first occurrence in any case is replaced, even in an earlier
            // argument. With the arguments "$apppath" and "$APPPATH", the first is replaced and
            // the second stays.
            const qsizetype pos = a.find(placeholder, 0, Qt::CaseInsensitive);
            if (pos >= 0) {
                // Without a value function, each triggered placeholder becomes empty.
                a.replace(pos, placeholder.size(), values ? values(placeholder) : QString());
                // Only one occurrence per placeholder in the whole argument list is replaced.
                break;
            }
        }
    }
}

void expandHttpEncode(QList<Argument> &args)
{
    const QString open = QLatin1String(kHttpEncodeOpen);
    const QString close = QLatin1String(kHttpEncodeClose);
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Only the user's text is searched, so a "$HTTPENCODE<(" inside a movie title is ignored.
        // A title expanded inside a group is part of what gets encoded.
        const qsizetype start = args[i].find(open, 0, Qt::CaseSensitive);
        if (start < 0)
            continue;
        qsizetype j = i;
        qsizetype end = args[i].find(close, start + open.size(), Qt::CaseSensitive);
        // The close is searched from the start of each following argument until one of them holds
        // it.
        while (end < 0 && ++j < args.size())
            end = args[j].find(close, 0, Qt::CaseSensitive);
        if (end < 0)
            return; // no ")>": the group stays as written
        if (j > i) {
            // The group's blanks split it: its arguments become one again.
            qsizetype offset = 0;
            for (qsizetype k = i; k < j; ++k)
                offset += args[k].text.size() + 1;
            // end was counted within argument j; adding each earlier argument's length plus one
            // for the joining blank makes it count within the merged text. Example:
            // "a$HTTPENCODE<(x" and "y)>" merge into "a$HTTPENCODE<(x y)>", and end 1 becomes 1 +
            // 15 + 1 = 17.
            end += offset;
            for (qsizetype k = i + 1; k <= j; ++k)
                args[i].append(args[k]);
            args.remove(i + 1, j - i);
        }
        Argument &a = args[i];
        // For "q=$HTTPENCODE<(Alien 3)>", inner is "Alien 3". The whole group, through the end of
        // ")>", becomes "Alien+3", which gives "q=Alien+3".
        const QString inner = a.text.mid(start + open.size(), end - start - open.size());
        a.replace(start, end + close.size() - start, UrlEncode(inner));
        return; // only the first group
    }
}

QString joinArguments(const QStringList &arguments)
{
    // A folder path that was split at its blanks is put back together with single blanks.
    return arguments.join(QLatin1Char(' ')).trimmed();
}

ToolStart openFolder(const QStringList &arguments)
{
    const QString target = joinArguments(arguments);
    const QFileInfo info(target);
    // Only an existing absolute path is accepted; for a file, its containing folder is opened.
    if (target.isEmpty() || !info.isAbsolute() || !info.exists())
        return { false, Tr("The folder \"%1\" does not exist.").arg(target) };
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!OpenDocument(folder))
        return { false, Tr("The folder \"%1\" could not be opened.").arg(folder) };
    return { true, {} };
}

// The program as it will be started; empty when it cannot be found.
QString locateProgram(const QString &program)
{
    // A name with a slash is checked as a path to an executable file; a bare name is searched on
    // PATH.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

bool IsExplorerProgram(const QString &program)
{
    return program.trimmed().compare(QLatin1String("EXPLORER.EXE"), Qt::CaseInsensitive) == 0;
}

const QStringList &ToolPlaceholders()
{
    static const QStringList list { QStringLiteral("$ORIGINAL_TITLE"), QStringLiteral("$TRANSLATED_TITLE"),
                                    QStringLiteral("$DATABASEPATH"),   QStringLiteral("$PICTUREPATH"),
                                    QStringLiteral("$APPPATH"),        QStringLiteral("$THUMBNAILPATH") };
    return list;
}

ToolDesktop ToolDesktop::fromSystem()
{
    ToolDesktop d;
    d.htmlCommand = AssociatedCommand(QStringLiteral(".html"));
    // The first video extension with an associated command is used. When none has one,
    // videoCommand stays empty and the player default falls back to xdg-open.
    for (const char *ext : { ".avi", ".mkv", ".mp4" }) {
        d.videoCommand = AssociatedCommand(QString::fromLatin1(ext));
        if (!d.videoCommand.isEmpty())
            break;
    }
    d.downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return d;
}

QString ToolDesktop::programOf(const QString &execLine, const QString &fallback)
{
    // Arguments starting with "%" are Exec field codes such as %U and are skipped.
    for (const QString &arg : SplitCommandLine(execLine)) {
        if (!arg.startsWith(QLatin1Char('%')))
            return arg;
    }
    return fallback;
}

TRecordList DefaultTools(ToolKind kind, const ToolDesktop &desktop)
{
    const QString xdgOpen = QStringLiteral("xdg-open");
    if (kind == ToolKind::Player) {
        return { { QStringLiteral("Default Player"), ToolDesktop::programOf(desktop.videoCommand, xdgOpen),
                   QStringLiteral("\"$CURRENTVIDEOPATH\"") } };
    }
    const QString explorer = QStringLiteral("Explorer.exe");
    const QString browser = ToolDesktop::programOf(desktop.htmlCommand, xdgOpen);
    const QString title = QStringLiteral("$HTTPENCODE<($ORIGINAL_TITLE)>");
    // The parameter texts are stored unexpanded, so $APPPATH and the title group are expanded only
    // when a tool runs. The download folder is fixed now and quoted, so its blanks do not split it
    // when the text is split.
    return {
        { QStringLiteral("Orvikmc Directory"), explorer, QStringLiteral("$APPPATH") },
        { QStringLiteral("My Downloads"), explorer,
          QLatin1Char('"') + QDir::toNativeSeparators(desktop.downloadFolder) + QLatin1Char('"') },
        { QStringLiteral("Google Search"), browser,
          QStringLiteral("http://www.google.com/search?q=") + title },
        { QStringLiteral("CDcovers [DVD]"), browser,
          QStringLiteral("http://www.cdcovers.cc/search/dvd/") + title },
        { QStringLiteral("Impawards"), browser,
          QStringLiteral("http://www.google.com/custom?domains=www.impawards.com&q=") + title +
              QStringLiteral("&btnG=Search&sitesearch=www.impawards.com") },
        { QStringLiteral("DVD Empire"), browser,
          QStringLiteral("http://www.dvdempire.com/Exec/v5_search_item.asp?string=") + title },
    };
}

void LoadToolList(ToolKind kind, TRecordList &list, pugi::xml_node element, const ToolDesktop &desktop)
{
    const pugi::xml_node first =
        element.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    // Only the first element child decides. Any other name puts in the defaults and ignores any
    // "Tools" children that follow. An element with no element child gives an empty list, not the
    // defaults.
    if (first && ::strcasecmp(first.name(), kToolElement) != 0) {
        list.append(DefaultTools(kind, desktop));
        return;
    }
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        // Other nodes and other names between tools are skipped; names are compared without regard
        // to case.
        if (child.type() != pugi::node_element || ::strcasecmp(child.name(), kToolElement) != 0)
            continue;
        const auto text = [&child](const char *name) {
            return QString::fromUtf8(FindAttributeNoCase(child, name).value());
        };
        TTool tool { text("Title"), text("Path"), text("Parameters") };
        // Tools without a title are dropped.
        if (!tool.Title.isEmpty())
            list.append(tool);
    }
}

void LoadToolList(ToolKind kind, TRecordList &list, pugi::xml_node element)
{
    // The desktop is asked only when the defaults are needed.
    const pugi::xml_node first =
        element.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    // The same test as in the other overload, made here so that fromSystem, which queries the
    // associations, runs only when defaults will be added.
    const bool defaults = first && ::strcasecmp(first.name(), kToolElement) != 0;
    LoadToolList(kind, list, element, defaults ? ToolDesktop::fromSystem() : ToolDesktop());
}

void SaveToolList(const TRecordList &list, pugi::xml_node element)
{
    if (!element)
        return;
    // Every child is removed, including comments and text nodes, before the tools are written.
    while (pugi::xml_node child = element.first_child())
        element.remove_child(child);
    for (const TTool &tool : list) {
        pugi::xml_node child = element.append_child(kToolElement);
        child.append_attribute("Title").set_value(tool.Title.toUtf8().constData());
        child.append_attribute("Path").set_value(tool.Path.toUtf8().constData());
        child.append_attribute("Parameters").set_value(tool.Parameters.toUtf8().constData());
    }
}

QStringList ExpandToolArguments(const QString &parameters, const ToolValueFn &values)
{
    QList<Argument> args;
    for (const QString &s : SplitCommandLine(parameters))
        args.append(Argument(s));
    // The order matters: placeholders come first so that their values can be URL-encoded inside a
    // group.
    expandPlaceholders(args, values);
    expandHttpEncode(args);
    QStringList result;
    for (const Argument &a : args)
        result << a.text;
    return result;
}

QStringList PlayerToolArguments(const QString &parameters, const QString &videoPath)
{
    QStringList args = SplitCommandLine(parameters);
    for (QString &a : args)
        a.replace(QLatin1String(kVideoPathPlaceholder), videoPath, Qt::CaseInsensitive);
    return args;
}

QString ToolFolder(const QString &program)
{
    // Both separators count: "C:\Tools\app.exe" gives "C:\Tools\" and "/opt/app/run" gives
    // "/opt/app/". A bare name gives an empty folder.
    const qsizetype slash =
        std::max(program.lastIndexOf(QLatin1Char('/')), program.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : program.left(slash + 1);
}

ToolStart StartTool(const QString &program, const QStringList &arguments)
{
    // Gives started false with an empty message, meaning nothing was tried.
    if (program.trimmed().isEmpty())
        return {};
    if (IsExplorerProgram(program))
        return openFolder(arguments);
    const QString found = locateProgram(program);
    if (found.isEmpty())
        return { false, Tr("The program \"%1\" was not found.").arg(program) };
    QString folder = ToolFolder(program);
    // A folder that is not an existing directory is cleared, so an empty folder is passed on.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder.clear();
    QString error;
    if (!StartProgram(program, arguments, folder, &error))
        return { false, Tr("The program \"%1\" could not be started: %2").arg(program, error) };
    return { true, {} };
}

ToolStart RunTool(const TTool &tool, const ToolValueFn &values)
{
    // An empty path returns before any arguments are expanded.
    if (tool.Path.trimmed().isEmpty())
        return {};
    return StartTool(tool.Path, ExpandToolArguments(tool.Parameters, values));
}

ToolStart RunPlayerTool(const TTool &tool, const QString &videoPath)
{
    if (tool.Path.trimmed().isEmpty())
        return {};
    return StartTool(tool.Path, PlayerToolArguments(tool.Parameters, videoPath));
}
