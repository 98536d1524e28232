#pragma once

#include "exchange/ImportTable.h"

#include <QString>

namespace exchange {

// The used block of a workbook's first worksheet as an import table: each
// row starts with its sheet row number, followed by one text per column
// (empty cells keep their column). Numbers are written in the C locale,
// date cells as ISO dates (with the time when they have one), formulas give
// their cached value. EExportError naming the file and the reason for a
// broken, encrypted or oversized file.
ImportTable ReadXlsxTable(const QString &path);
ImportTable ReadXlsTable(const QString &path);

// One part of an xlsx file as stored ("xl/styles.xml"); EExportError.
QByteArray ReadXlsxPart(const QString &path, const QString &part);

} // namespace exchange
