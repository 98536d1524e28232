#pragma once

#include "exchange/ui/AccessSource.h"
#include "exchange/ui/ImportSourcePage.h"

#include <QList>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class TScriptEditorWidget;

namespace catalog {
class SqlTransaction;
class TDataSet;
} // namespace catalog

namespace exchange::ui {

// The Access page: "Table Names" and "Field Names" of the chosen Jet
// database, "Copy" for the field names, and the script editor in its import
// mode (".imps" scripts). The editor's Run runs the script; its queries reach
// the database through PreConnect, and everything the run writes to the
// catalog is one transaction: a run that fails or is stopped leaves the
// catalog as it was, a run that ends well announces its new movies once.
class TAccessImportPage : public ImportSourcePage
{
    Q_OBJECT
public:
    TAccessImportPage(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                      QWidget *parent = nullptr);
    ~TAccessImportPage() override;

    QString fileFilter() const override;
    bool openFile(const QString &path) override;
    bool canImport() const override { return false; } // the editor's Run imports
    bool runImport() override { return false; }
    bool mayClose() override;

    // Asks for a file (the window's Browse for this page) and reads it.
    void browse();
    // "Copy": the field names, one a line, to the clipboard.
    void copyFieldNames();

    TAccessSource &source() { return m_source; }
    TScriptEditorWidget *editor() const { return m_editor; }
    QComboBox *tableBox() const { return m_tables; }
    QComboBox *fieldBox() const { return m_fields; }
    QPushButton *copyButton() const { return m_copy; }
    // The movies the last run added (empty after a failed run).
    const QList<qint64> &addedMovies() const { return m_added; }

private:
    void fillFields();
    void updateEnabling();
    void preConnect(catalog::TDataSet *query);
    void runStarted();
    void runEnded();

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    TAccessSource m_source;
    TScriptEditorWidget *m_editor = nullptr;
    QComboBox *m_tables, *m_fields;
    QPushButton *m_copy;
    QWidget *m_lists;
    std::unique_ptr<catalog::SqlTransaction> m_run;
    qint64 m_lastIdBefore = 0;
    int m_changesBefore = 0;
    bool m_batch = false;
    QList<qint64> m_added;
};

} // namespace exchange::ui
