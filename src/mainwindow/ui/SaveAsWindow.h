#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class TOrvikMcSettings;

namespace catalog {
class TMM;
}

// The " Save Database" window: copies the open catalog (with configuration
// files, pictures and screenshots on request) to a new file.

namespace mainwindow {

class SaveAsWindow : public QDialog
{
    Q_OBJECT
public:
    SaveAsWindow(catalog::TMM &mm, TOrvikMcSettings &settings, QWidget *parent = nullptr);
    ~SaveAsWindow() override;

    // Asks for the target and copies; true when the copy ran.
    bool save();

private:
    catalog::TMM &m_mm;
    TOrvikMcSettings &m_settings;
    QCheckBox *m_config, *m_pictures, *m_thumbnails;
    QLabel *m_status;
    QProgressBar *m_progress;
};

} // namespace mainwindow
