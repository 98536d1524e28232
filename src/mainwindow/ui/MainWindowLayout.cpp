// The main window's docks, their size limits and the status bar panels.
#include "catalog/FieldCatalogue.h"
#include "mainwindow/LayoutSettings.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MediaIconLookup.h"
#include "mainwindow/ToolbarLook.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/widgets/ColumnChooser.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/AppInfo.h"
#include "settings/DropFieldSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/WorkWin.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace mainwindow {

using namespace catalog;

void TOrvikMainFrm::buildDocks()
{
    m_list = new ListController(this);
    m_card = new CardView(this);
    m_card->setObjectName(QStringLiteral("HTMLViewer1"));

    m_dockFilter = new QDockWidget(this);
    m_dockFilter->setObjectName(QStringLiteral("dockFilter"));
    m_dockFilter->setWidget(new QWidget(m_dockFilter));
    m_dockFilter->setMinimumWidth(100);
    m_dockFilter->setMaximumWidth(300);
    m_dockList = new QDockWidget(this);
    m_dockList->setObjectName(QStringLiteral("dockMovieList"));
    m_dockList->setWidget(m_list->view());
    m_dockCard = new QDockWidget(this);
    m_dockCard->setObjectName(QStringLiteral("dockMovieInfo"));
    m_dockCard->setWidget(m_card);
    m_dockCard->setMinimumWidth(100);
    for (QDockWidget *d : { m_dockFilter, m_dockList, m_dockCard })
        d->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                       QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, m_dockFilter);
    addDockWidget(Qt::LeftDockWidgetArea, m_dockList);
    splitDockWidget(m_dockFilter, m_dockList, Qt::Horizontal);
    addDockWidget(Qt::RightDockWidgetArea, m_dockCard);
    resizeDocks({ m_dockCard }, { 550 }, Qt::Horizontal);
    m_dockFilter->hide();
    // The card's docked size follows the window and the other docks.
    m_dockLimit.setSingleShot(true);
    connect(&m_dockLimit, &QTimer::timeout, this, &TOrvikMainFrm::limitCardDock);
    for (QDockWidget *d : { m_dockFilter, m_dockList, m_dockCard }) {
        d->installEventFilter(this);
        connect(d, &QDockWidget::topLevelChanged, &m_dockLimit, [this] { m_dockLimit.start(0); });
        connect(d, &QDockWidget::dockLocationChanged, &m_dockLimit, [this] { m_dockLimit.start(0); });
    }

    m_list->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_actions.listMenu->exec(m_list->view()->viewport()->mapToGlobal(pos));
    });
    connect(m_list->view(), &QAbstractItemView::doubleClicked, m_actions.edit, &QAction::trigger);
    // The list's keys: Insert, Ctrl+E, Delete, Ctrl+A and Alt+A while the list
    // has the focus (not while typing in the quick-find box), and Enter edits.
    m_list->view()->addActions(
        { m_actions.add, m_actions.edit, m_actions.del, m_actions.checkAll, m_actions.uncheckAll });
    auto *enter = new QAction(m_list->view());
    enter->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    enter->setShortcutContext(Qt::WidgetShortcut);
    connect(enter, &QAction::triggered, m_actions.edit, [this] {
        if (m_actions.edit->isEnabled())
            m_actions.edit->trigger();
    });
    m_list->view()->addAction(enter);
    // Type-ahead: "Search: " on the first character, "Searching for: " while
    // it goes on, nothing once it ends.
    connect(m_list->view(), &MovieTableView::searchText, this, [this](const QString &typed) {
        if (typed.isEmpty())
            m_panels[1]->clear();
        else
            m_panels[1]->setText((m_typeAhead ? Tr("Searching for: ") : Tr("Search: ")) + typed);
        m_typeAhead = !typed.isEmpty();
    });
    m_list->onCurrentChanged = [this] {
        ShowCurrentMovie();
    };
    m_card->onContextMenu = [this](const QPoint &pos) {
        m_actions.cardMenu->exec(pos);
    };
    for (QMenu *menu : { m_actions.listMenu, m_actions.cardMenu })
        menu->installEventFilter(this);
    m_card->onImageClicked = [this](const QString &source) {
        return coverPictureClicked(source);
    };
    connect(m_card, &CardView::renderProgress, this, [this](int percent) {
        m_cardProgress->setValue(percent);
        m_cardProgress->setVisible(percent < 100);
        if (percent < 100)
            m_cardProgress->repaint();
    });
}

void TOrvikMainFrm::buildStatusBar()
{
    static const int widths[5] = { 110, 250, 90, 0, 100 };
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (widths[i] > 0)
            m_panels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], widths[i] == 0 ? 1 : 0);
    }
    m_cardProgress = new QProgressBar(m_panels[0]);
    m_cardProgress->setObjectName(QStringLiteral("CardProgress"));
    m_cardProgress->setRange(0, 100);
    m_cardProgress->setGeometry(2, 2, 104, 14);
    m_cardProgress->hide();
    // Panel 3: a folder icon before the catalog path; the icon lets the
    // panel's double-click and hint through.
    auto *folder = new QLabel(m_panels[3]);
    folder->setObjectName(QStringLiteral("StatusPanel3Icon"));
    folder->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    folder->setPixmap(QIcon::fromTheme(QStringLiteral("folder"), style()->standardIcon(QStyle::SP_DirIcon))
                          .pixmap(iconSize, iconSize));
    auto *iconRow = new QHBoxLayout(m_panels[3]);
    iconRow->setContentsMargins(2, 0, 0, 0);
    iconRow->addWidget(folder, 0, Qt::AlignVCenter);
    iconRow->addStretch();
    m_panels[3]->setIndent(iconSize + 6);
    m_panels[3]->installEventFilter(this);
    m_panels[3]->setToolTip(Tr("Open directory"));
}

bool TOrvikMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Context menus are windows of their own: their hints stop at the menu.
    if (event->type() == QEvent::StatusTip && qobject_cast<QMenu *>(watched)) {
        showHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    if (qobject_cast<QDockWidget *>(watched) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_dockLimit.start(0);
    // A card panel closed and shown again comes back at its width, not at
    // the dock's default (in which the card's text broke into single words).
    if (watched == m_dockCard && !m_dockCard->isFloating()) {
        const Qt::DockWidgetArea area = dockWidgetArea(m_dockCard);
        const Qt::Orientation across = (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
            ? Qt::Vertical
            : Qt::Horizontal;
        if (event->type() == QEvent::Hide && !isMinimized())
            m_cardDockSize = across == Qt::Horizontal ? m_dockCard->width() : m_dockCard->height();
        else if (event->type() == QEvent::Show && m_cardDockSize > 0)
            m_cardDockRestore = 16; // once the dock is laid out again (limitCardDock)
    }
    if (watched == m_panels[3] && event->type() == QEvent::MouseButtonDblClick) {
        const QString folder = QFileInfo(m_catalogPath).absolutePath();
        if (!m_catalogPath.isEmpty() && QFileInfo(folder).isDir())
            OpenDocument(folder);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TOrvikMainFrm::showHint(const QString &tip)
{
    m_panels[1]->setText(tip.isEmpty() ? QString() : QLatin1Char(' ') + tip);
}

bool TOrvikMainFrm::event(QEvent *event)
{
    // Hints of menu items and toolbar buttons go to panel 1; the status bar's
    // own message area would hide the panels.
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::Resize)
        m_dockLimit.start(0);
    return QMainWindow::event(event);
}

void TOrvikMainFrm::limitCardDock()
{
    // While the list shows, the card's docked size leaves the list 120 pixels
    // of the window beside the toolbars and docks next to the card (docks
    // above or below it, in its own column, take no room from the list).
    const Qt::DockWidgetArea area = dockWidgetArea(m_dockCard);
    const bool docked = !m_dockCard->isFloating() && area != Qt::NoDockWidgetArea;
    const bool across = !docked || area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    auto span = [across](const QWidget *w) {
        const QRect r = w->geometry();
        return across ? std::pair { r.left(), r.right() + 1 } : std::pair { r.top(), r.bottom() + 1 };
    };
    int limit = QWIDGETSIZE_MAX;
    if (docked && m_dockList->isVisible() && !m_dockList->isFloating()) {
        const auto card = span(m_dockCard);
        std::vector<std::pair<int, int>> taken;
        for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w == m_dockCard || w == m_dockList || w->isWindow() || !w->isVisible())
                continue;
            bool counts = false;
            if (auto *dock = qobject_cast<QDockWidget *>(w)) {
                const Qt::DockWidgetArea a = dockWidgetArea(dock);
                counts = across == (a == Qt::LeftDockWidgetArea || a == Qt::RightDockWidgetArea);
            } else if (auto *bar = qobject_cast<QToolBar *>(w)) {
                const Qt::ToolBarArea a = toolBarArea(bar);
                counts = across == (a == Qt::LeftToolBarArea || a == Qt::RightToolBarArea);
            } else {
                counts = !across && (w == menuWidget() || w == statusBar());
            }
            const auto s = span(w);
            if (counts && (s.second <= card.first || card.second <= s.first))
                taken.push_back(s);
        }
        // Docks side by side add up; docks stacked in one column count once.
        std::sort(taken.begin(), taken.end());
        int covered = 0, end = std::numeric_limits<int>::min();
        for (const auto &[from, to] : taken) {
            covered += std::max(0, to - std::max(from, end));
            end = std::max(end, to);
        }
        limit = std::max(100, (across ? width() : height()) - covered - 120);
    }
    m_dockCard->setMinimumSize(across ? 100 : 0, across ? 0 : 100);
    m_dockCard->setMaximumSize(across ? limit : QWIDGETSIZE_MAX, across ? QWIDGETSIZE_MAX : limit);
    // The dock takes a first size of its own when shown: a few rounds until
    // the layout has settled.
    if (m_cardDockRestore > 0 && docked && m_dockCard->isVisible()) {
        const int target = std::min(m_cardDockSize, limit);
        const int now = across ? m_dockCard->width() : m_dockCard->height();
        if (std::abs(now - target) <= 2) {
            m_cardDockRestore = 0;
        } else {
            --m_cardDockRestore;
            resizeDocks({ m_dockCard }, { target }, across ? Qt::Horizontal : Qt::Vertical);
            m_dockLimit.start(0);
        }
    }
}

} // namespace mainwindow
