#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

// Where secrets (the proxy password) are kept: never in a settings file.
class SecretStore
{
public:
    enum class Status { Ok, NotFound, Unavailable };

    virtual ~SecretStore() = default;
    virtual Status read(const QString &key, QString &value) = 0;
    virtual Status write(const QString &key, const QString &value) = 0;
    virtual Status remove(const QString &key) = 0;
};

// Secrets kept in this process only (tests, and the fallback below).
class MemorySecretStore : public SecretStore
{
public:
    Status read(const QString &key, QString &value) override;
    Status write(const QString &key, const QString &value) override;
    Status remove(const QString &key) override;

private:
    QHash<QString, QString> m_values;
};

// The desktop's credential store through QtKeychain (service
// "OrvikMovieCatalog"). Jobs run in a local event loop with a timeout, so a
// store that does not answer makes the call report Unavailable.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(int timeoutMs = 5000);
    Status read(const QString &key, QString &value) override;
    Status write(const QString &key, const QString &value) override;
    Status remove(const QString &key) override;

private:
    int m_timeoutMs;
};

// Uses a backing store while it can be reached; from the first time it cannot,
// keeps the secrets in memory for the rest of the session and reports that once
// through the warning handler.
class SessionSecretStore : public SecretStore
{
public:
    using WarningHandler = std::function<void(const QString &message)>;

    explicit SessionSecretStore(std::unique_ptr<SecretStore> backing);
    void setWarningHandler(WarningHandler handler) { m_warn = std::move(handler); }
    bool usesMemory() const { return m_inMemory; }

    Status read(const QString &key, QString &value) override;
    Status write(const QString &key, const QString &value) override;
    Status remove(const QString &key) override;

private:
    void fallBack();

    std::unique_ptr<SecretStore> m_backing;
    MemorySecretStore m_memory;
    WarningHandler m_warn;
    bool m_inMemory = false;
};

// The process-wide store the program settings use: a SessionSecretStore over
// the desktop's credential store unless replaced (tests install a fake).
SecretStore &DefaultSecretStore();
void SetDefaultSecretStore(std::unique_ptr<SecretStore> store);
// Where the one-time "kept for this session only" warning goes (default: the
// Qt warning log). The user interface installs a handler that shows it.
void SetSecretWarningHandler(SessionSecretStore::WarningHandler handler);
