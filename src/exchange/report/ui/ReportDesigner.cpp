/*
 * Hosts the report designer dialog, with a QMainWindow embedded as a plain widget so the dialog
 * can carry a toolbar. A splitter holds the variable list, the canvas in a scroll area and the
 * property panel, all working on m_model. The model's changed and selectionChanged signals drive
 * updateState, which refreshes the title and enables actions. New, Open and closing pass through
 * maybeSave before the template is replaced. writeTo validates before writing and records
 * m_lastSaved, which RunReportDesigner returns after the modal run. preview builds the report from
 * the catalog's movies and shows it in a separate modal window.
 */
#include "exchange/report/ui/ReportDesigner.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "exchange/report/ReportCommand.h"
#include "exchange/report/ReportXml.h"
#include "exchange/report/ui/DesignerCanvas.h"
#include "exchange/report/ui/DesignerProperties.h"
#include "exchange/report/ui/DesignerVariables.h"
#include "exchange/report/ui/ReportPreview.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace exchange::report::ui {

namespace {

// Open and Save As offer the same filter.
QString fileFilter()
{
    return Tr("Report Templates (*.ovr)");
}

struct BandChoice
{
    BandKind kind;
    const char *text;
};
// The Band menu lists the kinds in this order; each text is translated when the menu is built.
const BandChoice kBandChoices[] = {
    { BandKind::ReportTitle, TrNoop("Report Title") }, { BandKind::PageHeader, TrNoop("Page Header") },
    { BandKind::GroupHeader, TrNoop("Group Header") }, { BandKind::Data, TrNoop("Data") },
    { BandKind::GroupFooter, TrNoop("Group Footer") }, { BandKind::Summary, TrNoop("Summary") },
    { BandKind::PageFooter, TrNoop("Page Footer") },
};

} // namespace

TReportDesigner::TReportDesigner(QWidget *owner, catalog::CatalogSession &session, const QString &folder)
    : QDialog(owner)
    , m_session(session)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 680);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_main = new QMainWindow(this, Qt::Widget);
    m_main->setWindowFlags(Qt::Widget); // QMainWindow makes itself a window
    layout->addWidget(m_main);

    auto *split = new QSplitter(Qt::Horizontal, m_main);
    Variables = new DesignerVariables(m_model, split);
    auto *scroll = new QScrollArea(split);
    scroll->setBackgroundRole(QPalette::Dark);
    Canvas = new DesignerCanvas(m_model, scroll);
    scroll->setWidget(Canvas);
    Properties = new DesignerProperties(m_model, split);
    split->addWidget(Variables);
    split->addWidget(scroll);
    split->addWidget(Properties);
    // Only the middle pane with the canvas grows when the dialog is resized; the sizes are the
    // starting widths in pixels.
    split->setStretchFactor(1, 1);
    split->setSizes({ 230, 520, 250 });
    m_main->setCentralWidget(split);

    // The actions must exist before updateState runs, since it enables and disables them.
    buildActions();
    connect(&m_model, &ReportDesignModel::changed, this, &TReportDesigner::updateState);
    connect(&m_model, &ReportDesignModel::selectionChanged, this, &TReportDesigner::updateState);
    updateState();
}

TReportDesigner::~TReportDesigner() = default;

void TReportDesigner::buildActions()
{
    auto action = [this](const QString &text, const QKeySequence &key = {},
                         mainwindow::ToolIcon icon = mainwindow::ToolIcon::None) {
        auto *a = new QAction(text, this);
        a->setShortcut(key);
        if (icon != mainwindow::ToolIcon::None)
            a->setIcon(mainwindow::toolIcon(icon));
        // Adding each action to the dialog lets its shortcut work while focus is in any of the
        // dialog's widgets.
        addAction(a);
        return a;
    };
    acNew = action(Tr("New"), QKeySequence::New, mainwindow::ToolIcon::New);
    acOpen = action(Tr("Open..."), QKeySequence::Open, mainwindow::ToolIcon::Open);
    acSave = action(Tr("Save"), QKeySequence::Save, mainwindow::ToolIcon::SaveAs);
    acSaveAs = action(Tr("Save As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    acUndo = action(Tr("Undo"), QKeySequence::Undo);
    acRedo = action(Tr("Redo"), QKeySequence::Redo);
    acDelete = action(Tr("Delete"), {}, mainwindow::ToolIcon::Delete);
    acAddText = action(Tr("Text"));
    acAddPicture = action(Tr("Picture"));
    acAddLine = action(Tr("Line"));
    acAddRect = action(Tr("Rectangle"));
    acSnap = action(Tr("Snap to grid"));
    acSnap->setCheckable(true);
    acSnap->setChecked(true);
    acPreview = action(Tr("Preview"), QKeySequence(Qt::CTRL | Qt::Key_R), mainwindow::ToolIcon::Find);

    auto *bar = new QToolBar(Tr("Designer"), m_main);
    bar->setObjectName(QStringLiteral("tbDesigner"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction *a : { acNew, acOpen, acSave, acSaveAs })
        bar->addAction(a);
    bar->addSeparator();
    bar->addAction(acUndo);
    bar->addAction(acRedo);
    bar->addSeparator();
    auto *bandMenu = new QMenu(this);
    for (const BandChoice &c : kBandChoices) {
        const BandKind kind = c.kind;
        // Each menu entry adds a band of its own kind; the kind is copied into the lambda.
        bandMenu->addAction(Tr(c.text), this, [this, kind] { m_model.addBand(kind); });
    }
    auto *bandButton = new QToolButton(bar);
    bandButton->setText(Tr("Band"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    for (QAction *a : { acAddText, acAddPicture, acAddLine, acAddRect, acDelete })
        bar->addAction(a);
    bar->addSeparator();
    bar->addAction(acSnap);
    bar->addAction(acPreview);
    m_main->addToolBar(bar);

    connect(acNew, &QAction::triggered, this, &TReportDesigner::newReport);
    connect(acOpen, &QAction::triggered, this, &TReportDesigner::open);
    connect(acSave, &QAction::triggered, this, &TReportDesigner::save);
    connect(acSaveAs, &QAction::triggered, this, &TReportDesigner::saveAs);
    connect(acUndo, &QAction::triggered, &m_model, &ReportDesignModel::undo);
    connect(acRedo, &QAction::triggered, &m_model, &ReportDesignModel::redo);
    connect(acDelete, &QAction::triggered, &m_model, &ReportDesignModel::deleteSelection);
    connect(acAddText, &QAction::triggered, this, [this] { m_model.addObject(ObjectKind::Text); });
    connect(acAddPicture, &QAction::triggered, this, [this] { m_model.addObject(ObjectKind::Picture); });
    connect(acAddLine, &QAction::triggered, this, [this] { m_model.addObject(ObjectKind::Line); });
    connect(acAddRect, &QAction::triggered, this, [this] { m_model.addObject(ObjectKind::Rectangle); });
    connect(acSnap, &QAction::toggled, this, [this](bool on) { Canvas->setSnap(on); });
    connect(acPreview, &QAction::triggered, this, &TReportDesigner::preview);
}

void TReportDesigner::updateState()
{
    // The title is the native path or "New report", with " *" while modified, e.g. "Report
    // Designer - New report *".
    const QString name =
        m_model.path().isEmpty() ? Tr("New report") : QDir::toNativeSeparators(m_model.path());
    setWindowTitle(Tr("Report Designer") + QStringLiteral(" - ") + name +
                   (m_model.isModified() ? QStringLiteral(" *") : QString()));
    acUndo->setEnabled(m_model.canUndo());
    acRedo->setEnabled(m_model.canRedo());
    // A band index below 0 means nothing is selected, so Delete and the add-object actions are
    // off.
    acDelete->setEnabled(m_model.selection().band >= 0);
    const bool band = m_model.selection().band >= 0;
    for (QAction *a : { acAddText, acAddPicture, acAddLine, acAddRect })
        a->setEnabled(band);
}

bool TReportDesigner::openFile(const QString &path)
{
    try {
        // LoadReportTemplate throws before load is reached, so a file that cannot be read leaves
        // the current template untouched. The absolute path is stored for later saves and the
        // title.
        m_model.load(LoadReportTemplate(path), QFileInfo(path).absoluteFilePath());
        return true;
    } catch (const EReportError &e) {
        MessageBox::Error(this, e.message());
        return false;
    }
}

void TReportDesigner::newReport()
{
    // A cancelled or failed save keeps the current template.
    if (maybeSave())
        m_model.load(ReportDesignModel::newTemplate(), QString());
}

void TReportDesigner::open()
{
    if (!maybeSave())
        return;
    const QString path = FileDialog::OpenFileName(this, Tr("Open..."), m_folder, fileFilter());
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        openFile(path);
}

bool TReportDesigner::writeTo(const QString &path)
{
    try {
        // validate runs first, so an invalid template is reported and no file is written;
        // markSaved only runs after both steps succeed, so a failure keeps the modified flag and
        // old path.
        m_model.report().validate();
        SaveReportTemplate(m_model.report(), path);
    } catch (const EReportError &e) {
        MessageBox::Error(this, e.message());
        return false;
    }
    m_model.markSaved(QFileInfo(path).absoluteFilePath());
    m_lastSaved = m_model.path();
    return true;
}

bool TReportDesigner::save()
{
    return m_model.path().isEmpty() ? saveAs() : writeTo(m_model.path());
}

bool TReportDesigner::saveAs()
{
    // The folder is created so the file dialog can start in it.
    QDir().mkpath(m_folder);
    // The dialog starts at the current file when there is one, otherwise in the report folder.
    const QString start = m_model.path().isEmpty() ? m_folder : m_model.path();
    QString path = FileDialog::SaveFileName(this, Tr("Save As..."), start, fileFilter());
    if (path.isEmpty())
        return false;
    // A name typed without a suffix gets kTemplateSuffix after a dot; a name with any suffix is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + kTemplateSuffix;
    return writeTo(path);
}

bool TReportDesigner::maybeSave()
{
    if (!m_model.isModified())
        return true;
    const QString name = m_model.path().isEmpty() ? Tr("New report") : QFileInfo(m_model.path()).fileName();
    // No is the default button. For Yes the result of save decides, so a failed or cancelled save
    // returns false and the caller stops.
    switch (MessageBox::Show(this, QMessageBox::Question, Tr("Save the changes of %1?").arg(name),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No)) {
    case QMessageBox::Yes:
        return save();
    case QMessageBox::No:
        return true;
    // Cancel, or closing the box, stops the calling action.
    default:
        return false;
    }
}

void TReportDesigner::preview()
{
    ReportDocument doc;
    try {
        // Without an open catalog the report is built with no movie ids. Report and database
        // errors both end with a message and no preview window.
        doc = BuildReport(m_session, m_model.report(),
                          m_session.isOpen() ? MovieIdsByTitle(m_session) : QList<qint64>());
    } catch (const EReportError &e) {
        MessageBox::Error(this, e.message());
        return;
    } catch (const catalog::EDatabaseError &e) {
        MessageBox::Error(this, e.message());
        return;
    }
    QDialog window(this);
    window.setObjectName(QStringLiteral("ReportDesignerPreview"));
    window.setWindowTitle(Tr("Preview"));
    window.resize(700, 800);
    auto *layout = new QVBoxLayout(&window);
    auto *view = new ReportPreview(&window);
    layout->addWidget(view);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    view->setDocument(std::move(doc));
    // The document is set first, then the page-width mode fits the zoom to it.
    view->setZoomMode(ReportPreview::ZoomMode::PageWidth);
    RunDialog(window);
}

// accept, reject and closing the window all end here, so unsaved changes are offered for saving;
// choosing Cancel keeps the designer open.
void TReportDesigner::done(int result)
{
    if (!maybeSave())
        return;
    QDialog::done(result);
}

QString RunReportDesigner(QWidget *owner, catalog::CatalogSession &session, const QString &path,
                          const QString &folder)
{
    TReportDesigner designer(owner, session, folder);
    // A file that cannot be read shows a message, and the designer still opens.
    if (!path.isEmpty())
        designer.openFile(path);
    RunDialog(designer);
    // Empty when nothing was written during the run.
    return designer.lastSaved();
}

} // namespace exchange::report::ui
