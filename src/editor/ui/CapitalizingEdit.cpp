/*
 * An event filter, parented to its line edit, that replaces a typed letter with the capital
 * editor::CapitalizeTyped gives for it.
 */
#include "editor/ui/CapitalizingEdit.h"

#include "editor/DropDownLists.h"

#include <QKeyEvent>
#include <QLineEdit>

TCapitalizingFilter::TCapitalizingFilter(QLineEdit *edit)
    : QObject(edit)
{
}

void TCapitalizingFilter::Install(QLineEdit *edit)
{
    edit->installEventFilter(new TCapitalizingFilter(edit));
}

bool TCapitalizingFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *edit = static_cast<QLineEdit *>(watched);
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    if (typed.size() != 1 || !typed[0].isLetter() || edit->isReadOnly())
        return false;
    // Typing replaces a selection, so the character before the selection start is the one the new
    // letter follows.
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QChar previous = at > 0 ? edit->text().at(at - 1) : QChar();
    const QChar upper = editor::CapitalizeTyped(previous, typed[0]);
    // An unchanged letter goes on to the edit's normal key handling. Otherwise the capital is
    // inserted, and returning true drops the original key.
    if (upper == typed[0])
        return false;
    edit->insert(QString(upper));
    return true;
}
