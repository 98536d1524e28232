// The tool and update-notice pages of the entry dialog.
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "settings/Associations.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds page 1 and stores each control in the dialog's members so the caller can fill and read
// them: a title field, an editable program combo with a browse button, a parameters field with a
// Macros button, and a macro list with an Insert button that starts hidden and is shown or hidden
// by the Macros button.
QWidget *TCustomWin::BuildTool()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    eTitle = new QLineEdit(page);
    eTitle->setObjectName(QStringLiteral("eTitle"));
    form->addRow(Tr("Title"), eTitle);
    auto *programRow = new QHBoxLayout;
    eProgram = new QComboBox(page);
    eProgram->setObjectName(QStringLiteral("eProgram"));
    eProgram->setEditable(true);
    // "Explorer.exe" opens folders; the desktop's browser and xdg-open open
    // addresses and files.
    QStringList programs { QStringLiteral("Explorer.exe") };
    // The browser is the program part of the command associated with ".html". When none is found
    // the empty result is skipped, so the list offers only Explorer.exe and xdg-open.
    const QString browser = ToolDesktop::programOf(AssociatedCommand(QStringLiteral(".html")), QString());
    if (!browser.isEmpty())
        programs << browser;
    programs << QStringLiteral("xdg-open");
    // The associated browser can be one of the fixed names; removeDuplicates keeps the first
    // occurrence, so no entry appears twice.
    programs.removeDuplicates();
    eProgram->addItems(programs);
    // Index -1 leaves the edit text empty, so the caller's setEditText decides what shows rather
    // than the first offered program.
    eProgram->setCurrentIndex(-1);
    bBrowseProgram = new QToolButton(page);
    bBrowseProgram->setText(QStringLiteral("..."));
    programRow->addWidget(eProgram, 1);
    programRow->addWidget(bBrowseProgram);
    form->addRow(Tr("Program"), programRow);
    auto *parametersRow = new QHBoxLayout;
    eParameters = new QLineEdit(page);
    eParameters->setObjectName(QStringLiteral("eParameters"));
    bMacros = new QPushButton(Tr("Macros"), page);
    // Without auto-default, a focused Macros or Insert button does not take Enter away from the
    // dialog's default button.
    bMacros->setAutoDefault(false);
    parametersRow->addWidget(eParameters, 1);
    parametersRow->addWidget(bMacros);
    form->addRow(Tr("Parameters"), parametersRow);
    lbxMacros = new QListWidget(page);
    lbxMacros->setObjectName(QStringLiteral("lbxMacros"));
    bInsertMacro = new QPushButton(Tr("Insert"), page);
    bInsertMacro->setAutoDefault(false);
    auto *macroBox = new QWidget(page);
    auto *macroLayout = new QVBoxLayout(macroBox);
    macroLayout->setContentsMargins(0, 0, 0, 0);
    macroLayout->addWidget(new QLabel(Tr("Macros"), macroBox));
    macroLayout->addWidget(lbxMacros);
    macroLayout->addWidget(bInsertMacro, 0, Qt::AlignRight);
    form->addRow(macroBox);
    macroBox->hide();
    // Fills the list with the non-player macros; EditToolProperties calls SetPlayerMacros again
    // with the real tool kind after construction.
    SetPlayerMacros(false);

    // Appends the current macro to the end of the parameters text, not at the cursor. With no
    // current item it does nothing.
    const auto insert = [this] {
        if (QListWidgetItem *item = lbxMacros->currentItem())
            eParameters->setText(eParameters->text() + item->text());
    };
    connect(bMacros, &QPushButton::clicked, macroBox,
            [macroBox] { macroBox->setVisible(!macroBox->isVisible()); });
    connect(lbxMacros, &QListWidget::currentRowChanged, this,
            [this](int row) { bInsertMacro->setEnabled(row >= 0); });
    connect(bInsertMacro, &QPushButton::clicked, this, insert);
    connect(lbxMacros, &QListWidget::itemDoubleClicked, this, insert);
    connect(bBrowseProgram, &QToolButton::clicked, this, [this] {
        const QString file = FileDialog::OpenFileName(this, Tr("Program"), ProgramFolder,
                                                      Tr("All Files (*.*)") + QStringLiteral(" (*)"));
        if (file.isEmpty())
            return;
        const QFileInfo info(file);
        // The folder is kept even when the file is refused below, so the next browse starts there.
        ProgramFolder = info.absolutePath();
        // Every file is offered; only a program can be taken.
        if (info.exists() && !(info.isFile() && info.isExecutable())) {
            MessageBox::Warning(this, Tr("\"%1\" is not a program.").arg(info.fileName()));
            return;
        }
        eProgram->setEditText(file);
    });
    m_focus = eTitle;
    page->setMinimumWidth(440);
    return page;
}

// Does nothing on pages other than 1, because lbxMacros stays null when the tool page was not
// built.
void TCustomWin::SetPlayerMacros(bool player)
{
    if (!lbxMacros)
        return;
    lbxMacros->clear();
    lbxMacros->addItems(editor::ToolMacros(player));
    bInsertMacro->setEnabled(false);
}

// Page 10 places an icon label and the notice text side by side, with the text taking the spare
// width. imgCheckVersion is left empty here.
QWidget *TCustomWin::BuildCheckVersion()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    imgCheckVersion = new QLabel(page);
    lbCheckVersion = new QLabel(Tr(editor::kCheckVersionText), page);
    layout->addWidget(imgCheckVersion);
    layout->addWidget(lbCheckVersion, 1);
    return page;
}

// Runs the dialog through RunEntryDialog. Only on OK are title, program and parameters copied back
// into the tool.
bool EditToolProperties(QWidget *owner, TTool &tool, ToolKind kind, QString &programFolder)
{
    TCustomWin dialog(owner, int(editor::EntryPage::ToolOptions), Tr("Tool Properties"));
    dialog.SetPlayerMacros(kind == ToolKind::Player);
    dialog.eTitle->setText(tool.Title);
    dialog.eProgram->setEditText(tool.Path);
    dialog.eParameters->setText(tool.Parameters);
    dialog.ProgramFolder = programFolder;
    const bool ok = RunEntryDialog(dialog);
    // Copied back whatever the result, so a folder browsed before Cancel is still remembered.
    programFolder = dialog.ProgramFolder;
    if (!ok)
        return false;
    tool.Title = dialog.eTitle->text();
    // The combo's current text is whatever was typed or picked; trimming drops spaces around the
    // path.
    tool.Path = dialog.eProgram->currentText().trimmed();
    tool.Parameters = dialog.eParameters->text();
    return true;
}

ToolPropertiesEditor ToolPropertiesEditorFor(TSettingsFolders *folders)
{
    // The lambda captures the folders pointer, which must outlive the returned editor. Each call
    // reads ToolOptionDir afresh.
    return [folders](QWidget *owner, TTool &tool, ToolKind kind) {
        QString folder = folders ? folders->Path(FolderId::ToolOptionDir) : QString();
        const bool ok = EditToolProperties(owner, tool, kind, folder);
        // An empty folder is not written back, so a missing stored folder stays missing when
        // nothing was browsed.
        if (folders && !folder.isEmpty())
            folders->SetPath(FolderId::ToolOptionDir, folder);
        return ok;
    };
}
