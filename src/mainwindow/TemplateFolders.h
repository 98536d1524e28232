#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The card templates: folders directly inside the template root, each with
// one "*.htm" file. At most 21 folders are looked at, in the order the file
// system gives them; a folder without a template gives no entry.

namespace mainwindow {

struct CardTemplateEntry
{
    QString name; // the folder's name
    QString path; // full path of its template file
};

constexpr int kMaxTemplateFolders = 21;

std::vector<CardTemplateEntry> listCardTemplates(const QString &templateRoot);

// The template root of a program folder, with a trailing "/".
QString cardTemplateRoot(const QString &appFolder);

} // namespace mainwindow
