// The "Disc && Avi" tab: the episode commands and the Player menu.
#include "catalog/Movie.h"
#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/DiscTab.h"
#include "editor/ui/EntryDialogRunner.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/ToolIcons.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/ToolOptionsWin.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace catalog;

// The episode is added to the shown disc only after the dialog closes with OK. Its row starts with
// an empty first column, and Renumber runs once the row is in the list.
void TDiscTab::AddEpisode()
{
    TDisc *d = Shown();
    if (!d)
        return;
    TCustomWin dialog(this, int(editor::EntryPage::Episode), Tr("Add Episode"));
    if (!RunEntryDialog(dialog))
        return;
    TEpisode *e = d->AddEpisode();
    e->TITLE = dialog.eEpisodeTitle->text();
    e->PLOT = dialog.eEpisodePlot->toPlainText();
    auto *item = new QTreeWidgetItem(ListView3, { QString(), e->TITLE, e->PLOT });
    Renumber();
    ListView3->setCurrentItem(item);
    MarkChanged();
}

void TDiscTab::EditEpisode()
{
    TDisc *d = Shown();
    QTreeWidgetItem *item = ListView3->currentItem();
    if (!d || !item)
        return;
    // The row's position in the list is used as the episode's index on the disc, so the list rows
    // must stay in the disc's episode order. MoveEpisode keeps the two in step.
    TEpisode *e = d->Episode(ListView3->indexOfTopLevelItem(item));
    TCustomWin dialog(this, int(editor::EntryPage::Episode), Tr("Edit Episode"));
    dialog.eEpisodeTitle->setText(e->TITLE);
    dialog.eEpisodePlot->setPlainText(e->PLOT);
    if (!RunEntryDialog(dialog))
        return;
    e->TITLE = dialog.eEpisodeTitle->text();
    e->PLOT = dialog.eEpisodePlot->toPlainText();
    item->setText(1, e->TITLE);
    item->setText(2, e->PLOT);
    MarkChanged();
}

void TDiscTab::DeleteEpisode()
{
    TDisc *d = Shown();
    QTreeWidgetItem *item = ListView3->currentItem();
    if (!d || !item || !MessageBox::ConfirmDelete(this))
        return;
    d->RemoveEpisode(ListView3->indexOfTopLevelItem(item));
    MarkChanged();
    // Rather than taking out one row, the whole disc is shown again, which rebuilds the list from
    // the disc's remaining episodes.
    ShowDisc(Disc_TabSet->currentIndex());
}

void TDiscTab::MoveEpisode(int delta)
{
    TDisc *d = Shown();
    QTreeWidgetItem *item = ListView3->currentItem();
    if (!d || !item)
        return;
    const int row = ListView3->indexOfTopLevelItem(item);
    const int to = row + delta;
    // Example: with 3 episodes, moving row 2 down gives to = 3, which is out of range, so nothing
    // moves and nothing is marked changed.
    if (to < 0 || to >= d->EpisodeCount())
        return;
    // The disc's episodes and the tree rows are swapped the same way. The same item object is
    // taken out and put back, so it can be made current again.
    std::swap(d->Episodes[size_t(row)], d->Episodes[size_t(to)]);
    ListView3->takeTopLevelItem(row);
    ListView3->insertTopLevelItem(to, item);
    Renumber();
    ListView3->setCurrentItem(item);
    MarkChanged();
}

void TDiscTab::SetSettings(TOrvikMcSettings *settings)
{
    m_settings = settings;
    // The list is emptied before loading, so with null settings the menu keeps only its fixed
    // entries.
    m_players.clear();
    if (settings) {
        try {
            LoadToolList(ToolKind::Player, m_players,
                         settings->Forms().MovieInfo->PlayerToolOptions->Element(),
                         ToolDesktop::fromSystem());
        } catch (...) {
            // A broken list leaves the menu with what was read.
        }
    }
    BuildPlayerMenu();
}

void TDiscTab::StoreTools()
{
    if (!m_settings)
        return;
    TSettingsCustom &element = *m_settings->Forms().MovieInfo->PlayerToolOptions;
    element.Reset();
    SaveToolList(m_players, element.Element());
}

void TDiscTab::BuildPlayerMenu()
{
    PlayerMenu->clear();
    for (qsizetype i = 0; i < m_players.size(); ++i) {
        // Each action captures its index into m_players, so the menu must be rebuilt whenever that
        // list changes. SetSettings and ConfigurePlayers both do this.
        QAction *a = PlayerMenu->addAction(m_players.at(i).Title, this, [this, i] { RunPlayer(int(i)); });
        const QIcon icon = ToolProgramIcon(m_players.at(i).Path, false);
        if (!icon.isNull())
            a->setIcon(icon);
    }
    PlayerMenu->addSeparator();
    PlayerMenu->addAction(actOpenDirectory);
    PlayerMenu->addSeparator();
    PlayerMenu->addAction(actConfigurePlayers);
}

void TDiscTab::RunPlayer(int index)
{
    const TDisc *d = Shown();
    // An index outside the list, or a tool whose path is blank or only spaces, does nothing and
    // shows no message.
    if (!d || index < 0 || index >= m_players.size() || m_players.at(index).Path.trimmed().isEmpty())
        return;
    const ToolStart result = RunPlayerTool(m_players.at(index), d->VIDEO_FULLPATH);
    // A warning appears only when the tool did not start and a message came back.
    if (!result.started && !result.message.isEmpty())
        MessageBox::Warning(this, result.message);
}

void TDiscTab::OpenVideoDirectory()
{
    const TDisc *d = Shown();
    if (!d || d->VIDEO_FULLPATH.isEmpty())
        return;
    const QString folder = QFileInfo(d->VIDEO_FULLPATH).absolutePath();
    // Only an existing folder is opened; if the video's folder is gone, nothing happens.
    if (QFileInfo(folder).isDir())
        OpenDocument(folder);
}

void TDiscTab::ConfigurePlayers()
{
    TToolOptionsf::Run(this, m_players, ToolKind::Player,
                       ToolPropertiesEditorFor(m_settings ? &m_settings->Folders() : nullptr));
    // The menu is rebuilt after the tool editor closes, whatever its result.
    BuildPlayerMenu();
}
