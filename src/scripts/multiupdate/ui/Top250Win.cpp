/*
 * Shows the rows of the list file that a chart script writes, with catalog matches highlighted,
 * and lets the user rerun the script or jump to a matched movie. The constructor sets up a script
 * host with the catalog's places and the proxy, then restores the window placement and column
 * widths. On first show, an existing list file is read after a zero-delay timer. Update runs the
 * script and rereads the file only if the file changed. Cancel, close and GotoMyList all set
 * m_closing, which stops a read in progress and any pending one, and store the settings once.
 */
#include "scripts/multiupdate/ui/Top250Win.h"

#include "catalog/CatalogSession.h"
#include "mainwindow/LayoutSettings.h"
#include "scripts/ScriptResults.h"
#include "scripts/ui/WidgetScriptDialogs.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace scripts::ui {

namespace {

// Columns are No, Rating, Title and Votes; the last one (index 4) holds the row's web address and
// is kept hidden.
constexpr int kColumns = 5;
// Background for rows at even indexes 0, 2, 4…, which are the first, third and fifth lines on
// screen.
const QColor kOddRow(240, 240, 240);
// Background for rows whose archive id is above 0; colourRow pairs it with white text.
const QColor kFoundRow(0, 128, 255);

// One entry per section in logical order, holding its visual index, width and visibility. It gives
// the defaults before a saved layout is read and the values that get written back.
std::vector<mainwindow::ColumnState> columnStates(const QHeaderView *header)
{
    std::vector<mainwindow::ColumnState> states(size_t(header->count()));
    for (int c = 0; c < header->count(); ++c)
        states[size_t(c)] = { header->visualIndex(c), header->sectionSize(c), !header->isSectionHidden(c) };
    return states;
}

} // namespace

TTop250Win::TTop250Win(QWidget *parent, catalog::CatalogSession &session, TOrvikMcSettings &settings,
                       const TScriptSetup &setup, TMovieListLinks links)
    : QDialog(parent)
    , m_session(session)
    , m_settings(settings)
    , m_setup(setup)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("ImdbTop250"));
    openAddress = [](const QString &address) {
        QDesktopServices::openUrl(QUrl(address));
    };
    // The chart address is passed to the script and used as the link when no row gives a usable
    // address.
    m_chart = Top250ChartAddress(settings.Forms().MovieInfo->ImdbSite());
    m_dialogs = std::make_unique<TWidgetScriptDialogs>(this, setup.Work);
    // The host keeps a raw pointer to m_dialogs, so the destructor resets m_host before the
    // dialogs go away.
    m_host = std::make_unique<Tclass_PScript>(m_dialogs.get(), 2);
    m_host->SetPlaces(setup.Places(session));
    m_host->SetProxy(setup.Proxy);
    buildUi();

    TSettingsForm &form = settings.Forms().Form(FormId::ImdbTop250);
    RestorePlacement(this, form);
    // The current header values act as defaults, and readColumnLayout overwrites them with
    // whatever the settings hold.
    std::vector<mainwindow::ColumnState> states = columnStates(LW->header());
    mainwindow::readColumnLayout(settings.Forms().ImdbTop250Option->LWColumns->Element(), states);
    // Only widths are applied, and only for the four visible columns; a width of 0 or less keeps
    // the size buildUi set.
    for (int c = 0; c < kColumns - 1; ++c)
        if (states[size_t(c)].width > 0)
            LW->header()->resizeSection(c, states[size_t(c)].width);
    // The address column stays hidden: the link shows it.
    LW->header()->setSectionHidden(kColumns - 1, true);
    // The status and the link are set before any list is read, so the link shows the chart address
    // and both actions start disabled.
    showStatus();
    rowChanged();
}

TTop250Win::~TTop250Win()
{
    m_host.reset();
}

void TTop250Win::buildUi()
{
    setWindowTitle(Tr("IMDB Top 250 List"));
    auto *layout = new QVBoxLayout(this);
    lbStatus = new QLabel(this);
    layout->addWidget(lbStatus);
    LW = new QTreeWidget(this);
    LW->setRootIsDecorated(false);
    LW->setUniformRowHeights(true);
    LW->setColumnCount(kColumns);
    LW->setHeaderLabels({ Tr("No"), Tr("Rating"), Tr("Title"), Tr("Votes"), QString() });
    LW->setContextMenuPolicy(Qt::ActionsContextMenu);
    LW->header()->resizeSection(0, 50);
    LW->header()->resizeSection(1, 60);
    LW->header()->resizeSection(2, 320);
    layout->addWidget(LW, 1);
    aGotoWebsite = new QAction(Tr("Goto Website Address"), this);
    aGotoMyList = new QAction(Tr("Goto My List..."), this);
    LW->addAction(aGotoWebsite);
    LW->addAction(aGotoMyList);

    auto *bottom = new QHBoxLayout;
    lnAddress = new QLabel(this);
    lnAddress->setTextFormat(Qt::RichText);
    bottom->addWidget(lnAddress, 1);
    btnUpdate = new QPushButton(Tr("&Update"), this);
    btnCancel = new QPushButton(Tr("Cancel"), this);
    bottom->addWidget(btnUpdate);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // A floating child panel outside the layout; setBusy sizes and centres it by hand.
    pnProcessing = new QLabel(Tr("Processing IMDB Top 250 Data\r\n\r\nPlease wait..."), this);
    pnProcessing->setAlignment(Qt::AlignCenter);
    pnProcessing->setFrameShape(QFrame::Panel);
    pnProcessing->setAutoFillBackground(true);
    pnProcessing->hide();
    // The default size; RestorePlacement in the constructor runs after this and can replace it.
    resize(594, 420);

    connect(btnUpdate, &QPushButton::clicked, this, &TTop250Win::Update);
    connect(btnCancel, &QPushButton::clicked, this, &TTop250Win::reject);
    connect(aGotoWebsite, &QAction::triggered, this, &TTop250Win::GotoWebsite);
    connect(aGotoMyList, &QAction::triggered, this, &TTop250Win::GotoMyList);
    // Keeps the link text and the two actions' enabled states in step with the current row.
    connect(LW, &QTreeWidget::currentItemChanged, this, [this] { rowChanged(); });
    // Double-click and the link both open ShownAddress, so with no usable row address they open
    // the chart. openAddress is checked because it is a replaceable function that may be empty.
    connect(LW, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (openAddress)
            openAddress(ShownAddress());
    });
    connect(lnAddress, &QLabel::linkActivated, this, [this] {
        if (openAddress)
            openAddress(ShownAddress());
    });
}

QString TTop250Win::ListPath() const
{
    return m_setup.ScriptsFolder() + QLatin1String(kTop250ListFile);
}

// Returns the archive id stored in column 0's user data, or 0 when the row does not exist or has
// no id.
qint64 TTop250Win::RowMovie(int row) const
{
    const QTreeWidgetItem *item = LW->topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void TTop250Win::showStatus()
{
    lbStatus->setText(Top250StatusText(m_found, m_settings.LastValues().Top250LastUpdate()));
}

QString TTop250Win::ShownAddress() const
{
    const QTreeWidgetItem *item = LW->currentItem();
    const QString address = item ? item->text(kColumns - 1).trimmed() : QString();
    return IsWebAddress(address) ? address : m_chart;
}

void TTop250Win::rowChanged()
{
    const QTreeWidgetItem *item = LW->currentItem();
    const QString address = ShownAddress();
    // The href is only a placeholder, because activation goes through linkActivated. The address
    // is HTML-escaped so its characters show as written.
    lnAddress->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(address.toHtmlEscaped()));
    lnAddress->setToolTip(address);
    aGotoWebsite->setEnabled(item != nullptr);
    // Going to the list makes sense only for rows matched to a catalog movie, meaning an id above
    // 0.
    aGotoMyList->setEnabled(item && item->data(0, Qt::UserRole).toLongLong() > 0);
}

void TTop250Win::GotoWebsite()
{
    if (LW->currentItem() && openAddress)
        openAddress(ShownAddress());
}

void TTop250Win::GotoMyList()
{
    const QTreeWidgetItem *item = LW->currentItem();
    const qint64 id = item ? item->data(0, Qt::UserRole).toLongLong() : 0;
    if (id <= 0)
        return;
    if (m_links.selectMovie)
        m_links.selectMovie(id);
    // Setting m_closing first stops a pending or running read. Settings are stored here because
    // this path ends in accept(), not in reject().
    m_closing = true;
    storeSettings();
    accept();
}

void TTop250Win::colourRow(QTreeWidgetItem *item, int row)
{
    const bool found = item->data(0, Qt::UserRole).toLongLong() > 0;
    for (int c = 0; c < kColumns; ++c) {
        if (found) {
            item->setBackground(c, kFoundRow);
            item->setForeground(c, QColor(Qt::white));
        } else if (row % 2 == 0) {
            item->setBackground(c, kOddRow);
        }
    }
}

// While busy the list, link, status and Update button are disabled. Example: at a width of 594,
// the panel is min(554, 320) = 320 wide, placed at x = 137.
void TTop250Win::setBusy(bool busy)
{
    for (QWidget *w : std::initializer_list<QWidget *> { LW, lnAddress, lbStatus, btnUpdate })
        w->setEnabled(!busy);
    if (busy) {
        pnProcessing->resize(qMin(width() - 40, 320), 100);
        pnProcessing->move((width() - pnProcessing->width()) / 2, (height() - pnProcessing->height()) / 2);
        pnProcessing->raise();
        pnProcessing->show();
    } else {
        pnProcessing->hide();
    }
}

void TTop250Win::ReadList()
{
    // processEvents runs below while reading, so a second call made during that time returns at
    // once.
    if (m_reading)
        return;
    m_reading = true;
    setBusy(true);
    LW->clear();
    m_found = 0;
    // Lets the processing panel paint before the file is read.
    QCoreApplication::processEvents();
    int line = 0;
    // The reader gets the catalog connection only while a session is open. The callback pumps
    // events every 25 lines and returns false once the window is closing.
    const TTop250List list = ReadTop250List(
        ListPath(), m_session.isOpen() ? &m_session.dataModule().Connection() : nullptr, [this, &line] {
            if (++line % 25 == 0)
                QCoreApplication::processEvents();
            return !m_closing;
        });
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(list.Rows.size()));
    for (const TTop250Row &row : list.Rows) {
        // Each row is cut or padded to exactly five texts; a row with three columns gets two empty
        // strings added.
        QStringList texts = row.Columns.mid(0, kColumns);
        while (texts.size() < kColumns)
            texts << QString();
        auto *item = new QTreeWidgetItem(texts);
        item->setData(0, Qt::UserRole, row.ArchiveId);
        // The index passed is the row's position, because items.size() is taken before the item is
        // appended.
        colourRow(item, int(items.size()));
        items << item;
    }
    LW->addTopLevelItems(items);
    // The found count comes from the reader, not from counting coloured rows.
    m_found = list.Found;
    showStatus();
    setBusy(false);
    rowChanged();
    m_reading = false;
}

void TTop250Win::Update()
{
    // Update is public and can be called directly; a disabled button means a run is already in
    // progress.
    if (!btnUpdate->isEnabled())
        return;
    btnUpdate->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A missing file leaves an invalid stamp and a size of -1, so any file that appears afterwards
    // counts as new.
    const QFileInfo before(ListPath());
    const QDateTime stamp = before.exists() ? before.lastModified() : QDateTime();
    const qint64 size = before.exists() ? before.size() : -1;
    QString error;
    const Top250Run run =
        RunTop250Script(*m_host, m_setup.CataloguePath(), m_setup.ScriptsFolder(), m_chart, &error);
    QApplication::restoreOverrideCursor();
    btnUpdate->setEnabled(true);
    // Only a Missing result shows an error; other results that are not Done, or a close during the
    // run, return silently.
    if (run == Top250Run::Missing) {
        MessageBox::Error(this, error);
        return;
    }
    if (run != Top250Run::Done || m_closing)
        return;
    // Only a list the script wrote counts as an update; otherwise the rows
    // and the date shown stay.
    const QFileInfo after(ListPath());
    // The file counts as unchanged when it existed before and now has the same time stamp and
    // size. In that case the stored date and the rows are left alone.
    if (!after.exists() || (after.lastModified() == stamp && after.size() == size && stamp.isValid()))
        return;
    // The date is stored as text in the locale's short format; ReadList shows it through
    // showStatus.
    m_settings.LastValues().SetTop250LastUpdate(
        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    ReadList();
}

// Only the first show reads the list. The zero-delay timer lets the window appear before the read
// starts, and the read is skipped if the window closed in the meantime.
void TTop250Win::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (QFileInfo::exists(ListPath()))
        QTimer::singleShot(0, this, [this] {
            if (!m_closing)
                ReadList();
        });
}

void TTop250Win::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps the busy panel centred while the window is resized.
    if (pnProcessing->isVisible())
        pnProcessing->move((width() - pnProcessing->width()) / 2, (height() - pnProcessing->height()) / 2);
}

// Both closeEvent and reject may run for one close, so the flag makes this write happen once.
// Resetting the columns entry first stops older saved entries from mixing with the new ones.
void TTop250Win::storeSettings()
{
    if (m_stored)
        return;
    m_stored = true;
    StorePlacement(this, m_settings.Forms().Form(FormId::ImdbTop250));
    TSettingsCustom &columns = *m_settings.Forms().ImdbTop250Option->LWColumns;
    columns.Reset();
    mainwindow::writeColumnLayout(columns.Element(), columnStates(LW->header()));
}

void TTop250Win::closeEvent(QCloseEvent *event)
{
    // A running script is cancelled so no result arrives after the window has gone.
    m_closing = true;
    if (m_host->Running())
        m_host->Cancel();
    storeSettings();
    QDialog::closeEvent(event);
}

void TTop250Win::reject()
{
    m_closing = true;
    if (m_host->Running())
        m_host->Cancel();
    storeSettings();
    QDialog::reject();
}

} // namespace scripts::ui
