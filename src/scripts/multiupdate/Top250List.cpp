/*
 * Reads the tab-separated top-250 list file that the chart script writes, matches its rows to
 * catalog movies by original title, and runs that script. ReadTop250List reads raw bytes up to the
 * size cap and splits them into lines with Top250Lines. It turns each line into a TTop250Row and,
 * unless told to stop, passes the rows to MatchTop250Rows, which reads the catalog's titles with a
 * single query. RunTop250Script hands the chart address to the script as its old Website value,
 * and Top250StatusText formats the match count for display.
 */
#include "scripts/multiupdate/Top250List.h"

#include "catalog/SqliteDb.h"
#include "catalog/TextCollation.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"
#include "scripts/ScriptResults.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace scripts {

QString Top250ChartAddress(const QString &site)
{
    QString base = site.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("https://www.imdb.com");
    return base + QLatin1String(kTop250ChartPath);
}

QString TTop250Row::Address() const
{
    const QString address = Column(4).trimmed();
    return IsWebAddress(address) ? address : QString();
}

QStringList Top250Lines(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The stateless decoder reports invalid UTF-8 through hasError. The whole buffer is then
    // decoded as Latin-1 instead, which accepts any byte.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines;
    QString line;
    const auto flush = [&] {
        if (!line.trimmed().isEmpty())
            lines << line;
        line.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // A CR followed directly by LF counts as one break, so the LF is skipped. A lone CR
            // also ends a line, so "a\r\nb\rc" gives "a", "b", "c".
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            flush();
        } else if (c == u'\n') {
            flush();
        } else if (c == u'\t' || c >= QChar(0x20)) {
            line += c;
        }
    }
    // Flushes the last line, which may have no line break after it.
    flush();
    return lines;
}

TTop250Row Top250Row(const QString &line)
{
    TTop250Row row;
    row.Columns = line.split(u'\t');
    return row;
}

QString Top250MatchTitle(const QString &title)
{
    const qsizetype cut = title.indexOf(u'(');
    return (cut >= 0 ? title.left(cut) : title).trimmed();
}

int MatchTop250Rows(std::vector<TTop250Row> &rows, catalog::SqlConnection &catalog)
{
    // One pass over the catalog's titles instead of one query per row: the
    // folded titles wanted, and their lengths to skip most rows unfolded.
    QHash<QString, qint64> wanted;
    QSet<qsizetype> lengths;
    for (TTop250Row &row : rows) {
        row.ArchiveId = 0;
        // A row with fewer than three columns has no title column and stays at ArchiveId 0.
        if (row.Columns.size() < 3)
            continue;
        const QString title = Top250MatchTitle(row.Columns.at(2));
        if (title.isEmpty())
            continue;
        // The value 0 means "not matched yet". Rows with the same folded title share one entry.
        wanted.insert(catalog::foldCase(title), 0);
        lengths.insert(title.size());
    }
    if (wanted.isEmpty())
        return 0;
    try {
        catalog::SqlStatement st = catalog.prepare(
            QStringLiteral("SELECT ARCHIVEID, ORIGINAL_TITLE FROM ARCHIVE ORDER BY ARCHIVEID"));
        while (st.step()) {
            if (st.isNull(1))
                continue;
            const QString title = st.text(1);
            // A catalog title whose length equals no wanted title's length is skipped without
            // being folded.
            if (!lengths.contains(title.size()))
                continue;
            auto it = wanted.find(catalog::foldCase(title));
            // Only the first hit sets the id. Because the query runs in ARCHIVEID order, the
            // lowest id wins.
            if (it != wanted.end() && it.value() == 0)
                it.value() = st.int64(0);
        }
    } catch (const std::exception &) {
        // A catalog that cannot be read leaves every row unmatched.
        return 0;
    }
    int found = 0;
    for (TTop250Row &row : rows) {
        if (row.Columns.size() < 3)
            continue;
        // Each row looks up its own folded title again, so several rows with one title all receive
        // the same id.
        row.ArchiveId = wanted.value(catalog::foldCase(Top250MatchTitle(row.Columns.at(2))), 0);
        found += row.Found() ? 1 : 0;
    }
    return found;
}

TTop250List ReadTop250List(const QString &path, catalog::SqlConnection *catalog,
                           const std::function<bool()> &keepGoing)
{
    TTop250List list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    const QByteArray bytes = file.read(kTop250MaxBytes);
    // Truncated is set when bytes remain past the cap. The cut may fall inside a line, and that
    // partial line still becomes a row.
    list.Truncated = !file.atEnd();
    const QStringList lines = Top250Lines(bytes);
    list.Rows.reserve(size_t(lines.size()));
    for (const QString &line : lines) {
        list.Rows.push_back(Top250Row(line));
        // keepGoing is asked after the row is pushed, so the row read just before stopping is
        // kept.
        if (keepGoing && !keepGoing()) {
            list.Stopped = true;
            break;
        }
    }
    // Matching is skipped after a stop or without an open catalog, so Found then stays 0.
    if (catalog && catalog->isOpen() && !list.Stopped)
        list.Found = MatchTop250Rows(list.Rows, *catalog);
    return list;
}

Top250Run RunTop250Script(Tclass_PScript &host, const QString &cataloguePath, const QString &scriptsFolder,
                          const QString &chartAddress, QString *error)
{
    const QString path = scriptsFolder + QLatin1String(kTop250Script);
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = Tr("Filename not found!!\r\n\r\n\"%1\"").arg(QDir::toNativeSeparators(path));
        return Top250Run::Missing;
    }
    const auto list = TScriptList::ForFile(cataloguePath, path);
    // The file must exist and must also be accepted by the script list; either failure reports the
    // same missing-file message.
    TScriptInfo *info = list ? list->Find(path) : nullptr;
    if (!info) {
        if (error)
            *error = Tr("Filename not found!!\r\n\r\n\"%1\"").arg(QDir::toNativeSeparators(path));
        return Top250Run::Missing;
    }
    // OldValues is cleared first, so Website is the only old value the script sees.
    host.Results().OldValues.Clear();
    host.Results().OldValues.SetField(catalog::fWebsite, chartAddress);
    if (!host.Load(info) || !host.Run(false))
        return Top250Run::Failed;
    return Top250Run::Done;
}

QString Top250StatusText(int found, const QString &lastUpdate)
{
    // The total is always written as 250, whatever number of rows the list holds.
    return u' ' +
        Tr("Your list found (%1 / %2) in IMDB Top 250 films   >   Last Update : %3")
            .arg(found)
            .arg(250)
            .arg(lastUpdate) +
        u' ';
}

} // namespace scripts
