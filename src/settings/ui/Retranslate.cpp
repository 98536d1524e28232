/*
 * Walks a widget tree and, for each caption, tool tip, placeholder, tab text and window title,
 * keeps the Tr() source of the shown text in two dynamic properties on the widget or action. When
 * asked to apply, it puts that source through Tr() again and writes the result back.
 * RememberTranslations only records, so that a later RetranslateWidgets finds the stored source
 * instead of looking it up from the shown text. A text is set again only when its new translation
 * differs from what is shown.
 */
#include "settings/ui/Retranslate.h"

#include "settings/Translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <functional>

namespace {

using Setter = std::function<void(const QString &)>;

// One text of an object: the text it was translated from is kept with the
// object (two sources may share a translation, so the text shown alone may
// not tell), and put through Tr() again when `apply`.
void slot(QObject *o, const QByteArray &key, const QString &shown, const Setter &set, bool apply)
{
    // Empty texts get no properties and are never translated.
    if (shown.isEmpty())
        return;
    // Property names are built from the key, e.g. key "tab2" gives "orvikTr_tab2" and
    // "orvikTr_tab2_shown".
    const QByteArray sourceKey = "orvikTr_" + key, shownKey = sourceKey + "_shown";
    QByteArray source;
    // The stored source is used only while the text still equals the one last recorded; a text
    // changed since then is looked up again from what it shows now.
    if (o->property(shownKey.constData()).toString() == shown)
        source = o->property(sourceKey.constData()).toByteArray();
    else
        source = Translation::sourceOf(shown);
    // A text with no known source is left as it is and gets no properties.
    if (source.isEmpty())
        return;
    // Without apply the shown text is kept, so only the properties are written.
    const QString now = apply ? Tr(source.constData()) : shown;
    if (now != shown)
        set(now);
    // Written after the set, so the next walk compares against the new translation.
    o->setProperty(sourceKey.constData(), source);
    o->setProperty(shownKey.constData(), now);
}

void widgetTexts(QWidget *w, bool apply)
{
    // The else-if chain gives a widget at most one "text" slot, while the checks for placeholder,
    // tabs, tool tip and title below are separate, so one widget can have several slots.
    if (auto *label = qobject_cast<QLabel *>(w))
        slot(
            w, "text", label->text(), [label](const QString &t) { label->setText(t); }, apply);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        slot(
            w, "text", button->text(), [button](const QString &t) { button->setText(t); }, apply);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        slot(
            w, "text", group->title(), [group](const QString &t) { group->setTitle(t); }, apply);
    else if (auto *menu = qobject_cast<QMenu *>(w))
        slot(
            w, "text", menu->title(), [menu](const QString &t) { menu->setTitle(t); }, apply);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        slot(
            w, "placeholder", edit->placeholderText(),
            [edit](const QString &t) { edit->setPlaceholderText(t); }, apply);
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            // Tabs are keyed by index, e.g. tab 2 stores under "tab2" and "tabtip2".
            const QByteArray n = QByteArray::number(i);
            slot(
                w, "tab" + n, tabs->tabText(i), [tabs, i](const QString &t) { tabs->setTabText(i, t); },
                apply);
            slot(
                w, "tabtip" + n, tabs->tabToolTip(i),
                [tabs, i](const QString &t) { tabs->setTabToolTip(i, t); }, apply);
        }
    }
    slot(
        w, "tooltip", w->toolTip(), [w](const QString &t) { w->setToolTip(t); }, apply);
    // Only top-level windows have their title handled.
    if (w->isWindow())
        slot(
            w, "title", w->windowTitle(), [w](const QString &t) { w->setWindowTitle(t); }, apply);
}

void walk(QWidget *root, bool apply)
{
    if (!root)
        return;
    widgetTexts(root, apply);
    // findChildren searches the whole tree below root but leaves out root itself, which is handled
    // on the line above.
    for (QWidget *w : root->findChildren<QWidget *>())
        widgetTexts(w, apply);
    // Actions are not widgets, so they are collected on their own; only their text and tool tip
    // are handled.
    for (QAction *a : root->findChildren<QAction *>()) {
        slot(
            a, "text", a->text(), [a](const QString &t) { a->setText(t); }, apply);
        slot(
            a, "tooltip", a->toolTip(), [a](const QString &t) { a->setToolTip(t); }, apply);
    }
}

} // namespace

void RememberTranslations(QWidget *root)
{
    walk(root, false);
}

void RetranslateWidgets(QWidget *root)
{
    walk(root, true);
}
