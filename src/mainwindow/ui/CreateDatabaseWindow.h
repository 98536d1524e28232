#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}

// The "Create New Database" window of New: "Create Database" (chosen at
// start) makes a new catalog under a name asked for ("Orvikmc" proposed) and
// shows its steps; "Open Database" picks an existing catalog instead. Either
// closes the window with OK and the file; the folder goes to the settings.

namespace mainwindow {

class CreateDatabaseWindow : public QDialog
{
    Q_OBJECT
public:
    CreateDatabaseWindow(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                         QWidget *parent = nullptr);
    ~CreateDatabaseWindow() override;

    // The file created or chosen (after OK).
    const QString &chosenFile() const { return m_file; }

    // "Generate": asks for the file and makes the catalog; true when it was
    // made (the window then closes with OK). Errors are shown; the window
    // stays open.
    bool generate();
    // The browse button of "Open Database": true when a file was chosen.
    bool browseOpen();

    // Shows the window modally. While file dialogs are answered by their
    // seam (tests), the chosen command runs once instead, without showing.
    int run();

    QRadioButton *rbOpen = nullptr, *rbCreate = nullptr;
    QLineEdit *ePath = nullptr;
    QToolButton *bBrowse = nullptr;
    QPushButton *bGenerate = nullptr, *bCancel = nullptr;
    QLabel *lStatus = nullptr;
    QProgressBar *progress = nullptr;

private:
    void say(const QString &text);

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    QString m_file;
};

} // namespace mainwindow
