#pragma once

#include <QString>
#include <pugixml.hpp>

// One XML settings file held in memory.
//
// Load never fails: a missing, unreadable or malformed file leaves an empty
// document. Files are written in UTF-8 with that declaration; files that
// declare ISO-8859-1 or Windows-1252 (written by older versions) are converted
// to UTF-8 before parsing. Save is atomic: the document goes to a temporary
// file in the same folder, which replaces the old file only once it is
// completely written, so a crash never leaves a half-written file.
class TSettingsFile
{
public:
    explicit TSettingsFile(const QString &fileName = QString());
    virtual ~TSettingsFile() = default;
    TSettingsFile(const TSettingsFile &) = delete;
    TSettingsFile &operator=(const TSettingsFile &) = delete;

    // A given name replaces the stored one.
    virtual void Load(const QString &fileName = QString());
    // A given name replaces the stored one. Throws ESettingsError on failure,
    // leaving the file on disk as it was.
    virtual void Save(const QString &fileName = QString());

    QString FileName() const { return m_fileName; }
    pugi::xml_document &Document() { return m_document; }
    const pugi::xml_document &Document() const { return m_document; }
    pugi::xml_node RootElement() const { return m_document.document_element(); }

    // The document as it would be written (UTF-8, indented by two blanks).
    QByteArray ToBytes() const;

    // Converts a file's bytes to UTF-8 according to its XML declaration
    // (ISO-8859-1/Latin-1 and Windows-1252 are read as Windows-1252; anything
    // else is taken as UTF-8). Exposed for tests and for the other XML files.
    static QByteArray ToUtf8(const QByteArray &bytes);

protected:
    // Gives the document a root named `rootName` (clearing a root of another
    // name) with only the attributes Version and Date.
    void PrepareRoot(const char *rootName, const QString &version);

private:
    void ensureDeclaration();

    QString m_fileName;
    pugi::xml_document m_document;
};
