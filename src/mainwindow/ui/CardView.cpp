#include "mainwindow/ui/CardView.h"

#include "mainwindow/CardImages.h"
#include "mainwindow/LinkPolicy.h"
#include "settings/ShellHelpers.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextFragment>

namespace mainwindow {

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
    if (html.isEmpty())
        clear();
    else
        setHtml(html);
    Q_EMIT renderProgress(100);
}

QVariant CardView::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextBrowser::loadResource(type, name);
    QString reference = name.isLocalFile() ? name.toLocalFile() : name.toString();
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return {};
    const card::CardImage image = card::loadCardImage(card::resolveImageReference(reference, m_folder));
    if (image.data.isEmpty())
        return QTextBrowser::loadResource(type, name);
    QImage picture;
    picture.loadFromData(image.data, image.format.constData());
    return picture;
}

void CardView::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event->globalPos());
    else
        QTextBrowser::contextMenuEvent(event);
}

void CardView::mouseReleaseEvent(QMouseEvent *event)
{
    QTextBrowser::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !onImageClicked)
        return;
    const QTextCursor cursor = cursorForPosition(event->position().toPoint());
    const QTextCharFormat format = cursor.charFormat();
    if (format.isImageFormat())
        onImageClicked(format.toImageFormat().name());
}

void CardView::linkClicked(const QUrl &url)
{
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

} // namespace mainwindow
