#pragma once

#include <functional>

class TCustomWin;

// Runs an entry dialog of the movie editor modally; true when it closed with
// OK. Tests install a runner that fills the dialog and answers without
// blocking; an empty runner restores the modal run.
using EntryDialogRunner = std::function<bool(TCustomWin &)>;
void SetEntryDialogRunner(EntryDialogRunner runner);
bool RunEntryDialog(TCustomWin &dialog);
