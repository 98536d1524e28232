#pragma once

#include <QObject>

class QLineEdit;

// Makes a line edit turn the first letter of each word the user types to
// upper case (editor::CapitalizeTyped). Owned by the edit.
class TCapitalizingFilter : public QObject
{
public:
    static void Install(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TCapitalizingFilter(QLineEdit *edit);
};
