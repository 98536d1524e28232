/*
 * A modal viewer that steps through a list of pictures. Load builds the thumbnail strip and
 * selects a start picture; Select reads that picture and its header into the four status panels,
 * and ShowCurrent scales it by the view style into the scroll area. The strip and Select share
 * m_current, which keeps their row changes from feeding back into each other. A timer calls Tick
 * for auto-advance, and done stores the window geometry, the view style and the auto-advance
 * settings.
 */
#include "media/ui/ImageViewer.h"

#include "media/PictureFiles.h"
#include "settings/FormOptions.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultWidth = 628;
constexpr int kDefaultHeight = 430;
} // namespace

TImageThumbf::TImageThumbf(QWidget *owner, TOrvikMcSettings *settings)
    : QDialog(owner)
    , m_settings(settings)
    , m_scroll(new QScrollArea)
    , m_view(new QLabel)
    , m_stripPanel(new QWidget)
    , m_strip(new QListWidget)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ThumbnailPrv"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(kDefaultWidth, kDefaultHeight);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ViewerToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actFirst = toolbar->addAction(Tr("First"), this, &TImageThumbf::First);
    actPrior = toolbar->addAction(Tr("Prior"), this, &TImageThumbf::Prior);
    actNext = toolbar->addAction(Tr("Next"), this, &TImageThumbf::Next);
    actLast = toolbar->addAction(Tr("Last"), this, &TImageThumbf::Last);
    // Left and right arrow step back and forward; First and Last get no key.
    actPrior->setShortcut(Qt::Key_Left);
    actNext->setShortcut(Qt::Key_Right);
    auto *viewMenu = new QMenu(this);
    auto *styles = new QActionGroup(this);
    const char *styleNames[] = { TrNoop("Image Fit"), TrNoop("Fit to width"), TrNoop("Fit to height"),
                                 TrNoop("Original Size") };
    // The menu index is the style number SetViewStyle and the settings use, 0 to 3; the action
    // group keeps exactly one checked.
    for (int i = 0; i < 4; ++i) {
        actStyles[i] = viewMenu->addAction(Tr(styleNames[i]), this, [this, i] { SetViewStyle(i); });
        actStyles[i]->setCheckable(true);
        styles->addAction(actStyles[i]);
    }
    auto *viewButton = new QToolButton(toolbar);
    viewButton->setText(Tr("View"));
    viewButton->setPopupMode(QToolButton::InstantPopup);
    viewButton->setMenu(viewMenu);
    toolbar->addWidget(viewButton);
    actExit = toolbar->addAction(Tr("Exit"), this, &QDialog::reject);

    actExecute = new QAction(Tr("Execute"), this);
    connect(actExecute, &QAction::triggered, this, [this] {
        // Does nothing while no picture is selected.
        if (m_current >= 0)
            OpenDocument(m_items.at(m_current).path);
    });
    actAutoAdvance = new QAction(Tr("Auto Advance"), this);
    actAutoAdvance->setCheckable(true);
    connect(actAutoAdvance, &QAction::toggled, this, &TImageThumbf::SetAutoAdvance);
    actOptions = new QAction(Tr("Options..."), this);
    connect(actOptions, &QAction::triggered, this, &TImageThumbf::EditOptions);
    new QShortcut(QKeySequence::HelpContents, this, [] { ShowHelpTopic(kHelpContext); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addActions({ actExecute, actAutoAdvance, actOptions });
        menu.exec(mapToGlobal(at));
    });

    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_view);
    m_scroll->viewport()->installEventFilter(this);
    m_view->setAlignment(Qt::AlignCenter);
    m_strip->setObjectName(QStringLiteral("ImagesStrip"));
    m_strip->setViewMode(QListView::IconMode);
    m_strip->setFlow(QListView::TopToBottom);
    m_strip->setWrapping(false);
    m_strip->setIconSize(QSize(120, 120));
    // Icons of at most 120 pixels in 130x170 cells, in one column running down.
    m_strip->setGridSize(QSize(130, 170));
    m_strip->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_strip, &QListWidget::currentRowChanged, this, [this](int row) {
        // Select sets m_current before moving the strip's row, so the change that causes here is
        // ignored rather than loading the picture twice.
        if (row != m_current)
            Select(row);
    });
    auto *stripLayout = new QVBoxLayout(m_stripPanel);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(new QLabel(Tr("Images")));
    stripLayout->addWidget(m_strip);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_scroll);
    splitter->addWidget(m_stripPanel);
    splitter->setStretchFactor(0, 1);

    auto *status = new QStatusBar(this);
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(status);
        status->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    connect(m_timer, &QTimer::timeout, this, &TImageThumbf::Tick);
    if (m_settings) {
        const TSettingsForm &form = m_settings->Forms().Form(FormId::ThumbnailPrv);
        // The size is restored only when both sides are positive, the position when both are zero
        // or more; below, the style is clamped to 0..3 and the delay to at least 0.
        if (form.Width() > 0 && form.Height() > 0)
            resize(form.Width(), form.Height());
        if (form.Left() >= 0 && form.Top() >= 0)
            move(form.Left(), form.Top());
        const TSettingsThumbOptions &options = *m_settings->Forms().Thumbnail;
        m_style = std::clamp(options.CurrentViewStyle(), 0, 3);
        m_seconds = std::max(0, options.AutoAdvanceSec());
        m_repeat = options.AutoRepeat();
    }
    // The cell colour of the thumbnail views is the viewer's background too.
    int cell = 0;
    if (m_settings)
        cell = m_settings->Options().Images->UnSelColor();
    // The setting packs red in the low byte, then green, then blue: 0x00FF8000 gives red 0, green
    // 128, blue 255. Without settings the colour is black.
    const QColor background(cell & 0xff, (cell >> 8) & 0xff, (cell >> 16) & 0xff);
    // The second selector also colours the viewport's child widgets, the picture label among them.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                                .arg(background.name()));
    actStyles[m_style]->setChecked(true);
    UpdateActions();
}

TImageThumbf::~TImageThumbf() = default;

void TImageThumbf::Load(const QList<Item> &items, int current, const QString &caption)
{
    m_items = items;
    setWindowTitle(caption.isEmpty() ? Tr("Image Viewer")
                                     : Tr("Image Viewer") + QStringLiteral(" - ") + caption);
    m_strip->clear();
    for (const Item &item : items) {
        // Every thumbnail is read here, before the window shows; an unreadable file gets an empty
        // icon.
        auto *row = new QListWidgetItem(
            QIcon(QPixmap::fromImage(media::LoadThumbnail(item.path, m_strip->iconSize()))), item.text,
            m_strip);
        row->setToolTip(item.path);
    }
    // The strip is shown only for two or more pictures.
    m_stripPanel->setVisible(items.size() > 1);
    // -1 makes any start row a change for the strip's handler. With 5 pictures a start of 9
    // selects the fifth and a negative one the first.
    m_current = -1;
    Select(items.isEmpty() ? -1 : std::clamp(current, 0, int(items.size()) - 1));
}

bool TImageThumbf::StripShown() const
{
    return !m_stripPanel->isHidden();
}

void TImageThumbf::Select(int index)
{
    // An index out of range keeps the previous picture and only refreshes the actions.
    if (index < 0 || index >= Count()) {
        UpdateActions();
        return;
    }
    m_current = index;
    m_strip->setCurrentRow(index);
    const QString path = m_items.at(index).path;
    m_image = media::LoadPicture(path);
    const media::PictureInfo info = media::ReadPictureInfo(path);
    m_panels[0]->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(Count()));
    // An unreadable header leaves the info panel empty; a missing file leaves the size panel empty
    // too.
    m_panels[1]->setText(info.valid ? media::PictureInfoText(info) : QString());
    m_panels[2]->setText(info.fileSize >= 0 ? media::FileSizeText(info.fileSize) : QString());
    m_panels[3]->setText(path);
    ShowCurrent();
    UpdateActions();
}

void TImageThumbf::ShowCurrent()
{
    if (m_image.isNull()) {
        m_view->clear();
        return;
    }
    // Fit scales up as well as down, keeping the aspect ratio; the width and height styles scale
    // to one side of at least 1 pixel; original size shows the picture as read.
    const QSize room = m_scroll->viewport()->size();
    QImage shown = m_image;
    switch (m_style) {
    case Fit:
        shown = m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        break;
    case FitWidth:
        shown = m_image.scaledToWidth(std::max(1, room.width()), Qt::SmoothTransformation);
        break;
    case FitHeight:
        shown = m_image.scaledToHeight(std::max(1, room.height()), Qt::SmoothTransformation);
        break;
    default:
        break;
    }
    m_view->setPixmap(QPixmap::fromImage(shown));
    // The label takes the shown size, so the scroll area scrolls when the picture is larger than
    // the room.
    m_view->resize(shown.size());
}

void TImageThumbf::UpdateActions()
{
    const bool any = Count() > 0;
    // With no picture or at the first one, First and Prior are off; at the last, Next and Last are
    // off, which is what Tick checks.
    actFirst->setEnabled(any && m_current > 0);
    actPrior->setEnabled(any && m_current > 0);
    actNext->setEnabled(any && m_current < Count() - 1);
    actLast->setEnabled(any && m_current < Count() - 1);
    actExecute->setEnabled(m_current >= 0);
}

void TImageThumbf::SetViewStyle(int style)
{
    m_style = std::clamp(style, 0, 3);
    actStyles[m_style]->setChecked(true);
    ShowCurrent();
}

void TImageThumbf::SetAutoAdvance(bool on)
{
    // Called with a state the action does not show, it only sets the check; the toggled signal
    // calls back with the matching state, and that call starts or stops the timer.
    if (actAutoAdvance->isChecked() != on) {
        actAutoAdvance->setChecked(on); // comes back here
        return;
    }
    // A delay of 0 leaves the action checked but the timer stopped, so AutoAdvance() reports
    // false.
    if (on && m_seconds > 0)
        m_timer->start(m_seconds * 1000);
    else
        m_timer->stop();
}

bool TImageThumbf::AutoAdvance() const
{
    return m_timer->isActive();
}

void TImageThumbf::Tick()
{
    // At the last picture it wraps to the first when repeat is on; otherwise auto-advance turns
    // off and the action is unchecked.
    if (actNext->isEnabled())
        Next();
    else if (m_repeat && Count() > 0)
        First();
    else
        SetAutoAdvance(false);
}

void TImageThumbf::SetDelay(int seconds, bool repeat)
{
    m_seconds = std::max(0, seconds);
    m_repeat = repeat;
    // A running timer is started again with the new interval; a new delay of 0 stops it.
    if (m_timer->isActive())
        SetAutoAdvance(true);
}

void TImageThumbf::EditOptions()
{
    int seconds = m_seconds;
    bool repeat = m_repeat;
    // The dialog edits copies: nothing changes unless it returns true, and without a dialog
    // callback Options does nothing.
    if (m_optionsDialog && m_optionsDialog(this, seconds, repeat))
        SetDelay(seconds, repeat);
}

QString TImageThumbf::Panel(int index) const
{
    return index >= 0 && index < 4 ? m_panels[index]->text() : QString();
}

void TImageThumbf::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_style != OriginalSize)
        ShowCurrent();
}

bool TImageThumbf::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport's own resize comes once the layout settled, so the fitted size is taken again
    // then.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_style != OriginalSize)
        ShowCurrent();
    return QDialog::eventFilter(watched, event);
}

void TImageThumbf::done(int result)
{
    // Stopped first so no tick arrives while the window closes.
    m_timer->stop();
    if (m_settings) {
        TSettingsForm &form = m_settings->Forms().Form(FormId::ThumbnailPrv);
        form.SetState(isMaximized() ? 2 : 0);
        // A maximized window leaves the stored size and position as they were.
        if (!isMaximized()) {
            form.SetWidth(width());
            form.SetHeight(height());
            form.SetLeft(x());
            form.SetTop(y());
        }
        TSettingsThumbOptions &options = *m_settings->Forms().Thumbnail;
        options.SetCurrentViewStyle(m_style);
        options.SetAutoAdvanceSec(m_seconds);
        options.SetAutoRepeat(m_repeat);
    }
    QDialog::done(result);
}
