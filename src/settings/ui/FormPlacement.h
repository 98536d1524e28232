#pragma once

class QWidget;
class TSettingsForm;

// Window placement kept in a Forms section. Restoring applies the state;
// only a window in the normal state takes Width and Height, and it is centred
// on its screen when Left and Top are both -1, else placed at Left, Top.
// Storing writes State (a minimised window counts as maximised) and, only in
// the normal state, Width, Height, Left and Top.
void RestorePlacement(QWidget *window, const TSettingsForm &form);
void StorePlacement(const QWidget *window, TSettingsForm &form);
