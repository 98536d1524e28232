/*
 * Puts a row of four mutually exclusive toggle buttons at the top of a TMovieFieldTab. Through
 * ShowText it hides the tab's three text rows except the chosen one, or shows all three for '...'
 * (id 0). The constructor starts in the all-three state.
 */
#include "editor/ui/PlotPanel.h"

#include "catalog/FieldIds.h"
#include "editor/ui/MovieFieldTab.h"
#include "settings/Translation.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace catalog;

namespace {

// The three field ids ShowText shows or hides; id 0 matches none of them, so it shows all.
constexpr int kTexts[] = { fPlot_Original, fPlot_Translated, fComments };

} // namespace

TPlotPanel::TPlotPanel(TMovieFieldTab *tab)
    : QWidget(tab)
    , m_tab(tab)
{
    setObjectName(QStringLiteral("PlotPanel"));
    btnPlotOriginal = new QPushButton(Tr("Plot Original"), this);
    btnPlotTranslated = new QPushButton(Tr("Plot Translated"), this);
    btnUserComment = new QPushButton(Tr("User Comment"), this);
    btnAll = new QPushButton(QStringLiteral("..."), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::pair<QPushButton *, int> buttons[] = {
        { btnPlotOriginal, fPlot_Original },
        { btnPlotTranslated, fPlot_Translated },
        { btnUserComment, fComments },
        { btnAll, 0 },
    };
    for (const auto &[button, id] : buttons) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        layout->addWidget(button);
        // id = id copies the structured binding, which a lambda cannot capture directly before
        // C++20.
        connect(button, &QPushButton::clicked, this, [this, id = id] { ShowText(id); });
    }
    layout->addStretch();
    tab->InsertTopRow(this);
    ShowText(0);
}

void TPlotPanel::ShowText(int id)
{
    m_shown = id;
    for (int text : kTexts)
        m_tab->SetRowVisible(text, id == 0 || id == text);
    QPushButton *button = id == fPlot_Original ? btnPlotOriginal
        : id == fPlot_Translated               ? btnPlotTranslated
        : id == fComments                      ? btnUserComment
                                               : btnAll;
    // Checking here keeps the buttons in step when ShowText is called from code; auto-exclusivity
    // unchecks the others.
    button->setChecked(true);
    // Focus moves only for a single text; the all-three view leaves focus where it was.
    if (id != 0)
        m_tab->Control(id)->setFocus();
}
