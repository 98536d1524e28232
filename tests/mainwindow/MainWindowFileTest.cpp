// File commands of the main window: New, Save As, Reopen, and catalogs
// handed over while a dialog is open.
#include "SampleAppFixture.h"
#include "catalog/SqliteDb.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/CreateDatabaseWindow.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/SaveAsWindow.h"
#include "settings/DropFieldSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace mainwindow;
using namespace testsupport;

namespace {
class MainWindowFileTest : public SampleAppTest
{
};

// A catalog handed over while a dialog runs is opened after the dialog has
// closed, not under it.
TEST_F(MainWindowFileTest, HandoffWaitsForTheOpenDialog)
{
    const QString other = dir.path() + QStringLiteral("/data/Other.ovk");
    ASSERT_TRUE(QFile::copy(catalogPath, other));
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    QDialog dialog(&window);
    bool checked = false;
    QTimer::singleShot(0, &dialog, [&] {
        window.receiveHandoff(other);
        window.receiveHandoff(QString()); // a later start without a catalog keeps it
        waitFor([] { return false; }, 400);
        EXPECT_EQ(window.currentCatalogPath(), catalogPath);
        EXPECT_TRUE(window.catalogOpen());
        checked = true;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(checked);
    ASSERT_TRUE(waitFor([&] { return window.currentCatalogPath() == other; }));
    EXPECT_TRUE(window.catalogOpen());
}

// New runs the "Create New Database" window: the name "Orvikmc" proposed in
// the folder of the settings, the steps shown as they happen, the folder
// stored; "Open Database" takes an existing catalog instead.
TEST_F(MainWindowFileTest, NewRunsTheCreateDatabaseWindow)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    const QString folder = dir.path() + QStringLiteral("/new/");
    QDir().mkpath(folder);
    settings->Folders().SetPath(FolderId::DatabaseOpen, dir.path() + QStringLiteral("/data/"));
    {
        CreateDatabaseWindow create(window.session(), *settings, &window);
        EXPECT_EQ(create.windowTitle(), QStringLiteral("Create New Database"));
        EXPECT_TRUE(create.rbCreate->isChecked());
        FileDialog::clearRequests();
        FileDialog::setNextResult(folder + QStringLiteral("Mine.ovk"));
        ASSERT_TRUE(create.generate());
        EXPECT_EQ(FileDialog::requests().value(0),
                  QStringLiteral("Create New Database|") + dir.path() + QStringLiteral("/data/Orvikmc.ovk"));
        EXPECT_EQ(create.result(), QDialog::Accepted);
        EXPECT_EQ(create.chosenFile(), folder + QStringLiteral("Mine.ovk"));
        const QString status = create.lStatus->text();
        for (const char *step :
             { "Creating Database...", "Creating Tables...", "Database generate done.", "Completed" })
            EXPECT_TRUE(status.contains(QString::fromLatin1(step))) << step;
        EXPECT_LT(status.indexOf(QStringLiteral("Creating Tables...")),
                  status.indexOf(QStringLiteral("Completed")));
        EXPECT_EQ(create.progress->value(), create.progress->maximum());
        EXPECT_EQ(settings->Folders().Path(FolderId::DatabaseOpen), folder);
    }
    // Through the File menu, the catalog made is opened.
    FileDialog::setNextResult(folder + QStringLiteral("Second.ovk"));
    window.actions().fileNew->trigger();
    EXPECT_EQ(window.currentCatalogPath(), folder + QStringLiteral("Second.ovk"));
    EXPECT_TRUE(window.catalogOpen());
    // "Open Database" opens one that exists.
    {
        CreateDatabaseWindow open(window.session(), *settings, &window);
        open.rbOpen->setChecked(true);
        EXPECT_FALSE(open.bGenerate->isEnabled());
        FileDialog::setNextResult(catalogPath);
        ASSERT_TRUE(open.browseOpen());
        EXPECT_EQ(open.chosenFile(), catalogPath);
        EXPECT_EQ(open.ePath->text(), QDir::toNativeSeparators(catalogPath));
    }
}

// The Save As window is wide enough for its title; the About picture has
// the program's name.
TEST_F(MainWindowFileTest, SaveAsWindowLeavesRoomForItsTitle)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    SaveAsWindow saveAs(window.dataModule(), *settings, &window);
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(saveAs.minimumWidth(), metrics.horizontalAdvance(saveAs.windowTitle()) + 150);
}

// Resizing the title column with the list follows the display option both ways.
TEST_F(MainWindowFileTest, TitleColumnStretchFollowsTheOption)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    QHeaderView *header = window.list()->view()->horizontalHeader();
    for (bool on : { true, false, true }) {
        settings->Options().Display->SetResizeColsFiles(on);
        window.ApplyDisplayOptions();
        EXPECT_EQ(header->sectionResizeMode(4), on ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

// Save As with the configuration: the copy holds this run's changes (a movie
// deleted, a drop-down value added) and the program's settings file, and the
// open catalog stays the same.
TEST_F(MainWindowFileTest, SaveAsCopiesThisRunsChanges)
{
    settings->Save();
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    window.list()->selectMovie(-1);
    window.updateActions();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    window.actions().del->trigger();
    ASSERT_EQ(window.list()->model()->totalCount(), 12);
    window.dropFields().DropValues().List(DropList::Country).SaveFrom({ QStringLiteral("Atlantis") });

    const QString folder = dir.path() + QStringLiteral("/backup/");
    QDir().mkpath(folder);
    FileDialog::setNextResult(folder + QStringLiteral("Copy.ovk"));
    QStringList opened;
    SetShellInterceptor([&](const ShellRequest &r) {
        opened << r.target;
        return true;
    });
    bool answered = false;
    {
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *saveAs = qobject_cast<SaveAsWindow *>(&dialog);
            ASSERT_NE(saveAs, nullptr);
            for (QCheckBox *box : saveAs->findChildren<QCheckBox *>())
                box->setChecked(box->text() == QStringLiteral("Save Config Files"));
            for (QPushButton *button : saveAs->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Save"))
                    button->click();
            answered = true;
        });
        window.actions().fileSaveAs->trigger();
    }
    SetShellInterceptor({});
    ASSERT_TRUE(answered);
    EXPECT_EQ(opened.size(), 1);

    catalog::SqlConnection copy;
    copy.open(folder + QStringLiteral("Copy.ovk"));
    catalog::SqlStatement count = copy.prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.int64(0), 12);
    EXPECT_TRUE(testsupport::readAll(folder + QStringLiteral("DropFields.xml")).contains("Atlantis"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("OrvikMovieCatalog.xml")));
    EXPECT_EQ(window.currentCatalogPath(), catalogPath);
    EXPECT_TRUE(window.catalogOpen());
}

// Reopen lists the catalogs as they are named, "&" included.
TEST_F(MainWindowFileTest, ReopenShowsPathsAsNamed)
{
    const QString other = dir.path() + QStringLiteral("/data/Tom & Jerry.ovk");
    ASSERT_TRUE(QFile::copy(catalogPath, other));
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(window.OpenCatalog(other, true, false));
    QMenu *reopen = window.actions().reopenMenu;
    Q_EMIT reopen->aboutToShow();
    const QList<QAction *> items = reopen->actions();
    ASSERT_GE(items.size(), 4); // two catalogs, a separator, "Clear All"
    // The text without mnemonics, as the menu shows it.
    EXPECT_EQ(items[0]->iconText(), QDir::toNativeSeparators(other));
    items[1]->trigger();
    EXPECT_EQ(window.currentCatalogPath(), catalogPath);
    EXPECT_EQ(window.reopenItems().value(0), catalogPath);
    Q_EMIT reopen->aboutToShow();
    reopen->actions().last()->trigger(); // Clear All
    EXPECT_TRUE(window.reopenItems().isEmpty());
    Q_EMIT reopen->aboutToShow();
    EXPECT_FALSE(reopen->actions().last()->isEnabled());
}

// Save As to a name typed without its extension asks before it replaces a
// file of that name; No keeps the file and the window.
TEST_F(MainWindowFileTest, SaveAsAsksBeforeReplacingAFileNamedWithoutExtension)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    window.updateActions();
    const QString other = dir.write(QStringLiteral("backup/Movies.ovk"), "another catalog");
    SetShellInterceptor([](const ShellRequest &) { return true; });
    for (const bool replace : { false, true }) {
        MessageBox::clearShownTexts();
        FileDialog::setNextResult(dir.path() + QStringLiteral("/backup/Movies"));
        MessageBox::setNextAnswer(replace ? QMessageBox::Yes : QMessageBox::No);
        bool stillOpen = false;
        {
            ScopedDialogRunner runner([&](QDialog &dialog) {
                auto *saveAs = qobject_cast<SaveAsWindow *>(&dialog);
                ASSERT_NE(saveAs, nullptr);
                for (QPushButton *button : saveAs->findChildren<QPushButton *>())
                    if (button->text() == QStringLiteral("Save"))
                        button->click();
                stillOpen = saveAs->isVisible();
            });
            window.actions().fileSaveAs->trigger();
        }
        ASSERT_EQ(MessageBox::shownTexts().size(), 1);
        EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("exists")));
        EXPECT_EQ(stillOpen, !replace);
        EXPECT_EQ(testsupport::readAll(other) == "another catalog", !replace);
    }
    SetShellInterceptor({});
}

} // namespace
