/*
 * Holds the template being designed, its selection and its undo and redo history as whole template
 * copies. Each edit copies the template, applies the change, keeps the copy only when something
 * really changed, clears redo, marks the template modified, brings the selection back in range and
 * emits changed. A gesture takes one copy at its start, applies live changes without recording
 * them, and at its end drops that copy when nothing changed, so a whole drag undoes in one step.
 * Both history lists hold at most 200 copies; beyond that the oldest undo step is discarded.
 */
#include "exchange/report/ReportDesignModel.h"

#include <algorithm>

namespace exchange::report {

namespace {

// Both edit and snapshot drop the oldest copy once this count is passed.
constexpr size_t kUndoSteps = 200;
// The least width and height of every object but a line, and the floor of a new object's height.
constexpr double kLeast = 1; // mm

} // namespace

ReportDesignModel::ReportDesignModel(QObject *parent)
    : QObject(parent)
    , m_report(newTemplate())
{
}

ReportTemplate ReportDesignModel::newTemplate()
{
    ReportTemplate t;
    for (BandKind kind : { BandKind::PageHeader, BandKind::Data, BandKind::PageFooter }) {
        ReportBand b;
        b.kind = kind;
        // A data band starts 6 mm high, the other bands 10 mm.
        b.height = kind == BandKind::Data ? 6 : 10;
        t.bands << b;
    }
    return t;
}

void ReportDesignModel::load(ReportTemplate report, const QString &path)
{
    m_report = std::move(report);
    // Sorting keeps band indexes in layout order; undo and redo are cleared because they belong to
    // the previous template.
    sortBands();
    m_path = path;
    m_modified = false;
    m_undo.clear();
    m_redo.clear();
    m_selection = {};
    Q_EMIT changed();
    Q_EMIT selectionChanged();
}

void ReportDesignModel::markSaved(const QString &path)
{
    m_path = path;
    m_modified = false;
    Q_EMIT changed();
}

void ReportDesignModel::select(Selection selection)
{
    // A band out of range clears the selection; an object past the band's end falls back to the
    // band itself. No signal when nothing changes.
    if (selection.band < 0 || selection.band >= m_report.bands.size())
        selection = {};
    else if (selection.object >= m_report.bands[selection.band].objects.size())
        selection.object = -1;
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

const ReportBand *ReportDesignModel::selectedBand() const
{
    // Indexing without a check relies on select and clampSelection keeping the selection in range.
    return m_selection.band >= 0 ? &m_report.bands[m_selection.band] : nullptr;
}

const ReportObject *ReportDesignModel::selectedObject() const
{
    const ReportBand *band = selectedBand();
    return band && m_selection.object >= 0 ? &band->objects[m_selection.object] : nullptr;
}

void ReportDesignModel::snapshot()
{
    m_undo.push_back(m_report);
    if (m_undo.size() > kUndoSteps)
        m_undo.erase(m_undo.begin());
    // A new step makes the redo list meaningless.
    m_redo.clear();
}

void ReportDesignModel::finish()
{
    m_modified = true;
    // Needed after undo, redo and deletions, which can leave the selection past the end of the
    // bands or objects.
    clampSelection();
    Q_EMIT changed();
}

void ReportDesignModel::edit(const std::function<void(ReportTemplate &)> &change)
{
    ReportTemplate before = m_report;
    change(m_report);
    // Comparing with the copy means a change that alters nothing leaves no undo step and does not
    // mark the template modified.
    if (m_report == before)
        return;
    m_undo.push_back(std::move(before));
    if (m_undo.size() > kUndoSteps)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
    finish();
}

void ReportDesignModel::beginGesture()
{
    m_inGesture = true;
    m_gestureChanged = false;
    // The copy is taken before any live change, so it holds the state from before the whole
    // gesture; redo is cleared even if the gesture changes nothing.
    snapshot();
}

void ReportDesignModel::editLive(const std::function<void(ReportTemplate &)> &change)
{
    // Outside a gesture each live change is an ordinary undoable step.
    if (!m_inGesture) {
        edit(change);
        return;
    }
    // Not recorded: the copy from beginGesture already holds the state to return to.
    change(m_report);
    m_gestureChanged = true;
    finish();
}

void ReportDesignModel::endGesture()
{
    if (!m_inGesture)
        return;
    m_inGesture = false;
    // A gesture that changed nothing, or whose changes cancel out (dragged away and back), leaves
    // no undo step.
    if (!m_gestureChanged || m_undo.back() == m_report)
        m_undo.pop_back();
}

void ReportDesignModel::sortBands()
{
    static const BandKind order[] = { BandKind::ReportTitle, BandKind::PageHeader,  BandKind::GroupHeader,
                                      BandKind::Data,        BandKind::GroupFooter, BandKind::Summary,
                                      BandKind::PageFooter };
    // A kind missing from `order` ranks 7 and sorts last; stable_sort keeps bands of equal rank in
    // their order.
    auto rank = [](BandKind k) {
        return int(std::find(std::begin(order), std::end(order), k) - std::begin(order));
    };
    std::stable_sort(m_report.bands.begin(), m_report.bands.end(),
                     [&](const ReportBand &a, const ReportBand &b) { return rank(a.kind) < rank(b.kind); });
}

void ReportDesignModel::clampSelection()
{
    Selection s = m_selection;
    // Only upper bounds are checked; select has already refused negative band indexes.
    if (s.band >= m_report.bands.size())
        s = {};
    else if (s.band >= 0 && s.object >= m_report.bands[s.band].objects.size())
        s.object = -1;
    if (!(s == m_selection)) {
        m_selection = s;
        Q_EMIT selectionChanged();
    }
}

int ReportDesignModel::addBand(BandKind kind)
{
    // One band per kind: an existing band of that kind is selected instead of adding a second.
    for (int i = 0; i < m_report.bands.size(); ++i) {
        if (m_report.bands[i].kind == kind) {
            select({ i, -1 });
            return i;
        }
    }
    edit([&](ReportTemplate &t) {
        ReportBand b;
        b.kind = kind;
        b.height = kind == BandKind::Data ? 6 : 10;
        if (kind == BandKind::GroupHeader)
            b.groupKey = QStringLiteral("[$Genre]");
        t.bands << b;
    });
    // The band is appended inside the edit and sorted afterwards, so undo returns to the sorted
    // template from before; changed is sent again for the new order, and the band is found by kind
    // because sorting moved it.
    sortBands();
    Q_EMIT changed();
    for (int i = 0; i < m_report.bands.size(); ++i) {
        if (m_report.bands[i].kind == kind) {
            select({ i, -1 });
            return i;
        }
    }
    return -1;
}

int ReportDesignModel::addObject(ObjectKind kind)
{
    const int band = m_selection.band;
    if (band < 0)
        return -1;
    ReportObject o;
    o.kind = kind;
    // The band's height held between 1 and 5 mm: a 10 mm band gives 5, a 3 mm band 3, a 0 mm band
    // 1.
    const double height = std::max(kLeast, std::min(5.0, m_report.bands[band].height));
    switch (kind) {
    case ObjectKind::Text:
        o.geometry = QRectF(0, 0, 40, height);
        o.text = QStringLiteral("Text");
        break;
    case ObjectKind::Picture:
        // A picture starts at least 28 mm high, even in a shorter band.
        o.geometry = QRectF(0, 0, 20, std::max(height, 28.0));
        o.text = QStringLiteral("[Picture]");
        break;
    case ObjectKind::Line:
        // A line spans the page body's width with zero height.
        o.geometry = QRectF(0, 0, m_report.bodyRect().width(), 0);
        break;
    case ObjectKind::Rectangle:
        o.geometry = QRectF(0, 0, 40, height);
        break;
    }
    edit([&](ReportTemplate &t) { t.bands[band].objects << o; });
    // The new object is the last of its band.
    const int index = int(m_report.bands[band].objects.size()) - 1;
    select({ band, index });
    return index;
}

void ReportDesignModel::deleteSelection()
{
    const Selection s = m_selection;
    if (s.band < 0)
        return;
    edit([&](ReportTemplate &t) {
        if (s.object >= 0)
            t.bands[s.band].objects.removeAt(s.object);
        else
            t.bands.removeAt(s.band);
    });
    // After deleting an object its band stays selected; after deleting a band nothing is.
    select(s.object >= 0 ? Selection { s.band, -1 } : Selection {});
}

void ReportDesignModel::moveSelection(QPointF delta)
{
    const Selection s = m_selection;
    if (s.band < 0 || s.object < 0)
        return;
    editLive([&](ReportTemplate &t) {
        QRectF &g = t.bands[s.band].objects[s.object].geometry;
        // Each coordinate stops at 0: an object at x 2 moved by -5 ends at x 0.
        g.moveTopLeft(QPointF(std::max(0.0, g.x() + delta.x()), std::max(0.0, g.y() + delta.y())));
    });
}

void ReportDesignModel::resizeSelection(QSizeF delta)
{
    const Selection s = m_selection;
    if (s.band < 0)
        return;
    editLive([&](ReportTemplate &t) {
        if (s.object < 0) {
            // A band may shrink to 0 mm; objects other than lines keep at least 1 mm in each
            // direction, lines may reach 0.
            t.bands[s.band].height = std::max(0.0, t.bands[s.band].height + delta.height());
            return;
        }
        ReportObject &o = t.bands[s.band].objects[s.object];
        const bool line = o.kind == ObjectKind::Line;
        o.geometry.setWidth(std::max(line ? 0.0 : kLeast, o.geometry.width() + delta.width()));
        o.geometry.setHeight(std::max(line ? 0.0 : kLeast, o.geometry.height() + delta.height()));
    });
}

void ReportDesignModel::insertVariable(const QString &name)
{
    const Selection s = m_selection;
    if (s.band < 0)
        return;
    const QString text = u'[' + name + u']';
    const ReportObject *o = selectedObject();
    if (o && o->kind == ObjectKind::Text) {
        edit([&](ReportTemplate &t) {
            QString &value = t.bands[s.band].objects[s.object].text;
            // The "Text" placeholder of a new object is replaced; any other text gets the variable
            // appended, so "Year: " becomes "Year: [Year]".
            value = value == QStringLiteral("Text") ? text : value + text;
        });
        return;
    }
    // Outside a text object this makes two undo steps: the new object, then its text.
    addObject(ObjectKind::Text);
    const Selection added = m_selection;
    edit([&](ReportTemplate &t) { t.bands[added.band].objects[added.object].text = text; });
}

void ReportDesignModel::undo()
{
    if (m_undo.empty())
        return;
    // The current state moves to redo; finish marks the template modified even when undo returns
    // it to its saved state.
    m_redo.push_back(m_report);
    m_report = std::move(m_undo.back());
    m_undo.pop_back();
    finish();
}

void ReportDesignModel::redo()
{
    if (m_redo.empty())
        return;
    m_undo.push_back(m_report);
    m_report = std::move(m_redo.back());
    m_redo.pop_back();
    finish();
}

} // namespace exchange::report
