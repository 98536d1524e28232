/*
 * Declares the option sections of the settings file, each an XML element whose attributes are the
 * keys of its X-macro list. Each list expands inside its class into a key enum, typed accessors
 * and a key table, and DefineSection loads that table. TSettingsOptions owns one instance of each
 * section and passes its SecretStore down to TSettingsConnection. That section keeps its password
 * in the store and never in the file.
 */
#pragma once

#include "settings/SettingsBase.h"

// Only pointers to the store are held here, so a forward declaration is enough.
class SecretStore;

// Colours are stored as signed 32-bit integers: 0x00BBGGRR for a plain colour,
// 0xFF000000 plus a number for a colour of the desktop's palette.
namespace SettingsColor {
// Being negative, these palette values can never collide with a plain 0x00BBGGRR colour, which is
// always non-negative as a signed int.
constexpr int WindowText = -16777208;
constexpr int Highlight = -16777203;
constexpr int HighlightText = -16777202;
constexpr int AppWorkspace = -16777204;
} // namespace SettingsColor

// Each entry becomes Name_Key, Name()/SetName() and a table row. Entry order fixes the enum
// values, while the file matches keys by attribute name only.
#define ORVIK_DISPLAY_KEYS(X)                                                                                \
    X(TEXT, ToolbarTheme, "OfficeXP")                                                                        \
    X(TEXT, ToolbarIconSet, "?")                                                                             \
    X(INT, ToolbarColorType, 0)                                                                              \
    X(BOOL, ResizeColsFiles, false)                                                                          \
    X(BOOL, ShowFilesIcons, true)                                                                            \
    X(BOOL, ShowFilesIconFormat, false)                                                                      \
    X(BOOL, ForceFont, true)                                                                                 \
    X(TEXT, FontName, "Arial Unicode MS")                                                                    \
    X(INT, IncSearch, 4)                                                                                     \
    X(TEXT, Lang, "en")                                                                                      \
    X(INT, ListColor, 0xFFFFFF)                                                                              \
    X(INT, OddColor, 0xF0F0F0)                                                                               \
    X(INT, ListTextColor, SettingsColor::WindowText)                                                         \
    X(INT, SelectColor, SettingsColor::Highlight)                                                            \
    X(INT, SelectTextColor, SettingsColor::HighlightText)

class TSettingsDisplay : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_DISPLAY_KEYS)
protected:
    void DefineSection() override;
};

#define ORVIK_GENERAL_KEYS(X)                                                                                \
    X(BOOL, AutoNumber, true)                                                                                \
    X(INT, ReadyNumber, 1)                                                                                   \
    X(TEXT, Format, "DVD-%.4d")

class TSettingsGeneral : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_GENERAL_KEYS)
protected:
    void DefineSection() override;
};

// ThumbHeight and ThumbWidth default to 150 and 180. ImageBgColor defaults to a palette colour and
// the other two colours to plain values.
#define ORVIK_IMAGES_KEYS(X)                                                                                 \
    X(INT, SelColor, 255)                                                                                    \
    X(INT, UnSelColor, 0)                                                                                    \
    X(INT, ImageBgColor, SettingsColor::AppWorkspace)                                                        \
    X(BOOL, DefImageEditor, true)                                                                            \
    X(INT, ThumbHeight, 150)                                                                                 \
    X(INT, ThumbWidth, 180)                                                                                  \
    X(BOOL, ShowThumbTxt, true)

class TSettingsImages : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_IMAGES_KEYS)
protected:
    void DefineSection() override;
};

// User1..User5 and User1Bool..User5Bool must stay consecutive and in this order, because UserName
// and UserEnabled reach user n by adding n - 1 to the first key.
#define ORVIK_USERS_KEYS(X)                                                                                  \
    X(TEXT, User1, "User1")                                                                                  \
    X(TEXT, User2, "User2")                                                                                  \
    X(TEXT, User3, "User3")                                                                                  \
    X(TEXT, User4, "User4")                                                                                  \
    X(TEXT, User5, "User5")                                                                                  \
    X(BOOL, User1Bool, true)                                                                                 \
    X(BOOL, User2Bool, true)                                                                                 \
    X(BOOL, User3Bool, true)                                                                                 \
    X(BOOL, User4Bool, true)                                                                                 \
    X(BOOL, User5Bool, true)                                                                                 \
    X(TEXT, UserLookup1, "User Lookup 1")                                                                    \
    X(TEXT, UserLookup2, "User Lookup 2")                                                                    \
    X(TEXT, UserText1, "User Text 1")                                                                        \
    X(TEXT, UserText2, "User Text 2")

class TSettingsUsers : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_USERS_KEYS)
public:
    // User n (1..5) by number: its name and whether its seen mark is offered.
    QString UserName(int n) const { return ReadString(User1_Key + n - 1); }
    // n must be 1..5; for example, n = 3 gives User1_Key + 2, which is User3_Key.
    void SetUserName(int n, const QString &name) { WriteString(User1_Key + n - 1, name); }
    // For example, n = 1 gives User1Bool_Key; a missing or empty attribute reads as the default
    // true.
    bool UserEnabled(int n) const { return ReadBool(User1Bool_Key + n - 1); }
    void SetUserEnabled(int n, bool on) { WriteBool(User1Bool_Key + n - 1, on); }

protected:
    void DefineSection() override;
};

// The proxy password is not one of these keys: it lives in a SecretStore and
// never in the file. A Password attribute left by an older version is moved to
// the store when the section is built.
#define ORVIK_CONNECTION_KEYS(X)                                                                             \
    X(BOOL, IsProxy, false)                                                                                  \
    X(TEXT, ProxyServer, "")                                                                                 \
    X(INT, Port, 8080)                                                                                       \
    X(TEXT, UserName, "")                                                                                    \
    X(INT, AutoUpdates, 1)                                                                                   \
    X(INT, LastUpdate, 0)                                                                                    \
    X(TEXT, UpdateServer, "")

// Port defaults to 8080 and the text keys to empty. The password is reached only through
// Password() and SetPassword().
class TSettingsConnection : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_CONNECTION_KEYS)
public:
    // Matched without regard to case when DefineSection clears it from the element.
    static constexpr const char *kPasswordAttribute = "Password";
    // The key under which the store keeps the password; it is separate from the attribute name.
    static constexpr const char *kPasswordKey = "ProxyPassword";

    // A null secrets argument selects DefaultSecretStore().
    explicit TSettingsConnection(SecretStore *secrets);

    // The first call reads the store and caches the result, so later calls never touch the store.
    // It can be const because the cache fields are mutable.
    QString Password() const;
    // An empty password removes the store entry; in every case the cache takes the new value and
    // counts as read.
    void SetPassword(const QString &password);
    // Whether the password lives in this process only (no credential store
    // could be reached).
    bool PasswordKeptForSessionOnly() const;

protected:
    void DefineSection() override;

private:
    // Not owned, so it must outlive the section.
    SecretStore *m_secrets;
    // Meaningful only while m_passwordRead is true.
    mutable QString m_password;
    // DefineSection resets this, so each attach re-reads the store.
    mutable bool m_passwordRead = false;
};

// Parent of the option sections. Each child is bound to the child element of its name, found in
// any case or created when missing, when this section is attached.
class TSettingsOptions : public TSettingsBase
{
public:
    // secrets may be null; it is passed on to TSettingsConnection, which then uses the default
    // store.
    explicit TSettingsOptions(SecretStore *secrets)
        : m_secrets(secrets)
    {
    }

    // Null until DefineSection runs, and null again after ReleaseSection.
    std::unique_ptr<TSettingsDisplay> Display;
    std::unique_ptr<TSettingsGeneral> General;
    std::unique_ptr<TSettingsImages> Images;
    std::unique_ptr<TSettingsUsers> Users;
    std::unique_ptr<TSettingsConnection> Connection;

protected:
    void DefineSection() override;
    void ReleaseSection() override;

private:
    // Not owned; kept only to pass to the Connection child on each attach.
    SecretStore *m_secrets;
};
