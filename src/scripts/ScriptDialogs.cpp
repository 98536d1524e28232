/*
 * TAutoDialogs answers the host's dialogs without a window. Message boxes get a fixed button by
 * preference, the pick tree gets an item by position or from a callback, the pick list gets its
 * first text, and the results window gets the configured answer. It records message texts and
 * counts pick-tree calls so that callers can inspect them afterwards.
 */
#include "scripts/ScriptDialogs.h"

#include "scripts/ScriptResults.h"

namespace scripts {

// Bit n of the mask stands for MsgDlgBtn n, and the first entry of order present in the mask wins.
// So mbYes|mbNo gives mrYes and mbNo|mbCancel gives mrNo. An empty mask gives mrOk.
int TAutoDialogs::MessageDlg(const QString &text, int, quint32 buttons)
{
    Messages << text;
    const std::pair<MsgDlgBtn, ModalResult> order[] = {
        { mbOK, mrOk },       { mbYes, mrYes },         { mbYesToAll, mrYesToAll },
        { mbAll, mrAll },     { mbRetry, mrRetry },     { mbIgnore, mrIgnore },
        { mbNo, mrNo },       { mbNoToAll, mrNoToAll }, { mbCancel, mrCancel },
        { mbAbort, mrAbort },
    };
    for (const auto &[button, result] : order)
        if (buttons & (1u << button))
            return result;
    return mrOk;
}

int TAutoDialogs::PickTree(const QString &, const TPickTree &tree, QString &address)
{
    ++PickTreeShown;
    if (OnPickTree)
        return OnPickTree(tree, address);
    // The n-th item (headings skipped).
    int seen = 0;
    // Only nodes with an address are counted: with PickItem 2 and a tree of heading, A, B, the
    // answer is B. A PickItem of 0 or beyond the count returns 0, which means Cancel.
    for (const auto &[depth, node] : tree.Flatten()) {
        Q_UNUSED(depth);
        if (node->Address.isEmpty())
            continue;
        if (++seen == PickItem) {
            address = node->Address;
            return 1;
        }
    }
    return 0;
}

int TAutoDialogs::PickList(const QString &, const QStringList &texts)
{
    return texts.isEmpty() ? -1 : 0;
}

// Answer 1 marks every changed field as chosen; any other answer leaves Chosen as it is here.
int TAutoDialogs::ShowResults(const QString &, TScriptResults &results)
{
    if (ResultsAnswer == 1)
        results.Chosen = results.Changed;
    return ResultsAnswer;
}

} // namespace scripts
