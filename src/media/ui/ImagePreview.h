#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;
class QAction;
class TOrvikMcSettings;

// The picture preview: one picture on black, sized to the picture within
// the screen, the picture's data in a status bar. A click on the picture
// closes it; the popup offers "Original Size", "Execute File" and "Close".
// Its position is kept in Forms/ImagePrw.
class TImagePreviewf : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1021;

    explicit TImagePreviewf(QWidget *owner, TOrvikMcSettings *settings = nullptr);
    ~TImagePreviewf() override;

    // Shows the file `path` when it exists and `preferSource` is false (JPEG,
    // PNG, BMP and the other formats the reader knows); otherwise `source`.
    void Load(const QString &path, const QImage &source, const QString &caption, bool preferSource = false);
    bool ShowsFile() const { return m_showsFile; }
    const QImage &Image() const { return m_image; }
    QString StatusText(int panel) const;
    // Zoom 100 %, no fitting, the window sized again.
    void OriginalSize();

    QAction *actOriginalSize = nullptr;
    QAction *actExecuteFile = nullptr;
    QAction *actClose = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SizeToImage();
    void ShowImage();

    TOrvikMcSettings *m_settings;
    QScrollArea *m_scroll;
    QLabel *m_view;
    QLabel *m_panels[3];
    QImage m_image;
    QString m_path;
    bool m_showsFile = false;
    bool m_fit = true;
};

// Opens the preview modally and frees it afterwards: the card's and the
// editor's picture click.
void ShowPicturePreview(QWidget *owner, TOrvikMcSettings *settings, const QString &path, const QImage &source,
                        const QString &caption, bool preferSource = false);
