#pragma once

#include "catalog/MovieSQL.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/multiupdate/MultiUpdate.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TIncludemovFrame;
class TOrvikMcSettings;
class TWidgetScriptDialogs;
class TWorkWin;

namespace catalog {
class CatalogSession;
}

namespace scripts::ui {

// What the multi update and top-250 windows need of the main window's list.
struct TMovieListLinks
{
    // The movies of a "Movies to include" choice, in list order.
    std::function<QList<qint64>(catalog::MovieChoice)> collectIds;
    std::function<catalog::ListRowCounts()> countRows;
    // Makes exactly these movies checked.
    std::function<void(const QList<qint64> &)> checkMovies;
    // Moves the list's selection to this movie.
    std::function<void(qint64)> selectMovie;
};

// Where the scripts are and how they reach the web.
struct TScriptSetup
{
    QString AppFolder; // with a trailing separator: Scripts.ini and Scripts/ are in it
    DownloadProxy Proxy;
    TWorkWin *Work = nullptr; // the program's progress window (may be null)
    QString ScriptsFolder() const { return AppFolder + QStringLiteral("Scripts/"); }
    QString CataloguePath() const { return AppFolder + QStringLiteral("Scripts.ini"); }
    // The places scripts may read, for the open catalog.
    TScriptPlaces Places(catalog::CatalogSession &session) const;
};

// "Multi Update": runs one information script over the movies to include
// and writes what it sets into each of them; a movie that fails is listed
// with its reason while the others go on.
class TMultiUpdateWin : public QDialog
{
    Q_OBJECT
public:
    TMultiUpdateWin(QWidget *parent, catalog::CatalogSession &session, TOrvikMcSettings &settings,
                    const TScriptSetup &setup, const TWebScriptList &scripts, TMovieListLinks links);
    ~TMultiUpdateWin() override;

    // Asks, then runs the walk (returns when it ends).
    void Update();
    // Recomputes the included movies from the list and the choice.
    void RecomputeIncluded();
    void CheckAllFields(bool on);
    // Makes the not-updated movies the checked ones of the list.
    void CheckNotUpdated();
    void SelectScript(int index);

    const QList<qint64> &Included() const { return m_included; }
    TMultiUpdate &Walk() { return *m_walk; }
    catalog::FieldSet TickedFields() const;
    TScriptInfo *ChosenScript() const;

    QRadioButton *rbTitle, *rbWebsite;
    TIncludemovFrame *Include;
    QComboBox *cbScripts;
    QListWidget *lbFields;
    QCheckBox *cbShowResults, *cbStopAtFailure;
    QLabel *lbCount, *lbStatus, *lbRequest, *lnNotUpdated;
    QProgressBar *pbProgress;
    QTreeWidget *lvMovies;
    QPushButton *btnUpdate, *btnPause, *btnCancel;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    class Dialogs;
    void buildUi();
    void retranslate();
    void fillScripts(const TWebScriptList &scripts);
    void updateEnabled();
    void movieDone(int index, const TMultiUpdateMovie &movie);
    void restyleFields();
    void storeSettings();

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    TScriptSetup m_setup;
    TMovieListLinks m_links;
    std::unique_ptr<TScriptList> m_list;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<TMultiUpdate> m_walk;
    QList<qint64> m_included;
    bool m_closeRequested = false;
};

} // namespace scripts::ui
