/*
 * Export dialog: a side bar picks one of four pages (HTML from a template, delimited text, an xlsx
 * workbook, SQL statements), and Export asks for a file and hands that page's options and the
 * chosen movie ids to the matching exporter. The pages are stacked in the order of the Page enum
 * and kPages, so one index selects the stack page, its texts and its field frame alike. The movies
 * come from the MovieSource callbacks, filtered and ordered by the include frame. Settings are
 * loaded once at construction and saved once at close, guarded by m_saved.
 */
#include "exchange/ui/ExportWindow.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "exchange/CsvExport.h"
#include "exchange/HtmlExport.h"
#include "exchange/SqlExport.h"
#include "exchange/XlsxExport.h"
#include "exchange/ui/FileFilter.h"
#include "exchange/ui/TemplateEditor.h"
#include "mainwindow/ui/widgets/FieldsFrame.h"
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace exchange::ui {

using mainwindow::FieldItem;
using mainwindow::FieldLists;

namespace {

// Untranslated texts of one page, passed through Tr where they are shown; filter is in the
// "Description|patterns" form that QtFileFilter converts, and extension is added to a saved name
// that has none.
struct PageText
{
    const char *caption, *dialogTitle, *filter, *extension, *progress;
};

// Rows follow the Page enum order Html, Csv, Excel, Sql; setPage and exportTo index this array
// with m_page, which setPage keeps clamped to it.
const PageText kPages[] = {
    { TrNoop("Html"), TrNoop("HTML Export"),
      TrNoop("HTML Files (*.html, *.htm)|*.html;*.htm|All Files (*.*)|*.*"), "html",
      TrNoop("Exporting HTML data...") },
    { TrNoop("Csv"), TrNoop("CSV Export"),
      TrNoop("CSV Text Files (*.csv, *.txt)|*.csv;*.txt|All Files (*.*)|*.*"), "csv",
      TrNoop("CSV Data Exporting...") },
    { TrNoop("Excel"), TrNoop("EXCEL Export"), TrNoop("Excel Files (*.xlsx)|*.xlsx|All Files (*.*)|*.*"),
      "xlsx", TrNoop("Exporting EXCEL data...") },
    { TrNoop("Sql"), TrNoop("SQL Export"), TrNoop("SQL Commands (*.sql, *.txt)|*.sql;*.txt"), "sql",
      TrNoop("Exporting SQL...") },
};

// Builds a field frame's lists from saved ids: every exchange field is offered, sorted by caption
// in locale order, and each saved entry that parses as a number and matches an offered field is
// passed to add by its index, in saved order; unknown or non-numeric entries are skipped.
FieldLists exchangeFields(const QStringList &saved)
{
    FieldLists lists;
    for (int id : catalog::EXCHANGE_FIELDS.ids())
        lists.available << FieldItem { catalog::FieldCaption(id), id };
    std::sort(lists.available.begin(), lists.available.end(), [](const FieldItem &a, const FieldItem &b) {
        return a.caption.localeAwareCompare(b.caption) < 0;
    });
    for (const QString &text : saved) {
        bool ok = false;
        const int id = text.toInt(&ok);
        // ok is part of the loop condition, so text that is not a number skips the search at once.
        for (int i = 0; ok && i < lists.available.size(); ++i)
            if (lists.available[i].tag == id) {
                lists.add(i);
                break;
            }
    }
    return lists;
}

} // namespace

TExportf::TExportf(catalog::CatalogSession &session, TOrvikMcSettings &settings, MovieSource source,
                   QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_settings(settings)
    , m_source(std::move(source))
    , m_sideBar(new QListWidget(this))
    , m_title(new QLabel(this))
    , m_pages(new QStackedWidget(this))
    , m_include(new TIncludemovFrame(this))
{
    setWindowTitle(Tr("Export Data"));
    setObjectName(QStringLiteral("ExportA"));
    for (const PageText &p : kPages)
        m_sideBar->addItem(Tr(p.caption));
    m_sideBar->setFixedWidth(90);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_title->setFont(bold);
    // The stack order must match the Page enum: Html, Csv, Excel, Sql; the Excel page is only a
    // field frame.
    m_pages->addWidget(makeHtmlPage());
    m_pages->addWidget(makeCsvPage());
    m_excelFields = new mainwindow::FieldsFrame;
    m_pages->addWidget(m_excelFields);
    m_pages->addWidget(makeSqlPage());
    // Choosing a side bar row switches the page through setPage, which also sets the title.
    connect(m_sideBar, &QListWidget::currentRowChanged, this, &TExportf::setPage);

    auto *images = new QGroupBox(Tr("Images"), this);
    auto *imagesLayout = new QVBoxLayout(images);
    m_copyPictures = new QCheckBox(Tr("Copy images to the same folder than the exported file"), images);
    m_onlyNew = new QCheckBox(Tr("Copy only if target file does not exist"), images);
    imagesLayout->addWidget(m_copyPictures);
    imagesLayout->addWidget(m_onlyNew);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *exportButton = buttons->addButton(Tr("Export"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr("Close"), QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(Tr("Help"), QDialogButtonBox::HelpRole);
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, &TExportf::exportChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(1003); });

    auto *right = new QVBoxLayout;
    right->addWidget(m_title);
    right->addWidget(m_pages, 1);
    right->addWidget(images);
    right->addWidget(m_include);
    auto *top = new QHBoxLayout;
    top->addWidget(m_sideBar);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // Selected at open: the chosen rows are the ones exported.
    m_include->SetCounts(m_source.counts ? m_source.counts() : catalog::ListRowCounts {});
    m_include->SetChoice(catalog::MovieChoice::Selected);
    // loadSettings runs last because it fills the widgets created above and ends with setPage.
    loadSettings();
}

TExportf::~TExportf() = default;

QWidget *TExportf::makeHtmlPage()
{
    // Created without a parent; adding it to the stack gives it one.
    m_template = new TemplateEditor;
    return m_template;
}

QWidget *TExportf::makeCsvPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout;
    // The delimiter and its replacement are free text, passed unchanged to the CSV exporter.
    m_delimiter = new QLineEdit(page);
    m_replace = new QLineEdit(page);
    form->addRow(Tr("Delimiter:"), m_delimiter);
    form->addRow(Tr("Replace delimiter with:"), m_replace);
    m_titles = new QCheckBox(Tr("Add column titles"), page);
    m_quote = new QCheckBox(Tr("Quote values (RFC 4180)"), page);
    m_formulas = new QCheckBox(Tr("Protect against formulas"), page);
    // The replacement only applies to values that are not quoted.
    connect(m_quote, &QCheckBox::toggled, m_replace, &QWidget::setDisabled);
    m_csvFields = new mainwindow::FieldsFrame(page);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(m_titles);
    layout->addWidget(m_quote);
    layout->addWidget(m_formulas);
    layout->addWidget(m_csvFields, 1);
    return page;
}

QWidget *TExportf::makeSqlPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout;
    m_table = new QLineEdit(page);
    form->addRow(Tr("Table name:"), m_table);
    auto *commands = new QGroupBox(Tr("SQL commands to include:"), page);
    auto *boxes = new QVBoxLayout(commands);
    m_sqlUpdate = new QCheckBox(Tr("\"Update\" instead of \"Insert\""), commands);
    m_sqlDrop = new QCheckBox(Tr("\"Drop table if exists\""), commands);
    m_sqlCreate = new QCheckBox(Tr("\"Create table\""), commands);
    boxes->addWidget(m_sqlUpdate);
    boxes->addWidget(m_sqlDrop);
    boxes->addWidget(m_sqlCreate);
    m_sqlFields = new mainwindow::FieldsFrame(page);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(commands);
    layout->addWidget(m_sqlFields, 1);
    return page;
}

void TExportf::setPage(int page)
{
    // Any index is clamped into 0..Sql, so a stored page out of range opens a valid page: 7 gives
    // Sql and -1 gives Html.
    m_page = std::clamp(page, 0, int(Sql));
    m_pages->setCurrentIndex(m_page);
    // Setting the row emits currentRowChanged, which calls setPage again; doing it only when the
    // row differs ends that loop.
    if (m_sideBar->currentRow() != m_page)
        m_sideBar->setCurrentRow(m_page);
    m_title->setText(QStringLiteral("  ") + Tr(kPages[m_page].caption));
}

// The HTML page has no field frame, so it and any other index give null, which callers check.
mainwindow::FieldsFrame *TExportf::fieldsOf(int page) const
{
    switch (page) {
    case Csv:
        return m_csvFields;
    case Excel:
        return m_excelFields;
    case Sql:
        return m_sqlFields;
    default:
        return nullptr;
    }
}

QList<int> TExportf::selectedFields(int page) const
{
    QList<int> ids;
    // Ids come in the frame's selected order; the list is empty for Html.
    if (const mainwindow::FieldsFrame *frame = fieldsOf(page))
        for (const FieldItem &item : frame->lists().selected)
            ids << item.tag;
    return ids;
}

void TExportf::setSelectedFields(int page, const QStringList &ids)
{
    if (mainwindow::FieldsFrame *frame = fieldsOf(page))
        frame->setLists(exchangeFields(ids));
}

QList<qint64> TExportf::chosenIds() const
{
    // Without an ids callback no movies are exported; the ids are then reordered by the include
    // frame's sort field and direction.
    const QList<qint64> ids = m_source.ids ? m_source.ids(m_include->Choice()) : QList<qint64>();
    return OrderMovieIds(m_session, ids, m_include->SortField(), m_include->rbAsc->isChecked());
}

void TExportf::exportChosen()
{
    // m_page always indexes a valid row, since setPage clamps it.
    const PageText &p = kPages[m_page];
    QString path = FileDialog::SaveFileName(
        this, Tr(p.dialogTitle), m_settings.Folders().Path(FolderId::ExportSave), QtFileFilter(Tr(p.filter)));
    // An empty name means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // The page's extension is added only when the name has no suffix: on the Csv page "list"
    // becomes "list.csv", while "list.txt" is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + QLatin1String(p.extension);
    exportTo(path);
}

bool TExportf::exportTo(const QString &path, bool openAfterwards)
{
    // The progress dialog is window-modal and appears only after 300 ms; the export window itself
    // is disabled meanwhile so no second export can start.
    QProgressDialog progress(this);
    progress.setWindowTitle(Tr("Exporting please wait..."));
    progress.setLabelText(Tr(kPages[m_page].progress) + u'\n' + Tr("Please wait..."));
    progress.setMinimumDuration(300);
    progress.setWindowModality(Qt::WindowModal);
    setEnabled(false);
    ExportResult result;
    bool failed = false;
    try {
        // The callback sets the maximum on each call because only the exporter knows the total, at
        // least 1 so a zero total still has a range; returning false after Cancel asks the
        // exporter to stop, and a cancelled run is recognised below by its Cancelled status.
        ExportSource source { m_session, chosenIds(),
                              [&progress](int done, int total) {
                                  progress.setMaximum(std::max(total, 1));
                                  progress.setValue(done);
                                  return !progress.wasCanceled();
                              },
                              QLocale() };
        switch (m_page) {
        case Html: {
            HtmlExportOptions options;
            options.templateText = m_template->text();
            options.appFolder = AppFolder();
            options.copyPictures = m_copyPictures->isChecked();
            options.copyOnlyNew = m_onlyNew->isChecked();
            result = ExportHtml(source, path, options);
            break;
        }
        case Csv: {
            CsvExportOptions options;
            options.delimiter = m_delimiter->text();
            options.replaceDelimiter = m_replace->text();
            options.columnTitles = m_titles->isChecked();
            options.quoteValues = m_quote->isChecked();
            options.protectFormulas = m_formulas->isChecked();
            options.fields = selectedFields(Csv);
            result = ExportCsv(source, path, options);
            break;
        }
        case Excel: {
            XlsxExportOptions options;
            options.fields = selectedFields(Excel);
            result = ExportXlsx(source, path, options);
            break;
        }
        case Sql: {
            SqlExportOptions options;
            options.tableName = m_table->text();
            options.update = m_sqlUpdate->isChecked();
            options.dropTable = m_sqlDrop->isChecked();
            options.createTable = m_sqlCreate->isChecked();
            // The SQL page also reads the images box: its first check box sets pictureNames.
            options.pictureNames = m_copyPictures->isChecked();
            options.copyOnlyNew = m_onlyNew->isChecked();
            options.fields = selectedFields(Sql);
            result = ExportSql(source, path, options);
            break;
        }
        }
    } catch (const EExportError &e) {
        failed = true;
        progress.reset();
        MessageBox::Error(this, e.message());
    } catch (const catalog::EDatabaseError &e) {
        failed = true;
        progress.reset();
        MessageBox::Error(this, e.message());
    }
    // Reached on every path, so the window is enabled again after errors and cancels too.
    progress.reset();
    setEnabled(true);
    // A failure or cancel keeps the stored export folder; only a written file stores its folder,
    // with a trailing slash.
    if (failed || result.status == ExportStatus::Cancelled)
        return false;
    m_settings.Folders().SetPath(FolderId::ExportSave, QFileInfo(path).absolutePath() + u'/');
    // cutCells counts texts cut to fit a cell; it is reported after the file is written, before it
    // is opened.
    if (result.cutCells > 0)
        MessageBox::Information(
            this, Tr("%1 texts were longer than a cell holds and were cut.").arg(result.cutCells));
    // The written file is opened with its folder unless the caller passed false.
    if (openAfterwards)
        OpenDocumentIn(path, QFileInfo(path).absolutePath());
    return true;
}

void TExportf::loadSettings()
{
    auto &options = *m_settings.Forms().ExportA;
    RestorePlacement(this, m_settings.Forms().Form(FormId::ExportA));
    // The stored sort index is looked up among the sort box's item data; a value no longer offered
    // falls back to the first entry.
    const int sortAt = m_include->cbSort->findData(options.SortIndex());
    m_include->cbSort->setCurrentIndex(sortAt >= 0 ? sortAt : 0);
    (options.Asc() ? m_include->rbAsc : m_include->rbDesc)->setChecked(true);
    m_copyPictures->setChecked(options.ExportPic());
    m_onlyNew->setChecked(options.OnlyNewPic());
    m_template->setRecentFiles(options.MRU->Items().Load());
    m_template->templateFolder = AppFolder() + QStringLiteral("Templates/Html/");
    m_template->saveFolder = m_settings.Folders().Path(FolderId::ExportHtmlTemp);
    const QString current = options.CurHtmlTemp->Path();
    // The last template is reopened only if its file still exists.
    if (!current.isEmpty() && QFileInfo::exists(current))
        m_template->open(current);
    m_table->setText(options.SQL->TableName());
    m_sqlUpdate->setChecked(options.SQL->SQLUpdate());
    m_sqlDrop->setChecked(options.SQL->SQLDrop());
    m_sqlCreate->setChecked(options.SQL->SQLCreate());
    m_delimiter->setText(options.CSV->Delimiter());
    m_replace->setText(options.CSV->ReplaceDelimiter());
    m_titles->setChecked(options.CSV->ColumnTitles());
    m_quote->setChecked(options.CSV->QuoteValues());
    // Set directly because setChecked emits toggled only when the state changes, so the
    // replacement field must be disabled here when quoting was stored on.
    m_replace->setDisabled(m_quote->isChecked());
    m_formulas->setChecked(options.CSV->ProtectFormulas());
    // Each frame gets the full field list with its saved selection, before setPage shows a page.
    setSelectedFields(Csv, options.CSV->Fields().Load());
    setSelectedFields(Excel, options.Excel->Fields().Load());
    setSelectedFields(Sql, options.SQL->Fields().Load());
    // setPage clamps the stored index, so a bad value still opens a valid page.
    setPage(options.CurExportIndex());
}

void TExportf::saveSettings()
{
    // closeEvent and done can both run for one closing; m_saved keeps the second call from writing
    // again.
    if (m_saved)
        return;
    m_saved = true;
    auto &options = *m_settings.Forms().ExportA;
    StorePlacement(this, m_settings.Forms().Form(FormId::ExportA));
    options.SetAsc(m_include->rbAsc->isChecked());
    options.SetSortIndex(m_include->SortField());
    options.SetCurExportIndex(m_page);
    options.SetExportPic(m_copyPictures->isChecked());
    options.SetOnlyNewPic(m_onlyNew->isChecked());
    options.MRU->Items().SaveFrom(m_template->recentFiles());
    options.CurHtmlTemp->SetPath(m_template->fileName());
    if (!m_template->saveFolder.isEmpty())
        m_settings.Folders().SetPath(FolderId::ExportHtmlTemp, m_template->saveFolder + u'/');
    options.SQL->SetTableName(m_table->text());
    options.SQL->SetSQLUpdate(m_sqlUpdate->isChecked());
    options.SQL->SetSQLDrop(m_sqlDrop->isChecked());
    options.SQL->SetSQLCreate(m_sqlCreate->isChecked());
    options.CSV->SetDelimiter(m_delimiter->text());
    options.CSV->SetReplaceDelimiter(m_replace->text());
    options.CSV->SetColumnTitles(m_titles->isChecked());
    options.CSV->SetQuoteValues(m_quote->isChecked());
    options.CSV->SetProtectFormulas(m_formulas->isChecked());
    // Each page's selected ids are stored as decimal strings, the form exchangeFields parses on
    // the next open.
    const auto store = [this](TSettingsList list, int page) {
        QStringList ids;
        for (int id : selectedFields(page))
            ids << QString::number(id);
        list.SaveFrom(ids);
    };
    store(options.CSV->Fields(), Csv);
    store(options.Excel->Fields(), Excel);
    store(options.SQL->Fields(), Sql);
}

void TExportf::closeEvent(QCloseEvent *event)
{
    // A template editor that refuses to close keeps the window open, and nothing is saved.
    if (!m_template->mayClose()) {
        event->ignore();
        return;
    }
    saveSettings();
    QDialog::closeEvent(event);
}

void TExportf::done(int result)
{
    // done covers the Close button and Escape, which reach it through reject without a close
    // event; a refusing template editor keeps the window open.
    if (!m_template->mayClose())
        return;
    saveSettings();
    QDialog::done(result);
}

} // namespace exchange::ui
