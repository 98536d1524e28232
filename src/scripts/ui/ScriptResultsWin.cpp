/*
 * Shows the outcome of a script run as a dialog: one checkable row per field scripts may modify,
 * with its old and new value, beside a preview of the picture and tools to replace, clear or save
 * it. Fill points the dialog at a TScriptResults it does not own and copies values into the rows.
 * The picture tools and EditRow then write straight into that object, and OK's TakeChoice turns
 * the ticked rows into its Chosen set. Execute sets the title, fills, runs the dialog and returns
 * the button code kept in m_code.
 */
#include "scripts/ui/ScriptResultsWin.h"

#include "scripts/ScriptHeader.h"
#include "scripts/ui/ScriptWindows.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using scripts::TScriptResults;

TScriptResultsWin::TScriptResultsWin(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(Tr("Script execution results"));
    List = new QTreeWidget(this);
    List->setRootIsDecorated(false);
    List->setHeaderLabels({ Tr("Field"), Tr("Previous value"), Tr("New value") });
    // ActionsContextMenu makes the two actions added below into the list's right-click menu.
    List->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The rows are built once here; later code finds each field by the id stored under UserRole,
    // not by its row position.
    for (int id : scripts::ModifiableFields()) {
        auto *item = new QTreeWidgetItem(List);
        item->setText(0, Tr(scripts::FieldCatalogueName(id).toLatin1().constData()));
        item->setData(0, Qt::UserRole, id);
        item->setCheckState(0, Qt::Unchecked);
    }
    List->header()->resizeSection(0, 120);
    List->header()->resizeSection(1, 130);
    aCheckAll = new QAction(Tr("Check &All"), this);
    aCheckNone = new QAction(Tr("Check No&ne"), this);
    List->addAction(aCheckAll);
    List->addAction(aCheckNone);
    connect(aCheckAll, &QAction::triggered, this, [this] { CheckAll(true); });
    connect(aCheckNone, &QAction::triggered, this, [this] { CheckAll(false); });
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { EditRow(item); });
    // A tick changed by the user recolours the rows; code that sets several ticks itself blocks
    // signals and calls restyle once at the end.
    connect(List, &QTreeWidget::itemChanged, this, [this] { restyle(); });

    PictureView = new QLabel(this);
    PictureView->setAlignment(Qt::AlignCenter);
    PictureView->setMinimumSize(120, 160);
    PictureView->setMaximumWidth(170);
    PictureView->setFrameShape(QFrame::StyledPanel);
    auto *tools = new QToolBar(this);
    aFromFile = new QAction(Tr("..from File"), this);
    aFromClipboard = new QAction(Tr("..from Clipboard"), this);
    aDelete = new QAction(Tr("Delete"), this);
    aSaveAs = new QAction(Tr("Save As.."), this);
    tbFromFile = new QToolButton(this);
    tbFromFile->setDefaultAction(aFromFile);
    // In MenuButtonPopup mode a click on the button runs From File, and the arrow opens the menu
    // that offers both sources.
    tbFromFile->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(tbFromFile);
    menu->addAction(aFromFile);
    menu->addAction(aFromClipboard);
    tbFromFile->setMenu(menu);
    tools->addWidget(tbFromFile);
    tools->addAction(aDelete);
    tools->addAction(aSaveAs);
    connect(aFromFile, &QAction::triggered, this, [this] {
        const QString path =
            FileDialog::OpenFileName(this, QString(), QString(),
                                     Tr("Image Files (*.jpg;*.jpeg;*.bmp;*.png)") +
                                         QStringLiteral(" (*.jpg *.jpeg *.bmp *.png *.gif)"));
        if (!path.isEmpty())
            PictureFromFile(path);
    });
    connect(aFromClipboard, &QAction::triggered, this, &TScriptResultsWin::PictureFromClipboard);
    // The confirmation is asked first and passed in, so DeletePicture does nothing when the user
    // declines.
    connect(aDelete, &QAction::triggered, this, [this] { DeletePicture(MessageBox::ConfirmDelete(this)); });
    connect(aSaveAs, &QAction::triggered, this, [this] {
        if (!m_results)
            return;
        const QString path = FileDialog::SaveFileName(this, QString(), QString(),
                                                      Tr("Image Files (*.jpg;*.jpeg;*.bmp;*.png)") +
                                                          QStringLiteral(" (*.jpg *.jpeg *.bmp *.png)"));
        // Saves the decoded Picture image, and Qt picks the format from the path's suffix; the
        // stored PictureBytes are not written.
        if (!path.isEmpty() && !m_results->Picture.save(path))
            MessageBox::Warning(this, Tr("The picture could not be saved."));
    });

    cbSaveSelection = new QCheckBox(Tr("Save Field Selection"), this);
    btnOK = new QPushButton(Tr("OK"), this);
    btnCancel = new QPushButton(Tr("Cancel"), this);
    btnAbort = new QPushButton(Tr("&Abort"), this);
    btnViewPage = new QPushButton(Tr("View Page"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // m_code is what Execute returns: 1 for OK, 2 for Cancel, 3 for Abort. TakeChoice runs
        // before accept so the results hold the choice when Execute returns.
        m_code = 1;
        TakeChoice();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_code = 2;
        reject();
    });
    connect(btnAbort, &QPushButton::clicked, this, [this] {
        m_code = 3;
        reject();
    });
    connect(btnViewPage, &QPushButton::clicked, this, [this] {
        if (m_results)
            OpenWebAddress(m_results->ViewPageAddress());
    });

    auto *side = new QVBoxLayout;
    side->addWidget(tools);
    side->addWidget(PictureView, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(List, 3);
    top->addLayout(side, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbSaveSelection);
    bottom->addStretch();
    bottom->addWidget(btnViewPage);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnAbort);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(607, 420);
}

void TScriptResultsWin::Fill(TScriptResults &results)
{
    m_results = &results;
    // Without the blocker, each setCheckState would fire itemChanged and restyle once per row;
    // restyle runs once at the end instead.
    const QSignalBlocker block(List);
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        const int id = item->data(0, Qt::UserRole).toInt();
        const bool changed = results.Changed.contains(id);
        // The picture row never shows text; other values are flattened by simplified so that a
        // multi-line value fits one cell.
        item->setText(1, id == catalog::fPicture ? QString() : results.OldValues.Field(id).simplified());
        item->setText(
            2, changed && id != catalog::fPicture ? results.NewValues.Field(id).simplified() : QString());
        item->setCheckState(0, changed ? Qt::Checked : Qt::Unchecked);
    }
    cbSaveSelection->setChecked(false);
    btnViewPage->setEnabled(!results.ViewPageAddress().isEmpty());
    showPicture();
    restyle();
}

int TScriptResultsWin::Execute(const QString &title, TScriptResults &results)
{
    setWindowTitle(title);
    Fill(results);
    // 3 is preset so that closing the window without pressing a button counts as Abort.
    m_code = 3;
    // Through the seam: a test answers the window instead of waiting on it.
    RunDialog(*this);
    // This overwrites what TakeChoice stored: only OK with the box ticked saves the selection, and
    // Cancel or Abort leave it false.
    results.SaveFieldSelection = m_code == 1 && cbSaveSelection->isChecked();
    return m_code;
}

void TScriptResultsWin::TakeChoice()
{
    if (!m_results)
        return;
    catalog::FieldSet chosen;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = List->topLevelItem(i);
        // Each ticked row adds its id to the set; with no row ticked, Chosen becomes the empty
        // set.
        if (item->checkState(0) == Qt::Checked)
            chosen = chosen | catalog::FieldSet { item->data(0, Qt::UserRole).toInt() };
    }
    m_results->Chosen = chosen;
    m_results->SaveFieldSelection = cbSaveSelection->isChecked();
}

void TScriptResultsWin::CheckAll(bool on)
{
    const QSignalBlocker block(List);
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        List->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    restyle();
}

void TScriptResultsWin::EditRow(QTreeWidgetItem *item)
{
    if (!item || !m_results)
        return;
    const int id = item->data(0, Qt::UserRole).toInt();
    // The picture has no text to edit; it changes only through the picture tools.
    if (id == catalog::fPicture)
        return;
    QString value = m_results->NewValues.Field(id);
    TMemoWin memo(this);
    // If the memo window is cancelled, the results and the row stay as they were.
    if (!memo.Execute(item->text(0), value))
        return;
    // If SetField throws on the value, the edit is dropped and the row keeps its previous text.
    try {
        m_results->NewValues.SetField(id, value);
    } catch (const std::exception &) {
        return;
    }
    const QSignalBlocker block(List);
    // The cell is read back from the results rather than taken from the typed text.
    item->setText(2, m_results->NewValues.Field(id).simplified());
}

void TScriptResultsWin::markPicture()
{
    // Mark records Picture as changed; callers have already checked m_results. The loop ticks the
    // picture row, and because signals are not blocked here, the tick also triggers restyle.
    m_results->Mark(catalog::fPicture);
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == catalog::fPicture)
            item->setCheckState(0, Qt::Checked);
    }
    showPicture();
}

void TScriptResultsWin::PictureFromFile(const QString &path)
{
    QFile file(path);
    if (!m_results || !file.open(QIODevice::ReadOnly))
        return;
    // At most 20 MiB is read; a longer file is cut off at that size.
    const QByteArray bytes = file.read(20 * 1024 * 1024);
    const catalog::FieldSet allowed = m_results->Allowed;
    // Allowed is widened to include Picture only around the OfferPicture call, and the saved set
    // is restored right after it.
    m_results->Allowed = m_results->Allowed | catalog::FieldSet { catalog::fPicture };
    if (!m_results->OfferPicture(bytes, QUrl::fromLocalFile(path).toString()))
        MessageBox::Warning(this, Tr("The picture could not be read."));
    m_results->Allowed = allowed;
    // markPicture runs even when the picture could not be read, so the row is ticked in either
    // case.
    markPicture();
}

void TScriptResultsWin::PictureFromClipboard()
{
    if (!m_results)
        return;
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull()) {
        MessageBox::Information(this, Tr("There is no image in the Clipboard."));
        return;
    }
    // Picture holds the image, and PictureBytes a PNG encoding of it with suffix png, so the bytes
    // match the image shown.
    m_results->Picture = image;
    m_results->PictureBytes.clear();
    // The buffer writes straight into PictureBytes, which was just cleared, so the bytes hold only
    // this PNG.
    QBuffer buffer(&m_results->PictureBytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    m_results->PictureSuffix = QStringLiteral("png");
    markPicture();
}

void TScriptResultsWin::DeletePicture(bool confirmed)
{
    if (!m_results || !confirmed)
        return;
    m_results->ClearPicture();
    markPicture();
}

void TScriptResultsWin::showPicture()
{
    // Delete and Save As are enabled only while there is a picture to act on.
    const bool has = m_results && !m_results->Picture.isNull();
    if (has)
        PictureView->setPixmap(QPixmap::fromImage(
            m_results->Picture.scaled(PictureView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        PictureView->clear();
    aDelete->setEnabled(has);
    aSaveAs->setEnabled(has);
}

void TScriptResultsWin::restyle()
{
    const QSignalBlocker block(List);
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        const bool ticked = item->checkState(0) == Qt::Checked;
        // Even rows get a light grey background; unticked rows are drawn dark green and italic,
        // and ticked rows use the default colour and an upright font.
        const QBrush back = i % 2 == 0 ? QBrush(QColor(243, 243, 243)) : QBrush();
        for (int col = 0; col < 3; ++col) {
            item->setBackground(col, back);
            item->setForeground(col, ticked ? QBrush() : QBrush(Qt::darkGreen));
            QFont font = item->font(col);
            font.setItalic(!ticked);
            item->setFont(col, font);
        }
    }
}
