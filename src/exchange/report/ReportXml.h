#pragma once

#include "exchange/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

namespace exchange::report {

// The template file extension and the folder below the program folder.
inline const QString kTemplateSuffix = QStringLiteral("ovr");
inline const QString kTemplateFolder = QStringLiteral("Templates/Report/");

// Reads a template: EReportError naming the file and the fault for a file
// that cannot be read, is no XML, has an unknown version or an impossible
// page. A ".frf" file of the former report generator gets a message of its own.
ReportTemplate LoadReportTemplate(const QString &path);
ReportTemplate ParseReportTemplate(const QByteArray &xml); // EReportError without the file name

// The template as XML (UTF-8); reading it back gives an equal template.
QByteArray WriteReportTemplate(const ReportTemplate &report);
// Writes beside the target and renames at the end; EReportError on failure.
void SaveReportTemplate(const ReportTemplate &report, const QString &path);

} // namespace exchange::report
