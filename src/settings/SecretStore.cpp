/*
 * Implements the secret stores: an in-process hash, and a QtKeychain store whose asynchronous jobs
 * are run to their end in a local event loop. A session store tries its backing store and switches
 * to memory for good after the first failure. A process-wide holder keeps the default store, built
 * lazily as a session store over the keychain, together with the warning handler. The handler
 * reaches that store whether it is installed before or after the store is created.
 */
#include "settings/SecretStore.h"

#include "settings/Translation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtDebug>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("OrvikMovieCatalog");

// Runs a QtKeychain job to its end (or the timeout) in a local event loop.
SecretStore::Status runJob(QKeychain::Job *job, int timeoutMs)
{
    // Without a QCoreApplication no event loop can run, so the job is deleted unstarted and the
    // store reports Unavailable.
    if (!QCoreApplication::instance()) {
        delete job;
        return SecretStore::Status::Unavailable;
    }
    // Auto-deletion is off so the job is still alive to give its error and data after finished
    // fires.
    job->setAutoDelete(false);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Set by the finished signal. It also covers a job that finishes during start() itself, in
    // which case the loop is never entered.
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    job->start();
    // The loop skips user input and ends on finished or when the timer fires, for example after
    // 5000 ms with the default timeout.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A timed-out job is left running and reported as Unavailable, which is what makes
    // SessionSecretStore fall back to memory.
    if (!finished) {
        // The job may still answer later; let it clean up after itself then.
        job->setAutoDelete(true);
        return SecretStore::Status::Unavailable;
    }
    const QKeychain::Error error = job->error();
    // Deferred deletion keeps the job alive after runJob returns, so KeychainSecretStore::read can
    // still take textData() from it.
    job->deleteLater();
    // Every error other than a missing entry, such as a denied or absent backend, counts as
    // Unavailable.
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::NotFound;
    default:
        return SecretStore::Status::Unavailable;
    }
}

// Shared state of the default store: the owned store, and a non-owning pointer to it while it is
// the built-in session store. Also the handler to give that session store.
struct DefaultStoreHolder
{
    std::unique_ptr<SecretStore> store;
    SessionSecretStore *session = nullptr;
    SessionSecretStore::WarningHandler handler;
};

DefaultStoreHolder &holder()
{
    // A function-local static, created on first use.
    static DefaultStoreHolder h;
    return h;
}

} // namespace

SecretStore::Status MemorySecretStore::read(const QString &key, QString &value)
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return Status::NotFound;
    value = *it;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::write(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString &key)
{
    // Removing a missing key reports NotFound; SetPassword ignores the result.
    return m_values.remove(key) ? Status::Ok : Status::NotFound;
}

KeychainSecretStore::KeychainSecretStore(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

SecretStore::Status KeychainSecretStore::read(const QString &key, QString &value)
{
    auto *job = new QKeychain::ReadPasswordJob(kService);
    // Storing the secret unencrypted as a fallback is off, so a machine without a credential
    // backend yields an error, which runJob reports as Unavailable.
    job->setInsecureFallback(false);
    job->setKey(key);
    const Status status = runJob(job, m_timeoutMs);
    // value is left untouched unless the job succeeded.
    if (status == Status::Ok)
        value = job->textData();
    return status;
}

SecretStore::Status KeychainSecretStore::write(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    return runJob(job, m_timeoutMs);
}

SecretStore::Status KeychainSecretStore::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setInsecureFallback(false);
    job->setKey(key);
    return runJob(job, m_timeoutMs);
}

SessionSecretStore::SessionSecretStore(std::unique_ptr<SecretStore> backing)
    : m_backing(std::move(backing))
{
}

void SessionSecretStore::fallBack()
{
    // Only the first fallback warns; later calls never get here because every method checks
    // m_inMemory first.
    if (m_inMemory)
        return;
    m_inMemory = true;
    const QString message = Tr("No password store of the desktop could be reached. The proxy password is "
                               "kept only until the program ends.");
    if (m_warn)
        m_warn(message);
    else
        qWarning().noquote() << message;
}

SecretStore::Status SessionSecretStore::read(const QString &key, QString &value)
{
    if (!m_inMemory && m_backing) {
        const Status status = m_backing->read(key, value);
        // NotFound from the backing store is a real answer and is returned as is; only Unavailable
        // switches to memory.
        if (status != Status::Unavailable)
            return status;
        fallBack();
    }
    // The memory store starts empty at fallback, so a secret written earlier to the backing store
    // now reads as NotFound.
    return m_memory.read(key, value);
}

SecretStore::Status SessionSecretStore::write(const QString &key, const QString &value)
{
    if (!m_inMemory && m_backing) {
        // Writing is stricter: any status but Ok moves the session to memory. The value is then
        // written there, so the call still returns Ok.
        if (m_backing->write(key, value) == Status::Ok)
            return Status::Ok;
        fallBack();
    }
    return m_memory.write(key, value);
}

SecretStore::Status SessionSecretStore::remove(const QString &key)
{
    if (!m_inMemory && m_backing) {
        const Status status = m_backing->remove(key);
        if (status != Status::Unavailable)
            return status;
        fallBack();
    }
    return m_memory.remove(key);
}

SecretStore &DefaultSecretStore()
{
    DefaultStoreHolder &h = holder();
    // Built on first use; a store installed earlier by SetDefaultSecretStore is kept instead.
    if (!h.store) {
        auto session = std::make_unique<SessionSecretStore>(std::make_unique<KeychainSecretStore>());
        session->setWarningHandler(h.handler);
        h.session = session.get();
        h.store = std::move(session);
    }
    return *h.store;
}

void SetDefaultSecretStore(std::unique_ptr<SecretStore> store)
{
    DefaultStoreHolder &h = holder();
    // The previous store is destroyed by the assignment, so the pointer to it is cleared. Later
    // handler changes then no longer reach it.
    h.session = nullptr;
    h.store = std::move(store);
}

void SetSecretWarningHandler(SessionSecretStore::WarningHandler handler)
{
    DefaultStoreHolder &h = holder();
    h.handler = std::move(handler);
    // If the built-in session store already exists it gets the handler now; otherwise
    // DefaultSecretStore passes it on at creation.
    if (h.session)
        h.session->setWarningHandler(h.handler);
}
