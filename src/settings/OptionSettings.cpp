/*
 * Builds the option sections of the settings tree; each section loads its key table from its list
 * macro. TSettingsOptions creates its five child sections under its own element and hands its
 * SecretStore to Connection. When Connection is attached, it strips every Password attribute from
 * its element and moves the value into the store. Password() then reads the store once and caches
 * the answer until SetPassword or the next attach.
 */
#include "settings/OptionSettings.h"

#include "settings/SecretStore.h"

ORVIK_DEFINE_KEYS(TSettingsDisplay, ORVIK_DISPLAY_KEYS)
ORVIK_DEFINE_KEYS(TSettingsGeneral, ORVIK_GENERAL_KEYS)
ORVIK_DEFINE_KEYS(TSettingsImages, ORVIK_IMAGES_KEYS)
ORVIK_DEFINE_KEYS(TSettingsUsers, ORVIK_USERS_KEYS)
ORVIK_DEFINE_KEYS(TSettingsConnection, ORVIK_CONNECTION_KEYS)

void TSettingsDisplay::DefineSection()
{
    DefineKeys(Keys());
}
void TSettingsGeneral::DefineSection()
{
    DefineKeys(Keys());
}
void TSettingsImages::DefineSection()
{
    DefineKeys(Keys());
}
void TSettingsUsers::DefineSection()
{
    DefineKeys(Keys());
}

// A null store falls back to the process-wide DefaultSecretStore(), so m_secrets is never null
// after construction.
TSettingsConnection::TSettingsConnection(SecretStore *secrets)
    : m_secrets(secrets ? secrets : &DefaultSecretStore())
{
}

void TSettingsConnection::DefineSection()
{
    DefineKeys(Keys());
    // Clearing the cache makes the next Password() read the store afresh after a re-attach.
    m_passwordRead = false;
    // Every Password attribute goes, whatever its case; the first non-empty one
    // is kept in the secret store.
    QString found;
    // The search runs again after each removal, so it drops every spelling of the name. Example:
    // Password="" then password="x" keeps "x".
    while (pugi::xml_attribute old = FindAttributeNoCase(Element(), kPasswordAttribute)) {
        if (found.isEmpty())
            found = QString::fromUtf8(old.value());
        Element().remove_attribute(old);
    }
    // An empty or absent attribute leaves the store untouched; passing an empty text to
    // SetPassword would delete the stored entry.
    if (!found.isEmpty())
        SetPassword(found);
}

QString TSettingsConnection::Password() const
{
    if (!m_passwordRead) {
        QString value;
        // Any status but Ok (NotFound or Unavailable) gives an empty password. That result is
        // cached too, so the store is asked only once per attach.
        m_password = m_secrets->read(QLatin1String(kPasswordKey), value) == SecretStore::Status::Ok
            ? value
            : QString();
        m_passwordRead = true;
    }
    return m_password;
}

void TSettingsConnection::SetPassword(const QString &password)
{
    // An empty password deletes the entry instead of storing an empty text. The cache takes the
    // new value whatever the store reports.
    if (password.isEmpty())
        m_secrets->remove(QLatin1String(kPasswordKey));
    else
        m_secrets->write(QLatin1String(kPasswordKey), password);
    m_password = password;
    m_passwordRead = true;
}

bool TSettingsConnection::PasswordKeptForSessionOnly() const
{
    // Only a SessionSecretStore can report a fallback to memory; any other store, such as a plain
    // MemorySecretStore, answers false.
    const auto *session = dynamic_cast<const SessionSecretStore *>(m_secrets);
    return session && session->usesMemory();
}

void TSettingsOptions::DefineSection()
{
    Display = MakeChild<TSettingsDisplay>("Display");
    General = MakeChild<TSettingsGeneral>("General");
    Images = MakeChild<TSettingsImages>("Images");
    Users = MakeChild<TSettingsUsers>("Users");
    Connection = MakeChild<TSettingsConnection>("Connection", m_secrets);
}

void TSettingsOptions::ReleaseSection()
{
    // Dropping the children before a re-attach ensures no section stays bound to the old element.
    Display.reset();
    General.reset();
    Images.reset();
    Users.reset();
    Connection.reset();
}
