/*
 * Moves the label numbering (on/off, next number, format) between Options/General and the running
 * catalog::AutoNumberState, and edits it on the entry dialog's Auto Number page. The edit writes
 * both places on OK; Load and Store each copy in one direction only.
 */
#include "editor/ui/LabelNumbering.h"

#include "catalog/AutoNumber.h"
#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "settings/OptionSettings.h"
#include "settings/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

using catalog::AutoNumberState;

namespace {

// The running state keeps at most this many characters of the format.
constexpr int kMaxFormat = 15;

} // namespace

bool EditLabelNumbering(QWidget *owner, TSettingsGeneral *general)
{
    TCustomWin dialog(owner, int(editor::EntryPage::AutoNumber), Tr("Auto Number"));
    dialog.cbAutoNumber->setChecked(general ? general->AutoNumber() : AutoNumberState.AutoNumber);
    dialog.seReadyNumber->setValue(general ? general->ReadyNumber() : AutoNumberState.ReadyNumber);
    dialog.cbFormat->setEditText(general ? general->Format() : AutoNumberState.Format);
    if (!RunEntryDialog(dialog))
        return false;
    const bool on = dialog.cbAutoNumber->isChecked();
    const int ready = dialog.seReadyNumber->value();
    const QString format = dialog.cbFormat->currentText();
    if (general) {
        general->SetAutoNumber(on);
        general->SetReadyNumber(ready);
        // The settings keep the full format text, using the default only when it is empty.
        general->SetFormat(format.isEmpty() ? catalog::DefaultLabelFormat : format);
    }
    AutoNumberState.AutoNumber = on;
    AutoNumberState.ReadyNumber = ready;
    // The running state takes the cut format and may be empty. Example: a 20-character format is
    // stored whole in the settings, but only its first 15 characters reach the running state.
    AutoNumberState.Format = format.left(kMaxFormat);
    return true;
}

void LoadLabelNumbering(const TSettingsGeneral &general)
{
    AutoNumberState.AutoNumber = general.AutoNumber();
    AutoNumberState.ReadyNumber = general.ReadyNumber();
    AutoNumberState.Format = general.Format().left(kMaxFormat);
}

void StoreLabelNumbering(TSettingsGeneral &general)
{
    general.SetAutoNumber(AutoNumberState.AutoNumber);
    general.SetReadyNumber(AutoNumberState.ReadyNumber);
    // An empty running format is written out as the default label format.
    general.SetFormat(AutoNumberState.Format.isEmpty() ? catalog::DefaultLabelFormat
                                                       : AutoNumberState.Format);
}
