#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// An INI file held in memory: sections and their keys in file order. Values
// are kept exactly as written (commas, semicolons and quotes included);
// lines that are neither a section, a key nor a comment are skipped. Section
// names are matched exactly, key names without regard to case. The text is
// UTF-8; Save() replaces the file atomically.
class TIniFile
{
public:
    TIniFile() = default;
    explicit TIniFile(const QString &path) { Load(path); }

    // Reads the file; a missing or unreadable file gives an empty image.
    void Load(const QString &path);
    void Parse(const QString &text);
    QString Text() const;
    // Writes the image back (atomically); false and Error() on failure.
    bool Save();
    bool SaveAs(const QString &path);
    const QString &Path() const { return m_path; }
    const QString &Error() const { return m_error; }

    QStringList Sections() const;
    bool SectionExists(const QString &section) const;
    // Keys of a section in file order.
    QStringList Keys(const QString &section) const;
    QList<QPair<QString, QString>> Values(const QString &section) const;

    bool ValueExists(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &def = {}) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // Read as an integer: 0 is false, any other number true.
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> keys;
    };
    Section *find(const QString &name);
    const Section *find(const QString &name) const;

    QString m_path;
    QString m_error;
    QList<Section> m_sections;
};
