/*
 * Import dialog with four pages chosen in a side bar. The Csv and Excel pages share one panel
 * where a read file is previewed in ImportPreviewModel and its columns are mapped to catalog
 * fields by clicking headers; the other two pages are ImportSourcePage objects that read and
 * import on their own. m_paths keeps one file per page, which setPage names in the "Import from"
 * line and rereads for the spreadsheet pages. importRows hands over to a source page or imports
 * the mapped rows, closing only on success, and updateEnabling recomputes the buttons after each
 * change.
 */
#include "exchange/ui/ImportWindow.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "exchange/ExportRun.h"
#include "exchange/ImportCommand.h"
#include "exchange/ImportPreviewModel.h"
#include "exchange/SheetReader.h"
#include "exchange/ui/FileFilter.h"
#include "exchange/ui/ImportSourcePage.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace exchange::ui {

namespace {

// Side bar rows are page indices, so these captions must follow the order of the page enum.
const char *const kPageCaptions[] = { TrNoop("Csv"), TrNoop("Excel"), TrNoop("Access"),
                                      TrNoop("All MyMovies") };

// Only the spreadsheet pages use this; the source pages give their own filter, and any other page
// gets an empty one.
QString filterOf(int page)
{
    switch (page) {
    case TImportFrm::Csv:
        return QtFileFilter(Tr("CSV Text Files (*.csv, *.txt)|*.csv;*.txt|All Files (*.*)|*.*"));
    case TImportFrm::Excel:
        return QtFileFilter(Tr("Excel Files (*.xlsx, *.xls)|*.xlsx;*.xls|All Files (*.*)|*.*"));
    default:
        return QString();
    }
}

} // namespace

TImportFrm::TImportFrm(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_settings(settings)
    , m_sideBar(new QListWidget(this))
    , m_from(new QLabel(this))
    , m_panels(new QStackedWidget(this))
    , m_delimiter(new QLineEdit(QStringLiteral(";"), this))
    , m_fields(new QComboBox(this))
    , m_view(new QTableView(this))
    , m_model(new ImportPreviewModel(this))
{
    setWindowTitle(Tr("Import Data"));
    for (const char *caption : kPageCaptions)
        m_sideBar->addItem(Tr(caption));
    m_sideBar->setFixedWidth(110);
    connect(m_sideBar, &QListWidget::currentRowChanged, this, &TImportFrm::setPage);

    // "Import from": a click opens the file's folder.
    m_from->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The link's target is ignored: the folder of the current page's file is opened, and nothing
    // happens while the page has no file.
    connect(m_from, &QLabel::linkActivated, this, [this] {
        if (!m_paths[m_page].isEmpty())
            OpenDocumentIn(QFileInfo(m_paths[m_page]).absolutePath(), QString());
    });
    auto *browse = new QPushButton(Tr("&Browse"), this);
    connect(browse, &QPushButton::clicked, this, &TImportFrm::browse);

    // The first entry has an empty caption and id 0; mapping a column with it passes 0 to the
    // model.
    m_fields->addItem(QString(), 0);
    QList<QPair<QString, int>> items;
    // Only exchange fields that IsImportField accepts are offered, sorted by caption in locale
    // order.
    for (int id : catalog::EXCHANGE_FIELDS.ids())
        if (IsImportField(id))
            items << qMakePair(catalog::FieldCaption(id), id);
    std::sort(items.begin(), items.end(),
              [](const auto &a, const auto &b) { return a.first.localeAwareCompare(b.first) < 0; });
    for (const auto &[caption, id] : items)
        m_fields->addItem(caption, id);

    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->horizontalHeader()->setSectionsClickable(true);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &TImportFrm::mapColumn);
    connect(m_view, &QWidget::customContextMenuRequested, this, &TImportFrm::showContextMenu);
    // Every model reset, such as a newly read file, recomputes the enabling, so Import follows the
    // preview's row count.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TImportFrm::updateEnabling);

    auto *buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(Tr("Import"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(Tr("Help"), QDialogButtonBox::HelpRole);
    connect(m_import, &QPushButton::clicked, this, &TImportFrm::importRows);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(1005); });

    auto *fromRow = new QHBoxLayout;
    fromRow->addWidget(m_from, 1);
    fromRow->addWidget(browse);
    auto *rowsPanel = new QWidget(m_panels);
    auto *options = new QFormLayout;
    options->addRow(Tr("Delimiter"), m_delimiter);
    options->addRow(Tr("Available fields names"), m_fields);
    m_delimiter->setMaximumWidth(60);
    auto *rowsLayout = new QVBoxLayout(rowsPanel);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->addLayout(options);
    rowsLayout->addWidget(m_view, 1);
    // The stack holds the rows panel, then the two source pages; setPage relies on that order for
    // its indices 0, 1 and 2.
    m_access = CreateAccessImportPage(session, settings, m_panels);
    m_amm = CreateAmmImportPage(session, settings, m_panels);
    m_panels->addWidget(rowsPanel);
    m_panels->addWidget(m_access);
    m_panels->addWidget(m_amm);
    for (ImportSourcePage *page : { m_access, m_amm }) {
        connect(page, &ImportSourcePage::changed, this, &TImportFrm::updateEnabling);
        // Each page's sourceChanged stores the path under that page's index; the "Import from"
        // line is refreshed only while that page is showing.
        const int index = page == m_access ? Access : AllMyMovies;
        connect(page, &ImportSourcePage::sourceChanged, this, [this, index](const QString &path) {
            m_paths[index] = path;
            if (m_page == index)
                setPage(index); // the "Import from" line
        });
    }
    auto *right = new QVBoxLayout;
    right->addLayout(fromRow);
    right->addWidget(m_panels, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_sideBar);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // The default size applies until a stored placement overrides it; the stored page is clamped
    // by setPage.
    resize(726, 485);
    RestorePlacement(this, m_settings.Forms().Form(FormId::ImportFrm));
    setPage(m_settings.Forms().Import->CurFormat());
}

TImportFrm::~TImportFrm() = default;

void TImportFrm::setPage(int page)
{
    // Any index is clamped into the four pages, so a stale stored format still opens one.
    m_page = std::clamp(page, 0, int(AllMyMovies));
    if (m_sideBar->currentRow() != m_page)
        m_sideBar->setCurrentRow(m_page);
    // The current page's path is shown in native separators, HTML-escaped, inside a link whose
    // click opens its folder.
    const QString path = m_paths[m_page];
    m_from->setText(Tr("Import from") + QStringLiteral(": ") +
                    (path.isEmpty() ? QString()
                                    : QStringLiteral("<a href=\"folder\">%1</a>")
                                          .arg(QDir::toNativeSeparators(path).toHtmlEscaped())));
    // Both spreadsheet pages share the rows panel at stack index 0.
    m_panels->setCurrentIndex(m_page == Access ? 1 : m_page == AllMyMovies ? 2 : 0);
    if (m_page == Csv || m_page == Excel) {
        // Switching to a spreadsheet page rereads that page's file, so the preview always shows
        // its own file; with no file the preview is cleared.
        if (!path.isEmpty())
            readFile(path);
        else
            m_model->clear();
    }
    updateEnabling();
}

ImportSourcePage *TImportFrm::sourcePage(int page) const
{
    return page == Access ? m_access : page == AllMyMovies ? m_amm : nullptr;
}

void TImportFrm::browse()
{
    ImportSourcePage *source = sourcePage(m_page);
    const QString path =
        FileDialog::OpenFileName(this, Tr("Open"), m_settings.Folders().Path(FolderId::Import),
                                 source ? source->fileFilter() : filterOf(m_page));
    if (path.isEmpty())
        return;
    // The folder is remembered even when reading the file then fails.
    m_settings.Folders().SetPath(FolderId::Import, QFileInfo(path).absolutePath() + u'/');
    // For the spreadsheet pages, storing the path and calling setPage is what reads the file.
    if (!source) {
        m_paths[m_page] = path;
        setPage(m_page); // the "Import from" line; the rows' pages read the file
        return;
    }
    // The source pages wait on their own (busy cursor, then Cancel), show
    // their own errors and say which file they read (sourceChanged), which
    // "Import from" then names.
    setEnabled(false);
    // The page reports its outcome through sourceChanged and changed; the window is disabled only
    // while openFile runs.
    source->openFile(path);
    setEnabled(true);
    updateEnabling();
}

bool TImportFrm::readFile(const QString &path)
{
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool read = true;
    try {
        ImportTable table;
        if (m_page == Csv) {
            // Only the first character of the delimiter box is used: ";;" reads as ";", and an
            // empty box passes an empty delimiter. A read CSV file then needs a column mapped by
            // hand before importRows proceeds.
            table = ReadCsvTable(path, m_delimiter->text().left(1));
            m_unmapped = true;
        } else if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
            table = ReadXlsTable(path);
        } else {
            table = ReadXlsxTable(path);
        }
        m_model->setTable(std::move(table));
    } catch (const EExportError &e) {
        // A read error empties the preview, so no rows of an earlier file stay importable.
        read = false;
        m_model->clear();
        MessageBox::Error(this, e.message());
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_view->resizeColumnsToContents();
    updateEnabling();
    return read;
}

void TImportFrm::mapColumn(int column)
{
    // Maps the clicked column to the field chosen in the combo (0 for the empty entry); any
    // mapping clears m_unmapped.
    m_model->mapColumn(column, m_fields->currentData().toInt());
    m_view->resizeColumnToContents(column);
    m_unmapped = false;
}

bool TImportFrm::importRows()
{
    // Source pages import on their own; the window closes only when runImport reports success, and
    // Import is disabled first so it cannot be pressed again.
    if (ImportSourcePage *source = sourcePage(m_page)) {
        if (!source->canImport() || !source->runImport())
            return false;
        m_import->setEnabled(false);
        accept();
        return true;
    }
    // Nothing runs until a column is mapped; on the Excel page a tooltip below the field combo
    // explains how, for five seconds.
    if (m_unmapped || !m_model->table().isMapped()) {
        if (m_page == Excel)
            QToolTip::showText(m_fields->mapToGlobal(QPoint(0, m_fields->height())),
                               Tr("Choose a field, then click the header of the column to import into it."),
                               m_fields, {}, 5000);
        return false;
    }
    // The progress has no Cancel button (empty text) and spans the checked rows, at least 1.
    QProgressDialog progress(Tr("Please wait..."), QString(), 0, std::max(m_model->checkedCount(), 1), this);
    progress.setWindowTitle(m_page == Csv ? Tr("Importing CSV Data") : Tr("Importing Excel Data"));
    progress.setMinimumDuration(300);
    progress.setWindowModality(Qt::WindowModal);
    setEnabled(false);
    ImportOutcome outcome;
    bool failed = false;
    try {
        // The callback only moves the bar, so this import cannot be cancelled.
        outcome =
            ImportRows(m_session, m_model->table(), [&progress](int done, int) { progress.setValue(done); });
    } catch (const catalog::EDatabaseError &e) {
        failed = true;
        progress.reset();
        MessageBox::Error(this, e.message());
    }
    progress.reset();
    setEnabled(true);
    if (failed)
        return false;
    // Problems are handed to the model to mark their rows, and the view scrolls to the first one.
    m_model->setProblems(outcome.problems);
    if (!outcome.problems.isEmpty()) {
        // The marked row shows its colour and, on hover, its reason.
        m_view->clearSelection();
        m_view->scrollTo(m_model->index(outcome.problems.first().row, 0));
        MessageBox::Warning(
            this, ImportProblemText(outcome.problems.first()) + u'\n' + Tr("Nothing was imported."));
        return false;
    }
    m_import->setEnabled(false);
    MessageBox::Information(this, Tr("Import succusfully!"));
    accept();
    return true;
}

void TImportFrm::updateEnabling()
{
    const bool spreadsheet = m_page == Csv || m_page == Excel;
    // Spreadsheet pages need at least one preview row for Import and the field combo; the
    // delimiter is editable only on Csv, and source pages decide Import through canImport.
    const bool rows = spreadsheet && m_model->rowCount() > 0;
    const ImportSourcePage *source = sourcePage(m_page);
    m_import->setEnabled(source ? source->canImport() : rows);
    m_delimiter->setEnabled(m_page == Csv);
    m_fields->setEnabled(rows);
    m_view->setEnabled(spreadsheet);
}

void TImportFrm::showContextMenu(const QPoint &at)
{
    QMenu menu(this);
    QList<int> rows;
    // Row numbers are copied when the menu opens, so Delete Selected removes the rows selected at
    // that moment.
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        rows << index.row();
    menu.addAction(Tr("Delete Selected"), this, [this, rows] { m_model->removeRows(rows); })
        ->setEnabled(!rows.isEmpty());
    menu.addAction(Tr("Delete All"), this, [this] { m_model->clear(); })->setEnabled(m_model->rowCount() > 0);
    menu.exec(m_view->viewport()->mapToGlobal(at));
}

void TImportFrm::done(int result)
{
    // Any source page can keep the window open, even one not showing; then neither placement nor
    // page is stored.
    for (ImportSourcePage *page : { m_access, m_amm })
        if (!page->mayClose())
            return;
    StorePlacement(this, m_settings.Forms().Form(FormId::ImportFrm));
    m_settings.Forms().Import->SetCurFormat(m_page);
    QDialog::done(result);
}

} // namespace exchange::ui
