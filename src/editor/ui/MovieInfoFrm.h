#pragma once

#include "editor/MovieFields.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class TCastTab;
class TLinksTab;
class TMovieFieldTab;
class TSoundtrackTab;

namespace catalog {
class TMovie;
}
namespace editor {
class TDropDownLists;
}

// The captions of the user fields (Options/Users): the five seen marks with
// whether each is offered, and the two lookup and two text fields.
struct TMovieUserCaptions
{
    QStringList Seen;          // five names
    QList<bool> SeenEnabled;   // five marks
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

    void SetSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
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

    // The OK button: Store, the save handler, accept.
    void Ok();
    // A click on the caption of the media label: holds the numbering (a new
    // movie gets the label without advancing the number) or releases it.
    // While held the caption is red and the media label box disabled.
    void ToggleHold();

    QTabWidget *Tabs() const { return m_tabs; }
    QWidget *Control(int id) const;
    TCastTab *CastTab() const { return m_cast; }
    TSoundtrackTab *SoundtrackTab() const { return m_soundtracks; }
    TLinksTab *LinksTab() const { return m_links; }
    QPushButton *btn_OK = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QLabel *lb_LastModified = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *Placeholder(const char *text);
    void ShowHold();

    QTabWidget *m_tabs;
    QList<TMovieFieldTab *> m_fieldTabs;
    TCastTab *m_cast;
    TSoundtrackTab *m_soundtracks;
    TLinksTab *m_links;
    catalog::TMovie *m_movie = nullptr;
    Mode m_mode = Mode::Edit;
    editor::TFieldValues m_loaded;
    SaveHandler m_save;
    QLabel *m_labelCaption = nullptr;
    QWidget *m_titleEdit = nullptr;
};
