/*
 * Builds the loans window: a QMainWindow nested in the dialog, holding two dock panels. One panel
 * has the loan and borrower lists side by side; the other has the movie list with quick find.
 * Selecting a borrower reloads the loan list, and every selection or list change re-runs
 * updateActions, which enables commands through loanCommandState. Writes go through the LoanStore,
 * whose callback tells the session; the session's loansChanged signal then refreshes the total.
 * Settings are applied in the constructor and stored once in done(); the lists load on the first
 * show.
 */
#include "loans/ui/LoansFrm.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "loans/ui/ListLayout.h"
#include "loans/ui/LoansIcons.h"
#include "mainwindow/LayoutSettings.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MovieListModel.h"
#include "settings/FormSettings.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace loans::ui {

using mainwindow::MovieListModel;

namespace {

// "%d" and "%s" of a translated text filled in order.
QString filled(QString pattern, const QStringList &values)
{
    // `from` moves past each inserted value, so a '%' inside a value is never taken as a marker.
    // Example: "Total Lent %d" with {"5"} gives "Total Lent 5". Extra values are ignored and extra
    // markers stay.
    int from = 0;
    for (const QString &v : values) {
        const int at = pattern.indexOf(u'%', from);
        // A '%' at the very end has no letter after it, so filling stops there.
        if (at < 0 || at + 1 >= pattern.size())
            break;
        pattern.replace(at, 2, v);
        from = at + int(v.size());
    }
    return pattern;
}

QToolBar *panelToolbar(QWidget *parent, const char *name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Small 16-pixel icons with the text beside them.
    bar->setIconSize(QSize(16, 16));
    return bar;
}

} // namespace

TLoansFrm::TLoansFrm(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings)
    : QDialog(owner)
    , m_session(session)
    , m_settings(settings)
    , m_store(session.dataModule().Connection(), [&session] { session.announceLoansChanged(); })
{
    setObjectName(QStringLiteral("LoansFrm"));
    setWindowTitle(Tr("Loans Manager"));
    setSizeGripEnabled(true);
    m_main = new QMainWindow(this, Qt::Widget);
    m_main->setObjectName(QStringLiteral("LoansMain"));
    // A main window makes itself a top-level window: this one lives inside.
    m_main->setWindowFlags(Qt::Widget);
    m_main->setDockOptions(QMainWindow::AnimatedDocks);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_main);

    dkLoans = new QDockWidget(Tr("Loan List"), m_main);
    dkLoans->setObjectName(QStringLiteral("dkLoans"));
    dkLoans->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dkLoans->setWidget(buildLoanPanel());
    m_main->addDockWidget(Qt::TopDockWidgetArea, dkLoans);
    dkFilms = new QDockWidget(Tr("Film List"), m_main);
    dkFilms->setObjectName(QStringLiteral("dkFilms"));
    dkFilms->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dkFilms->setWidget(buildFilmPanel());
    m_main->addDockWidget(Qt::BottomDockWidgetArea, dkFilms);
    // The two panels share the window.
    auto *centre = new QWidget(m_main);
    // A central widget of zero size takes no room, so the two docks fill the window between them.
    centre->setMaximumSize(0, 0);
    m_main->setCentralWidget(centre);

    auto *status = new QStatusBar(m_main);
    stTotal = new QLabel(status);
    stRecord = new QLabel(status);
    stMovie = new QLabel(status);
    stTotal->setMinimumWidth(120);
    stRecord->setMinimumWidth(140);
    status->addWidget(stTotal);
    status->addWidget(stRecord);
    // The movie label takes the remaining width of the status bar.
    status->addWidget(stMovie, 1);
    m_main->setStatusBar(status);

    connect(&session, &catalog::CatalogSession::loansChanged, this, &TLoansFrm::refreshTotal);
    connect(&session, &catalog::CatalogSession::moviesChanged, this, &TLoansFrm::moviesChanged);
    connect(&session, &catalog::CatalogSession::moviesAdded, this, &TLoansFrm::moviesAdded);
    connect(&session, &catalog::CatalogSession::moviesRemoved, this, &TLoansFrm::moviesRemoved);
    // Closing the catalog closes this window through reject, which still stores the settings in
    // done().
    connect(&session, &catalog::CatalogSession::catalogClosed, this, &QDialog::reject);

    // Settings come before updateActions so that the saved quick-find field and column layout are
    // in place. The lists themselves load only on the first show.
    applySettings();
    updateActions();
}

TLoansFrm::~TLoansFrm() = default;

QWidget *TLoansFrm::buildLoanPanel()
{
    spLoans = new QSplitter(Qt::Horizontal);
    spLoans->setObjectName(QStringLiteral("spLoans"));
    spLoans->setChildrenCollapsible(false);

    auto *loanPanel = new QWidget(spLoans);
    auto *loanLayout = new QVBoxLayout(loanPanel);
    loanLayout->setContentsMargins(0, 0, 0, 0);
    loanLayout->setSpacing(0);
    tbLoan = panelToolbar(loanPanel, "tbLoan");
    acLoanMovie = tbLoan->addAction(loanStateIcon(LoanState::Lent), Tr("Loan Movie"));
    acReturnMovie = tbLoan->addAction(loanStateIcon(LoanState::Returned), Tr("Return Movie"));
    ToolbarCells cells(m_settings);
    acDeleteLoan = tbLoan->addAction(cells.cell(4), Tr("Delete"));
    tbLoan->addSeparator();
    acExit = tbLoan->addAction(cells.cell(9), Tr("Exit"));
    loanLayout->addWidget(tbLoan);
    m_loans = new LoanListModel(this);
    m_loans->setStateIcons(loanStateIcons());
    LWLoan = new QTableView(loanPanel);
    LWLoan->setObjectName(QStringLiteral("LWLoan"));
    LWLoan->setModel(m_loans);
    configureListView(LWLoan);
    // The "#" column is drawn from the row index, so the numbers stay 1, 2, 3 after any sort.
    LWLoan->setItemDelegateForColumn(LoanListModel::Number, new RowNumberDelegate(LWLoan));
    QHeaderView *loanHeader = LWLoan->horizontalHeader();
    loanHeader->setSectionsClickable(true);
    // The sort indicator stays hidden until a sorting header click.
    loanHeader->setSortIndicatorShown(false);
    // One starting width for each of the six loan columns; restoreListColumns may override them
    // later.
    const int widths[] = { 50, 80, 170, 95, 95, 100 };
    for (int c = 0; c < LoanListModel::ColumnCount; ++c)
        loanHeader->resizeSection(c, widths[c]);
    connect(loanHeader, &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on "#" does not sort, and leaves the indicator as it was.
        if (!m_loans->headerClicked(column))
            return;
        LWLoan->horizontalHeader()->setSortIndicatorShown(true);
        LWLoan->horizontalHeader()->setSortIndicator(m_loans->sortColumn(), m_loans->sortOrder());
    });
    connect(m_loans, &QAbstractItemModel::modelReset, this,
            [this] { LWLoan->horizontalHeader()->setSortIndicatorShown(false); });
    loanLayout->addWidget(LWLoan);

    auto *borrowerPanel = new QWidget(spLoans);
    auto *borrowerLayout = new QVBoxLayout(borrowerPanel);
    borrowerLayout->setContentsMargins(0, 0, 0, 0);
    borrowerLayout->setSpacing(0);
    tbBorrower = panelToolbar(borrowerPanel, "tbBorrower");
    acAddBorrower = tbBorrower->addAction(cells.cell(2), Tr("Add Borrower"));
    acEditBorrower = tbBorrower->addAction(cells.cell(3), Tr("Edit"));
    acDeleteBorrower = tbBorrower->addAction(cells.cell(4), Tr("Delete"));
    // The borrower panel is narrow: Edit and Delete show their pictures only.
    for (QAction *a : { acEditBorrower, acDeleteBorrower })
        if (auto *button = qobject_cast<QToolButton *>(tbBorrower->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    borrowerLayout->addWidget(tbBorrower);
    m_borrowers = new BorrowerListModel(this);
    m_borrowers->setIcon(borrowerIcon());
    LWBorrower = new QTableView(borrowerPanel);
    LWBorrower->setObjectName(QStringLiteral("LWBorrower"));
    LWBorrower->setModel(m_borrowers);
    configureListView(LWBorrower);
    LWBorrower->horizontalHeader()->resizeSection(BorrowerListModel::Name, 110);
    // The last borrower column takes the remaining width of the narrow panel.
    LWBorrower->horizontalHeader()->setStretchLastSection(true);
    borrowerLayout->addWidget(LWBorrower);
    // When the window grows, the loan panel takes the extra width and the borrower panel keeps its
    // size.
    spLoans->setStretchFactor(0, 1);
    spLoans->setStretchFactor(1, 0);

    // Keys: each Delete acts on the list that has the focus.
    acLoanMovie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    acReturnMovie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    acAddBorrower->setShortcut(QKeySequence(Qt::Key_Insert));
    acEditBorrower->setShortcut(QKeySequence(Qt::Key_F2));
    // With WidgetWithChildrenShortcut on an action added to its list, the two Delete keys do not
    // clash. Each fires only while its own list, or a child of it, has the focus.
    const auto listKey = [](QAction *action, QWidget *list, const QKeySequence &key) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        list->addAction(action);
    };
    listKey(acDeleteLoan, LWLoan, QKeySequence::Delete);
    listKey(acDeleteBorrower, LWBorrower, QKeySequence::Delete);
    connect(acLoanMovie, &QAction::triggered, this, &TLoansFrm::loanMovie);
    connect(acReturnMovie, &QAction::triggered, this, &TLoansFrm::returnMovie);
    connect(acDeleteLoan, &QAction::triggered, this, &TLoansFrm::deleteLoan);
    connect(acExit, &QAction::triggered, this, &QDialog::reject);
    connect(acAddBorrower, &QAction::triggered, this, &TLoansFrm::addBorrower);
    connect(acEditBorrower, &QAction::triggered, this, &TLoansFrm::editBorrower);
    connect(acDeleteBorrower, &QAction::triggered, this, &TLoansFrm::deleteBorrower);
    connect(LWBorrower, &QTableView::doubleClicked, this, [this] {
        // A double-click acts only when the command is enabled, so it obeys the same rules as the
        // toolbar.
        if (acEditBorrower->isEnabled())
            editBorrower();
    });
    connect(LWLoan, &QTableView::doubleClicked, this, [this] {
        if (acReturnMovie->isEnabled())
            returnMovie();
    });
    connect(LWBorrower->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // The loans are reloaded before updateActions, so the command state sees the new loan list
        // and its cleared selection.
        loadLoans();
        updateActions();
    });
    connect(LWLoan->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TLoansFrm::updateActions);
    // Removal and reset can drop a selection without the view's selection signal, so both refresh
    // the commands as well.
    for (QAbstractItemModel *m :
         { static_cast<QAbstractItemModel *>(m_loans), static_cast<QAbstractItemModel *>(m_borrowers) }) {
        connect(m, &QAbstractItemModel::rowsRemoved, this, &TLoansFrm::updateActions);
        connect(m, &QAbstractItemModel::modelReset, this, &TLoansFrm::updateActions);
    }
    return spLoans;
}

QWidget *TLoansFrm::buildFilmPanel()
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *find = new QHBoxLayout;
    find->setContentsMargins(2, 2, 2, 0);
    cbQuickFindField = new QComboBox(panel);
    cbQuickFindField->setObjectName(QStringLiteral("cbQuickFindField"));
    eQuickFind = new QLineEdit(panel);
    eQuickFind->setObjectName(QStringLiteral("eQuickFind"));
    eQuickFind->setClearButtonEnabled(true);
    bFind = new QPushButton(Tr("Find"), panel);
    bFind->setAutoDefault(false);
    bShowAll = new QPushButton(Tr("Show All"), panel);
    bShowAll->setAutoDefault(false);
    find->addWidget(cbQuickFindField);
    find->addWidget(eQuickFind, 1);
    find->addWidget(bFind);
    find->addWidget(bShowAll);
    layout->addLayout(find);
    connect(bFind, &QPushButton::clicked, this, &TLoansFrm::quickFind);
    connect(eQuickFind, &QLineEdit::returnPressed, this, &TLoansFrm::quickFind);
    connect(bShowAll, &QPushButton::clicked, this, &TLoansFrm::showAllMovies);
    connect(cbQuickFindField, &QComboBox::activated, this, [this] {
        // Choosing another field remembers it for storeSettings and runs the search again at once.
        m_quickFindField = cbQuickFindField->currentData().toInt();
        quickFind();
    });

    m_movies = new MovieListModel(this);
    VS = new QTableView(panel);
    VS->setObjectName(QStringLiteral("VS"));
    VS->setModel(m_movies);
    configureListView(VS);
    QHeaderView *header = VS->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Column -1 means no sort indicator until the saved sort is applied in loadLists.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setDefaultSectionSize(mainwindow::kDefaultColumnWidth);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only columns with a positive listed width are sized; the others keep the default width.
    for (int c = 0; c < mainwindow::kListColumnCount; ++c)
        if (mainwindow::listColumn(c).width > 0)
            header->resizeSection(c, mainwindow::listColumn(c).width);
    connect(header, &QHeaderView::sectionClicked, this, &TLoansFrm::movieHeaderClicked);
    connect(header, &QWidget::customContextMenuRequested, this, &TLoansFrm::movieHeaderMenu);
    connect(VS->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Loan Movie depends on a focused movie, so the commands follow the movie list's current
        // row.
        refreshMovieStatus();
        updateActions();
    });
    connect(m_movies, &QAbstractItemModel::modelReset, this, [this] {
        refreshMovieStatus();
        updateActions();
    });
    // A large list takes its sorted order when the background load ends: the
    // first row is focused again unless the user moved meanwhile.
    connect(m_movies, &MovieListModel::recordsLoaded, this, [this] {
        const QModelIndex current = VS->currentIndex();
        if (!current.isValid() || current.row() == 0)
            focusMovie(0);
        refreshMovieStatus();
    });
    layout->addWidget(VS, 1);
    return panel;
}

void TLoansFrm::applySettings()
{
    TSettingsForm &form = m_settings.Forms().Form(FormId::LoansFrm);
    // Any negative saved left or top is stored as -1 before the placement is restored.
    if (form.Left() < 0)
        form.SetLeft(-1);
    if (form.Top() < 0)
        form.SetTop(-1);
    RestorePlacement(this, form);

    TSettingsLoansFrmOptions &options = *m_settings.Forms().LoansFrmOption;
    const QByteArray state = mainwindow::readToolbarState(options.Toolbars->Element());
    // An empty saved state leaves the docks where the constructor placed them.
    if (!state.isEmpty())
        m_main->restoreState(state);
    // The saved column is clamped to -1 up to the last list column. The saved flag true means
    // ascending order.
    m_movies->setSortState(qBound(-1, options.FilesSortColumn(), mainwindow::kListColumnCount - 1),
                           options.FilesSortOrder() ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_quickFindField = options.QuickFindField();
    restoreListColumns(VS, options.FilesListColumns->Element());
    // Column 0 is forced visible again: neither the header menu (from column 1) nor a header click
    // (column 0 and below are ignored) could bring it back.
    VS->horizontalHeader()->setSectionHidden(0, false);
    restoreListColumns(LWLoan, options.LWColumnLoan->Element());
    restoreListColumns(LWBorrower, options.LWColumnBorrower->Element());
    int split = options.SplitPosition();
    // A saved width of 100 or less is replaced by 200 and written back. The borrower panel gets
    // that width and the loan panel the rest, at least 100. Example: width 800 and split 200 give
    // {600, 200}.
    if (split <= 100) {
        split = 200;
        options.SetSplitPosition(split);
    }
    spLoans->setSizes({ qMax(100, width() - split), split });

    TSettingsDisplay &display = *m_settings.Options().Display;
    mainwindow::ListColors colors;
    colors.list = mainwindow::colorFromSetting(display.ListColor());
    colors.odd = mainwindow::colorFromSetting(display.OddColor());
    // A negative saved text colour means the palette's text colour.
    colors.text = display.ListTextColor() < 0 ? palette().color(QPalette::Text)
                                              : mainwindow::colorFromSetting(display.ListTextColor());
    m_movies->setColors(colors);

    cbQuickFindField->clear();
    for (int id : catalog::QUICKFIND_FIELDS.ids())
        cbQuickFindField->addItem(catalog::FieldCaption(id), id);
    int index = cbQuickFindField->findData(m_quickFindField);
    // An unknown saved field falls back to the item with id 4, and then to the first item.
    if (index < 0)
        index = cbQuickFindField->findData(4);
    cbQuickFindField->setCurrentIndex(qMax(0, index));
    // Re-read from the combo box, so the stored field always matches the one shown.
    m_quickFindField = cbQuickFindField->currentData().toInt();
}

void TLoansFrm::storeSettings()
{
    StorePlacement(this, m_settings.Forms().Form(FormId::LoansFrm));
    TSettingsLoansFrmOptions &options = *m_settings.Forms().LoansFrmOption;
    // Each settings element is reset before it is written, so no entries from an older layout
    // remain.
    options.Toolbars->Reset();
    mainwindow::writeToolbarState(options.Toolbars->Element(), m_main->saveState());
    options.SetFilesSortColumn(m_movies->sortColumn());
    options.SetFilesSortOrder(m_movies->sortOrder() == Qt::AscendingOrder);
    options.SetQuickFindField(m_quickFindField);
    const QList<int> sizes = spLoans->sizes();
    // Saved only for a two-part splitter whose borrower panel is wider than 100, the same bound
    // that applySettings rejects.
    if (sizes.size() == 2 && sizes[1] > 100)
        options.SetSplitPosition(sizes[1]);
    options.FilesListColumns->Reset();
    storeListColumns(VS, options.FilesListColumns->Element());
    options.LWColumnLoan->Reset();
    storeListColumns(LWLoan, options.LWColumnLoan->Element());
    options.LWColumnBorrower->Reset();
    storeListColumns(LWBorrower, options.LWColumnBorrower->Element());
}

void TLoansFrm::done(int result)
{
    // done() can run more than once, for example through Exit and then the catalog closing, so the
    // settings are stored only the first time.
    if (!m_stored) {
        m_stored = true;
        storeSettings();
    }
    QDialog::done(result);
}

void TLoansFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The lists load only on the first show, after the window has its restored size and layout.
    if (!m_loaded) {
        m_loaded = true;
        loadLists();
    }
}

// Runs fn and reports any catalog error as a message box. It returns false on failure, and
// whatever fn did before the throw stays done.
bool TLoansFrm::write(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const catalog::EDatabaseError &e) {
        // "This movie has been lent" is a warning; engine errors are errors.
        if (dynamic_cast<const EMovieLent *>(&e))
            MessageBox::Warning(this, e.message());
        else
            MessageBox::Error(this, e.message());
        return false;
    }
}

void TLoansFrm::loadLists()
{
    write([this] {
        // A movie source copies the caller's records. Otherwise the movies are read from the
        // catalog connection. A failure here also skips loading the borrowers, since both share
        // one write.
        if (m_movieSource)
            m_movies->setRecords(m_movieSource());
        else
            m_movies->loadRecords(m_session.dataModule().Connection());
        m_borrowers->setBorrowers(m_store.borrowers());
    });
    // Column 0 never shows the indicator; a saved sort on it shows none.
    VS->horizontalHeader()->setSortIndicator(m_movies->sortColumn() > 0 ? m_movies->sortColumn() : -1,
                                             m_movies->sortOrder());
    focusMovie(0);
    refreshTotal();
    // Selecting the first borrower triggers loadLoans through the selection signal. Without
    // borrowers, loadLoans is called directly and empties the loan list.
    if (m_borrowers->rowCount() > 0)
        selectBorrower(0);
    else
        loadLoans();
    updateActions();
}

void TLoansFrm::loadLoans()
{
    const int row = selectedBorrowerRow();
    if (row < 0) {
        m_loans->setRows({});
        return;
    }
    const Borrower &b = m_borrowers->borrower(row);
    std::vector<LoanRow> rows;
    // If loansOf fails, `rows` stays empty and the loan list is shown empty.
    write([&] {
        for (Loan &l : m_store.loansOf(b.id))
            rows.push_back({ std::move(l), b.name });
    });
    m_loans->setRows(std::move(rows));
}

void TLoansFrm::refreshTotal()
{
    int total = 0;
    // A failed count shows 0 until the next loansChanged signal.
    try {
        total = m_store.totalLent();
    } catch (const catalog::EDatabaseError &) {
        // The count waits for the next change.
    }
    stTotal->setText(filled(Tr("Total Lent %d"), { QString::number(total) }));
}

void TLoansFrm::refreshMovieStatus()
{
    const QModelIndex current = VS->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    // No current row shows position 0. Example: the third of 50 visible movies shows " Record 3 /
    // 50".
    stRecord->setText(filled(Tr(" Record %d / %d"),
                             { QString::number(row + 1), QString::number(m_movies->visibleCount()) }));
    const catalog::TMovieRec *rec = row >= 0 ? m_movies->recordAt(row) : nullptr;
    stMovie->setText(rec ? filled(Tr("  %s (%d)"), { rec->ORIGINAL_TITLE, QString::number(rec->YEAR) })
                         : QString());
}

int TLoansFrm::selectedBorrowerRow() const
{
    const QModelIndexList rows = LWBorrower->selectionModel()->selectedRows();
    // Single selection, so the first selected row is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

int TLoansFrm::selectedLoanRow() const
{
    const QModelIndexList rows = LWLoan->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

qint64 TLoansFrm::focusedMovieId() const
{
    const QModelIndex current = VS->currentIndex();
    // -1 when no row is current; updateActions treats any id of 0 or more as a chosen movie.
    return current.isValid() ? m_movies->idAt(current.row()) : -1;
}

void TLoansFrm::selectBorrower(int row)
{
    const QModelIndex index = m_borrowers->index(row, 0);
    LWBorrower->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LWBorrower->scrollTo(index);
}

void TLoansFrm::selectLoan(int row)
{
    const QModelIndex index = m_loans->index(row, 0);
    LWLoan->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LWLoan->scrollTo(index);
}

void TLoansFrm::focusMovie(int viewRow)
{
    // An out-of-range row, for example on an empty list, clears the selection and updates the
    // status directly.
    if (viewRow < 0 || viewRow >= m_movies->rowCount()) {
        VS->selectionModel()->clear();
        refreshMovieStatus();
        return;
    }
    // The movie is focused on its original-title column, with the whole row selected.
    const QModelIndex index = m_movies->index(viewRow, mainwindow::colOriginalTitle);
    VS->selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VS->scrollTo(index);
}

void TLoansFrm::updateActions()
{
    const int borrower = selectedBorrowerRow();
    const LoanCommandState s = loanCommandState(borrower >= 0, selectedLoanRow() >= 0, focusedMovieId() >= 0);
    acEditBorrower->setEnabled(s.editBorrower);
    acDeleteBorrower->setEnabled(s.deleteBorrower);
    acLoanMovie->setEnabled(s.loanMovie);
    acReturnMovie->setEnabled(s.returnMovie);
    acDeleteLoan->setEnabled(s.deleteLoan);
    // The loan list itself is disabled while no borrower is chosen.
    LWLoan->setEnabled(s.loanList);
}

// Movie list ----------------------------------------------------------------

void TLoansFrm::quickFind()
{
    m_movies->quickFind(eQuickFind->text(), mainwindow::QuickFindMode::Text, m_quickFindField);
    // The first match is focused, or the selection is cleared when nothing matches.
    focusMovie(0);
}

void TLoansFrm::showAllMovies()
{
    m_movies->showAll();
    focusMovie(0);
}

void TLoansFrm::movieHeaderClicked(int column)
{
    // Column 0 does not sort.
    if (column <= 0)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    // Clicking the ascending sort column again gives descending order. Every other click,
    // including one on a column sorted descending, gives ascending order.
    if (column == m_movies->sortColumn() && m_movies->sortOrder() == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    // The focused movie is found again by its id after sorting. If it is no longer listed, the
    // first row gets the focus.
    const qint64 id = focusedMovieId();
    m_movies->sort(column, order);
    VS->horizontalHeader()->setSortIndicator(column, order);
    const int row = m_movies->viewRowOfId(id);
    focusMovie(row >= 0 ? row : 0);
}

void TLoansFrm::movieHeaderMenu(const QPoint &pos)
{
    QMenu menu;
    QHeaderView *header = VS->horizontalHeader();
    // Column 0 is left out of the menu, so it cannot be hidden here.
    for (int c = 1; c < mainwindow::kListColumnCount; ++c) {
        QAction *item = menu.addAction(mainwindow::listColumnCaption(c));
        item->setCheckable(true);
        item->setChecked(!header->isSectionHidden(c));
        // Each item shows or hides its column at once while the menu is open.
        connect(item, &QAction::toggled, header, [header, c](bool on) { header->setSectionHidden(c, !on); });
    }
    menu.exec(header->mapToGlobal(pos));
}

void TLoansFrm::moviesChanged(const QList<qint64> &ids)
{
    // The records are read again from the session and replaced in place.
    for (const catalog::TMovieRec &rec : m_session.loadRecords(ids))
        m_movies->updateRecord(rec);
}

void TLoansFrm::moviesAdded(const QList<qint64> &ids)
{
    for (const catalog::TMovieRec &rec : m_session.loadRecords(ids))
        m_movies->appendRecord(rec);
}

void TLoansFrm::moviesRemoved(const QList<qint64> &ids)
{
    // The focused movie may be among those removed, so the status and the commands are refreshed.
    m_movies->removeIds(QSet<qint64>(ids.begin(), ids.end()));
    refreshMovieStatus();
    updateActions();
}

} // namespace loans::ui
