#pragma once

#include "editor/MovieFields.h"
#include "editor/ui/MovieFieldTab.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class TCastTab;
class TDiscTab;
class TPictureArea;
class QMenu;
class TThumbTab;
class TLinksTab;
class TOrvikMcSettings;
class TPlotPanel;
class TRatingDisplay;
class TSoundtrackTab;

namespace catalog {
class TMovie;
}
namespace editor {
class TDropDownLists;
}
namespace media {
class PictureFileWrites;
}

// The captions of the user fields (Options/Users): the five seen marks with
// whether each is offered, and the two lookup and two text fields.
struct TMovieUserCaptions
{
    QStringList Seen; // five names
    QList<bool> SeenEnabled; // five marks
    QString Lookup1, Lookup2, Text1, Text2;
};

// The movie editor window: eight tabs over one movie, OK and Cancel. It is
// built once and kept; each showing loads every control from the movie.
// OK writes the controls back into the movie and hands it to the save
// handler (the caller stores it in the catalog); Cancel changes nothing.
class TMovieInfoFrm : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    // Stores the movie the editor wrote; an exception's message is shown
    // and the window still closes as after OK.
    using SaveHandler = std::function<void(catalog::TMovie &)>;

    // `lists` feeds the drop-down boxes (may be null).
    explicit TMovieInfoFrm(editor::TDropDownLists *lists, QWidget *parent = nullptr);
    ~TMovieInfoFrm() override;

    void SetSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    // The open catalog's picture and screenshot folders and the number new
    // picture files are named with (the catalog's next movie number; the
    // movie's own when none is given). Without folders the pictures are
    // shown and edited but OK writes no picture files and leaves PICTURE and
    // the screenshots as they were.
    void SetPictureFolders(const QString &pictures, const QString &thumbnails,
                           std::function<qint64()> nextNumber = {});
    // Whether the screenshots changed in this showing (their rows are then
    // rewritten: MovieSaveParts::Thumbs).
    bool ThumbnailsChanged() const;
    bool PictureChanged() const;

    // The program settings: the numbering (Options/General), the window's
    // placement and last Format and Media (Forms/MovieInfof) and the site
    // of the cast search. The placement is applied at once. May be null.
    void SetSettings(TOrvikMcSettings *settings);
    // The media icon set of the Format and Media boxes and their list page.
    void SetMediaIcons(TMediaIconSet icons);
    // Called after the Format or Media list was edited and stored (the main
    // window refreshes its media icon data).
    void SetMediaListsChanged(std::function<void()> changed) { m_mediaListsChanged = std::move(changed); }
    // The options dialog on a page; while none is set the settings button
    // stays disabled.
    enum class OptionsPage { General, Picture, Personel };
    void SetOptionsHandler(std::function<void(OptionsPage)> handler);
    // The disc-adding run: takes the video files of the dropped files.
    using DiscFilesHook = std::function<void(const QStringList &videos)>;
    void SetDiscFilesHook(DiscFilesHook hook) { m_discFiles = std::move(hook); }

    // Files for new discs (the process-wide dropped files): taken at the
    // first activation after a showing, then emptied.
    void SetDroppedFiles(const QStringList &files) { m_dropped = files; }
    const QStringList &DroppedFiles() const { return m_dropped; }
    // Files dropped on the window: more than 150 are refused with a warning;
    // otherwise they replace the dropped files and their video files go to
    // the disc-adding run.
    void DropFiles(const QStringList &paths);
    // Applied at every showing and after the options dialog.
    void ApplyUserCaptions(const TMovieUserCaptions &captions);

    // Loads every control from `movie` and clears the changed marks; OK
    // writes back into the same movie, which must outlive the showing.
    void Load(catalog::TMovie &movie, Mode mode);
    // The controls' values of the edited fields (multi-value columns only
    // when their list changed, otherwise as loaded).
    editor::TFieldValues Values() const;
    // Writes the controls into a movie; the ids it refused (a rating that
    // is no number) are given back.
    QList<int> Store(catalog::TMovie &movie) const;

    // The search menu: `fill` puts the information scripts into the menu each
    // time it opens; without it the button is disabled.
    void SetSearchMenu(std::function<void(QMenu *menu)> fill);
    // Enter in the title box: runs the search menu's first script.
    void RunFirstScript();
    // Puts the movie's values of these field ids into their controls (what
    // a script's results window merged).
    void ApplyFields(const catalog::TMovie &movie, const QList<int> &ids);

    // The OK button: Store, the save handler, accept.
    void Ok();
    // A click on the caption of the media label: holds the numbering (a new
    // movie gets the label without advancing the number) or releases it.
    // While held the caption is red and the media label box disabled.
    void ToggleHold();
    // The media label's button: the numbering settings.
    void EditNumbering();
    // The website box's button: opens the address in the browser.
    void OpenWebsite();
    // The settings button: the options dialog on the page of the active tab.
    void OpenOptions();

    QTabWidget *Tabs() const { return m_tabs; }
    QWidget *Control(int id) const;
    TCastTab *CastTab() const { return m_cast; }
    TSoundtrackTab *SoundtrackTab() const { return m_soundtracks; }
    TLinksTab *LinksTab() const { return m_links; }
    TRatingDisplay *RatingDisplay() const { return m_rating; }
    TPlotPanel *PlotPanel() const { return m_plot; }
    TDiscTab *DiscTab() const { return m_discTab; }
    TPictureArea *PictureArea() const { return m_pictureArea; }
    TThumbTab *ThumbTab() const { return m_thumbTab; }
    // A click on the picture: the preview, with the editor's own picture
    // when it changed in this showing.
    void OpenPicturePreview();
    // The thumbnails' double-click: the image viewer on every screenshot.
    void OpenImageViewer(int current);
    // "%s (%s)" of the title and the year, or the title alone.
    QString PictureCaption() const;
    TMovieFieldTab *FieldTab(editor::MovieTab tab) const;
    QPushButton *Btn_MovieSetting = nullptr;
    QPushButton *btn_OK = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QLabel *lb_LastModified = nullptr;

    // Close (OK or Cancel): Format and Media and the placement are kept.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void ShowHold();
    void BuildExtras();
    void LoadTitle(const QString &title);
    void RefreshTitle();
    // Step 3 of a showing in add mode: Format and Media as last used.
    void ApplyLastMedia();
    void RestorePlacement();
    void StoreOnClose();
    // Brings the field into sight on its tab and puts the focus there.
    void ShowField(int id);
    // Hands the video files of the dropped files to the disc-adding run and
    // empties the list.
    void TakeDroppedFiles();
    // After a media read: the title suggestions and the release group of
    // the file's path.
    void ApplyMediaNames(const QString &path);
    void BuildPictures();
    // Step of OK before the rows are stored: the cover and new screenshot
    // files are written and the movie made to name them. False (after a
    // message naming the file) when a file could not be written.
    bool WritePictures(media::PictureFileWrites &writes);

    QTabWidget *m_tabs;
    QList<TMovieFieldTab *> m_fieldTabs;
    TCastTab *m_cast;
    TSoundtrackTab *m_soundtracks;
    TLinksTab *m_links;
    TDiscTab *m_discTab = nullptr;
    TPictureArea *m_pictureArea = nullptr;
    TThumbTab *m_thumbTab = nullptr;
    QString m_picturesFolder, m_thumbnailsFolder;
    std::function<qint64()> m_nextNumber;
    catalog::TMovie *m_movie = nullptr;
    Mode m_mode = Mode::Edit;
    editor::TFieldValues m_loaded;
    SaveHandler m_save;
    QLabel *m_labelCaption = nullptr;
    QWidget *m_titleEdit = nullptr;
    QWidget *m_titleBox = nullptr;
    int m_languageListener = -1;
    TRatingDisplay *m_rating = nullptr;
    TPlotPanel *m_plot = nullptr;
    TOrvikMcSettings *m_settings = nullptr;
    std::function<void()> m_mediaListsChanged;
    std::function<void(OptionsPage)> m_options;
    std::function<void(QMenu *)> m_searchMenu;
    class QToolButton *btn_Search = nullptr;
    DiscFilesHook m_discFiles;
    QStringList m_dropped;
    bool m_firstActivation = false;
};
