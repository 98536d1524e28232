/*
 * Routes every file and folder dialog through answered(), which lets a process-wide seam reply in
 * place of Qt. The seam replies when a result is queued or non-interactive mode is on. Each reply
 * logs the caption and start folder joined by '|', plus the filter, and takes the next queued
 * list, or an empty list, which means cancel. The static QFileDialog functions run only when the
 * seam stays out.
 */
#include "settings/ui/FileDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace {

struct Seam
{
    QQueue<QStringList> results;
    bool nonInteractive = false;
    QStringList requests;
    QStringList filters;
};

Seam &seam()
{
    static Seam s;
    return s;
}

// True when the seam answers; `result` is then its answer.
bool answered(const QString &caption, const QString &folder, QStringList &result, const QString &filter = {})
{
    Seam &s = seam();
    // With nothing queued and interactive mode on, the real dialog is shown and nothing is logged.
    if (s.results.isEmpty() && !s.nonInteractive)
        return false;
    s.requests << caption + QLatin1Char('|') + folder;
    // Folder dialogs log an empty filter, which keeps requests() and requestFilters() aligned
    // index by index.
    s.filters << filter;
    result = s.results.isEmpty() ? QStringList() : s.results.dequeue();
    return true;
}

} // namespace

namespace FileDialog {

QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    QStringList result;
    if (answered(caption, folder, result, filter))
        return result.value(0);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList OpenFileNames(QWidget *parent, const QString &caption, const QString &folder,
                          const QString &filter)
{
    QStringList result;
    if (answered(caption, folder, result, filter))
        return result;
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString SaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    QStringList result;
    if (answered(caption, folder, result, filter))
        return result.value(0);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QString ExistingFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    QStringList result;
    if (answered(caption, folder, result))
        return result.value(0);
    return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
}

void setNextResult(const QStringList &result)
{
    seam().results.enqueue(result);
}

void setNonInteractive(bool on)
{
    seam().nonInteractive = on;
}

bool isNonInteractive()
{
    return seam().nonInteractive;
}

QStringList requests()
{
    return seam().requests;
}

QStringList requestFilters()
{
    return seam().filters;
}

void clearRequests()
{
    seam().requests.clear();
    seam().filters.clear();
}

} // namespace FileDialog

bool BrowseForFolder(const QString &title, QString &folder, QWidget *owner)
{
    const QString chosen = FileDialog::ExistingFolder(owner, title, folder);
    // An empty choice is a cancel; `folder` is then left as it was.
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}
