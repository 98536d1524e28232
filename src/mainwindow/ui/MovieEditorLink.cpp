/*
 * Connects the main window to the movie editor dialog. install() hands the window two callbacks:
 * one opens the cover picture preview, the other runs the editor to add or edit a movie. The
 * editor window is built on first use and kept, with its drop-down lists, for later runs. Each run
 * loads the movie, or a blank one with an optional proposed title, routes saving through the
 * catalog session and returns the saved id, or 0 when the dialog is cancelled or the movie is
 * gone. The editor's search menu lists web scripts from the settings, runs one on the editor's
 * current fields and lets the user change the chosen list.
 */
#include "mainwindow/ui/MovieEditorLink.h"

#include "catalog/MovieStore.h"
#include "editor/DropDownLists.h"
#include "editor/EntryPages.h"
#include "editor/ScriptSelection.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/LabelNumbering.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/PictureArea.h"
#include "editor/ui/ScriptListPage.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "media/ui/ImagePreview.h"
#include "scripts/ScriptList.h"
#include "scripts/WebScripts.h"
#include "scripts/ui/ScriptRun.h"
#include "settings/AppInfo.h"
#include "settings/FormOptions.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "update/UpdateSettings.h"

#include <QMenu>

namespace mainwindow {

// Keeps references, not copies. The callbacks that install() gives the window capture this, so the
// link must live as long as the window can call them.
MovieEditorLink::MovieEditorLink(TOrvikMainFrm &window, TOrvikMcSettings &settings)
    : m_window(window)
    , m_settings(settings)
{
}

MovieEditorLink::~MovieEditorLink() = default;

void MovieEditorLink::install()
{
    // The card's cover picture opens in the preview.
    m_window.picturePreview = [this](const QString &path, const QString &caption) {
        ShowPicturePreview(&m_window, &m_settings, path, QImage(), caption);
    };
    // The running numbering starts from the settings; each showing writes it
    // back, so a label numbered here is kept even when the program ends
    // abnormally.
    LoadLabelNumbering(*m_settings.Options().General);
    m_window.movieEditor = [this](EditorMode mode, qint64 id) {
        return run(mode, id);
    };
    m_window.updateActions();
}

TMovieInfoFrm *MovieEditorLink::editor()
{
    // Built on the first call only, and later runs reuse the same window. m_lists is owned here
    // and handed to the editor as a raw pointer, so it must stay alive as long as the editor.
    if (!m_editor) {
        m_lists = std::make_unique<editor::TDropDownLists>(m_window.dropFields());
        m_editor = new TMovieInfoFrm(m_lists.get(), &m_window);
        m_editor->SetSettings(&m_settings);
        // The icon set is read once, when the editor is built, and the lambda returns that
        // captured copy each time it is asked.
        m_editor->SetMediaIcons([icons = mediaIcons(AppFolder())] { return icons; });
        // Edited Format or Media lists change the icons of the list rows.
        m_editor->SetMediaListsChanged([this] { m_window.ApplyDisplayOptions(); });
        m_editor->SetSearchMenu([this](QMenu *menu) { fillSearchMenu(menu); });
        m_editor->SetOptionsHandler([this](TMovieInfoFrm::OptionsPage page) {
            // Until setOptionsOpener has supplied an opener, the editor's request to open the
            // options does nothing.
            if (m_options)
                m_options(int(page));
        });
    }
    return m_editor;
}

void MovieEditorLink::fillSearchMenu(QMenu *menu)
{
    // The scripts chosen in the settings; the shipped ones when none are.
    const QString folder = AppFolder();
    scripts::TWebScriptList list =
        scripts::LoadWebScripts(m_settings.Forms().MovieInfo->WebScripts->Element());
    if (list.isEmpty())
        list = scripts::DefaultWebScripts(folder + QStringLiteral("Scripts.ini"),
                                          folder + QStringLiteral("Scripts/"));
    FillSearchMenu(
        menu, list, [this](const QString &path) { runScript(path); }, [this] { configureScripts(); });
}

void MovieEditorLink::configureScripts()
{
    // Every script of the Scripts folder beside the chosen ones; OK keeps
    // the chosen list (at most 20) in the settings.
    const QString folder = AppFolder();
    scripts::TScriptList all(folder + QStringLiteral("Scripts.ini"), folder + QStringLiteral("Scripts/"),
                             QStringLiteral("*.rops"));
    editor::TScriptRows available, chosen;
    for (int i = 0; i < all.Count(); ++i) {
        // Each script becomes one row holding its title, description, full path, site, language
        // and the ids of the fields it excludes.
        const scripts::TScriptInfo *info = all.At(i);
        const std::vector<int> excluded = info->Fields.Excluded.ids();
        available.append({ info->DisplayTitle(), info->Properties.Description, info->FullPath(),
                           info->Properties.Site, info->Properties.Language,
                           QList<int>(excluded.begin(), excluded.end()) });
    }
    TSettingsCustom &stored = *m_settings.Forms().MovieInfo->WebScripts;
    // Chosen rows keep the stored order. A stored path that matches no script found in the Scripts
    // folder is dropped from the list.
    for (const scripts::TWebScript &script : scripts::LoadWebScripts(stored.Element()))
        for (const editor::TScriptRow &row : available)
            if (row.Path == script.Path)
                chosen.append(row);
    TCustomWin window(m_editor, int(editor::EntryPage::ScriptPopupList), Tr("Configure List"));
    window.ScriptList->SetScripts(available, chosen);
    QObject::connect(window.ScriptList, &TScriptListPage::OpenScriptEditor, &window,
                     [this](const QString &path) {
                         if (openScriptEditor)
                             openScriptEditor(path);
                     });
    if (RunDialog(window) != QDialog::Accepted)
        return;
    scripts::TWebScriptList list;
    for (const editor::TScriptRow &row : window.ScriptList->Selection().Chosen())
        list.append({ row.Title, row.Path });
    stored.Reset();
    scripts::SaveWebScripts(stored.Element(), list);
}

void MovieEditorLink::runScript(const QString &path)
{
    // Relies on m_editor, which exists once editor() has built the window whose search menu leads
    // here.
    catalog::CatalogSession &session = m_window.session();
    catalog::TMM &mm = session.dataModule();
    catalog::TMovie movie;
    // Store fills a fresh movie from the editor's current, possibly unsaved, fields, and the
    // script works on that movie.
    m_editor->Store(movie);
    TScriptRunSetup setup;
    const QString folder = AppFolder();
    setup.CataloguePath = folder + QStringLiteral("Scripts.ini");
    setup.Places.ScriptsFolder = folder + QStringLiteral("Scripts/");
    setup.Places.CatalogFile = session.path();
    setup.Places.PicturesFolder = mm.PicturesFolder();
    setup.Places.ThumbnailsFolder = mm.ThumbnailsFolder();
    setup.Proxy = ProxyFromSettings(*m_settings.Options().Connection);
    setup.Catalog = &mm;
    setup.MovieId = m_movie.Field(catalog::fArchiveID).toLongLong();
    const TScriptRunOutcome outcome = RunScriptForEditor(m_editor, path, movie, setup);
    // Only the fields named in outcome.Merged go back into the editor. The picture is replaced
    // only when the script returned one and the editor has a picture area.
    m_editor->ApplyFields(movie, outcome.Merged);
    if (outcome.Picture && m_editor->PictureArea())
        m_editor->PictureArea()->SetImage(outcome.PictureImage);
}

void MovieEditorLink::setOptionsOpener(std::function<void(int page)> opener)
{
    // The page number passed on is the editor's OptionsPage value cast to int.
    m_options = std::move(opener);
}

qint64 MovieEditorLink::run(EditorMode mode, qint64 id)
{
    catalog::CatalogSession &session = m_window.session();
    TMovieInfoFrm *editorWindow = editor();
    TSettingsUsers &users = *m_settings.Options().Users;
    TMovieUserCaptions captions;
    // Users 1 to 5 each add one caption and one enabled flag, in that order.
    for (int n = 1; n <= 5; ++n) {
        captions.Seen << users.UserName(n);
        captions.SeenEnabled << users.UserEnabled(n);
    }
    captions.Lookup1 = users.UserLookup1();
    captions.Lookup2 = users.UserLookup2();
    captions.Text1 = users.UserText1();
    captions.Text2 = users.UserText2();
    editorWindow->ApplyUserCaptions(captions);

    const bool add = mode == EditorMode::Add;
    m_movie.Clear();
    if (add && !proposedTitle.isEmpty())
        m_movie.SetField(catalog::fOriginal_Title, std::exchange(proposedTitle, QString()));
    if (!add && !session.loadMovie(id, m_movie))
        return 0; // deleted meanwhile: nothing to edit
    // Picture and screenshot files go to the catalog's folders; new names
    // carry the number the next movie gets. The screenshot rows are written
    // only when the screenshots changed.
    catalog::TMM &mm = session.dataModule();
    editorWindow->SetPictureFolders(mm.PicturesFolder(), mm.ThumbnailsFolder(), [&mm]() -> qint64 {
        catalog::SqlStatement st =
            mm.Connection().prepare(QStringLiteral("SELECT MAX(ARCHIVEID) FROM ARCHIVE"));
        // The next movie's number is MAX+1, so a highest id of 41 gives 42. An empty table, where
        // MAX is NULL, or a failed step gives 0.
        return st.step() && !st.isNull(0) ? st.int64(0) + 1 : 0;
    });
    // saved is written by reference from the save handler. It stays 0 unless the editor saves
    // during this dialog.
    qint64 saved = 0;
    editorWindow->SetSaveHandler([&session, editorWindow, &saved](catalog::TMovie &movie) {
        catalog::MovieSaveParts parts = catalog::MovieSaveParts::all();
        parts.Thumbs = editorWindow->ThumbnailsChanged();
        saved = session.saveMovie(movie, parts);
    });
    // Files dropped on the main window become the new movie's discs.
    if (add)
        editorWindow->SetDroppedFiles(m_window.droppedFiles());
    editorWindow->Load(m_movie, add ? TMovieInfoFrm::Mode::Add : TMovieInfoFrm::Mode::Edit);
    const bool ok = RunDialog(*editorWindow) == QDialog::Accepted;
    StoreLabelNumbering(*m_settings.Options().General);
    // A cancelled dialog returns 0, whatever value the handler stored in saved.
    return ok ? saved : 0;
}

} // namespace mainwindow
