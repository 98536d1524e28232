/*
 * Shows a one-line text box, or calls the installed answer function instead so no dialog blocks.
 */
#include "media/ui/InputBox.h"

#include <QInputDialog>

namespace InputBox {

namespace {
Answer &answerSeam()
{
    static Answer answer;
    return answer;
}
} // namespace

bool Ask(QWidget *parent, const QString &caption, const QString &prompt, QString &text)
{
    if (answerSeam())
        return answerSeam()(prompt, text);
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
    // Cancel leaves the caller's text as it was.
    if (ok)
        text = typed;
    return ok;
}

void SetAnswer(Answer answer)
{
    answerSeam() = std::move(answer);
}

} // namespace InputBox
