#pragma once

#include "exchange/ExportRun.h"

#include <QDateTime>
#include <QString>

namespace exchange {

struct HtmlExportOptions
{
    // The export template. "$$ITEM_BEGIN" ... "$$ITEM_END" is repeated once
    // per movie (a later block stays empty); in it the placeholders of the
    // movie and disc fields, "$RATING", "$$ITEM_APPRECIATION", "$PICTURE" and
    // "$RECORD_NUMBER" are filled; "$RECORD_COUNT", "$CD_COUNT",
    // "$CURRENT_DATE" and "$CURRENT_TIME" are filled anywhere.
    QString templateText;
    // The program's folder: the star pictures come from its "Templates/Html/".
    QString appFolder;
    bool copyPictures = false; // cover pictures copied beside the output
    bool copyOnlyNew = false; // keep picture files already there
    QDateTime now = QDateTime::currentDateTime();
};

// Reads an export template file: UTF-8, or Latin-1 when it is not valid
// UTF-8. EExportError when it cannot be read.
QString LoadExportTemplate(const QString &path);

// Writes the HTML page. The template is read once, so a value holding a
// placeholder is written as it stands; values are HTML-escaped. A template
// of nothing but white space writes no file (NothingWritten).
ExportResult ExportHtml(ExportSource &source, const QString &path, const HtmlExportOptions &options);

} // namespace exchange
