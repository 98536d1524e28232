#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTextStream;

namespace catalog {
class CatalogSession;
}

namespace exchange {

// Every movie of the open catalog by ARCHIVEID.
QList<qint64> AllMovieIds(catalog::CatalogSession &session);

// "1,2,3" as numbers; EExportError naming the first bad entry.
QList<qint64> ParseIdList(const QString &text);
QList<int> ParseFieldList(const QString &text);

// A command's words: the plain ones in order, and "--name value" pairs.
// EExportError for an option without its value or one not in `known`.
struct CommandWords
{
    QStringList positional;
    QList<QPair<QString, QString>> options; // in the order given
};
CommandWords SplitCommandWords(const QStringList &args, const QStringList &known);

// The command line's "export CATALOG OUT --format csv|html|sql|xlsx [--template T]
// [--ids 1,2,3] [--fields 1,2,...]": the movies in the order given (all by
// id without --ids), all exchange fields without --fields; CSV with column
// titles, numbers and dates in the C locale. Prints the number of movies
// written; 1 with a message on `err` on any failure (an old file stays).
int runExportCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace exchange
