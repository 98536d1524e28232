#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace catalog {
class SqlConnection;
}

namespace scripts {

class Tclass_PScript;

// The script that reads the chart, and the list file it writes (both in
// the Scripts folder).
inline constexpr const char *kTop250Script = "ImdbTop250.rops";
inline constexpr const char *kTop250ListFile = "Imdb250List.txt";
// The list file is read up to this size.
inline constexpr qint64 kTop250MaxBytes = 1024 * 1024;
// The chart's path on the service's site.
inline constexpr const char *kTop250ChartPath = "/chart/top";

// The chart address on a site ("https://www.imdb.com" gives
// "https://www.imdb.com/chart/top").
QString Top250ChartAddress(const QString &site);

// One line of the list: its tab-separated parts ("No", "Rating", "Title",
// "Votes", address, and whatever follows) and the catalog movie it matched.
struct TTop250Row
{
    QStringList Columns;
    qint64 ArchiveId = 0; // 0: not in the catalog
    bool Found() const { return ArchiveId > 0; }
    QString Column(int index) const { return index < Columns.size() ? Columns.at(index) : QString(); }
    // The film's web address when it is http or https; empty otherwise.
    QString Address() const;
};

struct TTop250List
{
    std::vector<TTop250Row> Rows;
    int Found = 0; // rows matched in the catalog
    bool Truncated = false; // the file was longer than kTop250MaxBytes
    bool Stopped = false; // keepGoing said stop
};

// The lines of a list file: UTF-8 (or Latin-1 when it is not valid UTF-8),
// lines ending in CR LF, LF or CR; blank lines left out; control characters
// other than tabs removed.
QStringList Top250Lines(const QByteArray &bytes);
// A row from one line: split at every tab, nothing trimmed.
TTop250Row Top250Row(const QString &line);
// The title to look for: cut at its first "(" (a year in parentheses), blanks
// trimmed at both ends.
QString Top250MatchTitle(const QString &title);

// Reads the list file (at most kTop250MaxBytes; a missing file gives no
// rows) and matches each row with three or more parts against the catalog's
// original titles, ignoring letter case. A row remembers the first matching
// movie (lowest ARCHIVEID); two movies of one title count once. `keepGoing`
// is asked after each line: false stops the reading (the rows so far stay).
TTop250List ReadTop250List(const QString &path, catalog::SqlConnection *catalog,
                           const std::function<bool()> &keepGoing = {});
// The matching alone, for rows read already.
int MatchTop250Rows(std::vector<TTop250Row> &rows, catalog::SqlConnection &catalog);

// Runs the chart script of the Scripts folder (scriptsFolder ends with a
// separator) with the chart address as its old Website value and no
// results window. Missing: the script file does not exist (`error` holds
// the message to show); Failed: it did not compile or run (the host has
// reported it).
enum class Top250Run { Done, Missing, Failed };
Top250Run RunTop250Script(Tclass_PScript &host, const QString &cataloguePath, const QString &scriptsFolder,
                          const QString &chartAddress, QString *error = nullptr);

// " Your list found (%d / %d) in IMDB Top 250 films   >   Last Update : %s ", translated.
QString Top250StatusText(int found, const QString &lastUpdate);

} // namespace scripts
