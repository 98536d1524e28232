#pragma once

#include "catalog/SearchQuery.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TOrvikMcSettings;

// The search window "Search": the criteria of a movie search on three pages;
// "Search" runs them (the list shows the movies found), "Clear" empties them
// and shows every movie. Its "User Filter" group keeps the search as a named
// filter (or a group) of the filter tree.
class TSearchf : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Find, FilterAdd, FilterEdit };

    TSearchf(QWidget *owner, TOrvikMcSettings &settings, Mode mode);
    ~TSearchf() override;

    catalog::SearchCriteria criteria() const;
    void setCriteria(const catalog::SearchCriteria &criteria);
    // Mode FilterEdit: the node's name and kind.
    void setFilterNode(const QString &name, bool group);

    // Runs a search: true when it ran (the list shows its result), false
    // after an error (the caller has said why).
    std::function<bool(const catalog::SearchQuery &query)> runSearch;
    // Stores the filter: its name, state (1 a filter, -1 a group) and the
    // stored query (empty for a group).
    std::function<void(const QString &name, int state, const catalog::TFilter &filter)> saveFilter;

    bool search();
    void clear();
    void filterButton();
    void showFilterGroup(bool shown);

    QTabWidget *pages = nullptr;
    QLineEdit *eName = nullptr;
    QComboBox *cbState = nullptr;
    QPushButton *bFilter = nullptr, *bSearch = nullptr, *bClear = nullptr;
    QToolButton *bTitleMode = nullptr;
    QLineEdit *field(const char *caption) const; // a text criterion by its caption

protected:
    void done(int result) override;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
    TOrvikMcSettings &m_settings;
    Mode m_mode;
};
