#pragma once

// The pictures of the loans and task windows: the borrower, the three loan
// states and the three task states are drawn here; the commands take cells
// of the toolbar strip of the chosen icon set. A strip whose task-state
// cells (94, 52, 84) are empty gets the drawn ones.

#include "loans/Loans.h"
#include "loans/Tasks.h"

#include <QIcon>
#include <QList>

class TOrvikMcSettings;

namespace loans::ui {

QIcon borrowerIcon();
QIcon loanStateIcon(LoanState state);
QList<QIcon> loanStateIcons(); // Lent, Overdue, Returned
QIcon drawnTaskStatusIcon(TaskStatus status);

// The cells of the toolbar strip of the icon set in the settings.
class ToolbarCells
{
public:
    explicit ToolbarCells(TOrvikMcSettings &settings);
    QIcon cell(int index) const;
    QIcon taskStatus(TaskStatus status) const;
    QList<QIcon> taskStatusIcons() const; // Waiting, Downloading, Completed

private:
    QList<QImage> m_images;
};

} // namespace loans::ui
