/*
 * Keeps one runner for the whole process; RunEntryDialog uses it when one is set, and otherwise
 * runs the dialog modally with exec.
 */
#include "editor/ui/EntryDialogRunner.h"

#include "editor/ui/CustomWin.h"

namespace {

EntryDialogRunner &Runner()
{
    static EntryDialogRunner runner;
    return runner;
}

} // namespace

void SetEntryDialogRunner(EntryDialogRunner runner)
{
    Runner() = std::move(runner);
}

bool RunEntryDialog(TCustomWin &dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec() == QDialog::Accepted;
}
