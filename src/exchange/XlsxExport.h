#pragma once

#include "exchange/ExportRun.h"

#include <QList>
#include <QString>

namespace exchange {

struct XlsxExportOptions
{
    QList<int> fields; // exchange field ids, in column order
};

// Writes the movies as an xlsx workbook: sheet "Movie List", a row of
// captions in white bold on blue, one row per movie, columns 20 wide.
// Numbers, dates and yes/no values are typed cells; text is always a string
// cell, cut at the 32,767 characters a cell holds (counted in the result).
// The numbers and dates are read in the C locale whatever the source's.
// EExportError when it cannot be written (an old file stays).
ExportResult ExportXlsx(ExportSource &source, const QString &path, const XlsxExportOptions &options);

} // namespace exchange
