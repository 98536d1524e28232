/*
 * Builds the template editor widget: a Scintilla text area with HTML highlighting, a toolbar, and
 * a status label that shows the current file's path. Open, New and every recent-file entry call
 * mayClose first, which can save through save or saveAs before the text is replaced. A successful
 * open or writeTo sets m_fileName, the status text and the recent list, then emits
 * fileNameChanged. The recent list is kept newest first, capped at kRecentMax, and the Open menu
 * is rebuilt from it each time that menu is about to show. The Save button follows the editor's
 * modified flag, which setText and a successful write both clear.
 */
#include "exchange/ui/TemplateEditor.h"

#include "catalog/FieldCatalogue.h"
#include "exchange/ExportRun.h"
#include "exchange/HtmlExport.h"
#include "exchange/ui/FileFilter.h"
#include "scripts/editor/ui/Qsci.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace exchange::ui {

namespace {

// Cap on the recent-file list, applied by both setRecentFiles and touchRecent.
constexpr int kRecentMax = 10;

QString htmlFilter()
{
    // Shared by Open and Save As, so both dialogs offer the same HTML and All Files choices.
    return QtFileFilter(Tr("HTML Files (*.html, *.htm)|*.html;*.htm|All Files (*.*)|*.*"));
}

} // namespace

TemplateEditor::TemplateEditor(QWidget *parent)
    : QWidget(parent)
    , m_editor(new QsciScintilla(this))
    , m_status(new QLabel(this))
{
    // Parented to the editor, so Qt deletes the lexer along with it.
    auto *lexer = new QsciLexerHTML(m_editor);
    m_editor->setLexer(lexer);
    m_editor->setUtf8(true);
    m_editor->setMarginLineNumbers(0, true);
    // The line-number margin is made wide enough to fit the text "00000", that is five digits.
    m_editor->setMarginWidth(0, QStringLiteral("00000"));
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, &TemplateEditor::showContextMenu);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(Tr("New"), this, &TemplateEditor::newTemplate);
    auto *openButton = new QToolButton(bar);
    openButton->setText(Tr("Open"));
    // In MenuButtonPopup mode a click on the button itself emits clicked and runs the file dialog,
    // while the arrow shows the recent-file menu.
    openButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_recentMenu = new QMenu(openButton);
    openButton->setMenu(m_recentMenu);
    // The menu is rebuilt on every show, so it includes paths added by touchRecent since it was
    // last opened.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &TemplateEditor::fillRecentMenu);
    // mayClose runs first, so changed text can be saved before it is replaced; cancelling that
    // prompt stops the Open.
    connect(openButton, &QToolButton::clicked, this, [this] {
        if (!mayClose())
            return;
        const QString path = FileDialog::OpenFileName(this, Tr("Open"), templateFolder, htmlFilter());
        if (!path.isEmpty())
            open(path);
    });
    bar->addWidget(openButton);
    m_save = new QToolButton(bar);
    m_save->setText(Tr("Save"));
    // Starts disabled; the connection to modificationChanged below then turns it on and off with
    // the editor's modified flag.
    m_save->setEnabled(false);
    connect(m_save, &QToolButton::clicked, this, &TemplateEditor::save);
    bar->addWidget(m_save);
    bar->addAction(Tr("Save As.."), this, &TemplateEditor::saveAs);
    auto *tags = new QToolButton(bar);
    tags->setText(Tr("Insert Special Tag"));
    tags->setPopupMode(QToolButton::InstantPopup);
    auto *tagMenu = new QMenu(tags);
    fillTagMenu(tagMenu);
    tags->setMenu(tagMenu);
    bar->addWidget(tags);
    // Does nothing until the template has a file name, and it uses the file on disk, so edits not
    // yet saved are not included.
    bar->addAction(Tr("Execute"), this, [this] {
        if (!m_fileName.isEmpty())
            OpenDocumentIn(m_fileName, QFileInfo(m_fileName).absolutePath());
    });
    connect(m_editor, &QsciScintilla::modificationChanged, m_save, &QToolButton::setEnabled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    // A stretch factor of 1 gives the editor all the spare height between the toolbar and the
    // status label.
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_status);
}

QString TemplateEditor::text() const
{
    return m_editor->text();
}

void TemplateEditor::setText(const QString &text)
{
    m_editor->setText(text);
    // Loaded text does not count as a change, so Save stays disabled and mayClose does not ask.
    m_editor->setModified(false);
}

bool TemplateEditor::isModified() const
{
    return m_editor->isModified();
}

void TemplateEditor::setRecentFiles(const QStringList &files)
{
    // Only the first kRecentMax entries are kept; for example, 12 stored paths become the first
    // 10.
    m_recent = files.mid(0, kRecentMax);
}

void TemplateEditor::touchRecent(const QString &path)
{
    // The path is removed and then prepended, so it moves to the front instead of appearing twice:
    // [a, b, c] touched with b becomes [b, a, c].
    m_recent.removeAll(path);
    m_recent.prepend(path);
    m_recent = m_recent.mid(0, kRecentMax);
}

void TemplateEditor::fillRecentMenu()
{
    m_recentMenu->clear();
    // A disabled placeholder is shown so the drop-down is never empty.
    if (m_recent.isEmpty()) {
        m_recentMenu->addAction(Tr("No recent file"))->setEnabled(false);
        return;
    }
    for (const QString &path : m_recent)
        m_recentMenu->addAction(QDir::toNativeSeparators(path), this, [this, path] {
            if (mayClose())
                open(path);
        });
}

void TemplateEditor::fillTagMenu(QMenu *menu)
{
    // Helper that adds an action to a menu; triggering the action inserts the given text at the
    // cursor.
    const auto tag = [this](QMenu *into, const QString &caption, const QString &text) {
        into->addAction(caption, this, [this, text] { insertTag(text); });
    };
    QMenu *general = menu->addMenu(Tr("General"));
    tag(general, Tr("Current Date"), QStringLiteral("$CURRENT_DATE"));
    tag(general, Tr("Current Time"), QStringLiteral("$CURRENT_TIME"));
    QMenu *cat = menu->addMenu(Tr("Catalog"));
    tag(cat, Tr("CD Count"), QStringLiteral("$CD_COUNT"));
    tag(cat, Tr("Record Count"), QStringLiteral("$RECORD_COUNT"));
    tag(cat, Tr("Record Number"), QStringLiteral("$RECORD_NUMBER"));
    // The list markers the exporter repeats (see HtmlExport.h).
    tag(cat, Tr("Begin List"), QStringLiteral("$$ITEM_BEGIN"));
    tag(cat, Tr("End List"), QStringLiteral("$$ITEM_END"));
    QMenu *movie = menu->addMenu(Tr("Movie"));
    QMenu *main = movie->addMenu(Tr("Main"));
    // The Main submenu lists field ids 1 through 44 and the Disc submenu lists 47 through 60, so
    // ids 45 and 46 appear in neither.
    for (int id = 1; id <= 44; ++id)
        tag(main, catalog::FieldCaption(id), catalog::FieldPlaceholder(id));
    QMenu *disc = movie->addMenu(Tr("Disc"));
    for (int id = 47; id <= 60; ++id)
        tag(disc, catalog::FieldCaption(id), catalog::FieldPlaceholder(id));
}

void TemplateEditor::insertTag(const QString &tag)
{
    // When text is selected, the tag replaces the selection and the cursor is left where Scintilla
    // puts it.
    if (m_editor->hasSelectedText()) {
        m_editor->replaceSelectedText(tag);
        return;
    }
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    m_editor->insertAt(tag, line, index);
    // The cursor moves past the inserted tag by its UTF-8 byte count; for example, $CD_COUNT moves
    // it 9 positions.
    m_editor->setCursorPosition(line, index + int(tag.toUtf8().size()));
}

void TemplateEditor::showContextMenu(const QPoint &at)
{
    // A menu on the stack; exec blocks until an item is chosen or the menu is dismissed.
    QMenu menu(this);
    const bool selected = m_editor->hasSelectedText();
    menu.addAction(Tr("Undo"), m_editor, &QsciScintilla::undo)->setEnabled(m_editor->isUndoAvailable());
    menu.addSeparator();
    menu.addAction(Tr("Cut"), m_editor, &QsciScintilla::cut)->setEnabled(selected);
    menu.addAction(Tr("Copy"), m_editor, &QsciScintilla::copy)->setEnabled(selected);
    // Paste is enabled only when the clipboard holds text.
    menu.addAction(Tr("Paste"), m_editor, &QsciScintilla::paste)
        ->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu.addAction(Tr("Delete"), m_editor, &QsciScintilla::removeSelectedText)->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(Tr("Select All"), m_editor, [this] { m_editor->selectAll(); });
    menu.exec(m_editor->mapToGlobal(at));
}

bool TemplateEditor::open(const QString &path)
{
    try {
        // If LoadExportTemplate throws EExportError, the old text, file name, folders and recent
        // list all stay unchanged.
        setText(LoadExportTemplate(path));
    } catch (const EExportError &e) {
        // The warning is shown only while the widget is visible; an open before it is shown fails
        // quietly but still returns false.
        if (isVisible())
            MessageBox::Warning(this, e.message());
        return false;
    }
    m_fileName = path;
    m_status->setText(QDir::toNativeSeparators(path));
    // Both the Open folder and the Save As folder follow the opened file.
    templateFolder = saveFolder = QFileInfo(path).absolutePath();
    touchRecent(path);
    Q_EMIT fileNameChanged(path);
    return true;
}

bool TemplateEditor::writeTo(const QString &path)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so if opening, writing or committing fails,
    // the old file stays and the error text is shown.
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0 || !file.commit()) {
        MessageBox::Error(
            this,
            Tr("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    // Clearing the flag emits modificationChanged, which disables Save.
    m_editor->setModified(false);
    m_fileName = path;
    m_status->setText(QDir::toNativeSeparators(path));
    touchRecent(path);
    Q_EMIT fileNameChanged(path);
    return true;
}

bool TemplateEditor::save()
{
    // A template with no file name yet goes through Save As to get one.
    return m_fileName.isEmpty() ? saveAs() : writeTo(m_fileName);
}

bool TemplateEditor::saveAs()
{
    QString path = FileDialog::SaveFileName(this, Tr("Save As.."), saveFolder, htmlFilter());
    if (path.isEmpty())
        return false;
    // A name with no suffix gets ".html" added: "list" becomes "list.html", while "list.htm" is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".html");
    if (!writeTo(path))
        return false;
    // Only a successful write moves saveFolder; templateFolder is left as it was.
    saveFolder = QFileInfo(path).absolutePath();
    return true;
}

void TemplateEditor::newTemplate()
{
    if (!mayClose())
        return;
    // setText also clears the modified flag, so the new blank template counts as unchanged.
    setText(QString());
    m_fileName.clear();
    m_status->clear();
    Q_EMIT fileNameChanged(QString());
}

bool TemplateEditor::mayClose()
{
    if (!isModified())
        return true;
    const auto answer = MessageBox::Show(this, QMessageBox::Question,
                                         Tr("The file has been modified. Do you want to save it now ?"),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Cancel keeps the text and returns false; No drops it; Yes returns the result of save, which
    // is false if the Save As dialog is cancelled or the write fails.
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || save();
}

} // namespace exchange::ui
