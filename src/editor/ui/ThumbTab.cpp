/*
 * Shows a movie's thumbnail pictures as an icon list with a toolbar, a context menu and four
 * status panels. Each list item stores its file path, row tag and full info text in custom data
 * roles, and all later reads use those roles. The list is built from the movie only once per
 * SetMovie, on the first EnsureLoaded or showEvent. Icons are not decoded when items are added:
 * Append queues each item and a zero-interval timer decodes a few per tick. Every edit goes
 * through MarkChanged, which raises the changed flag and emits Changed, and Items() hands back the
 * list in display order.
 */
#include "editor/ui/ThumbTab.h"

#include "catalog/Movie.h"
#include "editor/ui/PictureArea.h"
#include "media/PictureFiles.h"
#include "media/ui/InputBox.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The display text may be blank when texts are hidden, so the full text is read from TextRole.
// TagRole holds the movie's THUMBNAILID for loaded items and 0 for items added in this tab.
constexpr int PathRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;
constexpr int TextRole = Qt::UserRole + 2;
// Decoding runs on the GUI thread, so this count sets how long each timer tick blocks the event
// loop.
constexpr int kIconsPerTick = 6;
// Info texts are cut to this many characters when edited and when handed out by Items().
constexpr int kInfoTextWidth = 50;

// Worked example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor SettingColor(int value)
{
    // Stored as the desktop's colour number: red in the low byte.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

} // namespace

TThumbTab::TThumbTab(QWidget *parent)
    : QWidget(parent)
    , m_iconTimer(new QTimer(this))
{
    ToolbarThumb = new QToolBar(this);
    ToolbarThumb->setObjectName(QStringLiteral("ToolbarThumb"));
    ToolbarThumb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a translated action owned by the tab and connects its trigger to a member slot. Move
    // takes an argument, so its two actions are wired by hand below.
    auto action = [this](const char *text, void (TThumbTab::*slot)()) {
        auto *a = new QAction(Tr(text), this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actFromFile = action("..from File", &TThumbTab::FromFile);
    actFromClipboard = action("...from Clipboard", &TThumbTab::FromClipboard);
    actFromDirectory = action("...from Directory", &TThumbTab::FromDirectory);
    actDelete = action("Delete", &TThumbTab::DeleteItem);
    actDeleteAll = action("Delete All", &TThumbTab::DeleteAll);
    actSaveAs = action("Save As", &TThumbTab::SaveAs);
    actSaveAll = action("Save All", &TThumbTab::SaveAll);
    actMainPicture = action("Main Picture", &TThumbTab::MainPicture);
    actMoveUp = new QAction(Tr("Move Up"), this);
    connect(actMoveUp, &QAction::triggered, this, [this] { Move(-1); });
    actMoveDown = new QAction(Tr("Move Down"), this);
    connect(actMoveDown, &QAction::triggered, this, [this] { Move(1); });
    actEditInfoText = action("Edit Info Text", &TThumbTab::EditInfoText);
    actEditInfoText->setShortcut(Qt::Key_F2);
    actExecute = action("Execute", &TThumbTab::Execute);
    actOpenDirectory = action("Open Directory", &TThumbTab::OpenDirectory);

    // Builds a split button: clicking it runs the main action, and its arrow opens a menu that
    // repeats the main action followed by the extra ones.
    auto withMenu = [this](QAction *main, std::initializer_list<QAction *> more) {
        auto *button = new QToolButton(ToolbarThumb);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setDefaultAction(main);
        auto *menu = new QMenu(button);
        menu->addAction(main);
        menu->addActions(more);
        button->setMenu(menu);
        ToolbarThumb->addWidget(button);
    };
    withMenu(actFromFile, { actFromClipboard, actFromDirectory });
    withMenu(actDelete, { actDeleteAll });
    withMenu(actSaveAs, { actSaveAll });
    ToolbarThumb->addAction(actMainPicture);
    ToolbarThumb->addAction(actMoveUp);
    ToolbarThumb->addAction(actMoveDown);

    ImageEnMView1 = new QListWidget(this);
    ImageEnMView1->setObjectName(QStringLiteral("ImageEnMView1"));
    ImageEnMView1->setViewMode(QListView::IconMode);
    ImageEnMView1->setMovement(QListView::Static);
    ImageEnMView1->setResizeMode(QListView::Adjust);
    ImageEnMView1->setUniformItemSizes(true);
    ImageEnMView1->setWordWrap(true);
    ImageEnMView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ImageEnMView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter catch Delete and F2 before the list handles those keys itself.
    ImageEnMView1->installEventFilter(this);
    ImageEnMView1->addAction(actEditInfoText);
    // Status text and action states both depend on the current row, so both are refreshed on every
    // change, including to -1 when the list empties.
    connect(ImageEnMView1, &QListWidget::currentRowChanged, this, [this] {
        UpdateStatus();
        UpdateActions();
    });
    connect(ImageEnMView1, &QListWidget::itemDoubleClicked, this, &TThumbTab::Activate);
    connect(ImageEnMView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("pop_Thumb"));
        menu.addActions({ actEditInfoText, actExecute, actOpenDirectory });
        menu.exec(ImageEnMView1->viewport()->mapToGlobal(at));
    });

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Four panels in the order that Panel() and UpdateStatus() use: position, picture data, file
    // size, path. Only the path panel stretches.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(status);
        status->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolbarThumb);
    layout->addWidget(ImageEnMView1, 1);
    layout->addWidget(status);

    // The help key works while focus is anywhere inside the tab.
    auto *help = new QShortcut(QKeySequence::HelpContents, this, [] { ShowHelpTopic(kHelpContext); });
    help->setContext(Qt::WidgetWithChildrenShortcut);
    // A zero interval fires as soon as pending events are processed, so icon loading continues
    // between user events until the queue is empty.
    m_iconTimer->setInterval(0);
    connect(m_iconTimer, &QTimer::timeout, this, &TThumbTab::LoadSomeIcons);
    // No settings are set yet, so the defaults apply: 180x150 icons, a red selection border, black
    // cells and the palette's Dark background.
    ApplyViewSettings();
    UpdateActions();
}

TThumbTab::~TThumbTab()
{
    RemoveTemporary();
}

void TThumbTab::SetSettings(TOrvikMcSettings *settings)
{
    m_settings = settings;
    ApplyViewSettings();
}

void TThumbTab::ApplyViewSettings()
{
    int h = 150, w = 180;
    QColor selection(Qt::red), cell(Qt::black), background = palette().color(QPalette::Dark);
    if (m_settings) {
        const TSettingsImages &images = *m_settings->Options().Images;
        // Out-of-range settings are pulled into range; for example, a stored height of 20 becomes
        // 50 and a width of 500 becomes 400.
        h = std::clamp(images.ThumbHeight(), 50, 300);
        w = std::clamp(images.ThumbWidth(), 50, 400);
        m_showText = images.ShowThumbTxt();
        selection = SettingColor(images.SelColor());
        cell = SettingColor(images.UnSelColor());
        // A negative stored value keeps the palette background.
        if (images.ImageBgColor() >= 0)
            background = SettingColor(images.ImageBgColor());
    }
    m_thumbSize = QSize(w, h);
    ImageEnMView1->setIconSize(m_thumbSize);
    // The grid adds 16 pixels each way for margins, and 40 in height instead when texts are shown.
    // A 180x150 icon therefore gets a 196x190 cell with texts, or 196x166 without them.
    ImageEnMView1->setGridSize(m_thumbSize + QSize(16, m_showText ? 40 : 16));
    ImageEnMView1->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; } QListWidget::item { background: %2; color: white; }"
                       " QListWidget::item:selected { border: 3px solid %3; }")
            .arg(background.name(), cell.name(), selection.name()));
    // Reapplies each item's stored text so that a changed show-text setting also affects items
    // already in the list.
    for (int i = 0; i < ImageEnMView1->count(); ++i) {
        QListWidgetItem *item = ImageEnMView1->item(i);
        SetItemText(item, item->data(TextRole).toString());
    }
}

void TThumbTab::SetMovie(catalog::TMovie *movie, const QString &folder)
{
    // Forgets the shown list without reading the movie. Loading happens now only if the tab is
    // visible, and otherwise at the next showEvent. Destroying the temporary folder removes pasted
    // pictures from disk.
    m_movie = movie;
    m_folder = folder;
    m_loaded = false;
    m_changed = false;
    // Queued item pointers are dropped and the timer stopped before clear() deletes the items, so
    // LoadSomeIcons never runs on freed items.
    m_pendingIcons.clear();
    m_iconTimer->stop();
    ImageEnMView1->clear();
    RemoveTemporary();
    UpdateStatus();
    UpdateActions();
    if (isVisible())
        EnsureLoaded();
}

void TThumbTab::EnsureLoaded()
{
    if (m_loaded)
        return;
    // The flag is set before filling and is reset only by SetMovie, so later calls keep the
    // current, possibly edited, list.
    m_loaded = true;
    ImageEnMView1->clear();
    if (m_movie) {
        // Missing files are left out (and lose their rows at the next save).
        for (int i = 0; i < m_movie->ThumbCount(); ++i) {
            const catalog::TThumb *t = m_movie->Thumb(i);
            // Resolves the stored path against the movie's folder. An empty result, or a path that
            // is not an existing file, drops that thumb from the list.
            const QString path = media::FileInFolder(m_folder, t->PATH);
            if (!path.isEmpty() && QFileInfo(path).isFile())
                Append(path, t->INFOTEXT, t->THUMBNAILID);
        }
    }
    if (ImageEnMView1->count() > 0)
        ImageEnMView1->setCurrentRow(0);
    UpdateStatus();
    UpdateActions();
}

void TThumbTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    EnsureLoaded();
}

// A new item gets a size hint 4 pixels under the grid cell and starts without an icon. The timer
// is started only if idle, so one running drain serves all queued items.
QListWidgetItem *TThumbTab::Append(const QString &path, const QString &text, qint32 tag)
{
    auto *item = new QListWidgetItem(ImageEnMView1);
    item->setData(PathRole, path);
    item->setData(TagRole, tag);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setSizeHint(ImageEnMView1->gridSize() - QSize(4, 4));
    SetItemText(item, text);
    m_pendingIcons << item;
    if (!m_iconTimer->isActive())
        m_iconTimer->start();
    return item;
}

void TThumbTab::SetItemText(QListWidgetItem *item, const QString &text)
{
    item->setData(TextRole, text);
    item->setText(m_showText ? text : QString());
    item->setToolTip(text);
}

void TThumbTab::LoadSomeIcons()
{
    // Takes up to six items from the front of the queue per tick. With 20 queued, the timer fires
    // four times (6, 6, 6, 2), and the last tick stops it.
    for (int n = 0; n < kIconsPerTick && !m_pendingIcons.isEmpty(); ++n) {
        QListWidgetItem *item = m_pendingIcons.takeFirst();
        const QImage small = media::LoadThumbnail(item->data(PathRole).toString(), m_thumbSize);
        item->setIcon(QIcon(QPixmap::fromImage(small)));
    }
    if (m_pendingIcons.isEmpty())
        m_iconTimer->stop();
}

// Builds the list in display order with texts cut to the 50-character limit. Loaded items keep
// their THUMBNAILID, and added ones report 0.
QList<media::ThumbItem> TThumbTab::Items() const
{
    QList<media::ThumbItem> items;
    for (int i = 0; i < ImageEnMView1->count(); ++i) {
        const QListWidgetItem *item = ImageEnMView1->item(i);
        items << media::ThumbItem { item->data(PathRole).toString(),
                                    item->data(TextRole).toString().left(kInfoTextWidth),
                                    item->data(TagRole).toInt() };
    }
    return items;
}

int TThumbTab::Count() const
{
    return ImageEnMView1->count();
}

int TThumbTab::Current() const
{
    return ImageEnMView1->currentRow();
}

void TThumbTab::Select(int index)
{
    ImageEnMView1->setCurrentRow(index);
}

QString TThumbTab::Panel(int index) const
{
    // Any index outside 0-3 yields an empty string rather than reading past the array.
    return index >= 0 && index < 4 ? m_panels[index]->text() : QString();
}

QString TThumbTab::ItemPath(int index) const
{
    const QListWidgetItem *item = ImageEnMView1->item(index);
    return item ? item->data(PathRole).toString() : QString();
}

QString TThumbTab::ItemText(int index) const
{
    const QListWidgetItem *item = ImageEnMView1->item(index);
    return item ? item->data(TextRole).toString() : QString();
}

QImage TThumbTab::ItemImage(int index) const
{
    // Reads the full picture from disk on each call, not the decoded icon.
    return media::LoadPicture(ItemPath(index));
}

void TThumbTab::MarkChanged()
{
    m_changed = true;
    UpdateActions();
    Q_EMIT Changed();
}

void TThumbTab::UpdateStatus()
{
    // No current row clears all four panels. Otherwise row 2 of 5 shows "3 / 5" in the first
    // panel.
    const int row = Current();
    if (row < 0) {
        for (QLabel *panel : m_panels)
            panel->clear();
        return;
    }
    const QString path = ItemPath(row);
    // The data panel stays blank when the file info is invalid, and the size panel stays blank
    // when the size is negative.
    const media::PictureInfo info = media::ReadPictureInfo(path);
    m_panels[0]->setText(QStringLiteral("%1 / %2").arg(row + 1).arg(Count()));
    m_panels[1]->setText(info.valid ? media::PictureInfoText(info) : QString());
    m_panels[2]->setText(info.fileSize >= 0 ? media::FileSizeText(info.fileSize) : QString());
    m_panels[3]->setText(path);
}

void TThumbTab::UpdateActions()
{
    const int row = Current();
    const bool any = Count() > 0;
    // Delete All and Save All need only a non-empty list. The other actions also need a current
    // row.
    for (QAction *a : { actDelete, actDeleteAll, actSaveAs, actSaveAll, actMainPicture, actExecute })
        a->setEnabled(any && (row >= 0 || a == actDeleteAll || a == actSaveAll));
    actMoveUp->setEnabled(row > 0);
    // Disabled on the last row and when nothing is current, matching the range check in Move.
    actMoveDown->setEnabled(row >= 0 && row < Count() - 1);
    actEditInfoText->setEnabled(row >= 0);
}

void TThumbTab::AddFiles(const QStringList &paths)
{
    EnsureLoaded();
    QStringList refused;
    QListWidgetItem *last = nullptr;
    for (const QString &path : paths) {
        QString error;
        // An 8x8 thumbnail is decoded only to test that the file is readable. A null result puts
        // the file name on the refused list, and the file is not added.
        if (media::LoadThumbnail(path, QSize(8, 8)).isNull()) {
            refused << QFileInfo(path).fileName();
            continue;
        }
        // Items added here carry tag 0 and the file name as their text.
        last = Append(path, QFileInfo(path).fileName(), 0);
    }
    // The last added file becomes current, and the list counts as changed, only if at least one
    // file was accepted.
    if (last) {
        ImageEnMView1->setCurrentItem(last);
        ImageEnMView1->scrollToItem(last);
        MarkChanged();
    }
    if (!refused.isEmpty())
        MessageBox::Warning(this,
                            Tr("These files hold no picture the program can read:") + QStringLiteral("\n") +
                                refused.join(u'\n'));
}

void TThumbTab::FromFile()
{
    // The dialog starts in the remembered PictureOpen folder, and the folder of the first chosen
    // file is stored back.
    const QString folder = m_settings ? m_settings->Folders().Path(FolderId::PictureOpen) : QString();
    const QStringList files = FileDialog::OpenFileNames(this, Tr("Open"), folder, PictureFilter());
    if (files.isEmpty())
        return;
    if (m_settings)
        m_settings->Folders().SetPath(FolderId::PictureOpen, QFileInfo(files.first()).absolutePath());
    AddFiles(files);
}

void TThumbTab::FromClipboard()
{
    const QImage image = ClipboardPicture();
    if (image.isNull()) {
        MessageBox::Information(this, Tr("There is no image in the Clipboard."));
        return;
    }
    // The temporary folder is created on the first paste, shared by later pastes and deleted by
    // RemoveTemporary or SetMovie.
    if (!m_temporary)
        m_temporary = std::make_unique<QTemporaryDir>();
    QString error;
    // Asks for a fresh file name inside the temporary folder. An empty name or a failed JPEG write
    // shows the error text and adds nothing.
    const QString path =
        media::UniquePictureFileName(m_temporary->path(), QString(), QStringLiteral("~"), 0, &error);
    media::PictureFileWrites writes;
    if (path.isEmpty() || !writes.WriteJpeg(image, path, media::kDefaultJpegQuality, &error)) {
        MessageBox::Error(this, error);
        return;
    }
    writes.Commit(); // kept until the editor closes
    EnsureLoaded();
    // A pasted picture starts with an empty info text.
    QListWidgetItem *item = Append(path, QString(), 0);
    ImageEnMView1->setCurrentItem(item);
    ImageEnMView1->scrollToItem(item);
    MarkChanged();
}

void TThumbTab::FromDirectory()
{
    QString folder = m_settings ? m_settings->Folders().Path(FolderId::PictureOpen) : QString();
    folder = FileDialog::ExistingFolder(this, Tr("Select Picture Directory"), folder);
    if (folder.isEmpty())
        return;
    if (m_settings)
        m_settings->Folders().SetPath(FolderId::PictureOpen, folder);
    EnsureLoaded();
    const int before = Count();
    // Only plain files directly in the folder are listed, sorted by name without regard to case.
    // Subfolders are not searched.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files) {
        // Pictures only; a file that is none is passed over.
        if (media::IsPictureFile(f.filePath()) && !media::ReadPictureInfo(f.filePath()).format.isEmpty())
            Append(f.filePath(), f.fileName(), 0);
    }
    // Only when something was added does the first row of the whole list, not the first new item,
    // become current.
    if (Count() > before) {
        ImageEnMView1->setCurrentRow(0);
        MarkChanged();
    }
}

void TThumbTab::DeleteItem()
{
    const int row = Current();
    if (row < 0 || !MessageBox::ConfirmDelete(this))
        return;
    // takeItem removes the item without deleting it. The item also leaves the icon queue before
    // delete, so LoadSomeIcons never touches it.
    QListWidgetItem *item = ImageEnMView1->takeItem(row);
    m_pendingIcons.removeAll(item);
    delete item;
    MarkChanged();
    UpdateStatus();
}

void TThumbTab::DeleteAll()
{
    if (Count() == 0 || !MessageBox::Confirm(this, Tr("Are you sure you want to delete all records?")))
        return;
    // The queue is emptied before clear() deletes the items, for the same reason as in DeleteItem.
    m_pendingIcons.clear();
    ImageEnMView1->clear();
    MarkChanged();
    UpdateStatus();
}

QString TThumbTab::SaveFolder() const
{
    // Without settings this returns an empty folder.
    if (!m_settings)
        return {};
    const QString folder = m_settings->Folders().Path(FolderId::PictureSave);
    // An empty PictureSave folder falls back to PictureOpen.
    return folder.isEmpty() ? m_settings->Folders().Path(FolderId::PictureOpen) : folder;
}

void TThumbTab::SaveAs()
{
    const int row = Current();
    if (row < 0)
        return;
    const QImage image = ItemImage(row);
    // The proposal is the info text when set, otherwise the file's base name. Either way its
    // suffix becomes .jpg, so the text "shot.png" proposes "shot.jpg" and "a.b.c" proposes
    // "a.b.jpg".
    QString proposed = ItemText(row).isEmpty() ? QFileInfo(ItemPath(row)).completeBaseName() : ItemText(row);
    proposed = QFileInfo(proposed).completeBaseName() + QStringLiteral(".jpg");
    QString file = FileDialog::SaveFileName(this, Tr("Save As"), QDir(SaveFolder()).filePath(proposed),
                                            QStringLiteral("JPEG (*.jpg *.jpeg);;PNG (*.png);;BMP (*.bmp)"));
    if (file.isEmpty())
        return;
    if (m_settings)
        m_settings->Folders().SetPath(FolderId::PictureSave, QFileInfo(file).absolutePath());
    // Without a format argument, QImage::save picks the format from the suffix, so a name typed
    // without a suffix is given .jpg first.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".jpg");
    if (image.isNull() || !image.save(file, nullptr, media::kDefaultJpegQuality))
        MessageBox::Error(this, Tr("The file %1 cannot be written.").arg(file));
}

void TThumbTab::SaveAll()
{
    if (Count() == 0)
        return;
    // Both starting in and remembering the chosen folder use PictureOpen, not SaveFolder().
    QString folder = m_settings ? m_settings->Folders().Path(FolderId::PictureOpen) : QString();
    folder = FileDialog::ExistingFolder(this, Tr("Select Save Picture Directory"), folder);
    if (folder.isEmpty())
        return;
    if (m_settings)
        m_settings->Folders().SetPath(FolderId::PictureOpen, folder);
    // Every picture as "name.jpg"; files there already are replaced only
    // after one question.
    QStringList targets;
    bool replacing = false;
    // All targets are computed first, so a single question covers every file that already exists.
    // Declining it saves nothing.
    for (int i = 0; i < Count(); ++i) {
        const QString target =
            QDir(folder).filePath(QFileInfo(ItemPath(i)).completeBaseName() + QStringLiteral(".jpg"));
        targets << target;
        replacing = replacing || QFileInfo::exists(target);
    }
    if (replacing &&
        !MessageBox::Confirm(this, Tr("Some of the pictures exist in this folder already. Replace them?")))
        return;
    QStringList failed;
    // The empty cancel text hides the cancel button. The dialog appears only if saving lasts
    // longer than 400 ms.
    QProgressDialog progress(Tr("Please wait..."), QString(), 0, Count(), this);
    progress.setWindowTitle(Tr("Thumbnails saving"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    for (int i = 0; i < Count(); ++i) {
        // The translated text keeps a printf-style placeholder, which is replaced here; item 3 of
        // 10 reads "(3/10)".
        progress.setLabelText(
            Tr("Thumbnails saving (%d/%d)")
                .replace(QLatin1String("%d/%d"), QStringLiteral("%1/%2").arg(i + 1).arg(Count())));
        progress.setValue(i);
        // Items that are not picture files are skipped without being listed as failures.
        if (!media::IsPictureFile(ItemPath(i)))
            continue;
        const QImage image = ItemImage(i);
        media::PictureFileWrites writes;
        QString error;
        if (!writes.WriteJpeg(image, targets.at(i), media::kDefaultJpegQuality, &error))
            failed << QFileInfo(targets.at(i)).fileName();
        writes.Commit();
    }
    if (!failed.isEmpty())
        MessageBox::Error(
            this, Tr("These pictures could not be written:") + QStringLiteral("\n") + failed.join(u'\n'));
    // The target folder is opened afterwards, whether or not any write failed.
    OpenDocument(folder);
}

void TThumbTab::MainPicture()
{
    const int row = Current();
    if (row < 0)
        return;
    const QImage image = ItemImage(row);
    // An unreadable picture emits nothing.
    if (!image.isNull())
        Q_EMIT MainPictureChosen(image);
}

void TThumbTab::Move(int delta)
{
    const int row = Current();
    const int to = row + delta;
    // Nothing moves at either end or with no current row; for example, row 0 with delta -1 gives
    // -1 and returns.
    if (row < 0 || to < 0 || to >= Count())
        return;
    // Taking and reinserting keeps the same item object, so its data and any queued icon load
    // remain valid.
    QListWidgetItem *item = ImageEnMView1->takeItem(row);
    ImageEnMView1->insertItem(to, item);
    ImageEnMView1->setCurrentItem(item);
    MarkChanged();
    UpdateStatus();
}

void TThumbTab::EditInfoText()
{
    QListWidgetItem *item = ImageEnMView1->currentItem();
    if (!item)
        return;
    QString text = item->data(TextRole).toString();
    // Cancel keeps the old text. Accepted text is cut to 50 characters before it is stored.
    if (!InputBox::Ask(this, Tr("Edit Info Text"), Tr("Thumbnail Text : "), text))
        return;
    SetItemText(item, text.left(kInfoTextWidth));
    MarkChanged();
}

void TThumbTab::Execute()
{
    if (Current() >= 0)
        OpenDocument(ItemPath(Current()));
}

void TThumbTab::OpenDirectory()
{
    if (!m_folder.isEmpty())
        OpenDocument(m_folder);
}

void TThumbTab::Activate()
{
    if (Current() < 0)
        return;
    // The viewer is used when there are no settings or when DefImageEditor is set. Otherwise the
    // file opens in its associated program.
    const bool viewer = !m_settings || m_settings->Options().Images->DefImageEditor();
    if (viewer)
        Q_EMIT ViewerRequested(Current());
    else
        Execute();
}

void TThumbTab::RemoveTemporary()
{
    m_temporary.reset();
}

bool TThumbTab::eventFilter(QObject *watched, QEvent *event)
{
    // Delete and F2 are consumed here so the list does not also act on them. All other events pass
    // to the base filter.
    if (watched == ImageEnMView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteItem();
            return true;
        }
        if (key == Qt::Key_F2) {
            EditInfoText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
