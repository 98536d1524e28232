#pragma once

#include "media/PictureSave.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTemporaryDir;
class QTimer;
class QToolBar;
class TOrvikMcSettings;

namespace catalog {
class TMovie;
}

// The "Thumbnails" tab of the movie editor: the movie's screenshots as a
// strip of small pictures with their texts. Loaded the first time the tab is
// shown after each showing of the editor; the small pictures are read a few
// at a time so the window stays responsive. Every command changes only the
// list; the editor's OK writes the files and rows.
class TThumbTab : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1021;

    explicit TThumbTab(QWidget *parent = nullptr);
    ~TThumbTab() override;

    // Folders PictureOpen and PictureSave, Options/Images. May be null.
    void SetSettings(TOrvikMcSettings *settings);
    // Thumbnail size (clamped to 50-300 by 50-400), text shown, colours.
    void ApplyViewSettings();
    // At each showing of the editor: the list is loaded again when the tab
    // is next shown.
    void SetMovie(catalog::TMovie *movie, const QString &folder);
    // Loads the list when it is not loaded yet.
    void EnsureLoaded();
    bool IsLoaded() const { return m_loaded; }
    bool IsChanged() const { return m_changed; }
    QList<media::ThumbItem> Items() const;
    int Count() const;
    int Current() const;
    void Select(int index);
    // The status panels: "n / count", picture data, file size, path.
    QString Panel(int index) const;
    // The picture of an item (its file, or its copy in the list).
    QImage ItemImage(int index) const;
    QString ItemPath(int index) const;
    QString ItemText(int index) const;

    // Appends picture files (also dropped ones); an unreadable file is left
    // out and named in one message.
    void AddFiles(const QStringList &paths);
    void FromFile();
    void FromClipboard();
    void FromDirectory();
    void DeleteItem();
    void DeleteAll();
    void SaveAs();
    void SaveAll();
    void MainPicture();
    void Move(int delta);
    void EditInfoText();
    void Execute();
    void OpenDirectory();
    // Double-click: the viewer with DefImageEditor, else the file's program.
    void Activate();
    // Pasted screenshots are removed (the editor closes).
    void RemoveTemporary();

    QListWidget *ImageEnMView1 = nullptr;
    QToolBar *ToolbarThumb = nullptr;
    QAction *actFromFile = nullptr;
    QAction *actFromClipboard = nullptr;
    QAction *actFromDirectory = nullptr;
    QAction *actDelete = nullptr;
    QAction *actDeleteAll = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actSaveAll = nullptr;
    QAction *actMainPicture = nullptr;
    QAction *actMoveUp = nullptr;
    QAction *actMoveDown = nullptr;
    QAction *actEditInfoText = nullptr;
    QAction *actExecute = nullptr;
    QAction *actOpenDirectory = nullptr;

Q_SIGNALS:
    void Changed();
    void MainPictureChosen(const QImage &image);
    // Double-click with DefImageEditor: the viewer on every item.
    void ViewerRequested(int current);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidgetItem *Append(const QString &path, const QString &text, qint32 tag);
    void MarkChanged();
    void UpdateActions();
    void UpdateStatus();
    void LoadSomeIcons();
    void SetItemText(QListWidgetItem *item, const QString &text);
    QString SaveFolder() const;

    TOrvikMcSettings *m_settings = nullptr;
    catalog::TMovie *m_movie = nullptr;
    QString m_folder;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_showText = true;
    QSize m_thumbSize { 180, 150 };
    QList<QListWidgetItem *> m_pendingIcons;
    QTimer *m_iconTimer;
    QLabel *m_panels[4];
    std::unique_ptr<QTemporaryDir> m_temporary;
};
