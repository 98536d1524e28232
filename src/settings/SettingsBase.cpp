/*
 * Implements the section machinery: case-insensitive lookup of child elements and attributes,
 * binding a section to an element, and typed key access with per-key defaults. Every reader goes
 * through attribute(i), which finds the attribute named KeyNames[i]. A missing attribute yields
 * the key's default, while a present one is parsed from its text. Also here are the form and
 * folder sections, the custom section's Reset, and the string list kept as repeated child
 * elements.
 */
#include "settings/SettingsBase.h"

#include <QLocale>
#include <cstring>
#include <strings.h>

namespace {

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

} // namespace

pugi::xml_node FindChildNoCase(pugi::xml_node parent, const char *name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        // Only element nodes count, and strcasecmp folds ASCII letters only.
        if (child.type() == pugi::node_element && ::strcasecmp(child.name(), name) == 0)
            return child;
    }
    // A default-constructed node is null and tests false, which callers treat as not found.
    return {};
}

pugi::xml_attribute FindAttributeNoCase(pugi::xml_node element, const char *name)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (::strcasecmp(a.name(), name) == 0)
            return a;
    }
    return {};
}

void TSettingsBase::Attach(pugi::xml_node element)
{
    // Order matters: the old children go first, then the new element is bound, and only then does
    // DefineSection define keys and create children under it.
    ReleaseSection();
    m_element = element;
    DefineSection();
}

void TSettingsBase::AttachByName(pugi::xml_node parent, const char *name)
{
    pugi::xml_node element = FindChildNoCase(parent, name);
    // A missing element is created at once, so the document gains it even if no key is ever
    // written.
    if (!element)
        element = parent.append_child(name);
    Attach(element);
}

void TSettingsBase::SetKeyCount(int n)
{
    // assign replaces the old contents, so a re-attach starts from a fresh key table.
    KeyNames.assign(n, QString());
    StringDefaults.assign(n, QString());
    IntegerDefaults.assign(n, 0);
    BoolDefaults.assign(n, false);
}

void TSettingsBase::DefineKeys(std::span<const KeyDef> keys)
{
    SetKeyCount(static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyNames[i] = QString::fromLatin1(keys[i].name);
        // Integer and bool keys carry an empty text default, so ReadString on them gives an empty
        // string when the attribute is missing.
        StringDefaults[i] = QString::fromUtf8(keys[i].text);
        IntegerDefaults[i] = keys[i].integer;
        BoolDefaults[i] = keys[i].boolean;
    }
}

pugi::xml_attribute TSettingsBase::attribute(int i) const
{
    // Out-of-range keys and an unbound section give a null attribute. The readers turn that into a
    // default and WriteString into a no-op.
    if (i < 0 || i >= KeyCount() || !m_element)
        return {};
    return FindAttributeNoCase(m_element, utf8(KeyNames[i]).constData());
}

QString TSettingsBase::ReadString(int i) const
{
    const pugi::xml_attribute a = attribute(i);
    // For a bad index this returns an empty string instead of indexing the defaults.
    if (!a)
        return (i >= 0 && i < KeyCount()) ? StringDefaults[i] : QString();
    return QString::fromUtf8(a.value());
}

void TSettingsBase::WriteString(int i, const QString &text)
{
    if (i < 0 || i >= KeyCount() || !m_element)
        return;
    // Removing the attribute found in any case and appending a new one moves the key to the end.
    // It also rewrites the name in the case of KeyNames[i].
    if (pugi::xml_attribute old = attribute(i))
        m_element.remove_attribute(old);
    m_element.append_attribute(utf8(KeyNames[i]).constData()).set_value(utf8(text).constData());
}

bool TSettingsBase::ParseInteger(const QString &text, int &value)
{
    bool ok = false;
    // Base 10 after trimming, so " 42 " parses but "0x10" and "1.5" fail. Values beyond 32 bits
    // keep their low bits: 4294967295 gives -1 and 4294967296 gives 0.
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return false;
    // The section works with 32-bit integers: a larger value keeps its low bits.
    value = static_cast<int>(static_cast<quint32>(static_cast<quint64>(n)));
    return true;
}

bool TSettingsBase::ParseBool(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    // Case-insensitive true and false are tried first, so the True/False that WriteBool writes
    // always parses.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    // Other text is tried as a C-locale number: "1" and "0.5" are true, "0" is false, and
    // unparsable text fails.
    const double n = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return false;
    value = n != 0.0;
    return true;
}

int TSettingsBase::ReadInteger(int i) const
{
    const pugi::xml_attribute a = attribute(i);
    if (!a)
        return (i >= 0 && i < KeyCount()) ? IntegerDefaults[i] : 0;
    int value = 0;
    // Text that is present but unparsable reads as -1, not as the key's default; for example,
    // Port="abc" gives -1.
    return ParseInteger(QString::fromUtf8(a.value()), value) ? value : -1;
}

void TSettingsBase::WriteInteger(int i, int n)
{
    WriteString(i, QString::number(n));
}

bool TSettingsBase::ReadBool(int i) const
{
    const pugi::xml_attribute a = attribute(i);
    // Unlike integers, an empty attribute falls back to the default here.
    if (!a || !*a.value())
        return (i >= 0 && i < KeyCount()) ? BoolDefaults[i] : false;
    bool value = false;
    // Unparsable text reads as false.
    return ParseBool(QString::fromUtf8(a.value()), value) && value;
}

void TSettingsBase::WriteBool(int i, bool b)
{
    // Written capitalised; ParseBool accepts any case when reading.
    WriteString(i, b ? QStringLiteral("True") : QStringLiteral("False"));
}

// ---------------------------------------------------------------------------

ORVIK_DEFINE_KEYS(TSettingsForm, ORVIK_FORM_KEYS)

void TSettingsForm::DefineSection()
{
    DefineKeys(Keys());
}

void TSettingsForm::SetFormDefaults(int state, int width, int height, int left, int top, bool alwaysOnTop)
{
    // DefineSection has already sized these arrays to the form keys. Every attach reloads the
    // defaults from the table, so these values must be set again after a re-attach.
    IntegerDefaults[State_Key] = state;
    IntegerDefaults[Width_Key] = width;
    IntegerDefaults[Height_Key] = height;
    IntegerDefaults[Left_Key] = left;
    IntegerDefaults[Top_Key] = top;
    BoolDefaults[AlwaysOnTop_Key] = alwaysOnTop;
}

ORVIK_DEFINE_KEYS(TSettingsFolder, ORVIK_FOLDER_KEYS)

void TSettingsFolder::DefineSection()
{
    DefineKeys(Keys());
}

void TSettingsCustom::Reset()
{
    pugi::xml_node element = Element();
    pugi::xml_node parent = element.parent();
    // A section with no parent element is left alone.
    if (!parent)
        return;
    // The name is copied because the element's own name is freed when the element is removed.
    const std::string name = element.name();
    if (pugi::xml_node first = parent.child(name.c_str()))
        parent.remove_child(first);
    Attach(parent.append_child(name.c_str()));
}

// ---------------------------------------------------------------------------

TSettingsList::TSettingsList(pugi::xml_node owner, const char *itemName, const char *valueName)
    : m_owner(owner)
    , m_item(itemName)
    , m_value(valueName)
{
}

QStringList TSettingsList::Load() const
{
    QStringList result;
    for (pugi::xml_node child = m_owner.first_child(); child; child = child.next_sibling()) {
        // Item names match exactly, while the value attribute is found in any case.
        if (child.type() != pugi::node_element || std::strcmp(child.name(), m_item.constData()) != 0)
            continue;
        // A missing attribute is null and its value() is an empty string, so such items are
        // skipped like empty ones.
        const char *value = FindAttributeNoCase(child, m_value.constData()).value();
        if (*value)
            result << QString::fromUtf8(value);
    }
    return result;
}

void TSettingsList::SaveFrom(const QStringList &list)
{
    if (!m_owner)
        return;
    // Walks backwards and takes the previous sibling before removing, so a removal never breaks
    // the walk; other children stay in place.
    for (pugi::xml_node child = m_owner.last_child(); child;) {
        pugi::xml_node previous = child.previous_sibling();
        if (child.type() == pugi::node_element && std::strcmp(child.name(), m_item.constData()) == 0)
            m_owner.remove_child(child);
        child = previous;
    }
    // New items go after all remaining children, one per string. For example, {"a", ""} writes two
    // items, but Load returns only "a".
    for (const QString &s : list)
        m_owner.append_child(m_item.constData())
            .append_attribute(m_value.constData())
            .set_value(s.toUtf8().constData());
}
