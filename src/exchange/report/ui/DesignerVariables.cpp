/*
 * Fills the designer's left panel with a two-column tree of variable names and their captions,
 * grouped under top-level category rows. The tree is rebuilt only when the template's data source
 * differs from the one it was last built for, so ordinary edits keep its rows and expansion.
 * Double clicking a child row passes its first-column text to the model's insertVariable. names
 * reads back the children of one category, found by its shown title.
 */
#include "exchange/report/ui/DesignerVariables.h"

#include "catalog/FieldCatalogue.h"
#include "exchange/report/ReportSource.h"
#include "settings/Translation.h"

#include <QHeaderView>

namespace exchange::report::ui {

DesignerVariables::DesignerVariables(ReportDesignModel &model, QWidget *parent)
    : QTreeWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("DesignerVariables"));
    setColumnCount(2);
    setHeaderLabels({ Tr("Variable"), Tr("Caption") });
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only child rows carry names; category rows have no parent and are ignored.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item->parent())
            m_model.insertVariable(item->text(0));
    });
    // m_source is the source the tree was built for; comparing against it skips the rebuild on
    // every other kind of change.
    connect(&m_model, &ReportDesignModel::changed, this, [this] {
        if (m_model.report().dataSource != m_source)
            rebuild();
    });
    rebuild();
}

void DesignerVariables::rebuild()
{
    // The source is recorded first, so the changed handler treats this tree as current.
    m_source = m_model.report().dataSource;
    clear();
    auto category = [this](const QString &title) {
        auto *item = new QTreeWidgetItem(this, { title });
        item->setData(0, Qt::UserRole, title);
        return item;
    };
    // Any source other than kLoansSource gets the movie lists.
    if (m_source == kLoansSource) {
        QTreeWidgetItem *fields = category(Tr("Loan Fields"));
        QTreeWidgetItem *labels = category(Tr("Loan Field Labels"));
        const QStringList names = LoanReportSource::columnNames();
        // Each column gives two rows with the same caption: the field and a label variable with
        // "Lb_" in front, e.g. column "Title" gives "Title" and "Lb_Title".
        for (int i = 0; i < names.size(); ++i) {
            new QTreeWidgetItem(fields, { names[i], LoanReportSource::columnCaption(i) });
            new QTreeWidgetItem(labels,
                                { QStringLiteral("Lb_") + names[i], LoanReportSource::columnCaption(i) });
        }
    } else {
        QTreeWidgetItem *fields = category(Tr("Movie Fields"));
        // Only the movie field category starts expanded.
        fields->setExpanded(true);
        QTreeWidgetItem *labels = category(Tr("Movie Field Labels"));
        for (int id : MovieVariableFields()) {
            new QTreeWidgetItem(fields, { MovieVariableName(id), catalog::FieldCaption(id) });
            new QTreeWidgetItem(labels, { MovieLabelName(id), catalog::FieldCaption(id) });
        }
        // Picture comes after the loop, so it is last under the movie fields and has no label
        // twin.
        new QTreeWidgetItem(fields, { QStringLiteral("Picture"), Tr("The movie's picture") });
    }
    QTreeWidgetItem *engine = category(Tr("Report"));
    // TrNoop only marks the captions; Tr translates them when the rows are made, while the names
    // stay untranslated.
    const std::pair<const char *, const char *> values[] = {
        { "PAGE#", TrNoop("Page number") }, { "TOTALPAGES", TrNoop("Number of pages") },
        { "DATE", TrNoop("Date") },         { "TIME", TrNoop("Time") },
        { "LINE#", TrNoop("Row number") },  { "GROUPCOUNT", TrNoop("Rows of the group") },
    };
    for (const auto &[name, caption] : values)
        new QTreeWidgetItem(engine, { QLatin1String(name), Tr(caption) });
}

QStringList DesignerVariables::names(const QString &category) const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = topLevelItem(i);
        // Matching is on the shown, translated title; an unknown category gives an empty list.
        if (top->text(0) != category)
            continue;
        for (int c = 0; c < top->childCount(); ++c)
            out << top->child(c)->text(0);
    }
    return out;
}

} // namespace exchange::report::ui
