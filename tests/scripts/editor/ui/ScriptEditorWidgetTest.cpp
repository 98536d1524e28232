// The script editor window: files, the list, the import-script mode, runs
// with breakpoints, Stop and closing while paused, and the screenshots.
#include "scripts/editor/ui/ScriptEditorWidget.h"

#include "catalog/FieldIds.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptList.h"
#include "scripts/editor/PropertyRules.h"
#include "scripts/editor/ui/ScriptEditorWin.h"
#include "scripts/editor/ui/ScriptPropertiesWin.h"
#include "scripts/editor/ui/ScriptTextEdit.h"
#include "scripts/pascal/Engine.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace scripts;
using namespace scripts::editor;
using testsupport::TempDir;

namespace {

// The header has an Infos and an Options block with CRLF ends, while the body uses LF, so the
// editor text after a load can be compared with kBody directly.
const char *kHeader = "(*\r\n[Infos]\r\nAuthors=Ann <ann@example.org>\r\nTitle=Sample Site\r\n"
                      "Description=Reads a sample site\r\nSite=https://sample.example.org/\r\nLanguage=EN\r\n"
                      "Version=1.2\r\nComments=one|two\r\nGetInfo=1\r\n\r\n[Options]\r\n"
                      "Mode=1|1|1=Short|2=Long\r\n\r\n*)\r\n\r\n";

// The row numbers in the comments are 1-based, as used by the breakpoint, caret and execution-row
// checks below.
const char *kBody = "program Sample;\n" // 1
                    "var Count: Integer;\n" // 2
                    "\n" // 3
                    "procedure Twice;\n" // 4
                    "begin\n" // 5
                    "  Count := Count * 2;\n" // 6
                    "end;\n" // 7
                    "\n" // 8
                    "begin\n" // 9
                    "  Count := 21;\n" // 10
                    "  Twice;\n" // 11
                    "  Count := Count + 0;\n" // 12
                    "end."; // 13

// Runs the event loop for ms milliseconds so that timers, deferred closes and repaints happen.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class EditorFixture : public ::testing::Test
{
protected:
    // Non-interactive boxes and dialogs keep tests from blocking; the texts shown are recorded and
    // cleared for each test. The folder gets two site scripts, one of them in DE, and one import
    // script.
    void SetUp() override
    {
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
        QDir().mkpath(dir.file(QStringLiteral("Scripts")));
        samplePath = dir.write(QStringLiteral("Scripts/Sample.rops"), QByteArray(kHeader) + kBody);
        dir.write(QStringLiteral("Scripts/Other.rops"),
                  "(*\r\n[Infos]\r\nTitle=Other\r\nLanguage=DE\r\n*)\r\nbegin end.");
        dir.write(QStringLiteral("Scripts/Import.imps"),
                  "(*\r\n[Infos]\r\nTitle=Import Things\r\nLanguage=EN\r\n*)\r\nbegin end.");
        // The editor lists the Scripts folder and keeps per-script settings in Scripts.ini.
        setup.ScriptsFolder = dir.file(QStringLiteral("Scripts/"));
        setup.CataloguePath = dir.file(QStringLiteral("Scripts.ini"));
        setup.Places.ScriptsFolder = setup.ScriptsFolder;
    }
    // Restores interactive message boxes for the tests that follow.
    void TearDown() override { MessageBox::setNonInteractive(false); }

    TempDir dir;
    QString samplePath;
    TScriptEditorSetup setup;
};

// Collects the titles of the visible list items, sorted, so items hidden by the language filter
// are not counted.
QStringList listedTitles(const TScriptEditorWidget &w)
{
    QStringList titles;
    for (int k = 0; k < w.lstScripts->topLevelItemCount(); ++k)
        if (!w.lstScripts->topLevelItem(k)->isHidden())
            titles << w.lstScripts->topLevelItem(k)->text(0);
    titles.sort();
    return titles;
}

TEST_F(EditorFixture, OpensAScriptWithoutItsHeaderAndSavesItBack)
{
    TScriptEditorWidget w(setup);
    // In the default mode only the two .rops scripts are listed; the .imps script is not.
    EXPECT_EQ(listedTitles(w), (QStringList { QStringLiteral("Other"), QStringLiteral("Sample Site") }));
    ASSERT_TRUE(w.OpenFile(samplePath));
    // The editor shows the body without its header.
    EXPECT_EQ(w.Editor()->text(), QString::fromUtf8(kBody));
    EXPECT_EQ(w.Title(), QStringLiteral("Script Editor - [%1]").arg(QDir::toNativeSeparators(samplePath)));
    ASSERT_NE(w.Script(), nullptr);
    EXPECT_EQ(w.Script()->Properties.Title, QStringLiteral("Sample Site"));
    EXPECT_EQ(w.lstScripts->currentItem()->text(0), QStringLiteral("Sample Site"));
    ASSERT_EQ(w.lstOptions->topLevelItemCount(), 1);
    EXPECT_EQ(w.lstOptions->topLevelItem(0)->toolTip(0), QStringLiteral("Mode = 1\nShort"));
    EXPECT_EQ(w.lstFields->count(), 24);
    EXPECT_TRUE(w.grpLimits->isVisibleTo(&w));

    // The information box: links only for web and mail addresses.
    EXPECT_TRUE(w.lblGeneral->text().contains(QStringLiteral("href=\"https://sample.example.org/\"")));
    EXPECT_TRUE(w.lblGeneral->text().contains(QStringLiteral("href=\"mailto:ann@example.org\"")));

    w.Editor()->setCursorPosition(11, 0);
    w.Editor()->insert(QStringLiteral("  // edited\n"));
    EXPECT_TRUE(w.Files().Modified());
    EXPECT_EQ(w.lblState->text(), QStringLiteral("Modified"));
    // An unchecked field is stored as excluded in the catalogue, not in the script file.
    w.lstFields->item(0)->setCheckState(Qt::Unchecked); // Original Title may not change
    ASSERT_TRUE(w.SaveFile());
    EXPECT_FALSE(w.Files().Modified());
    const QByteArray saved = testsupport::readAll(samplePath);
    EXPECT_TRUE(saved.startsWith("(***"));
    EXPECT_TRUE(saved.contains("Title=Sample Site\r\n"));
    EXPECT_TRUE(saved.contains("Mode=1|1|1=Short|2=Long\r\n"));
    // The inserted line precedes the last statement, and all line ends are CRLF.
    EXPECT_TRUE(saved.contains("  // edited\r\n  Count := Count + 0;\r\nend."));
    // With the header stripped, the saved file equals the editor text converted to CRLF.
    EXPECT_EQ(QString::fromUtf8(StripHeader(QString::fromUtf8(saved)).toUtf8()),
              WithCrLf(w.Editor()->text()));
    // The catalogue gets a section named after the file, listing the excluded field.
    const QByteArray ini = testsupport::readAll(setup.CataloguePath);
    EXPECT_TRUE(ini.contains("[Sample.rops]"));
    EXPECT_TRUE(ini.contains("Fields.Excluded=Original Title"));

    // A fresh editor reads the entry without re-reading a stale header.
    TScriptEditorWidget again(setup);
    ASSERT_TRUE(again.OpenFile(samplePath));
    EXPECT_TRUE(again.Script()->Fields.Excluded.contains(catalog::fOriginal_Title));
    EXPECT_EQ(again.Editor()->text(), w.Editor()->text());
}

TEST_F(EditorFixture, UnsavedChangesAreAskedAbout)
{
    TScriptEditorWidget w(setup);
    ASSERT_TRUE(w.OpenFile(samplePath));
    w.Editor()->append(QStringLiteral("\n// more"));
    int asked = 0;
    w.askSave = [&] {
        ++asked;
        return TFileManager::Answer::Cancel;
    };
    // Cancel blocks both closing and opening another file, each asking once (two calls in all),
    // and the text is kept.
    EXPECT_FALSE(w.MayClose());
    EXPECT_FALSE(w.OpenFile(dir.file(QStringLiteral("Scripts/Other.rops"))));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(w.Editor()->text().endsWith(QStringLiteral("// more")));
    w.askSave = [&] {
        return TFileManager::Answer::No;
    };
    // No lets the window close without writing anything.
    EXPECT_TRUE(w.MayClose());
    EXPECT_EQ(testsupport::readAll(samplePath), QByteArray(kHeader) + kBody); // nothing written
}

TEST_F(EditorFixture, UnreadableFileShowsAnErrorAndKeepsTheText)
{
    TScriptEditorWidget w(setup);
    const QString before = w.Editor()->text();
    const QString binary =
        dir.write(QStringLiteral("Scripts/Binary.rops"), QByteArray("\x00\x01\x02\x03", 4));
    EXPECT_FALSE(w.OpenFile(binary));
    EXPECT_EQ(w.Editor()->text(), before);
    // Exactly one message box was shown, and it names the file.
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("Binary.rops")));
}

TEST_F(EditorFixture, ImportScriptModeListsImportScriptsAndRunsWithoutResults)
{
    // Import mode lists only the .imps script and hides the limits group.
    setup.Kind = ScriptKind::Import;
    TScriptEditorWidget w(setup);
    EXPECT_EQ(listedTitles(w), QStringList { QStringLiteral("Import Things") });
    EXPECT_FALSE(w.grpLimits->isVisibleTo(&w));
    ASSERT_TRUE(w.OpenFile(dir.file(QStringLiteral("Scripts/Import.imps"))));
    QList<bool> running;
    // runningChanged reports true when the run starts and false when it ends.
    QObject::connect(&w, &TScriptEditorWidget::runningChanged, [&](bool on) { running << on; });
    w.Editor()->setText(QStringLiteral("begin\n  SetField(fOriginal_Title, 'x');\nend."));
    w.RunScript();
    EXPECT_EQ(running, (QList<bool> { true, false }));
    ASSERT_FALSE(w.lstMessages->count() == 0);
    EXPECT_EQ(w.lstMessages->item(w.lstMessages->count() - 1)->text(),
              QStringLiteral("Succesfully executed"));
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()); // no results window, no box
    // Saving keeps the import extension.
    FileDialog::setNextResult(dir.file(QStringLiteral("Scripts/Copy")));
    ASSERT_TRUE(w.SaveFileAs());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Scripts/Copy.imps"))));
}

TEST_F(EditorFixture, CompileErrorMovesTheCaretToItsPosition)
{
    TScriptEditorWidget w(setup);
    // x is undeclared, which gives a compile error on row 3.
    w.Editor()->setText(QStringLiteral("program E;\nbegin\n  x := 1;\nend."));
    w.RunScript();
    ASSERT_GT(w.lstMessages->count(), 0);
    // The first message is selected and the caret moves to its row.
    EXPECT_EQ(w.lstMessages->currentRow(), 0);
    EXPECT_TRUE(w.lstMessages->item(0)->text().startsWith(QStringLiteral("[Error] (3:")));
    EXPECT_EQ(w.Editor()->CaretRow(), 3);
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    // A message without a position goes to row 1, column 1.
    w.Editor()->setCursorPosition(2, 4);
    w.GoToMessage(w.lstMessages->count()); // out of range: nothing
    EXPECT_EQ(w.Editor()->CaretRow(), 3);
}

TEST_F(EditorFixture, CommentAndUncommentTheSelectedLines)
{
    TScriptEditorWidget w(setup);
    w.Editor()->setText(QStringLiteral("a;\nb;\n  // c;\nd;"));
    w.Editor()->setSelection(1, 0, 3, 0); // lines 2 and 3 (ends at the start of line 4)
    w.Editor()->CommentCode();
    EXPECT_EQ(w.Editor()->text(), QStringLiteral("a;\n//b;\n//  // c;\nd;"));
    w.Editor()->setSelection(1, 0, 2, 3);
    // Each uncomment removes one leading "//", also after spaces. The first removes the "//" added
    // to each line, the second removes "//" from "  // c;", giving "   c;", and "b;" stays as it
    // is.
    w.Editor()->UncommentCode();
    w.Editor()->UncommentCode();
    EXPECT_EQ(w.Editor()->text(), QStringLiteral("a;\nb;\n   c;\nd;"));
    // The selection is cleared, and the expected text shows that every line then gets commented.
    w.Editor()->selectAll(false);
    w.Editor()->CommentCode();
    EXPECT_EQ(w.Editor()->text(), QStringLiteral("//a;\n//b;\n//   c;\n//d;"));
}

TEST_F(EditorFixture, BreakpointPausesWithCallStackAndWatchesThenResumes)
{
    int movieAsked = 0;
    // Counting calls shows that the current movie is asked for once per run.
    setup.CurrentMovieId = [&] {
        ++movieAsked;
        return qint64(7);
    };
    // The loaded title is "Movie <id>", seven characters for id 7.
    setup.LoadMovie = [](qint64 id, catalog::TMovie &movie) {
        movie.SetField(catalog::fOriginal_Title, QStringLiteral("Movie %1").arg(id));
        return true;
    };
    TScriptEditorWidget w(setup);
    ASSERT_TRUE(w.OpenFile(samplePath));
    w.Editor()->setText(w.Editor()->text().replace(
        QStringLiteral("Count + 0"), QStringLiteral("Count + Length(GetField(fOriginal_Title))")));
    w.Editor()->markerAdd(5 - 1, TScriptTextEdit::kBreakpointMarker); // "begin" of Twice: moves to row 6
    // The prompt is answered with "Count", so WatchValue adds a watch on Count.
    w.askText = [](const QString &, const QString &, QString &value) {
        value = QStringLiteral("Count");
        return true;
    };
    w.WatchValue();
    struct Seen
    {
        int execution;
        bool readOnly;
        QString title;
        QStringList stack, watches;
    };
    QList<Seen> seen;
    // Records the editor state at each pause, then schedules the next command: Step Over after the
    // first pause, Run after the second.
    QObject::connect(&w.Session(), &TDebugSession::paused, &w, [&] {
        Seen s { w.Editor()->ExecutionRow(), w.Editor()->isReadOnly(), w.Title(), {}, {} };
        for (int k = 0; k < w.lstCallStack->count(); ++k)
            s.stack << w.lstCallStack->item(k)->text();
        for (int k = 0; k < w.lstWatches->count(); ++k)
            s.watches << w.lstWatches->item(k)->text();
        seen << s;
        // The next command comes from the event loop the pause waits in.
        QTimer::singleShot(0, &w, [&w, n = seen.size()] { n == 1 ? w.StepOver() : w.RunScript(); });
    });
    w.RunScript();
    ASSERT_EQ(seen.size(), 2);
    // The first pause is on row 6 inside Twice. The text is read-only, the call stack has Twice on
    // top of the main program, and the watch shows 21, set on row 10.
    EXPECT_EQ(seen[0].execution, 6);
    EXPECT_TRUE(seen[0].readOnly);
    EXPECT_EQ(seen[0].title, QStringLiteral("Script Editor - Running"));
    EXPECT_EQ(seen[0].stack.size(), 2);
    EXPECT_TRUE(seen[0].stack.value(0).startsWith(QStringLiteral("TWICE"), Qt::CaseInsensitive));
    EXPECT_EQ(seen[0].watches, QStringList { QStringLiteral("Count=21") });
    EXPECT_EQ(seen[1].execution, 12); // Step Over from the last line of Twice: back in the caller
    // After the run the execution row is cleared to 0 and the text is editable again.
    EXPECT_EQ(w.Editor()->ExecutionRow(), 0);
    EXPECT_FALSE(w.Editor()->isReadOnly());
    EXPECT_EQ(w.lstMessages->item(w.lstMessages->count() - 1)->text(),
              QStringLiteral("Succesfully executed"));
    EXPECT_EQ(movieAsked, 1);
    int64_t count = 0;
    w.Session().Host().Engine().getGlobalInt("Count", count);
    // Count is 21 doubled to 42, plus the length of "Movie 7" (7), so 49.
    EXPECT_EQ(count, 42 + QStringLiteral("Movie 7").size()); // the current movie was the old values
}

TEST_F(EditorFixture, StopAndClosingWhilePausedEndTheRunFirst)
{
    TScriptEditorWin win(setup, nullptr);
    TScriptEditorWidget &w = *win.Editor();
    ASSERT_TRUE(w.OpenFile(samplePath));
    // Row 11 is the call "Twice;".
    w.Session().SetBreakpoint(11);
    int paused = 0;
    QObject::connect(&w.Session(), &TDebugSession::paused, &w, [&] {
        ++paused;
        // StopScript runs from the pause's event loop and ends the run with "Script stopped".
        QTimer::singleShot(0, &w, [&w] { w.StopScript(); });
    });
    w.RunScript();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(w.lstMessages->item(w.lstMessages->count() - 1)->text(), QStringLiteral("Script stopped"));
    EXPECT_FALSE(w.Running());

    // Closing while paused: the close waits for the run to end, then happens.
    win.show();
    bool closedWhileRunning = true;
    // Replaces the stopping handler with one that closes the window at the pause.
    QObject::disconnect(&w.Session(), &TDebugSession::paused, &w, nullptr);
    QObject::connect(&w.Session(), &TDebugSession::paused, &w, [&] {
        QTimer::singleShot(0, &win, [&] {
            // Right after close() the window is still visible, because the close is held back
            // until the run ends.
            win.close();
            closedWhileRunning = !win.isVisible();
        });
    });
    w.RunScript();
    EXPECT_FALSE(closedWhileRunning); // the first close was held back
    // Lets the held-back close happen once the run has ended.
    settle(50);
    EXPECT_FALSE(win.isVisible());
    EXPECT_FALSE(w.Running());
    EXPECT_TRUE(QFile::exists(setup.CataloguePath)); // closing wrote Scripts.ini
}

TEST_F(EditorFixture, ScriptOptionsChangeAndDefaults)
{
    TScriptEditorWidget w(setup);
    ASSERT_TRUE(w.OpenFile(samplePath));
    w.lstOptions->setCurrentItem(w.lstOptions->topLevelItem(0));
    QString title;
    QStringList items;
    // askChoice gets the dialog title, the choice texts and the current index (0 for value 1);
    // returning index 1 picks value 2.
    w.askChoice = [&](const QString &t, const QStringList &i, int &index) {
        title = t;
        items = i;
        EXPECT_EQ(index, 0);
        index = 1;
        return true;
    };
    w.btnChange->click();
    EXPECT_EQ(title, QStringLiteral("Value for option \"Mode\""));
    EXPECT_EQ(items, (QStringList { QStringLiteral("1 -> Short"), QStringLiteral("2 -> Long") }));
    EXPECT_EQ(w.Script()->OptionValue(QStringLiteral("Mode")), 2);
    EXPECT_EQ(w.lstOptions->topLevelItem(0)->text(1), QStringLiteral("2"));
    // Defaults puts Mode back to its default, 1.
    w.btnDefaults->click();
    EXPECT_EQ(w.Script()->OptionValue(QStringLiteral("Mode")), 1);
}

TEST_F(EditorFixture, LanguageFilterHidesScriptsAndIsKept)
{
    // The filter names the languages to hide: "DE" hides Other and keeps Sample Site (EN).
    setup.LanguageFilter = QStringLiteral("DE");
    TScriptEditorWidget w(setup);
    EXPECT_EQ(listedTitles(w), QStringList { QStringLiteral("Sample Site") });
    w.actLangAll->trigger();
    EXPECT_EQ(listedTitles(w).size(), 2);
    // "None" hides every script, and the filter then holds both languages.
    w.actLangNone->trigger();
    EXPECT_TRUE(listedTitles(w).isEmpty());
    EXPECT_EQ(ParseLanguageFilter(w.LanguageFilter()).size(), 2);
}

TEST_F(EditorFixture, PropertiesWindowChangesTheHeaderWrittenOnSave)
{
    TScriptEditorWidget w(setup);
    ASSERT_TRUE(w.OpenFile(samplePath));
    // The runner takes the place of showing the window: it changes the Version row and accepts.
    w.propertiesRunner = [](TScriptPropertiesWin &window) {
        window.SetPropertyValue(int(PropertyRow::Version), QStringLiteral("2.0"));
        window.btnOK->click();
    };
    w.EditProperties();
    // Accepting marks the file modified, and the header is rebuilt from the new properties on
    // save.
    EXPECT_TRUE(w.Files().Modified());
    ASSERT_TRUE(w.SaveFile());
    EXPECT_TRUE(testsupport::readAll(samplePath).contains("Version=2.0\r\n"));
}

// Screenshots for the documentation (ORVIK_SCREENSHOT_DIR, under Xvfb).
TEST_F(EditorFixture, Screenshots)
{
    // Skipped unless the environment variable names an output folder.
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    TScriptEditorWin win(setup, nullptr);
    TScriptEditorWidget &w = *win.Editor();
    win.resize(1000, 700);
    win.show();
    settle(200);
    // The script list before any file is opened.
    win.grab().save(folder + QStringLiteral("/script-editor-list.png"));
    ASSERT_TRUE(w.OpenFile(samplePath));
    w.Session().AddWatch(QStringLiteral("Count"));
    // The pause handler waits, grabs the paused state with its watch, then resumes with RunScript.
    w.Session().SetBreakpoint(6);
    QObject::connect(&w.Session(), &TDebugSession::paused, &w, [&] {
        QTimer::singleShot(0, &w, [&] {
            settle(250);
            win.grab().save(folder + QStringLiteral("/script-editor-paused.png"));
            w.RunScript();
        });
    });
    w.RunScript();
    // The undeclared x gives the compile-error screenshot.
    w.Editor()->setText(QStringLiteral("program E;\nbegin\n  x := 1;\nend."));
    w.RunScript();
    settle(250);
    win.grab().save(folder + QStringLiteral("/script-editor-compile-error.png"));
    // A properties window on the open script, with the list's languages.
    TScriptPropertiesWin properties(&win, *w.Script(), w.List().Languages());
    properties.lstOptions->setCurrentRow(0);
    properties.show();
    settle(250);
    properties.grab().save(folder + QStringLiteral("/script-properties.png"));
    // Cleared so that closing does not ask about unsaved changes.
    w.Editor()->setModified(false);
    w.Files().SetModified(false);
    win.close();
}

} // namespace

namespace {

TEST(FindInEditor, FindsWrapsAndReplaces)
{
    TScriptTextEdit edit;
    edit.setText(QStringLiteral("Count := 1;\ncount := count + Counter;\nend."));
    TSearchOptions o;
    o.Text = QStringLiteral("count");
    ASSERT_TRUE(FindInEditor(edit, o, true));
    int line = -1, index = -1, line2 = -1, index2 = -1;
    edit.getSelection(&line, &index, &line2, &index2);
    EXPECT_EQ(line, 0);
    o.CaseSensitive = true;
    ASSERT_TRUE(FindInEditor(edit, o));
    edit.getSelection(&line, &index, &line2, &index2);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 0);
    o.CaseSensitive = false;
    o.WholeWords = true;
    o.Replacement = QStringLiteral("Total");
    // Whole-word matching replaces "Count", "count" and "count" but not "Counter", so 3
    // replacements.
    EXPECT_EQ(ReplaceInEditor(edit, o, true), 3); // "Counter" is not a whole word
    EXPECT_EQ(edit.text(), QStringLiteral("Total := 1;\nTotal := Total + Counter;\nend."));
    o.Text = QStringLiteral("missing");
    EXPECT_FALSE(FindInEditor(edit, o));
    edit.setReadOnly(true);
    o.Text = QStringLiteral("Total");
    // Nothing is replaced in a read-only editor, and the call returns 0.
    EXPECT_EQ(ReplaceInEditor(edit, o, true), 0); // a running script's text stays
}

} // namespace
