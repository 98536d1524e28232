#pragma once

#include "scripts/ScriptDialogs.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class TWorkWin;
class TMemoWin;
class TPickListWin;
class TPickTreeWin;
class TScriptResultsWin;
class QDialog;

// The script dialogs as windows over an owner: message boxes, the memo,
// pick tree, pick list and results windows, the progress window during a
// request (its Cancel ends the run) and, after 2 s of computing, a "Script
// is running" window with Stop.
class TWidgetScriptDialogs : public scripts::TScriptDialogs
{
public:
    // `work` is the program's progress window (may be null: one of our own).
    TWidgetScriptDialogs(QWidget *owner, TWorkWin *work = nullptr);
    ~TWidgetScriptDialogs() override;

    int MessageDlg(const QString &text, int type, quint32 buttons) override;
    void Warning(const QString &text) override;
    bool Input(const QString &caption, const QString &prompt, QString &value) override;
    bool ShowMemo(const QString &caption, QString &value) override;
    int PickTree(const QString &title, const scripts::TPickTree &tree, QString &address) override;
    int PickList(const QString &welcome, const QStringList &texts) override;
    int ShowResults(const QString &title, scripts::TScriptResults &results) override;
    void RequestStarted(const QString &title, const QString &status, std::function<void()> cancel) override;
    void RequestStatus(const QString &text) override;
    void RequestEnded() override;
    void Running(qint64 elapsedMs, const std::function<void()> &stop) override;
    void RunEnded() override;

    TPickTreeWin *PickTreeWin() const { return m_pickTree.get(); }
    TScriptResultsWin *ResultsWin() const { return m_results.get(); }

private:
    QPointer<QWidget> m_owner;
    TWorkWin *m_work;
    std::unique_ptr<TWorkWin> m_ownWork;
    std::unique_ptr<TPickTreeWin> m_pickTree;
    std::unique_ptr<TPickListWin> m_pickList;
    std::unique_ptr<TScriptResultsWin> m_results;
    std::unique_ptr<QDialog> m_runningWin;
    bool m_disabledOwner = false;
};
