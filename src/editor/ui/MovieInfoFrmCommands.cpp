// The movie editor window: the commands beside the fields (numbering,
// website, options), the settings it keeps, dropped files and the parts of
// the Movie Info and Pilot tabs built over the field tabs.
#include "catalog/AutoNumber.h"
#include "catalog/FieldIds.h"
#include "editor/EditorTexts.h"
#include "editor/ui/DiscTab.h"
#include "editor/ui/LabelNumbering.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/MovieListTab.h"
#include "editor/ui/PictureArea.h"
#include "editor/ui/PlotPanel.h"
#include "editor/ui/RatingDisplay.h"
#include "editor/ui/ThumbTab.h"
#include "media/MediaNames.h"
#include "media/MediaReadRun.h"
#include "media/PictureFiles.h"
#include "settings/FormSettings.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace catalog;
using namespace editor;

namespace {

// The window state as the settings keep it.
constexpr int kStateNormal = 0;
// StoreOnClose writes 2 for a maximised window and 0 otherwise, and RestorePlacement maximises
// only on 2, so any other stored state opens the window in its normal state.
constexpr int kStateMaximised = 2;
// Used by RestorePlacement when the stored width or height is zero or negative.
constexpr int kDefaultWidth = 607;
constexpr int kDefaultHeight = 430;

// The hourglass while the desktop starts the browser.
void OpenInBrowser(const QString &address)
{
    // The wait cursor is set only for the OpenDocument call and is restored as soon as that call
    // returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OpenDocument(address);
    QApplication::restoreOverrideCursor();
}

} // namespace

// Builds the window's extras. On the Movie Info tab, the rating and votes rows give way to one
// rating display over the two line edits. The Pilot tab gets a plot panel, the field tabs' list
// edits are forwarded, the media label and website buttons are wired, and the cast search starts
// on the default site.
void TMovieInfoFrm::BuildExtras()
{
    setAcceptDrops(true);
    TMovieFieldTab *info = FieldTab(MovieTab::MovieInfo);
    auto *rating = qobject_cast<QLineEdit *>(Control(fRating));
    auto *votes = qobject_cast<QLineEdit *>(Control(fVotes));
    // If the tab or either line edit is missing, the rows stay plain fields and m_rating stays
    // null, so RatingDisplay() can return null.
    if (info && rating && votes) {
        // The rows go first: the group then takes the two fields.
        auto *holder = new QWidget(info);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        info->ReplaceRows({ fRating, fVotes }, holder);
        m_rating = new TRatingDisplay(rating, votes, holder);
        layout->addWidget(m_rating);
    }
    if (TMovieFieldTab *pilot = FieldTab(MovieTab::Pilot))
        m_plot = new TPlotPanel(pilot);
    for (TMovieFieldTab *tab : m_fieldTabs) {
        // Only edits of the Format or Media list reach the main window's callback; edits of the
        // other lists are ignored here, as is any edit while no callback is set.
        connect(tab, &TMovieFieldTab::ListsChanged, this, [this](DropList list) {
            if ((list == DropList::MediaFormat || list == DropList::Media) && m_mediaListsChanged)
                m_mediaListsChanged();
        });
    }
    if (info) {
        if (QAbstractButton *b = info->Button(fMedia_Label))
            connect(b, &QAbstractButton::clicked, this, &TMovieInfoFrm::EditNumbering);
        if (QAbstractButton *b = info->Button(fWebsite))
            connect(b, &QAbstractButton::clicked, this, &TMovieInfoFrm::OpenWebsite);
    }
    // SetSettings replaces this site when the settings hold a non-blank one.
    m_cast->SetSearchSite(kDefaultImdbSite);
}

TMovieFieldTab *TMovieInfoFrm::FieldTab(MovieTab tab) const
{
    // Tab indexes follow the MovieTab values; when the page at that index is not a field tab, or
    // there is none, the cast gives null.
    return qobject_cast<TMovieFieldTab *>(m_tabs->widget(int(tab)));
}

void TMovieInfoFrm::SetSettings(TOrvikMcSettings *settings)
{
    m_settings = settings;
    // The child tabs receive the pointer even when it is null, so they drop their settings along
    // with the window.
    m_discTab->SetSettings(settings);
    m_pictureArea->SetSettings(settings);
    m_thumbTab->SetSettings(settings);
    if (!settings)
        return;
    const QString site = settings->Forms().MovieInfo->ImdbSite();
    // A blank or whitespace-only site falls back to the default; a non-blank site is passed on as
    // stored, untrimmed.
    m_cast->SetSearchSite(site.trimmed().isEmpty() ? kDefaultImdbSite : site);
    // RestorePlacement reads m_settings without a check, so it must only run after the null test
    // above.
    RestorePlacement();
}

void TMovieInfoFrm::SetMediaIcons(TMediaIconSet icons)
{
    for (TMovieFieldTab *tab : m_fieldTabs)
        tab->SetMediaIcons(icons);
}

void TMovieInfoFrm::SetOptionsHandler(std::function<void(OptionsPage)> handler)
{
    m_options = std::move(handler);
    // The button is enabled exactly while a handler is set; passing an empty function disables it
    // again.
    Btn_MovieSetting->setEnabled(bool(m_options));
}

void TMovieInfoFrm::OpenOptions()
{
    if (!m_options)
        return;
    const int tab = m_tabs->currentIndex();
    // The Thumbnails tab opens the Picture page and the Personel tab opens the Personel page; any
    // other tab, for example Cast, opens General.
    m_options(tab == int(MovieTab::Thumbnails)     ? OptionsPage::Picture
                  : tab == int(MovieTab::Personel) ? OptionsPage::Personel
                                                   : OptionsPage::General);
    // Thumbnail size, text and colours as the options now say.
    m_thumbTab->ApplyViewSettings();
}

void TMovieInfoFrm::EditNumbering()
{
    // When the numbering dialog is cancelled or refused, nothing changes; without settings it is
    // given null.
    if (!EditLabelNumbering(this, m_settings ? m_settings->Options().General.get() : nullptr))
        return;
    // A new movie shows the label of the numbering as it now stands, so the
    // label stored matches the number that advances.
    if (m_mode == Mode::Add && AutoNumberState.AutoNumber) {
        if (auto *label = qobject_cast<QLineEdit *>(Control(fMedia_Label)))
            label->setText(AutoNumberState.MakeLabel());
    }
}

void TMovieInfoFrm::OpenWebsite()
{
    auto *website = qobject_cast<QLineEdit *>(Control(fWebsite));
    // A blank or whitespace-only address opens nothing, and neither does a control that is not a
    // line edit.
    if (website && !website->text().trimmed().isEmpty())
        OpenInBrowser(website->text().trimmed());
}

void TMovieInfoFrm::LoadTitle(const QString &title)
{
    auto *box = qobject_cast<QComboBox *>(Control(fOriginal_Title));
    if (!box)
        return;
    // With signals blocked, loading the title emits no change signals from the box, and the box
    // ends up with just this one item.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(title);
    box->setCurrentIndex(0);
    // In an editable box this sets the typed text to the title as well as the selected item.
    box->setEditText(title);
}

void TMovieInfoFrm::ApplyLastMedia()
{
    if (!m_settings)
        return;
    // Instead of finding the tab that holds each field, every field tab is handed both values.
    const std::pair<int, QString> last[] = {
        { fMedia_format, m_settings->Forms().MovieInfo->CurrentFormat() },
        { fMedia, m_settings->Forms().MovieInfo->CurrentMedia() },
    };
    for (const auto &[id, text] : last) {
        for (TMovieFieldTab *tab : m_fieldTabs)
            tab->SetValue(id, text);
    }
}

void TMovieInfoFrm::done(int result)
{
    // The settings are read before QDialog::done, while the controls and geometry still hold this
    // showing's values; temporary screenshots are removed and disc reading stopped before the
    // window closes.
    StoreOnClose();
    m_thumbTab->RemoveTemporary();
    m_discTab->StopReading();
    m_discTab->StoreTools();
    QDialog::done(result);
}

void TMovieInfoFrm::StoreOnClose()
{
    if (!m_settings)
        return;
    TSettingsMovieInfoOptions &options = *m_settings->Forms().MovieInfo;
    if (auto *format = qobject_cast<QComboBox *>(Control(fMedia_format)))
        options.SetCurrentFormat(format->currentText());
    if (auto *media = qobject_cast<QComboBox *>(Control(fMedia)))
        options.SetCurrentMedia(media->currentText());
    TSettingsForm &form = m_settings->Forms().Form(FormId::MovieInfof);
    // A maximised window stores only its state, so the last normal size and position are kept; a
    // minimised window stores state 0 and no geometry.
    const bool maximised = isMaximized();
    form.SetState(maximised ? kStateMaximised : kStateNormal);
    if (!maximised && !isMinimized()) {
        form.SetWidth(width());
        form.SetHeight(height());
        form.SetLeft(x());
        form.SetTop(y());
    }
}

void TMovieInfoFrm::RestorePlacement()
{
    const TSettingsForm &form = m_settings->Forms().Form(FormId::MovieInfof);
    // For example, a stored width of 0 gives 607 and a stored height of 0 gives 430.
    const int w = form.Width() > 0 ? form.Width() : kDefaultWidth;
    const int h = form.Height() > 0 ? form.Height() : kDefaultHeight;
    resize(w, h);
    // Both values must be -1 for the window to be centred. On a 1920x1040 primary area at the
    // origin the centre is (959,519), so a 607x430 window moves to (656,304). If only one value is
    // -1, the window moves to the stored coordinates as they are.
    if (form.Left() == -1 && form.Top() == -1) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(w / 2, h / 2));
        }
    } else {
        move(form.Left(), form.Top());
    }
    setWindowState(form.State() == kStateMaximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TMovieInfoFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag is cleared before the files are taken, so only the first show after it is set takes
    // the dropped files.
    if (m_firstActivation) {
        m_firstActivation = false;
        TakeDroppedFiles();
    }
}

void TMovieInfoFrm::DropFiles(const QStringList &paths)
{
    // The window is brought forward and flagged before the limit check, so the warning appears
    // over it.
    raise();
    activateWindow();
    QApplication::alert(this);
    // When there are too many files, the dropped files stay as they were and nothing is added.
    if (paths.size() > kMaxEditorDrop) {
        MessageBox::Show(this, QMessageBox::Warning, Tr("Sorry, Maximum 150 Files!"));
        return;
    }
    m_dropped = paths;
    // Only while the Thumbnails tab is active do the pictures also become screenshots; either way,
    // the video files still go to the disc run below.
    if (m_tabs->currentIndex() == int(MovieTab::Thumbnails)) {
        // Pictures among them become screenshots (files of other content are
        // passed over).
        QStringList pictures;
        for (const QString &path : paths)
            if (media::IsPictureFile(path) && media::ReadPictureInfo(path).valid)
                pictures << path;
        if (!pictures.isEmpty())
            m_thumbTab->AddFiles(pictures);
    }
    TakeDroppedFiles();
}

void TMovieInfoFrm::TakeDroppedFiles()
{
    // One list of video extensions, any letter case.
    QStringList videos;
    for (const QString &path : std::as_const(m_dropped))
        if (media::isVideoFile(path))
            videos << path;
    // The list is emptied even when it holds no videos, so any non-video files are discarded here.
    m_dropped.clear();
    if (videos.isEmpty())
        return;
    // A disc-files hook takes precedence; the disc tab only gets the files when no hook is set.
    if (m_discFiles)
        m_discFiles(videos);
    else
        m_discTab->AddFiles(videos);
}

void TMovieInfoFrm::ApplyMediaNames(const QString &path)
{
    if (auto *title = qobject_cast<QComboBox *>(Control(fOriginal_Title))) {
        // The suggestions replace the list; a title already typed stays chosen.
        const QString remembered = title->currentText();
        const QSignalBlocker block(title);
        title->clear();
        title->addItems(media::titleSuggestions(path));
        // For example, with suggestions "A" and "B", a typed "B" selects index 1, while a typed
        // "C" is appended and selected at index 2. With nothing typed, the first suggestion is
        // chosen.
        int chosen = 0;
        if (!remembered.isEmpty()) {
            chosen = title->findText(remembered, Qt::MatchExactly);
            if (chosen < 0) {
                title->addItem(remembered);
                chosen = title->count() - 1;
            }
        }
        title->setCurrentIndex(chosen);
        title->setEditText(title->itemText(chosen));
    }
    // This runs after the blocked changes, because the title box emitted no signals of its own.
    RefreshTitle();
    if (auto *group = qobject_cast<QComboBox *>(Control(fRelease_Group))) {
        // The candidates are the box's existing items; only a non-empty match replaces the text,
        // so otherwise the current group stays.
        QStringList groups;
        for (int i = 0; i < group->count(); ++i)
            groups << group->itemText(i);
        const QString found = media::releaseGroupOf(path, groups);
        if (!found.isEmpty())
            group->setCurrentText(found);
    }
}

void TMovieInfoFrm::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags that carry no URLs are not accepted, so the window refuses them.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMovieInfoFrm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // URLs that are not local files are left out; DropFiles still runs, so a drop with no
        // local files replaces the dropped files with an empty list.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    DropFiles(paths);
}
