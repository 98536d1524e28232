// File commands, the properties window and the searches of the script editor.
#include "scripts/ScriptList.h"
#include "scripts/download/DownloadWaiter.h"
#include "scripts/editor/ui/ScriptEditorWidget.h"
#include "scripts/editor/ui/ScriptPropertiesWin.h"
#include "scripts/editor/ui/ScriptTextEdit.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QTreeWidget>

using namespace scripts::editor;

// Starts an empty script from the template without asking about unsaved text; actNew and the
// delete commands check that first. The template becomes current under an unnamed entry from
// m_list->Add(), which has no row in the list.
void TScriptEditorWidget::NewFile()
{
    // m_loading stops the modificationChanged handler from passing this text change on to m_files.
    // It is reset right after, so later typing counts as a change again.
    m_loading = true;
    m_editor->setText(NewScriptSource());
    m_editor->setModified(false);
    m_loading = false;
    m_files.SetFileName({});
    m_files.SetModified(false);
    m_session->ClearBreakpoints();
    m_session->ClearMessages();
    setScript(m_list->Add());
    updateState();
}

// Returns false if a run is active, if the user keeps the current text, if the dialog is cancelled
// or if loading fails. With no path given, the dialog starts in the last folder used, or else in
// the scripts folder. On success the editor page is shown.
bool TScriptEditorWidget::OpenFile(const QString &given)
{
    if (m_session->Busy() || !confirmDiscard())
        return false;
    QString path = given;
    if (path.isEmpty()) {
        const QString start = m_setup.LastFolder.isEmpty() ? m_setup.ScriptsFolder : m_setup.LastFolder;
        path = FileDialog::OpenFileName(this, Tr("Open"), start, ScriptFileFilter(m_setup.Kind));
        if (path.isEmpty())
            return false;
    }
    QString body;
    if (!m_files.Load(path, body)) {
        showError(m_files.Error());
        return false;
    }
    m_setup.LastFolder = QFileInfo(path).absolutePath();
    m_loading = true;
    m_editor->setText(body);
    m_editor->setModified(false);
    m_loading = false;
    m_files.SetModified(false);
    m_session->ClearBreakpoints();
    m_session->ClearMessages();
    // An entry already listed for this path is reused, so opening a file twice does not add a
    // second row.
    scripts::TScriptInfo *info = m_list->Find(path);
    if (!info) {
        info = m_list->Add(path);
        if (info)
            addListItem(info);
    }
    // If Add(path) returns null, an unnamed entry from Add() becomes current instead, so m_script
    // is never left null after an open.
    setScript(info ? info : m_list->Add());
    ShowPage(1);
    updateState();
    return true;
}

// With no file name yet this opens the Save As dialog; otherwise it saves to the same path without
// a dialog, because the path passed on is not empty.
bool TScriptEditorWidget::SaveFile()
{
    if (m_files.FileName().isEmpty())
        return SaveFileAs();
    return SaveFileAs(m_files.FileName());
}

// A non-empty path skips the dialog. The dialog starts at the current file, or at the scripts
// folder if there is none. The header built from the entry's properties and options is written
// ahead of the editor text. Only a failed write returns false; a failed icon or list save is
// reported, but the result is still true.
bool TScriptEditorWidget::SaveFileAs(const QString &given)
{
    if (m_session->Busy())
        return false;
    QString path = given;
    if (path.isEmpty()) {
        const QString start = m_files.FileName().isEmpty() ? m_setup.ScriptsFolder : m_files.FileName();
        path = FileDialog::SaveFileName(this, Tr("SaveAs"), start, ScriptFileFilter(m_setup.Kind));
        if (path.isEmpty())
            return false;
        // Only a name typed with no suffix gets the extension. A name such as "a.b" is kept as it
        // is.
        if (QFileInfo(path).suffix().isEmpty())
            path += u'.' + ScriptExtension(m_setup.Kind);
    }
    if (!m_script)
        m_script = m_list->Add();
    // The field checkboxes are copied into m_script before the header is built. The list itself is
    // saved further down.
    saveFieldSelection(false);
    const QString header = scripts::FormatHeader(m_script->Properties, m_script->Options);
    if (!m_files.Save(path, header, m_editor->text())) {
        showError(m_files.Error());
        return false;
    }
    m_editor->setModified(false);
    m_setup.LastFolder = QFileInfo(path).absolutePath();
    // The entry belongs to the file as now written, so the next listing
    // need not read its header again.
    m_script->Date = scripts::ScriptTimeStamp(QFileInfo(path).lastModified());
    m_script->Properties.OldFormat = false;
    m_script->Save(path);
    if (m_iconChanged) {
        QString error;
        if (!SaveSiteIcon(SiteIconPath(m_setup.ScriptsFolder, m_script->FileName), m_iconBytes, error))
            showError(error);
        m_iconChanged = false;
    }
    // fillList reloads the list and replaces m_script with the reloaded entry, found again by its
    // path. A pointer to the old entry must not be used after this call.
    if (!m_list->Save())
        MessageBox::Warning(this, Tr("The script list could not be saved: %1").arg(m_list->Error()));
    fillList();
    updateState();
    return true;
}

// Works only on a named file, when no run is active and after the user confirms. The file is
// removed from disk and its catalogue section is erased. An empty script from NewFile then takes
// its place.
void TScriptEditorWidget::DeleteFile()
{
    if (m_session->Busy() || m_files.FileName().isEmpty() || !MessageBox::ConfirmDelete(this))
        return;
    const QString path = m_files.FileName();
    if (!QFile::remove(path)) {
        showError(Tr("Cannot delete file %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The catalogue section is named after the entry's file name. An unnamed entry has no section
    // to erase.
    if (m_script && !m_script->FileName.isEmpty())
        m_list->Catalogue().EraseSection(m_script->FileName);
    m_files.SetModified(false);
    m_script = nullptr;
    NewFile();
    fillList();
}

// Makes sure an entry exists, then opens the properties window on it. Only an accepted window
// keeps a changed icon and marks the file modified. The options pane and the state are refreshed
// whatever the result.
void TScriptEditorWidget::EditProperties()
{
    if (m_session->Busy())
        return;
    if (!m_script)
        setScript(m_list->Add());
    TScriptPropertiesWin window(this, *m_script, m_list->Languages());
    window.downloadIcon = [this](const QString &address) {
        // Through the script host's client (proxy, limits); web addresses only.
        const QUrl url(address.trimmed());
        // An address that IsOpenableLink rejects gives an empty result, and so does a mailto
        // address or a failed request.
        if (!IsOpenableLink(url) || url.scheme().toLower() == u"mailto")
            return QByteArray();
        DownloadWaiter waiter(m_session->Host().Client(), TDownloadThread::CatalogVariant);
        waiter.showError = [this](const QString &text) {
            MessageBox::Warning(this, text);
        };
        // The response is written into this in-memory buffer, and its bytes are handed back to the
        // window as the icon.
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        if (!waiter.Request(TDownloadThread::GetStream, url, {}, &buffer))
            return QByteArray();
        return buffer.data();
    };
    bool accepted = false;
    if (propertiesRunner) {
        ScopedDialogRunner runner([this, &window](QDialog &) { propertiesRunner(window); });
        accepted = window.Execute();
    } else {
        accepted = window.Execute();
    }
    if (accepted) {
        if (window.IconChanged()) {
            // The icon bytes wait here until SaveFileAs writes them next to the script. setScript
            // drops them when another entry becomes current.
            m_iconChanged = true;
            m_iconBytes = window.IconBytes();
        }
        // The header is part of the file: it changed.
        m_files.SetModified(true);
    }
    fillOptions();
    updateState();
}

void TScriptEditorWidget::find()
{
    // The expression at the caret takes the place of the last search text. If the caret is on no
    // expression, the last text is kept.
    m_search.Text = m_editor->ExpressionAtCaret().isEmpty() ? m_search.Text : m_editor->ExpressionAtCaret();
    TFindDialog dialog(this, m_search, false);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // Storing the accepted options in m_search lets findNext repeat this search without the
    // dialog.
    m_search = dialog.Options();
    if (!FindInEditor(*m_editor, m_search))
        MessageBox::Information(this, Tr("Search string '%1' not found").arg(m_search.Text));
}

void TScriptEditorWidget::findNext()
{
    // With no earlier search text, the Find dialog opens instead.
    if (m_search.Text.isEmpty()) {
        find();
        return;
    }
    if (!FindInEditor(*m_editor, m_search))
        MessageBox::Information(this, Tr("Search string '%1' not found").arg(m_search.Text));
}

void TScriptEditorWidget::replace()
{
    if (m_session->Busy())
        return;
    TFindDialog dialog(this, m_search, true);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    m_search = dialog.Options();
    // When Choice() is 2, true is passed to ReplaceInEditor and the count is reported. For any
    // other choice, a negative count means the text was not found.
    const int count = ReplaceInEditor(*m_editor, m_search, dialog.Choice() == 2);
    if (dialog.Choice() == 2)
        MessageBox::Information(this, Tr("%1 occurrences replaced").arg(count));
    else if (count < 0)
        MessageBox::Information(this, Tr("Search string '%1' not found").arg(m_search.Text));
}

void TScriptEditorWidget::goTo()
{
    // The dialog starts at the caret row and is limited by the editor's line count. The jump goes
    // to column 1 of the chosen line.
    TGoToDialog dialog(this, m_editor->CaretRow(), m_editor->lines());
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    ShowPage(1);
    m_editor->GoTo(dialog.spnLine->value(), 1);
}
