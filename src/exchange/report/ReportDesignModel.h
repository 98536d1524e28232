#pragma once

#include "exchange/report/ReportTemplate.h"

#include <QObject>
#include <functional>
#include <vector>

namespace exchange::report {

// The template the designer edits: the selection, the edits with their undo
// and redo, and whether it changed since it was loaded or saved. The
// designer's canvas, property panel and variable list all edit through it
// and redraw on its signals. Bands are kept in layout order, one of a kind.
class ReportDesignModel : public QObject
{
    Q_OBJECT
public:
    struct Selection
    {
        int band = -1;
        int object = -1; // -1: the band itself (or nothing without a band)
        bool operator==(const Selection &) const = default;
    };

    explicit ReportDesignModel(QObject *parent = nullptr);

    // A new template: the page, a page header, a data band and a page footer.
    static ReportTemplate newTemplate();

    const ReportTemplate &report() const { return m_report; }
    const QString &path() const { return m_path; }
    bool isModified() const { return m_modified; }
    void load(ReportTemplate report, const QString &path); // forgets the undo steps
    void markSaved(const QString &path);

    Selection selection() const { return m_selection; }
    void select(Selection selection);
    const ReportBand *selectedBand() const;
    const ReportObject *selectedObject() const;

    // One undoable step.
    void edit(const std::function<void(ReportTemplate &)> &change);
    // A step made of many small changes (a drag with the mouse): begin,
    // change live as often as needed, end.
    void beginGesture();
    void editLive(const std::function<void(ReportTemplate &)> &change);
    void endGesture();

    int addBand(BandKind kind); // the band of that kind (an existing one is selected)
    int addObject(ObjectKind kind); // into the selected band; -1 without one
    void deleteSelection();
    void moveSelection(QPointF delta); // mm; objects stay inside their band's top-left
    void resizeSelection(QSizeF delta); // mm; objects and bands keep a least size
    // "[name]" appended to the selected text object, or a new text object
    // with it in the selected band.
    void insertVariable(const QString &name);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void undo();
    void redo();

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    void snapshot();
    void finish();
    void sortBands();
    void clampSelection();

    ReportTemplate m_report;
    QString m_path;
    bool m_modified = false;
    Selection m_selection;
    std::vector<ReportTemplate> m_undo, m_redo;
    bool m_inGesture = false, m_gestureChanged = false;
};

} // namespace exchange::report
