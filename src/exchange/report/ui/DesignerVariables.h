#pragma once

#include "exchange/report/ReportDesignModel.h"

#include <QTreeWidget>

namespace exchange::report::ui {

// The names a template may use, by category: for movies "Movie Fields" and
// "Movie Field Labels", for loans "Loan Fields" and "Loan Field Labels", and
// the engine's own values. A double click puts the name into the selected
// text object (or a new one in the selected band).
class DesignerVariables : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DesignerVariables(ReportDesignModel &model, QWidget *parent = nullptr);

    // The names of a category, as listed.
    QStringList names(const QString &category) const;

private:
    void rebuild();

    ReportDesignModel &m_model;
    QString m_source;
};

} // namespace exchange::report::ui
