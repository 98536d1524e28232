#pragma once

class QWidget;
class TSettingsGeneral;

// The numbering of media labels between the running state
// (catalog::AutoNumberState) and Options/General.

// The page "Auto Number" of the entry dialog, filled from Options/General
// (from the running state when `general` is null). On OK the three settings
// are stored, an empty format as "DVD-%.4d", and the running state takes
// the values (the format cut to 15 characters). True on OK.
bool EditLabelNumbering(QWidget *owner, TSettingsGeneral *general);

// The running state from the settings (the hold mark is kept as it is).
void LoadLabelNumbering(const TSettingsGeneral &general);
// The settings from the running state.
void StoreLabelNumbering(TSettingsGeneral &general);
