#pragma once

#include "editor/ScriptSelection.h"

#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The page that chooses the scripts of the search menu: available scripts
// on the left, chosen ones on the right, and for a chosen script the fields
// it may change.
class TScriptListPage : public QWidget
{
    Q_OBJECT
public:
    explicit TScriptListPage(QWidget *parent = nullptr);

    void SetScripts(const editor::TScriptRows &available, const editor::TScriptRows &chosen);
    const editor::TScriptSelection &Selection() const { return m_selection; }

    QTreeWidget *ListViewA, *ListViewB;
    QPushButton *bAdd, *bRem, *bUp, *bDn;
    QGroupBox *grpFields;
    QListWidget *lstLimitFields;
    QPushButton *bSaveFields;
    QLabel *UrlLabel;
    QAction *aOpenEditorA, *aOpenEditorB, *aCheckAll, *aCheckNone;

Q_SIGNALS:
    // "Open Script Editor" on a script file.
    void OpenScriptEditor(const QString &path);

private:
    void Refill(int chosenCurrent);
    void AddCurrent();
    void RemoveCurrent();
    void ShowSite(const editor::TScriptRow *row);
    void ShowFields();
    void CheckAll(bool on);

    editor::TScriptSelection m_selection { {}, {} };
    bool m_filling = false;
};
