// The main window's movie card: template loading, rendering for the selected
// movie, the template menu and the card's context menu.
#include "catalog/FieldIds.h"
#include "mainwindow/CardTemplate.h"
#include "mainwindow/LinkPolicy.h"
#include "mainwindow/TemplateFolders.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "settings/AppInfo.h"
#include "settings/DropFieldSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QActionGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>

namespace mainwindow {

using namespace catalog;

void TOrvikMainFrm::ShowCurrentMovie()
{
    showMovieCard();
    updateActions();
}

void TOrvikMainFrm::showMovieCard()
{
    m_panels[2]->clear();
    m_panels[4]->clear();
    const int row = m_catalogOpen ? m_list->selectedRow() : -1;
    MovieListModel *model = m_list->model();
    if (row < 0) {
        setWindowTitleFor(QString());
        m_card->showPage(QString());
        return;
    }
    m_panels[2]->setText(QStringLiteral(" ") + Tr("List %1 / %2").arg(row + 1).arg(model->visibleCount()));
    // 90 pixels, unless the numbers need more (100,000 movies do).
    const int needed = m_panels[2]->fontMetrics().horizontalAdvance(m_panels[2]->text()) + 12;
    if (m_panels[2]->width() < needed)
        m_panels[2]->setFixedWidth(needed);
    m_panels[4]->setText(QStringLiteral(" ") + Tr("Total %1").arg(model->totalCount()));
    const qint64 id = model->idAt(row);
    if (!moveToMovie(id)) {
        // A row the catalog no longer has: no other movie's card.
        const TMovieRec *rec = model->recordAt(row);
        setWindowTitleFor(rec ? rec->ORIGINAL_TITLE : QString());
        m_card->showPage(QString());
        return;
    }
    setWindowTitleFor(m_sql.FieldText(fOriginal_Title));
    RenderMovieCard();
}

bool TOrvikMainFrm::moveToMovie(qint64 id)
{
    if (!m_session.isOpen())
        return false;
    try {
        // Read afresh every time: the movie may have been written since, by
        // another window or program.
        return m_cardCursor.moveTo(id);
    } catch (const std::exception &) {
        return false;
    }
}

void TOrvikMainFrm::LoadCardTemplate(const QString &path)
{
    const QString language =
        Translation::language().isEmpty() ? QStringLiteral("en") : Translation::language();
    m_preparedTemplate = card::labelPass(card::readTemplateFile(path), language);
    m_templatePath = path;
    m_templateFolder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    m_card->setTemplateFolder(m_templateFolder);
}

void TOrvikMainFrm::RenderMovieCard()
{
    if (m_preparedTemplate.isEmpty() || !m_catalogOpen || m_list->selectedRow() < 0)
        return;
    try {
        m_card->showPage(card::valuePass(m_preparedTemplate, m_cardSource));
    } catch (const std::exception &e) {
        m_card->showPage(QStringLiteral("<p>") + QString::fromUtf8(e.what()).toHtmlEscaped() +
                         QStringLiteral("</p>"));
    }
}

bool TOrvikMainFrm::startUp()
{
    ApplyDisplayOptions();
    // A settings or drop-down value file that could not be read has been
    // kept aside; the user hears of it once, before defaults replace it.
    for (const QString &problem : { m_settings.LoadProblem(), m_dropFields->LoadProblem() })
        if (!problem.isEmpty())
            MessageBox::Warning(this, problem);
    OpenCatalog(m_startCatalog, false, false);
    if (!QFileInfo(m_templatePath).isFile()) {
        const QString fallback = cardTemplateRoot(AppFolder()) + QStringLiteral("Default/Default.htm");
        if (!QFileInfo(fallback).isFile()) {
            MessageBox::Error(
                this, Tr("Filename not found!!\r\n\r\n\"%s\"").replace(QLatin1String("%s"), m_templatePath));
            return false;
        }
        m_templatePath = fallback;
    }
    LoadCardTemplate(m_templatePath);
    SelectMovie(-1);
    return true;
}

void TOrvikMainFrm::fillTemplatesMenu()
{
    if (m_templatesListed) {
        for (QAction *item : m_actions.templatesMenu->actions())
            if (item->isCheckable())
                item->setChecked(item->data().toString().compare(m_templatePath, Qt::CaseInsensitive) == 0);
        return;
    }
    m_templatesListed = true;
    // The View menu and the card's menu show the same items.
    QMenu *menu = m_actions.templatesMenu;
    auto *group = new QActionGroup(menu);
    for (const CardTemplateEntry &entry : listCardTemplates(cardTemplateRoot(AppFolder()))) {
        QAction *item = menu->addAction(menuText(entry.name));
        m_actions.cardTemplatesMenu->addAction(item);
        item->setData(entry.path);
        item->setCheckable(true);
        item->setChecked(entry.path.compare(m_templatePath, Qt::CaseInsensitive) == 0);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] {
            const QString path = item->data().toString();
            if (!QFileInfo(path).isFile())
                return;
            LoadCardTemplate(path);
            ShowCurrentMovie();
        });
    }
    menu->addSeparator();
    m_actions.cardTemplatesMenu->addSeparator();
    QAction *open = menu->addAction(Tr("Open Template Path..."));
    m_actions.cardTemplatesMenu->addAction(open);
    connect(open, &QAction::triggered, this, [] { OpenDocument(cardTemplateRoot(AppFolder())); });
}

bool TOrvikMainFrm::coverPictureClicked(const QString &source)
{
    // Only the focused movie's own picture file opens the preview; any other
    // image (stars, logos, pictures of web addresses) is left alone.
    const int row = m_catalogOpen ? m_list->selectedRow() : -1;
    const TMovieRec *rec = row >= 0 ? m_list->model()->recordAt(row) : nullptr;
    if (!picturePreview || !rec || rec->PICTURE.isEmpty())
        return false;
    const QUrl url(source);
    const QString path = url.isLocalFile() ? url.toLocalFile() : source;
    const QString picture = m_mm.PicturesFolder() + rec->PICTURE;
    if (path.compare(picture, Qt::CaseInsensitive) != 0 || !QFileInfo(picture).isFile())
        return false;
    const QString caption = rec->YEAR > 0 ? QStringLiteral("%1 (%2)").arg(rec->ORIGINAL_TITLE).arg(rec->YEAR)
                                          : rec->ORIGINAL_TITLE;
    // After the click has been handled: the preview runs modally.
    QTimer::singleShot(0, this, [this, picture, caption] {
        if (picturePreview)
            picturePreview(picture, caption);
    });
    return true;
}

void TOrvikMainFrm::copyFromCard()
{
    // As plain text: line breaks as "\n", not the cursor's paragraph marks.
    QString text = CardView::plainText(m_card->textCursor().selection());
    if (text.isEmpty() && m_list->selectedRow() >= 0)
        text = m_list->model()->recordAt(m_list->selectedRow())->ORIGINAL_TITLE;
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TOrvikMainFrm::openWebsite()
{
    const auto *rec = m_list->model()->recordAt(m_list->selectedRow());
    if (!rec || rec->WEBSITE.isEmpty())
        return;
    // The address comes from a web page: it may open a page or a document,
    // never start a program.
    const QUrl url = QUrl::fromUserInput(rec->WEBSITE);
    if (classifyLink(url, m_templateFolder) != LinkAction::Refused)
        OpenDocument(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

} // namespace mainwindow

#include "mainwindow/ui/AboutBox.h"

void mainwindow::TOrvikMainFrm::showAbout()
{
    AboutBox box(this);
    RunDialog(box);
}
