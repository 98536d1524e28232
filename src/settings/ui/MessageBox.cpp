/*
 * Funnels every message box through Show, where a process-wide seam can answer in place of a user.
 * A queued answer wins. In non-interactive mode the default button comes next, then the
 * lowest-valued flag of `buttons`. Only boxes answered this way have their text and title logged;
 * otherwise a real QMessageBox runs modally.
 */
#include "settings/ui/MessageBox.h"

#include "settings/SecretStore.h"
#include "settings/Translation.h"

#include <QApplication>
#include <QQueue>

namespace {

struct Seam
{
    QQueue<MessageBox::Button> answers;
    bool nonInteractive = false;
    QStringList texts;
    QStringList titles;
};

Seam &seam()
{
    static Seam s;
    return s;
}

} // namespace

namespace MessageBox {

Button Show(QWidget *parent, QMessageBox::Icon icon, const QString &text, Buttons buttons,
            Button defaultButton, const QString &title)
{
    Seam &s = seam();
    // The program's title, as the application's title is set at start.
    const QString shownTitle = title.isEmpty() ? Tr("ORVIK Movie Catalog") : title;
    if (!s.answers.isEmpty() || s.nonInteractive) {
        s.texts << text;
        s.titles << shownTitle;
        if (!s.answers.isEmpty())
            return s.answers.dequeue();
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        // The first button in the order Qt shows them.
        for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1) {
            if (buttons.testFlag(static_cast<Button>(b)))
                return static_cast<Button>(b);
        }
        return QMessageBox::NoButton;
    }
    QMessageBox box(icon, shownTitle, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // exec returns the standard button that closed the box; the cast maps it back to that button.
    return static_cast<Button>(box.exec());
}

void Information(QWidget *parent, const QString &text)
{
    Show(parent, QMessageBox::Information, text);
}

void Warning(QWidget *parent, const QString &text)
{
    Show(parent, QMessageBox::Warning, text);
}

void Error(QWidget *parent, const QString &text)
{
    Show(parent, QMessageBox::Critical, text);
}

bool Confirm(QWidget *parent, const QString &text)
{
    // No is the default, so a non-interactive run without a queued answer answers No and Confirm
    // returns false.
    return Show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
        QMessageBox::Yes;
}

bool ConfirmDelete(QWidget *parent)
{
    return Confirm(parent, Tr("Are you sure you want to delete this record?"));
}

void setNextAnswer(Button answer)
{
    seam().answers.enqueue(answer);
}

void setNonInteractive(bool on)
{
    seam().nonInteractive = on;
}

QStringList shownTexts()
{
    return seam().texts;
}

QStringList shownTitles()
{
    return seam().titles;
}

void clearShownTexts()
{
    seam().texts.clear();
    seam().titles.clear();
}

void InstallSecretStoreWarning()
{
    // The box goes to whichever window is active when the warning fires, not the one active at
    // install time.
    SetSecretWarningHandler([](const QString &message) { Warning(QApplication::activeWindow(), message); });
}

} // namespace MessageBox
