/*
 * Runs one script through the script engine and serves the host calls it makes: page and picture
 * downloads through a DownloadWaiter, pauses, movie and text selection through TScriptDialogs, and
 * links kept in the results. Load compiles the given source, or the script's file without its
 * header. Run then opens the dataset cursors, starts a Ticker thread that requests an engine tick
 * every 50 ms, executes, and tears both down before deciding on the results window. Cancel sets a
 * flag that the blocking calls check afterwards in order to stop the engine. TScriptPlaces decides
 * which paths scripts may read, write or include.
 */
#include "scripts/ScriptHost.h"

#include "scripts/HostText.h"
#include "scripts/ScriptCursors.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptList.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/download/DownloadWaiter.h"
#include "scripts/pascal/Engine.h"
#include "settings/Translation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace scripts {

namespace {

// Compares canonical paths, so links and ".." are resolved. The added "/" keeps a sibling folder
// whose name merely starts with the folder's name from matching. An empty or missing folder
// matches nothing.
bool isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && (path == root || path.startsWith(root + u'/'));
}

} // namespace

// A path that does not exist has no canonical path and is refused. Otherwise the catalog file
// itself is allowed, as is anything inside the scripts, pictures or thumbnails folders.
bool TScriptPlaces::MayRead(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return false;
    if (!CatalogFile.isEmpty() && real == QFileInfo(CatalogFile).canonicalFilePath())
        return true;
    return isInside(real, ScriptsFolder) || isInside(real, PicturesFolder) ||
        isInside(real, ThumbnailsFolder);
}

// Only .txt files directly in the scripts folder, not in subfolders, may be written. Links and
// existing non-files are refused. The file need not exist yet, but its folder must.
bool TScriptPlaces::MayWrite(const QString &path) const
{
    const QFileInfo info(path);
    if (ScriptsFolder.isEmpty() || !info.fileName().endsWith(u".txt", Qt::CaseInsensitive) ||
        info.isSymLink() || (info.exists() && !info.isFile()))
        return false;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && folder == QFileInfo(ScriptsFolder).canonicalFilePath();
}

// Only relative names with "/" separators are accepted; absolute paths, backslashes and ".." parts
// are refused before resolving. The resolved path must still lie inside the scripts folder, which
// also rejects files that do not exist.
QString TScriptPlaces::IncludePath(const QString &name) const
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(u'\\'))
        return {};
    const QStringList parts = name.split(u'/');
    if (parts.contains(QStringLiteral("..")))
        return {};
    const QString path = QDir(ScriptsFolder).filePath(name);
    const QString real = QFileInfo(path).canonicalFilePath();
    return isInside(real, ScriptsFolder) ? real : QString();
}

// Pokes the engine every 50 ms while a script runs, so the tick handler can
// let window events through.
struct Tclass_PScript::Ticker
{
    // The wait returns at once when the destructor sets done, so shutdown does not sit out a full
    // 50 ms interval.
    explicit Ticker(orvik::pascal::Engine &engine)
        : thread([this, &engine] {
            std::unique_lock lock(mutex);
            while (!done) {
                if (wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return done; }))
                    break;
                engine.requestTick();
            }
        })
    {
    }
    // done is set under the mutex before the notify, so the thread cannot miss it between its
    // check and its wait. join ensures no requestTick call comes after the Ticker is gone.
    ~Ticker()
    {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

// The waiter reports pages that were not found only in batch mode, and it stores download failures
// in m_lastFailure instead of showing them. registerAll runs once the engine exists.
Tclass_PScript::Tclass_PScript(TScriptDialogs *dialogs, int runKind, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_runKind(runKind)
    , m_engine(std::make_unique<orvik::pascal::Engine>())
    , m_client(new DownloadClient(this))
    , m_waiter(new DownloadWaiter(m_client, TDownloadThread::CatalogVariant, this))
{
    m_client->setUserAgent(QByteArrayLiteral("Mozilla/5.0 (compatible; OrvikMovieCatalog/") +
                           QCoreApplication::applicationVersion().toLatin1() + ')');
    m_waiter->ReportNotFound = Batch();
    // A failure is named once, when the run ends without a movie or results
    // (in batch mode the caller reports it).
    m_waiter->showError = [this](const QString &text) {
        m_lastFailure = text;
    };
    connect(m_waiter, &DownloadWaiter::statusChanged, this, [this](const QString &text) {
        m_dialogs->RequestStatus(text);
        Q_EMIT statusChanged(text);
    });
    m_engine->setTickHandler([this] { onTick(); });
    registerAll();
}

// The cursors go first, then the ticker thread is joined, then any download in progress is
// cancelled and released.
Tclass_PScript::~Tclass_PScript()
{
    m_cursors.reset();
    m_ticker.reset();
    m_waiter->Cancel();
    m_waiter->FreeCurrent();
}

void Tclass_PScript::SetProxy(const DownloadProxy &proxy)
{
    m_client->setProxy(proxy);
}

void Tclass_PScript::SetLimits(const DownloadLimits &limits)
{
    m_client->setLimits(limits);
}

QString Tclass_PScript::ScriptTitle() const
{
    return m_script ? m_script->DisplayTitle() : QString();
}

// Keeps the error for callers; outside batch mode it is also shown as a warning.
void Tclass_PScript::fail(const QString &text)
{
    m_lastError = text;
    if (!Batch())
        m_dialogs->Warning(text);
}

// An empty source means the script's file is read and its header stripped before compiling.
// Application and Self point at this host only after a successful compile. On failure all compiler
// messages are kept and the first one is reported.
bool Tclass_PScript::Load(TScriptInfo *script, const QString &source)
{
    m_script = script;
    m_messages.clear();
    m_lastError.clear();
    m_selectionSaved = false;
    QString text = source;
    if (text.isEmpty()) {
        if (!script)
            return false;
        QFile file(script->FullPath());
        if (!file.exists()) {
            fail(Tr("File not found: %1").arg(script->FullPath()));
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            fail(file.errorString());
            return false;
        }
        text = StripHeader(QString::fromUtf8(file.readAll()));
    }
    if (m_engine->compile(text.toStdString())) {
        m_engine->setGlobalObject("Application", this);
        m_engine->setGlobalObject("Self", this);
        return true;
    }
    for (const auto &m : m_engine->messages())
        m_messages << QString::fromStdString(m.toString());
    if (!m_messages.isEmpty())
        fail(m_messages.front());
    return false;
}

// A field is allowed if it is modifiable and not excluded by the script; the picture field also
// needs the script's Picture flag. Without a script every modifiable field is allowed.
bool Tclass_PScript::Run(bool showResults)
{
    catalog::FieldSet allowed;
    for (int id : ModifiableFields())
        if (!m_script || !m_script->Fields.Excluded.contains(id))
            if (id != catalog::fPicture || !m_script || m_script->Fields.Picture)
                allowed = allowed | catalog::FieldSet { id };
    m_results.Reset(allowed);
    m_selectionSaved = false;
    m_showResults = showResults;
    m_cancelled = false;
    m_lastFailure.clear();
    m_lastError.clear();
    m_pickTree.Clear();
    m_pickList.clear();
    m_engine->setNumberFormat('.', ',');

    // The cursors and the ticker exist only while execute runs. The ticker is joined before the
    // cursors are closed, and RunEnded comes after both.
    m_running = true;
    m_runClock.start();
    openCursors();
    m_ticker = std::make_unique<Ticker>(*m_engine);
    const bool ok = m_engine->execute();
    m_ticker.reset();
    closeCursors();
    m_running = false;
    m_dialogs->RunEnded();

    // A cancelled run returns false without a message, whether or not the engine reported an
    // error.
    if (!ok) {
        if (m_cancelled)
            return false;
        fail(QString::fromStdString(m_engine->lastError().toString()));
        return false;
    }
    if (m_cancelled)
        return false;
    // With no field changed the run still counts as done; a stored download failure is reported
    // together with "No data was found."
    if (m_results.Changed.count() == 0) {
        if (!m_lastFailure.isEmpty())
            fail(Tr("No data was found.") + u"\n\n" + m_lastFailure);
        return true;
    }
    if (!m_showResults)
        return true;
    const int code = m_dialogs->ShowResults(m_results.WindowTitle(ScriptTitle()), m_results);
    // On OK with SaveFieldSelection, the fields left unchosen become the script's excluded set and
    // the script is saved. Any answer other than 1 clears Chosen, so nothing is applied.
    if (code == 1 && m_results.SaveFieldSelection && m_script) {
        catalog::FieldSet excluded;
        for (int id : ModifiableFields())
            if (!m_results.Chosen.contains(id))
                excluded = excluded | catalog::FieldSet { id };
        m_script->Fields.Excluded = excluded;
        m_script->Save();
        m_selectionSaved = true;
    }
    if (code != 1)
        m_results.Chosen = {};
    return true;
}

// May be called while a download, a sleep or a run is in progress. It aborts the download, ends
// the sleep loop, and stops the engine only while a run is active.
void Tclass_PScript::Cancel()
{
    m_cancelled = true;
    m_waiter->Cancel();
    if (m_sleepLoop)
        m_sleepLoop->quit();
    if (m_running)
        m_engine->stop();
}

// Lets up to 10 ms of window events through and passes the dialogs the elapsed run time along with
// a way to cancel.
void Tclass_PScript::onTick()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_dialogs->Running(m_runClock.elapsed(), [this] { Cancel(); });
}

bool Tclass_PScript::request(quint8 mode, const QString &address, const QString &postData, QByteArray &out,
                             bool picture)
{
    out.clear();
    if (m_cancelled)
        return false;
    const QUrl url(AddressRewriter ? AddressRewriter(address.trimmed()) : address.trimmed());
    m_client->contentType = mode == TDownloadThread::PostForm
        ? QByteArrayLiteral("application/x-www-form-urlencoded")
        : picture ? m_client->contentType
                  : QByteArrayLiteral("*/*");
    if (!picture)
        m_client->referer.clear();
    if (mode == TDownloadThread::PostForm)
        m_client->forceEncodeParams = false;
    m_dialogs->RequestStarted(ScriptTitle(),
                              picture ? Tr("Importing picture from internet...")
                                      : Tr("Importing data from internet..."),
                              [this] { Cancel(); });
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Pictures are written into the buffer. Pages come back in WaitResult and are converted to
    // UTF-8 using the response's content type.
    const bool ok = m_waiter->Request(mode, url, postData, picture ? &buffer : nullptr);
    m_dialogs->RequestEnded();
    // An abort caused by Cancel stops the engine. Other failures keep the waiter's failure text
    // for the message at the end of the run.
    if (!ok) {
        if (m_waiter->WaitState == TDownloadThread::Aborted && m_cancelled) {
            m_engine->stop();
            return false;
        }
        if (!m_waiter->LastFailure.isEmpty())
            m_lastFailure = m_waiter->LastFailure;
        return false;
    }
    if (picture) {
        out = buffer.data();
    } else {
        const QByteArray type =
            m_waiter->CurrentDownload() ? m_waiter->CurrentDownload()->ContentType : QByteArray();
        out = PageToUtf8(m_waiter->WaitResult, type);
    }
    return true;
}

QString Tclass_PScript::GetPage(const QString &address)
{
    QByteArray body;
    if (!request(TDownloadThread::GetText, address, {}, body, false))
        return {};
    return QString::fromUtf8(body);
}

// Each non-empty line of params becomes one parameter, and the lines are rejoined with CR LF:
// "a=1\n\nb=2\r\n" sends "a=1\r\nb=2".
QString Tclass_PScript::PostPage(const QString &address, const QString &params)
{
    QStringList lines;
    for (QString line : params.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    QByteArray body;
    if (!request(TDownloadThread::PostForm, address, lines.join(QStringLiteral("\r\n")), body, false))
        return {};
    return QString::fromUtf8(body);
}

// Returns false when the download fails; otherwise the picture is offered to the results, which
// decide the return value.
bool Tclass_PScript::GetPicture(const QString &address)
{
    QByteArray bytes;
    if (!request(TDownloadThread::GetStream, address, {}, bytes, true))
        return false;
    return m_results.OfferPicture(bytes, address);
}

// Waits in a local event loop, so windows stay responsive, for at most MaxSleepMs. Cancel quits
// the loop through m_sleepLoop, and the engine is then stopped.
void Tclass_PScript::Sleep(int ms)
{
    if (ms <= 0 || m_cancelled)
        return;
    QEventLoop loop;
    m_sleepLoop = &loop;
    QTimer::singleShot(std::min(ms, MaxSleepMs), &loop, &QEventLoop::quit);
    loop.exec();
    m_sleepLoop = nullptr;
    if (m_cancelled)
        m_engine->stop();
}

// With an empty pick tree, "No movie found" is shown outside batch mode, along with any stored
// failure, and false is returned. Code 2 ("Find more") returns the tree's more link, and any code
// other than 1 or 2 counts as Cancel. A Cancel here also turns off the results window for this
// run.
bool Tclass_PScript::PickTreeExec(QString &address)
{
    address.clear();
    if (m_pickTree.Count() == 0) {
        if (!Batch()) {
            QString text = Tr("No movie found");
            if (!m_lastFailure.isEmpty())
                text += u"\n\n" + m_lastFailure;
            m_lastFailure.clear(); // named once
            m_dialogs->Warning(text);
        }
        return false;
    }
    const QString title = m_script ? Tr("Movie selection (%1)").arg(ScriptTitle()) : Tr("Movie selection");
    const int code = m_dialogs->PickTree(title, m_pickTree, address);
    bool ok = true;
    if (code == 2)
        address = m_pickTree.MoreLink();
    else if (code != 1) {
        ok = false;
        address.clear();
    }
    if (m_cancelled) {
        m_engine->stop();
        return false;
    }
    if (m_showResults)
        m_showResults = ok;
    return ok;
}

// A single entry is taken without asking. An index outside the list counts as Cancel.
bool Tclass_PScript::PickListExec(const QString &welcome, QString &selected)
{
    selected.clear();
    if (m_pickList.isEmpty())
        return false;
    if (m_pickList.size() == 1) {
        selected = m_pickList.first();
        return true;
    }
    const int index = m_dialogs->PickList(welcome, m_pickList);
    if (m_cancelled) {
        m_engine->stop();
        return false;
    }
    if (index < 0 || index >= m_pickList.size())
        return false;
    selected = m_pickList.at(index);
    return true;
}

// Index 0 adds a link, replacing any with the same description (compared without case), and makes
// its url the page address. Index 1 removes that link, index 2 clears all links, and index 3 only
// looks up the url. After 0 to 2 the Links field is rewritten as "url<TAB>description" lines
// ending in CR LF and marked changed. Nothing happens if the links field is not allowed or the
// index is outside 0..3.
void Tclass_PScript::LinkAct(int index, QString &url, const QString &description)
{
    if (!m_results.Allowed.contains(catalog::fLinks) || index < 0 || index > 3)
        return;
    auto findLink = [&]() -> qsizetype {
        for (qsizetype i = 0; i < m_results.Links.size(); ++i)
            if (m_results.Links.at(i).section(u'\t', 1).compare(description, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    switch (index) {
    case 0: {
        const qsizetype at = findLink();
        if (at >= 0)
            m_results.Links.removeAt(at);
        m_results.Links << url + u'\t' + description;
        m_results.PageAddress = url;
        break;
    }
    case 1: {
        const qsizetype at = findLink();
        if (at >= 0)
            m_results.Links.removeAt(at);
        break;
    }
    case 2:
        m_results.Links.clear();
        break;
    case 3: {
        const qsizetype at = findLink();
        if (at >= 0)
            url = m_results.Links.at(at).section(u'\t', 0, 0);
        return;
    }
    }
    QString text;
    for (const QString &line : std::as_const(m_results.Links))
        text += line + u"\r\n";
    m_results.NewValues.SetField(catalog::fLinks, text);
    m_results.Mark(catalog::fLinks);
}

} // namespace scripts
