// Add and Edit through the movie editor window, driven from the main window:
// the numbering of media labels, the media icons of the Format and Media
// boxes, and screenshots of the tabs.
#include "SampleAppFixture.h"
#include "catalog/AutoNumber.h"
#include "catalog/DataModule.h"
#include "catalog/FieldIds.h"
#include "catalog/SqliteDb.h"
#include "editor/MovieFields.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/ScriptListPage.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainActions.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/MovieEditorLink.h"
#include "settings/AppInfo.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Runs the main window on the sample catalog with a MovieEditorLink installed. Auto numbering is
// on, with ready number 7 and format "DVD-%.4d", so the first label is DVD-0007.
class EditorLinkTest : public testsupport::SampleAppTest
{
protected:
    void SetUp() override
    {
        // AutoNumberState is global and the tests advance it. It is saved before the base SetUp
        // and put back after TearDown, so later tests start from the same number.
        keptState = catalog::AutoNumberState;
        SampleAppTest::SetUp();
        // A failed base SetUp leaves no settings to use, so SetUp stops here.
        if (HasFatalFailure())
            return;
        TSettingsGeneral &general = *settings->Options().General;
        general.SetAutoNumber(true);
        general.SetReadyNumber(7);
        general.SetFormat(QStringLiteral("DVD-%.4d"));
        window = std::make_unique<TOrvikMainFrm>(*settings, catalogPath);
        // The link is installed before startUp, so Add and Edit open the movie editor through it.
        link = std::make_unique<MovieEditorLink>(*window, *settings);
        link->install();
        ASSERT_TRUE(window->startUp());
        window->updateActions();
    }
    void TearDown() override
    {
        // The link holds the window, so it is destroyed first.
        link.reset();
        window.reset();
        SampleAppTest::TearDown();
        catalog::AutoNumberState = keptState;
        MessageBox::setNonInteractive(false);
    }

    // Runs Add or Edit; `inEditor` sees the shown editor and answers it.
    bool runEditor(QAction *action, std::function<bool(TMovieInfoFrm &)> inEditor)
    {
        bool ran = false;
        // The runner receives the modal dialog that the action opens. inEditor returning true
        // presses OK, and false leaves the editor without OK, which the tests count as Cancel. ran
        // shows whether the editor was shown at all.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *editorWindow = qobject_cast<TMovieInfoFrm *>(&dialog);
            // ASSERT_NE inside the lambda only returns from the lambda, so the check on ran
            // afterwards is still needed.
            ASSERT_NE(editorWindow, nullptr);
            ran = true;
            if (inEditor(*editorWindow))
                editorWindow->Ok();
        });
        action->trigger();
        return ran;
    }
    static QString label(TMovieInfoFrm &frm)
    {
        return qobject_cast<QLineEdit *>(frm.Control(catalog::fMedia_Label))->text();
    }
    int readyInSettings() const { return settings->Options().General->ReadyNumber(); }

    std::unique_ptr<TOrvikMainFrm> window;
    std::unique_ptr<MovieEditorLink> link;
    catalog::TAutoNumberState keptState;
};

TEST_F(EditorLinkTest, AddNumbersTheLabelAndOkAdvancesTheReadyNumber)
{
    MovieListModel *model = window->list()->model();
    const int before = model->totalCount();
    QString shown;
    // The editor is cancelled: the label shows DVD-0007, but neither the settings nor the global
    // ready number move, and no row is added.
    ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
        shown = label(frm);
        return false;
    }));
    EXPECT_EQ(shown, QStringLiteral("DVD-0007"));
    EXPECT_EQ(readyInSettings(), 7) << "Cancel leaves the number";
    EXPECT_EQ(catalog::AutoNumberState.ReadyNumber, 7);
    EXPECT_EQ(model->totalCount(), before);

    // OK stores the movie, and both the settings and the global number advance from 7 to 8.
    ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
        shown = label(frm);
        qobject_cast<QComboBox *>(frm.Control(catalog::fOriginal_Title))
            ->setEditText(QStringLiteral("Numbered"));
        return true;
    }));
    EXPECT_EQ(shown, QStringLiteral("DVD-0007"));
    EXPECT_EQ(readyInSettings(), 8);
    EXPECT_EQ(catalog::AutoNumberState.ReadyNumber, 8);
    EXPECT_EQ(model->totalCount(), before + 1);
    bool stored = false;
    // Looks for the new row by its title and checks that it kept the label shown in the editor.
    for (int row = 0; row < model->visibleCount(); ++row) {
        const auto *rec = model->recordAt(row);
        if (rec->ORIGINAL_TITLE == QStringLiteral("Numbered"))
            stored = rec->MEDIA_LABEL == QStringLiteral("DVD-0007");
    }
    EXPECT_TRUE(stored) << "the new movie keeps its label";

    // Held: the next movie gets the same label and the number stays.
    link->editor()->ToggleHold();
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
            shown = label(frm);
            return true;
        }));
        EXPECT_EQ(shown, QStringLiteral("DVD-0008"));
        EXPECT_EQ(readyInSettings(), 8);
        EXPECT_EQ(catalog::AutoNumberState.ReadyNumber, 8);
    }
    link->editor()->ToggleHold();
    EXPECT_EQ(model->totalCount(), before + 3);
}

// A new movie the catalog refuses to store is reported and leaves no row
// behind: neither in the list nor as a half-made row of the catalog.
TEST_F(EditorLinkTest, AddWhoseSaveFailsLeavesNoRow)
{
    MovieListModel *model = window->list()->model();
    const int before = model->totalCount();
    // The trigger aborts every insert with "catalog is full". The editor's OK must report that
    // text, drop the half-made row and leave the number at 7.
    window->dataModule().Connection().executeNative(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON ARCHIVE BEGIN SELECT RAISE(ABORT, 'catalog is full'); END"));
    MessageBox::clearShownTexts();
    ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
        qobject_cast<QComboBox *>(frm.Control(catalog::fOriginal_Title))
            ->setEditText(QStringLiteral("Refused"));
        return true;
    }));
    EXPECT_TRUE(MessageBox::shownTexts().join(QLatin1Char('\n')).contains(QStringLiteral("catalog is full")))
        << MessageBox::shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(model->totalCount(), before) << "no phantom row in the list";
    EXPECT_NE(window->dataModule().QArchive.GetState(), catalog::TDataSet::State::Insert)
        << "the unsaved row is given up";
    EXPECT_EQ(catalog::AutoNumberState.ReadyNumber, 7) << "nothing stored, nothing numbered";

    // Once the trigger is gone, the next add stores the movie and the ready number advances to 8.
    window->dataModule().Connection().executeNative(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
        qobject_cast<QComboBox *>(frm.Control(catalog::fOriginal_Title))
            ->setEditText(QStringLiteral("Stored"));
        return true;
    }));
    EXPECT_EQ(model->totalCount(), before + 1);
    EXPECT_EQ(readyInSettings(), 8);
}

TEST_F(EditorLinkTest, FormatAndMediaBoxesShowTheMainWindowsMediaIcons)
{
    int withIcon = 0, items = 0;
    ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
        for (int id : { catalog::fMedia_format, catalog::fMedia }) {
            auto *box = qobject_cast<QComboBox *>(frm.Control(id));
            // Items are counted from index 2 on, and each of them must have an icon.
            for (int i = 2; i < box->count(); ++i, ++items)
                withIcon += box->itemIcon(i).isNull() ? 0 : 1;
        }
        return false;
    }));
    ASSERT_GT(items, 0) << "the shipped drop-down values fill both boxes";
    EXPECT_EQ(withIcon, items) << "every shipped value has its media picture";
}

// With ORVIK_SCREENSHOT_DIR set, the editor on the first sample movie is
// photographed tab by tab (movie-editor-<n>.png).
// A language chosen in the Language menu reaches the movie editor that is
// kept open for the run (tabs, captions, buttons, title), the menu marks it,
// and English comes back the same way.
TEST_F(EditorLinkTest, LanguageMenuRetranslatesTheEditorAndMarksTheLanguage)
{
    // The locale folder and the language are saved here and put back at the end, since the menu
    // switches the language for the whole program.
    const QString keptFolder = Translation::localeFolder();
    const QString keptLanguage = Translation::language();
    Translation::setLocaleFolder(testsupport::binPath(QStringLiteral("locale")));
    Translation::setLanguage(QStringLiteral("en"));
    TMovieInfoFrm *editorWindow = link->editor();
    // Finds the menu item by the language's display name and triggers it, just as a click would.
    auto choose = [&](const QString &code) {
        QMenu *menu = window->actions().languageMenu;
        QAction *item = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == Translation::languageName(code))
                item = a;
        ASSERT_NE(item, nullptr) << code.toStdString();
        item->trigger();
    };
    // The chosen language is marked both as checked and in bold, and only items that are both
    // count.
    auto checkedLanguage = [&] {
        QString checked;
        for (QAction *a : window->actions().languageMenu->actions())
            if (a->isChecked() && a->font().bold())
                checked += a->text();
        return checked;
    };
    // Finds a field's caption as the label whose buddy is that field's control.
    auto captionOf = [&](int id) {
        QWidget *control = editorWindow->Control(id);
        for (QLabel *l : editorWindow->findChildren<QLabel *>())
            if (l->buddy() == control)
                return l->text();
        return QString();
    };
    ASSERT_EQ(editorWindow->Tabs()->tabText(0), QStringLiteral("Movie Info"));
    ASSERT_EQ(captionOf(catalog::fOriginal_Title), QStringLiteral("Movie Title"));

    choose(QStringLiteral("de"));
    EXPECT_EQ(Translation::language(), QStringLiteral("de"));
    EXPECT_EQ(checkedLanguage(), Translation::languageName(QStringLiteral("de")));
    EXPECT_EQ(editorWindow->Tabs()->tabText(0), QStringLiteral("Filminfo"));
    EXPECT_EQ(editorWindow->Tabs()->tabText(int(editor::MovieTab::Cast)), Tr("Cast"));
    // The translated text differs from the English one, which shows that the German catalogue was
    // actually loaded.
    EXPECT_NE(Tr("Cast"), QStringLiteral("Cast"));
    EXPECT_EQ(captionOf(catalog::fOriginal_Title), QStringLiteral("Filmtitel"));
    EXPECT_EQ(editorWindow->findChild<QPushButton *>(QStringLiteral("btn_Cancel"))->text(), Tr("Cancel"));
    EXPECT_NE(Tr("Cancel"), QStringLiteral("Cancel"));
    // Every tab caption has its German text.
    for (int i = 0; i < editorWindow->Tabs()->count(); ++i)
        EXPECT_EQ(editorWindow->Tabs()->tabText(i), Tr(editor::MovieTabs().at(i).Caption)) << i;

    choose(QStringLiteral("en"));
    EXPECT_EQ(checkedLanguage(), Translation::languageName(QStringLiteral("en")));
    EXPECT_EQ(editorWindow->Tabs()->tabText(0), QStringLiteral("Movie Info"));
    EXPECT_EQ(captionOf(catalog::fOriginal_Title), QStringLiteral("Movie Title"));

    Translation::setLocaleFolder(keptFolder);
    Translation::setLanguage(keptLanguage);
}

TEST_F(EditorLinkTest, ScreenshotsOfEveryTab)
{
    // Runs only when the screenshot folder is set, and is skipped otherwise.
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    window->show();
    // Selects the first movie so that Edit has one to open.
    window->list()->selectMovie(window->list()->model()->idAt(0));
    testsupport::settle(200);
    QStringList written;
    ASSERT_TRUE(runEditor(window->actions().edit, [&](TMovieInfoFrm &frm) {
        for (int tab = 0; tab < frm.Tabs()->count(); ++tab) {
            frm.Tabs()->setCurrentIndex(tab);
            testsupport::settle(250);
            const QString file = QStringLiteral("%1/movie-editor-%2.png").arg(folder).arg(tab);
            if (frm.grab().save(file))
                written << file;
        }
        return false;
    }));
    // Every tab must be saved, giving one file per tab.
    EXPECT_EQ(written.size(), editor::kMovieTabCount);
}

// Screenshots for the documentation (ORVIK_SCREENSHOT_DIR): the editor in
// German after a language switch, the main window brought back from
// minimised by a second start, and after its card panel was shown again.
TEST_F(EditorLinkTest, ScreenshotsOfLanguageAndLayout)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    const QString keptFolder = Translation::localeFolder();
    const QString keptLanguage = Translation::language();
    Translation::setLocaleFolder(testsupport::binPath(QStringLiteral("locale")));
    Translation::setLanguage(QStringLiteral("en")); // the Language menu lists the catalogues of that folder
    window->resize(1100, 700);
    window->show();
    window->list()->selectMovie(window->list()->model()->idAt(0));
    testsupport::settle(300);
    // Here the language is picked by the code in the action's data, not by its display name.
    for (QAction *a : window->actions().languageMenu->actions())
        if (a->data().toString() == QStringLiteral("de"))
            a->trigger();
    testsupport::settle(300);
    ASSERT_TRUE(runEditor(window->actions().edit, [&](TMovieInfoFrm &frm) {
        testsupport::settle(300);
        frm.grab().save(folder + QStringLiteral("/movie-editor-de.png"));
        return false;
    }));
    for (QAction *a : window->actions().languageMenu->actions())
        if (a->data().toString() == QStringLiteral("en"))
            a->trigger();

    // Maximised, then minimised: receiveHandoff with an empty path must bring the window back
    // maximised.
    window->showMaximized();
    testsupport::settle(500);
    window->showMinimized();
    testsupport::settle(500);
    window->receiveHandoff(QString());
    testsupport::settle(800);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    window->grab().save(folder + QStringLiteral("/main-window-restored.png"));

    // setChecked does not emit triggered, so the signal is emitted by hand after each change to
    // hide the card panel and then show it again.
    window->actions().viewCard->setChecked(false);
    window->actions().viewCard->triggered(false);
    testsupport::settle(300);
    window->actions().viewCard->setChecked(true);
    window->actions().viewCard->triggered(true);
    testsupport::settle(800);
    window->grab().save(folder + QStringLiteral("/main-window-card-shown-again.png"));

    Translation::setLocaleFolder(keptFolder);
    Translation::setLanguage(keptLanguage);
}

} // namespace

// The editor's search menu offers the shipped information scripts (none are
// chosen yet), and what a script's results window merged reaches the controls.
TEST_F(EditorLinkTest, SearchMenuOffersTheScriptsAndResultsReachTheControls)
{
    // The shipped scripts are copied into the app folder so that the search menu can list them.
    testsupport::copyTree(testsupport::binPath(QStringLiteral("Scripts")),
                          appFolder + QStringLiteral("Scripts"));
    ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
        auto *search = frm.findChild<QToolButton *>(QStringLiteral("btn_Search"));
        EXPECT_NE(search, nullptr);
        if (!search)
            return false;
        EXPECT_TRUE(search->isEnabled());
        // aboutToShow fills the menu without opening it on screen.
        Q_EMIT search->menu()->aboutToShow();
        QStringList titles;
        for (QAction *a : search->menu()->actions())
            titles << a->text();
        EXPECT_TRUE(titles.join(u'|').contains(QStringLiteral("Wikidata")))
            << titles.join(u'|').toStdString();

        catalog::TMovie merged;
        merged.SetField(catalog::fDirector, QStringLiteral("Jean Vigo"));
        merged.SetField(catalog::fCast, QStringLiteral("Dita Parlo (Juliette)"));
        // Only the listed fields are taken from the merged movie. Store then writes the controls
        // back into a movie, which shows that the values reached the controls.
        frm.ApplyFields(merged, { catalog::fDirector, catalog::fCast });
        EXPECT_EQ(frm.Values().value(catalog::fDirector), QStringLiteral("Jean Vigo"));
        catalog::TMovie stored;
        frm.Store(stored);
        EXPECT_EQ(stored.Field(catalog::fCast), QStringLiteral("Dita Parlo (Juliette)"));
        return false;
    }));
}

// "Configure List": the chosen scripts are kept and the menu offers them.
TEST_F(EditorLinkTest, ConfigureListKeepsTheChosenScripts)
{
    testsupport::copyTree(testsupport::binPath(QStringLiteral("Scripts")),
                          appFolder + QStringLiteral("Scripts"));
    QStringList offered;
    ASSERT_TRUE(runEditor(window->actions().add, [&](TMovieInfoFrm &frm) {
        auto *search = frm.findChild<QToolButton *>(QStringLiteral("btn_Search"));
        EXPECT_NE(search, nullptr);
        if (!search)
            return false;
        Q_EMIT search->menu()->aboutToShow();
        // Configure List is the last entry of the menu.
        QAction *configure = search->menu()->actions().last();
        EXPECT_EQ(configure->text(), QStringLiteral("Configure List"));
        {
            // The nested window: choose the first available script only.
            SetDialogRunner([](QDialog &dialog) {
                auto *win = qobject_cast<TCustomWin *>(&dialog);
                ASSERT_NE(win, nullptr);
                ASSERT_GT(win->ScriptList->ListViewA->topLevelItemCount(), 0);
                win->ScriptList->ListViewA->setCurrentItem(win->ScriptList->ListViewA->topLevelItem(0));
                win->ScriptList->bAdd->click();
                win->accept();
            });
            configure->trigger();
        }
        Q_EMIT search->menu()->aboutToShow();
        for (QAction *a : search->menu()->actions())
            if (!a->isSeparator())
                offered << a->text();
        return false;
    }));
    // Separators are skipped, which leaves the chosen script and Configure List.
    ASSERT_EQ(offered.size(), 2) << offered.join(u'|').toStdString();
    EXPECT_EQ(offered.last(), QStringLiteral("Configure List"));
}

// The drive scan's Run adds a movie through the editor with the scanned
// title; OK gives the new movie's id, Cancel none.
TEST_F(EditorLinkTest, AddWithFilesStartsFromTheScannedTitle)
{
    QString shown;
    // The proposed title fills the new movie's title.
    link->proposedTitle = QStringLiteral("Scanned Title");
    qint64 added = 0;
    {
        // Each runner sits in its own block, so the first runner is gone before the second one
        // answers.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *frm = qobject_cast<TMovieInfoFrm *>(&dialog);
            ASSERT_NE(frm, nullptr);
            shown = frm->Values().value(catalog::fOriginal_Title);
            frm->Ok();
        });
        added = window->addMovieWithFiles({});
    }
    EXPECT_EQ(shown, QStringLiteral("Scanned Title"));
    // OK gives the new movie's id, which is also selected in the list.
    EXPECT_GT(added, 0);
    EXPECT_EQ(window->list()->selectedId(), added);
    // The proposed title is cleared after it has been used.
    EXPECT_TRUE(link->proposedTitle.isEmpty()) << "used once";
    {
        // The runner does nothing, so OK is never pressed and the call returns 0.
        ScopedDialogRunner runner([](QDialog &) {});
        EXPECT_EQ(window->addMovieWithFiles({}), 0) << "cancelled";
    }
}
