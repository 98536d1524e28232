#pragma once

#include <QDialog>

// The About window: the program's picture, "Version : %s (%s)" with the
// program version and the date the program was built, and the credits.

namespace mainwindow {

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
    // "2026-Dec-15" for the day the running executable was written.
    static QString buildDate();
    static QString versionLine();
};

// The picture of the splash window and the About box (drawn).
QPixmap productPicture(const QSize &size);

} // namespace mainwindow
