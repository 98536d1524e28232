#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace scripts {
class TScriptInfo;
}

namespace scripts::editor {

// The editor's file: its name, the modified flag, reading a script (the
// header stripped) and writing it back below a header generated from the
// script's catalogue entry. A save writes a temporary file beside the
// target and renames it into place, so a failed save leaves the old file.
class TFileManager
{
public:
    enum class Answer { Yes, No, Cancel };

    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &path) { m_fileName = path; }
    bool Modified() const { return m_modified; }
    void SetModified(bool on) { m_modified = on; }

    // Reads a script file; the body (header stripped, LF line ends) in `body`.
    // False with Error() for a file that cannot be read or is not text.
    bool Load(const QString &path, QString &body);
    // Writes header + body (CR LF line ends) to `path` through a temporary
    // file; the file name becomes `path` and the modified flag is cleared.
    bool Save(const QString &path, const QString &header, const QString &body);
    const QString &Error() const { return m_error; }

    // "The file has been modified. Do you want to save it now ?": asked when
    // the file is modified; Yes runs `save` (whose failure keeps the file).
    // True when the caller may go on (replace the text, close the window).
    std::function<Answer()> askSave;
    bool MayDiscard(const std::function<bool()> &save);

    // The files opened most recently, newest first (at most 8).
    const QStringList &Recent() const { return m_recent; }
    void SetRecent(const QStringList &recent);
    void AddRecent(const QString &path);

private:
    QString m_fileName;
    QString m_error;
    QStringList m_recent;
    bool m_modified = false;
};

// A site icon saved after the script: the picture written as an icon at
// `iconPath` (its folder created), or the file removed for a null picture.
bool SaveSiteIcon(const QString &iconPath, const QByteArray &pictureBytes, QString &error);
// "Scripts/Icons/" + the script's name with ".ico".
QString SiteIconPath(const QString &scriptsFolder, const QString &scriptFileName);

} // namespace scripts::editor
