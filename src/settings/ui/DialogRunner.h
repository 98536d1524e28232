#pragma once

#include <functional>

class QDialog;

// Every modal window a command opens runs through this seam. Normally the
// window runs its own event loop (exec). A test installs a runner instead:
// the window is shown, the runner fills it in and presses its buttons, and
// whatever the runner left open is closed as Cancel, so a failing check
// inside the runner can never leave a modal window waiting.
using DialogRunner = std::function<void(QDialog &)>;
void SetDialogRunner(DialogRunner runner);
// QDialog::Accepted or QDialog::Rejected (or what done() was given).
int RunDialog(QDialog &dialog);

// Keeps a runner installed for its lifetime.
class ScopedDialogRunner
{
public:
    explicit ScopedDialogRunner(DialogRunner runner) { SetDialogRunner(std::move(runner)); }
    ~ScopedDialogRunner() { SetDialogRunner({}); }
    ScopedDialogRunner(const ScopedDialogRunner &) = delete;
    ScopedDialogRunner &operator=(const ScopedDialogRunner &) = delete;
};
