#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QScrollArea;
class QTimer;
class QWidget;
class TOrvikMcSettings;

// The "Image Viewer": the editor's screenshots one at a time, with a strip
// of all of them (shown from two images on), First/Prior/Next/Last, four
// view styles and a slideshow. Placement, view style, delay and repeat are
// kept in Forms/ThumbnailPrv.
class TImageThumbf : public QDialog
{
    Q_OBJECT
public:
    struct Item
    {
        QString path;
        QString text;
    };
    enum ViewStyle { Fit = 0, FitWidth = 1, FitHeight = 2, OriginalSize = 3 };
    // The delay page: seconds and repeat, true on OK (the editor gives its
    // entry dialog; without one the options stay).
    using OptionsDialog = std::function<bool(QWidget *parent, int &seconds, bool &repeat)>;

    static constexpr int kHelpContext = 1021;

    explicit TImageThumbf(QWidget *owner, TOrvikMcSettings *settings = nullptr);
    ~TImageThumbf() override;

    // `caption`: title and year; the window reads "Image Viewer - caption".
    void Load(const QList<Item> &items, int current, const QString &caption);
    void SetOptionsDialog(OptionsDialog dialog) { m_optionsDialog = std::move(dialog); }

    int Count() const { return int(m_items.size()); }
    int Current() const { return m_current; }
    void Select(int index);
    void First() { Select(0); }
    void Prior() { Select(m_current - 1); }
    void Next() { Select(m_current + 1); }
    void Last() { Select(Count() - 1); }
    void SetViewStyle(int style);
    int ViewStyleNow() const { return m_style; }
    void SetAutoAdvance(bool on);
    bool AutoAdvance() const;
    // One slideshow step: the next image, or with Repeat the first; else
    // the slideshow stops.
    void Tick();
    void SetDelay(int seconds, bool repeat);
    void EditOptions();
    QString Panel(int index) const;
    bool StripShown() const;

    QAction *actFirst = nullptr;
    QAction *actPrior = nullptr;
    QAction *actNext = nullptr;
    QAction *actLast = nullptr;
    QAction *actExit = nullptr;
    QAction *actExecute = nullptr;
    QAction *actAutoAdvance = nullptr;
    QAction *actOptions = nullptr;
    QAction *actStyles[4] = {};

protected:
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowCurrent();
    void UpdateActions();

    TOrvikMcSettings *m_settings;
    QList<Item> m_items;
    int m_current = -1;
    int m_style = OriginalSize;
    int m_seconds = 2;
    bool m_repeat = false;
    QImage m_image;
    QScrollArea *m_scroll;
    QLabel *m_view;
    QWidget *m_stripPanel;
    QListWidget *m_strip;
    QLabel *m_panels[4];
    QTimer *m_timer;
    OptionsDialog m_optionsDialog;
};
