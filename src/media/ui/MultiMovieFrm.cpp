/*
 * Builds and runs the "Multi Movie Add" tool window, which scans folders, groups video files into
 * movies and adds them through the editor. The worker run (m_run) reports progress, found files
 * and the end of a scan by signals, and the window feeds these into the MultiMovieModel and the
 * two status panels. m_scanning and m_running are the window's shared busy state. Every command
 * and UpdateActions check them, so a scan, an add run and edits to the tree cannot overlap.
 * Actions carry the commands, and push buttons, the popup and shortcuts reach them only through
 * those actions. addMovie, knownFiles, openUrl and showInfo are replaceable callbacks, and each
 * command does nothing when the callback it needs is empty.
 */
#include "media/ui/MultiMovieFrm.h"

#include "media/ui/MultiMovieModel.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace media::ui {

namespace {

// The added mark: a green tick.
QIcon addedIcon()
{
    // A 16x16 transparent pixmap with a tick drawn as three antialiased points, so no icon
    // resource is needed.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({ QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4) }));
    return QIcon(pixmap);
}

QUrl localUrl(const QString &stored)
{
    // By its bytes, so a name that is not UTF-8 opens too.
    return QUrl::fromEncoded("file://" + nativePathOf(stored).toPercentEncoding("/"));
}

} // namespace

TMultiMoviefrm::TMultiMoviefrm(QWidget *owner, TOrvikMcSettings &settings)
    : QWidget(owner, Qt::Tool)
    , m_settings(settings)
    , m_model(new MultiMovieModel(this))
{
    setObjectName(QStringLiteral("TMultiMoviefrm"));
    setWindowTitle(Tr("Multi Movie Add"));
    setAcceptDrops(true);
    m_model->setAddedIcon(addedIcon());

    // Each command is a QAction with a translated caption, and its trigger goes straight to the
    // given slot or lambda.
    const auto action = [this](const char *caption, auto slot) {
        auto *a = new QAction(Tr(caption), this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    multisrc_Search = action(TrNoop("Search"), &TMultiMoviefrm::Search);
    multisrc_Run = action(TrNoop("Run"), &TMultiMoviefrm::Run);
    multisrc_Close = action(TrNoop("Close"), &QWidget::close);
    multisrc_OpenDirectory = action(TrNoop("Open Directory"), &TMultiMoviefrm::OpenDirectory);
    multisrc_ExecuteFile = action(TrNoop("Execute File"), &TMultiMoviefrm::ExecuteFile);
    multisrc_Edit = action(TrNoop("Edit"), &TMultiMoviefrm::EditTitle);
    multisrc_Delete = action(TrNoop("Delete"), &TMultiMoviefrm::DeleteNode);
    multisrc_DeleteAll = action(TrNoop("Clear All"), &TMultiMoviefrm::DeleteAll);
    multisrc_Collapsed = action(TrNoop("Full Collapsed"), [this] { m_tree->collapseAll(); });
    multisrc_Expanded = action(TrNoop("Full Expanded"), [this] { m_tree->expandAll(); });
    multisrc_Edit->setShortcut(Qt::Key_F2);
    multisrc_Delete->setShortcut(QKeySequence::Delete);
    multisrc_Expanded->setShortcut(Qt::CTRL | Qt::Key_Plus);
    multisrc_Collapsed->setShortcut(Qt::CTRL | Qt::Key_Minus);
    multisrc_Run->setShortcut(Qt::CTRL | Qt::Key_R);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("multisrc_TreeView1"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers); // Edit only
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->setDragDropMode(QAbstractItemView::DragDrop);
    m_tree->setDefaultDropAction(Qt::CopyAction); // the model moves; nothing is removed after
    m_tree->setAutoExpandDelay(400);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // These are added to the window so their shortcuts fire while focus is anywhere inside it,
    // even with the popup closed; the context keeps them from firing in other windows.
    for (QAction *a :
         { multisrc_Edit, multisrc_Delete, multisrc_Expanded, multisrc_Collapsed, multisrc_Run }) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }

    m_popup = new QMenu(this);
    m_popup->addActions({ multisrc_OpenDirectory, multisrc_ExecuteFile });
    m_popup->addSeparator();
    m_popup->addActions({ multisrc_Edit, multisrc_Delete, multisrc_DeleteAll });
    m_popup->addSeparator();
    m_popup->addActions({ multisrc_Collapsed, multisrc_Expanded });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(m_tree->viewport()->mapToGlobal(at)); });
    connect(m_tree, &QAbstractItemView::doubleClicked, this, &TMultiMoviefrm::ShowFileInfo);
    // After a drag inside the tree, the destination movie is opened and the moved file becomes
    // current, so the user sees where it landed.
    connect(m_model, &MultiMovieModel::fileDropped, this, [this](const QModelIndex &index) {
        m_tree->expand(m_model->movieOf(index));
        m_tree->setCurrentIndex(index);
    });
    // Deletions change both the enabled commands and the counts. A reset only refreshes the
    // commands here, so the callers that clear the model also call UpdateStatus.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TMultiMoviefrm::UpdateActions);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TMultiMoviefrm::UpdateStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TMultiMoviefrm::UpdateActions);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        UpdateActions();
        UpdateStatus();
    });

    auto *buttons = new QHBoxLayout;
    // Each button copies its action's caption and follows the action's enabled state through the
    // changed signal, so UpdateActions controls the buttons too.
    const auto button = [this, buttons](QAction *a) {
        auto *b = new QPushButton(a->text(), this);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        buttons->addWidget(b);
        return b;
    };
    button(multisrc_Search);
    // The Stop button is shown only while a scan runs; Scan shows it and OnFinished hides it
    // again.
    m_stop = new QPushButton(Tr("Stop"), this);
    m_stop->setVisible(false);
    connect(m_stop, &QPushButton::clicked, this, &TMultiMoviefrm::StopScan);
    buttons->addWidget(m_stop);
    button(multisrc_Run);
    buttons->addStretch();
    button(multisrc_Close);

    auto *help = new QShortcut(QKeySequence::HelpContents, this, [] { ShowHelpTopic(kHelpContext); });
    help->setContext(Qt::WidgetWithChildrenShortcut);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_panel1 = new QLabel(this);
    m_panel2 = new QLabel(this);
    status->addWidget(m_panel1, 1);
    status->addWidget(m_panel2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_tree, 1);
    layout->addWidget(status);

    // Progress from the worker only refreshes the counters and the status panels. The files
    // themselves arrive through Found and are appended to the model in the order they are sent.
    connect(&m_run, &DriveScanRun::Reading, this, [this](const QString &folder, int folders, int videos) {
        m_reading = folder;
        m_folders = folders;
        m_videos = videos;
        UpdateStatus();
    });
    connect(&m_run, &DriveScanRun::Found, this,
            [this](const QList<ScanFile> &files) { m_model->appendFiles(files); });
    connect(&m_run, &DriveScanRun::Finished, this, &TMultiMoviefrm::OnFinished);

    // These defaults open through the desktop and show a message box; they can be replaced before
    // use.
    openUrl = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
    showInfo = [this](const QString &text) {
        MessageBox::Information(this, text);
    };

    // A starting size is set before the stored placement is applied.
    resize(337, 387);
    RestorePlacement(this, m_settings.Forms().Form(FormId::MultiMovie));
    UpdateActions();
    UpdateStatus();
}

TMultiMoviefrm::~TMultiMoviefrm() = default;

void TMultiMoviefrm::Scan(const QString &path, bool check)
{
    // A new scan is refused while movies are being added, because clearing the model would pull
    // the rows from under Run.
    if (m_running)
        return;
    const QFileInfo info(path);
    // Without check the path must be an existing folder. With check (a drop) any existing path is
    // accepted and scanFolderOf picks the folder.
    if (path.isEmpty() || !info.exists() || (!check && !info.isDir())) {
        MessageBox::Warning(this, Tr("Folder not found: %1").arg(path));
        return;
    }
    const QString folder = scanFolderOf(path);
    // The old results and unreadable list go before the worker starts, so Found only ever appends
    // to a fresh model.
    m_model->clear();
    m_unreadable.clear();
    m_scanning = true;
    m_folders = m_videos = 0;
    m_reading = folder;
    m_tree->setCursor(Qt::BusyCursor);
    m_stop->setVisible(true);
    m_run.Start(folder);
    UpdateActions();
    UpdateStatus();
}

void TMultiMoviefrm::StopScan()
{
    // This only asks the worker to stop; the state is reset in OnFinished when Finished arrives.
    if (m_scanning)
        m_run.Stop();
}

void TMultiMoviefrm::OnFinished(const WalkReport &report)
{
    m_scanning = false;
    m_unreadable = report.unreadable;
    m_tree->unsetCursor();
    m_stop->setVisible(false);
    // Sorting runs once at the end rather than after each batch, so rows do not jump while files
    // stream in.
    m_model->sort();
    // Files already in the catalog are marked only when the callback is set. A movie whose files
    // are all known starts as added, and Run will skip it.
    if (knownFiles && m_model->movieCount() > 0)
        m_model->markKnown(knownFiles());
    if (m_model->movieCount() > 0)
        m_tree->setCurrentIndex(m_model->index(0, 0));
    UpdateActions();
    UpdateStatus();
    Q_EMIT ScanFinished();
}

void TMultiMoviefrm::Run()
{
    // Run needs a movie selected, a callback, and no scan or other run in progress.
    if (m_running || m_scanning || !addMovie)
        return;
    // A selected file stands for its movie, so the run starts at that movie's row.
    const QModelIndex start = m_model->movieOf(m_tree->currentIndex());
    if (!start.isValid() || m_model->isAdded(start.row()))
        return; // a start on an added movie ends at once
    m_running = true;
    UpdateActions();
    m_tree->setFocus();
    // addMovie may open the editor and run its own event loop, which can destroy this window, so
    // the guard is checked before any member is touched again.
    QPointer<TMultiMoviefrm> self(this);
    // Example: five movies, movie 2 current, movie 3 already added. The loop adds 2, skips 3 and
    // adds 4, and it stops at the first Cancel.
    for (int row = start.row(); row < m_model->movieCount(); ++row) {
        if (m_model->isAdded(row))
            continue; // passed over after a successful add
        m_tree->setCurrentIndex(m_model->index(row, 0));
        QStringList files;
        for (const ScanFile &f : m_model->files(row))
            files << f.stored;
        const bool ok = addMovie(m_model->title(row), files);
        if (!self)
            return;
        // If the editor's event loop shrank the model, the row may now be out of range, so
        // setAdded must not run on it.
        if (!ok || row >= m_model->movieCount())
            break; // cancelled: the movie stays unmarked
        m_model->setAdded(row, true);
    }
    m_running = false;
    UpdateActions();
}

void TMultiMoviefrm::Search()
{
    // The folder dialog opens at the last folder used. The chosen folder is stored with a trailing
    // '/' before the scan starts.
    QString folder = FileDialog::ExistingFolder(this, Tr("Select Movie Directory"),
                                                m_settings.Folders().Path(FolderId::MultiMovieDir));
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    m_settings.Folders().SetPath(FolderId::MultiMovieDir, folder);
    Scan(folder);
}

const ScanFile *TMultiMoviefrm::SelectedFile(ScanFile &holder) const
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return nullptr;
    // For a movie node its first file is used. A movie without files gives an invalid index, and
    // then nullptr.
    const QModelIndex file = m_model->isMovie(current) ? m_model->index(0, 0, current) : current;
    if (!file.isValid())
        return nullptr;
    // The file is copied into the caller's holder, so the returned pointer lives as long as that
    // local and not as long as the model row.
    holder = m_model->file(file);
    return &holder;
}

void TMultiMoviefrm::OpenDirectory()
{
    ScanFile f;
    if (SelectedFile(f) && openUrl) {
        // The folder is the text before the last '/'. For "/films/a.avi" the slash is at 6, giving
        // "/films"; for "/a.avi" the slash is at 0, and the minimum of 1 keeps "/".
        const qsizetype slash = f.stored.lastIndexOf(u'/');
        openUrl(localUrl(f.stored.left(std::max<qsizetype>(slash, 1))));
    }
}

void TMultiMoviefrm::ExecuteFile()
{
    ScanFile f;
    if (SelectedFile(f) && openUrl)
        openUrl(localUrl(f.stored));
}

void TMultiMoviefrm::EditTitle()
{
    const QModelIndex current = m_tree->currentIndex();
    // Titles are edited only on movie nodes and never during Run, since Run reads the titles by
    // row.
    if (m_model->isMovie(current) && !m_running)
        m_tree->edit(current);
}

void TMultiMoviefrm::DeleteNode()
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid() || m_running)
        return;
    // The default button is No, so Enter does not delete. The model's rowsRemoved signal then
    // refreshes the commands and panels.
    if (MessageBox::Show(this, QMessageBox::Question, Tr("Are you Sure Delete This Record?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    m_model->remove(current);
}

void TMultiMoviefrm::DeleteAll()
{
    if (m_model->movieCount() == 0 || m_running)
        return;
    if (MessageBox::Show(this, QMessageBox::Question, Tr("Are you Sure Delete All Record?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // clear resets the model, and a reset does not update the status panels, so that is done here.
    m_model->clear();
    UpdateStatus();
}

QString TMultiMoviefrm::InfoText(const ScanFile &file, const QLocale &locale)
{
    // The name is the text after the last '/'; with no slash, lastIndexOf gives -1 and the whole
    // path is used.
    const QString name = file.path.mid(file.path.lastIndexOf(u'/') + 1);
    return QStringLiteral("FileName  \t: %1\r\n\r\nFileSize  \t: %2\r\n\r\nPath      \t: %3")
        .arg(name, scanSizeText(file.size, locale), file.path);
}

void TMultiMoviefrm::ShowFileInfo(const QModelIndex &index)
{
    // A double click shows information only for a file row; a movie row is left to the tree's own
    // expand and collapse.
    if (!index.isValid() || m_model->isMovie(index) || !showInfo)
        return;
    showInfo(InfoText(m_model->file(index), locale()));
}

void TMultiMoviefrm::UpdateActions()
{
    const bool busy = m_scanning || m_running;
    const bool any = m_model->movieCount() > 0;
    multisrc_Search->setEnabled(!busy);
    multisrc_Run->setEnabled(!busy && any);
    // The loop enables by content alone. The next lines then narrow Delete and Delete All while
    // Run adds, so they must stay after it.
    for (QAction *a : { multisrc_OpenDirectory, multisrc_ExecuteFile, multisrc_Delete, multisrc_DeleteAll,
                        multisrc_Collapsed, multisrc_Expanded })
        a->setEnabled(any);
    multisrc_Delete->setEnabled(any && !m_running);
    multisrc_DeleteAll->setEnabled(any && !m_running);
    multisrc_Edit->setEnabled(any && !m_running && m_model->isMovie(m_tree->currentIndex()));
}

void TMultiMoviefrm::UpdateStatus()
{
    if (m_scanning) {
        // During a scan the second panel counts the files already in the model, so it grows as the
        // Found batches arrive.
        m_panel1->setText(Tr("Reading %1").arg(m_reading));
        m_panel2->setText(Tr("Folders: %1  Videos: %2  Movies: %3")
                              .arg(m_folders)
                              .arg(m_model->fileCount())
                              .arg(m_model->movieCount()));
        m_panel2->setToolTip(QString());
        return;
    }
    const QModelIndex movie = m_model->movieOf(m_tree->currentIndex());
    if (movie.isValid()) {
        // Example: the second of five movies is current and has three files, so the panels read "
        // Total : 2 / 5" and " Avi : 3".
        m_panel1->setText(Tr(" Total : %1 / %2").arg(movie.row() + 1).arg(m_model->movieCount()));
        m_panel2->setText(Tr(" Avi : %1").arg(m_model->rowCount(movie)));
    } else {
        m_panel1->setText(Tr(" Total : %1 / %2").arg(0).arg(m_model->movieCount()));
        m_panel2->clear();
    }
    // The unreadable count is appended to whatever the second panel shows. The tooltip lists at
    // most the first 30 folders.
    if (!m_unreadable.isEmpty()) {
        m_panel2->setText(m_panel2->text() + QStringLiteral("  ") +
                          Tr("%1 folders could not be read").arg(m_unreadable.size()));
        m_panel2->setToolTip(m_unreadable.mid(0, 30).join(u'\n'));
    } else {
        m_panel2->setToolTip(QString());
    }
}

QString TMultiMoviefrm::statusText(int panel) const
{
    // Panel 0 is the first panel, and any other number gives the second.
    return panel == 0 ? m_panel1->text() : m_panel2->text();
}

QString TMultiMoviefrm::statusToolTip() const
{
    return m_panel2->toolTip();
}

void TMultiMoviefrm::closeEvent(QCloseEvent *event)
{
    // The worker may wait on a dead network folder: it is left to end on its own.
    m_run.Abandon();
    // m_scanning is cleared by hand because no Finished signal is awaited after Abandon.
    m_scanning = false;
    StorePlacement(this, m_settings.Forms().Form(FormId::MultiMovie));
    event->accept();
}

void TMultiMoviefrm::keyPressEvent(QKeyEvent *event)
{
    // Escape stops a running scan first and closes the window only when no scan runs.
    if (event->key() == Qt::Key_Escape && m_scanning) {
        StopScan();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMultiMoviefrm::dragEnterEvent(QDragEnterEvent *event)
{
    // Only URL drags from outside are taken here, and none while Run adds. Moves inside the tree
    // are handled by the tree and the model.
    if (event->mimeData()->hasUrls() && !m_running)
        event->acceptProposedAction();
}

void TMultiMoviefrm::dropEvent(QDropEvent *event)
{
    // Only the first local file among the dropped URLs is scanned. check is set so a dropped file
    // stands for its folder.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            Scan(url.toLocalFile(), true);
            return;
        }
    }
}

} // namespace media::ui
