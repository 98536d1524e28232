#include "mainwindow/ui/CardView.h"

#include "mainwindow/CardImages.h"
#include "mainwindow/CardTemplate.h"
#include "mainwindow/LinkPolicy.h"
#include "mainwindow/LocalFiles.h"
#include "settings/ShellHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>

namespace mainwindow {

namespace {
// A card's style sheet is small; this is plenty.
constexpr qint64 kMaxStyleSheetBytes = 1024 * 1024;
} // namespace

CardView::CardView(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    document()->setDefaultFont(QFont(QStringLiteral("Times New Roman")));
    connect(this, &QTextBrowser::anchorClicked, this, &CardView::linkClicked);
}

void CardView::setTemplateFolder(const QString &folder)
{
    m_folder = folder;
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    document()->setBaseUrl(QUrl::fromLocalFile(m_folder));
}

void CardView::showPage(const QString &html)
{
    Q_EMIT renderProgress(0);
    if (html.isEmpty()) {
        clear();
        Q_EMIT renderProgress(100);
        return;
    }
    setHtml(card::breakLongRuns(html));
    // The page is parsed: a tenth of the way. The rest is the images, loaded
    // here one by one (the document keeps them for its layout and painting).
    const QStringList images = imageSources();
    Q_EMIT renderProgress(10);
    for (qsizetype i = 0; i < images.size(); ++i) {
        document()->resource(QTextDocument::ImageResource, QUrl(images.at(i)));
        if (i + 1 < images.size())
            Q_EMIT renderProgress(10 + int(90 * (i + 1) / images.size()));
    }
    Q_EMIT renderProgress(100);
}

QStringList CardView::imageSources() const
{
    QStringList sources;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                if (!name.isEmpty() && !sources.contains(name))
                    sources.append(name);
            }
        }
    return sources;
}

QVariant CardView::loadResource(int type, const QUrl &name)
{
    // Templates and movie values name what the card loads: only regular files
    // within a size cap are read, here. What is refused comes back as an
    // empty value, never as no value: the document would then read the file
    // itself (devices such as /dev/zero without end, FIFOs waited on for ever).
    const QVariant refused = type == QTextDocument::ImageResource ? QVariant(QImage())
        : type == QTextDocument::StyleSheetResource               ? QVariant(QString())
                                                                  : QVariant(QByteArray());
    const QString scheme = name.scheme().toLower();
    const bool drive = scheme.size() == 1; // "C:/..." read as a URL
    if (!name.isLocalFile() && !scheme.isEmpty() && !drive)
        return refused;
    const QString reference = name.isLocalFile() ? name.toLocalFile() : name.toString();
    const QString path = card::resolveImageReference(reference, m_folder);
    if (type == QTextDocument::ImageResource) {
        const card::CardImage image = card::loadCardImage(path);
        QImage picture;
        if (!image.data.isEmpty())
            picture.loadFromData(image.data, image.format.constData());
        return picture;
    }
    if (type == QTextDocument::StyleSheetResource) {
        if (const std::optional<QByteArray> text = readRegularFile(path, kMaxStyleSheetBytes))
            return QString::fromUtf8(*text);
    }
    return refused;
}

QString CardView::plainText(const QTextDocumentFragment &fragment)
{
    // The breaks put into long words are not part of the text.
    return fragment.toPlainText().remove(QChar(0x200B));
}

QMimeData *CardView::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(plainText(textCursor().selection()));
    return data;
}

void CardView::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event->globalPos());
    else
        QTextBrowser::contextMenuEvent(event);
}

QString CardView::imageAt(const QPoint &pos) const
{
    const QPoint inDocument = pos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QString name = document()->documentLayout()->imageAt(inDocument);
    if (name.isEmpty())
        return {};
    // Only a picture that was loaded counts as a picture to click on.
    const QImage loaded = document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    return loaded.isNull() ? QString() : name;
}

void CardView::mouseReleaseEvent(QMouseEvent *event)
{
    QString image;
    if (event->button() == Qt::LeftButton && onImageClicked)
        image = imageAt(event->position().toPoint());
    m_linkTaken = !image.isEmpty() && onImageClicked(image);
    QTextBrowser::mouseReleaseEvent(event);
    m_linkTaken = false;
}

void CardView::linkClicked(const QUrl &url)
{
    if (m_linkTaken)
        return;
    // A link to a place on the card itself scrolls there.
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
        scrollToAnchor(url.fragment());
        return;
    }
    const LinkAction action = classifyLink(url, m_folder);
    if (onOpenLink) {
        onOpenLink(url, action);
        return;
    }
    switch (action) {
    case LinkAction::OpenUrl:
        OpenDocument(url.toString());
        break;
    case LinkAction::OpenDocument: {
        QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
        if (QFileInfo(path).isRelative())
            path = m_folder + path;
        OpenDocument(path);
        break;
    }
    case LinkAction::Refused:
        break;
    }
}

void CardView::resizeEvent(QResizeEvent *event)
{
    fitPageWidth();
    QTextBrowser::resizeEvent(event);
}

void CardView::fitPageWidth()
{
    // The viewport's width, but never less than the page's minimum.
    const int width = qMax(viewport()->width(), kMinimumPageWidth);
    if (width <= kMinimumPageWidth) {
        if (lineWrapMode() != FixedPixelWidth || lineWrapColumnOrWidth() != kMinimumPageWidth) {
            setLineWrapMode(FixedPixelWidth);
            setLineWrapColumnOrWidth(kMinimumPageWidth);
        }
    } else if (lineWrapMode() != WidgetWidth) {
        setLineWrapMode(WidgetWidth);
    }
}

} // namespace mainwindow
