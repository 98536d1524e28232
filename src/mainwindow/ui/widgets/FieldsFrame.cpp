/*
 * A two-list field chooser whose real state lives in m_lists; both QListWidgets are rebuilt from
 * it after each change. Buttons, double-clicks and key releases call a FieldLists operation with
 * the current widget row. refill() then repopulates the widgets and sets current rows from the
 * index the operation returned. Only a drag works the other way: the rowsMoved handler copies the
 * widget order back into m_lists.selected. Each widget item carries its FieldItem tag in
 * Qt::UserRole, which is how widget rows and list items are matched.
 */
#include "mainwindow/ui/widgets/FieldsFrame.h"

#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/Translation.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

// The hint is translated here and split on '|'. A hint without '|' gives an empty status tip,
// because value(1) of a one-element list is an empty string.
QToolButton *button(QWidget *parent, QStyle::StandardPixmap icon, const char *hint)
{
    auto *b = new QToolButton(parent);
    b->setIcon(QApplication::style()->standardIcon(icon));
    // "Short|Long": the short hint is the tooltip, the long one the status tip.
    const QStringList parts = Tr(hint).split(QLatin1Char('|'));
    b->setToolTip(parts.value(0));
    b->setStatusTip(parts.value(1));
    return b;
}

} // namespace

FieldsFrame::FieldsFrame(QWidget *parent)
    : QWidget(parent)
    , m_available(new QListWidget(this))
    , m_selected(new QListWidget(this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(Tr("Available fields:"), this), 0, 0);
    grid->addWidget(new QLabel(Tr("Selected fields:"), this), 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addWidget(m_selected, 1, 2);
    m_available->setObjectName(QStringLiteral("AvailableFields"));
    m_selected->setObjectName(QStringLiteral("SelectedFields"));
    // InternalMove allows dragging only within this list; the rowsMoved handler below carries the
    // new order into m_lists.
    m_selected->setDragDropMode(QAbstractItemView::InternalMove);
    auto *buttons = new QVBoxLayout;
    QToolButton *add = button(this, QStyle::SP_ArrowRight, TrNoop("Add|Add selected field"));
    QToolButton *remove = button(this, QStyle::SP_ArrowLeft, TrNoop("Remove|Remove selected field"));
    QToolButton *addAll = button(this, QStyle::SP_MediaSeekForward, TrNoop("Add All|Add all fields"));
    QToolButton *removeAll =
        button(this, QStyle::SP_MediaSeekBackward, TrNoop("Remove All|Remove all fields"));
    QToolButton *up = button(this, QStyle::SP_ArrowUp, TrNoop("Move Up|Move selected item up"));
    QToolButton *down = button(this, QStyle::SP_ArrowDown, TrNoop("Move Down|Move selected item down"));
    buttons->addStretch();
    for (QToolButton *b : { add, remove, addAll, removeAll, up, down })
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);

    connect(add, &QToolButton::clicked, this, [this] { addChosen(); });
    // Passing -2 keeps the available list's current row, clamped to its new size; the selected
    // list takes the row that remove() returns.
    connect(remove, &QToolButton::clicked, this, [this] { refill(-2, m_lists.remove(selectedRow())); });
    connect(addAll, &QToolButton::clicked, this, [this] {
        m_lists.addAll();
        // With -1 for both, neither list has a current row after the refill.
        refill(-1, -1);
    });
    connect(removeAll, &QToolButton::clicked, this, [this] {
        m_lists.removeAll();
        refill(-1, -1);
    });
    connect(up, &QToolButton::clicked, this, [this] { refill(-2, m_lists.moveUp(selectedRow())); });
    connect(down, &QToolButton::clicked, this, [this] { refill(-2, m_lists.moveDown(selectedRow())); });
    // Double-clicks go through the buttons' click(), so they do exactly what the buttons do.
    connect(m_available, &QListWidget::itemDoubleClicked, add, &QToolButton::click);
    connect(m_selected, &QListWidget::itemDoubleClicked, remove, &QToolButton::click);
    // The filter sees key events of both lists; see eventFilter().
    m_available->installEventFilter(this);
    m_selected->installEventFilter(this);
    // A drag inside the selected list: take the widget's new order.
    connect(m_selected->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        QList<FieldItem> order;
        // Each widget row's tag is matched to its FieldItem, so the items keep all their data and
        // only their order changes.
        for (int r = 0; r < m_selected->count(); ++r) {
            const int tag = m_selected->item(r)->data(Qt::UserRole).toInt();
            for (const FieldItem &item : m_lists.selected)
                if (item.tag == tag)
                    order.append(item);
        }
        m_lists.selected = order;
    });
}

bool FieldsFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Key releases are acted on here, but the event is still passed on, so the list's own key
    // handling goes on as usual.
    if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Plus and minus count only on the numeric pad; on the main keyboard they do nothing here.
        // Delete needs no modifier.
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        if (watched == m_selected) {
            if (key->key() == Qt::Key_Delete)
                refill(-2, m_lists.remove(selectedRow()));
            else if (keypad && key->key() == Qt::Key_Plus)
                refill(-2, m_lists.moveUp(selectedRow()));
            else if (keypad && key->key() == Qt::Key_Minus)
                refill(-2, m_lists.moveDown(selectedRow()));
        } else if (watched == m_available && keypad && key->key() == Qt::Key_Plus) {
            addChosen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FieldsFrame::addChosen()
{
    // The added item is last in the selected list once add() has run: the
    // two steps in this order (as arguments of one call their order is not
    // fixed, and the list's size was read before the item arrived).
    const int nextAvailable = m_lists.add(availableRow());
    refill(nextAvailable, int(m_lists.selected.size()) - 1);
}

void FieldsFrame::setLists(const FieldLists &lists)
{
    m_lists = lists;
    // After new lists are set, both widgets start on their first row, if they have one.
    refill(0, 0);
}

int FieldsFrame::availableRow() const
{
    return m_available->currentRow();
}

int FieldsFrame::selectedRow() const
{
    return m_selected->currentRow();
}

void FieldsFrame::refill(int chooseAvailable, int chooseSelected)
{
    // -2 keeps the available list's choice where it was.
    if (chooseAvailable == -2)
        chooseAvailable = qMin(m_available->currentRow(), int(m_lists.available.size()) - 1);
    // Both widgets are rebuilt the same way, by looping over (widget, items, row) triples. clear()
    // drops the old items and the current row.
    for (auto [widget, items, choose] : { std::tuple { m_available, &m_lists.available, chooseAvailable },
                                          std::tuple { m_selected, &m_lists.selected, chooseSelected } }) {
        widget->clear();
        for (const FieldItem &item : *items) {
            auto *row = new QListWidgetItem(item.caption, widget);
            row->setData(Qt::UserRole, item.tag);
        }
        // A choice out of range, including -1, leaves the widget with no current row.
        if (choose >= 0 && choose < widget->count())
            widget->setCurrentRow(choose);
    }
}

} // namespace mainwindow
