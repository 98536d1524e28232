#pragma once

#include "mainwindow/LinkPolicy.h"

#include <QTextBrowser>
#include <functional>

class QMimeData;
class QTextDocumentFragment;

// The movie card viewer. Images and style sheets are asked for through
// loadResource: full paths and paths relative to the template folder, regular
// files only and within a size cap; JPEG, PNG and BMP pictures handed over at
// most 180 x 150 pixels. Long words of a page get break opportunities. Link
// clicks open web addresses in the browser and documents with their program,
// but never start a program: card values come from web pages.

namespace mainwindow {

class CardView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CardView(QWidget *parent = nullptr);

    void setTemplateFolder(const QString &folder);
    const QString &templateFolder() const { return m_folder; }
    // Shows a rendered page; an empty page clears the view.
    void showPage(const QString &html);
    // A page is never laid out narrower than this: in a narrower panel it
    // keeps its lines and scrolls sideways instead of breaking into one word
    // a line.
    static constexpr int kMinimumPageWidth = 360;

    // Hooks of the main window: the context menu, and a left click on an
    // image that has been loaded (its source as the page names it). When the
    // image hook takes the click (returns true), a link around the image is
    // not followed.
    std::function<void(const QPoint &globalPos)> onContextMenu;
    std::function<bool(const QString &source)> onImageClicked;
    // Receives the link targets this view opens (tests); when unset they go
    // to the desktop.
    std::function<void(const QUrl &url, LinkAction action)> onOpenLink;

    // The sources of the images a page shows, in page order, each once.
    QStringList imageSources() const;
    // The text of part of the card as the user reads it.
    static QString plainText(const QTextDocumentFragment &fragment);

Q_SIGNALS:
    // 0 when a page starts, then rising as the page is laid out and each of
    // its images is loaded, 100 at the end.
    void renderProgress(int percent);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void linkClicked(const QUrl &url);
    QString imageAt(const QPoint &pos) const;
    void fitPageWidth();

    QString m_folder;
    bool m_linkTaken = false;
};

} // namespace mainwindow
