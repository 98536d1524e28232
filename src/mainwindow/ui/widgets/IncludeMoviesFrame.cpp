/*
 * Builds a frame of two group boxes: a sort field combo with Asc and Desc radio buttons, and four
 * radio buttons that choose which movies to include. A user click on a sort control rebuilds a
 * sort expression from the chosen field's column name and direction and emits sortChanged. A click
 * on an include button emits choiceChanged with that button's MovieChoice. retranslate refills
 * every caption and the combo, keeps the chosen row, and reuses the last counts given to SetCounts
 * so that translated captions keep their numbers.
 */
#include "mainwindow/ui/widgets/IncludeMoviesFrame.h"

#include "catalog/FieldCatalogue.h"
#include "settings/Translation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using catalog::MovieChoice;

namespace {

// Pairs each include choice with its untranslated caption. SetCounts pairs this array's order
// (All, Selected, Checked, Visible) with the total, selected, checked and visible counts, so the
// two orders must change together.
struct ChoiceText
{
    MovieChoice choice;
    const char *text;
};
const ChoiceText choiceTexts[] = { { MovieChoice::All, TrNoop("All") },
                                   { MovieChoice::Selected, TrNoop("Selected") },
                                   { MovieChoice::Checked, TrNoop("Checked") },
                                   { MovieChoice::Visible, TrNoop("Visible") } };

} // namespace

TIncludemovFrame::TIncludemovFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IncludemovFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_sortBox = new QGroupBox(this);
    auto *sortLayout = new QHBoxLayout(m_sortBox);
    cbSort = new QComboBox(m_sortBox);
    rbAsc = new QRadioButton(m_sortBox);
    rbDesc = new QRadioButton(m_sortBox);
    // Radio buttons that share a parent are exclusive, so Asc and Desc form one group and the four
    // include buttons form another; these defaults hold until the user clicks.
    rbAsc->setChecked(true);
    sortLayout->addWidget(cbSort, 1);
    sortLayout->addWidget(rbAsc);
    sortLayout->addWidget(rbDesc);
    layout->addWidget(m_sortBox);

    m_includeBox = new QGroupBox(this);
    auto *includeLayout = new QGridLayout(m_includeBox);
    rbAll = new QRadioButton(m_includeBox);
    rbSelected = new QRadioButton(m_includeBox);
    rbChecked = new QRadioButton(m_includeBox);
    rbVisible = new QRadioButton(m_includeBox);
    includeLayout->addWidget(rbAll, 0, 0);
    includeLayout->addWidget(rbSelected, 0, 1);
    includeLayout->addWidget(rbChecked, 1, 0);
    includeLayout->addWidget(rbVisible, 1, 1);
    layout->addWidget(m_includeBox);
    rbAll->setChecked(true);

    retranslate();
    // activated and clicked fire only on user action, so setting the combo or the buttons from
    // code emits neither sortChanged nor choiceChanged.
    connect(cbSort, &QComboBox::activated, this, &TIncludemovFrame::sortChosen);
    for (QRadioButton *direction : { rbAsc, rbDesc })
        connect(direction, &QRadioButton::clicked, this, &TIncludemovFrame::sortChosen);
    for (MovieChoice choice :
         { MovieChoice::All, MovieChoice::Selected, MovieChoice::Checked, MovieChoice::Visible })
        connect(button(choice), &QRadioButton::clicked, this,
                [this, choice] { Q_EMIT choiceChanged(choice); });
}

void TIncludemovFrame::retranslate()
{
    m_sortBox->setTitle(Tr("Sort by"));
    rbAsc->setText(Tr("Asc"));
    rbDesc->setText(Tr("Desc"));
    m_includeBox->setTitle(Tr("Movies to include"));
    // On the first call the combo is still empty (currentIndex is -1), so row 0 is chosen. Later
    // calls restore the same row number after the items are rebuilt with new captions.
    const int chosen = cbSort->count() > 0 ? cbSort->currentIndex() : 0;
    cbSort->clear();
    for (int id : catalog::SORT_FIELDS.ids())
        cbSort->addItem(catalog::FieldCaption(id), id);
    cbSort->setCurrentIndex(chosen);
    // Once counts have been shown, the captions are rebuilt with them, so retranslating does not
    // drop the numbers.
    if (m_counted) {
        SetCounts(m_counts);
        return;
    }
    for (const ChoiceText &c : choiceTexts)
        button(c.choice)->setText(Tr(c.text));
}

int TIncludemovFrame::SortField() const
{
    return cbSort->currentData().toInt();
}

void TIncludemovFrame::sortChosen()
{
    // Example: a field whose column is Title, with Desc checked, gives "Title DESC".
    m_sort = catalog::FieldColumn(SortField()) +
        (rbAsc->isChecked() ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    Q_EMIT sortChanged(m_sort);
}

QRadioButton *TIncludemovFrame::button(MovieChoice choice) const
{
    switch (choice) {
    case MovieChoice::All:
        return rbAll;
    case MovieChoice::Selected:
        return rbSelected;
    case MovieChoice::Checked:
        return rbChecked;
    case MovieChoice::Visible:
        break;
    }
    return rbVisible;
}

MovieChoice TIncludemovFrame::Choice() const
{
    // Only the first three buttons are tested. When none of them is checked, Visible is returned
    // whether or not rbVisible is checked.
    for (MovieChoice choice : { MovieChoice::All, MovieChoice::Selected, MovieChoice::Checked })
        if (button(choice)->isChecked())
            return choice;
    return MovieChoice::Visible;
}

void TIncludemovFrame::SetChoice(MovieChoice choice)
{
    // setChecked unchecks the other include buttons but emits no clicked, so choiceChanged is not
    // sent.
    button(choice)->setChecked(true);
}

void TIncludemovFrame::SetCounts(const catalog::ListRowCounts &counts)
{
    // The captions are made anew from the plain texts each time, so counts
    // never stack.
    m_counts = counts;
    m_counted = true;
    // Example with the untranslated format: Selected with 3 gives "Selected (3)". Each button gets
    // a fresh copy of the format because replace changes the string in place.
    const QString format = Tr("%s (%d)");
    const int values[] = { counts.total, counts.selected, counts.checked, counts.visible };
    for (int i = 0; i < 4; ++i)
        button(choiceTexts[i].choice)
            ->setText(QString(format)
                          .replace(QLatin1String("%s"), Tr(choiceTexts[i].text))
                          .replace(QLatin1String("%d"), QString::number(values[i])));
}
