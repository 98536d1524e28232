#pragma once

#include "catalog/MovieSQL.h"
#include "exchange/report/ReportTemplate.h"
#include "exchange/report/ReportTemplateList.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QListWidget;
class QMainWindow;
class QPushButton;
class QSplitter;
class QToolBar;
class TIncludemovFrame;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}

namespace exchange::report::ui {

class ReportPreview;

// What the report window asks of the main window's movie list.
struct ReportMovieLinks
{
    // The movies of a "Movies to include" choice, in list order.
    std::function<QList<qint64>(catalog::MovieChoice)> collectIds;
    std::function<catalog::ListRowCounts()> countRows;

    // Links over the rows of a movie list (the main window's model), asked
    // for each time the window collects.
    static ReportMovieLinks fromListRows(catalog::CatalogSession &session,
                                         std::function<const catalog::MovieListRows *()> rows);
};

// "Report Templates": the templates of the report folder at the left above
// the movie choice and sort, the preview of the selected template filled
// with the chosen movies at the right. Every change of template, choice or
// sort lays the report out again. Prints through the print dialog seam,
// saves the pages as PDF and opens the designer. Runs modally; settings
// under Forms Report.
class TReportTempf : public QDialog
{
    Q_OBJECT
public:
    TReportTempf(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings,
                 ReportMovieLinks links);
    ~TReportTempf() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

public:
    // The commands (also for tests).
    void refresh();
    void loadTemplate();
    void openDesigner();
    void print();
    void exportPdf();
    void zoomIn() { stepZoom(10); }
    void zoomOut() { stepZoom(-10); }
    void openTemplateFolder();
    void reloadPreview();

    int selectedRow() const; // -1 for none
    void selectRow(int row);
    const ReportTemplateList &templates() const { return m_list; }
    // The movies the preview shows, in report order.
    const QList<qint64> &movieIds() const { return m_ids; }

    // Runs the designer on a template file (empty: a new template); gives
    // the file saved last, if any. Tests replace it.
    std::function<QString(const QString &path)> runDesigner;

    QListWidget *lvTemplates;
    TIncludemovFrame *Include;
    ReportPreview *Preview;
    QComboBox *cbZoom;
    QSplitter *spMain;
    QToolBar *tbReport;
    QAction *acRefresh, *acLoad, *acDesigner, *acPrint, *acExportPdf, *acFirst, *acPrevious, *acNext, *acLast;
    QAction *acFullPage, *acTwoPages, *acPageWidth, *acZoomIn, *acZoomOut, *acOpenFolder;
    QPushButton *bClose;

private:
    void buildActions();
    void fillList();
    void rowChanged();
    void stepZoom(int step);
    void showZoom();
    void updatePageActions();
    void applySettings();
    void storeSettings();
    QString designerFolder() const;

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    ReportMovieLinks m_links;
    ReportTemplateList m_list;
    QMainWindow *m_main;
    QList<qint64> m_ids;
    std::optional<ReportTemplate> m_template;
    bool m_filling = false, m_printing = false, m_stored = false;
    QString m_pdfFolder;
    int m_panelWidth = 0;
};

} // namespace exchange::report::ui
