#pragma once

#include "scripts/multiupdate/Top250List.h"
#include "scripts/multiupdate/ui/MultiUpdateWin.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace scripts::ui {

// "IMDB Top 250 List": the chart's films read from the list file the chart
// script writes, the ones the catalog holds marked.
class TTop250Win : public QDialog
{
    Q_OBJECT
public:
    TTop250Win(QWidget *parent, catalog::CatalogSession &session, TOrvikMcSettings &settings,
               const TScriptSetup &setup, TMovieListLinks links);
    ~TTop250Win() override;

    // Runs the chart script and rereads the list when it wrote one.
    void Update();
    // Reads the list file into the rows.
    void ReadList();
    // The address the link shows: the selected row's, else the chart's.
    QString ShownAddress() const;
    void GotoWebsite();
    void GotoMyList();

    QString ChartAddress() const { return m_chart; }
    QString ListPath() const;
    int FoundCount() const { return m_found; }
    qint64 RowMovie(int row) const;
    Tclass_PScript &Host() { return *m_host; }

    // Opens an address in the web browser (tests record instead).
    std::function<void(const QString &)> openAddress;

    QLabel *lbStatus, *lnAddress, *pnProcessing;
    QTreeWidget *LW;
    QPushButton *btnUpdate, *btnCancel;
    QAction *aGotoWebsite, *aGotoMyList;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void showStatus();
    void rowChanged();
    void colourRow(QTreeWidgetItem *item, int row);
    void setBusy(bool busy);
    void storeSettings();

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    TScriptSetup m_setup;
    TMovieListLinks m_links;
    std::unique_ptr<TWidgetScriptDialogs> m_dialogs;
    std::unique_ptr<Tclass_PScript> m_host;
    QString m_chart;
    int m_found = 0;
    bool m_shown = false;
    bool m_reading = false;
    bool m_closing = false;
    bool m_stored = false;
};

} // namespace scripts::ui
