/*
 * Shows the discs of one movie as a strip of tabs, with labels for the current disc's technical
 * video and audio values and a numbered list of its episodes. The strip's buttons add, rename,
 * re-read and delete discs. Reading video files runs through a MediaReadRun: it reports progress
 * to a window-modal progress dialog, hands each file's values to TakeRead and signals the end to
 * ReadFinished. While tabs are rebuilt, m_showing stops currentChanged from redrawing mid-way.
 * Every edit goes through MarkChanged, which sets m_changed and emits Changed. Nothing
 * disc-related is enabled until SetMovie gives a movie.
 */
#include "editor/ui/DiscTab.h"

#include "catalog/Movie.h"
#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "media/FolderWalker.h"
#include "media/MediaNames.h"
#include "media/MediaReadRun.h"
#include "media/ui/InputBox.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/ToolIcons.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/ToolOptionsWin.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QShortcut>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace catalog;

namespace {

// "%d" replaced in order by the numbers.
QString WithNumbers(QString text, std::initializer_list<int> numbers)
{
    // Each number replaces the first "%d" still left; numbers beyond the last "%d" are dropped.
    // For example, "Media processing %d / %d" with {3, 10} becomes "Media processing 3 / 10".
    for (int n : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(n));
    }
    return text;
}

QString VideoFilter()
{
    QString all = media::videoFilePattern();
    // The shared video pattern separates its masks with semicolons, but a file-dialog filter needs
    // spaces between masks.
    all.replace(u';', u' ');
    return Tr("All Video Files") + QStringLiteral(" (") + all + QStringLiteral(");;") +
        Tr("DVD Video Object") + QStringLiteral(" (*.vob);;") + Tr("Matroska Video") +
        QStringLiteral(" (*.mkv);;") + Tr("MPEG Video") +
        QStringLiteral(" (*.mpg *.mpeg *.mp4 *.m4v *.m2ts);;") + Tr("AVI Video") +
        QStringLiteral(" (*.avi);;") + Tr("Ogg Video") + QStringLiteral(" (*.ogm *.ogg);;") +
        Tr("Quicktime Movie") + QStringLiteral(" (*.mov);;") + Tr("Real Video") +
        QStringLiteral(" (*.rm *.ram);;") + Tr("Windows Media Video") + QStringLiteral(" (*.wmv *.asf);;") +
        Tr("All Files") + QStringLiteral(" (*)");
}

// Copies every technical value of a read file into the disc, leaving its name and episodes
// untouched. The file size in megabytes is narrowed to qint32.
void FillDisc(TDisc &d, const media::MediaValues &v)
{
    d.VIDEO_FULLPATH = v.fullPath;
    d.VIDEO_FILENAME = v.fileName;
    d.VIDEO_FILESIZE = qint32(v.fileSizeMB);
    d.VIDEO_CODEC = v.videoCodec;
    d.VIDEO_BITRATE = v.videoBitrate;
    d.VIDEO_RESOLUTION = v.resolution;
    d.VIDEO_ASPECTRATIO = v.aspectRatio;
    d.VIDEO_RUNNINGTIME = v.runningTime;
    d.VIDEO_FRAMERATE = v.frameRate;
    d.AUDIO_CODEC = v.audioCodec;
    d.AUDIO_AVGBITRATE = v.audioBitrate;
    d.AUDIO_SAMPLERATE = v.sampleRate;
    d.AUDIO_CHANNELS = v.channels;
}

QToolButton *ToolButton(QWidget *parent, const char *name, const QString &text, const QString &tip = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    // The tooltip falls back to the button text, so even the symbol-only buttons get a tooltip.
    b->setToolTip(tip.isEmpty() ? text : tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// Builds the tab strip and its buttons, the path label, the read note, the three value groups and
// the episode list, then wires the read run's signals to progress, TakeRead and ReadFinished.
TDiscTab::TDiscTab(QWidget *parent)
    : QWidget(parent)
    , m_run(new media::MediaReadRun(this))
{
    auto *layout = new QVBoxLayout(this);
    BuildStrip();
    auto *strip = new QHBoxLayout;
    strip->addWidget(Disc_TabSet, 1);
    for (QToolButton *b : { tbsDiscQuickDrop, tabLeft, tabRight, tb_adddisc, tb_editdisc, tb_deletedisc })
        strip->addWidget(b);
    layout->addLayout(strip);
    lbVideoFullPath = new QLabel(this);
    lbVideoFullPath->setObjectName(QStringLiteral("lbVideoFullPath"));
    lbVideoFullPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lbVideoFullPath);
    lbReadNote = new QLabel(Tr("No technical data could be read from this file."), this);
    lbReadNote->setObjectName(QStringLiteral("lbReadNote"));
    lbReadNote->setStyleSheet(QStringLiteral("color: #a00000;"));
    lbReadNote->hide();
    layout->addWidget(lbReadNote);
    BuildValues(layout);
    BuildEpisodes(layout);

    // Reading gives a zero-based index. For example, i = 0 of n = 4 sets the bar to 0 and the
    // label to "1 / 4".
    connect(m_run, &media::MediaReadRun::Reading, this, [this](int i, int n) {
        if (m_progress) {
            m_progress->setMaximum(n);
            m_progress->setValue(i);
            m_progress->setLabelText(WithNumbers(Tr("Media processing %d / %d"), { i + 1, n }));
        }
    });
    connect(m_run, &media::MediaReadRun::FileRead, this, &TDiscTab::TakeRead);
    auto *help = new QShortcut(QKeySequence::HelpContents, this, [] { ShowHelpTopic(kHelpContext); });
    // With this context the help key acts only while focus is inside this tab.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_run, &media::MediaReadRun::Finished, this, &TDiscTab::ReadFinished);
    // No movie is set yet, so this disables every disc and episode control.
    UpdateActions();
}

TDiscTab::~TDiscTab() = default;

void TDiscTab::BuildStrip()
{
    Disc_TabSet = new QTabBar(this);
    Disc_TabSet->setObjectName(QStringLiteral("Disc_TabSet"));
    Disc_TabSet->setExpanding(false);
    Disc_TabSet->setUsesScrollButtons(true);
    Disc_TabSet->setDocumentMode(true);
    // Tab changes made while m_showing is set (SetMovie, deletions) are ignored here; the caller
    // then calls ShowDisc itself.
    connect(Disc_TabSet, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_showing)
            ShowDisc(index);
    });
    tbsDiscQuickDrop = ToolButton(this, "tbsDiscQuickDrop", QStringLiteral("▾"), Tr("Discs"));
    connect(tbsDiscQuickDrop, &QToolButton::clicked, this, &TDiscTab::ShowQuickList);
    tabLeft = ToolButton(this, "tabLeft", QStringLiteral("◀"), Tr("Left Scrool"));
    tabRight = ToolButton(this, "tabRight", QStringLiteral("▶"), Tr("Right Scrool"));
    // UpdateActions disables Left on the first tab and Right on the last, so the index moves only
    // within range.
    connect(tabLeft, &QToolButton::clicked, this,
            [this] { Disc_TabSet->setCurrentIndex(Disc_TabSet->currentIndex() - 1); });
    connect(tabRight, &QToolButton::clicked, this,
            [this] { Disc_TabSet->setCurrentIndex(Disc_TabSet->currentIndex() + 1); });
    tb_adddisc = ToolButton(this, "tb_adddisc", QStringLiteral("+"), Tr("Add Disc"));
    // With MenuButtonPopup, a click on the main part adds one disc and the arrow opens Multi Disc
    // Add; the delete button works the same way with Delete All.
    tb_adddisc->setPopupMode(QToolButton::MenuButtonPopup);
    auto *addMenu = new QMenu(tb_adddisc);
    actMultiDiscAdd = addMenu->addAction(Tr("Multi Disc Add"), this, &TDiscTab::MultiDiscAdd);
    tb_adddisc->setMenu(addMenu);
    connect(tb_adddisc, &QToolButton::clicked, this, &TDiscTab::AddDisc);
    tb_editdisc = ToolButton(this, "tb_editdisc", QStringLiteral("✎"), Tr("Edit Disc"));
    connect(tb_editdisc, &QToolButton::clicked, this, &TDiscTab::EditDisc);
    tb_deletedisc = ToolButton(this, "tb_deletedisc", QStringLiteral("✕"), Tr("Delete Disc"));
    tb_deletedisc->setPopupMode(QToolButton::MenuButtonPopup);
    auto *deleteMenu = new QMenu(tb_deletedisc);
    actDeleteAll = deleteMenu->addAction(Tr("Delete All"), this, &TDiscTab::DeleteAllDiscs);
    tb_deletedisc->setMenu(deleteMenu);
    connect(tb_deletedisc, &QToolButton::clicked, this, &TDiscTab::DeleteDisc);
}

void TDiscTab::BuildValues(QVBoxLayout *layout)
{
    // Each row's value label is registered in m_values under its object name; ShowDisc and Value
    // look labels up by that name. TrNoop marks the literals for translation while Tr translates
    // them when the page is built.
    auto group = [this](const char *title,
                        std::initializer_list<std::pair<const char *, const char *>> rows) {
        auto *box = new QGroupBox(Tr(title), this);
        auto *form = new QFormLayout(box);
        for (const auto &[name, caption] : rows) {
            auto *value = new QLabel(box);
            value->setObjectName(QString::fromLatin1(name));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_values.insert(QString::fromLatin1(name), value);
            form->addRow(Tr(caption), value);
        }
        return box;
    };
    auto *row = new QHBoxLayout;
    // Equal stretch of 2 gives the three groups equal widths.
    row->addWidget(group(TrNoop("Avi Info"),
                         { { "lbFilename", TrNoop("Filename") },
                           { "lbFileSize", TrNoop("File Size") },
                           { "lbRunningTime", TrNoop("Running Time") } }),
                   2);
    row->addWidget(group(TrNoop("Video"),
                         { { "lbVCodec", TrNoop("Codec") },
                           { "lbVBitrate", TrNoop("Bitrate") },
                           { "lbResolution", TrNoop("Resolution") },
                           { "lbFramerate", TrNoop("Framerate") },
                           { "lbAspectRatio", TrNoop("Display Aspect Ratio") } }),
                   2);
    row->addWidget(group(TrNoop("Audio"),
                         { { "lbACodec", TrNoop("Codec") },
                           { "lbABitrate", TrNoop("Bitrate") },
                           { "lbSampleRate", TrNoop("Sample Rate") },
                           { "lbChannels", TrNoop("Channels") } }),
                   2);
    layout->addLayout(row);
}

void TDiscTab::BuildEpisodes(QVBoxLayout *layout)
{
    ToolbarEpisode = new QToolBar(this);
    ToolbarEpisode->setObjectName(QStringLiteral("ToolbarEpisode"));
    ToolbarEpisode->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actAddEpisode = ToolbarEpisode->addAction(Tr("Add Episode"), this, &TDiscTab::AddEpisode);
    actEditEpisode = ToolbarEpisode->addAction(Tr("Edit"), this, &TDiscTab::EditEpisode);
    actDeleteEpisode = ToolbarEpisode->addAction(Tr("Delete"), this, &TDiscTab::DeleteEpisode);
    actEpisodeUp = ToolbarEpisode->addAction(Tr("Up"), this, [this] { MoveEpisode(-1); });
    actEpisodeDown = ToolbarEpisode->addAction(Tr("Down"), this, [this] { MoveEpisode(1); });
    tbsPlayers = new QToolButton(ToolbarEpisode);
    tbsPlayers->setObjectName(QStringLiteral("tbsPlayers"));
    tbsPlayers->setText(Tr("Player"));
    tbsPlayers->setPopupMode(QToolButton::InstantPopup);
    PlayerMenu = new QMenu(tbsPlayers);
    tbsPlayers->setMenu(PlayerMenu);
    actOpenDirectory = new QAction(Tr("Open Directory"), this);
    connect(actOpenDirectory, &QAction::triggered, this, &TDiscTab::OpenVideoDirectory);
    actConfigurePlayers = new QAction(Tr("Configure Tool Menu"), this);
    connect(actConfigurePlayers, &QAction::triggered, this, &TDiscTab::ConfigurePlayers);
    ToolbarEpisode->addWidget(tbsPlayers);
    BuildPlayerMenu();
    layout->addWidget(ToolbarEpisode);
    ListView3 = new QTreeWidget(this);
    ListView3->setObjectName(QStringLiteral("ListView3"));
    ListView3->setRootIsDecorated(false);
    ListView3->setUniformRowHeights(true);
    ListView3->setHeaderLabels({ QStringLiteral("#"), Tr("Title"), Tr("Plot") });
    // The "#" column fits its numbers, and the title column starts at 220 pixels.
    ListView3->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ListView3->setColumnWidth(1, 220);
    connect(ListView3, &QTreeWidget::itemDoubleClicked, this, [this] { EditEpisode(); });
    connect(ListView3, &QTreeWidget::currentItemChanged, this, &TDiscTab::UpdateActions);
    layout->addWidget(ListView3, 1);
}

// Cancels any running read first, so results for the previous movie never land in this one. Tabs
// are removed from the end with m_showing set, so currentChanged draws nothing mid-way.
void TDiscTab::SetMovie(TMovie *movie)
{
    StopReading();
    m_movie = movie;
    m_changed = false;
    m_showing = true;
    while (Disc_TabSet->count() > 0)
        Disc_TabSet->removeTab(Disc_TabSet->count() - 1);
    ListView3->clear();
    if (m_movie)
        for (int i = 0; i < m_movie->DiscCount(); ++i)
            AppendTab(m_movie->Disc(i)->DISCNAME);
    m_showing = false;
    if (Disc_TabSet->count() > 0)
        Disc_TabSet->setCurrentIndex(0);
    // With no discs the index is -1, and ShowDisc blanks every label and the episode list.
    ShowDisc(Disc_TabSet->currentIndex());
}

int TDiscTab::CurrentDisc() const
{
    return Disc_TabSet->currentIndex();
}

// Returns null without a movie or with an out-of-range index, for example -1 when the strip is
// empty.
TDisc *TDiscTab::Shown() const
{
    const int i = Disc_TabSet->currentIndex();
    return m_movie && i >= 0 && i < m_movie->DiscCount() ? m_movie->Disc(i) : nullptr;
}

void TDiscTab::AppendTab(const QString &name)
{
    Disc_TabSet->addTab(QIcon::fromTheme(QStringLiteral("media-optical")), name);
}

// Returns empty text for a name that has no label in m_values.
QString TDiscTab::Value(const char *name) const
{
    const QLabel *label = m_values.value(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// An out-of-range index is treated as no disc, which blanks every field; callers rely on this to
// clear the view with -1.
void TDiscTab::ShowDisc(int index)
{
    const TDisc *d = m_movie && index >= 0 && index < m_movie->DiscCount() ? m_movie->Disc(index) : nullptr;
    auto set = [this](const char *name, const QString &text) {
        if (QLabel *l = m_values.value(QString::fromLatin1(name)))
            l->setText(text);
    };
    lbVideoFullPath->setText(d ? d->VIDEO_FULLPATH : QString());
    set("lbFilename", d ? d->VIDEO_FILENAME : QString());
    set("lbFileSize", d ? media::discSizeText(d->VIDEO_FILESIZE, QLocale()) : QString());
    set("lbRunningTime", d ? d->VIDEO_RUNNINGTIME : QString());
    set("lbVCodec", d ? d->VIDEO_CODEC : QString());
    set("lbVBitrate", d ? d->VIDEO_BITRATE : QString());
    set("lbResolution", d ? d->VIDEO_RESOLUTION : QString());
    set("lbFramerate", d ? d->VIDEO_FRAMERATE : QString());
    set("lbAspectRatio", d ? d->VIDEO_ASPECTRATIO : QString());
    set("lbACodec", d ? d->AUDIO_CODEC : QString());
    set("lbABitrate", d ? d->AUDIO_AVGBITRATE : QString());
    set("lbSampleRate", d ? d->AUDIO_SAMPLERATE : QString());
    set("lbChannels", d ? d->AUDIO_CHANNELS : QString());
    // A path whose file gave nothing: say so rather than show blanks only.
    const bool nothingRead = d && !d->VIDEO_FULLPATH.isEmpty() && d->VIDEO_CODEC.isEmpty() &&
        d->AUDIO_CODEC.isEmpty() && d->VIDEO_RUNNINGTIME.isEmpty();
    lbReadNote->setVisible(nothingRead);
    ListView3->clear();
    if (d) {
        for (int k = 0; k < d->EpisodeCount(); ++k)
            new QTreeWidgetItem(ListView3, { QString(), d->Episode(k)->TITLE, d->Episode(k)->PLOT });
        // Items are created with an empty "#" column; Renumber fills it and the row shading.
        Renumber();
        if (ListView3->topLevelItemCount() > 0)
            ListView3->setCurrentItem(ListView3->topLevelItem(0));
    }
    UpdateActions();
}

// Must run after any change of row order; it rewrites the numbers and shading from each row's
// position.
void TDiscTab::Renumber()
{
    // Row numbers follow the position; even rows (from 0) light grey.
    for (int r = 0; r < ListView3->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = ListView3->topLevelItem(r);
        item->setText(0, QString::number(r + 1));
        for (int c = 0; c < 3; ++c)
            item->setBackground(c, r % 2 == 0 ? QBrush(QColor(0xF0, 0xF0, 0xF0)) : QBrush());
    }
}

void TDiscTab::UpdateActions()
{
    const bool disc = Shown() != nullptr;
    const int count = Disc_TabSet->count();
    const int current = Disc_TabSet->currentIndex();
    // -1 when no row is current, which disables Edit, Delete, Up and Down.
    const int row = ListView3->currentItem() ? ListView3->indexOfTopLevelItem(ListView3->currentItem()) : -1;
    const int rows = ListView3->topLevelItemCount();
    tb_editdisc->setEnabled(disc);
    tb_deletedisc->setEnabled(disc);
    actDeleteAll->setEnabled(disc);
    tbsDiscQuickDrop->setEnabled(disc);
    tabLeft->setEnabled(disc && current > 0);
    // With 3 tabs and the last one current (2 < 2 is false), Right is disabled.
    tabRight->setEnabled(disc && current < count - 1);
    ToolbarEpisode->setEnabled(disc);
    tbsPlayers->setEnabled(disc);
    actAddEpisode->setEnabled(disc);
    actEditEpisode->setEnabled(disc && row >= 0);
    actDeleteEpisode->setEnabled(disc && row >= 0);
    actEpisodeUp->setEnabled(disc && row > 0);
    actEpisodeDown->setEnabled(disc && row >= 0 && row < rows - 1);
}

void TDiscTab::MarkChanged()
{
    m_changed = true;
    Q_EMIT Changed();
}

// Counts the discs already present. With 2 discs this gives "Disc 3", whatever those two are
// called.
QString TDiscTab::NextDiscName() const
{
    return QStringLiteral("Disc %1").arg((m_movie ? m_movie->DiscCount() : 0) + 1);
}

// Starts in the shown disc's folder when its file still exists, otherwise in the stored Media
// folder. Returns empty when the dialog is cancelled or the choice is not an existing file.
QString TDiscTab::ChooseVideo()
{
    QString folder;
    if (const TDisc *d = Shown(); d && QFileInfo(d->VIDEO_FULLPATH).isFile())
        folder = QFileInfo(d->VIDEO_FULLPATH).absolutePath();
    else if (m_settings)
        folder = m_settings->Folders().Path(FolderId::Media);
    const QString file = FileDialog::OpenFileName(this, Tr("Open"), folder, VideoFilter());
    return QFileInfo(file).isFile() ? file : QString();
}

void TDiscTab::StoreMediaFolder(const QString &file)
{
    if (m_settings && !file.isEmpty())
        m_settings->Folders().SetPath(FolderId::Media, QFileInfo(file).absolutePath());
}

// Yes asks for a video and reads it; No, or a cancelled file choice, adds a disc without technical
// data. Nothing happens while a read runs.
void TDiscTab::AddDisc()
{
    if (!m_movie || IsReading())
        return;
    const auto answer =
        MessageBox::Show(this, QMessageBox::Question, Tr("Do you want to add avi informations?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return;
    // The name is fixed before reading, because with a file the disc is only created later in
    // TakeRead.
    const QString name = NextDiscName();
    const QString file = answer == QMessageBox::Yes ? ChooseVideo() : QString();
    if (!file.isEmpty()) {
        StoreMediaFolder(file);
        // The disc is created in TakeRead, not here.
        StartRead({ file }, ReadKind::NewDisc, name);
        return;
    }
    // No file: the disc without technical data.
    m_movie->AddDisc()->DISCNAME = name;
    AppendTab(name);
    // Selecting the new last tab fires currentChanged, which shows the disc because m_showing is
    // false.
    Disc_TabSet->setCurrentIndex(Disc_TabSet->count() - 1);
    MarkChanged();
}

// The new name is saved and marked changed before the re-read question, so declining that
// question, or cancelling the file choice, keeps the name.
void TDiscTab::EditDisc()
{
    TDisc *d = Shown();
    if (!d || IsReading())
        return;
    QString name = Disc_TabSet->tabText(Disc_TabSet->currentIndex());
    if (!InputBox::Ask(this, Tr("Edit Disc"), Tr("Disc Name : "), name))
        return;
    d->DISCNAME = name;
    Disc_TabSet->setTabText(Disc_TabSet->currentIndex(), name);
    MarkChanged();
    if (MessageBox::Confirm(this, Tr("Do you want to edit avi informations?"))) {
        const QString file = ChooseVideo();
        if (!file.isEmpty()) {
            StoreMediaFolder(file);
            // TakeRead fills this disc in place instead of adding a new one.
            m_readTarget = d;
            StartRead({ file }, ReadKind::Reread);
            return;
        }
    }
    // Reached when no read started; redraws the shown disc.
    ShowDisc(Disc_TabSet->currentIndex());
}

// The index is taken before removal so the movie and the strip lose the same entry. With m_showing
// set, removeTab's change of current tab draws nothing; the final ShowDisc draws the tab Qt
// selected.
void TDiscTab::DeleteDisc()
{
    const int i = Disc_TabSet->currentIndex();
    if (!Shown() || IsReading() || !MessageBox::ConfirmDelete(this))
        return;
    m_movie->RemoveDisc(i);
    m_showing = true;
    Disc_TabSet->removeTab(i);
    m_showing = false;
    MarkChanged();
    ShowDisc(Disc_TabSet->currentIndex());
}

void TDiscTab::DeleteAllDiscs()
{
    if (!Shown() || IsReading() ||
        !MessageBox::Confirm(this, Tr("Are you sure you want to delete all disc records?")))
        return;
    m_showing = true;
    // Both lists are emptied from the end, so each index stays valid and the strip stays in step
    // with the movie.
    while (m_movie->DiscCount() > 0) {
        m_movie->RemoveDisc(m_movie->DiscCount() - 1);
        Disc_TabSet->removeTab(Disc_TabSet->count() - 1);
    }
    m_showing = false;
    MarkChanged();
    // -1 blanks every field and the episode list.
    ShowDisc(-1);
}

// Lets the user pick a folder and stores it as the Media folder, collects every video file found
// under it, and hands them to AddFiles, which reads each file into a new disc.
void TDiscTab::MultiDiscAdd()
{
    if (!m_movie || IsReading())
        return;
    QString folder = m_settings ? m_settings->Folders().Path(FolderId::Media) : QString();
    folder = FileDialog::ExistingFolder(this, Tr("Select Disc Directory"), folder);
    if (folder.isEmpty())
        return;
    if (m_settings)
        m_settings->Folders().SetPath(FolderId::Media, folder);
    QStringList files;
    QList<QByteArray> natives;
    media::WalkOptions options;
    options.accept = [](const QString &name) {
        return media::isVideoFile(name);
    };
    // The walker may deliver several batches; paths and native paths are appended together, so
    // index i of both lists is the same file.
    options.found = [&](const std::vector<media::FoundFile> &batch) {
        for (const media::FoundFile &f : batch) {
            files << f.path;
            natives << f.nativePath;
        }
    };
    media::walkFolder(folder, options);
    AddFiles(files, natives);
}

// Keeps only video files, carrying each file's native path at the same position; value(i) gives an
// empty byte array when nativePaths is shorter. Nothing starts without a movie, without any video,
// or while a read runs.
void TDiscTab::AddFiles(const QStringList &paths, const QList<QByteArray> &nativePaths)
{
    QStringList videos;
    QList<QByteArray> natives;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (media::isVideoFile(paths.at(i))) {
            videos << paths.at(i);
            natives << nativePaths.value(i);
        }
    }
    if (!m_movie || videos.isEmpty() || IsReading())
        return;
    // WantsFront is emitted before the read starts.
    Q_EMIT WantsFront();
    StartRead(videos, ReadKind::Run, QString(), natives);
}

bool TDiscTab::IsReading() const
{
    return m_run->IsRunning();
}

// Setting m_discardReads makes TakeRead ignore late results and makes ReadFinished return early.
// The progress dialog's own Cancel does not set it, so files read before that cancel are kept.
void TDiscTab::StopReading()
{
    if (!IsReading())
        return;
    m_discardReads = true;
    m_run->Cancel();
    if (m_progress)
        m_progress->hide();
}

// Resets the per-read state, then creates the progress dialog once and reuses it. Auto-close and
// auto-reset are off, so the dialog stays up until ReadFinished hides it.
void TDiscTab::StartRead(const QStringList &paths, ReadKind kind, const QString &name,
                         const QList<QByteArray> &nativePaths)
{
    m_discardReads = false;
    m_readKind = kind;
    m_readName = name;
    m_readAdded = 0;
    if (!m_progress) {
        m_progress = new QProgressDialog(this);
        m_progress->setObjectName(QStringLiteral("MediaProgress"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(0);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        connect(m_progress, &QProgressDialog::canceled, m_run, &media::MediaReadRun::Cancel);
    }
    m_progress->setWindowTitle(Tr("Please wait..."));
    m_progress->setCancelButtonText(Tr("Cancel"));
    m_progress->setRange(0, int(paths.size()));
    m_progress->setValue(0);
    m_progress->setLabelText(WithNumbers(Tr("Media processing %d / %d"), { 1, int(paths.size()) }));
    m_progress->show();
    m_run->Start(paths, nativePaths);
}

// Ignores results when no movie is set or after StopReading.
void TDiscTab::TakeRead(int, const media::MediaValues &values)
{
    if (!m_movie || m_discardReads)
        return;
    if (m_readKind == ReadKind::Reread) {
        // The disc keeps its name and episodes; every technical value is replaced.
        for (int i = 0; i < m_movie->DiscCount(); ++i) {
            // The target is filled only while it is still one of the movie's discs; a pointer not
            // found in the movie is never touched.
            if (m_movie->Disc(i) == m_readTarget)
                FillDisc(*m_readTarget, values);
        }
    } else {
        // NewDisc uses the name chosen in AddDisc. A Run names each disc from the current count,
        // so 2 existing discs and 3 files give "Disc 3", "Disc 4" and "Disc 5".
        const QString name = m_readKind == ReadKind::NewDisc ? m_readName : NextDiscName();
        TDisc *d = m_movie->AddDisc();
        d->DISCNAME = name;
        FillDisc(*d, values);
        AppendTab(d->DISCNAME);
        Disc_TabSet->setCurrentIndex(Disc_TabSet->count() - 1);
        ++m_readAdded;
    }
    // Each file's folder becomes the Media folder, so after a run the last file read decides it.
    StoreMediaFolder(values.fullPath);
    MarkChanged();
    Q_EMIT MediaRead(values.fullPath);
}

void TDiscTab::ReadFinished()
{
    // exchange both tests and clears the flag. After StopReading the progress dialog is already
    // hidden and nothing is redrawn.
    if (std::exchange(m_discardReads, false)) {
        m_readTarget = nullptr;
        return;
    }
    if (m_progress) {
        m_progress->reset();
        m_progress->hide();
    }
    m_readTarget = nullptr;
    // After a run that added more than one disc, the first tab is selected; after one added disc
    // the new last tab stays current.
    if (m_readKind == ReadKind::Run && m_readAdded > 1)
        Disc_TabSet->setCurrentIndex(0);
    ShowDisc(Disc_TabSet->currentIndex());
}

// Builds a menu of all tabs with the current one checked and bold, and opens it just below the
// button. Choosing an entry selects its tab, which then shows through currentChanged.
void TDiscTab::ShowQuickList()
{
    QMenu menu(this);
    for (int i = 0; i < Disc_TabSet->count(); ++i) {
        QAction *a = menu.addAction(Disc_TabSet->tabIcon(i), Disc_TabSet->tabText(i));
        a->setCheckable(true);
        if (i == Disc_TabSet->currentIndex()) {
            a->setChecked(true);
            QFont bold = a->font();
            bold.setBold(true);
            a->setFont(bold);
        }
        connect(a, &QAction::triggered, this, [this, i] { Disc_TabSet->setCurrentIndex(i); });
    }
    menu.exec(tbsDiscQuickDrop->mapToGlobal(QPoint(0, tbsDiscQuickDrop->height())));
}
