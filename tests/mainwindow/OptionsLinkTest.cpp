// The options window and the Tools menu reached from the main window: what
// OK changed is in effect at once, tools get the shown movie's values, and
// the tool list is kept with the window's settings.
#include "mainwindow/ui/OptionsLink.h"

#include "SampleAppFixture.h"
#include "catalog/FieldCatalogue.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainActions.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/MovieEditorLink.h"
#include "settings/FormOptions.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/OptionFrm.h"
#include "settings/ui/ToolsMenu.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Each test starts the main window on the sample catalog that the base fixture copied, with the
// movie editor link and then the options link installed before startUp, so the Options action and
// the Tools menu are live when the test body runs.
class OptionsLinkTest : public testsupport::SampleAppTest
{
protected:
    void SetUp() override
    {
        SampleAppTest::SetUp();
        // When the base SetUp fails fatally, for example because the sample catalog is missing,
        // settings is never made, and going on would dereference a null pointer.
        if (HasFatalFailure())
            return;
        window = std::make_unique<TOrvikMainFrm>(*settings, catalogPath);
        editor = std::make_unique<MovieEditorLink>(*window, *settings);
        editor->install();
        // The options link is given the editor link, so the editor must already exist and be
        // installed.
        options = std::make_unique<OptionsLink>(*window, *settings, *editor);
        options->install();
        ASSERT_TRUE(window->startUp());
    }
    void TearDown() override
    {
        // The runner is static, so clearing it keeps this test's lambda from running the options
        // window of a later test.
        TOptionFrm::SetRunner({});
        // The objects are reset in the reverse of the order they were made, so each link goes
        // before the window and editor it was given.
        options.reset();
        editor.reset();
        window.reset();
        SampleAppTest::TearDown();
    }

    std::unique_ptr<TOrvikMainFrm> window;
    std::unique_ptr<MovieEditorLink> editor;
    std::unique_ptr<OptionsLink> options;
};

} // namespace

TEST_F(OptionsLinkTest, OkIsInEffectAtOnce)
{
    window->updateActions();
    ASSERT_TRUE(window->actions().options->isEnabled());
    QHeaderView *header = window->list()->view()->horizontalHeader();
    // Recording the starting mode lets the check below work whatever the sample settings begin
    // with.
    const bool stretched = header->sectionResizeMode(colOriginalTitle) == QHeaderView::Stretch;
    // The runner takes the place of the user: it types into the first user field, flips the title
    // resize box, presses OK and reports Accepted.
    TOptionFrm::SetRunner([](TOptionFrm &frm) {
        frm.eUser[0]->setText(QStringLiteral("Anna"));
        frm.cbResizeTitle->setChecked(!frm.cbResizeTitle->isChecked());
        frm.Ok();
        return int(QDialog::Accepted);
    });
    window->actions().options->trigger();
    // Reading the first user field's placeholder through the main window shows the typed text is
    // already in effect, with no restart.
    EXPECT_EQ(window->currentMovieText(catalog::FieldPlaceholder(catalog::fUser1)), QStringLiteral("Anna"));
    // The title column's stretch mode must now be the opposite of what it was before OK.
    EXPECT_EQ(header->sectionResizeMode(colOriginalTitle) == QHeaderView::Stretch, !stretched);

    // Cancel changes nothing.
    TOptionFrm::SetRunner([](TOptionFrm &frm) {
        frm.eUser[0]->setText(QStringLiteral("Bert"));
        // Returning Rejected without calling Ok must leave "Bert" unapplied, so the field still
        // reads "Anna".
        return int(QDialog::Rejected);
    });
    window->actions().options->trigger();
    EXPECT_EQ(window->currentMovieText(catalog::FieldPlaceholder(catalog::fUser1)), QStringLiteral("Anna"));
}

TEST_F(OptionsLinkTest, ToolsGetTheShownMovieAndTheListIsKept)
{
    MovieListModel *model = window->list()->model();
    window->list()->selectMovie(model->idAt(1));
    EXPECT_EQ(window->currentMovieText(QStringLiteral("$ORIGINAL_TITLE")),
              model->recordAt(1)->ORIGINAL_TITLE);
    EXPECT_EQ(window->currentMovieText(QStringLiteral("$DATABASEPATH")), window->currentCatalogPath());

    // One tool is set whose arguments hold the $ORIGINAL_TITLE placeholder checked above, and
    // Build is called on the new list.
    options->tools()->Tools() = { TTool { QStringLiteral("Search"), QStringLiteral("xdg-open"),
                                          QStringLiteral("\"https://example.org/?q=$ORIGINAL_TITLE\"") } };
    options->tools()->Build();
    // Saving the main settings and then loading the tool list back from the form options shows the
    // list is kept with the window's settings.
    window->SaveMainSettings();
    TRecordList reread;
    LoadToolList(ToolKind::Main, reread, settings->Forms().Main->ToolOptions->Element());
    ASSERT_EQ(reread.size(), 1);
    EXPECT_EQ(reread.first().Title, QStringLiteral("Search"));
}
