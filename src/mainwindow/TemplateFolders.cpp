/*
 * Lists the card templates by first collecting up to kMaxTemplateFolders subfolders of the root,
 * then keeping, for each folder that holds a "*.htm" file, its name and the first such file the
 * iterator yields.
 */
#include "mainwindow/TemplateFolders.h"

#include <QDir>
#include <QDirIterator>

namespace mainwindow {

std::vector<CardTemplateEntry> listCardTemplates(const QString &templateRoot)
{
    QStringList folders;
    QDirIterator it(templateRoot, QDir::Dirs | QDir::NoDotAndDotDot);
    // The cap counts folders, not templates, so a folder without a template still uses up one of
    // the slots.
    while (it.hasNext() && folders.size() < kMaxTemplateFolders)
        folders.append(it.next());
    std::vector<CardTemplateEntry> entries;
    for (const QString &folder : folders) {
        QDirIterator files(folder, { QStringLiteral("*.htm") }, QDir::Files);
        if (files.hasNext())
            entries.push_back({ QDir(folder).dirName(), files.next() });
    }
    return entries;
}

QString cardTemplateRoot(const QString &appFolder)
{
    return appFolder + QStringLiteral("Templates/Movie/");
}

} // namespace mainwindow
