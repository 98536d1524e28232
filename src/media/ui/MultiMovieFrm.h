#pragma once

// "Multi Movie Add": scans a folder tree for videos, shows them grouped into
// proposed movies, lets the user correct titles and move or delete files,
// and adds the movies one by one through the movie editor (addMovie). A tool
// window beside its owner, not modal; the scan runs on a worker thread.

#include "media/DriveScan.h"

#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class TOrvikMcSettings;

namespace media::ui {

class MultiMovieModel;

class TMultiMoviefrm : public QWidget
{
    Q_OBJECT
public:
    // Adds one movie through the editor: the title and the files (stored
    // form); true when the editor was closed with OK.
    static constexpr int kHelpContext = 1022;

    using AddMovie = std::function<bool(const QString &title, const QStringList &files)>;

    TMultiMoviefrm(QWidget *owner, TOrvikMcSettings &settings);
    ~TMultiMoviefrm() override;

    AddMovie addMovie;
    // The stored paths of the files the catalog has already (DISCS); files
    // among them are marked, and movies whose files all are start as added.
    std::function<QSet<QString>()> knownFiles;
    // Seams: opening a folder or a file on the desktop; the information box.
    std::function<void(const QUrl &url)> openUrl;
    std::function<void(const QString &text)> showInfo;

    // Scans `path`; with `check` (a dropped item) a file stands for its folder.
    void Scan(const QString &path, bool check = false);
    void StopScan();
    // Adds the movies from the selected one on.
    void Run();
    bool IsScanning() const { return m_scanning; }
    bool IsRunning() const { return m_running; }

    MultiMovieModel *model() const { return m_model; }
    QTreeView *tree() const { return m_tree; }
    DriveScanRun &scanRun() { return m_run; }
    QString statusText(int panel) const;
    QString statusToolTip() const;

    // The commands, in the Part's order (for menus, tests and shortcuts).
    QAction *multisrc_Search, *multisrc_Run, *multisrc_Close, *multisrc_OpenDirectory, *multisrc_ExecuteFile,
        *multisrc_Edit, *multisrc_Delete, *multisrc_DeleteAll, *multisrc_Collapsed, *multisrc_Expanded;

    // The information box's text for a file.
    static QString InfoText(const ScanFile &file, const QLocale &locale);

Q_SIGNALS:
    void ScanFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void Search();
    void OpenDirectory();
    void ExecuteFile();
    void EditTitle();
    void DeleteNode();
    void DeleteAll();
    void ShowFileInfo(const QModelIndex &index);
    void OnFinished(const WalkReport &report);
    void UpdateActions();
    void UpdateStatus();
    // The selected file, or a movie node's first file.
    const ScanFile *SelectedFile(ScanFile &holder) const;

    TOrvikMcSettings &m_settings;
    DriveScanRun m_run;
    MultiMovieModel *m_model;
    QTreeView *m_tree;
    QMenu *m_popup;
    QPushButton *m_stop;
    QLabel *m_panel1, *m_panel2;
    bool m_scanning = false;
    bool m_running = false;
    int m_folders = 0, m_videos = 0;
    QString m_reading;
    QStringList m_unreadable;
};

} // namespace media::ui
