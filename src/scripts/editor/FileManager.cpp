/*
 * Reads and writes the editor's script files and keeps the current file name, the modified flag
 * and the list of recent files; it also stores a site icon beside the scripts. Load decodes the
 * bytes, cuts off the header and turns line ends into LF, while Save puts the header in front of
 * the body with CR LF, encodes it as UTF-8 and commits it through QSaveFile. On success both set
 * the file name, clear the modified flag and move the path to the front of the recent list. On
 * failure they leave all three as they were and put a translated message in m_error.
 */
#include "scripts/editor/FileManager.h"

#include "scripts/ScriptHeader.h"
#include "scripts/editor/EditorText.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace scripts::editor {

bool TFileManager::Load(const QString &path, QString &body)
{
    // Cleared first, so Error() is empty after a success.
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = Tr("Cannot open file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QString text;
    if (!DecodeScriptText(file.readAll(), text)) {
        m_error = Tr("The file %1 is not a text file.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The header is cut while the text still has its own line ends; only the body is converted to
    // LF.
    body = WithLf(StripHeader(text));
    m_fileName = path;
    m_modified = false;
    AddRecent(path);
    return true;
}

bool TFileManager::Save(const QString &path, const QString &header, const QString &body)
{
    m_error.clear();
    QSaveFile file(path);
    const QByteArray bytes = (header + WithCrLf(body)).toUtf8();
    // Comparing the byte count catches short writes. Without commit() QSaveFile drops its
    // temporary file, so the old file survives any failed step.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = Tr("Cannot write file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    m_fileName = path;
    m_modified = false;
    AddRecent(path);
    return true;
}

bool TFileManager::MayDiscard(const std::function<bool()> &save)
{
    // With no askSave callback nothing is asked and the text may go.
    if (!m_modified || !askSave)
        return true;
    switch (askSave()) {
    case Answer::Yes:
        // Yes with no save callback counts as a failure, so the caller stops as it would on
        // Cancel.
        return save && save();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void TFileManager::SetRecent(const QStringList &recent)
{
    m_recent.clear();
    // Keeps the first 8 distinct, non-empty paths in the order given; for example, 10 distinct
    // paths keep the first 8.
    for (const QString &path : recent)
        if (!path.isEmpty() && !m_recent.contains(path) && m_recent.size() < 8)
            m_recent << path;
}

void TFileManager::AddRecent(const QString &path)
{
    // Removing before prepending moves a reopened path to the front without a duplicate: [a, b, c]
    // plus c gives [c, a, b].
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > 8)
        m_recent.removeLast();
}

QString SiteIconPath(const QString &scriptsFolder, const QString &scriptFileName)
{
    // completeBaseName drops only the last suffix, so "a.b.rops" gives "Icons/a.b.ico".
    return QDir(scriptsFolder)
        .filePath(QStringLiteral("Icons/") + QFileInfo(scriptFileName).completeBaseName() +
                  QStringLiteral(".ico"));
}

bool SaveSiteIcon(const QString &iconPath, const QByteArray &pictureBytes, QString &error)
{
    error.clear();
    // Empty bytes mean no icon. An existing file is deleted, and a missing file counts as success.
    if (pictureBytes.isEmpty()) {
        if (QFile::exists(iconPath) && !QFile::remove(iconPath)) {
            error = Tr("Cannot delete file %1").arg(QDir::toNativeSeparators(iconPath));
            return false;
        }
        return true;
    }
    QImage image;
    if (!image.loadFromData(pictureBytes)) {
        error = Tr("The site icon is not a picture.");
        return false;
    }
    // Only larger pictures shrink, keeping their shape: 512x256 becomes 256x128.
    if (image.width() > 256 || image.height() > 256)
        image = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!QDir().mkpath(QFileInfo(iconPath).absolutePath())) {
        error =
            Tr("Cannot create folder %1").arg(QDir::toNativeSeparators(QFileInfo(iconPath).absolutePath()));
        return false;
    }
    QSaveFile file(iconPath);
    // ICO when the image plugin is there, else PNG bytes (read back alike).
    if (!file.open(QIODevice::WriteOnly) || !(image.save(&file, "ICO") || image.save(&file, "PNG")) ||
        !file.commit()) {
        error = Tr("Cannot write file %1: %2").arg(QDir::toNativeSeparators(iconPath), file.errorString());
        return false;
    }
    return true;
}

} // namespace scripts::editor
