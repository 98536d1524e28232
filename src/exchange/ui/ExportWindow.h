#pragma once

#include "catalog/MovieSQL.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class TIncludemovFrame;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}
namespace mainwindow {
class FieldsFrame;
}

namespace exchange::ui {

class TemplateEditor;

// Where the export window takes its movies from: the counts of the main
// list's rows and the ids of the chosen rows, in list order.
struct MovieSource
{
    std::function<catalog::ListRowCounts()> counts;
    std::function<QList<qint64>(catalog::MovieChoice)> ids;
};

// "Export Data": the chosen movies in the chosen order as an HTML page from
// an export template, delimited text, an xlsx workbook or SQL statements.
class TExportf : public QDialog
{
    Q_OBJECT
public:
    enum Page { Html = 0, Csv = 1, Excel = 2, Sql = 3 };

    TExportf(catalog::CatalogSession &session, TOrvikMcSettings &settings, MovieSource source,
             QWidget *parent = nullptr);
    ~TExportf() override;

    void setPage(int page);
    int page() const { return m_page; }
    // Asks for the output file and writes it (the Export button).
    void exportChosen();
    // Writes the current page's form to `path`; false after an error (shown)
    // or a cancel. The file is opened afterwards unless told otherwise.
    bool exportTo(const QString &path, bool openAfterwards = true);
    // The movies the export writes, in order.
    QList<qint64> chosenIds() const;

    TemplateEditor *templateEditor() const { return m_template; }
    TIncludemovFrame *includeFrame() const { return m_include; }
    mainwindow::FieldsFrame *fieldsOf(int page) const;
    QLineEdit *delimiterEdit() const { return m_delimiter; }
    QCheckBox *columnTitlesBox() const { return m_titles; }
    QCheckBox *quoteBox() const { return m_quote; }
    QLineEdit *tableNameEdit() const { return m_table; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    QWidget *makeHtmlPage();
    QWidget *makeCsvPage();
    QWidget *makeSqlPage();
    QWidget *makeFieldsPage();
    void loadSettings();
    void saveSettings();
    QList<int> selectedFields(int page) const;
    void setSelectedFields(int page, const QStringList &ids);

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    MovieSource m_source;
    int m_page = Html;
    bool m_saved = false;
    QListWidget *m_sideBar;
    QLabel *m_title;
    QStackedWidget *m_pages;
    TemplateEditor *m_template = nullptr;
    mainwindow::FieldsFrame *m_csvFields = nullptr, *m_excelFields = nullptr, *m_sqlFields = nullptr;
    QLineEdit *m_delimiter = nullptr, *m_replace = nullptr, *m_table = nullptr;
    QCheckBox *m_titles = nullptr, *m_quote = nullptr, *m_formulas = nullptr;
    QCheckBox *m_sqlUpdate = nullptr, *m_sqlDrop = nullptr, *m_sqlCreate = nullptr;
    QCheckBox *m_copyPictures = nullptr, *m_onlyNew = nullptr;
    TIncludemovFrame *m_include;
};

} // namespace exchange::ui
