#pragma once

class QWidget;

// Puts the texts a window shows through Tr() again after the language has
// changed: captions of labels, buttons, group boxes, tabs, menus and actions,
// tool tips, placeholder texts and the window title, each found by the text
// it was translated from (Translation::sourceOf). Texts that came from no Tr()
// call (values, names typed by the user, combined texts) stay as they are.
// RememberTranslations, called right after a window has been built, notes
// for each text what it was translated from (two sources may share one
// translation; the latest Tr() call that gave a text is taken).
void RememberTranslations(QWidget *root);
void RetranslateWidgets(QWidget *root);
