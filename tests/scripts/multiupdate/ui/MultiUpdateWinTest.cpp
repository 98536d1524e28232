// The multi update and top-250 windows (offscreen) over the walk fixture's
// six-movie catalog and loopback server, and their screenshots.
#include "scripts/multiupdate/ui/MultiUpdateWin.h"

#include "../MultiUpdateFixture.h"
#include "catalog/FieldIds.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"
#include "scripts/multiupdate/ui/MultiUpdateCommands.h"
#include "scripts/multiupdate/ui/Top250Win.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace scripts;
using namespace scripts::ui;
using namespace multiupdatetest;
using testsupport::Reply;

namespace {

// Runs the event loop for at least ms milliseconds, up to 20 ms per pass, so timers and the work
// of showing a window run in offscreen tests.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Adds a settings file, an application folder and a fake movie list to the walk fixture.
// collectIds returns the first id for Selected, the checked list for Checked, and every id
// otherwise, and counts each call in collected. checkMovies and selectMovie record what the
// windows ask for.
class WindowTest : public WalkFixture
{
protected:
    void SetUp() override
    {
        WalkFixture::SetUp();
        appSettings = std::make_unique<TOrvikMcSettings>(dir.file("Orvik.xml"), dir.path() + u'/');
        setup.AppFolder = dir.path() + u'/';
        links.collectIds = [this](catalog::MovieChoice choice) {
            ++collected;
            if (choice == catalog::MovieChoice::Selected)
                return QList<qint64> { ids[0] };
            if (choice == catalog::MovieChoice::Checked)
                return checked;
            return ids;
        };
        links.countRows = [this] {
            return catalog::ListRowCounts { int(ids.size()), 1, int(checked.size()), int(ids.size()) };
        };
        links.checkMovies = [this](const QList<qint64> &list) {
            checked = list;
        };
        links.selectMovie = [this](qint64 id) {
            selected = id;
        };
        // Message boxes then answer with the value from setNextAnswer and record their texts in
        // shownTexts, so questions and errors can be checked without a user.
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
    }
    void TearDown() override
    {
        // Interactive mode is restored so later tests do not inherit recorded answers.
        MessageBox::setNonInteractive(false);
        WalkFixture::TearDown();
    }
    std::unique_ptr<TMultiUpdateWin> multiUpdate()
    {
        // The window gets a one-entry script list that points at the fixture's script.
        auto win = std::make_unique<TMultiUpdateWin>(nullptr, session, *appSettings, setup,
                                                     TWebScriptList { { "Walk", info->FullPath() } }, links);
        // Copies the fixture's address rewriter so the window's own host sends its requests to the
        // loopback server.
        win->Walk().Host().AddressRewriter = walk->Host().AddressRewriter;
        DownloadLimits limits;
        limits.idleMs = 3000;
        limits.totalMs = 8000;
        // The idle and total limits bound how long a request that never answers can hold a test.
        win->Walk().Host().SetLimits(limits);
        return win;
    }

    std::unique_ptr<TOrvikMcSettings> appSettings;
    TScriptSetup setup;
    TMovieListLinks links;
    QList<qint64> checked;
    qint64 selected = 0;
    int collected = 0;
};

TEST_F(WindowTest, UpdateRunsOverTheIncludedMoviesAndReportsWhatWasNotUpdated)
{
    page("Alpha", "7=Director A\n");
    page("Gamma", "raise=Boom\n");
    appSettings->Folders().SetPath(FolderId::CurrentMultiUpdate, info->FullPath());
    auto win = multiUpdate();
    EXPECT_EQ(win->cbScripts->count(), 1);
    EXPECT_EQ(win->lbCount->text(), "Ready");
    // The include choice starts at Selected, which the fake list maps to the first id only.
    EXPECT_EQ(win->Included(), QList<qint64> { ids[0] }); // starts at "Selected"
    EXPECT_TRUE(win->rbWebsite->isChecked());
    EXPECT_TRUE(win->btnUpdate->isEnabled());

    win->Include->rbAll->click();
    EXPECT_EQ(win->Included(), ids);
    // "No" to the question runs nothing.
    MessageBox::setNextAnswer(QMessageBox::No);
    win->Update();
    EXPECT_TRUE(requests.isEmpty());
    // Answering No sends no request, and the question carries the included count, 6.
    EXPECT_EQ(MessageBox::shownTexts().value(0), "Are you sure you want to update ( 6 ) records ?");

    MessageBox::setNextAnswer(QMessageBox::Yes);
    win->Update();
    EXPECT_EQ(requests.size(), 6);
    // Only Alpha's page gives a field value, so one of six movies counts as updated. The other
    // five, including the failed one, go to the not-updated link.
    EXPECT_EQ(win->lbCount->text(), "Updated 1 / 6");
    EXPECT_EQ(win->lbStatus->text(), "Completed");
    EXPECT_EQ(win->pbProgress->value(), 6);
    EXPECT_EQ(win->lvMovies->topLevelItemCount(), 6);
    // The third row's page raises, so that row shows Failed with the raised text.
    EXPECT_EQ(win->lvMovies->topLevelItem(2)->text(1), "Failed");
    EXPECT_TRUE(win->lvMovies->topLevelItem(2)->text(2).contains("Boom"));
    EXPECT_FALSE(win->lnNotUpdated->isHidden());
    EXPECT_TRUE(win->lnNotUpdated->text().contains("Checked not has been updated (5)"));
    EXPECT_EQ(stored(ids[0], catalog::fDirector), "Director A");
    EXPECT_TRUE(win->btnUpdate->isEnabled());

    // The link checks exactly the movies not updated.
    win->Include->rbChecked->click();
    // Emitting linkActivated stands in for a click. The link checks the five movies not updated,
    // and because Checked is the include choice, Included follows.
    Q_EMIT win->lnNotUpdated->linkActivated("#");
    EXPECT_EQ(checked, ids.mid(1));
    EXPECT_EQ(win->Included(), ids.mid(1));

    win->close();
    // Closing the window stores the script path as the current multi-update folder.
    EXPECT_EQ(appSettings->Folders().Path(FolderId::CurrentMultiUpdate), info->FullPath());
}

TEST_F(WindowTest, ModifiableFieldsFollowTheScriptAndTheirTicksLimitTheWrite)
{
    page("Alpha", "7=Director A\n11=Drama\n");
    auto win = multiUpdate();
    // The field list comes from the script, 24 fields here, and starts with all of them ticked.
    EXPECT_EQ(win->lbFields->count(), 24);
    EXPECT_EQ(win->TickedFields().count(), 24);
    win->CheckAllFields(false);
    EXPECT_EQ(win->TickedFields().count(), 0);
    // An unticked field is drawn in green, (0, 128, 0).
    EXPECT_EQ(win->lbFields->item(0)->foreground().color(), QColor(0, 128, 0)); // unticked: green
    for (int row = 0; row < win->lbFields->count(); ++row)
        if (win->lbFields->item(row)->data(Qt::UserRole).toInt() == catalog::fGenre)
            win->lbFields->item(row)->setCheckState(Qt::Checked);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    win->Update();
    EXPECT_EQ(stored(ids[0], catalog::fGenre), "Drama");
    // Only the ticked genre is written. The director on the same page stays empty.
    EXPECT_EQ(stored(ids[0], catalog::fDirector), "");
}

TEST_F(WindowTest, CancelDuringARequestEndsTheWalkAndTheNextUpdateRuns)
{
    Reply hang;
    // A hanging reply never answers, so Beta's request is still open when Cancel is clicked.
    hang.hang = true;
    pages.insert("Beta", hang);
    page("Alpha", "7=Director A\n");
    auto win = multiUpdate();
    win->Include->rbAll->click();
    win->show();
    onRequest = [&](const QString &title) {
        if (title == "Beta")
            QTimer::singleShot(50, win.get(), [&] {
                EXPECT_TRUE(win->btnCancel->isEnabled());
                EXPECT_FALSE(win->btnUpdate->isEnabled());
                win->btnCancel->click();
            });
    };
    MessageBox::setNextAnswer(QMessageBox::Yes);
    win->Update();
    EXPECT_EQ(win->lbStatus->text(), "Canceled");
    // Alpha and Beta are the only rows listed before the cancel.
    EXPECT_EQ(win->lvMovies->topLevelItemCount(), 2);
    EXPECT_TRUE(win->isVisible()); // Cancel stopped the walk, not the window

    // The hook is cleared and Beta's page removed, so the second run neither hangs nor cancels
    // itself, and all six movies complete.
    onRequest = {};
    pages.remove("Beta");
    MessageBox::setNextAnswer(QMessageBox::Yes);
    win->Update();
    EXPECT_EQ(win->lvMovies->topLevelItemCount(), 6);
    EXPECT_EQ(win->lbStatus->text(), "Completed");
}

TEST_F(WindowTest, ACompileErrorGivesOneMessage)
{
    // The call is left unclosed, so the script does not compile.
    writeScript("(*\n[Infos]\n*)\nbegin\n  oops(\nend.\n");
    auto win = multiUpdate();
    win->Include->rbAll->click();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    win->Update();
    // The compile error is shown once for the whole run rather than once per movie, and no request
    // is made.
    EXPECT_EQ(MessageBox::shownTexts().size(), 2); // the question and one error
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(win->lvMovies->topLevelItemCount(), 0);
}

TEST_F(WindowTest, CommandsAreEnabledByTheirRules)
{
    mainwindow::CommandRegistry commands;
    QAction multi, top;
    MultiUpdateCommands::install(commands, &multi, &top, session, *appSettings, nullptr, setup.AppFolder,
                                 links);
    // Only the second flag changes between the two calls. With it false the multi-update action is
    // disabled, and the top-250 action is enabled either way.
    commands.updateEnabled({ true, false, 1, {} });
    EXPECT_FALSE(multi.isEnabled());
    EXPECT_TRUE(top.isEnabled());
    commands.updateEnabled({ true, true, 1, {} });
    EXPECT_TRUE(multi.isEnabled());
    int shown = 0;
    // The runner's callback receives each dialog the command would show. Triggering the action
    // must give exactly one TMultiUpdateWin.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        ++shown;
        EXPECT_TRUE(dynamic_cast<TMultiUpdateWin *>(&dialog) != nullptr);
    });
    multi.trigger();
    EXPECT_EQ(shown, 1);
}

class Top250WinTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The chart script and its include are placed in the Scripts folder, and the site setting
        // points at the loopback server, so Update reads the chart from a local route.
        const QString scripts = dir.path() + "/Scripts/";
        QFile::copy(testsupport::sourcePath("resources/app/Scripts/ImdbTop250.rops"),
                    scripts + "ImdbTop250.rops");
        QFile::copy(testsupport::sourcePath("resources/app/Scripts/OrvikJson.inc"),
                    scripts + "OrvikJson.inc");
        appSettings->Forms().MovieInfo->SetImdbSite(server.url("").toString());
    }
    std::unique_ptr<TTop250Win> top250()
    {
        auto win = std::make_unique<TTop250Win>(nullptr, session, *appSettings, setup, links);
        // Records the addresses the window would open, so no browser is started.
        win->openAddress = [this](const QString &address) {
            opened << address;
        };
        return win;
    }
    // Writes the list file in the Scripts folder, where the window reads it.
    void writeList(const QByteArray &content) { dir.write("Scripts/Imdb250List.txt", content); }
    QStringList opened;
};

TEST_F(Top250WinTest, TheListShowsWhatTheCatalogHolds)
{
    writeList("1\t9.3\tAlpha (1994)\t100\thttps://www.imdb.com/title/tt1/\n"
              "2\t9.2\tUnknown\t90\tjavascript:alert(1)\n"
              "3\t9.1\n"
              "4\t9.0\tzeta\t80\thttps://www.imdb.com/title/tt4/\n");
    auto win = top250();
    // Before the window is shown no list has been read. The status shows 0 and an empty date
    // because no update has been stored.
    EXPECT_EQ(win->lbStatus->text(),
              " Your list found (0 / 250) in IMDB Top 250 films   >   Last Update :  ");
    win->show();
    settle(50); // the list is read once the window shows
    ASSERT_EQ(win->LW->topLevelItemCount(), 4);
    // "Alpha (1994)" matches ids[0] once the year is stripped, and "zeta" matches ids[5] ignoring
    // case, giving two found rows.
    EXPECT_EQ(win->FoundCount(), 2);
    EXPECT_TRUE(win->lbStatus->text().contains("(2 / 250)"));
    EXPECT_EQ(win->RowMovie(0), ids[0]);
    EXPECT_EQ(win->RowMovie(3), ids[5]);
    // Found rows get a blue background with white text. The two-column row is grey, and the
    // unmatched row has no brush.
    EXPECT_EQ(win->LW->topLevelItem(0)->background(2).color(), QColor(0, 128, 255));
    EXPECT_EQ(win->LW->topLevelItem(0)->foreground(2).color(), QColor(Qt::white));
    EXPECT_EQ(win->LW->topLevelItem(2)->background(2).color(), QColor(240, 240, 240));
    EXPECT_EQ(win->LW->topLevelItem(1)->background(2).style(), Qt::NoBrush);

    // The link: the chart without a selection, a row's address when it is a web address.
    EXPECT_EQ(win->ShownAddress(), win->ChartAddress());
    // With no selection the chart is shown and Go to website is disabled. Selecting a row enables
    // it. A row whose address is not http or https still shows the chart, and a row with no movie
    // leaves Go to my list disabled.
    EXPECT_FALSE(win->aGotoWebsite->isEnabled());
    win->LW->setCurrentItem(win->LW->topLevelItem(1));
    EXPECT_EQ(win->ShownAddress(), win->ChartAddress());
    EXPECT_TRUE(win->aGotoWebsite->isEnabled());
    EXPECT_FALSE(win->aGotoMyList->isEnabled());
    win->LW->setCurrentItem(win->LW->topLevelItem(0));
    EXPECT_EQ(win->ShownAddress(), "https://www.imdb.com/title/tt1/");
    EXPECT_TRUE(win->lnAddress->text().contains("tt1"));
    win->aGotoWebsite->trigger();
    EXPECT_EQ(opened, QStringList { "https://www.imdb.com/title/tt1/" });
    // The column width is changed before the dialog is accepted, so the next window can be checked
    // for the stored layout.
    win->LW->header()->resizeSection(2, 222);
    win->aGotoMyList->trigger();
    EXPECT_EQ(selected, ids[0]);
    EXPECT_EQ(win->result(), QDialog::Accepted);

    // The columns come back.
    auto again = top250();
    EXPECT_EQ(again->LW->header()->sectionSize(2), 222);
    // The new window restores the stored width, and column 4 is hidden.
    EXPECT_TRUE(again->LW->header()->isSectionHidden(4));
}

TEST_F(Top250WinTest, UpdateReadsTheChartOrSaysWhyNot)
{
    auto win = top250();
    // A page without a list: the script says so, nothing changes.
    server.route("/chart/top",
                 Reply(200, "OK",
                       testsupport::readAll(testsupport::sourcePath(
                           "tests/scripts/multiupdate/data/imdb-chart-nolist.html"))));
    win->Update();
    // A page with no list leaves the rows empty, stores no update date, and shows the script's
    // message.
    EXPECT_EQ(win->LW->topLevelItemCount(), 0);
    EXPECT_EQ(appSettings->LastValues().Top250LastUpdate(), "");
    EXPECT_FALSE(MessageBox::shownTexts().isEmpty());

    server.route("/chart/top",
                 Reply(200, "OK",
                       testsupport::readAll(
                           testsupport::sourcePath("tests/scripts/multiupdate/data/imdb-chart-top.html"))));
    add("The Godfather");
    win->Update();
    EXPECT_EQ(win->LW->topLevelItemCount(), 6);
    // The full page gives six rows. One catalog movie matches, and the update date is stored.
    EXPECT_EQ(win->FoundCount(), 1);
    EXPECT_FALSE(appSettings->LastValues().Top250LastUpdate().isEmpty());
    EXPECT_TRUE(win->btnUpdate->isEnabled());

    // A missing script: one error naming it, the rows stay.
    MessageBox::clearShownTexts();
    QFile::remove(dir.path() + "/Scripts/ImdbTop250.rops");
    win->Update();
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts()[0].startsWith("Filename not found!!"));
    // A missing script gives one error naming it, and the rows from the last update remain.
    EXPECT_EQ(win->LW->topLevelItemCount(), 6);
}

TEST_F(Top250WinTest, ClosingStopsTheReading)
{
    QByteArray list;
    for (int i = 1; i <= 300; ++i)
        list += QByteArray::number(i) + "\t8.0\tFilm " + QByteArray::number(i) + "\t100\t\n";
    writeList(list);
    auto win = top250();
    win->show();
    // The zero-delay timer can only fire if ReadList lets events run. Closing the window must end
    // the read before all 300 rows are added.
    QTimer::singleShot(0, win.get(), [&] { win->close(); });
    win->ReadList();
    EXPECT_LT(win->LW->topLevelItemCount(), 300);
    EXPECT_FALSE(win->isVisible());
}

// Screenshots for the documentation, written only when ORVIK_SCREENSHOT_DIR names a folder.
TEST_F(Top250WinTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    page("Alpha", "7=Director A\n11=Drama\n");
    page("Gamma", "raise=The page has no cast list\n");
    // Delta's page answers 404, so the screenshot shows a failed request next to a raised script
    // error.
    pages.insert("Delta", Reply(404, "Not Found", "gone"));
    page("Zeta", "7=Director Z\n");
    auto win = multiUpdate();
    win->Include->rbAll->click();
    win->show();
    // When the third movie is done, the walk is paused long enough for the window to repaint and
    // be grabbed, then resumed.
    QObject::connect(&win->Walk(), &TMultiUpdate::movieDone, win.get(),
                     [&](int index, const TMultiUpdateMovie &) {
                         if (index != 2)
                             return;
                         win->Walk().Pause();
                         settle(200);
                         win->grab().save(folder + "/multi-update-running.png");
                         win->Walk().Resume();
                     });
    MessageBox::setNextAnswer(QMessageBox::Yes);
    win->Update();
    settle(200);
    win->grab().save(folder + "/multi-update-after.png");
    win->close();

    writeList("1\t9.3\tAlpha\t2950000\thttps://www.imdb.com/title/tt0111161/\n"
              "2\t9.2\tThe Godfather (1972)\t2050000\thttps://www.imdb.com/title/tt0068646/\n"
              "3\t9.0\tThe Dark Knight\t2930000\thttps://www.imdb.com/title/tt0468569/\n"
              "4\t9.0\tZeta\t1480000\thttps://www.imdb.com/title/tt0108052/\n"
              "5\t9.0\t12 Angry Men\t880000\thttps://www.imdb.com/title/tt0050083/\n");
    auto top = top250();
    top->show();
    // Waits long enough for the shown window to read and match the list before a row is selected.
    settle(300);
    top->LW->setCurrentItem(top->LW->topLevelItem(2));
    settle(100);
    top->grab().save(folder + "/top250-found.png");
}

} // namespace
