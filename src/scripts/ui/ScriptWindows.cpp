/*
 * Provides three modal windows that scripts use to talk to the user: a text memo, a tree of
 * choices with headings, and a list of texts with a preview pane. There is also a helper that
 * opens web addresses. Each window is built once in its constructor and can be reused, because
 * Execute refills its contents, runs exec() and turns the way it was closed into a return value.
 * In the tree window each item keeps its address in Qt::UserRole, and an empty address marks a
 * heading that cannot be chosen. The button handlers set m_code before accept(), and Execute reads
 * it after exec() returns.
 */
#include "scripts/ui/ScriptWindows.h"

#include "scripts/HostText.h"
#include "scripts/ScriptResults.h"
#include "settings/Translation.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

void OpenWebAddress(const QString &address)
{
    // The check runs on the address as given, but the trimmed address is what gets opened;
    // anything IsWebAddress rejects is ignored without a message.
    if (scripts::IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address.trimmed()));
}

TMemoWin::TMemoWin(QWidget *parent)
    : QDialog(parent)
    , Memo(new QPlainTextEdit(this))
{
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addWidget(buttons);
    resize(480, 320);
}

bool TMemoWin::Execute(const QString &caption, QString &value, bool readOnly)
{
    setWindowTitle(caption);
    Memo->setPlainText(value);
    Memo->setReadOnly(readOnly);
    // On Cancel or when the window is closed, `value` keeps what the caller passed in.
    if (exec() != QDialog::Accepted)
        return false;
    value = Memo->toPlainText();
    return true;
}

TPickTreeWin::TPickTreeWin(QWidget *parent)
    : QDialog(parent)
    , Tree(new QTreeWidget(this))
{
    Tree->setHeaderHidden(true);
    btnOK = new QPushButton(Tr("OK"), this);
    btnMore = new QPushButton(Tr("Find &more"), this);
    btnView = new QPushButton(Tr("&View Page"), this);
    btnCancel = new QPushButton(Tr("Cancel"), this);
    btnOK->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(btnView);
    row->addStretch();
    row->addWidget(btnMore);
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Tree);
    layout->addLayout(row);
    resize(520, 420);
    connect(Tree, &QTreeWidget::currentItemChanged, this, &TPickTreeWin::updateButtons);
    // Double-clicking a heading does nothing, because headings have an empty address; only items
    // that carry an address accept with code 1.
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && !item->data(0, Qt::UserRole).toString().isEmpty()) {
            m_code = 1;
            accept();
        }
    });
    // OK is enabled only while the current item has an address (see updateButtons), so code 1
    // always comes with one.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_code = 1;
        accept();
    });
    // Find more accepts rather than rejects, so Execute can tell it apart from Cancel through
    // m_code 2.
    connect(btnMore, &QPushButton::clicked, this, [this] {
        m_code = 2;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnView, &QPushButton::clicked, this, [this] { OpenWebAddress(currentAddress()); });
}

QString TPickTreeWin::currentAddress() const
{
    return Tree->currentItem() ? Tree->currentItem()->data(0, Qt::UserRole).toString() : QString();
}

void TPickTreeWin::updateButtons()
{
    // Headings have no address, so OK is disabled on them; View Page also needs IsWebAddress to
    // accept the address.
    const bool item = !currentAddress().isEmpty();
    btnOK->setEnabled(item);
    btnView->setEnabled(item && scripts::IsWebAddress(currentAddress()));
}

int TPickTreeWin::Execute(const QString &title, const scripts::TPickTree &tree, QString &address)
{
    setWindowTitle(title);
    Tree->clear();
    // The filler is a std::function so the lambda can call itself for the children. A null parent
    // adds the node as a top-level item of the tree.
    std::function<void(QTreeWidgetItem *, const std::vector<scripts::TPickTree::Node> &)> fill =
        [&](QTreeWidgetItem *parent, const std::vector<scripts::TPickTree::Node> &nodes) {
            for (const auto &node : nodes) {
                auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
                item->setText(0, node.Caption);
                item->setData(0, Qt::UserRole, node.Address);
                // Nodes without an address are headings and are shown in bold.
                if (node.Address.isEmpty()) {
                    QFont font = item->font(0);
                    font.setBold(true);
                    item->setFont(0, font);
                }
                fill(item, node.Children);
            }
        };
    fill(nullptr, tree.Roots());
    Tree->expandAll();
    // Making the first item current emits currentItemChanged and so updates the buttons. The
    // explicit updateButtons call below covers an empty tree, where OK ends up disabled.
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
    btnMore->setEnabled(!tree.MoreLink().isEmpty());
    updateButtons();
    // Clears the code left by a previous Execute before this one's exec().
    m_code = 0;
    if (exec() != QDialog::Accepted)
        return 0;
    // The address is written only for OK; on Find more and Cancel it stays as the caller gave it.
    if (m_code == 1)
        address = currentAddress();
    return m_code;
}

TPickListWin::TPickListWin(QWidget *parent)
    : QDialog(parent)
    , List(new QListWidget(this))
    , Pane(new QPlainTextEdit(this))
{
    setWindowTitle(Tr("Description selection"));
    Pane->setReadOnly(true);
    btnOK = new QPushButton(Tr("OK"), this);
    auto *cancel = new QPushButton(Tr("Cancel"), this);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List, 1);
    layout->addWidget(Pane, 1);
    layout->addLayout(row);
    resize(560, 440);
    // The pane shows the full text of the current row. After clear() the row is -1, which disables
    // OK, and m_texts.value gives an empty string for any row outside the list.
    connect(List, &QListWidget::currentRowChanged, this, [this](int row) {
        btnOK->setEnabled(row >= 0);
        if (row >= 0)
            Pane->setPlainText(m_texts.value(row));
    });
    connect(List, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TPickListWin::Execute(const QString &welcome, const QStringList &texts)
{
    m_texts = texts;
    List->clear();
    for (const QString &text : texts) {
        // Each row shows the text cut by Utf8Prefix to 128 on its UTF-8 form, with " (...)"
        // appended even when nothing was cut.
        const std::string utf8 = text.toStdString();
        List->addItem(QString::fromStdString(scripts::Utf8Prefix(utf8, 128)) + QStringLiteral(" (...)"));
    }
    // Until a row is chosen, the pane shows the welcome text and OK stays disabled.
    Pane->setPlainText(welcome);
    btnOK->setEnabled(false);
    if (exec() != QDialog::Accepted)
        return -1;
    // Rows were added in the order of `texts`, so the current row indexes `texts` directly.
    return List->currentRow();
}
