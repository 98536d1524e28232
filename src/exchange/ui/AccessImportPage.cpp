/*
 * Builds the Access import page: combo boxes with the tables and fields of the opened source above
 * a script editor in import mode. openFile has TAccessSource convert the chosen file into a mirror
 * while a wait dialog is polled, then refills the lists. When the editor starts a run, runStarted
 * attaches the mirror to the catalog's connection, records the highest movie id and the change
 * counter, begins a batch and opens a transaction; runEnded commits only when the editor's last
 * message reports success, announces the new ids and detaches. preConnect lets the user choose a
 * file from inside a run.
 */
#include "exchange/ui/AccessImportPage.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/SqliteDb.h"
#include "exchange/ui/FileFilter.h"
#include "scripts/editor/ui/ScriptEditorWidget.h"
#include "scripts/editor/ui/ScriptEditorWin.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/WaitDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace exchange::ui {

TAccessImportPage::TAccessImportPage(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                                     QWidget *parent)
    : ImportSourcePage(parent)
    , m_session(session)
    , m_settings(settings)
    , m_tables(new QComboBox(this))
    , m_fields(new QComboBox(this))
    , m_copy(new QPushButton(Tr("Copy"), this))
    , m_lists(new QWidget(this))
{
    // The editor gets the catalog and its folders only when a catalog is open; otherwise the setup
    // keeps what the settings gave.
    TScriptEditorSetup setup = ScriptEditorSetupFromSettings(settings);
    setup.Kind = scripts::editor::ScriptKind::Import;
    if (session.isOpen()) {
        catalog::TMM &mm = session.dataModule();
        setup.Catalog = &mm;
        setup.Places.CatalogFile = session.path();
        setup.Places.PicturesFolder = mm.PicturesFolder();
        setup.Places.ThumbnailsFolder = mm.ThumbnailsFolder();
    }
    m_editor = new TScriptEditorWidget(setup, this);
    m_editor->actHelp->setVisible(false);
    scripts::Tclass_PScript &host = m_editor->Session().Host();
    // The host is marked as writing to the catalog, and preConnect is called before the script's
    // queries connect.
    host.WritesCatalog = true;
    host.PreConnect = [this](catalog::TDataSet *query) {
        preConnect(query);
    };
    // Closing the window while a script runs stops the run; the window then
    // closes when it has ended.
    connect(
        m_editor, &TScriptEditorWidget::closeAfterRun, this,
        [this] {
            // The queued connection lets the emitter return before the window closes; nothing is
            // closed when the page is itself the top-level window.
            if (QWidget *top = window(); top && top != this)
                top->close();
        },
        Qt::QueuedConnection);
    connect(m_editor, &TScriptEditorWidget::runningChanged, this, [this](bool running) {
        if (running)
            runStarted();
        else
            runEnded();
    });

    m_tables->setObjectName(QStringLiteral("cbTables"));
    m_fields->setObjectName(QStringLiteral("cbFields"));
    m_tables->setMinimumContentsLength(16);
    m_fields->setMinimumContentsLength(16);
    connect(m_tables, &QComboBox::currentIndexChanged, this, &TAccessImportPage::fillFields);
    connect(m_copy, &QPushButton::clicked, this, &TAccessImportPage::copyFieldNames);
    auto *row = new QHBoxLayout(m_lists);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(Tr("Table Names"), m_lists));
    row->addWidget(m_tables, 1);
    row->addWidget(new QLabel(Tr("Field Names"), m_lists));
    row->addWidget(m_fields, 1);
    row->addWidget(m_copy);
    // The three controls belong to m_lists, so disabling m_lists in updateEnabling disables them
    // together.
    for (QWidget *w : { static_cast<QWidget *>(m_tables), static_cast<QWidget *>(m_fields),
                        static_cast<QWidget *>(m_copy) })
        w->setParent(m_lists);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lists);
    layout->addWidget(m_editor, 1);
    updateEnabling();
}

TAccessImportPage::~TAccessImportPage()
{
    // A run cannot outlive the window (mayClose stops it); whatever is left
    // of one is undone.
    m_run.reset();
    // A batch left open by a run is ended so the session does not stay in batch mode after the
    // page is gone.
    if (m_batch)
        m_session.endBatch();
    if (m_session.isOpen())
        m_source.detach(m_session.dataModule().Connection());
}

QString TAccessImportPage::fileFilter() const
{
    return QtFileFilter(Tr("Access Database(*.mdb;*.ovk;*.dbDXT)|*.mdb;*.ovk;*.dbDXT|Orvik Movie Catalog "
                           "Files(*.ovk)|*.ovk|All Files (*.*)|*.*"));
}

bool TAccessImportPage::openFile(const QString &path)
{
    if (m_run) {
        // The mirror of a running script stays until the run has ended.
        MessageBox::Warning(this, Tr("The import script is running; choose the file when it has ended."));
        return false;
    }
    m_editor->actRefresh->trigger(); // the script list, as the Scripts command shows it
    // The old mirror is detached from the catalog before open() closes it and replaces it with the
    // new file's mirror.
    if (m_session.isOpen())
        m_source.detach(m_session.dataModule().Connection());
    bool opened = false, cancelled = false;
    {
        // The file is read by a child process; the window keeps painting
        // meanwhile, and Cancel ends the child.
        TWaitDialog wait(this, Tr("Reading the file"));
        // open() calls wait.poll while the child runs; cancelled is read before the wait dialog is
        // destroyed at the end of the block.
        opened = m_source.open(path, [&wait] { return wait.poll(); });
        cancelled = wait.cancelled();
    }
    {
        // Blocking signals stops currentIndexChanged from calling fillFields during the refill;
        // fillFields runs once after the block.
        const QSignalBlocker block(m_tables);
        m_tables->clear();
        m_tables->addItems(m_source.tableNames());
        m_tables->setCurrentIndex(m_tables->count() > 0 ? 0 : -1);
    }
    fillFields();
    updateEnabling();
    Q_EMIT changed();
    // An empty path is sent when the file could not be opened.
    Q_EMIT sourceChanged(opened ? path : QString());
    // A read cancelled by the user shows no warning; any other failure shows the source's error
    // text.
    if (!opened && !cancelled)
        MessageBox::Warning(
            this, Tr("Connection not succusfully!") + QStringLiteral("\n\n") + m_source.errorString());
    return opened;
}

void TAccessImportPage::browse()
{
    const QString path =
        FileDialog::OpenFileName(this, Tr("Open"), m_settings.Folders().Path(FolderId::Import), fileFilter());
    if (path.isEmpty())
        return;
    // The file's folder is stored, with a trailing slash, as the next starting folder for imports.
    m_settings.Folders().SetPath(FolderId::Import, QFileInfo(path).absolutePath() + u'/');
    openFile(path);
}

bool TAccessImportPage::mayClose()
{
    // Finish is called only after the editor agrees to close; otherwise the window stays open.
    if (!m_editor->MayClose())
        return false;
    m_editor->Finish();
    return true;
}

void TAccessImportPage::fillFields()
{
    m_fields->clear();
    m_fields->addItems(m_source.fieldNames(m_tables->currentText()));
    m_fields->setCurrentIndex(m_fields->count() > 0 ? 0 : -1);
    updateEnabling();
}

void TAccessImportPage::copyFieldNames()
{
    // With no fields the clipboard is left as it was.
    if (m_fields->count() == 0)
        return;
    QStringList names;
    for (int i = 0; i < m_fields->count(); ++i)
        names << m_fields->itemText(i);
    // Example: fields ID, Title and Year give the text "ID\nTitle\nYear".
    QGuiApplication::clipboard()->setText(names.join(u'\n'));
}

void TAccessImportPage::updateEnabling()
{
    // The row of lists is usable only while a source is open; Copy also needs at least one field.
    m_lists->setEnabled(m_source.isOpen());
    m_copy->setEnabled(m_fields->count() > 0);
}

void TAccessImportPage::preConnect(catalog::TDataSet *)
{
    // The script's queries run on the catalog's connection; the mirror is
    // attached there when the run starts.
    if (m_source.isOpen() || !m_session.isOpen())
        return;
    MessageBox::Warning(this, Tr("Please select a import file"));
    browse();
    // Nothing more to do if no file was chosen or the query came outside a run.
    if (!m_source.isOpen() || !m_run)
        return;
    // A file chosen during the run: the engine attaches files only outside a
    // transaction. Before the script has written anything the transaction is
    // begun again around the attached file; after that the file serves the
    // next run.
    catalog::SqlConnection &db = m_session.dataModule().Connection();
    // sqlite3_total_changes counts the rows changed on the connection; a value equal to the one
    // saved at run start means the script has written nothing yet.
    if (sqlite3_total_changes(db.handle()) != m_changesBefore) {
        MessageBox::Warning(this, Tr("The file is ready for the next run of the script."));
        return;
    }
    try {
        // The still-empty transaction is committed so the file is attached outside any
        // transaction; a new one is begun afterwards so the rest of the run can still be rolled
        // back.
        m_run->commit();
        m_run.reset();
        m_source.attach(db);
    } catch (const catalog::EDatabaseError &e) {
        MessageBox::Warning(this, e.message());
    }
    m_run = std::make_unique<catalog::SqlTransaction>(db);
}

void TAccessImportPage::runStarted()
{
    // Cleared at each start so addedMovies reports only this run.
    m_added.clear();
    if (!m_session.isOpen())
        return;
    catalog::SqlConnection &db = m_session.dataModule().Connection();
    try {
        m_source.attach(db);
    } catch (const catalog::EDatabaseError &e) {
        MessageBox::Warning(this, Tr("Connection not succusfully!") + QStringLiteral("\n\n") + e.message());
    }
    // Ids above this maximum after the run are the movies the run added; e.g. with ids up to 500,
    // ids 501 and up count as added.
    catalog::SqlStatement last = db.prepare(QStringLiteral("SELECT MAX(ARCHIVEID) FROM ARCHIVE"));
    m_lastIdBefore = last.step() ? last.value(0).toLongLong() : 0;
    m_changesBefore = sqlite3_total_changes(db.handle());
    // m_batch records that this batch is open, so that runEnded or the destructor ends it exactly
    // once.
    m_session.beginBatch();
    m_batch = true;
    m_run = std::make_unique<catalog::SqlTransaction>(db);
}

void TAccessImportPage::runEnded()
{
    // An end without a matching start, e.g. when no catalog was open when the run began, is
    // ignored.
    if (!m_batch)
        return;
    catalog::SqlConnection &db = m_session.dataModule().Connection();
    const QStringList &messages = m_editor->Session().Messages();
    // Success is read from the editor's last message; any other last message, or none, leaves the
    // transaction uncommitted.
    const bool ok = !messages.isEmpty() && messages.last() == Tr("Succesfully executed");
    if (ok && m_run) {
        try {
            catalog::SqlStatement added = db.prepare(
                QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE WHERE ARCHIVEID > ? ORDER BY ARCHIVEID"));
            added.bindAll({ m_lastIdBefore });
            while (added.step())
                m_added << added.value(0).toLongLong();
            // The new ids are read before the commit; if the commit throws they are cleared, so
            // nothing is announced.
            m_run->commit();
        } catch (const catalog::EDatabaseError &e) {
            m_added.clear();
            MessageBox::Error(this, e.message());
        }
    }
    m_run.reset(); // without the commit: rolled back
    // New movies are announced only when the run committed and added at least one.
    if (!m_added.isEmpty())
        m_session.announceMoviesAdded(m_added);
    m_session.endBatch();
    m_batch = false;
    try {
        m_source.detach(db);
    } catch (const catalog::EDatabaseError &) {
        // Still in use by a statement: detached with the next run or the window.
    }
}

ImportSourcePage *CreateAccessImportPage(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                                         QWidget *parent)
{
    // The page is created with the given parent as its owner.
    return new TAccessImportPage(session, settings, parent);
}

} // namespace exchange::ui
