/*
 * Builds one page of the entry dialog, chosen by the page number given to the constructor, and
 * stops OK from closing it while editor::CheckBeforeOk objects. The constructor calls BuildPage,
 * which runs one Build function. That function creates only its own widgets, so the other pages'
 * member pointers stay null and the shared helpers test for null. The page's start widget is kept
 * in m_focus and focused in showEvent. accept checks the field named by RequiredField, and the
 * list page keeps OK disabled until a row is current.
 */
#include "editor/ui/CustomWin.h"

#include "editor/ui/DropValuesPage.h"
#include "editor/ui/ScriptListPage.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using editor::EntryPage;

TCustomWin::TCustomWin(QWidget *owner, int page, const QString &caption)
    : QDialog(owner)
    , m_page(static_cast<EntryPage>(page))
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    // The page is built before the buttons, so bOK and bCancel are still null while any Build
    // function runs. A page number without a builder leaves only the buttons.
    if (QWidget *content = BuildPage())
        layout->addWidget(content);
    auto *buttons = new QDialogButtonBox(this);
    bOK = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    bOK->setObjectName(QStringLiteral("bOK"));
    bCancel = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bOK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TCustomWin::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TCustomWin::reject);
    layout->addWidget(buttons);
    // The list page starts with OK off, and its row signals turn it on.
    if (lst)
        bOK->setEnabled(false);
    // The update-check notice can only be closed.
    if (m_page == EntryPage::CheckVersion) {
        bOK->hide();
        bCancel->setText(Tr("&Close"));
    }
}

QWidget *TCustomWin::BuildPage()
{
    switch (m_page) {
    case EntryPage::Episode:
        return BuildEpisode();
    case EntryPage::Url:
        return BuildUrl();
    case EntryPage::Soundtrack:
        return BuildEntries(false);
    case EntryPage::Cast:
        return BuildEntries(true);
    case EntryPage::DropdownValues:
        DropValues = new TDropValuesPage(this);
        m_focus = DropValues->eDropDownEdit;
        return DropValues;
    case EntryPage::ToolOptions:
        return BuildTool();
    case EntryPage::CheckVersion:
        return BuildCheckVersion();
    case EntryPage::ExDropDown:
        // The extended drop-down page uses the same page class, built with true as its second
        // argument.
        DropValues = new TDropValuesPage(this, true);
        m_focus = DropValues->eDropDownEdit;
        return DropValues;
    case EntryPage::ScriptPopupList:
        ScriptList = new TScriptListPage(this);
        m_focus = ScriptList->ListViewB;
        return ScriptList;
    case EntryPage::ListWin:
        return BuildList();
    case EntryPage::AutoNumber:
        return BuildAutoNumber();
    case EntryPage::Borrower:
        return BuildBorrower();
    case EntryPage::Loan:
        return BuildLoan();
    case EntryPage::AutoAdvance:
        return BuildDelay();
    default:
        return nullptr;
    }
}

namespace {

QLineEdit *AddLine(QFormLayout *form, const char *caption, const char *name)
{
    auto *edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QLatin1String(name));
    form->addRow(Tr(caption), edit);
    return edit;
}

QPlainTextEdit *AddText(QFormLayout *form, const char *caption, const char *name)
{
    auto *edit = new QPlainTextEdit(form->parentWidget());
    edit->setObjectName(QLatin1String(name));
    // Tab moves focus instead of typing a tab character into the text.
    edit->setTabChangesFocus(true);
    // Without a caption, the text spans the whole form row.
    if (caption)
        form->addRow(Tr(caption), edit);
    else
        form->addRow(edit);
    return edit;
}

} // namespace

QWidget *TCustomWin::BuildList()
{
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    // OK is enabled exactly while a row is current. The rowsInserted check covers rows added after
    // the page is built.
    connect(lst, &QListWidget::currentRowChanged, this, [this](int row) { bOK->setEnabled(row >= 0); });
    connect(lst, &QListWidget::itemDoubleClicked, this, &TCustomWin::accept);
    connect(lst->model(), &QAbstractItemModel::rowsInserted, this,
            [this] { bOK->setEnabled(lst->currentRow() >= 0); });
    m_focus = lst;
    return lst;
}

void TCustomWin::FitListWidth()
{
    if (!lst)
        return;
    // The width starts from the widest item, at least 200 pixels. The dialog's width beyond the
    // list viewport and 8 more pixels are added. Example: widest item 300, dialog 260 and viewport
    // 220 give 300 + 40 + 8 = 348.
    int text = 200;
    for (int i = 0; i < lst->count(); ++i)
        text = std::max(text, lst->fontMetrics().horizontalAdvance(lst->item(i)->text()));
    int width = text + (this->width() - lst->viewport()->width()) + 8;
    if (const QScreen *s = screen())
        width = std::min(width, s->availableGeometry().width() * 9 / 10);
    resize(width, height());
    // Marks the dialog as placed so showEvent does not move it to the screen centre. It is centred
    // over the owner's frame, or over the screen when there is no owner.
    m_centred = true;
    const QWidget *owner = parentWidget();
    const QRect area = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    move(area.center() - rect().center());
}

QWidget *TCustomWin::BuildEpisode()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    eEpisodeTitle = AddLine(form, TrNoop("Title"), "eEpisodeTitle");
    eEpisodePlot = AddText(form, TrNoop("Plot"), "eEpisodePlot");
    m_focus = eEpisodeTitle;
    return page;
}

QWidget *TCustomWin::BuildUrl()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    auto *row = new QHBoxLayout;
    eUrl = new QLineEdit(page);
    eUrl->setObjectName(QStringLiteral("eUrl"));
    bOpenUrl = new QToolButton(page);
    bOpenUrl->setText(QStringLiteral("..."));
    bOpenUrl->setToolTip(Tr("Open URL"));
    row->addWidget(eUrl);
    row->addWidget(bOpenUrl);
    form->addRow(Tr("Url"), row);
    eDescription = AddLine(form, TrNoop("Description"), "eDescription");
    // The button acts only on a non-blank address, and it opens the trimmed text.
    connect(bOpenUrl, &QToolButton::clicked, this, [this] {
        if (!eUrl->text().trimmed().isEmpty())
            OpenDocument(eUrl->text().trimmed());
    });
    m_focus = eUrl;
    page->setMinimumWidth(420);
    return page;
}

QWidget *TCustomWin::BuildEntries(bool cast)
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    if (cast) {
        eActor = AddLine(form, TrNoop("Actor"), "eActor");
        eCharacter = AddLine(form, TrNoop("Character"), "eCharacter");
        m_focus = eActor;
    } else {
        eArtist = AddLine(form, TrNoop("Artist"), "eArtist");
        m_focus = eArtist;
    }
    auto *modes = new QHBoxLayout;
    rbSingle = new QRadioButton(Tr("Single"), page);
    rbMulti = new QRadioButton(Tr("Multi"), page);
    // Single is the starting mode. Both buttons share a parent, so checking one unchecks the
    // other, and rbMulti's toggled signal covers both directions.
    rbSingle->setChecked(true);
    modes->addWidget(rbSingle);
    modes->addWidget(rbMulti);
    modes->addStretch();
    form->addRow(modes);
    QPlainTextEdit *text = AddText(form, nullptr, cast ? "mCast" : "mSoundTrack");
    (cast ? mCast : mSoundTrack) = text;
    connect(rbMulti, &QRadioButton::toggled, this, &TCustomWin::UpdateMode);
    // Sets the starting state: entry fields enabled and the multi-line text hidden.
    UpdateMode();
    page->setMinimumWidth(420);
    return page;
}

void TCustomWin::UpdateMode()
{
    const bool multi = IsMulti();
    // Only the current page's fields exist, so the null pointers of the other page are skipped.
    for (QWidget *w : { static_cast<QWidget *>(eActor), static_cast<QWidget *>(eCharacter),
                        static_cast<QWidget *>(eArtist) })
        if (w)
            w->setEnabled(!multi);
    for (QWidget *w : { static_cast<QWidget *>(mCast), static_cast<QWidget *>(mSoundTrack) })
        if (w)
            w->setVisible(multi);
}

bool TCustomWin::IsMulti() const
{
    // Returns false on every page without the mode buttons.
    return rbMulti && rbMulti->isChecked();
}

QWidget *TCustomWin::BuildAutoNumber()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    cbAutoNumber = new QCheckBox(Tr("Auto Media Number"), page);
    form->addRow(cbAutoNumber);
    seReadyNumber = new QSpinBox(page);
    seReadyNumber->setRange(0, std::numeric_limits<int>::max());
    form->addRow(Tr("Ready Number"), seReadyNumber);
    cbFormat = new QComboBox(page);
    cbFormat->setEditable(true);
    cbFormat->addItems({ QStringLiteral("DVD-%.4d"), QStringLiteral("DVD-%d") });
    cbFormat->lineEdit()->setMaxLength(15);
    form->addRow(Tr("Format"), cbFormat);
    ePreview = new QLineEdit(page);
    ePreview->setReadOnly(true);
    form->addRow(Tr("Preview"), ePreview);
    // Connected before the box is checked, so setChecked(true) below emits toggled and runs this
    // handler.
    connect(cbAutoNumber, &QCheckBox::toggled, this, [this](bool on) {
        seReadyNumber->setEnabled(on);
        cbFormat->setEnabled(on);
        ePreview->setEnabled(on);
    });
    connect(seReadyNumber, &QSpinBox::valueChanged, this, &TCustomWin::UpdatePreview);
    connect(cbFormat, &QComboBox::editTextChanged, this, &TCustomWin::UpdatePreview);
    cbAutoNumber->setChecked(true);
    // The starting number and format emit no change signal after the connections, so the preview
    // is filled once here.
    UpdatePreview();
    return page;
}

void TCustomWin::UpdatePreview()
{
    // Does nothing on pages without the preview.
    if (ePreview)
        ePreview->setText(editor::AutoNumberPreview(cbFormat->currentText(), seReadyNumber->value()));
}

QWidget *TCustomWin::BuildBorrower()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    edtFirstName = AddLine(form, TrNoop("Name"), "edtFirstName");
    edtEmail = AddLine(form, TrNoop("E-Mail"), "edtEmail");
    edtPhone = AddLine(form, TrNoop("Phone"), "edtPhone");
    MemoExplain = AddText(form, TrNoop("Explain"), "MemoExplain");
    m_focus = edtFirstName;
    return page;
}

QWidget *TCustomWin::BuildLoan()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    eLoanLabel = AddLine(form, TrNoop("Label"), "eLoanLabel");
    eLoanLabel->setReadOnly(true);
    eLoanMovie = AddLine(form, TrNoop("Movie Name"), "eLoanMovie");
    eLoanMovie->setReadOnly(true);
    dLentDate = new QDateEdit(QDate::currentDate(), page);
    dLentDate->setCalendarPopup(true);
    form->addRow(Tr("Lent Date"), dLentDate);
    cbReturn = new QCheckBox(Tr("Return"), page);
    form->addRow(cbReturn);
    dReturnDate = new QDateEdit(QDate::currentDate(), page);
    dReturnDate->setCalendarPopup(true);
    form->addRow(Tr("Return Date"), dReturnDate);
    return page;
}

QWidget *TCustomWin::BuildDelay()
{
    auto *group = new QGroupBox(Tr("Delay"), this);
    auto *layout = new QVBoxLayout(group);
    tbDelay = new QSlider(Qt::Horizontal, group);
    tbDelay->setRange(0, editor::kDelayTrackMax);
    auto *row = new QHBoxLayout;
    edtMiliSecond = new QLineEdit(group);
    edtMiliSecond->setObjectName(QStringLiteral("edtMiliSecond"));
    edtMiliSecond->setMaxLength(editor::kDelayMaxDigits);
    edtMiliSecond->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtMiliSecond));
    lbDelayUnit = new QLabel(group);
    row->addWidget(edtMiliSecond);
    row->addWidget(lbDelayUnit);
    row->addStretch();
    cbRepeat = new QCheckBox(Tr("Repeat"), group);
    layout->addWidget(tbDelay);
    layout->addLayout(row);
    layout->addWidget(cbRepeat);
    // Moving the slider writes the number into the field. The field's handler then sets the slider
    // and the unit text.
    connect(tbDelay, &QSlider::valueChanged, this,
            [this](int v) { edtMiliSecond->setText(QString::number(v)); });
    connect(edtMiliSecond, &QLineEdit::textChanged, this, [this] {
        const int seconds = DelaySeconds();
        // The blocker stops the slider from echoing back. Typing 250 makes the slider clamp to
        // 100, but its valueChanged is suppressed, so the field keeps 250.
        const QSignalBlocker block(tbDelay);
        tbDelay->setValue(seconds);
        lbDelayUnit->setText(Tr(editor::DelayUnitText(seconds)));
    });
    // Set after both connections, so the handler places the slider and unit label for the default
    // of 2 seconds.
    edtMiliSecond->setText(QString::number(editor::kDelayDefault));
    return group;
}

int TCustomWin::DelaySeconds() const
{
    // Returns 0 on pages without the delay field.
    return edtMiliSecond ? editor::DelaySeconds(edtMiliSecond->text()) : 0;
}

QWidget *TCustomWin::RequiredField() const
{
    // Pages not listed have no required field, and accept then skips the check.
    switch (m_page) {
    case EntryPage::ToolOptions:
        return eTitle;
    case EntryPage::Episode:
        return eEpisodeTitle;
    case EntryPage::Url:
        return eUrl;
    case EntryPage::Soundtrack:
        return eArtist;
    case EntryPage::Cast:
        return eActor;
    case EntryPage::Borrower:
        return edtFirstName;
    default:
        return nullptr;
    }
}

QString TCustomWin::RequiredText() const
{
    // A required field that is not a QLineEdit gives empty text.
    const auto *edit = qobject_cast<const QLineEdit *>(RequiredField());
    return edit ? edit->text() : QString();
}

void TCustomWin::accept()
{
    // A double-click on the list calls accept directly, so it is refused here while OK is off.
    if (!bOK->isEnabled())
        return;
    if (RequiredField()) {
        // The mode is passed so that the cast and soundtrack fields are required only in single
        // mode. After a warning the dialog stays open with focus on the field.
        if (const char *warning = editor::CheckBeforeOk(m_page, RequiredText(), IsMulti())) {
            MessageBox::Warning(this, Tr(warning));
            RequiredField()->setFocus();
            return;
        }
    }
    QDialog::accept();
}

void TCustomWin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the screen on the first show only, unless FitListWidth has already
    // placed it. Focus goes to the page's start widget on every show.
    if (!m_centred) {
        m_centred = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    if (m_focus)
        m_focus->setFocus();
}
