#pragma once

#include "scripts/ScriptResults.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Script execution results": every field scripts may change with its
// previous and new value, ticked where the script set it, the picture the
// script brought and its tools. OK fills the results' chosen set.
class TScriptResultsWin : public QDialog
{
    Q_OBJECT
public:
    explicit TScriptResultsWin(QWidget *parent = nullptr);

    // 1 OK, 2 Cancel, 3 Abort or closed.
    int Execute(const QString &title, scripts::TScriptResults &results);
    // Fills the rows and the picture from the results (Execute does this).
    void Fill(scripts::TScriptResults &results);
    // Writes the ticks into the chosen set (OK does this).
    void TakeChoice();
    void CheckAll(bool on);
    void EditRow(QTreeWidgetItem *item);
    // The picture tools (each marks Picture).
    void PictureFromFile(const QString &path);
    void PictureFromClipboard();
    void DeletePicture(bool confirmed);

    QTreeWidget *List;
    QLabel *PictureView;
    QCheckBox *cbSaveSelection;
    QPushButton *btnOK, *btnCancel, *btnAbort, *btnViewPage;
    QToolButton *tbFromFile;
    QAction *aFromFile, *aFromClipboard, *aDelete, *aSaveAs, *aCheckAll, *aCheckNone;

private:
    void showPicture();
    void restyle();
    void markPicture();
    scripts::TScriptResults *m_results = nullptr;
    int m_code = 3;
};
