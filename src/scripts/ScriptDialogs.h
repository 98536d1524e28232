#pragma once

#include "scripts/PickTree.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace scripts {

struct TScriptResults;

// Modal results of MessageDlg (mrNone 0 ... mrYesToAll 10).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};
enum MsgDlgType : int { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum MsgDlgBtn : int {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};

// Everything a script run shows or asks: windows in the program, answers
// of their own in tests and on the command line.
class TScriptDialogs
{
public:
    virtual ~TScriptDialogs() = default;

    // A message box with the buttons of a TMsgDlgButtons mask; a ModalResult.
    virtual int MessageDlg(const QString &text, int type, quint32 buttons) = 0;
    virtual void Warning(const QString &text) { MessageDlg(text, mtWarning, 1u << mbOK); }
    virtual bool Input(const QString &caption, const QString &prompt, QString &value) = 0;
    // The memo window; true on OK (the edited text back in value).
    virtual bool ShowMemo(const QString &caption, QString &value) = 0;
    // Movie selection: 0 Cancel, 1 OK with `address` set, 2 "Find more".
    virtual int PickTree(const QString &title, const TPickTree &tree, QString &address) = 0;
    // Text selection among several texts: the index chosen, -1 for Cancel.
    virtual int PickList(const QString &welcome, const QStringList &texts) = 0;
    // The results window: 1 OK (Chosen filled), 2 Cancel, 3 Abort.
    virtual int ShowResults(const QString &title, TScriptResults &results) = 0;

    // A request starts (progress with Cancel), reports, ends.
    virtual void RequestStarted(const QString &title, const QString &status, std::function<void()> cancel)
    {
        Q_UNUSED(title);
        Q_UNUSED(status);
        Q_UNUSED(cancel);
    }
    virtual void RequestStatus(const QString &text) { Q_UNUSED(text); }
    virtual void RequestEnded() { }
    // Called now and then while a script runs, with the milliseconds since
    // it started; `stop` ends the run (the "Script is running" window).
    virtual void Running(qint64 elapsedMs, const std::function<void()> &stop)
    {
        Q_UNUSED(elapsedMs);
        Q_UNUSED(stop);
    }
    virtual void RunEnded() { }
};

// Answers without a window: message boxes by their first button among
// OK/Yes, inputs unchanged, pick lists and the pick tree by an item (the
// first unless told), results confirmed with what the script set.
class TAutoDialogs : public TScriptDialogs
{
public:
    int MessageDlg(const QString &text, int type, quint32 buttons) override;
    void Warning(const QString &text) override { Messages << text; }
    bool Input(const QString &, const QString &, QString &) override { return InputAnswer; }
    bool ShowMemo(const QString &, QString &) override { return true; }
    int PickTree(const QString &title, const TPickTree &tree, QString &address) override;
    int PickList(const QString &welcome, const QStringList &texts) override;
    int ShowResults(const QString &title, TScriptResults &results) override;

    QStringList Messages; // every message box text, in order
    int PickItem = 1; // the n-th item (1-based) of the pick tree
    bool InputAnswer = false;
    int ResultsAnswer = 1;
    int PickTreeShown = 0;
    std::function<int(const TPickTree &, QString &)> OnPickTree; // overrides PickItem
};

} // namespace scripts
