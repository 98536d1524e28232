/*
 * A modal, stay-on-top picture dialog. Load picks the file or the given image, fills the three
 * status panels, then sizes the window once to the picture with SizeToImage and shows it with
 * ShowImage. While fit mode is on, later resizes only rescale the picture; OriginalSize leaves fit
 * mode, sizes the window again and shows the picture unscaled with scroll bars. A left click on
 * the picture closes the dialog, and done keeps its position in the settings.
 */
#include "media/ui/ImagePreview.h"

#include "media/PictureFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

TImagePreviewf::TImagePreviewf(QWidget *owner, TOrvikMcSettings *settings)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_settings(settings)
    , m_scroll(new QScrollArea(this))
    , m_view(new QLabel)
{
    setObjectName(QStringLiteral("ImagePrw"));
    setModal(true);
    setMinimumSize(64, 64);
    m_scroll->setObjectName(QStringLiteral("ImageView"));
    m_scroll->setStyleSheet(QStringLiteral("background: black;"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->installEventFilter(this);
    // Both the label and the viewport are watched: clicks on either close the dialog, and viewport
    // resizes refit the picture.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(status);
        // The third panel, which shows the path, takes the spare width.
        status->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(status);

    actOriginalSize = new QAction(Tr("Original Size"), this);
    connect(actOriginalSize, &QAction::triggered, this, &TImagePreviewf::OriginalSize);
    actExecuteFile = new QAction(Tr("Execute File"), this);
    connect(actExecuteFile, &QAction::triggered, this, [this] { OpenDocument(m_path); });
    actClose = new QAction(Tr("Close"), this);
    connect(actClose, &QAction::triggered, this, &QDialog::reject);
    new QShortcut(QKeySequence::HelpContents, this, [] { ShowHelpTopic(kHelpContext); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addActions({ actOriginalSize, actExecuteFile, actClose });
        menu.exec(mapToGlobal(at));
    });

    if (m_settings) {
        const TSettingsForm &form = m_settings->Forms().Form(FormId::ImagePrw);
        // Only the position is restored, and only when both left and top are zero or more; the
        // size always follows the picture.
        if (form.Left() >= 0 && form.Top() >= 0)
            move(form.Left(), form.Top());
    }
}

TImagePreviewf::~TImagePreviewf() = default;

void TImagePreviewf::Load(const QString &path, const QImage &source, const QString &caption,
                          bool preferSource)
{
    // The wait cursor covers reading and scaling a large file; this method has no early return, so
    // it is always restored below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(caption);
    m_path = path;
    m_showsFile = false;
    m_image = QImage();
    for (QLabel *panel : m_panels)
        panel->clear();
    // A file that exists but fails to load leaves the picture null; `source` is only used when
    // this branch is not taken at all.
    if (!preferSource && !path.isEmpty() && QFileInfo(path).isFile()) {
        m_image = media::LoadPicture(path);
        m_showsFile = !m_image.isNull();
        if (m_showsFile) {
            const media::PictureInfo info = media::ReadPictureInfo(path);
            m_panels[0]->setText(media::PictureInfoText(info));
            m_panels[1]->setText(media::FileSizeText(info.fileSize));
        }
    } else if (!source.isNull()) {
        m_image = source;
        // A given image has no file header, so only its pixel size is shown.
        m_panels[0]->setText(QStringLiteral("%1x%2").arg(source.width()).arg(source.height()));
    }
    m_panels[2]->setText(m_showsFile ? path : QString());
    actExecuteFile->setEnabled(m_showsFile);
    // Each load starts in fit mode again, even after OriginalSize.
    m_fit = true;
    SizeToImage();
    ShowImage();
    QApplication::restoreOverrideCursor();
}

QString TImagePreviewf::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

void TImagePreviewf::SizeToImage()
{
    if (m_image.isNull())
        return;
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize image = m_fit ? m_image.size() : m_image.size() + QSize(2, 2);
    const int statusHeight = m_panels[0]->parentWidget()->sizeHint().height();
    // The frame is measured before the resize, from the current window decoration.
    const QSize frame = frameGeometry().size() - size();
    // The client size is the picture plus the status bar, kept between 64 and the free screen area
    // minus the frame. With a 22-pixel status bar, a 1920x1040 area and a 16x39 frame, an 800x600
    // picture gives 800x622 and a 3000x2000 one gives 1904x1001.
    const int w = std::clamp(image.width(), 64, area.width() - frame.width());
    const int h = std::clamp(image.height() + statusHeight, 64, area.height() - frame.height());
    resize(w, h);
    QRect g = frameGeometry();
    // A window that would leave the work area is centred on each axis where it fits, else put at
    // the area's left or top edge.
    if (!area.contains(g)) {
        const int x = g.width() < area.width() ? area.x() + (area.width() - g.width()) / 2 : area.x();
        const int y = g.height() < area.height() ? area.y() + (area.height() - g.height()) / 2 : area.y();
        move(x, y);
    }
}

void TImagePreviewf::ShowImage()
{
    if (m_image.isNull()) {
        m_view->clear();
        return;
    }
    // In fit mode the label follows the viewport; in original size it keeps the pixmap's size so
    // the scroll area scrolls.
    m_scroll->setWidgetResizable(m_fit);
    const QPixmap pixmap = QPixmap::fromImage(m_image);
    if (m_fit) {
        const QSize room = m_scroll->viewport()->size();
        // Only a picture larger than the room is scaled, down and keeping its aspect: 2000x1000 in
        // a 1000x800 room shows as 1000x500, while a smaller picture stays 1:1.
        m_view->setPixmap(m_image.width() > room.width() || m_image.height() > room.height()
                              ? pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : pixmap);
    } else {
        m_view->setPixmap(pixmap);
        m_view->resize(pixmap.size());
    }
}

void TImagePreviewf::OriginalSize()
{
    m_fit = false;
    SizeToImage();
    ShowImage();
}

void TImagePreviewf::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_fit)
        ShowImage();
}

bool TImagePreviewf::eventFilter(QObject *watched, QEvent *event)
{
    // The picture follows the room it has once the layout settled.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fit)
        ShowImage();
    if ((watched == m_view || watched == m_scroll->viewport()) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TImagePreviewf::done(int result)
{
    if (m_settings) {
        TSettingsForm &form = m_settings->Forms().Form(FormId::ImagePrw);
        // 2 marks a maximized window; the position is stored either way.
        form.SetState(isMaximized() ? 2 : 0);
        form.SetLeft(x());
        form.SetTop(y());
    }
    QDialog::done(result);
}

void ShowPicturePreview(QWidget *owner, TOrvikMcSettings *settings, const QString &path, const QImage &source,
                        const QString &caption, bool preferSource)
{
    TImagePreviewf preview(owner, settings);
    preview.Load(path, source, caption, preferSource);
    // With nothing readable no dialog is shown.
    if (preview.Image().isNull())
        return;
    preview.exec();
}
