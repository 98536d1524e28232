#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>
#include <span>
#include <vector>

// One key of a section: the attribute name and the default of its kind.
enum class KeyKind { Text, Integer, Bool };

struct KeyDef
{
    const char *name;
    KeyKind kind;
    const char *text;
    int integer;
    bool boolean;
};

constexpr KeyDef orvikKeyTEXT(const char *name, const char *def)
{
    return { name, KeyKind::Text, def, 0, false };
}
constexpr KeyDef orvikKeyINT(const char *name, int def)
{
    return { name, KeyKind::Integer, "", def, false };
}
constexpr KeyDef orvikKeyBOOL(const char *name, bool def)
{
    return { name, KeyKind::Bool, "", 0, def };
}

// Sections declare their keys once, as a list macro of X(KIND, Name, default)
// entries (KIND is TEXT, INT or BOOL). ORVIK_SETTINGS_KEYS(LIST) inside the class
// gives the key enum (Name_Key), typed accessors Name() / SetName(value) and
// Keys(), the table DefineSection passes to DefineKeys(); the .cpp file
// instantiates the table with ORVIK_DEFINE_KEYS(Class, LIST).
#define ORVIK_KEY_ENUM(kind, name, def) name##_Key,
#define ORVIK_KEY_DEF(kind, name, def) orvikKey##kind(#name, def),
#define ORVIK_ACC_TEXT(name)                                                                                 \
    QString name() const                                                                                     \
    {                                                                                                        \
        return ReadString(name##_Key);                                                                       \
    }                                                                                                        \
    void Set##name(const QString &value)                                                                     \
    {                                                                                                        \
        WriteString(name##_Key, value);                                                                      \
    }
#define ORVIK_ACC_INT(name)                                                                                  \
    int name() const                                                                                         \
    {                                                                                                        \
        return ReadInteger(name##_Key);                                                                      \
    }                                                                                                        \
    void Set##name(int value)                                                                                \
    {                                                                                                        \
        WriteInteger(name##_Key, value);                                                                     \
    }
#define ORVIK_ACC_BOOL(name)                                                                                 \
    bool name() const                                                                                        \
    {                                                                                                        \
        return ReadBool(name##_Key);                                                                         \
    }                                                                                                        \
    void Set##name(bool value)                                                                               \
    {                                                                                                        \
        WriteBool(name##_Key, value);                                                                        \
    }
#define ORVIK_KEY_ACC(kind, name, def) ORVIK_ACC_##kind(name)
#define ORVIK_SETTINGS_KEYS(LIST)                                                                            \
public:                                                                                                      \
    enum Key : int { LIST(ORVIK_KEY_ENUM) KeyCount };                                                        \
    LIST(ORVIK_KEY_ACC)                                                                                      \
    static std::span<const KeyDef> Keys();
#define ORVIK_DEFINE_KEYS(Class, LIST)                                                                       \
    std::span<const KeyDef> Class::Keys()                                                                    \
    {                                                                                                        \
        static constexpr KeyDef table[] = { LIST(ORVIK_KEY_DEF) };                                           \
        return table;                                                                                        \
    }

// Name matching of the settings files: element and attribute names are found
// without regard to (ASCII) case.
pugi::xml_node FindChildNoCase(pugi::xml_node parent, const char *name);
pugi::xml_attribute FindAttributeNoCase(pugi::xml_node element, const char *name);

// A section: one XML element whose attributes are its keys. Key i has the
// attribute name KeyNames[i] and a default in the array of the kind it is read
// as. Reading never adds an attribute; writing moves the attribute to the end.
class TSettingsBase
{
public:
    TSettingsBase() = default;
    virtual ~TSettingsBase() = default;
    TSettingsBase(const TSettingsBase &) = delete;
    TSettingsBase &operator=(const TSettingsBase &) = delete;

    // Releases the children, binds the element and defines keys and children.
    void Attach(pugi::xml_node element);
    // Binds to the first child of that name (any case), appending it when missing.
    void AttachByName(pugi::xml_node parent, const char *name);

    QString ReadString(int i) const;
    void WriteString(int i, const QString &text);
    int ReadInteger(int i) const;
    void WriteInteger(int i, int n);
    bool ReadBool(int i) const;
    void WriteBool(int i, bool b);

    pugi::xml_node Element() const { return m_element; }
    int KeyCount() const { return static_cast<int>(KeyNames.size()); }

    // The conversions of stored texts, shared with code that reads attributes
    // of free-form elements the same way.
    static bool ParseInteger(const QString &text, int &value);
    static bool ParseBool(const QString &text, bool &value);

protected:
    virtual void DefineSection() { }
    virtual void ReleaseSection() { }

    void SetKeyCount(int n);
    // SetKeyCount plus names and defaults from a key table.
    void DefineKeys(std::span<const KeyDef> keys);

    // Creates a child section bound to the child element `name`.
    template<class T, class... Args> std::unique_ptr<T> MakeChild(const char *name, Args &&...args)
    {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        child->AttachByName(m_element, name);
        return child;
    }

    std::vector<QString> KeyNames;
    std::vector<QString> StringDefaults;
    std::vector<int> IntegerDefaults;
    std::vector<bool> BoolDefaults;

private:
    pugi::xml_attribute attribute(int i) const;
    pugi::xml_node m_element;
};

template<class T, class... Args>
std::unique_ptr<T> MakeSection(pugi::xml_node parent, const char *name, Args &&...args)
{
    auto section = std::make_unique<T>(std::forward<Args>(args)...);
    section->AttachByName(parent, name);
    return section;
}

// Window placement: State (0 normal, 1 minimised, 2 maximised), Width, Height,
// Left, Top (-1 centres the window) and AlwaysOnTop.
#define ORVIK_FORM_KEYS(X)                                                                                   \
    X(INT, State, 0)                                                                                         \
    X(INT, Width, 0)                                                                                         \
    X(INT, Height, 0)                                                                                        \
    X(INT, Left, -1)                                                                                         \
    X(INT, Top, -1)                                                                                          \
    X(BOOL, AlwaysOnTop, false)

class TSettingsForm : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_FORM_KEYS)
public:
    void SetFormDefaults(int state, int width, int height, int left, int top, bool alwaysOnTop);

protected:
    void DefineSection() override;
};

// A single path.
#define ORVIK_FOLDER_KEYS(X) X(TEXT, Path, "")

class TSettingsFolder : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_FOLDER_KEYS)
protected:
    void DefineSection() override;
};

// A free-form element other code fills (toolbar and column layouts, tool lists).
class TSettingsCustom : public TSettingsBase
{
public:
    // Replaces the element by a new empty one of the same name at the end of
    // the parent, before its owner writes the subtree anew.
    void Reset();
};

// A list of strings kept as repeated child elements <item value="..."/> of a
// section's element. Item names are matched exactly.
class TSettingsList
{
public:
    TSettingsList() = default;
    TSettingsList(pugi::xml_node owner, const char *itemName, const char *valueName);

    // The non-empty values in document order.
    QStringList Load() const;
    void LoadTo(QStringList &list) const { list = Load(); }
    // Replaces all items by one per string, empty strings included.
    void SaveFrom(const QStringList &list);

private:
    pugi::xml_node m_owner;
    QByteArray m_item;
    QByteArray m_value;
};
