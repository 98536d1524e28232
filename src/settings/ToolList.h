#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

// External tools: the user's programs in the main window's Tools menu and
// the movie editor's Player menu. A tool is a title, a program (a path or a
// name looked up on PATH) and a parameter text with placeholders for values
// of the current movie. Starting a tool never goes through a shell: the
// parameter text is split into arguments first and the placeholders are
// expanded inside each argument, so a movie value stays one argument
// whatever it holds.

struct TTool
{
    QString Title;
    QString Path; // the program
    QString Parameters;

    bool operator==(const TTool &) const = default;
};

// An ordered list of tools, owned by the window whose menu shows them.
using TRecordList = QList<TTool>;

enum class ToolKind { Main, Player };

// The most tools a list takes through the tool options window (a longer list
// from a hand-edited file is still loaded and kept).
constexpr int kMaxTools = 20;

// "Explorer.exe" (any case) as a tool's program opens a folder in the
// desktop's file manager; stored lists use that name.
bool IsExplorerProgram(const QString &program);

// The placeholders of movie and program values, in the order they are
// expanded, and the player's video path.
const QStringList &ToolPlaceholders();
inline constexpr const char *kVideoPathPlaceholder = "$CURRENTVIDEOPATH";
inline constexpr const char *kHttpEncodeOpen = "$HTTPENCODE<(";
inline constexpr const char *kHttpEncodeClose = ")>";

// What the desktop offers the default tools: the Exec lines of the programs
// that open ".html" and video files, and the user's download folder.
struct ToolDesktop
{
    QString htmlCommand;
    QString videoCommand;
    QString downloadFolder;

    static ToolDesktop fromSystem();
    // The first argument of an Exec line, or `fallback` when it has none.
    static QString programOf(const QString &execLine, const QString &fallback);
};

// The tools put in for a list that was never stored.
TRecordList DefaultTools(ToolKind kind, const ToolDesktop &desktop);

// Fills `list` from the element: when its first child is not named "Tools",
// the default tools of the kind are appended and nothing else is read;
// otherwise each "Tools" child with a Title becomes a tool (missing Path and
// Parameters give empty texts). An element without children gives nothing.
void LoadToolList(ToolKind kind, TRecordList &list, pugi::xml_node element, const ToolDesktop &desktop);
void LoadToolList(ToolKind kind, TRecordList &list, pugi::xml_node element);
// Replaces the element's children by one "Tools" child per tool.
void SaveToolList(const TRecordList &list, pugi::xml_node element);

// The value of a placeholder ("$ORIGINAL_TITLE") for the current movie; the
// caller knows the movie and the folders.
using ToolValueFn = std::function<QString(const QString &placeholder)>;

// The arguments of a main tool: the parameter text split as command lines
// are, then in each argument the placeholders and the first
// "$HTTPENCODE<(...)>" group expanded. A placeholder is expanded when the
// text holds it as written (capitals), and only its first occurrence in any
// letter case; the group's text is URL-encoded. Values put in are never
// searched again. A group whose ")>" lies in a later argument takes the
// arguments in between into one, joined by blanks.
QStringList ExpandToolArguments(const QString &parameters, const ToolValueFn &values);
// The arguments of a player tool: the parameter text split, then every
// "$CURRENTVIDEOPATH" in any letter case replaced by the video's path.
QStringList PlayerToolArguments(const QString &parameters, const QString &videoPath);

// The working folder of a program: its path up to the last separator.
QString ToolFolder(const QString &program);

struct ToolStart
{
    bool started = false;
    QString message; // why not, for the user (empty when nothing was tried)
};

// Starts a tool's program with ready arguments, detached, in the program's
// folder. "Explorer.exe" opens the first argument (all arguments joined by
// blanks) when it names an existing folder, or the folder of an existing
// file; anything else is refused with a message.
ToolStart StartTool(const QString &program, const QStringList &arguments);
// A main tool with the values of the current movie.
ToolStart RunTool(const TTool &tool, const ToolValueFn &values);
// A player tool on a video file.
ToolStart RunPlayerTool(const TTool &tool, const QString &videoPath);
