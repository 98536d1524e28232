// The frame of the options window: the page tree, the header strip, the
// buttons, and opening and closing.
#include "settings/ui/OptionFrm.h"

#include "settings/ProgramSettings.h"
#include "settings/SettingsError.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One tree entry: its caption and the strip image index passed to the context's image callback.
struct PageDef
{
    const char *caption;
    int image;
};

// The order must match the Page enum and the Build* calls in the constructor, because a tree row
// index is used as the stacked page index.
constexpr PageDef kPages[] = {
    { TrNoop("General"), 10 },
    { TrNoop("Picture"), 50 },
    { TrNoop("Personel"), 7 },
    { TrNoop("Connection"), 79 },
};

// The page index is kept across windows for the whole process; done() writes it.
int &lastPage()
{
    static int page = 0;
    return page;
}

// Empty by default, so ShowOptions falls back to exec.
TOptionFrm::Runner &runner()
{
    static TOptionFrm::Runner r;
    return r;
}

} // namespace

TOptionFrm::TOptionFrm(QWidget *owner, TOrvikMcSettings &settings, TOptionContext context)
    : QDialog(owner)
    , m_settings(settings)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("OptionFrm"));
    setWindowTitle(QLatin1Char(' ') + Tr("Options"));
    // Without an image callback, every icon is an empty QIcon.
    const auto image = [this](int index) {
        return m_context.image ? m_context.image(index) : QIcon();
    };
    setWindowIcon(image(10));

    tvPages = new QTreeWidget(this);
    tvPages->setHeaderHidden(true);
    tvPages->setRootIsDecorated(false);
    tvPages->setFixedWidth(130);
    for (const PageDef &p : kPages) {
        auto *item = new QTreeWidgetItem(tvPages, { Tr(p.caption) });
        item->setIcon(0, image(p.image));
    }

    imgHeader = new QLabel(this);
    imgHeader->setFixedSize(24, 24);
    lbHeader = new QLabel(QStringLiteral("       ") + Tr("Options"), this);
    QFont bold = lbHeader->font();
    bold.setBold(true);
    lbHeader->setFont(bold);
    bDefault = new QToolButton(this);
    bDefault->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    bDefault->setToolTip(Tr("Default Settings"));
    bDefault->setAutoRaise(true);
    auto *header = new QFrame(this);
    header->setFrameShape(QFrame::StyledPanel);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 2, 2, 2);
    headerLayout->addWidget(imgHeader);
    headerLayout->addWidget(lbHeader, 1);
    headerLayout->addWidget(bDefault);

    Pages = new QStackedWidget(this);
    Pages->addWidget(BuildGeneral());
    Pages->addWidget(BuildPicture());
    Pages->addWidget(BuildPersonel());
    Pages->addWidget(BuildConnection());

    bOK = new QPushButton(Tr("OK."), this);
    bOK->setDefault(true);
    bCancel = new QPushButton(Tr("Cancel"), this);
    bHelp = new QPushButton(Tr("&Help"), this);
    bHelp->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bHelp);
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);

    auto *right = new QVBoxLayout;
    right->addWidget(header);
    right->addWidget(Pages, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(tvPages);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // Fixed size: the window takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(tvPages, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // A null item falls back to page 0, and the header then keeps its old text and image.
        const int page = item ? tvPages->indexOfTopLevelItem(item) : 0;
        m_page = page;
        Pages->setCurrentIndex(std::max(page, 0));
        if (item) {
            lbHeader->setText(QStringLiteral("     ") + item->text(0));
            imgHeader->setPixmap(item->icon(0).pixmap(24, 24));
        }
    });
    connect(bDefault, &QToolButton::clicked, this, &TOptionFrm::DefaultSettings);
    connect(bOK, &QPushButton::clicked, this, &TOptionFrm::Ok);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpContext); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { ShowHelpTopic(kHelpContext); });

    // Runs after all pages exist. The fill steps give the combo boxes their items so ReadKeys can
    // find stored values by data. UpdateEnabling then matches the check states ReadKeys set.
    FillIconSets();
    FillIncSearch();
    ReadKeys();
    UpdateEnabling();
}

void TOptionFrm::SetRunner(Runner r)
{
    runner() = std::move(r);
}

int TOptionFrm::LastPage()
{
    return lastPage();
}

bool TOptionFrm::ShowOptions(QWidget *owner, TOrvikMcSettings &settings, int page, TOptionContext context)
{
    TOptionFrm window(owner, settings, std::move(context));
    window.SelectPage(page);
    // The window lives on the stack, so it is freed on return whichever path closed it.
    const int result = runner() ? runner()(window) : window.exec();
    return result == QDialog::Accepted;
}

void TOptionFrm::SelectPage(int page)
{
    // Out-of-range pages, such as -1 or 4, open the General page.
    if (page < 0 || page >= PageCount)
        page = 0;
    tvPages->setCurrentItem(tvPages->topLevelItem(page));
}

int TOptionFrm::CurrentPage() const
{
    // m_page is -1 until the tree first reports a current item; that reads as page 0.
    return std::max(m_page, 0);
}

QString TOptionFrm::HeaderText() const
{
    return lbHeader->text();
}

void TOptionFrm::Ok()
{
    // Keys go into the in-memory settings first. A failed save only warns: the caller is still
    // told to apply, and the window still closes as accepted.
    WriteKeys();
    try {
        // Without a file name, nothing is saved.
        if (!m_settings.FileName().isEmpty())
            m_settings.Save();
    } catch (const ESettingsError &e) {
        MessageBox::Warning(this, e.message());
    }
    if (m_context.applied)
        m_context.applied();
    accept();
}

void TOptionFrm::done(int result)
{
    // Every close path (OK, Cancel, Escape, closing the window) passes through done, so the page
    // is remembered each time.
    lastPage() = CurrentPage();
    QDialog::done(result);
}
