#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}

namespace exchange {
class ImportPreviewModel;
}

namespace exchange::ui {

class ImportSourcePage;

// "Import Data": rows of a delimited file or a workbook, previewed with
// check boxes; a click on a column header maps the column to the field
// chosen in "Available fields names". Import adds every checked row as a new
// movie, all or nothing: a row with a cell that cannot be stored is marked
// with its line and reason and nothing is written.
class TImportFrm : public QDialog
{
    Q_OBJECT
public:
    enum Page { Csv = 0, Excel = 1, Access = 2, AllMyMovies = 3 };

    TImportFrm(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *parent = nullptr);
    ~TImportFrm() override;

    void setPage(int page);
    int page() const { return m_page; }
    // "&Browse": asks for the page's file and reads it.
    void browse();
    // Reads a file into the preview (Browse after the dialog); false after
    // an error (shown).
    bool readFile(const QString &path);
    // Maps a column to the field chosen in the drop-down (a header click).
    void mapColumn(int column);
    // Imports the checked rows; true when movies were added.
    bool importRows();

    ImportPreviewModel *model() const { return m_model; }
    QComboBox *fieldBox() const { return m_fields; }
    QLineEdit *delimiterEdit() const { return m_delimiter; }
    QPushButton *importButton() const { return m_import; }
    QTableView *view() const { return m_view; }
    QLabel *fromLabel() const { return m_from; } // "Import from" and the file
    bool unmapped() const { return m_unmapped; }
    // The page of the Access or All MyMovies source; null for the others.
    ImportSourcePage *sourcePage(int page) const;

protected:
    void done(int result) override;

private:
    void updateEnabling();
    void showContextMenu(const QPoint &at);

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    int m_page = Csv;
    QString m_paths[4];
    bool m_unmapped = true;
    QListWidget *m_sideBar;
    QLabel *m_from;
    QStackedWidget *m_panels; // the rows' preview, then the two source pages
    ImportSourcePage *m_access, *m_amm;
    QLineEdit *m_delimiter;
    QComboBox *m_fields;
    QTableView *m_view;
    ImportPreviewModel *m_model;
    QPushButton *m_import;
};

} // namespace exchange::ui
