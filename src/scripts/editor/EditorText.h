#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Text helpers of the script editor that need no window.

namespace scripts::editor {

// Lines [first, last] (0-based, inclusive) get "//" in front.
QStringList CommentLines(QStringList lines, int first, int last);
// Lines [first, last] whose text, ignoring leading blanks, starts with "//"
// lose their first "//"; other lines stay as they are.
QStringList UncommentLines(QStringList lines, int first, int last);

// The position written in a compiler or run message: the row before and the
// column after the ":" between the first "(" and the ")" that follow in this
// order ("[Error] (12:5): ..." gives 12 and 5). False (and row 1, column 1)
// when the text holds no such position.
struct TextPosition
{
    int Row = 1;
    int Col = 1;
    friend bool operator==(const TextPosition &, const TextPosition &) = default;
};
bool MessagePosition(const QString &message, TextPosition &position);

// Header links open only web and mail addresses.
bool IsOpenableLink(const QUrl &url);

// The source of "New".
QString NewScriptSource();

// The two kinds of script the editor works on.
enum class ScriptKind { Information, Import };
QString ScriptExtension(ScriptKind kind); // "rops" or "imps"
// The file dialog filter ("Text|*.txt;;All Files (*)" in Qt's form).
QString ScriptFileFilter(ScriptKind kind);

// LangFilterExcl: the unticked languages joined by "|".
QStringList ParseLanguageFilter(const QString &stored);
QString FormatLanguageFilter(const QStringList &excluded);

// The line ends of the editor become CR LF, as in the header above them.
QString WithCrLf(const QString &text);
// CR LF and lone CR become LF (how the editor keeps its text).
QString WithLf(const QString &text);

// Whether bytes read from a file look like text: no NUL bytes and valid UTF-8
// or an 8-bit text (decoded as Latin-1 then).
bool DecodeScriptText(const QByteArray &bytes, QString &text);

} // namespace scripts::editor
