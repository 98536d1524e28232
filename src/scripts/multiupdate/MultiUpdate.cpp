/*
 * Walks one information script over a list of catalog movies. Run resets its state, turns the
 * ticked fields into the script's exclusions and compiles once through the host. For each id it
 * then waits out any pause, loads the movie, fills the host's old values, runs the script and
 * judges the results; judge writes the ticked, allowed fields through WriteResults. WalkDialogs
 * sits between the host and the caller's dialogs, so results windows, progress Cancel and
 * unattended OK-only messages feed back into the walk. Run and the Pause, Resume, Cancel and Abort
 * calls share the flags m_running, m_paused, m_cancel and m_abort; those calls arrive from windows
 * during nested event loops.
 */
#include "scripts/multiupdate/MultiUpdate.h"

#include "catalog/CatalogSession.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptList.h"
#include "scripts/multiupdate/ResultWriter.h"
#include "settings/Translation.h"

#include <QEventLoop>
#include <QScopeGuard>

namespace scripts {

// The caller's dialogs, with what the walk must know of them: an Abort (or
// a closed window) in the results window ends the walk.
class TMultiUpdate::WalkDialogs : public TScriptDialogs
{
public:
    WalkDialogs(TMultiUpdate &walk, TScriptDialogs *inner)
        : m_walk(walk)
        , m_inner(inner)
    {
    }
    // Only an OK-only message is swallowed when unattended, and it returns mrOk as a confirmed box
    // would.
    int MessageDlg(const QString &text, int type, quint32 buttons) override
    {
        // Unattended, a message with nothing to choose becomes a note of the
        // movie instead of a box halting the walk.
        if (Unattended && buttons == (1u << mbOK)) {
            Notes << text;
            return mrOk;
        }
        return m_inner->MessageDlg(text, type, buttons);
    }
    void Warning(const QString &text) override { m_inner->Warning(text); }
    bool Input(const QString &caption, const QString &prompt, QString &value) override
    {
        return m_inner->Input(caption, prompt, value);
    }
    bool ShowMemo(const QString &caption, QString &value) override
    {
        return m_inner->ShowMemo(caption, value);
    }
    int PickTree(const QString &title, const TPickTree &tree, QString &address) override
    {
        return m_inner->PickTree(title, tree, address);
    }
    int PickList(const QString &welcome, const QStringList &texts) override
    {
        return m_inner->PickList(welcome, texts);
    }
    int ShowResults(const QString &title, TScriptResults &results) override
    {
        const int code = m_inner->ShowResults(title, results);
        // Any code other than 1 or 2 aborts the whole walk; every code is still passed back to the
        // host.
        if (code != 1 && code != 2)
            m_walk.Abort();
        return code;
    }
    void RequestStarted(const QString &title, const QString &status, std::function<void()> cancel) override
    {
        // The progress window's Cancel ends the walk, not only this request.
        m_inner->RequestStarted(title, status, [this] { m_walk.Cancel(); });
        // The host's own cancel is replaced, not chained; the walk's Cancel reaches the host
        // through m_host->Cancel.
        Q_UNUSED(cancel);
    }
    void RequestStatus(const QString &text) override { m_inner->RequestStatus(text); }
    void RequestEnded() override { m_inner->RequestEnded(); }
    void Running(qint64 elapsedMs, const std::function<void()> &stop) override
    {
        Q_UNUSED(stop);
        // As with requests, stopping a long run cancels the whole walk.
        m_inner->Running(elapsedMs, [this] { m_walk.Cancel(); });
    }
    void RunEnded() override { m_inner->RunEnded(); }

    // updateMovie sets this for each movie from ShowResults; Notes collects that movie's swallowed
    // messages for its reason.
    bool Unattended = false;
    QStringList Notes;

private:
    TMultiUpdate &m_walk;
    TScriptDialogs *m_inner;
};

// m_dialogs is declared and built before m_host, so the host receives a pointer to dialogs that
// already exist.
TMultiUpdate::TMultiUpdate(catalog::CatalogSession &session, TScriptDialogs *dialogs, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_dialogs(std::make_unique<WalkDialogs>(*this, dialogs))
    , m_host(std::make_unique<Tclass_PScript>(m_dialogs.get(), 4))
{
}

TMultiUpdate::~TMultiUpdate()
{
    // Cancel does nothing unless a walk is running.
    Cancel();
    // The host is released while the dialogs it was given still exist.
    m_host.reset();
}

QString TMultiUpdate::OutcomeText(MovieOutcome outcome)
{
    switch (outcome) {
    case MovieOutcome::Updated:
        return Tr("Updated");
    case MovieOutcome::NotUpdated:
        return Tr("Not updated");
    case MovieOutcome::Failed:
        return Tr("Failed");
    case MovieOutcome::Gone:
        return Tr("Deleted");
    case MovieOutcome::Cancelled:
        return Tr("Canceled");
    }
    // Reached only for a value outside the enum.
    return {};
}

QList<qint64> TMultiUpdate::NotUpdated() const
{
    QList<qint64> ids;
    // Failed counts as not updated; Gone and Cancelled do not.
    for (const TMultiUpdateMovie &m : m_movies)
        if (m.Outcome == MovieOutcome::NotUpdated || m.Outcome == MovieOutcome::Failed)
            ids << m.Id;
    return ids;
}

void TMultiUpdate::Pause()
{
    // Pausing works only during a run, and only once until Resume.
    if (!m_running || m_paused)
        return;
    m_paused = true;
    Q_EMIT pausedChanged(true);
}

void TMultiUpdate::Resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // Wakes the loop in waitWhilePaused so it checks the flags again.
    if (m_pauseLoop)
        m_pauseLoop->quit();
    Q_EMIT pausedChanged(false);
}

void TMultiUpdate::Cancel()
{
    if (!m_running)
        return;
    m_cancel = true;
    if (m_pauseLoop)
        m_pauseLoop->quit();
    // Stops the script the host is running.
    if (m_host)
        m_host->Cancel();
}

// m_abort is set before Cancel, so judge and Run report an abort instead of a cancel.
void TMultiUpdate::Abort()
{
    if (!m_running)
        return;
    m_abort = true;
    Cancel();
}

// Each modifiable field that is not ticked becomes excluded, replacing the script's earlier
// exclusions; ticking only the title excludes every other modifiable field.
void TMultiUpdate::applyTicks(TScriptInfo *script, const catalog::FieldSet &ticked)
{
    catalog::FieldSet excluded;
    for (int id : ModifiableFields())
        if (!ticked.contains(id))
            excluded = excluded | catalog::FieldSet { id };
    script->Fields.Excluded = excluded;
}

bool TMultiUpdate::waitWhilePaused()
{
    // A loop rather than a single wait, so a Pause that comes again before the loop wakes keeps
    // waiting; returns false once cancelled.
    while (m_paused && !m_cancel) {
        QEventLoop loop;
        // Published so Resume and Cancel can quit it; the QPointer clears itself when the loop is
        // gone.
        m_pauseLoop = &loop;
        loop.exec();
        m_pauseLoop = nullptr;
    }
    return !m_cancel;
}

WalkEnd TMultiUpdate::Run(TScriptInfo *script, const QList<qint64> &ids, const TMultiUpdateSettings &settings)
{
    // Every walk starts afresh: a cancel of the last one is forgotten.
    m_movies.clear();
    m_compileError.clear();
    m_total = int(ids.size());
    m_updated = 0;
    m_cancel = m_abort = m_paused = false;
    m_script = script;
    // A null script still sets Total to the number of ids but runs nothing.
    if (!script) {
        m_compileError = Tr("No script was chosen.");
        return WalkEnd::CompileError;
    }
    applyTicks(script, settings.Ticked);
    if (TScriptOption *batch = script->FindOption(QStringLiteral("BatchMode")))
        batch->Value = settings.ByWebsite ? 2 : 0;
    // The script compiles once, before the first movie.
    if (!m_host->Load(script)) {
        m_compileError = m_host->LastError();
        // A failed load with no error text still gets a message.
        if (m_compileError.isEmpty())
            m_compileError = Tr("The script could not be loaded.");
        return WalkEnd::CompileError;
    }
    m_running = true;
    // On every way out, whether return or break, the guard clears running and ends any pause,
    // emitting pausedChanged(false) so views follow.
    auto done = qScopeGuard([this] {
        m_running = false;
        if (m_paused) {
            m_paused = false;
            Q_EMIT pausedChanged(false);
        }
    });
    catalog::SessionBatch batch(m_session);
    int requestFailures = 0;
    for (int i = 0; i < ids.size(); ++i) {
        if (!waitWhilePaused())
            break;
        TMultiUpdateMovie movie = updateMovie(i, ids.at(i), settings);
        if (movie.Outcome == MovieOutcome::Updated)
            ++m_updated;
        m_movies.push_back(movie);
        Q_EMIT movieDone(i, movie);
        // Cancel is checked after the movie is recorded and announced, so the cancelled movie
        // still appears in Movies.
        if (m_cancel)
            break;
        // Returns before the abort and cancel checks below; the guard still resets the state.
        if (movie.Outcome == MovieOutcome::Failed && settings.StopAtFirstFailure)
            return WalkEnd::Stopped;
        // A movie updated in spite of a failed request (a picture too large) breaks the run.
        requestFailures =
            movie.RequestFailed && movie.Outcome != MovieOutcome::Updated ? requestFailures + 1 : 0;
        // With RequestFailuresToAsk 3, three movies in a row with failed requests and no update
        // ask before the fourth; any other movie resets the count, and nothing is asked after the
        // last movie.
        if (settings.RequestFailuresToAsk > 0 && requestFailures >= settings.RequestFailuresToAsk &&
            i + 1 < ids.size()) {
            requestFailures = 0;
            // Views see the question as a pause; the flag is cleared right after the answer,
            // whatever it is.
            m_paused = true;
            Q_EMIT pausedChanged(true);
            const bool goOn = !AskAfterRequestFailures || AskAfterRequestFailures(movie.Reason);
            m_paused = false;
            Q_EMIT pausedChanged(false);
            if (!goOn) {
                m_cancel = true;
                break;
            }
        }
    }
    // Abort is tested first because an abort also sets m_cancel.
    if (m_abort)
        return WalkEnd::Aborted;
    return m_cancel ? WalkEnd::Cancelled : WalkEnd::Completed;
}

// A movie whose id no longer loads comes back as Gone without the script running.
TMultiUpdateMovie TMultiUpdate::updateMovie(int index, qint64 id, const TMultiUpdateSettings &settings)
{
    TMultiUpdateMovie result;
    result.Id = id;
    catalog::TMovie movie;
    if (!m_session.loadMovie(id, movie)) {
        result.Outcome = MovieOutcome::Gone;
        result.Reason = Tr("The movie is no longer in the catalog.");
        return result;
    }
    result.Title = movie.Field(catalog::fOriginal_Title);
    Q_EMIT movieStarted(index, result.Title);

    // The stored values are the old values (the picture aside).
    TScriptResults &results = m_host->Results();
    results.OldValues.Clear();
    // The picture is left out of the old values.
    for (int field : ModifiableFields())
        if (field != catalog::fPicture)
            results.OldValues.SetField(field, movie.Field(field));
    applyTicks(m_script, settings.Ticked); // a saved selection of a results window counts for one movie only
    m_host->SetCatalog(&m_session.dataModule(), id);

    // When results are shown, messages reach the user; otherwise OK-only messages become notes.
    m_dialogs->Unattended = !settings.ShowResults;
    m_dialogs->Notes.clear();
    const bool ran = m_host->Run(settings.ShowResults);
    judge(result, movie, ran, settings);
    const QString notes = m_dialogs->Notes.join(QStringLiteral(" / "));
    // Notes go only into the reason of a movie that was not updated, in front of judge's reason:
    // notes A and B with reason R give "A / B / R".
    if (!notes.isEmpty() && result.Outcome != MovieOutcome::Updated)
        result.Reason = result.Reason.isEmpty() ? notes : notes + QStringLiteral(" / ") + result.Reason;
    return result;
}

void TMultiUpdate::judge(TMultiUpdateMovie &result, catalog::TMovie &movie, bool ran,
                         const TMultiUpdateSettings &settings)
{
    TScriptResults &results = m_host->Results();
    // Set before any verdict, so Run can count runs of movies with failed requests.
    result.RequestFailed = !m_host->LastFailure().isEmpty();
    // A cancel from either side marks the walk cancelled, so Run stops after this movie and
    // nothing is written.
    if (m_cancel || m_host->Cancelled()) {
        m_cancel = true;
        result.Outcome = MovieOutcome::Cancelled;
        result.Reason = m_abort ? Tr("Aborted") : Tr("Canceled");
        return;
    }
    if (!ran) {
        result.Outcome = MovieOutcome::Failed;
        // The script's error wins, and the request failure is the fallback reason.
        result.Reason = m_host->LastError();
        if (result.Reason.isEmpty())
            result.Reason = m_host->LastFailure();
        return;
    }
    // With a results window the user's choice counts, otherwise everything the script changed;
    // either way only fields that are ticked and allowed are kept.
    const catalog::FieldSet proposed = settings.ShowResults ? results.Chosen : results.Changed;
    catalog::FieldSet fields;
    for (int field : proposed.ids())
        if (settings.Ticked.contains(field) && results.Allowed.contains(field))
            fields = fields | catalog::FieldSet { field };
    if (fields.count() == 0) {
        // No field to write plus a failed request makes the movie Failed, with the failure as its
        // reason.
        if (result.RequestFailed) {
            result.Outcome = MovieOutcome::Failed;
            result.Reason = m_host->LastFailure();
        } else {
            result.Outcome = MovieOutcome::NotUpdated;
            // The reason follows the cause: the script changed nothing, the window chose nothing,
            // or nothing it changed was both ticked and allowed.
            result.Reason = results.Changed.count() == 0 ? Tr("The script found nothing to set.")
                : settings.ShowResults                   ? Tr("No field was chosen in the results window.")
                                                         : Tr("Every field the script set is locked.");
        }
        return;
    }
    const TWriteOutcome written = WriteResults(m_session, movie, results, fields);
    if (!written.Ok) {
        // When the writer reports that nothing was written, the movie counts as not updated rather
        // than failed.
        result.Outcome = written.Nothing ? MovieOutcome::NotUpdated : MovieOutcome::Failed;
        result.Reason = written.Reason;
        return;
    }
    result.Outcome = MovieOutcome::Updated;
    result.Written = written.Written;
}

} // namespace scripts
