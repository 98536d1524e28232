/*
 * Runs the report templates window: the template files of m_list on the left, a movie choice frame
 * under them and a ReportPreview at the right. A change of template, movie choice or sort calls
 * reloadPreview, which loads the template, collects and sorts the movie ids through m_links and
 * builds the document; print and PDF export are enabled only when it has pages. m_filling stops
 * those reloads while the list is rebuilt or reselected in code. The designer runs through
 * runDesigner, and the list is refreshed afterwards. Placement, toolbars, sort and panel width are
 * read from settings at construction and written once on closing.
 */
#include "exchange/report/ui/ReportTempf.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "exchange/report/ReportCommand.h"
#include "exchange/report/ReportRender.h"
#include "exchange/report/ReportXml.h"
#include "exchange/report/ui/ReportDesigner.h"
#include "exchange/report/ui/ReportPreview.h"
#include "exchange/report/ui/ReportPrinting.h"
#include "mainwindow/LayoutSettings.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"
#include "settings/AppInfo.h"
#include "settings/FormSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace exchange::report::ui {

namespace {

// The busy cursor for the life of a long step, restored on every way out.
struct BusyCursor
{
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

const QColor kEvenRow(243, 243, 243);
// Reports on at least this many movies show a progress window.
constexpr int kProgressFrom = 500; // movies

} // namespace

ReportMovieLinks ReportMovieLinks::fromListRows(catalog::CatalogSession &session,
                                                std::function<const catalog::MovieListRows *()> rows)
{
    ReportMovieLinks links;
    // Each call builds a fresh TMovieSQL and asks rows for the main window's list rows at that
    // moment; an empty rows function passes null.
    links.collectIds = [&session, rows](catalog::MovieChoice choice) {
        catalog::TMovieSQL sql(session.dataModule());
        sql.SetListRows(rows ? rows() : nullptr);
        QList<qint64> ids;
        sql.CollectMovieIds(choice, ids);
        return ids;
    };
    // Counts the list rows the same way, for the movie choice frame.
    links.countRows = [&session, rows] {
        catalog::TMovieSQL sql(session.dataModule());
        sql.SetListRows(rows ? rows() : nullptr);
        return sql.CountListRows();
    };
    return links;
}

// Without an application folder the template list gets an empty folder.
TReportTempf::TReportTempf(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings,
                           ReportMovieLinks links)
    : QDialog(owner)
    , m_session(session)
    , m_settings(settings)
    , m_links(std::move(links))
    , m_list(AppFolder().isEmpty() ? QString() : AppFolder() + kTemplateFolder)
{
    setObjectName(QStringLiteral("ReportTempf"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    m_main = new QMainWindow(this, Qt::Widget);
    m_main->setObjectName(QStringLiteral("ReportMain"));
    m_main->setWindowFlags(Qt::Widget); // QMainWindow makes itself a window
    // Stretch 1 gives the main window all the height above the row of buttons.
    layout->addWidget(m_main, 1);

    spMain = new QSplitter(Qt::Horizontal, m_main);
    auto *left = new QWidget(spMain);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(Tr("Available templates"), left);
    lvTemplates = new QListWidget(left);
    lvTemplates->setObjectName(QStringLiteral("lvTemplates"));
    lvTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    lvTemplates->setContextMenuPolicy(Qt::CustomContextMenu);
    caption->setBuddy(lvTemplates);
    Include = new TIncludemovFrame(left);
    leftLayout->addWidget(caption);
    leftLayout->addWidget(lvTemplates, 1);
    leftLayout->addWidget(Include);
    Preview = new ReportPreview(spMain);
    spMain->addWidget(left);
    spMain->addWidget(Preview);
    spMain->setStretchFactor(1, 1);
    m_main->setCentralWidget(spMain);

    bClose = new QPushButton(Tr("Close"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bClose);
    layout->addLayout(buttons);
    // Close accepts; done stores the settings either way.
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);

    buildActions();
    // A replaceable function; by default it runs the designer modally in the list's folder and
    // returns the file saved last.
    runDesigner = [this](const QString &path) {
        return RunReportDesigner(this, m_session, path, designerFolder());
    };

    connect(lvTemplates, &QListWidget::itemSelectionChanged, this, &TReportTempf::rowChanged);
    connect(lvTemplates, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(acRefresh);
        menu.addAction(acOpenFolder);
        menu.exec(lvTemplates->viewport()->mapToGlobal(pos));
    });
    connect(Include, &TIncludemovFrame::choiceChanged, this, &TReportTempf::reloadPreview);
    connect(Include, &TIncludemovFrame::sortChanged, this, &TReportTempf::reloadPreview);
    connect(Preview, &ReportPreview::zoomChanged, this, &TReportTempf::showZoom);
    connect(Preview, &ReportPreview::currentPageChanged, this, &TReportTempf::updatePageActions);

    setWindowTitle(Tr("Report Templates"));
    // Settings come before the list and the first preview, so the stored sort order is used when
    // the ids are first collected.
    applySettings();
    // The window always starts with the selected movies.
    Include->SetChoice(catalog::MovieChoice::Selected);
    if (m_links.countRows)
        Include->SetCounts(m_links.countRows());
    fillList();
    setWindowTitle(Tr("none"));
    showZoom();
    // Nothing is selected after fillList, so this first call only collects ids and shows no pages.
    reloadPreview();
}

void TReportTempf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The panel takes its width once the window has its size.
    if (m_panelWidth > 0) {
        // activate gives the splitter its final width first. E.g. width 900 and a stored 250 give
        // 250 and 650; the right pane keeps at least 100. The width is then cleared, so later
        // shows keep what the user set.
        layout()->activate();
        spMain->setSizes({ m_panelWidth, std::max(100, spMain->width() - m_panelWidth) });
        m_panelWidth = 0;
    }
}

TReportTempf::~TReportTempf() = default;

void TReportTempf::buildActions()
{
    auto action = [this](const QString &text, const QKeySequence &key = {},
                         mainwindow::ToolIcon icon = mainwindow::ToolIcon::None) {
        auto *a = new QAction(text, this);
        // Only actions given a key get a shortcut.
        if (!key.isEmpty())
            a->setShortcut(key);
        if (icon != mainwindow::ToolIcon::None)
            a->setIcon(mainwindow::toolIcon(icon));
        addAction(a);
        return a;
    };
    acRefresh = action(Tr("Refresh"), QKeySequence(Qt::Key_F5), mainwindow::ToolIcon::Refresh);
    acLoad = action(Tr("Load template..."), QKeySequence(Qt::CTRL | Qt::Key_O), mainwindow::ToolIcon::Open);
    acDesigner = action(Tr("Designer..."), QKeySequence(Qt::Key_F4), mainwindow::ToolIcon::Edit);
    acPrint = action(Tr("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P), mainwindow::ToolIcon::Print);
    acExportPdf = action(Tr("Export PDF..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    acFirst = action(Tr("First page"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    acPrevious = action(Tr("Previous page"), QKeySequence(Qt::Key_PageUp));
    acNext = action(Tr("Next page"), QKeySequence(Qt::Key_PageDown));
    acLast = action(Tr("Last page"), QKeySequence(Qt::CTRL | Qt::Key_End));
    acFullPage = action(Tr("Full page"));
    acTwoPages = action(Tr("Two pages"));
    acPageWidth = action(Tr("Page width"));
    acZoomIn = action(Tr("Zoom in"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    acZoomOut = action(Tr("Zoom out"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    acOpenFolder = action(Tr("Open Template Directory..."), {}, mainwindow::ToolIcon::Folder);

    tbReport = new QToolBar(Tr("Report"), m_main);
    tbReport->setObjectName(QStringLiteral("tbReport"));
    tbReport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction *a : { acRefresh, acLoad, acDesigner, acPrint, acExportPdf })
        tbReport->addAction(a);
    tbReport->addSeparator();
    for (QAction *a : { acFirst, acPrevious, acNext, acLast })
        tbReport->addAction(a);
    tbReport->addSeparator();
    // Zoom out comes before the zoom box and zoom in after it, so the box sits between them.
    for (QAction *a : { acFullPage, acTwoPages, acPageWidth, acZoomOut })
        tbReport->addAction(a);
    cbZoom = new QComboBox(tbReport);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setEditable(true);
    cbZoom->setInsertPolicy(QComboBox::NoInsert);
    for (int z : { 25, 50, 75, 100, 150, 200 })
        cbZoom->addItem(ZoomText(z));
    tbReport->addWidget(cbZoom);
    tbReport->addAction(acZoomIn);
    m_main->addToolBar(tbReport);

    connect(acRefresh, &QAction::triggered, this, &TReportTempf::refresh);
    connect(acLoad, &QAction::triggered, this, &TReportTempf::loadTemplate);
    connect(acDesigner, &QAction::triggered, this, &TReportTempf::openDesigner);
    connect(acPrint, &QAction::triggered, this, &TReportTempf::print);
    connect(acExportPdf, &QAction::triggered, this, &TReportTempf::exportPdf);
    connect(acFirst, &QAction::triggered, this, [this] { Preview->showPage(0); });
    connect(acPrevious, &QAction::triggered, this, [this] { Preview->showPage(Preview->currentPage() - 1); });
    connect(acNext, &QAction::triggered, this, [this] { Preview->showPage(Preview->currentPage() + 1); });
    connect(acLast, &QAction::triggered, this, [this] { Preview->showPage(Preview->pageCount() - 1); });
    connect(acFullPage, &QAction::triggered, this,
            [this] { Preview->setZoomMode(ReportPreview::ZoomMode::FullPage); });
    connect(acTwoPages, &QAction::triggered, this,
            [this] { Preview->setZoomMode(ReportPreview::ZoomMode::TwoPages); });
    connect(acPageWidth, &QAction::triggered, this,
            [this] { Preview->setZoomMode(ReportPreview::ZoomMode::PageWidth); });
    connect(acZoomIn, &QAction::triggered, this, &TReportTempf::zoomIn);
    connect(acZoomOut, &QAction::triggered, this, &TReportTempf::zoomOut);
    connect(acOpenFolder, &QAction::triggered, this, &TReportTempf::openTemplateFolder);
    // A zoom typed or picked in the box counts from its leading digits.
    connect(cbZoom, &QComboBox::textActivated, this, [this](const QString &text) {
        Preview->setZoom(SteppedZoom(text, 0));
        showZoom();
    });
    // Print and export stay off until a preview has pages.
    acPrint->setEnabled(false);
    acExportPdf->setEnabled(false);
}

QString TReportTempf::designerFolder() const
{
    return m_list.folder();
}

void TReportTempf::fillList()
{
    // Clearing and adding rows can change the selection; m_filling keeps those changes from
    // reloading the preview.
    m_filling = true;
    lvTemplates->clear();
    for (int i = 0; i < m_list.count(); ++i) {
        auto *item = new QListWidgetItem(m_list.entries()[i].caption, lvTemplates);
        item->setToolTip(QDir::toNativeSeparators(m_list.entries()[i].path));
        // Every even row gets the light background, striping the list.
        if (i % 2 == 0)
            item->setBackground(kEvenRow);
    }
    m_filling = false;
}

int TReportTempf::selectedRow() const
{
    const QList<QListWidgetItem *> items = lvTemplates->selectedItems();
    // Single selection, so the first selected item is the only one.
    return items.isEmpty() ? -1 : lvTemplates->row(items.first());
}

void TReportTempf::selectRow(int row)
{
    // Any row out of range, -1 included, clears the selection.
    if (row < 0 || row >= lvTemplates->count()) {
        lvTemplates->clearSelection();
        return;
    }
    lvTemplates->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void TReportTempf::rowChanged()
{
    const int row = selectedRow();
    setWindowTitle(row < 0 ? Tr("none") : QDir::toNativeSeparators(m_list.entries()[row].path));
    // While the list is being filled only the title follows the selection.
    if (!m_filling)
        reloadPreview();
}

void TReportTempf::refresh()
{
    const int row = selectedRow();
    // The same row number is reselected if it still exists, which may now be another file;
    // rowChanged then reloads once with m_filling off.
    m_list.refresh();
    m_filling = true;
    fillList();
    if (row >= 0 && row < lvTemplates->count())
        selectRow(row);
    m_filling = false;
    rowChanged();
}

void TReportTempf::loadTemplate()
{
    const QString path = FileDialog::OpenFileName(this, Tr("Load template..."), designerFolder(),
                                                  Tr("Report Templates (*.ovr)") + QStringLiteral(";;") +
                                                      Tr("FreeReport Files (*.frf)"));
    if (path.isEmpty())
        return;
    // indexOf before add tells whether the file is new; only then is the list rebuilt. The row
    // from add is the file's place in the list.
    const int known = m_list.indexOf(path);
    const int row = m_list.add(path);
    if (known < 0) {
        m_filling = true;
        fillList();
        m_filling = false;
    }
    // Selecting an already selected row emits no change, so the preview is reloaded directly.
    if (row == selectedRow())
        reloadPreview();
    else
        selectRow(row);
}

void TReportTempf::reloadPreview()
{
    BusyCursor busy;
    acPrint->setEnabled(false);
    acExportPdf->setEnabled(false);
    const int row = selectedRow();
    if (row >= 0) {
        try {
            m_template = LoadReportTemplate(m_list.entries()[row].path);
        } catch (const EReportError &e) {
            MessageBox::Error(this, e.message());
            // Clearing the selection with m_filling set keeps rowChanged from calling
            // reloadPreview again.
            m_filling = true;
            lvTemplates->clearSelection();
            m_filling = false;
            setWindowTitle(Tr("none"));
            // No template is selected now, so nothing is shown.
            m_template.reset();
            Preview->setDocument(ReportDocument());
            updatePageActions();
            return;
        }
    } else {
        m_template.reset();
    }
    // The ids are collected even without a template, in the current choice and sort order of the
    // frame.
    m_ids.clear();
    if (m_links.collectIds)
        m_ids = SortMovieIds(m_session, m_links.collectIds(Include->Choice()), Include->SortField(),
                             Include->rbAsc->isChecked());
    // No template or a closed catalog gives an empty preview.
    if (!m_template || !m_session.isOpen()) {
        Preview->setDocument(ReportDocument());
        updatePageActions();
        return;
    }
    try {
        // Many movies take a while: a progress window with Cancel (a
        // cancelled report shows nothing).
        std::unique_ptr<QProgressDialog> progress;
        bool cancelled = false;
        // BuildReport calls step with the movies done and the total; false stops the build. Below
        // kProgressFrom no window appears. Otherwise it is made on the first call, shown after 300
        // ms, and moved every 50 movies and at the end, e.g. at 50, 100 and 1200 for 1200 movies.
        auto step = [&](int done, int total) {
            if (total < kProgressFrom)
                return true;
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(Tr("Preparing the report..."), Tr("Cancel"), 0,
                                                             total, this);
                progress->setWindowModality(Qt::WindowModal);
                progress->setMinimumDuration(300);
            }
            if (done % 50 == 0 || done == total)
                progress->setValue(done);
            cancelled = progress->wasCanceled();
            return !cancelled;
        };
        ReportDocument doc = BuildReport(m_session, *m_template, m_ids, LayoutOptions(), step);
        // A cancelled build shows an empty document whatever BuildReport returned.
        Preview->setDocument(cancelled ? ReportDocument() : std::move(doc));
    } catch (const EReportError &e) {
        MessageBox::Error(this, e.message());
        Preview->setDocument(ReportDocument());
    } catch (const catalog::EDatabaseError &e) {
        MessageBox::Error(this, e.message());
        Preview->setDocument(ReportDocument());
    }
    const bool pages = Preview->pageCount() > 0;
    // Print stays off while a print started from this window is still running.
    acPrint->setEnabled(pages && !m_printing);
    acExportPdf->setEnabled(pages);
    updatePageActions();
}

void TReportTempf::openDesigner()
{
    const int row = selectedRow();
    const QString path = row >= 0 ? m_list.entries()[row].path : QString();
    // Without runDesigner nothing runs, but the list is still refreshed.
    const QString saved = runDesigner ? runDesigner(path) : QString();
    m_list.refresh();
    if (!saved.isEmpty())
        m_list.add(saved);
    m_filling = true;
    fillList();
    m_filling = false;
    // The saved file is selected after the designer; otherwise the same row number if it still
    // exists, else none. The selection is made under m_filling and rowChanged runs once, so the
    // preview reloads exactly once.
    const int again = saved.isEmpty() ? (row < lvTemplates->count() ? row : -1) : m_list.indexOf(saved);
    m_filling = true;
    selectRow(again);
    m_filling = false;
    rowChanged();
}

void TReportTempf::print()
{
    // m_printing keeps a second print from starting while the print dialog is open.
    if (m_printing || Preview->pageCount() == 0)
        return;
    m_printing = true;
    acPrint->setEnabled(false);
    // The result is not checked; after a cancel or a failure the action is simply turned back on.
    PrintReport(Preview->document(), this);
    m_printing = false;
    acPrint->setEnabled(Preview->pageCount() > 0);
}

void TReportTempf::exportPdf()
{
    if (Preview->pageCount() == 0)
        return;
    // The dialog starts in the last export folder, or the home folder, with the document's title,
    // or "report", as the file name.
    const QString start = m_pdfFolder.isEmpty() ? QDir::homePath() : m_pdfFolder;
    const QString base =
        Preview->document().title.isEmpty() ? QStringLiteral("report") : Preview->document().title;
    QString path = FileDialog::SaveFileName(this, Tr("Export PDF..."),
                                            QDir(start).filePath(base + QStringLiteral(".pdf")),
                                            Tr("PDF Files (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // The folder is kept for the next export from this window.
    m_pdfFolder = QFileInfo(path).absolutePath();
    try {
        BusyCursor busy;
        WriteReportPdf(Preview->document(), path);
    } catch (const EReportError &e) {
        MessageBox::Error(this, e.message());
    }
}

void TReportTempf::openTemplateFolder()
{
    // The folder is created so there is one to open even before any template is saved.
    QDir().mkpath(designerFolder());
    OpenDocument(designerFolder());
}

void TReportTempf::stepZoom(int step)
{
    // The new zoom counts from the text in the box, which may have been typed, not from the
    // preview's zoom.
    Preview->setZoom(SteppedZoom(cbZoom->currentText(), step));
    showZoom();
}

void TReportTempf::showZoom()
{
    cbZoom->setEditText(ZoomText(Preview->zoom()));
}

void TReportTempf::updatePageActions()
{
    const int page = Preview->currentPage();
    const int count = Preview->pageCount();
    // First and Previous need a page before the current one, Next and Last one after it; without
    // pages currentPage is -1 and all four are off.
    acFirst->setEnabled(count > 0 && page > 0);
    acPrevious->setEnabled(count > 0 && page > 0);
    acNext->setEnabled(count > 0 && page < count - 1);
    acLast->setEnabled(count > 0 && page < count - 1);
}

void TReportTempf::applySettings()
{
    TSettingsForm &form = m_settings.Forms().Form(FormId::Report);
    RestorePlacement(this, form);
    TSettingsReportOptions &options = *m_settings.Forms().Report;
    const QByteArray state = mainwindow::readToolbarState(options.Toolbars->Element());
    // An empty toolbar state keeps the default toolbar layout.
    if (!state.isEmpty())
        m_main->restoreState(state);
    int index = Include->cbSort->findData(options.SortIndex());
    // A stored sort field not in the box falls back to the first entry.
    Include->cbSort->setCurrentIndex(index < 0 ? 0 : index);
    (options.Asc() ? Include->rbAsc : Include->rbDesc)->setChecked(true);
    // The width is kept for showEvent, since the splitter has no final width yet.
    m_panelWidth = options.PanelWidth();
}

void TReportTempf::storeSettings()
{
    // m_stored makes the settings be written only once, even if done runs more than once.
    if (m_stored)
        return;
    m_stored = true;
    StorePlacement(this, m_settings.Forms().Form(FormId::Report));
    TSettingsReportOptions &options = *m_settings.Forms().Report;
    // The toolbar element is reset before the new state is written into it.
    options.Toolbars->Reset();
    mainwindow::writeToolbarState(options.Toolbars->Element(), m_main->saveState());
    options.SetAsc(Include->rbAsc->isChecked());
    options.SetSortIndex(Include->SortField());
    const int panel = spMain->sizes().value(0);
    // A collapsed panel of width 0 keeps the stored width.
    if (panel > 0)
        options.SetPanelWidth(panel);
}

void TReportTempf::done(int result)
{
    // Every way of closing runs done, so the settings are stored however the window closes.
    storeSettings();
    QDialog::done(result);
}

} // namespace exchange::report::ui
