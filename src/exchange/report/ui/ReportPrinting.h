#pragma once

#include "exchange/report/ReportDocument.h"

#include <functional>

class QPrinter;
class QWidget;

namespace exchange::report::ui {

// The print dialog is a seam: normally the desktop's print dialog asks for
// the printer and the pages; a test installs a runner that sets up the
// printer (a PDF file, say) and answers true to print or false to cancel.
using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;
void SetPrintDialogRunner(PrintDialogRunner runner);

// Prints the pages the dialog chose on the chosen printer, each page
// filling the paper. False when the dialog was cancelled or the printer
// could not start (nothing is printed then).
bool PrintReport(const ReportDocument &doc, QWidget *parent);

} // namespace exchange::report::ui
