/*
 * The movie editor dialog: its constructor builds one page per entry of MovieTabs() (field tabs,
 * the cast, soundtrack and links list tabs, the disc tab and the thumbnail tab) and wires the OK,
 * Cancel, Settings and Search buttons. Load fills every page from a movie and keeps the read
 * values in m_loaded. Values lays the edited controls over those loaded values, and Ok checks
 * them, writes them into the movie, writes the picture files and, through m_save, commits or rolls
 * back those files. Clicking the media label's caption toggles the global
 * AutoNumberState.Suspended flag. A plain Enter in the title runs the first information script,
 * and Ctrl+Enter there means OK.
 */
#include "editor/ui/MovieInfoFrm.h"

#include "catalog/AutoNumber.h"
#include "catalog/Movie.h"
#include "editor/ReleaseYear.h"
#include "editor/ui/DiscTab.h"
#include "editor/ui/MovieFieldTab.h"
#include "editor/ui/MovieListTab.h"
#include "editor/ui/PictureArea.h"
#include "editor/ui/RatingDisplay.h"
#include "editor/ui/ThumbTab.h"
#include "media/PictureFiles.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/Retranslate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

using namespace editor;
using namespace catalog;

namespace {

QString TabCaption(const char *caption)
{
    // "&&" shows as one "&"; a single "&" would mark a shortcut.
    return Tr(caption);
}

} // namespace

TMovieInfoFrm::TMovieInfoFrm(TDropDownLists *lists, QWidget *parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
    , m_cast(new TCastTab)
    , m_soundtracks(new TSoundtrackTab)
    , m_links(new TLinksTab)
{
    setObjectName(QStringLiteral("MovieInfof"));
    setModal(true);
    resize(607, 430);
    // Every tab caption in sight: the window is at least as wide as the
    // tab bar.
    m_tabs->setUsesScrollButtons(false);
    // Pages are added in MovieTabs() order, and later code selects pages by int(MovieTab::...).
    // That index only hits the right page while the order of MovieTabs() matches the enum values.
    for (const TMovieTabInfo &info : MovieTabs()) {
        QWidget *page = nullptr;
        switch (info.Tab) {
        case MovieTab::MovieInfo:
        case MovieTab::Pilot:
        // These three pages share one class. m_fieldTabs keeps them in MovieTabs() order, and its
        // first entry is the one searched for the media label caption below.
        case MovieTab::Personel: {
            auto *tab = new TMovieFieldTab(info.Tab, lists);
            m_fieldTabs << tab;
            page = tab;
            break;
        }
        case MovieTab::Cast:
            page = m_cast;
            break;
        case MovieTab::Soundtrack:
            page = m_soundtracks;
            break;
        case MovieTab::Links:
            page = m_links;
            break;
        case MovieTab::DiscAvi:
            page = m_discTab = new TDiscTab;
            // WantsFront brings the disc page forward by its enum index, so the dialog shows it
            // while the disc tab needs the user.
            connect(m_discTab, &TDiscTab::MediaRead, this, &TMovieInfoFrm::ApplyMediaNames);
            connect(m_discTab, &TDiscTab::WantsFront, this,
                    [this] { m_tabs->setCurrentIndex(int(MovieTab::DiscAvi)); });
            break;
        case MovieTab::Thumbnails:
            page = m_thumbTab = new TThumbTab;
            break;
        }
        page->setObjectName(QString::fromLatin1(info.Name));
        m_tabs->addTab(page, TabCaption(info.Caption));
    }

    lb_LastModified = new QLabel(this);
    lb_LastModified->setObjectName(QStringLiteral("lb_LastModified"));
    auto *buttons = new QDialogButtonBox(this);
    btn_OK = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    btn_Cancel = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    // OK goes through Ok so that values are checked and stored before accept. Cancel rejects and
    // stores nothing.
    connect(btn_OK, &QPushButton::clicked, this, &TMovieInfoFrm::Ok);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Btn_MovieSetting = new QPushButton(Tr("Settings"), this);
    Btn_MovieSetting->setObjectName(QStringLiteral("Btn_MovieSetting"));
    Btn_MovieSetting->setEnabled(false);
    connect(Btn_MovieSetting, &QPushButton::clicked, this, &TMovieInfoFrm::OpenOptions);

    // The information scripts: the menu is built by whoever runs them, each
    // time it opens (the list may have been configured meanwhile).
    btn_Search = new QToolButton(this);
    btn_Search->setObjectName(QStringLiteral("btn_Search"));
    btn_Search->setText(Tr("Search"));
    btn_Search->setToolTip(Tr("Fetch the movie's data with an information script"));
    btn_Search->setPopupMode(QToolButton::InstantPopup);
    btn_Search->setMenu(new QMenu(btn_Search));
    btn_Search->setEnabled(false);
    // The menu is emptied and refilled on every opening. Without a fill function it stays empty,
    // and SetSearchMenu keeps the button disabled in that case.
    connect(btn_Search->menu(), &QMenu::aboutToShow, this, [this] {
        btn_Search->menu()->clear();
        if (m_searchMenu)
            m_searchMenu(btn_Search->menu());
    });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Btn_MovieSetting);
    bottom->addWidget(btn_Search);
    bottom->addWidget(lb_LastModified, 1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);

    // Only the first field tab is asked. When that tab has no media label, m_labelCaption is null
    // and the caption cannot toggle the hold.
    m_labelCaption = m_fieldTabs.first()->CaptionLabel(fMedia_Label);
    if (m_labelCaption)
        m_labelCaption->installEventFilter(this);
    // The window shows the hold state the global AutoNumberState already has.
    ShowHold();

    auto *releaseDate = qobject_cast<QLineEdit *>(Control(fRelease_Date));
    auto *year = qobject_cast<QLabel *>(Control(fYear));
    // The year label follows the release date while it is typed, and only when both controls have
    // these widget types.
    if (releaseDate && year) {
        connect(releaseDate, &QLineEdit::textChanged, year,
                [year](const QString &text) { year->setText(ReleaseYearText(text)); });
    }
    if (auto *title = qobject_cast<QComboBox *>(Control(fOriginal_Title))) {
        // The keys a user types reach the focused combo box, which hands
        // them to its line edit without passing event filters: both are
        // watched.
        m_titleBox = title;
        m_titleEdit = title->lineEdit();
        m_titleBox->installEventFilter(this);
        m_titleEdit->installEventFilter(this);
        // Both signals retitle the window, so typing and picking an entry from the list each show
        // the new title at once.
        connect(title, &QComboBox::editTextChanged, this, &TMovieInfoFrm::RefreshTitle);
        connect(title, &QComboBox::currentTextChanged, this, &TMovieInfoFrm::RefreshTitle);
    }
    BuildExtras();
    BuildPictures();
    // The tab order is set after BuildExtras and BuildPictures so that it follows the final
    // layout.
    for (TMovieFieldTab *tab : m_fieldTabs)
        tab->OrderTabsByLayout();
    // The window is kept for the whole run: it follows a language change.
    RememberTranslations(this);
    // The listener holds this pointer. The destructor removes it, so a later language change does
    // not reach a destroyed window.
    m_languageListener = Translation::addLanguageListener([this] {
        RetranslateWidgets(this);
        RefreshTitle();
    });
}

TMovieInfoFrm::~TMovieInfoFrm()
{
    Translation::removeLanguageListener(m_languageListener);
}

void TMovieInfoFrm::RefreshTitle()
{
    // Without a title combo box the title shows an empty name.
    auto *title = qobject_cast<QComboBox *>(Control(fOriginal_Title));
    const QString text = title ? title->currentText() : QString();
    setWindowTitle(
        (m_mode == Mode::Add ? Tr("MovieInfo Add - [ %1 ]") : Tr("MovieInfo Edit - [ %1 ]")).arg(text));
}

bool TMovieInfoFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the media label caption is consumed here and flips the hold, so the label behaves
    // like a switch.
    if (watched == m_labelCaption && event->type() == QEvent::MouseButtonRelease) {
        ToggleHold();
        return true;
    }
    if ((watched == m_titleEdit || watched == m_titleBox) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Ctrl+Enter is OK; a plain Enter is kept for the search of the
            // information scripts and never closes the window.
            if (key->modifiers() & Qt::ControlModifier)
                Ok();
            else
                RunFirstScript();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMovieInfoFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter in a field is no OK: only Ctrl+Enter in the title stores the
    // movie. A focused button takes Enter itself before it comes here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMovieInfoFrm::ToggleHold()
{
    // AutoNumberState is global, so the hold outlasts this movie and applies to the next Add as
    // well.
    AutoNumberState.Suspended = !AutoNumberState.Suspended;
    ShowHold();
}

void TMovieInfoFrm::ShowHold()
{
    const bool held = AutoNumberState.Suspended;
    if (m_labelCaption)
        m_labelCaption->setStyleSheet(held ? QStringLiteral("color: red;") : QString());
    if (QWidget *label = Control(fMedia_Label))
        label->setEnabled(!held);
}

void TMovieInfoFrm::ApplyUserCaptions(const TMovieUserCaptions &captions)
{
    for (TMovieFieldTab *tab : m_fieldTabs) {
        // The five user marks are assumed to have consecutive ids starting at fUser1_Seen. Missing
        // captions come out empty, and a missing enabled flag defaults to true: with two
        // SeenEnabled entries, marks 3 to 5 stay enabled.
        for (int n = 0; n < 5; ++n) {
            const int id = fUser1_Seen + n;
            if (QWidget *mark = tab->Control(id)) {
                tab->SetCaption(id, captions.Seen.value(n));
                mark->setEnabled(captions.SeenEnabled.value(n, true));
            }
        }
        const std::pair<int, QString> texts[] = {
            { fUserLookUp1, captions.Lookup1 },
            { fUserLookUp2, captions.Lookup2 },
            { fUserText1, captions.Text1 },
            { fUserText2, captions.Text2 },
        };
        for (const auto &[id, text] : texts) {
            if (tab->Control(id))
                tab->SetCaption(id, text);
        }
    }
}

QWidget *TMovieInfoFrm::Control(int id) const
{
    // Field tabs are searched first. After them, only the three list fields map to their list
    // tabs, and any other id gives null.
    for (TMovieFieldTab *tab : m_fieldTabs)
        if (QWidget *w = tab->Control(id))
            return w;
    if (id == fCast)
        return m_cast;
    if (id == fSoundTracks)
        return m_soundtracks;
    if (id == fLinks)
        return m_links;
    return nullptr;
}

void TMovieInfoFrm::Load(TMovie &movie, Mode mode)
{
    m_movie = &movie;
    m_mode = mode;
    // m_loaded stays the base that Values starts from, so fields that have no control are written
    // back unchanged.
    m_loaded = ReadMovieFields(movie);
    for (TMovieFieldTab *tab : m_fieldTabs) {
        // The boxes are filled from the lists before the values are set, so a value finds its
        // entry in the refilled box.
        tab->FillBoxes();
        tab->SetValues(m_loaded);
    }
    if (mode == Mode::Add && AutoNumberState.AutoNumber) {
        // The next label of the numbering; the number itself advances only
        // when the new row is stored.
        if (AutoNumberState.Format.isEmpty())
            AutoNumberState.Format = DefaultLabelFormat;
        if (auto *label = qobject_cast<QLineEdit *>(Control(fMedia_Label)))
            label->setText(AutoNumberState.MakeLabel());
        ApplyLastMedia();
    }
    LoadTitle(m_loaded.value(fOriginal_Title));
    if (m_rating)
        m_rating->ShowDisplay();
    ShowHold();
    m_cast->SetText(m_loaded.value(fCast));
    m_soundtracks->SetText(m_loaded.value(fSoundTracks));
    m_links->SetText(m_loaded.value(fLinks));
    m_discTab->SetMovie(&movie);
    m_pictureArea->Load(media::FileInFolder(m_picturesFolder, movie.Field(fPicture)));
    m_thumbTab->ApplyViewSettings();
    m_thumbTab->SetMovie(&movie, m_thumbnailsFolder);
    // The changed flags are cleared after loading. Values then writes a list back only when the
    // user has edited it.
    for (TMovieListTab *list : std::initializer_list<TMovieListTab *> { m_cast, m_soundtracks, m_links })
        list->ClearChanged();
    lb_LastModified->setText(
        Tr("Last Modified : %s").replace(QStringLiteral("%s"), movie.Field(fModified_Date)));
    // Each Load starts on the MovieInfo page with the title focused.
    m_tabs->setCurrentIndex(int(MovieTab::MovieInfo));
    if (QWidget *title = Control(fOriginal_Title))
        title->setFocus();
    RefreshTitle();
    m_firstActivation = true;
}

TFieldValues TMovieInfoFrm::Values() const
{
    TFieldValues values = m_loaded;
    for (TMovieFieldTab *tab : m_fieldTabs)
        tab->GetValues(values);
    // The year control holds display text, and StoredYear turns it into the number that is stored.
    values.insert(fYear, QString::number(StoredYear(values.value(fYear))));
    // Lists are written only when edited, so a text in a form other than
    // the one written here is kept as it was.
    if (m_cast->IsChanged())
        values.insert(fCast, m_cast->Text());
    if (m_soundtracks->IsChanged())
        values.insert(fSoundTracks, m_soundtracks->Text());
    if (m_links->IsChanged())
        values.insert(fLinks, m_links->Text());
    return values;
}

QList<int> TMovieInfoFrm::Store(TMovie &movie) const
{
    return WriteMovieFields(movie, Values());
}

void TMovieInfoFrm::Ok()
{
    // Discs still being read: OK waits for them (the progress box is in front).
    if (m_discTab->IsReading())
        return;
    if (m_movie) {
        // A value the movie cannot take is corrected first: the window stays
        // open on it and nothing is stored.
        QString reason;
        // RefusedField returns the id of the first field it rejects, and zero when all fields
        // pass. ShowField then moves to that control.
        if (const int refused = RefusedField(Values(), &reason)) {
            MessageBox::Show(this, QMessageBox::Warning, reason);
            ShowField(refused);
            return;
        }
        // The order matters. The rows are written into the movie first, then the picture files are
        // written, and they are committed only once m_save returns.
        Store(*m_movie);
        // Picture files first, named by the rows; they are kept only when
        // the rows are stored.
        media::PictureFileWrites writes;
        if (!WritePictures(writes))
            return;
        if (m_save) {
            try {
                m_save(*m_movie);
                writes.Commit();
            } catch (const std::exception &e) {
                // On a save error the picture writes are undone and the error is shown. Control
                // still reaches accept below.
                writes.Rollback();
                MessageBox::Show(this, QMessageBox::Critical, QString::fromUtf8(e.what()));
            }
        } else {
            writes.Commit();
        }
    }
    // When no movie is loaded, OK simply closes the window.
    accept();
}

void TMovieInfoFrm::SetSearchMenu(std::function<void(QMenu *menu)> fill)
{
    m_searchMenu = std::move(fill);
    // An empty function disables the Search button.
    btn_Search->setEnabled(bool(m_searchMenu));
}

void TMovieInfoFrm::RunFirstScript()
{
    // The search menu's first entry, when it is a script (not "Configure List").
    if (!m_searchMenu)
        return;
    // A throwaway menu is filled only to look at its first entry. With one entry, for example only
    // the list configuration, nothing runs, because the count must exceed one and the first entry
    // must carry non-empty data.
    QMenu menu;
    m_searchMenu(&menu);
    const QList<QAction *> actions = menu.actions();
    if (actions.size() > 1 && !actions.first()->isSeparator() &&
        !actions.first()->data().toString().isEmpty())
        actions.first()->trigger();
}

// Copies the listed fields from the movie into the controls. List fields replace their tab's text,
// and every other id is offered to each field tab, where a tab without that control ignores it.
// The rating display is refreshed afterwards.
void TMovieInfoFrm::ApplyFields(const catalog::TMovie &movie, const QList<int> &ids)
{
    for (int id : ids) {
        const QString value = movie.Field(id);
        if (id == fCast)
            m_cast->ReplaceText(value);
        else if (id == fSoundTracks)
            m_soundtracks->ReplaceText(value);
        else if (id == fLinks)
            m_links->ReplaceText(value);
        else
            for (TMovieFieldTab *tab : m_fieldTabs)
                tab->SetValue(id, value);
    }
    if (m_rating)
        m_rating->Refresh();
}

void TMovieInfoFrm::ShowField(int id)
{
    // Selects the first field tab holding the control. The rating and votes fields also open the
    // rating editor before focus moves.
    for (TMovieFieldTab *tab : m_fieldTabs) {
        if (tab->Control(id)) {
            m_tabs->setCurrentWidget(tab);
            break;
        }
    }
    if (m_rating && (id == fRating || id == fVotes))
        m_rating->ShowEditor();
    if (QWidget *w = Control(id))
        w->setFocus();
}
