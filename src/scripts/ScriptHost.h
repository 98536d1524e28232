#pragma once

#include "scripts/PickTree.h"
#include "scripts/ScriptResults.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DownloadClient;
class DownloadWaiter;
class QEventLoop;
struct DownloadLimits;
struct DownloadProxy;

namespace orvik::pascal {
class Engine;
}
namespace catalog {
class TDataSet;
class TMM;
} // namespace catalog

namespace scripts {

class TScriptDialogs;
class TScriptInfo;
struct TScriptCursors;

// The places a script may read: the Scripts folder and the open catalog's
// file and picture folders.
struct TScriptPlaces
{
    QString ScriptsFolder; // with a trailing separator
    QString CatalogFile; // empty when no catalog is open
    QString PicturesFolder;
    QString ThumbnailsFolder;
    // Whether a script may read the path (an existing file inside one of
    // the places, symbolic links resolved).
    bool MayRead(const QString &path) const;
    // An include file's full path inside the Scripts folder; empty when the
    // name is absolute, climbs out or resolves outside.
    QString IncludePath(const QString &name) const;
    // Whether a script may write the path: a ".txt" file directly in the
    // Scripts folder (not a symbolic link).
    bool MayWrite(const QString &path) const;
};

// The script host: compiles an information script, registers the functions
// scripts call, runs it on the calling thread while windows keep painting,
// fetches pages through its own HTTP client, and keeps the results record.
class Tclass_PScript : public QObject
{
    Q_OBJECT
public:
    // Run kinds: 2 a normal run from a script file, 4 the same in batch mode
    // (no "No movie found" box, failures kept for the caller's report).
    Tclass_PScript(TScriptDialogs *dialogs, int runKind = 2, QObject *parent = nullptr);
    ~Tclass_PScript() override;

    void SetPlaces(const TScriptPlaces &places) { m_places = places; }
    const TScriptPlaces &Places() const { return m_places; }
    // The open catalog (may be null) and the movie being edited: scripts read
    // them through read-only cursors of their own (ARCHIVE on that movie).
    void SetCatalog(catalog::TMM *catalog, qint64 movieId);
    // TADOQuery.PreConnect of import scripts: attaches a query to the import source.
    std::function<void(catalog::TDataSet *query)> PreConnect;
    // Import scripts write the catalog through the datasets (Append, Edit,
    // Post, Delete, ExecSQL, field values); the caller keeps the run in one
    // transaction. Information scripts read only.
    bool WritesCatalog = false;
    void SetProxy(const DownloadProxy &proxy);
    void SetLimits(const DownloadLimits &limits);
    DownloadClient *Client() const { return m_client; }
    // MovieList(Index, Value) of scripts: acts on the main window's list.
    std::function<void(int index, int value)> MovieListAction;
    // The application's title, for Application.Title.
    QString ApplicationTitle;
    // Maps every requested address before it is fetched (tests send the
    // shipped scripts' requests to a loopback server).
    std::function<QString(const QString &)> AddressRewriter;
    // Sleep(ms) waits at most this long (tests lower it).
    int MaxSleepMs = 60'000;

    bool Batch() const { return m_runKind == 4; }
    // Compiles the script's file (header stripped), or `source` when given.
    // False with the messages set; outside batch mode the first error shows.
    bool Load(TScriptInfo *script, const QString &source = {});
    // Runs the compiled script; with showResults the results window shows
    // when the script set fields. False on a run-time error or a stop.
    bool Run(bool showResults);
    // Cancel from any window: ends a request, a Sleep and the script.
    void Cancel();
    bool Running() const { return m_running; }
    bool Cancelled() const { return m_cancelled; }

    TScriptResults &Results() { return m_results; }
    const QStringList &Messages() const { return m_messages; }
    // The last error of Load or Run, or the last failed request's site and reason.
    const QString &LastError() const { return m_lastError; }
    const QString &LastFailure() const { return m_lastFailure; }
    bool SelectionSaved() const { return m_selectionSaved; }
    TScriptInfo *Script() const { return m_script; }
    QString ScriptTitle() const;
    orvik::pascal::Engine &Engine() { return *m_engine; }

    // The host functions (public for the tests and the command line).
    QString GetPage(const QString &address);
    QString PostPage(const QString &address, const QString &params);
    bool GetPicture(const QString &address);
    void Sleep(int ms);
    bool PickTreeExec(QString &address);
    bool PickListExec(const QString &welcome, QString &selected);
    TPickTree &PickTree() { return m_pickTree; }
    QStringList &PickListTexts() { return m_pickList; }
    void LinkAct(int index, QString &url, const QString &description);

Q_SIGNALS:
    void statusChanged(const QString &text);

private:
    void registerAll();
    void registerTexts();
    void registerFields();
    void registerRequests();
    void registerDialogs();
    void registerDatasets();
    void openCursors();
    void closeCursors();
    bool request(quint8 mode, const QString &address, const QString &postData, QByteArray &out, bool picture);
    void fail(const QString &text);
    void onTick();

    TScriptDialogs *m_dialogs;
    int m_runKind;
    std::unique_ptr<orvik::pascal::Engine> m_engine;
    DownloadClient *m_client;
    DownloadWaiter *m_waiter;
    TScriptPlaces m_places;
    TScriptInfo *m_script = nullptr;
    TScriptResults m_results;
    TPickTree m_pickTree;
    QStringList m_pickList;
    QStringList m_messages;
    QString m_lastError;
    QString m_lastFailure;
    bool m_showResults = false;
    bool m_selectionSaved = false;
    bool m_running = false;
    bool m_cancelled = false;
    QPointer<QEventLoop> m_sleepLoop;
    QElapsedTimer m_runClock;
    catalog::TMM *m_catalog = nullptr;
    qint64 m_movieId = 0;
    std::unique_ptr<TScriptCursors> m_cursors;
    struct Ticker;
    std::unique_ptr<Ticker> m_ticker;
};

} // namespace scripts
