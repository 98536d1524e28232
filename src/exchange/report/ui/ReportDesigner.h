#pragma once

#include "exchange/report/ReportDesignModel.h"

#include <QDialog>

class QAction;
class QMainWindow;
class QScrollArea;

namespace catalog {
class CatalogSession;
}

namespace exchange::report::ui {

class DesignerCanvas;
class DesignerProperties;
class DesignerVariables;

// The report designer: the variables at the left, the page with its bands
// in the middle, the properties of the selection at the right; New, Open,
// Save and Save As in the report folder, undo and redo, adding bands and
// objects, and a preview of the template filled with the catalog's movies.
// The window is thin: the model holds the template, the canvas, the
// property panel and the variable list are its controllers.
class TReportDesigner : public QDialog
{
    Q_OBJECT
public:
    TReportDesigner(QWidget *owner, catalog::CatalogSession &session, const QString &folder);
    ~TReportDesigner() override;

    // Loads a template file; a message and false when it cannot be read.
    bool openFile(const QString &path);
    void newReport();
    void open();
    bool save(); // Save As when the template has no file yet
    bool saveAs();
    void preview();
    void done(int result) override;

    ReportDesignModel &model() { return m_model; }
    // The file written last ("" when nothing was saved).
    const QString &lastSaved() const { return m_lastSaved; }

    DesignerCanvas *Canvas;
    DesignerProperties *Properties;
    DesignerVariables *Variables;
    QAction *acNew, *acOpen, *acSave, *acSaveAs, *acUndo, *acRedo, *acDelete, *acPreview;
    QAction *acAddText, *acAddPicture, *acAddLine, *acAddRect, *acSnap;

private:
    void buildActions();
    void updateState();
    bool writeTo(const QString &path);
    bool maybeSave();

    catalog::CatalogSession &m_session;
    QString m_folder, m_lastSaved;
    ReportDesignModel m_model;
    QMainWindow *m_main;
};

// Runs the designer modally on a template file (empty: a new template) with
// its file dialogs in `folder`; gives the file saved last, if any.
QString RunReportDesigner(QWidget *owner, catalog::CatalogSession &session, const QString &path,
                          const QString &folder);

} // namespace exchange::report::ui
