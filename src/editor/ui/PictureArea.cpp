/*
 * Holds one picture in memory, shows it scaled in a fixed-size label, and offers actions that load
 * it from a file or the clipboard, copy it, open its file, delete it or save it. Every replacement
 * from the user or a caller goes through Take, which forgets the file, marks the area changed,
 * redraws and emits Changed. Only Load sets a file and clears the changed mark. Show keeps the
 * label and the enabled actions in step with the image and file. The JPEG quality that SaveAs
 * passes follows the sources: Load resets it, and a JPEG source raises it to the cover quality.
 */
#include "editor/ui/PictureArea.h"

#include "media/PictureFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kAreaWidth = 150;
constexpr int kAreaHeight = 200;

// Decides by the file's content rather than its suffix, so a JPEG named with another suffix still
// counts; an unreadable file gives an empty format and false.
bool IsJpegFile(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format() == "jpeg";
}

} // namespace

// Tries the clipboard's image data first, then each local file address in order, returning the
// first that loads. Addresses that are not local files, or not picture files by
// media::IsPictureFile, are skipped.
QImage ClipboardPicture()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // A missing clipboard or missing mime data ends with a null image.
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return {};
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // A failed conversion gives a null image, and the file addresses are then still tried.
        if (!image.isNull())
            return image;
    }
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && media::IsPictureFile(url.toLocalFile())) {
            const QImage image = media::LoadPicture(url.toLocalFile());
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

QString PictureFilter()
{
    // Two entries joined by ';;', a pictures entry and 'All Files (*)', so the dialog opens on
    // pictures yet lets any file be chosen.
    return Tr("Pictures") + QStringLiteral(" (") + media::PictureFilePattern() + QStringLiteral(");;") +
        Tr("All Files") + QStringLiteral(" (*)");
}

TPictureArea::TPictureArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureArea"));
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    // Show scales the image to this size less 4 pixels each way, so the label never resizes with
    // the picture.
    imgPicture->setFixedSize(kAreaWidth, kAreaHeight);
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setFrameShape(QFrame::StyledPanel);
    imgPicture->setCursor(Qt::PointingHandCursor);
    // The filter turns a left-button release on the picture into PreviewRequested.
    imgPicture->installEventFilter(this);

    ToolbarPicture = new QToolBar(this);
    ToolbarPicture->setObjectName(QStringLiteral("ToolbarPicture"));
    ToolbarPicture->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actFromFile = new QAction(Tr("..from File"), this);
    connect(actFromFile, &QAction::triggered, this, &TPictureArea::FromFile);
    actFromClipboard = new QAction(Tr("..from Clipboard"), this);
    connect(actFromClipboard, &QAction::triggered, this, &TPictureArea::FromClipboard);
    actCopyImage = new QAction(Tr("Copy Image"), this);
    connect(actCopyImage, &QAction::triggered, this, &TPictureArea::CopyImage);
    actExecute = new QAction(Tr("Execute"), this);
    connect(actExecute, &QAction::triggered, this, &TPictureArea::Execute);
    actDelete = new QAction(Tr("Delete"), this);
    connect(actDelete, &QAction::triggered, this, &TPictureArea::DeletePicture);
    actSaveAs = new QAction(Tr("Save As.."), this);
    connect(actSaveAs, &QAction::triggered, this, &TPictureArea::SaveAs);

    bPicture_SpotSub = new QToolButton(ToolbarPicture);
    bPicture_SpotSub->setObjectName(QStringLiteral("bPicture_SpotSub"));
    bPicture_SpotSub->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(bPicture_SpotSub);
    menu->addActions({ actFromFile, actFromClipboard, actCopyImage, actExecute });
    bPicture_SpotSub->setMenu(menu);
    // Clicking the main part of the split button loads from a file; its arrow opens the menu of
    // all four actions.
    bPicture_SpotSub->setDefaultAction(actFromFile);
    ToolbarPicture->addWidget(bPicture_SpotSub);
    ToolbarPicture->addAction(actDelete);
    ToolbarPicture->addAction(actSaveAs);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imgPicture, 0, Qt::AlignHCenter);
    layout->addWidget(ToolbarPicture);
    // With no image yet, this clears the label and disables the picture actions.
    Show();
}

void TPictureArea::Load(const QString &file)
{
    // Everything is reset first, so an empty, missing or unreadable file leaves no earlier
    // picture, file or quality behind.
    m_image = QImage();
    m_file.clear();
    m_quality = media::kDefaultJpegQuality;
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        m_image = media::LoadPicture(file);
        if (!m_image.isNull()) {
            // Only a successful load keeps the file name, so Execute stays disabled for files that
            // failed to load.
            m_file = file;
            if (IsJpegFile(file))
                m_quality = media::kCoverJpegQuality;
        }
    }
    // Cleared even though the picture was replaced, because a loaded file is the stored state, not
    // an edit.
    m_changed = false;
    Show();
}

void TPictureArea::SetImage(const QImage &image)
{
    // Passing false keeps the current quality rather than resetting it.
    Take(image, false);
}

void TPictureArea::Take(const QImage &image, bool jpeg)
{
    m_image = image;
    // The image no longer matches a file on disk: File() becomes empty and Execute is disabled.
    m_file.clear();
    // Only raises the quality. With false the quality stays as it was, so a clipboard image taken
    // after a loaded JPEG keeps the cover quality.
    if (jpeg)
        m_quality = media::kCoverJpegQuality;
    m_changed = true;
    Show();
    // Emitted after Show, so listeners see the redrawn label and updated actions.
    Q_EMIT Changed();
}

void TPictureArea::Show()
{
    const bool has = !m_image.isNull();
    if (has)
        imgPicture->setPixmap(QPixmap::fromImage(
            m_image.scaled(imgPicture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        imgPicture->clear();
    actCopyImage->setEnabled(has);
    actDelete->setEnabled(has);
    actSaveAs->setEnabled(has);
    // Execute also needs a file on disk, so after any Take only copy, delete and save stay
    // enabled.
    actExecute->setEnabled(has && !m_file.isEmpty());
}

void TPictureArea::FromFile()
{
    // Without settings the folder is empty and the dialog picks its own start folder.
    QString folder = m_settings ? m_settings->Folders().Path(FolderId::PictureOpen) : QString();
    const QString file = FileDialog::OpenFileName(this, Tr("Open"), folder, PictureFilter());
    if (file.isEmpty())
        return;
    // The folder is remembered before the load, so it is kept even when the file then fails to
    // load.
    if (m_settings)
        m_settings->Folders().SetPath(FolderId::PictureOpen, QFileInfo(file).absolutePath());
    QString error;
    const QImage image = media::LoadPicture(file, &error);
    if (image.isNull()) {
        MessageBox::Warning(this, error);
        return;
    }
    // The content test, not the suffix, decides whether the cover quality applies.
    Take(image, IsJpegFile(file));
}

void TPictureArea::FromClipboard()
{
    const QImage image = ClipboardPicture();
    if (image.isNull()) {
        MessageBox::Information(this, Tr("There is no image in the Clipboard."));
        return;
    }
    Take(image, false);
}

void TPictureArea::CopyImage()
{
    if (!m_image.isNull())
        QGuiApplication::clipboard()->setImage(m_image);
}

void TPictureArea::Execute()
{
    // The path is empty after any change, so only a loaded file is opened.
    if (!m_file.isEmpty())
        OpenDocument(m_file);
}

void TPictureArea::DeletePicture()
{
    // An empty area asks nothing.
    if (m_image.isNull() || !MessageBox::ConfirmDelete(this))
        return;
    // A null image through Take makes the deletion a change like any other.
    Take(QImage(), false);
}

void TPictureArea::SaveAs()
{
    // Without settings nothing happens, not even the dialog.
    if (m_image.isNull() || !m_settings)
        return;
    QString folder = m_settings->Folders().Path(FolderId::PictureSave);
    // Falls back to the open folder until a first save has set the save folder.
    if (folder.isEmpty())
        folder = m_settings->Folders().Path(FolderId::PictureOpen);
    const QString filter = QStringLiteral("JPEG (*.jpg *.jpeg);;PNG (*.png);;BMP (*.bmp)");
    QString file = FileDialog::SaveFileName(this, Tr("Save As"), folder, filter);
    if (file.isEmpty())
        return;
    m_settings->Folders().SetPath(FolderId::PictureSave, QFileInfo(file).absolutePath());
    // The folder is remembered from the chosen name before a suffix is added.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".jpg");
    // The quality is passed whatever the format; QImage interprets it per format.
    if (!m_image.save(file, nullptr, m_quality))
        MessageBox::Error(this, Tr("The file %1 cannot be written.").arg(file));
}

bool TPictureArea::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the label while a picture is shown counts; clicks on an empty
    // area pass on.
    if (watched == imgPicture && event->type() == QEvent::MouseButtonRelease && !m_image.isNull() &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Q_EMIT PreviewRequested();
        // Returning true consumes the release, so the label does nothing further with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
