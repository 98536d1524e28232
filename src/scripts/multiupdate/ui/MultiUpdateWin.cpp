/*
 * Builds the Multi Update dialog and drives one TMultiUpdate walk from it. The constructor creates
 * the widgets, then the Dialogs adapter, then the walk with its host places and proxy. It connects
 * the walk's signals to the status labels and the result list. The chosen script, the ticked
 * fields and the included movie ids from TMovieListLinks feed Update, which waits in Run until the
 * walk ends and points Cancel at the walk while it runs. Closing during a walk only cancels it and
 * sets m_closeRequested; Update closes the window once Run has returned.
 */
#include "scripts/multiupdate/ui/MultiUpdateWin.h"

#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ui/WidgetScriptDialogs.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace scripts::ui {

// Gathers the folders the script host works with from the setup and the open session. The
// constructor hands these to the walk's host.
TScriptPlaces TScriptSetup::Places(catalog::CatalogSession &session) const
{
    TScriptPlaces places;
    places.ScriptsFolder = ScriptsFolder();
    places.CatalogFile = session.path();
    places.PicturesFolder = session.dataModule().PicturesFolder();
    places.ThumbnailsFolder = session.dataModule().ThumbnailsFolder();
    return places;
}

// The script windows over this window; requests show their state in the
// window itself (its Cancel ends them), so it stays usable between movies.
class TMultiUpdateWin::Dialogs : public TWidgetScriptDialogs
{
public:
    Dialogs(TMultiUpdateWin *win, TWorkWin *work)
        : TWidgetScriptDialogs(win, work)
        , m_win(win)
    {
    }
    void RequestStarted(const QString &, const QString &status, std::function<void()>) override
    {
        // The request's cancel callback is dropped. During a run, the window's Cancel button,
        // wired to the walk, is what stops it.
        m_win->lbRequest->setText(status);
    }
    void RequestStatus(const QString &text) override { m_win->lbRequest->setText(text); }
    void RequestEnded() override { m_win->lbRequest->clear(); }
    // Running and RunEnded do nothing, so no separate running window appears between movies.
    void Running(qint64, const std::function<void()> &) override { }
    void RunEnded() override { }

private:
    TMultiUpdateWin *m_win;
};

TMultiUpdateWin::TMultiUpdateWin(QWidget *parent, catalog::CatalogSession &session,
                                 TOrvikMcSettings &settings, const TScriptSetup &setup,
                                 const TWebScriptList &scripts, TMovieListLinks links)
    : QDialog(parent)
    , m_session(session)
    , m_settings(settings)
    , m_setup(setup)
    , m_links(std::move(links))
    , m_list(std::make_unique<TScriptList>(setup.CataloguePath()))
{
    setObjectName(QStringLiteral("MultiUpdateWin"));
    buildUi();
    // Dialogs is created after buildUi because it writes to lbRequest. It must exist before the
    // walk, which is given its pointer.
    m_dialogs = std::make_unique<Dialogs>(this, setup.Work);
    m_walk = std::make_unique<TMultiUpdate>(session, m_dialogs.get());
    m_walk->Host().SetPlaces(setup.Places(session));
    m_walk->Host().SetProxy(setup.Proxy);
    // The walk calls this with the last failure reason. A true result lets the walk go on with the
    // next movies, and Yes is the default answer.
    m_walk->AskAfterRequestFailures = [this](const QString &reason) {
        return MessageBox::Show(this, QMessageBox::Question,
                                Tr("Three movies in a row failed on their requests:\n\n%1\n\nGo on with the "
                                   "next movies?")
                                    .arg(reason),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
    };
    connect(m_walk.get(), &TMultiUpdate::movieStarted, this,
            [this](int, const QString &title) { lbStatus->setText(u' ' + title); });
    connect(m_walk.get(), &TMultiUpdate::movieDone, this, &TMultiUpdateWin::movieDone);
    connect(m_walk.get(), &TMultiUpdate::pausedChanged, this,
            [this](bool paused) { btnPause->setText(paused ? Tr("&Resume") : Tr("&Pause")); });
    // fillScripts sets the field ticks from the chosen script. RecomputeIncluded then gathers the
    // movie ids; both of them refresh the enabled state.
    fillScripts(scripts);
    Include->SetChoice(catalog::MovieChoice::Selected);
    RecomputeIncluded();
    retranslate();
}

TMultiUpdateWin::~TMultiUpdateWin()
{
    // The walk is released before any other member is destroyed, so it never outlives the Dialogs
    // object it was given.
    m_walk.reset();
}

void TMultiUpdateWin::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *wayBox = new QGroupBox(Tr("Update way"), this);
    auto *wayLayout = new QHBoxLayout(wayBox);
    rbTitle = new QRadioButton(wayBox);
    rbWebsite = new QRadioButton(wayBox);
    rbWebsite->setChecked(true);
    wayLayout->addWidget(rbTitle);
    wayLayout->addWidget(rbWebsite);
    left->addWidget(wayBox);
    Include = new TIncludemovFrame(this);
    Include->cbSort->parentWidget()->hide(); // the walk keeps the list's order
    left->addWidget(Include);
    cbScripts = new QComboBox(this);
    left->addWidget(cbScripts);
    cbShowResults = new QCheckBox(this);
    cbStopAtFailure = new QCheckBox(this);
    left->addWidget(cbShowResults);
    left->addWidget(cbStopAtFailure);
    auto *statusBox = new QGroupBox(Tr("Update Status"), this);
    auto *statusLayout = new QVBoxLayout(statusBox);
    lbCount = new QLabel(statusBox);
    lbStatus = new QLabel(statusBox);
    lbRequest = new QLabel(statusBox);
    pbProgress = new QProgressBar(statusBox);
    // A range of 0 to 1 shows an empty bar while idle. A 0-to-0 range would make QProgressBar show
    // a busy indicator; Update keeps the maximum at least 1 for the same reason.
    pbProgress->setRange(0, 1);
    pbProgress->setValue(0);
    lnNotUpdated = new QLabel(statusBox);
    lnNotUpdated->setTextFormat(Qt::RichText);
    lnNotUpdated->hide();
    for (QWidget *w :
         std::initializer_list<QWidget *> { lbCount, lbStatus, lbRequest, pbProgress, lnNotUpdated })
        statusLayout->addWidget(w);
    left->addWidget(statusBox);
    left->addStretch(1);
    top->addLayout(left, 1);

    auto *fieldsBox = new QGroupBox(Tr("Modifiable fields"), this);
    auto *fieldsLayout = new QVBoxLayout(fieldsBox);
    lbFields = new QListWidget(fieldsBox);
    lbFields->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every field starts ticked. SelectScript then unticks the fields the chosen script excludes.
    for (int id : ModifiableFields()) {
        auto *item = new QListWidgetItem(catalog::FieldCaption(id), lbFields);
        item->setData(Qt::UserRole, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    fieldsLayout->addWidget(lbFields);
    top->addWidget(fieldsBox, 1);
    layout->addLayout(top);

    lvMovies = new QTreeWidget(this);
    lvMovies->setRootIsDecorated(false);
    lvMovies->setColumnCount(3);
    lvMovies->header()->setStretchLastSection(true);
    layout->addWidget(lvMovies, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnUpdate = new QPushButton(this);
    btnPause = new QPushButton(this);
    btnCancel = new QPushButton(this);
    btnUpdate->setDefault(true);
    btnPause->setEnabled(false);
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnPause);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(640, 560);

    connect(btnUpdate, &QPushButton::clicked, this, &TMultiUpdateWin::Update);
    connect(btnPause, &QPushButton::clicked, this, [this] {
        if (m_walk->Paused())
            m_walk->Resume();
        else
            m_walk->Pause();
    });
    connect(btnCancel, &QPushButton::clicked, this, &TMultiUpdateWin::reject);
    connect(Include, &TIncludemovFrame::choiceChanged, this, [this] { RecomputeIncluded(); });
    connect(cbScripts, &QComboBox::currentIndexChanged, this, &TMultiUpdateWin::SelectScript);
    // restyleFields blocks the list's signals while it recolours items, so its own changes do not
    // fire itemChanged again.
    connect(lbFields, &QListWidget::itemChanged, this, [this] { restyleFields(); });
    connect(lbFields, &QListWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(Tr("Check &All"), this, [this] { CheckAllFields(true); });
        menu.addAction(Tr("Check &None"), this, [this] { CheckAllFields(false); });
        menu.exec(lbFields->viewport()->mapToGlobal(pos));
    });
    connect(lnNotUpdated, &QLabel::linkActivated, this, [this] { CheckNotUpdated(); });
}

void TMultiUpdateWin::retranslate()
{
    setWindowTitle(Tr("Multi Update"));
    rbTitle->setText(Tr("Original Title"));
    rbWebsite->setText(Tr("Website Address"));
    cbShowResults->setText(Tr("Show Result Window"));
    cbStopAtFailure->setText(Tr("Stop at the first failure"));
    // The text is set only when the label is empty, so retranslating never overwrites a count
    // already shown.
    if (lbCount->text().isEmpty())
        lbCount->setText(Tr("Ready"));
    lvMovies->setHeaderLabels({ Tr("Title"), Tr("Result"), Tr("Reason") });
    btnUpdate->setText(Tr("&Update"));
    // The null check lets this run even before the walk exists.
    btnPause->setText(m_walk && m_walk->Paused() ? Tr("&Resume") : Tr("&Pause"));
    btnCancel->setText(Tr("Cancel"));
}

void TMultiUpdateWin::fillScripts(const TWebScriptList &scripts)
{
    const QString current = m_settings.Folders().Path(FolderId::CurrentMultiUpdate);
    int chosen = 0;
    // currentIndexChanged is blocked while the combo fills, so SelectScript runs once at the end,
    // for the final choice.
    const QSignalBlocker blocker(cbScripts);
    for (const TWebScript &script : scripts) {
        TScriptInfo *info = m_list->Add(script.Path);
        // A path the script list does not add is skipped. Combo rows therefore need not match
        // positions in `scripts`.
        if (!info)
            continue;
        const QString icon = m_setup.ScriptsFolder() + QStringLiteral("Icons/") +
            QFileInfo(info->FileName).completeBaseName() + QStringLiteral(".ico");
        cbScripts->addItem(QFileInfo::exists(icon) ? QIcon(icon) : QIcon(),
                           script.Title.isEmpty() ? info->DisplayTitle() : script.Title, info->FullPath());
        // The script that storeSettings remembered is preselected. The paths are compared as
        // QFileInfo objects rather than as plain text.
        if (!current.isEmpty() && QFileInfo(info->FullPath()) == QFileInfo(current))
            chosen = cbScripts->count() - 1;
    }
    // An empty combo gets index -1, so ChosenScript returns null.
    cbScripts->setCurrentIndex(cbScripts->count() > 0 ? chosen : -1);
    SelectScript(cbScripts->currentIndex());
}

TScriptInfo *TMultiUpdateWin::ChosenScript() const
{
    const int index = cbScripts->currentIndex();
    return index < 0 ? nullptr : m_list->Find(cbScripts->itemData(index).toString());
}

void TMultiUpdateWin::SelectScript(int index)
{
    // When called directly with another index, the combo moves first so that ChosenScript reads
    // the requested script.
    if (index != cbScripts->currentIndex())
        cbScripts->setCurrentIndex(index);
    const TScriptInfo *info = ChosenScript();
    const QSignalBlocker blocker(lbFields);
    for (int row = 0; row < lbFields->count(); ++row) {
        QListWidgetItem *item = lbFields->item(row);
        // With no script chosen, nothing counts as excluded and every field is ticked.
        const bool excluded = info && info->Fields.Excluded.contains(item->data(Qt::UserRole).toInt());
        item->setCheckState(excluded ? Qt::Unchecked : Qt::Checked);
    }
    restyleFields();
    updateEnabled();
}

void TMultiUpdateWin::CheckAllFields(bool on)
{
    {
        // Blocking the list keeps itemChanged from firing once per item. The block ends before
        // restyleFields, which sets its own.
        const QSignalBlocker blocker(lbFields);
        for (int row = 0; row < lbFields->count(); ++row)
            lbFields->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    restyleFields();
}

void TMultiUpdateWin::restyleFields()
{
    // Unticked fields in green: they stay as they are.
    const QSignalBlocker blocker(lbFields);
    for (int row = 0; row < lbFields->count(); ++row) {
        QListWidgetItem *item = lbFields->item(row);
        item->setForeground(item->checkState() == Qt::Checked ? QBrush() : QBrush(QColor(0, 128, 0)));
    }
}

catalog::FieldSet TMultiUpdateWin::TickedFields() const
{
    catalog::FieldSet ticked;
    for (int row = 0; row < lbFields->count(); ++row)
        if (lbFields->item(row)->checkState() == Qt::Checked)
            ticked = ticked | catalog::FieldSet { lbFields->item(row)->data(Qt::UserRole).toInt() };
    return ticked;
}

void TMultiUpdateWin::RecomputeIncluded()
{
    // Both links are optional. Without collectIds no movies are included, and Update stays
    // disabled.
    if (m_links.countRows)
        Include->SetCounts(m_links.countRows());
    m_included = m_links.collectIds ? m_links.collectIds(Include->Choice()) : QList<qint64>();
    updateEnabled();
}

void TMultiUpdateWin::updateEnabled()
{
    const bool running = m_walk && m_walk->Running();
    // Update needs no walk running, at least one script, some included movies and a catalog that
    // is open for writing.
    const bool ready = !running && cbScripts->count() > 0 && !m_included.isEmpty() && m_session.isOpen() &&
        !m_session.isReadOnly();
    btnUpdate->setEnabled(ready);
    // The field list follows readiness, so it is also disabled while idle when no movies are
    // included.
    lbFields->setEnabled(ready);
    Include->setEnabled(!running);
    cbScripts->setEnabled(!running);
    for (QWidget *w : std::initializer_list<QWidget *> { rbTitle, rbWebsite, cbShowResults, cbStopAtFailure })
        w->setEnabled(!running);
    btnPause->setEnabled(running);
}

void TMultiUpdateWin::Update()
{
    // The check repeats the button's state and the running flag, so a direct call does nothing
    // when an update could not start.
    if (!btnUpdate->isEnabled() || m_walk->Running())
        return;
    if (!MessageBox::Confirm(this,
                             Tr("Are you sure you want to update ( %1 ) records ?").arg(m_included.size())))
        return;
    TScriptInfo *script = ChosenScript();
    lvMovies->clear();
    lnNotUpdated->hide();
    pbProgress->setRange(0, qMax(1, int(m_included.size())));
    pbProgress->setValue(0);
    lbCount->setText(Tr("Updated %1 / %2").arg(0).arg(m_included.size()));
    TMultiUpdateSettings settings;
    settings.ShowResults = cbShowResults->isChecked();
    settings.ByWebsite = rbWebsite->isChecked();
    settings.Ticked = TickedFields();
    settings.StopAtFirstFailure = cbStopAtFailure->isChecked();
    btnCancel->setText(Tr("Cancel"));
    // While the walk runs, Cancel cancels the walk instead of closing the window. After Run
    // returns, it is connected to reject again.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, m_walk.get(), &TMultiUpdate::Cancel);
    for (QWidget *w : std::initializer_list<QWidget *> { btnUpdate, Include, cbScripts, lbFields, rbTitle,
                                                         rbWebsite, cbShowResults, cbStopAtFailure })
        w->setEnabled(false);
    btnPause->setEnabled(true);
    // updateEnabled() reads Running(), which Run sets; the controls are set here first.
    const WalkEnd end = m_walk->Run(script, m_included, settings);
    disconnect(btnCancel, nullptr, m_walk.get(), nullptr);
    connect(btnCancel, &QPushButton::clicked, this, &TMultiUpdateWin::reject);
    lbRequest->clear();
    btnPause->setText(Tr("&Pause"));
    updateEnabled();
    switch (end) {
    case WalkEnd::CompileError:
        lbStatus->clear();
        MessageBox::Error(this, m_walk->CompileError());
        break;
    case WalkEnd::Cancelled:
    case WalkEnd::Aborted:
        lbStatus->setText(Tr("Canceled"));
        break;
    case WalkEnd::Completed:
    case WalkEnd::Stopped:
        // A completed walk that updated nothing leaves the status blank. A stopped walk always
        // shows "Completed".
        lbStatus->setText(m_walk->UpdatedCount() > 0 || end == WalkEnd::Stopped ? Tr("Completed")
                                                                                : QString());
        break;
    }
    const int notUpdated = int(m_walk->NotUpdated().size());
    // After a compile error no movie was walked, so the not-updated link stays hidden.
    if (end != WalkEnd::CompileError && notUpdated > 0) {
        lnNotUpdated->setText(
            QStringLiteral("<a href=\"#\">%1</a>")
                .arg(Tr("Checked not has been updated (%1)").arg(notUpdated).toHtmlEscaped()));
        lnNotUpdated->show();
    }
    // A close asked for during the walk, through closeEvent or reject, is carried out now.
    if (m_closeRequested)
        reject();
}

void TMultiUpdateWin::movieDone(int index, const TMultiUpdateMovie &movie)
{
    // index counts from 0, so the first movie done sets the bar to 1.
    pbProgress->setValue(index + 1);
    lbCount->setText(Tr("Updated %1 / %2").arg(m_walk->UpdatedCount()).arg(m_included.size()));
    auto *item = new QTreeWidgetItem(
        lvMovies, { movie.Title, TMultiUpdate::OutcomeText(movie.Outcome), movie.Reason.simplified() });
    // The movie's id is kept on the row under Qt::UserRole.
    item->setData(0, Qt::UserRole, movie.Id);
    item->setToolTip(2, movie.Reason);
    if (movie.Outcome == MovieOutcome::Failed)
        item->setForeground(1, QBrush(QColor(192, 0, 0)));
    lvMovies->scrollToItem(item);
}

void TMultiUpdateWin::CheckNotUpdated()
{
    // The not-updated ids go to the main list's checkmarks. The included ids are then recomputed,
    // since a choice such as checked movies may now give a different set.
    if (m_links.checkMovies)
        m_links.checkMovies(m_walk->NotUpdated());
    RecomputeIncluded();
}

void TMultiUpdateWin::storeSettings()
{
    // The chosen script is remembered only when one is selected, so an empty combo leaves the
    // stored path unchanged.
    if (const TScriptInfo *script = ChosenScript())
        m_settings.Folders().SetPath(FolderId::CurrentMultiUpdate, script->FullPath());
}

void TMultiUpdateWin::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open; Update closes it once Run returns.
    if (m_walk->Running()) {
        // The walk ends first; the window closes when it has.
        m_closeRequested = true;
        m_walk->Cancel();
        event->ignore();
        return;
    }
    storeSettings();
    QDialog::closeEvent(event);
}

void TMultiUpdateWin::reject()
{
    // reject is also reached through Esc and the idle Cancel button. During a walk it cancels and
    // defers the close the same way.
    if (m_walk->Running()) {
        m_closeRequested = true;
        m_walk->Cancel();
        return;
    }
    storeSettings();
    QDialog::reject();
}

} // namespace scripts::ui
