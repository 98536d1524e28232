/*
 * Runs a dialog with exec. When a runner is installed, it instead shows the dialog, lets the
 * runner act on it and rejects whatever the runner left open.
 */
#include "settings/ui/DialogRunner.h"

#include <QDialog>

namespace {

DialogRunner &installedRunner()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

void SetDialogRunner(DialogRunner runner)
{
    installedRunner() = std::move(runner);
}

int RunDialog(QDialog &dialog)
{
    const DialogRunner runner = installedRunner();
    if (!runner)
        return dialog.exec();
    // Preset, so a runner that presses no button yields Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    runner(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}
