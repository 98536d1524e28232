/*
 * Shared setup for the export and import tests. ExportCatalog derives from CatalogFiles and opens
 * a fresh catalog in its session when constructed. Tests then store movies from field-id maps with
 * optional discs, build an ExportSource over chosen ids, and read back files from the fixture's
 * own temporary output folder. trickyValues lists named strings that each writer is fed. They hold
 * delimiters, quotes, line breaks, non-ASCII text, formula-like and SQL-like text, and an empty
 * value.
 */
#pragma once

#include "catalog/CatalogFixture.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldIds.h"
#include "exchange/ExportRun.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace exchangetest {

// A small catalog open in a session, with movies added by field id, and an
// output folder of its own.
class ExportCatalog : public catalogtest::CatalogFiles
{
public:
    // The body runs after the base and the session and output members are built, so every test
    // starts with the catalog already open.
    ExportCatalog() { session.open(newCatalog()); }

    // Each map entry is set on one new TMovie, and each disc name adds one disc in list order. The
    // movie is then saved with every save part, and the id saveMovie returns is passed back.
    qint64 add(const QMap<int, QString> &fields, const QStringList &discs = {})
    {
        catalog::TMovie movie;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            movie.SetField(it.key(), it.value());
        for (const QString &disc : discs)
            movie.AddDisc()->DISCNAME = disc;
        return session.saveMovie(movie, catalog::MovieSaveParts::all());
    }
    qint64 addTitle(const QString &title) { return add({ { catalog::fOriginal_Title, title } }); }

    exchange::ExportSource source(const QList<qint64> &ids)
    {
        // The third member is left empty. The C locale makes locale-dependent formatting in the
        // exports the same on every machine.
        return exchange::ExportSource { session, ids, {}, QLocale::c() };
    }

    QString out(const QString &name) const { return output.file(name); }
    static QString read(const QString &path)
    {
        QFile f(path);
        // An unreadable file reads as a marker text rather than as empty, so a missing output
        // never matches an expected empty result.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    // Hidden files are listed too, so tests comparing the exact file list also see any dot-file
    // left in the output.
    QStringList outputFiles() const { return QDir(output.path()).entryList(QDir::Files | QDir::Hidden); }

    catalog::CatalogSession session;
    testsupport::TempDir output;
};

// Values that break naive writers: each is exported and must come back whole.
struct TrickyValue
{
    const char *name;
    QString value;
};

inline QList<TrickyValue> trickyValues()
{
    return {
        { "plain", QStringLiteral("Metropolis") },
        { "delimiter", QStringLiteral("Fire; Walk; With Me") },
        { "comma", QStringLiteral("Crouching Tiger, Hidden Dragon") },
        { "double quotes", QStringLiteral("The \"Big\" Sleep") },
        { "single quote", QStringLiteral("Schindler's List") },
        { "crlf", QStringLiteral("line one\r\nline two") },
        { "lone lf", QStringLiteral("first\nsecond") },
        { "non-ascii", QStringLiteral("Die Blechtrommel – Ödön, 東京物語") },
        { "formula", QStringLiteral("=HYPERLINK(\"http://x\")") },
        { "sql injection", QStringLiteral("x'); DROP TABLE Movies; --") },
        { "backslash end", QStringLiteral("C:\\films\\") },
        { "empty", QString() },
    };
}

} // namespace exchangetest
