#include "mainwindow/ui/MovieEditorLink.h"

#include "catalog/MovieStore.h"
#include "editor/DropDownLists.h"
#include "editor/ui/LabelNumbering.h"
#include "editor/ui/MovieInfoFrm.h"
#include "mainwindow/ui/IconStrips.h"
#include "mainwindow/ui/MainWindow.h"
#include "settings/AppInfo.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"

namespace mainwindow {

MovieEditorLink::MovieEditorLink(TOrvikMainFrm &window, TOrvikMcSettings &settings)
    : m_window(window)
    , m_settings(settings)
{
}

MovieEditorLink::~MovieEditorLink() = default;

void MovieEditorLink::install()
{
    // The running numbering starts from the settings; each showing writes it
    // back, so a label numbered here is kept even when the program ends
    // abnormally.
    LoadLabelNumbering(*m_settings.Options().General);
    m_window.movieEditor = [this](int mode) {
        return run(mode);
    };
    m_window.updateActions();
}

TMovieInfoFrm *MovieEditorLink::editor()
{
    if (!m_editor) {
        m_lists = std::make_unique<editor::TDropDownLists>(m_window.dropFields());
        m_editor = new TMovieInfoFrm(m_lists.get(), &m_window);
        m_editor->SetSettings(&m_settings);
        m_editor->SetMediaIcons([icons = mediaIcons(AppFolder())] { return icons; });
        // Edited Format or Media lists change the icons of the list rows.
        m_editor->SetMediaListsChanged([this] { m_window.ApplyDisplayOptions(); });
    }
    return m_editor;
}

bool MovieEditorLink::run(int mode)
{
    catalog::TMM &mm = m_window.dataModule();
    TMovieInfoFrm *editorWindow = editor();
    TSettingsUsers &users = *m_settings.Options().Users;
    TMovieUserCaptions captions;
    for (int n = 1; n <= 5; ++n) {
        captions.Seen << users.UserName(n);
        captions.SeenEnabled << users.UserEnabled(n);
    }
    captions.Lookup1 = users.UserLookup1();
    captions.Lookup2 = users.UserLookup2();
    captions.Text1 = users.UserText1();
    captions.Text2 = users.UserText2();
    editorWindow->ApplyUserCaptions(captions);

    const bool add = mode == 0;
    if (add) {
        mm.QArchive.Append();
        m_movie.Clear();
    } else {
        catalog::LoadMovieFromArchive(mm, m_movie);
    }
    // Discs and screenshots are not edited yet: their rows stay as they are.
    catalog::MovieSaveParts parts = catalog::MovieSaveParts::all();
    parts.Thumbs = false;
    editorWindow->SetSaveHandler(
        [&mm, parts](catalog::TMovie &movie) { catalog::SaveMovie(mm, movie, parts); });
    // Files dropped on the main window become the new movie's discs.
    if (add)
        editorWindow->SetDroppedFiles(m_window.droppedFiles());
    editorWindow->Load(m_movie, add ? TMovieInfoFrm::Mode::Add : TMovieInfoFrm::Mode::Edit);
    bool ok = editorWindow->exec() == QDialog::Accepted;
    if (add && mm.QArchive.GetState() == catalog::TDataSet::State::Insert) {
        // Cancelled, or OK whose save failed (the editor has reported it):
        // the new row was never stored, so there is nothing to show.
        mm.QArchive.Cancel();
        ok = false;
    }
    StoreLabelNumbering(*m_settings.Options().General);
    return ok;
}

} // namespace mainwindow
