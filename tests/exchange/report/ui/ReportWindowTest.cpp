/*
 * Exercises the report window end to end. The areas covered are choosing movies and sort order,
 * picking, refreshing and loading templates, and rejecting unusable templates. Further tests cover
 * zooming and paging the preview, printing and PDF export, the designer, opening the template
 * folder, and keeping settings across a close. Each test builds a window through the fixture, acts
 * through its actions and slots, and checks the preview document, the template list, the title and
 * which actions are enabled. Dialogs are answered from queued results (FileDialog::setNextResult,
 * SetPrintDialogRunner, runDesigner, the shell interceptor) instead of by a user.
 */
#include "ReportUiFixture.h"
#include "exchange/report/ui/ReportPreview.h"
#include "exchange/report/ui/ReportPrinting.h"
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"
#include "settings/ShellHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QSplitter>
#include <QUrl>

using namespace reportuitest;

namespace {

// Joins the texts of every page in page order so a test can search the whole report; a document
// with no pages gives an empty list.
QStringList allTexts(const ReportDocument &doc)
{
    QStringList out;
    for (int p = 0; p < doc.pages.size(); ++p)
        out << doc.texts(p);
    return out;
}

// A movie list of the given ids: the second row selected, the last two checked.
class FakeRows : public catalog::MovieListRows
{
public:
    explicit FakeRows(QList<qint64> ids)
        : ids(std::move(ids))
    {
    }
    int rowCount() const override { return int(ids.size()); }
    qint64 rowMovieId(int row) const override { return ids[row]; }
    bool rowSelected(int row) const override { return row == 1; }
    // With four ids, rows 2 and 3 count as checked; with fewer than two ids every row does.
    bool rowChecked(int row) const override { return row >= ids.size() - 2; }
    bool rowVisible(int) const override { return true; }
    QList<qint64> ids;
};

} // namespace

TEST_F(ReportUiTest, MoviesComeFromTheMainWindowsListRows)
{
    // Row 1 holds ids[1], the selected movie; rows 2 and 3 hold ids[4] and ids[0], the checked
    // ones. Because ids are in title order, sorting by original title ascending yields ids[0]
    // before ids[4], which shows the window reorders rather than keeping the list order.
    FakeRows rows({ ids[3], ids[1], ids[4], ids[0] });
    // rows is declared before w, so it outlives the window that reaches it through the lambda.
    TReportTempf w(nullptr, sample.session, *settings,
                   ReportMovieLinks::fromListRows(sample.session, [&rows] { return &rows; }));
    w.Include->cbSort->setCurrentIndex(w.Include->cbSort->findData(catalog::fOriginal_Title));
    w.Include->rbAsc->click();
    EXPECT_EQ(w.movieIds(), QList<qint64>({ ids[1] }));
    EXPECT_EQ(w.Include->rbChecked->text(), QStringLiteral("Checked (2)"));
    w.Include->rbChecked->click();
    EXPECT_EQ(w.movieIds(), QList<qint64>({ ids[0], ids[4] })); // by title
}

TEST_F(ReportUiTest, OpensWithSelectedMoviesNoTemplateAndPrintDisabled)
{
    auto w = window();
    EXPECT_EQ(w->Include->Choice(), catalog::MovieChoice::Selected);
    // With no template chosen the title reads "none", the preview has no pages and Print is off.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("none"));
    EXPECT_EQ(w->cbZoom->currentText(), QStringLiteral("100 %"));
    EXPECT_FALSE(w->acPrint->isEnabled());
    EXPECT_EQ(w->Preview->pageCount(), 0);
    // The four shipped templates are listed alphabetically by caption; even rows get the light
    // grey background and odd rows do not.
    ASSERT_EQ(w->lvTemplates->count(), 4);
    const QStringList captions { QStringLiteral("Loans"), QStringLiteral("Movie Cards"),
                                 QStringLiteral("Movie List"), QStringLiteral("Movies by Genre") };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->lvTemplates->item(i)->text(), captions[i]);
        EXPECT_EQ(w->lvTemplates->item(i)->background().color() == QColor(243, 243, 243), i % 2 == 0) << i;
    }
}

TEST_F(ReportUiTest, EverySelectionChoiceAndSortChangeReloadsThePreview)
{
    auto w = window();
    // Selecting a row loads its template, sets the title to its native path, enables Print and
    // builds the preview.
    w->selectRow(row(*w, QStringLiteral("Movie List")));
    EXPECT_EQ(w->windowTitle(),
              QDir::toNativeSeparators(appFolder + kTemplateFolder + QStringLiteral("Movie List.ovr")));
    EXPECT_TRUE(w->acPrint->isEnabled());
    // Only the first movie is selected by default, so the report has one data row.
    EXPECT_EQ(w->Preview->document().rows, 1);
    EXPECT_EQ(w->movieIds(), ids.mid(0, 1));

    w->Include->rbAll->click();
    EXPECT_EQ(w->Preview->document().rows, ids.size());
    // value(0) yields an empty string when no text contains Charade, so the check fails instead of
    // indexing out of range.
    const QString first = allTexts(w->Preview->document()).filter(QStringLiteral("Charade")).value(0);
    EXPECT_EQ(first, QStringLiteral("Charade"));

    // Sort by title descending: the last title comes first.
    w->Include->cbSort->setCurrentIndex(w->Include->cbSort->findData(catalog::fOriginal_Title));
    // ids are in title order, so descending by title must give exactly the reverse: the last id
    // first and the first id last.
    w->Include->rbDesc->click();
    EXPECT_EQ(w->movieIds().first(), ids.last());
    EXPECT_EQ(w->movieIds().last(), ids.first());

    // Checked with none checked: no data rows.
    w->Include->rbChecked->click();
    // The fixture's checked list is empty, yet the report still lays out one page holding no data
    // rows.
    EXPECT_EQ(w->Preview->document().rows, 0);
    EXPECT_EQ(w->Preview->pageCount(), 1);
}

TEST_F(ReportUiTest, RefreshSelectsTheSameRowNumberAgain)
{
    auto w = window();
    w->selectRow(2);
    // "0 First" sorts before the shipped captions, so the new file becomes row 0 and every old row
    // moves down one. After refresh, row 2 therefore holds a different template, which shows
    // refresh restores the row number, not the template.
    app.write(kTemplateFolder + QStringLiteral("0 First.ovr"),
              testsupport::readAll(shippedTemplate(QStringLiteral("Loans.ovr"))));
    w->refresh();
    EXPECT_EQ(w->lvTemplates->count(), 5);
    EXPECT_EQ(w->selectedRow(), 2);
    EXPECT_EQ(w->windowTitle(), QDir::toNativeSeparators(w->templates().entries()[2].path));
}

TEST_F(ReportUiTest, TemplateFromAnotherFolderStaysListedUntilTheWindowCloses)
{
    testsupport::TempDir other;
    // A template from outside the template folder is appended as a fifth row and selected. Refresh
    // keeps that row, and loading the same file again reselects it instead of adding another. A
    // new window lists only the folder's four.
    const QString mine = other.write(QStringLiteral("Mine.ovr"),
                                     testsupport::readAll(shippedTemplate(QStringLiteral("Movie List.ovr"))));
    {
        auto w = window();
        FileDialog::setNextResult(mine);
        w->loadTemplate();
        ASSERT_EQ(w->lvTemplates->count(), 5);
        EXPECT_EQ(w->selectedRow(), 4);
        EXPECT_EQ(w->lvTemplates->item(4)->text(), QStringLiteral("Mine"));
        EXPECT_GT(w->Preview->pageCount(), 0);
        w->refresh();
        EXPECT_EQ(w->lvTemplates->count(), 5);
        FileDialog::setNextResult(mine); // loading it again selects its row
        w->selectRow(0);
        w->loadTemplate();
        EXPECT_EQ(w->selectedRow(), 4);
        EXPECT_EQ(w->lvTemplates->count(), 5);
        // The window is closed inside the block so the next window starts from the folder's
        // contents alone.
        w->close();
    }
    auto again = window();
    EXPECT_EQ(again->lvTemplates->count(), 4);
}

TEST_F(ReportUiTest, BrokenAndFormerTemplatesShowTheirMessageAndClearTheSelection)
{
    struct Case
    {
        const char *file;
        QByteArray content;
        const char *message;
    };
    // Each file must give exactly one message containing the expected text. The cases are
    // malformed XML (named by file), an unknown version, a zero page size, margins that leave no
    // room, and the older .frf format. Each case reselects Movie List first, so the checks show a
    // rejection clearing a working preview, title and Print action.
    const Case cases[] = {
        { "Broken.ovr", "<report version=\"1\"><band", "Broken.ovr" },
        { "Future.ovr", "<report version=\"7\"/>", "unknown version 7" },
        { "Zero.ovr", "<report version=\"1\" page=\"0x0\"/>", "no page size" },
        { "Margins.ovr", "<report version=\"1\" margins=\"150 10 150 10\"/>", "no room" },
        { "Old.frf", "FRF", ".frf" },
    };
    auto w = window();
    for (const Case &c : cases) {
        w->selectRow(row(*w, QStringLiteral("Movie List")));
        ASSERT_GT(w->Preview->pageCount(), 0);
        MessageBox::clearShownTexts();
        // app.write returns the path it wrote, and the next file dialog hands that path to
        // loadTemplate.
        FileDialog::setNextResult(app.write(QLatin1String(c.file), c.content));
        w->loadTemplate();
        ASSERT_EQ(MessageBox::shownTexts().size(), 1) << c.file;
        EXPECT_TRUE(MessageBox::shownTexts()[0].contains(QLatin1String(c.message))) << c.file;
        EXPECT_EQ(w->selectedRow(), -1) << c.file;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("none")) << c.file;
        EXPECT_EQ(w->Preview->pageCount(), 0) << c.file;
        EXPECT_FALSE(w->acPrint->isEnabled()) << c.file;
    }
}

TEST_F(ReportUiTest, ZoomBoxRules)
{
    auto w = window();
    // One step out from 5 % is clamped to 1 %. Unreadable text is taken as 100 %, so one step in
    // gives 110 %. A template reload afterwards keeps 110.
    w->cbZoom->setEditText(QStringLiteral("5 %"));
    w->zoomOut();
    EXPECT_EQ(w->cbZoom->currentText(), QStringLiteral("1 %"));
    EXPECT_DOUBLE_EQ(w->Preview->zoom(), 1.0);
    w->cbZoom->setEditText(QStringLiteral("abc"));
    w->zoomIn();
    EXPECT_EQ(w->cbZoom->currentText(), QStringLiteral("110 %"));
    w->selectRow(row(*w, QStringLiteral("Movie List")));
    EXPECT_DOUBLE_EQ(w->Preview->zoom(), 110.0); // a reload keeps the zoom
    w->resize(900, 700);
    // settle lets the resize reach the preview's viewport before the fit actions measure it.
    settle();
    // Full page must fit one whole page and come within 60 pixels of filling the height or the
    // width. Page width must fill the width to within 60 pixels. Two pages must put page 1 beside
    // page 0 on the same top line.
    w->acFullPage->trigger();
    EXPECT_EQ(w->cbZoom->currentText(), ZoomText(w->Preview->zoom()));
    const QSize view = w->Preview->viewport()->size();
    QRect page = w->Preview->pageRect(0);
    EXPECT_LE(page.height(), view.height()); // one whole page in sight
    EXPECT_LE(page.width(), view.width());
    EXPECT_TRUE(page.height() > view.height() - 60 || page.width() > view.width() - 60);
    w->acPageWidth->trigger();
    page = w->Preview->pageRect(0);
    EXPECT_LE(page.width(), view.width());
    EXPECT_GT(page.width(), view.width() - 60);
    w->acTwoPages->trigger();
    EXPECT_LE(w->Preview->pageRect(1).right(), view.width());
    EXPECT_EQ(w->Preview->pageRect(1).top(), w->Preview->pageRect(0).top()); // side by side
}

TEST_F(ReportUiTest, PageKeysWalkThePages)
{
    // With every movie in the report, Movie Cards runs to exactly two pages, so both ends of
    // First, Previous, Next and Last can be checked.
    checked = ids;
    auto w = window();
    w->resize(900, 700);
    settle();
    w->Include->rbAll->click();
    w->selectRow(row(*w, QStringLiteral("Movie Cards")));
    ASSERT_EQ(w->Preview->pageCount(), 2);
    w->acFullPage->trigger();
    EXPECT_EQ(w->Preview->currentPage(), 0);
    EXPECT_FALSE(w->acPrevious->isEnabled());
    w->acNext->trigger();
    EXPECT_EQ(w->Preview->currentPage(), 1);
    EXPECT_FALSE(w->acNext->isEnabled());
    w->acFirst->trigger();
    EXPECT_EQ(w->Preview->currentPage(), 0);
    w->acLast->trigger();
    EXPECT_EQ(w->Preview->currentPage(), 1);
}

TEST_F(ReportUiTest, PrintGoesThroughTheDialogSeam)
{
    auto w = window();
    w->Include->rbAll->click();
    w->selectRow(row(*w, QStringLiteral("Movie Cards")));
    // The first runner cancels and records whether Print was enabled while the dialog was up; it
    // must be off then and on again afterwards.
    bool enabledWhilePrinting = true;
    SetPrintDialogRunner([&](QPrinter &, QWidget *) {
        enabledWhilePrinting = w->acPrint->isEnabled();
        return false;
    });
    w->print();
    EXPECT_FALSE(enabledWhilePrinting);
    EXPECT_TRUE(w->acPrint->isEnabled());

    const QString pdf = app.file(QStringLiteral("printed.pdf"));
    // The second runner accepts and sends the job to a PDF file, so the printed pages can be
    // counted and searched for a title.
    SetPrintDialogRunner([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    w->print();
    SetPrintDialogRunner({});
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Metropolis")));
}

TEST_F(ReportUiTest, ExportPdfWritesThePagesOrShowsWhyNot)
{
    auto w = window();
    w->Include->rbAll->click();
    w->selectRow(row(*w, QStringLiteral("Movie List")));
    // A name without an extension gets .pdf added. A target inside a folder that does not exist
    // makes export show one message and create no folder.
    FileDialog::setNextResult(app.file(QStringLiteral("list")));
    w->exportPdf();
    EXPECT_EQ(pdfPages(app.file(QStringLiteral("list.pdf"))), 1);
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    FileDialog::setNextResult(app.file(QStringLiteral("missing/folder/list.pdf")));
    w->exportPdf();
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("missing"))));
}

TEST_F(ReportUiTest, DesignerRunsOnTheSelectedTemplateAndItsSavedFileIsSelected)
{
    auto w = window();
    QStringList asked;
    const QString saved = appFolder + kTemplateFolder + QStringLiteral("Saved.ovr");
    // The designer seam records the path it was opened on and writes Saved.ovr into the template
    // folder. The window must then list Saved, select it and preview it.
    w->runDesigner = [&](const QString &path) {
        asked << path;
        QFile::copy(shippedTemplate(QStringLiteral("Movie List.ovr")), saved);
        return saved;
    };
    w->openDesigner(); // nothing selected: an empty report
    w->selectRow(row(*w, QStringLiteral("Loans")));
    w->acDesigner->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QString());
    EXPECT_EQ(asked[1], w->templates().entries()[row(*w, QStringLiteral("Loans"))].path);
    EXPECT_EQ(w->lvTemplates->currentItem()->text(), QStringLiteral("Saved"));
    EXPECT_GT(w->Preview->pageCount(), 0);
}

TEST_F(ReportUiTest, TemplateDirectoryOpensInTheDesktopsHandler)
{
    QStringList opened;
    SetShellInterceptor([&](const ShellRequest &request) {
        opened << request.target;
        return true;
    });
    auto w = window();
    w->acOpenFolder->trigger();
    SetShellInterceptor({});
    ASSERT_EQ(opened.size(), 1);
    // The opened target may arrive as a file URL or a plain path; both are reduced to an absolute
    // local path before the comparison.
    const QUrl url(opened[0]);
    const QString path = url.isLocalFile() ? url.toLocalFile() : opened[0];
    EXPECT_EQ(QDir(path).absolutePath(), QDir(appFolder + kTemplateFolder).absolutePath());
}

TEST_F(ReportUiTest, SettingsAreStoredOnCloseAndReadOnOpen)
{
    {
        auto w = window();
        w->Include->cbSort->setCurrentIndex(w->Include->cbSort->findData(catalog::fYear));
        w->Include->rbAsc->click();
        // settle runs pending events before the splitter sizes are set.
        settle();
        w->spMain->setSizes({ 300, 500 });
        w->close();
    }
    // Closing stored the sort field, the direction and the first splitter size (300) in the report
    // options, and a new window reads them back.
    TSettingsReportOptions &options = *settings->Forms().Report;
    EXPECT_TRUE(options.Asc());
    EXPECT_EQ(options.SortIndex(), catalog::fYear);
    EXPECT_EQ(options.PanelWidth(), 300);
    auto again = window();
    settle();
    EXPECT_EQ(again->Include->SortField(), catalog::fYear);
    EXPECT_TRUE(again->Include->rbAsc->isChecked());
    EXPECT_EQ(again->spMain->sizes().value(0), 300);
}
