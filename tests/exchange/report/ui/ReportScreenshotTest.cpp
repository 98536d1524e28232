// Screenshots for the documentation, written only when ORVIK_SCREENSHOT_DIR
// names a folder: the report window previewing the cards template and the
// designer on the list template.
#include "ReportUiFixture.h"
#include "exchange/report/ui/ReportDesigner.h"
#include "exchange/report/ui/ReportPreview.h"
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"

#include <QAction>
#include <QRadioButton>

using namespace reportuitest;

class ReportScreenshots : public ReportUiTest
{
protected:
    // The skip comes before the base SetUp, so no sample data or windows are built when no folder
    // is named.
    void SetUp() override
    {
        folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
        ReportUiTest::SetUp();
    }
    void save(QWidget &w, const QString &name)
    {
        // Lets pending events and painting settle before the widget is grabbed into the named
        // file.
        settle(300);
        EXPECT_TRUE(w.grab().save(folder + u'/' + name));
    }
    QString folder;
};

TEST_F(ReportScreenshots, ReportWindowAndDesigner)
{
    auto w = window();
    w->resize(1100, 760);
    // All movies are included, the cards template is selected and the view is zoomed to page width
    // before the grab.
    w->Include->rbAll->click();
    w->selectRow(row(*w, QStringLiteral("Movie Cards")));
    w->acPageWidth->trigger();
    save(*w, QStringLiteral("report-window.png"));

    TReportDesigner designer(nullptr, sample.session, appFolder + kTemplateFolder);
    designer.resize(1200, 760);
    designer.show();
    designer.openFile(shippedTemplate(QStringLiteral("Movie List.ovr")));
    // Selects object 1 of band 1, so the shot shows a selection.
    designer.model().select({ 1, 1 });
    save(designer, QStringLiteral("report-designer.png"));
}
