// The export window: the movies it writes, its pages' settings kept across
// openings, the template editor's save question, and a screenshot.
#include "exchange/ui/ExportWindow.h"

#include "WindowFixture.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/Schema.h"
#include "exchange/ui/TemplateEditor.h"
#include "mainwindow/ui/widgets/FieldsFrame.h"
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace exchange::ui;
using namespace catalog;

namespace {

class ExportWindowTest : public exchangeuitest::WindowFixture
{
protected:
    // Saves three movies in the order Beta, Alpha, Gamma, so ids[0..2] hold them in an order that
    // is not title order, and any sorting shows.
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (const auto &[title, year] :
             { std::pair { "Beta", 1999 }, { "Alpha", 2001 }, { "Gamma", 1985 } }) {
            TMovie m;
            m.SetField(fOriginal_Title, QString::fromLatin1(title));
            m.SetField(fYear, QString::number(year));
            ids << session.saveMovie(m, MovieSaveParts::all());
        }
    }
    // The main list: every movie, the first two selected, none checked.
    MovieSource source()
    {
        // The first lambda gives the row counts of the main list; the second returns the ids for a
        // choice, with every choice other than Selected or Checked getting all three.
        return { [] {
                    return ListRowCounts { 3, 2, 0, 3 };
                },
                 [this](MovieChoice choice) {
                     switch (choice) {
                     case MovieChoice::Selected:
                         return ids.mid(0, 2);
                     case MovieChoice::Checked:
                         return QList<qint64>();
                     default:
                         return ids;
                     }
                 } };
    }
    QString read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as <missing>, so a failed comparison shows that
        // instead of an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    // Moves the fields with the given tags from the available list to the selected one, in the
    // order of ids, which becomes the column order.
    static void chooseFields(mainwindow::FieldsFrame *frame, const QList<int> &ids)
    {
        mainwindow::FieldLists lists = frame->lists();
        for (int id : ids)
            for (int i = 0; i < lists.available.size(); ++i)
                if (lists.available[i].tag == id) {
                    lists.add(i);
                    // add(i) changes the available list, so the search stops here and starts over
                    // for the next tag.
                    break;
                }
        frame->setLists(lists);
    }

    QList<qint64> ids;
};

} // namespace

TEST_F(ExportWindowTest, WritesTheChosenMoviesInTheChosenOrder)
{
    TExportf window(session, *settings, source());
    // A new window starts on the selected movies.
    EXPECT_EQ(window.includeFrame()->Choice(), MovieChoice::Selected);
    window.setPage(TExportf::Csv);
    chooseFields(window.fieldsOf(TExportf::Csv), { fOriginal_Title, fYear });
    window.columnTitlesBox()->setChecked(true);
    TIncludemovFrame *include = window.includeFrame();
    // Sorting by title ascending turns the selected Beta and Alpha into Alpha, Beta.
    include->cbSort->setCurrentIndex(include->cbSort->findData(fOriginal_Title));
    include->rbAsc->setChecked(true);

    struct Case
    {
        MovieChoice choice;
        const char *expected;
    } cases[] = {
        { MovieChoice::Selected, "Original Title;Year\r\nAlpha;2001\r\nBeta;1999\r\n" },
        { MovieChoice::All, "Original Title;Year\r\nAlpha;2001\r\nBeta;1999\r\nGamma;1985\r\n" },
        // Nothing checked: only the fixed parts.
        { MovieChoice::Checked, "Original Title;Year\r\n" },
    };
    for (const Case &c : cases) {
        include->SetChoice(c.choice);
        const QString out = dir.file(QStringLiteral("movies.csv"));
        ASSERT_TRUE(window.exportTo(out, false));
        // Fields are separated by semicolons and lines end in CR LF, with the column titles on the
        // first line.
        EXPECT_EQ(read(out), QString::fromLatin1(c.expected)) << int(c.choice);
    }
    include->SetChoice(MovieChoice::All);
    include->rbDesc->setChecked(true);
    // Descending by title over all three gives Gamma (ids[2]), Beta (ids[0]), Alpha (ids[1]).
    EXPECT_EQ(window.chosenIds(), (QList<qint64> { ids[2], ids[0], ids[1] }));

    // A file that cannot be written gives its message, and the window goes on.
    EXPECT_FALSE(window.exportTo(dir.file(QStringLiteral("no/such/folder/x.csv")), false));
    // Exactly one message is shown for the failure.
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ExportWindowTest, PagesAndFieldsComeBackNextTime)
{
    {
        TExportf window(session, *settings, source());
        window.setPage(TExportf::Sql);
        chooseFields(window.fieldsOf(TExportf::Sql), { fYear, fOriginal_Title });
        window.tableNameEdit()->setText(QStringLiteral("Films"));
        window.quoteBox()->setChecked(false);
        // Closing stores the page, the chosen fields and the SQL options in the settings that the
        // next window reads.
        window.close();
    }
    TExportf again(session, *settings, source());
    EXPECT_EQ(again.page(), TExportf::Sql);
    EXPECT_EQ(again.tableNameEdit()->text(), QStringLiteral("Films"));
    EXPECT_FALSE(again.quoteBox()->isChecked());
    const auto &selected = again.fieldsOf(TExportf::Sql)->lists().selected;
    ASSERT_EQ(selected.size(), 2);
    // The order of choosing is kept, Year before title.
    EXPECT_EQ(selected[0].tag, fYear);
    EXPECT_EQ(selected[1].tag, fOriginal_Title);
    // Each page keeps its own fields, and the Csv page was never touched.
    EXPECT_TRUE(again.fieldsOf(TExportf::Csv)->lists().selected.isEmpty());
}

TEST_F(ExportWindowTest, ChangedTemplateAsksBeforeItIsDropped)
{
    TExportf window(session, *settings, source());
    TemplateEditor *editor = window.templateEditor();
    editor->setText(QStringLiteral("<p>$RECORD_COUNT</p>$$ITEM_BEGIN$ORIGINAL_TITLE $$ITEM_END"));
    // Text set with setText does not count as a change.
    EXPECT_FALSE(editor->isModified());
    // The tag goes in at the cursor, which is at the start, so the text begins with $YEAR.
    editor->insertTag(QStringLiteral("$YEAR"));
    ASSERT_TRUE(editor->isModified());

    // Cancel keeps the text and the window; No drops it.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(editor->mayClose());
    MessageBox::setNextAnswer(QMessageBox::Yes);
    const QString saved = dir.file(QStringLiteral("mine.html"));
    FileDialog::setNextResult(saved);
    // Yes saves to the file that the dialog returns and then lets the editor close.
    EXPECT_TRUE(editor->mayClose());
    EXPECT_TRUE(read(saved).startsWith(QStringLiteral("$YEAR<p>")));
    // The saved file becomes the first recent file.
    EXPECT_EQ(editor->recentFiles().value(0), saved);

    const QString out = dir.file(QStringLiteral("movies.html"));
    ASSERT_TRUE(window.exportTo(out, false));
    // With no sort chosen, the two selected movies come in list order, Beta then Alpha, each item
    // followed by its space. $RECORD_COUNT gives 2, and $YEAR, outside the item block, stays as
    // written.
    EXPECT_EQ(read(out), QStringLiteral("$YEAR<p>2</p>Beta Alpha \r\n"));
}

TEST_F(ExportWindowTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    TExportf window(session, *settings, source());
    window.resize(760, 600);
    window.setPage(TExportf::Html);
    window.templateEditor()->open(
        testsupport::sourcePath(QStringLiteral("resources/app/Templates/Html/MovieTable.html")));
    window.show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/export-window.png")));
}
