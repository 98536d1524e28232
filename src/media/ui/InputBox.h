#pragma once

#include <QString>
#include <functional>

class QWidget;

// A one-line input box (caption, prompt, text). Tests install an answer
// function so no box blocks; an empty function restores the box.
namespace InputBox {

// True on OK, with the typed text in `text`.
bool Ask(QWidget *parent, const QString &caption, const QString &prompt, QString &text);

// Test seam: called instead of the box with the prompt and the text; its
// result is the box's.
using Answer = std::function<bool(const QString &prompt, QString &text)>;
void SetAnswer(Answer answer);

} // namespace InputBox
