#pragma once

#include <QImage>
#include <QWidget>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TOrvikMcSettings;

// The movie picture (cover) of the editor's Movie Info tab with its
// commands: from a file, from the clipboard, copy, open, delete, save as.
// The picture is kept in memory; the editor's OK writes it (as JPEG).
class TPictureArea : public QWidget
{
    Q_OBJECT
public:
    explicit TPictureArea(QWidget *parent = nullptr);

    // Folders PictureOpen and PictureSave. May be null.
    void SetSettings(TOrvikMcSettings *settings) { m_settings = settings; }
    // Shows the stored picture `file` (empty or missing: no picture) and
    // clears the changed mark.
    void Load(const QString &file);
    // A picture from elsewhere (a screenshot, a script): changed.
    void SetImage(const QImage &image);

    const QImage &Image() const { return m_image; }
    // The file shown since Load, empty once the picture changed.
    const QString &File() const { return m_file; }
    bool IsChanged() const { return m_changed; }
    // JPEG quality for the save: 70 once a JPEG was loaded, else 80.
    int Quality() const { return m_quality; }

    void FromFile();
    void FromClipboard();
    void CopyImage();
    void Execute();
    void DeletePicture();
    void SaveAs();

    QLabel *imgPicture = nullptr;
    QToolBar *ToolbarPicture = nullptr;
    QToolButton *bPicture_SpotSub = nullptr;
    QAction *actFromFile = nullptr;
    QAction *actFromClipboard = nullptr;
    QAction *actCopyImage = nullptr;
    QAction *actExecute = nullptr;
    QAction *actDelete = nullptr;
    QAction *actSaveAs = nullptr;

Q_SIGNALS:
    void Changed();
    // A click on the picture: the editor opens the preview.
    void PreviewRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Show();
    void Take(const QImage &image, bool jpeg);

    TOrvikMcSettings *m_settings = nullptr;
    QImage m_image;
    QString m_file;
    bool m_changed = false;
    int m_quality = 80;
};

// The picture the clipboard holds: its image, else the first picture file
// among its file addresses; null when none.
QImage ClipboardPicture();
// The file dialog filter of pictures.
QString PictureFilter();
