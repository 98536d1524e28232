#pragma once

#include "catalog/MovieSQL.h"

#include <QWidget>

class QComboBox;
class QRadioButton;

// The frame export and reports place in their windows: "Sort by" (the sort
// fields of the field catalogue, Asc or Desc) and "Movies to include" (All,
// Selected, Checked, Visible, each captioned with its count).
class TIncludemovFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TIncludemovFrame(QWidget *parent = nullptr);

    // The column name of the chosen field with " ASC" or " DESC"; empty
    // until a field or a direction was chosen.
    const QString &SortExpression() const { return m_sort; }
    int SortField() const;
    catalog::MovieChoice Choice() const;
    void SetChoice(catalog::MovieChoice choice);
    // Captions "%s (%d)" from the four counts; calling it again replaces the
    // counts instead of adding more.
    void SetCounts(const catalog::ListRowCounts &counts);
    void retranslate();

    QComboBox *cbSort = nullptr;
    QRadioButton *rbAsc = nullptr;
    QRadioButton *rbDesc = nullptr;
    QRadioButton *rbAll = nullptr;
    QRadioButton *rbSelected = nullptr;
    QRadioButton *rbChecked = nullptr;
    QRadioButton *rbVisible = nullptr;

Q_SIGNALS:
    void sortChanged(const QString &expression);
    void choiceChanged(catalog::MovieChoice choice);

private:
    void sortChosen();
    QRadioButton *button(catalog::MovieChoice choice) const;

    QString m_sort;
    catalog::ListRowCounts m_counts;
    bool m_counted = false;
    class QGroupBox *m_sortBox = nullptr, *m_includeBox = nullptr;
};
