#pragma once

#include "settings/ToolList.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QProgressDialog;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TOrvikMcSettings;

namespace catalog {
class TDisc;
class TMovie;
} // namespace catalog
namespace media {
class MediaReadRun;
struct MediaValues;
} // namespace media

// The "Disc && Avi" tab of the movie editor: one tab per disc of the movie,
// the technical data of the shown disc's video, and its episodes. Every
// command changes the movie's discs at once; the editor's OK stores them.
// Video files are read on a worker thread, one after another, under a
// window-modal progress box whose Cancel stops after the current file (the
// discs read so far stay).
class TDiscTab : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1020;

    explicit TDiscTab(QWidget *parent = nullptr);
    ~TDiscTab() override;

    // Folders Media (last folder of a chosen or dropped video) and the
    // player tools (Forms/MovieInfof PlayerToolOptions, the defaults when
    // never stored). May be null.
    void SetSettings(TOrvikMcSettings *settings);
    // Writes the player tools back (the editor closes).
    void StoreTools();
    TRecordList &PlayerTools() { return m_players; }
    // The "Player" menu anew from the tools.
    void BuildPlayerMenu();
    // Starts player tool i on the shown disc's video.
    void RunPlayer(int index);
    // The folder of the shown disc's video in the file manager.
    void OpenVideoDirectory();
    void ConfigurePlayers();
    // Rebuilds the strip from the movie's discs and shows the first.
    void SetMovie(catalog::TMovie *movie);
    // Shows the disc of a tab; -1 clears the display.
    void ShowDisc(int index);
    int CurrentDisc() const;

    // "Add Disc": asks whether to read a video file, optionally reads one,
    // appends the disc named "Disc n" (one more than the discs there are).
    void AddDisc();
    // "Edit Disc": renames the shown disc, optionally reads a file again.
    void EditDisc();
    void DeleteDisc();
    void DeleteAllDiscs();
    // "Multi Disc Add": every video file under a chosen folder.
    void MultiDiscAdd();
    // The disc-adding run: one disc per video file (any letter case).
    // `nativePaths` (optional) are the names' bytes (see media::FoundFile).
    void AddFiles(const QStringList &paths, const QList<QByteArray> &nativePaths = {});

    void AddEpisode();
    void EditEpisode();
    void DeleteEpisode();
    void MoveEpisode(int delta);

    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }
    bool IsReading() const;
    // Cancels a read and drops the results still to come (the editor
    // closes or shows another movie).
    void StopReading();
    media::MediaReadRun &ReadRun() { return *m_run; }
    QProgressDialog *Progress() const { return m_progress; }
    // The text of a value label by its name ("lbVCodec", ...).
    QString Value(const char *name) const;

    QTabBar *Disc_TabSet = nullptr;
    QToolButton *tbsDiscQuickDrop = nullptr;
    QToolButton *tabLeft = nullptr;
    QToolButton *tabRight = nullptr;
    QToolButton *tb_adddisc = nullptr;
    QToolButton *tb_editdisc = nullptr;
    QToolButton *tb_deletedisc = nullptr;
    QAction *actMultiDiscAdd = nullptr;
    QAction *actDeleteAll = nullptr;
    QLabel *lbVideoFullPath = nullptr;
    QLabel *lbReadNote = nullptr;
    QToolBar *ToolbarEpisode = nullptr;
    QAction *actAddEpisode = nullptr;
    QAction *actEditEpisode = nullptr;
    QAction *actDeleteEpisode = nullptr;
    QAction *actEpisodeUp = nullptr;
    QAction *actEpisodeDown = nullptr;
    QToolButton *tbsPlayers = nullptr;
    QMenu *PlayerMenu = nullptr;
    QAction *actOpenDirectory = nullptr;
    QAction *actConfigurePlayers = nullptr;
    QTreeWidget *ListView3 = nullptr;

Q_SIGNALS:
    void Changed();
    // A file's data were read into a disc: the editor proposes titles and
    // the release group from its path.
    void MediaRead(const QString &path);
    // Files for new discs arrived: the editor brings this tab to the front.
    void WantsFront();

private:
    enum class ReadKind { NewDisc, Reread, Run };
    void BuildStrip();
    void BuildValues(class QVBoxLayout *layout);
    void BuildEpisodes(class QVBoxLayout *layout);
    void UpdateActions();
    void MarkChanged();
    catalog::TDisc *Shown() const;
    void AppendTab(const QString &name);
    QString NextDiscName() const;
    QString ChooseVideo();
    void StoreMediaFolder(const QString &file);
    void StartRead(const QStringList &paths, ReadKind kind, const QString &name = {},
                   const QList<QByteArray> &nativePaths = {});
    void TakeRead(int index, const media::MediaValues &values);
    void ReadFinished();
    void Renumber();
    void ShowQuickList();

    TOrvikMcSettings *m_settings = nullptr;
    catalog::TMovie *m_movie = nullptr;
    media::MediaReadRun *m_run;
    QProgressDialog *m_progress = nullptr;
    ReadKind m_readKind = ReadKind::Run;
    QString m_readName;
    catalog::TDisc *m_readTarget = nullptr;
    int m_readAdded = 0;
    bool m_changed = false;
    bool m_showing = false;
    bool m_discardReads = false;
    QHash<QString, QLabel *> m_values;
    TRecordList m_players;
};
