/*
 * Edits a script's properties and options in a dialog. The upper grid has one row per property;
 * the language and GetInfo rows use combo boxes, and the icon, comments and license rows use a
 * line edit with a "..." button. Below the grid sit the option list and the selected option's
 * value table and default. Option changes go straight into the script's Options through helper
 * functions, while property values are read back from the grid and applied to Properties only when
 * Execute ends with Accepted. m_filling keeps the change handlers quiet while the code refills
 * widgets itself.
 */
#include "scripts/editor/ui/ScriptPropertiesWin.h"

#include "scripts/ScriptList.h"
#include "scripts/editor/PropertyRules.h"
#include "scripts/ui/ScriptWindows.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace scripts::editor;

namespace {
// Grid row indexes for the rows that get their own cell widgets or editing.
constexpr int kIconRow = int(PropertyRow::Icon);
constexpr int kCommentsRow = int(PropertyRow::Comments);
constexpr int kLicenseRow = int(PropertyRow::License);
constexpr int kLanguageRow = int(PropertyRow::Language);
constexpr int kGetInfoRow = int(PropertyRow::GetInfo);
} // namespace

TScriptPropertiesWin::TScriptPropertiesWin(QWidget *parent, scripts::TScriptInfo &script,
                                           const QStringList &languages)
    : QDialog(parent)
    , m_script(script)
{
    setWindowTitle(u' ' + Tr("Script Properties"));
    // Default seams built on the program's windows; every use checks them for null first, so they
    // can be replaced or cleared.
    editMemo = [this](const QString &caption, QString &text) {
        TMemoWin memo(this);
        return memo.Execute(caption, text);
    };
    askText = [this](const QString &prompt, QString &answer) {
        QInputDialog input(this);
        input.setWindowTitle(Tr("Script Properties"));
        input.setLabelText(prompt);
        input.setTextValue(answer);
        if (RunDialog(input) != QDialog::Accepted)
            return false;
        answer = input.textValue();
        return true;
    };
    confirm = [this](const QString &question) {
        return MessageBox::Confirm(this, question);
    };

    // Column 0 holds the translated caption, which cannot be edited, with the property key under
    // UserRole; column 1 holds the value text that every row starts with.
    grdProperties = new QTableWidget(kPropertyRows, 2, this);
    grdProperties->setHorizontalHeaderLabels({ Tr("Property"), Tr("Value") });
    grdProperties->verticalHeader()->hide();
    grdProperties->horizontalHeader()->setStretchLastSection(true);
    grdProperties->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < kPropertyRows; ++row) {
        auto *caption = new QTableWidgetItem(Tr(PropertyCaption(PropertyRow(row))));
        caption->setFlags(Qt::ItemIsEnabled);
        caption->setData(Qt::UserRole, QString::fromLatin1(PropertyKey(PropertyRow(row))));
        grdProperties->setItem(row, 0, caption);
        grdProperties->setItem(row, 1,
                               new QTableWidgetItem(PropertyValue(script.Properties, PropertyRow(row))));
    }
    // When no languages are given, the combo stays hidden and the row keeps its plain text item,
    // which PropertyValues then reads instead.
    cmbLanguage = new QComboBox(this);
    cmbLanguage->setEditable(true);
    cmbLanguage->addItems(languages);
    cmbLanguage->setCurrentText(script.Properties.Language);
    if (!languages.isEmpty())
        grdProperties->setCellWidget(kLanguageRow, 1, cmbLanguage);
    else
        cmbLanguage->hide();
    cmbGetInfo = new QComboBox(this);
    cmbGetInfo->addItems({ QStringLiteral("True"), QStringLiteral("False") });
    // Index 0 is "True" and index 1 is "False", matching the bool.
    cmbGetInfo->setCurrentIndex(script.Properties.GetInfo ? 0 : 1);
    grdProperties->setCellWidget(kGetInfoRow, 1, cmbGetInfo);
    // Each of these rows gets a line edit that textChanged copies into the table item underneath,
    // so reading the item text still gives the current value.
    for (int row : { kIconRow, kCommentsRow, kLicenseRow }) {
        auto *cell = new QWidget(this);
        auto *edit = new QLineEdit(grdProperties->item(row, 1)->text(), cell);
        edit->setFrame(false);
        connect(edit, &QLineEdit::textChanged, this,
                [this, row](const QString &text) { grdProperties->item(row, 1)->setText(text); });
        auto *ellipsis = new QToolButton(cell);
        ellipsis->setText(QStringLiteral("..."));
        connect(ellipsis, &QToolButton::clicked, this, [this, row] { EditRow(row); });
        auto *h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        h->addWidget(edit);
        h->addWidget(ellipsis);
        // Gives each cell a distinct name built from its row, for example "cell" followed by the
        // icon row's number.
        cell->setObjectName(QStringLiteral("cell%1").arg(row));
        grdProperties->setCellWidget(row, 1, cell);
    }
    grdProperties->resizeColumnToContents(0);
    // All ten rows show without scrolling.
    grdProperties->setMinimumHeight(grdProperties->verticalHeader()->defaultSectionSize() * kPropertyRows +
                                    grdProperties->horizontalHeader()->sizeHint().height() + 6);

    auto *grpOptions = new QGroupBox(Tr("Options"), this);
    lstOptions = new QListWidget(grpOptions);
    btnAdd = new QPushButton(Tr("Add"), grpOptions);
    btnAdd->setToolTip(Tr("Add a new option"));
    btnDelete = new QPushButton(Tr("Delete"), grpOptions);
    btnDelete->setToolTip(Tr("Delete selected option"));
    auto *optionButtons = new QHBoxLayout;
    optionButtons->addWidget(btnAdd);
    optionButtons->addWidget(btnDelete);
    auto *optionsLayout = new QVBoxLayout(grpOptions);
    optionsLayout->addWidget(lstOptions);
    optionsLayout->addLayout(optionButtons);

    grpValues = new QGroupBox(Tr("Available values for the selected option"), this);
    grdValues = new QTableWidget(0, 2, grpValues);
    grdValues->setHorizontalHeaderLabels({ Tr("Value"), Tr("Description") });
    grdValues->verticalHeader()->hide();
    grdValues->horizontalHeader()->setStretchLastSection(true);
    cmbDefault = new QComboBox(grpValues);
    auto *defaultRow = new QHBoxLayout;
    defaultRow->addWidget(new QLabel(Tr("Default:"), grpValues));
    defaultRow->addWidget(cmbDefault, 1);
    auto *valuesLayout = new QVBoxLayout(grpValues);
    valuesLayout->addWidget(grdValues);
    valuesLayout->addLayout(defaultRow);

    btnOK = new QPushButton(Tr("OK"), this);
    btnClose = new QPushButton(Tr("Close"), this);
    btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);

    auto *lower = new QHBoxLayout;
    lower->addWidget(grpOptions, 1);
    lower->addWidget(grpValues, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdProperties, 3);
    layout->addLayout(lower, 2);
    layout->addLayout(buttons);
    resize(560, 640);

    connect(btnAdd, &QPushButton::clicked, this, &TScriptPropertiesWin::AddOptionAsked);
    connect(btnDelete, &QPushButton::clicked, this, &TScriptPropertiesWin::DeleteSelectedOption);
    connect(lstOptions, &QListWidget::currentRowChanged, this, [this] { showValues(); });
    connect(grdValues, &QTableWidget::itemChanged, this, [this] { valuesEdited(); });
    connect(cmbDefault, &QComboBox::activated, this, [this] { defaultChosen(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Starts with no option selected, so showValues leaves the value panel and Delete disabled.
    fillOptions({});
}

// Returns one string per row, in row order: the language combo's text when the combo is in the
// grid, "True" or "False" for GetInfo, and otherwise the item text that the line edits keep
// current.
QStringList TScriptPropertiesWin::PropertyValues() const
{
    QStringList values;
    for (int row = 0; row < kPropertyRows; ++row) {
        if (row == kLanguageRow && grdProperties->cellWidget(row, 1) == cmbLanguage)
            values << cmbLanguage->currentText();
        else if (row == kGetInfoRow)
            values << cmbGetInfo->currentText();
        else
            values << grdProperties->item(row, 1)->text();
    }
    return values;
}

// Writes through the same widget that PropertyValues reads; setting a row's line edit also updates
// its item through textChanged.
void TScriptPropertiesWin::SetPropertyValue(int row, const QString &value)
{
    if (row == kLanguageRow && grdProperties->cellWidget(row, 1) == cmbLanguage)
        cmbLanguage->setCurrentText(value);
    else if (row == kGetInfoRow)
        cmbGetInfo->setCurrentText(value);
    else if (auto *edit = grdProperties->cellWidget(row, 1)
                 ? grdProperties->cellWidget(row, 1)->findChild<QLineEdit *>()
                 : nullptr)
        edit->setText(value);
    else
        grdProperties->item(row, 1)->setText(value);
}

// The icon row's button fetches the value through downloadIcon unless the value is empty or "?",
// and shows the bytes as the window icon. Bytes that cannot be loaded as an image are dropped and
// the icon is cleared. m_iconChanged is set in every case.
void TScriptPropertiesWin::EditRow(int row)
{
    const QString value = PropertyValues().value(row);
    if (row == kIconRow) {
        m_iconBytes.clear();
        if (!value.isEmpty() && value != u"?" && downloadIcon)
            m_iconBytes = downloadIcon(value);
        QImage image;
        if (!m_iconBytes.isEmpty() && image.loadFromData(m_iconBytes))
            setWindowIcon(QIcon(QPixmap::fromImage(image)));
        else {
            m_iconBytes.clear();
            setWindowIcon(QIcon());
        }
        m_iconChanged = true;
        return;
    }
    if (row != kCommentsRow && row != kLicenseRow)
        return;
    // The memo edits real lines; the text goes back through LinesToBars only when the memo was
    // accepted.
    QString text = BarsToLines(value);
    if (!editMemo || !editMemo(Tr(PropertyCaption(PropertyRow(row))), text))
        return;
    SetPropertyValue(row, LinesToBars(text));
}

QString TScriptPropertiesWin::selectedName() const
{
    return lstOptions->currentItem() ? lstOptions->currentItem()->text() : QString();
}

// m_filling is on while the list is cleared and filled, so currentRowChanged does not run
// showValues on a half-built list. It is switched off before setCurrentItem, and showValues is
// then called directly because selecting the same item may emit nothing. A name that is not found
// leaves nothing selected.
void TScriptPropertiesWin::fillOptions(const QString &select)
{
    m_filling = true;
    lstOptions->clear();
    lstOptions->addItems(SortedOptionNames(m_script.Options));
    const QList<QListWidgetItem *> found = lstOptions->findItems(select, Qt::MatchExactly);
    m_filling = false;
    lstOptions->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    showValues();
}

void TScriptPropertiesWin::AddOptionAsked()
{
    QString answer;
    if (!askText || !askText(Tr("Option name:"), answer))
        return;
    // When AddOption returns null, the list stays as it was.
    scripts::TScriptOption *option = AddOption(m_script.Options, answer);
    if (option)
        fillOptions(option->Name);
}

void TScriptPropertiesWin::DeleteSelectedOption()
{
    const QString name = selectedName();
    if (name.isEmpty() || !confirm || !confirm(Tr("This will delete the option \"%1\"").arg(name)))
        return;
    // The name DeleteOption returns is selected next.
    fillOptions(DeleteOption(m_script.Options, name));
}

// Rebuilds the value table and the default combo from the selected option, and disables the panel
// and Delete when nothing is selected. m_filling stops valuesEdited from reacting to the items set
// here.
void TScriptPropertiesWin::showValues()
{
    if (m_filling)
        return;
    m_filling = true;
    scripts::TScriptOption *option = m_script.FindOption(selectedName());
    grdValues->setRowCount(0);
    cmbDefault->clear();
    btnDelete->setEnabled(option != nullptr);
    grpValues->setEnabled(option != nullptr);
    grdValues->setEnabled(option != nullptr);
    cmbDefault->setEnabled(option != nullptr);
    if (option) {
        const QList<ValueRow> rows = ValueRows(*option);
        grdValues->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            grdValues->setItem(r, 0, new QTableWidgetItem(rows.at(r).first));
            grdValues->setItem(r, 1, new QTableWidgetItem(rows.at(r).second));
        }
        for (const scripts::TScriptValue &value : option->Choices)
            cmbDefault->addItem(QString::number(value.Value), value.Value);
        cmbDefault->setCurrentIndex(cmbDefault->findData(option->Default));
        if (cmbDefault->currentIndex() < 0)
            cmbDefault->setEditText(QString::number(option->Default));
    }
    m_filling = false;
}

// Reads every table row back, hands the rows to ApplyValueRows on the option, and compares them
// with NormalizeValueRows to grow or shrink the table. For example, 3 rows that normalize to 4 get
// one empty row appended, and 4 rows that normalize to 2 lose the last two later.
void TScriptPropertiesWin::valuesEdited()
{
    if (m_filling)
        return;
    scripts::TScriptOption *option = m_script.FindOption(selectedName());
    if (!option)
        return;
    QList<ValueRow> rows;
    for (int r = 0; r < grdValues->rowCount(); ++r) {
        auto text = [this, r](int c) {
            return grdValues->item(r, c) ? grdValues->item(r, c)->text() : QString();
        };
        rows.append({ text(0), text(1) });
    }
    ApplyValueRows(*option, rows);
    const QList<ValueRow> normal = NormalizeValueRows(rows);
    if (normal.size() > rows.size()) {
        // Typing into the last row adds a new empty one.
        m_filling = true;
        const int row = grdValues->rowCount();
        grdValues->insertRow(row);
        grdValues->setItem(row, 0, new QTableWidgetItem);
        grdValues->setItem(row, 1, new QTableWidgetItem);
        m_filling = false;
    } else if (normal.size() < rows.size()) {
        // Emptied rows at the end go, after this edit has finished.
        const int keep = int(normal.size());
        // The removal is queued so that no rows are deleted from inside the itemChanged handler of
        // the item being edited.
        QMetaObject::invokeMethod(
            this,
            [this, keep] {
                m_filling = true;
                while (grdValues->rowCount() > keep)
                    grdValues->removeRow(grdValues->rowCount() - 1);
                m_filling = false;
            },
            Qt::QueuedConnection);
    }
    // Rebuilds the default combo from the updated choices and keeps the earlier index within the
    // new count. For example, index 3 with 2 choices becomes 1; with no choices min gives -1, so
    // nothing is selected.
    m_filling = true;
    const int keep = cmbDefault->currentIndex();
    cmbDefault->clear();
    for (const scripts::TScriptValue &value : option->Choices)
        cmbDefault->addItem(QString::number(value.Value), value.Value);
    cmbDefault->setCurrentIndex(std::min(keep, cmbDefault->count() - 1));
    m_filling = false;
}

// Only a user pick (activated) reaches this point; the chosen item's integer data becomes the
// option's default.
void TScriptPropertiesWin::defaultChosen()
{
    scripts::TScriptOption *option = m_script.FindOption(selectedName());
    if (!option || cmbDefault->currentIndex() < 0)
        return;
    SetOptionDefault(*option, cmbDefault->currentData().toInt());
}

// On cancel the icon state is reset, and Properties takes the grid's values only on OK. Option
// edits made in the dialog are already in m_script.Options either way.
bool TScriptPropertiesWin::Execute()
{
    if (RunDialog(*this) != QDialog::Accepted) {
        m_iconChanged = false;
        m_iconBytes.clear();
        return false;
    }
    ApplyPropertyValues(m_script.Properties, PropertyValues());
    return true;
}
