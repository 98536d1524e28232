/*
 * Creates the drive-scan window on demand and wires it to the catalog session. The window's adds
 * go through the addMovie callback only while an open, writable session exists, and its known
 * files are read from DISCS each time the window asks for them.
 */
#include "media/ui/DriveScanCommand.h"

#include "catalog/CatalogSession.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"

namespace media::ui {

DriveScanCommand::DriveScanCommand(QWidget *owner, catalog::CatalogSession &session,
                                   TOrvikMcSettings &settings)
    : m_owner(owner)
    , m_session(session)
    , m_settings(settings)
{
}

DriveScanCommand::~DriveScanCommand()
{
    // With WA_DeleteOnClose a closed window has already deleted itself and nulled the QPointer, so
    // this deletes nothing then.
    delete m_window.data();
}

void DriveScanCommand::install(mainwindow::CommandRegistry &commands, QAction *scanAction)
{
    commands.add(
        scanAction, [](const mainwindow::CommandContext &context) { return context.writable; },
        [this] { open(); });
}

TMultiMoviefrm *DriveScanCommand::open(const QString &folder)
{
    if (!m_window) {
        m_window = new TMultiMoviefrm(m_owner, m_settings);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->addMovie = [this](const QString &title, const QStringList &files) {
            // addMovie is read at each call, so a callback set after open still takes effect.
            return addMovie && m_session.isOpen() && !m_session.isReadOnly() && addMovie(title, files);
        };
        m_window->knownFiles = [this] {
            return catalogFiles();
        };
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (!folder.isEmpty())
        m_window->Scan(folder, true);
    return m_window;
}

QSet<QString> DriveScanCommand::catalogFiles() const
{
    QSet<QString> files;
    // No open catalog gives an empty set.
    if (!m_session.isOpen())
        return files;
    catalog::SqlStatement st = m_session.dataModule().Connection().prepare(
        QStringLiteral("SELECT VIDEO_FULLPATH FROM DISCS WHERE VIDEO_FULLPATH IS NOT NULL"));
    while (st.step())
        files.insert(st.text(0));
    return files;
}

} // namespace media::ui
