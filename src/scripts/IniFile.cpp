/*
 * Keeps an INI file as an ordered list of sections, each an ordered list of key/value pairs, and
 * converts it to and from text. Load and Parse fill the list, the Read functions look keys up
 * through find, and the Write functions change or append pairs. Text and Save write the list back,
 * and Save uses the path from Load or from the last successful SaveAs. Comment and blank lines are
 * not stored, so a load-save cycle drops them.
 */
#include "scripts/IniFile.h"

#include <QFile>
#include <QSaveFile>

// The path is remembered even when the file cannot be opened, so a later Save creates the file
// there.
void TIniFile::Load(const QString &path)
{
    m_path = path;
    m_sections.clear();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    Parse(QString::fromUtf8(file.readAll()));
}

void TIniFile::Parse(const QString &text)
{
    m_sections.clear();
    Section *current = nullptr;
    // Splits on LF and strips a trailing CR, so LF and CRLF files read alike.
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        // A repeated section header reopens the existing section, so its keys merge with the
        // earlier ones.
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toString();
            current = find(name);
            if (!current) {
                m_sections.append({ name, {} });
                current = &m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Keys before the first section are dropped, as are lines with no "=" or a leading "=".
        if (!current || eq <= 0)
            continue; // garbage
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty())
            continue;
        // The value is not trimmed: "a = b" stores " b".
        const QString value = line.mid(eq + 1).toString();
        bool replaced = false;
        // A repeated key replaces the earlier value in place, keeping the first key's spelling and
        // position.
        for (auto &pair : current->keys) {
            if (pair.first.compare(key, Qt::CaseInsensitive) == 0) {
                pair.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            current->keys.append({ key, value });
    }
}

// Writes CRLF line endings and a blank line after every section.
QString TIniFile::Text() const
{
    QString out;
    for (const Section &s : m_sections) {
        out += u'[' + s.name + u"]\r\n";
        for (const auto &pair : s.keys)
            out += pair.first + u'=' + pair.second + u"\r\n";
        out += u"\r\n";
    }
    return out;
}

bool TIniFile::Save()
{
    return SaveAs(m_path);
}

// The error is cleared first, so Error() reports only this call. The path changes only after the
// commit succeeds.
bool TIniFile::SaveAs(const QString &path)
{
    m_error.clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    file.write(Text().toUtf8());
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_path = path;
    return true;
}

TIniFile::Section *TIniFile::find(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Reuses the non-const search and hands the result back as const.
const TIniFile::Section *TIniFile::find(const QString &name) const
{
    return const_cast<TIniFile *>(this)->find(name);
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return find(section) != nullptr;
}

QStringList TIniFile::Keys(const QString &section) const
{
    QStringList keys;
    if (const Section *s = find(section))
        for (const auto &pair : s->keys)
            keys << pair.first;
    return keys;
}

QList<QPair<QString, QString>> TIniFile::Values(const QString &section) const
{
    const Section *s = find(section);
    return s ? s->keys : QList<QPair<QString, QString>>();
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    if (const Section *s = find(section))
        for (const auto &pair : s->keys)
            if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    if (const Section *s = find(section))
        for (const auto &pair : s->keys)
            if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
                return pair.second;
    return def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails toInt and gives def; so does non-numeric
    // text such as "yes".
    const int value = ReadString(section, key).trimmed().toInt(&ok);
    return ok ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // def is passed as 1 or 0, so a missing or non-numeric value returns def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// A missing section is appended at the end. An existing key keeps its spelling and position.
void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        m_sections.append({ section, {} });
        s = &m_sections.last();
    }
    QString clean = value;
    // Line breaks become spaces, so the value still parses as one line after saving.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    for (auto &pair : s->keys) {
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0) {
            pair.second = clean;
            return;
        }
    }
    s->keys.append({ key, clean });
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes every pair matching the key without regard to case.
void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (Section *s = find(section))
        s->keys.removeIf([&](const auto &pair) { return pair.first.compare(key, Qt::CaseInsensitive) == 0; });
}

// Removes every section whose name matches exactly.
void TIniFile::EraseSection(const QString &section)
{
    m_sections.removeIf([&](const Section &s) { return s.name == section; });
}
