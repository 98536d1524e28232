#pragma once

#include <QString>
#include <pugixml.hpp>

// One XML settings file held in memory.
//
// Load never fails: a missing or empty file leaves an empty document. A file
// that is there but cannot be read whole (malformed, cut short, nested deeper
// than kMaxDepth, or with another root element) also leaves an empty document,
// but is first copied to "<name>.bad" so that nothing in it is lost when the
// defaults are saved over it; LoadProblem() then says so. Files are written
// in UTF-8 with that declaration; files in UTF-16 (with or without a byte
// order mark) and files that declare ISO-8859-1 or Windows-1252 (written by
// older versions) are converted to UTF-8 before parsing. Save is atomic: the document goes to a temporary
// file in the same folder, which replaces the old file only once it is
// completely written, so a crash never leaves a half-written file.
class TSettingsFile
{
public:
    explicit TSettingsFile(const QString &fileName = QString());
    virtual ~TSettingsFile() = default;
    TSettingsFile(const TSettingsFile &) = delete;
    TSettingsFile &operator=(const TSettingsFile &) = delete;

    // Elements deeper than this make a file unreadable (settings files are a
    // few levels deep; a deep file costs memory and time on every save).
    static constexpr int kMaxDepth = 64;

    // A given name replaces the stored one.
    virtual void Load(const QString &fileName = QString());
    // Why the last Load found the file unreadable, with the name of the kept
    // copy (a text for the user, in the language of the moment it is asked
    // for); empty when it was read or missing.
    QString LoadProblem() const;
    // A given name replaces the stored one. Throws ESettingsError on failure,
    // leaving the file on disk as it was.
    virtual void Save(const QString &fileName = QString());

    QString FileName() const { return m_fileName; }
    pugi::xml_document &Document() { return m_document; }
    const pugi::xml_document &Document() const { return m_document; }
    pugi::xml_node RootElement() const { return m_document.document_element(); }

    // The document as it would be written (UTF-8, indented by two blanks).
    QByteArray ToBytes() const;

    // Converts a file's bytes to UTF-8: UTF-16 told by its byte order mark or
    // by its first character "<", else according to its XML declaration
    // (ISO-8859-1/Latin-1 and Windows-1252 are read as Windows-1252; anything
    // else is taken as UTF-8). Exposed for tests and for the other XML files.
    static QByteArray ToUtf8(const QByteArray &bytes);

protected:
    // Gives the document a root named `rootName` (a root of another name
    // makes the file unreadable, see Load) with only the attributes Version
    // and Date.
    void PrepareRoot(const char *rootName, const QString &version);

private:
    void ensureDeclaration();
    // Keeps the file as "<name>.bad", empties the document and notes why.
    enum class Unreadable { No, Malformed, TooDeep, OtherRoot };
    void keepUnreadable(Unreadable why, const QString &detail, const QString &detail2 = QString());

    Unreadable m_unreadable = Unreadable::No;
    QString m_detail, m_detail2;
    bool m_keptCopy = false;
    QString m_fileName;
    pugi::xml_document m_document;
};
