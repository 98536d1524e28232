#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomWin;

// The background of the even rows (counted from 0) of the list tabs.
inline const QColor kEvenRowColor { 0xF0, 0xF0, 0xF0 };

// A list tab of the movie editor (cast, soundtracks, links): rows of one or
// two texts with Add, Edit, Delete, Up and Down. The rows are read from and
// written to their column's text format by the subclasses.
class TMovieListTab : public QWidget
{
    Q_OBJECT
public:
    QTreeWidget *List() const { return m_list; }
    QPushButton *bAdd = nullptr;
    QPushButton *bEdit = nullptr;
    QPushButton *bDelete = nullptr;
    QPushButton *bUp = nullptr;
    QPushButton *bDown = nullptr;

    // The column text of all rows, and loading rows from it.
    virtual QString Text() const = 0;
    virtual void SetText(const QString &text) = 0;

    bool IsChanged() const { return m_changed; }
    // Replaces the rows as an edit does (a script's result): the list
    // counts as changed.
    void ReplaceText(const QString &text)
    {
        SetText(text);
        MarkChanged();
    }
    void ClearChanged() { m_changed = false; }

    virtual void Add() = 0;
    virtual void Edit() = 0;
    void Delete();
    void MoveUp() { Move(-1); }
    void MoveDown() { Move(1); }

Q_SIGNALS:
    void Changed();

protected:
    // `columns`: 1 or 2; `upDown`: whether the rows can be moved;
    // `confirmDelete`: whether Delete asks first.
    TMovieListTab(int columns, bool upDown, bool confirmDelete, QWidget *parent);

    void SetRows(const QList<QStringList> &rows);
    QList<QStringList> Rows() const;
    // Appends a row and selects it.
    void AppendRow(const QStringList &texts);
    QTreeWidgetItem *Selected() const;
    void AddButton(QPushButton *button);
    void MarkChanged();
    void UpdateButtons();
    // Whether "Multi" with a text of no entries may empty the list: true
    // when the list is empty already or the user agrees.
    bool ConfirmRemoveAll();

private:
    void Move(int step);

    QTreeWidget *m_list;
    QVBoxLayout *m_buttons = nullptr;
    int m_columns;
    bool m_confirmDelete;
    bool m_changed = false;
};

// Cast: actor and character, CAST format.
class TCastTab : public TMovieListTab
{
    Q_OBJECT
public:
    explicit TCastTab(QWidget *parent = nullptr);
    QString Text() const override;
    void SetText(const QString &text) override;
    void Add() override { Open(false); }
    void Edit() override { Open(true); }

    // The selected actor in the site's name search, in the browser (only
    // with a selected row).
    QPushButton *bSearch = nullptr;
    void Search();
    // The address of the site searched (the IMDb site).
    void SetSearchSite(const QString &site) { m_site = site; }

private:
    void Open(bool edit);
    QString m_site;
};

// Soundtracks: one text per row, SOUNDTRACKS format.
class TSoundtrackTab : public TMovieListTab
{
    Q_OBJECT
public:
    explicit TSoundtrackTab(QWidget *parent = nullptr)
        : TMovieListTab(1, false, true, parent)
    {
    }
    QString Text() const override;
    void SetText(const QString &text) override;
    void Add() override { Open(false); }
    void Edit() override { Open(true); }

private:
    void Open(bool edit);
};

// Links: address and description, LINKS format; deleted without asking.
class TLinksTab : public TMovieListTab
{
    Q_OBJECT
public:
    explicit TLinksTab(QWidget *parent = nullptr);
    QString Text() const override;
    void SetText(const QString &text) override;
    void Add() override { Open(false); }
    void Edit() override { Open(true); }

private:
    void Open(bool edit);
};
