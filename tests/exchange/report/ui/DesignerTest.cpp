/*
 * Drives the report designer both through ReportDesignModel directly and through the
 * TReportDesigner window. Covered are edits with undo and redo, saving and reloading, the prompt
 * on unsaved changes, mouse and key handling on the canvas, and the properties and variables
 * panels that follow the selection. A selection is a pair of band index and object index, where -1
 * as the object index selects the band itself. The window tests use the ReportUiTest fixture's
 * sample session and application folder, and answer file and message dialogs in advance through
 * FileDialog and MessageBox.
 */
#include "ReportUiFixture.h"
#include "exchange/report/ReportDesignModel.h"
#include "exchange/report/ui/DesignerCanvas.h"
#include "exchange/report/ui/DesignerProperties.h"
#include "exchange/report/ui/DesignerVariables.h"
#include "exchange/report/ui/ReportDesigner.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QTest>

using namespace reportuitest;

TEST(ReportDesignModel, EditsUndoAndRedoStepByStep)
{
    ReportDesignModel model;
    const ReportTemplate fresh = model.report();
    EXPECT_FALSE(model.isModified());
    // The report title goes first, so it gets index 0. A second title returns the existing band
    // instead of adding one.
    const int title = model.addBand(BandKind::ReportTitle);
    EXPECT_EQ(title, 0); // bands stay in layout order
    EXPECT_EQ(model.addBand(BandKind::ReportTitle), 0); // one of a kind
    ASSERT_EQ(model.addObject(ObjectKind::Text), 0);
    model.moveSelection(QPointF(5, 2));
    // Both calls are relative: from the new object's 0, 0, 40 x 5 they give position 5, 2 and size
    // 50 x 6.
    model.resizeSelection(QSizeF(10, 1));
    EXPECT_EQ(model.selectedObject()->geometry, QRectF(5, 2, 50, 6));
    EXPECT_TRUE(model.isModified());

    // A drag is one step however many moves it makes.
    model.beginGesture();
    for (int i = 0; i < 10; ++i)
        model.moveSelection(QPointF(1, 0));
    model.endGesture();
    EXPECT_EQ(model.selectedObject()->geometry.x(), 15);
    model.undo();
    EXPECT_EQ(model.selectedObject()->geometry.x(), 5);
    model.redo();
    EXPECT_EQ(model.selectedObject()->geometry.x(), 15);

    // Each call appends the name in brackets to the selected text object.
    model.insertVariable(QStringLiteral("$Original_Title"));
    EXPECT_EQ(model.selectedObject()->text, QStringLiteral("[$Original_Title]"));
    model.insertVariable(QStringLiteral("$Year"));
    EXPECT_EQ(model.selectedObject()->text, QStringLiteral("[$Original_Title][$Year]"));

    // The first delete removes the object and leaves its band selected, so the second removes the
    // band.
    model.deleteSelection();
    EXPECT_TRUE(model.report().bands[0].objects.isEmpty());
    model.deleteSelection(); // the band itself
    // Undoing every step gives back the fresh report, and the undone steps stay available for
    // redo.
    while (model.canUndo())
        model.undo();
    EXPECT_TRUE(model.report() == fresh);
    EXPECT_TRUE(model.canRedo());
}

TEST_F(ReportUiTest, DesignerSavesATemplateThatLoadsBackEqual)
{
    TReportDesigner designer(nullptr, sample.session, appFolder + kTemplateFolder);
    designer.show();
    ASSERT_TRUE(designer.openFile(shippedTemplate(QStringLiteral("Movies by Genre.ovr"))));
    ReportDesignModel &model = designer.model();
    // Band 0, object 0 of the opened template.
    model.select({ 0, 0 });
    model.moveSelection(QPointF(1.5, 0.5));
    model.addBand(BandKind::Summary);
    model.addObject(ObjectKind::Rectangle);
    const QString path = app.file(QStringLiteral("Copy"));
    // The next file dialog answers with a name without extension, and saveAs adds .ovr.
    FileDialog::setNextResult(path);
    ASSERT_TRUE(designer.saveAs());
    EXPECT_EQ(designer.lastSaved(), path + QStringLiteral(".ovr"));
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(LoadReportTemplate(path + QStringLiteral(".ovr")) == model.report());
    // Save writes to the same file again.
    model.select({ 0, -1 });
    model.resizeSelection(QSizeF(0, 3));
    ASSERT_TRUE(designer.save());
    EXPECT_TRUE(LoadReportTemplate(path + QStringLiteral(".ovr")) == model.report());
}

TEST_F(ReportUiTest, DesignerAsksBeforeDroppingChanges)
{
    TReportDesigner designer(nullptr, sample.session, appFolder + kTemplateFolder);
    designer.show();
    designer.model().addBand(BandKind::Summary);
    // Cancel keeps the window open with its changes. No closes it without saving, leaving
    // lastSaved empty.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    designer.reject();
    EXPECT_TRUE(designer.isVisible());
    MessageBox::setNextAnswer(QMessageBox::No);
    designer.reject();
    EXPECT_FALSE(designer.isVisible());
    EXPECT_TRUE(designer.lastSaved().isEmpty());
}

TEST_F(ReportUiTest, CanvasMovesAndResizesWithMouseAndKeys)
{
    TReportDesigner designer(nullptr, sample.session, appFolder + kTemplateFolder);
    designer.show();
    ReportDesignModel &model = designer.model();
    model.select({ 1, -1 }); // the data band of a new report
    model.addObject(ObjectKind::Text);
    DesignerCanvas *canvas = designer.Canvas;
    // At zoom 4 a millimetre is 4 pixels, so pixel moves divide by 4 to give millimetres.
    canvas->setZoom(4);
    // The object's on-screen rectangle for band 1, object 0.
    const QRectF r = canvas->objectRect(1, 0);
    const QPoint inside = r.center().toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, inside);
    QTest::mouseMove(canvas, inside + QPoint(20, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, inside + QPoint(20, 0));
    EXPECT_DOUBLE_EQ(model.selectedObject()->geometry.x(), 5.0); // 20 px at 4 px a mm
    // Dragging the bottom-right corner resizes: 8 by 4 pixels add 2 by 1 mm to the 40 x 5 object,
    // giving 42 x 6.
    const QPoint corner = canvas->objectRect(1, 0).bottomRight().toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
    QTest::mouseMove(canvas, corner + QPoint(8, 4));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, corner + QPoint(8, 4));
    EXPECT_DOUBLE_EQ(model.selectedObject()->geometry.width(), 42.0);
    EXPECT_DOUBLE_EQ(model.selectedObject()->geometry.height(), 6.0);
    // Each key moves, or with Shift resizes, by 0.5 mm. Right takes x from 5 to 5.5, and
    // Shift+Down takes the height from 6 to 6.5.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(model.selectedObject()->geometry, QRectF(5.5, 0, 42, 6.5));
    // Three undos reverse both keys and the corner drag, back to the state after the first drag.
    model.undo();
    model.undo();
    model.undo();
    EXPECT_EQ(model.selectedObject()->geometry, QRectF(5, 0, 40, 5));
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(model.report().bands[1].objects.isEmpty());
}

TEST_F(ReportUiTest, PropertiesAndVariablesEditTheSelection)
{
    TReportDesigner designer(nullptr, sample.session, appFolder + kTemplateFolder);
    designer.show();
    ReportDesignModel &model = designer.model();
    // The properties page follows the selection: 0 for the report, 1 for a band, 2 for an object.
    EXPECT_EQ(designer.Properties->pageIndex(), 0);
    model.select({ 1, -1 });
    EXPECT_EQ(designer.Properties->pageIndex(), 1);
    model.addObject(ObjectKind::Text);
    EXPECT_EQ(designer.Properties->pageIndex(), 2);
    // seGeometry[0] edits the x position.
    designer.Properties->seGeometry[0]->setValue(12);
    EXPECT_DOUBLE_EQ(model.selectedObject()->geometry.x(), 12.0);
    designer.Properties->eText->setPlainText(QStringLiteral("Hello [$Year]"));
    EXPECT_EQ(model.selectedObject()->text, QStringLiteral("Hello [$Year]"));

    const QStringList fields = designer.Variables->names(QStringLiteral("Movie Fields"));
    const QStringList labels = designer.Variables->names(QStringLiteral("Movie Field Labels"));
    // 59 labels, the same count as MovieVariableFields.
    EXPECT_EQ(labels.size(), 59);
    EXPECT_TRUE(fields.contains(QStringLiteral("$Original_Title")));
    EXPECT_TRUE(fields.contains(QStringLiteral("$Video_Codec")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Lb_Original_Title")));
    // Switching the data source brings in the loan field group.
    model.edit([](ReportTemplate &t) { t.dataSource = kLoansSource; });
    EXPECT_TRUE(
        designer.Variables->names(QStringLiteral("Loan Fields")).contains(QStringLiteral("Borrower")));
}
