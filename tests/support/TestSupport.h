#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

// Absolute path of a file in the source tree, e.g. sourcePath("tests/data/x.mdb").
QString sourcePath(const QString &relative);

// Absolute path of a file staged in <build>/bin (programs and resources).
QString binPath(const QString &relative);

// A temporary folder removed with everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    // Path of a (not yet existing) file inside the folder.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to a file inside the folder and returns its path.
    QString write(const QString &name, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString &path);

// Points the program's temporary folder (TMPDIR) at a fresh folder of its own
// while it lives, so a test can see what a run left there.
class OwnTempFolder
{
public:
    OwnTempFolder();
    ~OwnTempFolder();
    OwnTempFolder(const OwnTempFolder &) = delete;
    OwnTempFolder &operator=(const OwnTempFolder &) = delete;
    QString path() const { return m_dir.path(); }
    // Everything in the folder, hidden files and subfolders too.
    QStringList entries() const;

private:
    TempDir m_dir;
    QByteArray m_old;
    bool m_had;
};

} // namespace testsupport
