#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every file and folder dialog of the program goes through here. Tests queue
// the next results with setNextResult(); an empty result is a cancelled
// dialog. In non-interactive mode a dialog without a queued result is
// cancelled instead of shown.
namespace FileDialog {

QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QStringList OpenFileNames(QWidget *parent, const QString &caption, const QString &folder,
                          const QString &filter);
QString SaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QString ExistingFolder(QWidget *parent, const QString &caption, const QString &folder);

// Test seams.
void setNextResult(const QStringList &result);
inline void setNextResult(const QString &result)
{
    setNextResult(result.isEmpty() ? QStringList() : QStringList { result });
}
void setNonInteractive(bool on);
bool isNonInteractive();
// The captions and start folders of the dialogs answered by the seam.
QStringList requests();
QStringList requestFilters(); // the file filters of those dialogs
void clearRequests();

} // namespace FileDialog

// The desktop's folder picker opened on `folder`; on OK the chosen folder is
// written back and the result is true.
bool BrowseForFolder(const QString &title, QString &folder, QWidget *owner);
