#pragma once

#include "catalog/FieldCatalogue.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHost.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

namespace catalog {
class CatalogSession;
class TMovie;
} // namespace catalog

namespace scripts {

class TScriptInfo;

// What became of one movie of a multi update.
enum class MovieOutcome {
    Updated, // the fields were written
    NotUpdated, // nothing to write (the script set nothing, the results window was not confirmed)
    Failed, // the script raised, a request failed, or the row could not be written
    Gone, // the movie is no longer in the catalog
    Cancelled // the walk was cancelled or aborted during this movie
};

struct TMultiUpdateMovie
{
    qint64 Id = 0;
    QString Title; // the stored original title
    MovieOutcome Outcome = MovieOutcome::NotUpdated;
    QString Reason; // why it was not updated (empty when updated)
    QList<int> Written; // the field ids written, ascending
    bool RequestFailed = false; // a request of the script failed
};

// How a walk ended.
enum class WalkEnd {
    Completed,
    Cancelled, // Cancel, or "No" to the question after request failures
    Aborted, // Abort (or closing) in a results window
    Stopped, // "Stop at the first failure"
    CompileError // the script did not compile: nothing was run
};

struct TMultiUpdateSettings
{
    bool ShowResults = false;
    bool ByWebsite = true; // the BatchMode option: 2 by web address, 0 by original title
    catalog::FieldSet Ticked; // the "Modifiable fields" ticks; the others are never written
    bool StopAtFirstFailure = false;
    int RequestFailuresToAsk = 3; // movies in a row failing on requests before asking; 0 never asks
};

// The multi update: runs one information script over many movies of the
// open catalog and writes what it set straight into each movie. The script
// compiles once; each movie is read, run and written in one transaction of
// its own through the catalog session, so a movie that fails is rolled back
// and listed with its reason while the walk goes on. Runs on the calling
// thread; windows keep working while a script waits for a request, a dialog
// or a pause.
class TMultiUpdate : public QObject
{
    Q_OBJECT
public:
    // `dialogs` answers what the script shows or asks (results windows,
    // request progress); the walk's own host runs in batch mode.
    TMultiUpdate(catalog::CatalogSession &session, TScriptDialogs *dialogs, QObject *parent = nullptr);
    ~TMultiUpdate() override;

    Tclass_PScript &Host() { return *m_host; }

    // Asked, with the last reason, when that many movies in a row failed on
    // requests: true goes on, false cancels. Unset: goes on.
    std::function<bool(const QString &reason)> AskAfterRequestFailures;

    // Runs the script over the movies (in the order given). The option
    // BatchMode is set only when the script declares it; the script's
    // excluded fields become the unticked ones (in memory only).
    WalkEnd Run(TScriptInfo *script, const QList<qint64> &ids, const TMultiUpdateSettings &settings);

    // Pause takes effect between two movies; Cancel and Abort end the walk
    // at once (the running script is stopped, the movie is not written).
    void Pause();
    void Resume();
    void Cancel();
    void Abort();

    bool Running() const { return m_running; }
    bool Paused() const { return m_paused; }
    int Total() const { return m_total; }
    int UpdatedCount() const { return m_updated; }
    const std::vector<TMultiUpdateMovie> &Movies() const { return m_movies; }
    // The movies not updated (nothing to write or failed), in walk order.
    QList<qint64> NotUpdated() const;
    // The compile error of the last Run that ended with CompileError.
    const QString &CompileError() const { return m_compileError; }

    // A text for an outcome ("Updated", "Not updated", ...), translated.
    static QString OutcomeText(MovieOutcome outcome);

Q_SIGNALS:
    void movieStarted(int index, const QString &title);
    void movieDone(int index, const TMultiUpdateMovie &movie);
    void pausedChanged(bool paused);

private:
    class WalkDialogs;
    TMultiUpdateMovie updateMovie(int index, qint64 id, const TMultiUpdateSettings &settings);
    // What became of a movie after its run: written, or why not.
    void judge(TMultiUpdateMovie &result, catalog::TMovie &movie, bool ran,
               const TMultiUpdateSettings &settings);
    bool waitWhilePaused();
    void applyTicks(TScriptInfo *script, const catalog::FieldSet &ticked);

    catalog::CatalogSession &m_session;
    std::unique_ptr<WalkDialogs> m_dialogs;
    std::unique_ptr<Tclass_PScript> m_host;
    TScriptInfo *m_script = nullptr;
    std::vector<TMultiUpdateMovie> m_movies;
    QPointer<QEventLoop> m_pauseLoop;
    QString m_compileError;
    int m_total = 0;
    int m_updated = 0;
    bool m_running = false;
    bool m_paused = false;
    bool m_cancel = false;
    bool m_abort = false;
};

} // namespace scripts
