/*
 * Implements the test helpers. It builds paths into the source and build trees from build-time
 * macros, and provides a temporary folder whose creation and write failures count as test
 * failures. It also has a guard that points TMPDIR at its own folder and restores the previous
 * value when it goes.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(ORVIK_TEST_SOURCE_DIR)).filePath(relative);
}

QString binPath(const QString &relative)
{
    return QDir(QStringLiteral(ORVIK_TEST_BIN_DIR)).filePath(relative);
}

// QTemporaryDir replaces the XXXXXX part with a unique suffix.
TempDir::TempDir()
    : m_dir(QDir::tempPath() + QStringLiteral("/orvik-test-XXXXXX"))
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder: " << m_dir.errorString().toStdString();
}

QString TempDir::write(const QString &name, const QByteArray &content) const
{
    const QString path = file(name);
    // Creates the parent folders first, so names such as "Toolbars/x.png" work.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure, and the path is returned either way.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which tests compare like any other
    // content.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

OwnTempFolder::OwnTempFolder()
    : m_old(qgetenv("TMPDIR"))
    , m_had(qEnvironmentVariableIsSet("TMPDIR"))
{
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
}

OwnTempFolder::~OwnTempFolder()
{
    if (m_had)
        qputenv("TMPDIR", m_old);
    else
        qunsetenv("TMPDIR");
}

QStringList OwnTempFolder::entries() const
{
    return QDir(m_dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace testsupport
