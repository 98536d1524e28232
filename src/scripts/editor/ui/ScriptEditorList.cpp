// The "Scripts" page (list, language filter, information box) and the
// current script's options and limitations.
#include "mainwindow/ui/widgets/IconStrips.h"
#include "scripts/ScriptList.h"
#include "scripts/editor/PropertyRules.h"
#include "scripts/editor/ui/ScriptEditorWidget.h"
#include "scripts/editor/ui/ScriptTextEdit.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace scripts::editor;

namespace {
// Column 0 of each row in the script list stores, under this role, its TScriptInfo pointer as a
// quintptr. These pointers belong to the current m_list and become invalid when fillList replaces
// it.
constexpr int kInfoRole = Qt::UserRole + 1;
}

// Builds the list, the tool row, the info tabs and a 3:1 vertical splitter, then connects their
// signals. It uses actions made in buildActions, so it must run after buildActions, as the
// constructor does.
void TScriptEditorWidget::buildScriptsPage(QWidget *page)
{
    lstScripts = new QTreeWidget(page);
    lstScripts->setColumnCount(3);
    lstScripts->setHeaderLabels({ Tr("Title"), Tr("Description"), Tr("Language") });
    lstScripts->setRootIsDecorated(false);
    lstScripts->setSortingEnabled(true);
    lstScripts->sortByColumn(0, Qt::AscendingOrder);
    lstScripts->setContextMenuPolicy(Qt::CustomContextMenu);
    lstScripts->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    menuLanguage = new QMenu(Tr("&Language Filter"), this);
    auto *filterButton = new QToolButton(page);
    filterButton->setText(Tr("&Language Filter"));
    filterButton->setMenu(menuLanguage);
    filterButton->setPopupMode(QToolButton::InstantPopup);
    auto *viewList = new QToolButton(page);
    viewList->setDefaultAction(actViewList);
    auto *viewDetailed = new QToolButton(page);
    viewDetailed->setDefaultAction(actViewDetailed);
    auto *tools = new QHBoxLayout;
    tools->addWidget(filterButton);
    tools->addStretch();
    tools->addWidget(viewList);
    tools->addWidget(viewDetailed);

    tabInfo = new QTabWidget(page);
    lblGeneral = new QLabel(tabInfo);
    lblGeneral->setTextFormat(Qt::RichText);
    lblGeneral->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblGeneral->setWordWrap(true);
    lblGeneral->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Links are not opened by the label. linkActivated sends them to the openUrl hook instead,
    // which may be replaced or left empty.
    lblGeneral->setOpenExternalLinks(false);
    txtComments = new QPlainTextEdit(tabInfo);
    txtComments->setReadOnly(true);
    txtLicense = new QPlainTextEdit(tabInfo);
    txtLicense->setReadOnly(true);
    tabInfo->addTab(lblGeneral, Tr("General"));
    tabInfo->addTab(txtComments, Tr("Comments"));
    tabInfo->addTab(txtLicense, Tr("License"));

    auto *splitter = new QSplitter(Qt::Vertical, page);
    auto *top = new QWidget(splitter);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addLayout(tools);
    topLayout->addWidget(lstScripts);
    splitter->addWidget(top);
    splitter->addWidget(tabInfo);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(lstScripts, &QTreeWidget::currentItemChanged, this, [this] { showInfo(selectedScript()); });
    // OpenFile itself asks about unsaved text and refuses while a run is active. The Busy test
    // here only skips a call that would fail anyway.
    connect(lstScripts, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        auto *info = reinterpret_cast<scripts::TScriptInfo *>(item->data(0, kInfoRole).value<quintptr>());
        if (info && !m_session->Busy())
            OpenFile(info->FullPath());
    });
    connect(lstScripts, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        // The enabled state is worked out again each time the menu opens. Delete is allowed only
        // when no run is active and a row is current.
        actScriptDelete->setEnabled(!m_session->Busy() && selectedScript());
        menu.addAction(actScriptDelete);
        menu.addAction(actRefresh);
        menu.addAction(actOpenDirectory);
        menu.exec(lstScripts->viewport()->mapToGlobal(pos));
    });
    connect(lblGeneral, &QLabel::linkActivated, this, [this](const QString &link) {
        if (openUrl)
            openUrl(QUrl(link));
    });
    connect(actScriptDelete, &QAction::triggered, this, &TScriptEditorWidget::deleteListedScript);
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (!m_session->Busy())
            fillList();
    });
    connect(actOpenDirectory, &QAction::triggered, this, [this] { OpenDocument(m_setup.ScriptsFolder); });
    // The menu is rebuilt so that its checkmarks match the cleared exclusion list.
    connect(actLangAll, &QAction::triggered, this, [this] {
        m_langExcluded.clear();
        fillLanguageMenu();
        applyLanguageFilter();
    });
    connect(actLangNone, &QAction::triggered, this, [this] {
        // Excluding every known language hides every row.
        m_langExcluded = m_list->Languages();
        fillLanguageMenu();
        applyLanguageFilter();
    });
}

scripts::TScriptInfo *TScriptEditorWidget::selectedScript() const
{
    QTreeWidgetItem *item = lstScripts->currentItem();
    return item ? reinterpret_cast<scripts::TScriptInfo *>(item->data(0, kInfoRole).value<quintptr>())
                : nullptr;
}

// Finds the row by comparing stored pointers, one row at a time. It returns null for entries that
// have no row, such as unnamed entries, which fillList skips.
QTreeWidgetItem *TScriptEditorWidget::itemOf(const scripts::TScriptInfo *info) const
{
    for (int k = 0; k < lstScripts->topLevelItemCount(); ++k) {
        QTreeWidgetItem *item = lstScripts->topLevelItem(k);
        if (item->data(0, kInfoRole).value<quintptr>() == reinterpret_cast<quintptr>(info))
            return item;
    }
    return nullptr;
}

// Rebuilding m_list invalidates every entry pointer. So the current script is remembered by its
// full path, or as unnamed, and looked up again in the new list.
void TScriptEditorWidget::fillList()
{
    // The entries in memory are written first: the new list reads Scripts.ini.
    const QString current = m_script ? m_script->FullPath() : QString();
    const bool unnamed = m_script && m_script->FileName.isEmpty();
    if (m_list) {
        // Copies the field checkboxes into the old entry before the old list is saved.
        saveFieldSelection(false);
        m_list->Save();
    }
    m_list = std::make_unique<scripts::TScriptList>(m_setup.CataloguePath, m_setup.ScriptsFolder,
                                                    u"*." + ScriptExtension(m_setup.Kind));
    m_script = nullptr;
    // An unnamed current script is replaced by a new unnamed entry from the new list.
    if (unnamed)
        m_script = m_list->Add();
    else if (!current.isEmpty())
        m_script = m_list->Find(current) ? m_list->Find(current) : m_list->Add(current);

    // Sorting is turned off while rows are added and on again afterwards, so the list is sorted
    // once at the end rather than after each insert.
    lstScripts->setSortingEnabled(false);
    lstScripts->clear();
    for (int k = 0; k < m_list->Count(); ++k) {
        scripts::TScriptInfo *info = m_list->At(k);
        if (info->FileName.isEmpty())
            continue;
        addListItem(info);
    }
    lstScripts->setSortingEnabled(true);
    fillLanguageMenu();
    applyLanguageFilter();
    setViewStyle(m_viewStyle);
    // setScript selects the entry's row if it has one and refills the option and field panes. It
    // also drops any icon still waiting from the properties window.
    if (m_script)
        setScript(m_script);
    // If no row is current, the first row still visible in sorted order is chosen. When every row
    // is hidden by the filter, nothing is selected and the info box is cleared.
    if (!lstScripts->currentItem())
        for (int k = 0; k < lstScripts->topLevelItemCount(); ++k)
            if (!lstScripts->topLevelItem(k)->isHidden()) {
                lstScripts->setCurrentItem(lstScripts->topLevelItem(k));
                break;
            }
    showInfo(selectedScript());
}

// Adds one row for the entry. Column 0 shows the site icon only if the icon file exists. The row
// starts hidden if its language is excluded.
void TScriptEditorWidget::addListItem(scripts::TScriptInfo *info)
{
    auto *item = new QTreeWidgetItem(lstScripts);
    item->setText(0, info->DisplayTitle());
    item->setText(1, info->Properties.Description);
    item->setText(2, info->Properties.Language);
    item->setIcon(2, mainwindow::flagIcon(info->Properties.Language));
    item->setData(0, kInfoRole, QVariant::fromValue(reinterpret_cast<quintptr>(info)));
    const QString icon = SiteIconPath(m_setup.ScriptsFolder, info->FileName);
    if (QFile::exists(icon))
        item->setIcon(0, QIcon(icon));
    item->setToolTip(0, QDir::toNativeSeparators(info->FullPath()));
    item->setHidden(m_langExcluded.contains(info->Properties.Language));
}

// Builds one checkable action per language known to the list, checked unless that language is
// excluded. Check All and Check None are appended after a separator.
void TScriptEditorWidget::fillLanguageMenu()
{
    menuLanguage->clear();
    for (const QString &language : m_list->Languages()) {
        QAction *a = menuLanguage->addAction(mainwindow::flagIcon(language), language);
        a->setCheckable(true);
        a->setChecked(!m_langExcluded.contains(language));
        connect(a, &QAction::toggled, this, [this, language](bool on) {
            // removeAll before the conditional append keeps each language at most once in
            // m_langExcluded, even if it is unchecked again.
            m_langExcluded.removeAll(language);
            if (!on)
                m_langExcluded << language;
            applyLanguageFilter();
        });
    }
    menuLanguage->addSeparator();
    menuLanguage->addAction(actLangAll);
    menuLanguage->addAction(actLangNone);
}

void TScriptEditorWidget::applyLanguageFilter()
{
    for (int k = 0; k < lstScripts->topLevelItemCount(); ++k) {
        QTreeWidgetItem *item = lstScripts->topLevelItem(k);
        // The filter compares against the text in column 2, which addListItem fills from
        // Properties.Language.
        item->setHidden(m_langExcluded.contains(item->text(2)));
    }
}

void TScriptEditorWidget::setViewStyle(int style)
{
    // Any style other than 3 becomes 1; for example, 2 gives the plain list. The detailed style
    // shows the Description column and the header.
    m_viewStyle = style == 3 ? 3 : 1;
    const bool detailed = m_viewStyle == 3;
    lstScripts->setColumnHidden(1, !detailed);
    lstScripts->setHeaderHidden(!detailed);
    actViewList->setChecked(!detailed);
    actViewDetailed->setChecked(detailed);
}

// With no entry, all three tabs are cleared. Otherwise the General tab is built as HTML from
// escaped property text, and the site becomes a link only when IsOpenableLink accepts it.
void TScriptEditorWidget::showInfo(scripts::TScriptInfo *info)
{
    if (!info) {
        lblGeneral->clear();
        txtComments->clear();
        txtLicense->clear();
        return;
    }
    const scripts::TScriptProperties &p = info->Properties;
    QString site = p.Site.toHtmlEscaped();
    if (IsOpenableLink(QUrl(p.Site)))
        site = QStringLiteral("<a href=\"%1\">%2</a>").arg(p.Site.toHtmlEscaped(), site);
    // Authors often give a mail address in angle brackets: it becomes a mailto link.
    QString authors = p.Authors.toHtmlEscaped();
    // The '<' used is the last one before the first '@', and the '>' is the first one after it.
    // The trimmed text between them becomes a mailto link only if that URL is openable. Text after
    // the '>' is then left out, and an '@' at position 0 is not handled.
    const qsizetype at = p.Authors.indexOf(u'@');
    if (at > 0) {
        const qsizetype open = p.Authors.lastIndexOf(u'<', at), close = p.Authors.indexOf(u'>', at);
        if (open >= 0 && close > at) {
            const QString mail = p.Authors.mid(open + 1, close - open - 1).trimmed();
            if (IsOpenableLink(QUrl(u"mailto:" + mail)))
                authors = p.Authors.left(open).toHtmlEscaped() +
                    QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail.toHtmlEscaped());
        }
    }
    lblGeneral->setText(QStringLiteral("<b>%1</b> %2<br><b>%3</b> %4<br><b>%5</b> %6<br><b>%7</b> %8")
                            .arg(Tr("Script authors:").toHtmlEscaped(), authors,
                                 Tr("Site address:").toHtmlEscaped(), site,
                                 Tr("Site language:").toHtmlEscaped(), p.Language.toHtmlEscaped(),
                                 Tr("Script version:").toHtmlEscaped(), p.Version.toHtmlEscaped()));
    txtComments->setPlainText(BarsToLines(p.Comments));
    txtLicense->setPlainText(BarsToLines(p.License));
}

// Deletes the file of the selected row after confirmation. If that row is the script being edited,
// the user is first asked about unsaved changes, and afterwards an empty script takes its place.
// fillList then reloads the list from disk.
void TScriptEditorWidget::deleteListedScript()
{
    scripts::TScriptInfo *info = selectedScript();
    if (!info || m_session->Busy() || !MessageBox::ConfirmDelete(this))
        return;
    if (info == m_script) {
        if (!confirmDiscard())
            return;
        m_files.SetModified(false);
    }
    const QString path = info->FullPath();
    if (!QFile::remove(path)) {
        showError(Tr("Cannot delete file %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The catalogue section is erased as well, so the entry does not come back on the next reload.
    m_list->Catalogue().EraseSection(info->FileName);
    if (info == m_script) {
        m_script = nullptr;
        NewFile();
    }
    fillList();
}

// Every change of current entry comes through here. Any pending icon is dropped, the row is
// selected if listed, and the option and field panes are refilled.
void TScriptEditorWidget::setScript(scripts::TScriptInfo *info)
{
    m_script = info;
    m_iconChanged = false;
    m_iconBytes.clear();
    if (QTreeWidgetItem *item = itemOf(info))
        lstScripts->setCurrentItem(item);
    fillOptions();
    fillFields();
}

// Lists each option's name and numeric value, with the same tooltip on both columns. updateState
// follows because the Change and Defaults buttons depend on the option rows.
void TScriptEditorWidget::fillOptions()
{
    lstOptions->clear();
    if (m_script)
        for (const auto &option : m_script->Options) {
            auto *item = new QTreeWidgetItem(lstOptions);
            item->setText(0, option->Name);
            item->setText(1, QString::number(option->Value));
            item->setToolTip(0, OptionTip(*option));
            item->setToolTip(1, OptionTip(*option));
        }
    updateState();
}

void TScriptEditorWidget::changeOption()
{
    QTreeWidgetItem *item = lstOptions->currentItem();
    // The option is found by the name in column 0. There is nothing to pick if it has no choices.
    scripts::TScriptOption *option = m_script && item ? m_script->FindOption(item->text(0)) : nullptr;
    if (!option || m_session->Busy() || option->Choices.isEmpty())
        return;
    QStringList items;
    int index = 0;
    // The dialog preselects the choice whose value equals the current one. If none matches, it
    // preselects choice 0.
    for (int k = 0; k < option->Choices.size(); ++k) {
        items << ValueChoiceText(option->Choices.at(k));
        if (option->Choices.at(k).Value == option->Value)
            index = k;
    }
    if (!askChoice || !askChoice(Tr("Value for option \"%1\"").arg(option->Name), items, index))
        return;
    option->Value = option->Choices.value(index).Value;
    const int row = lstOptions->indexOfTopLevelItem(item);
    fillOptions();
    // fillOptions clears the list, so the same row is made current again by its position.
    lstOptions->setCurrentItem(lstOptions->topLevelItem(row));
}

void TScriptEditorWidget::defaultOptions()
{
    if (!m_script || m_session->Busy())
        return;
    ResetOptions(m_script->Options);
    fillOptions();
}

// Lists every modifiable field as a checkbox, checked unless the entry excludes it. With no entry,
// all boxes are unchecked and the group is disabled.
void TScriptEditorWidget::fillFields()
{
    lstFields->clear();
    for (int id : scripts::ModifiableFields()) {
        auto *item = new QListWidgetItem(Tr(scripts::FieldCatalogueName(id)), lstFields);
        item->setData(Qt::UserRole, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool allowed = m_script && !m_script->Fields.Excluded.contains(id);
        item->setCheckState(allowed ? Qt::Checked : Qt::Unchecked);
    }
    grpLimits->setEnabled(m_script != nullptr);
}

void TScriptEditorWidget::checkFields(bool on)
{
    for (int k = 0; k < lstFields->count(); ++k)
        lstFields->item(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Only Information scripts that have a current entry and a filled field list take part. Unchecked
// boxes become the excluded set. An unnamed entry keeps the set in memory only, and writeCatalogue
// also saves the list, with a warning if that fails.
void TScriptEditorWidget::saveFieldSelection(bool writeCatalogue)
{
    if (!m_script || m_setup.Kind != ScriptKind::Information || lstFields->count() == 0)
        return;
    catalog::FieldSet excluded;
    for (int k = 0; k < lstFields->count(); ++k)
        if (lstFields->item(k)->checkState() != Qt::Checked)
            excluded = excluded | catalog::FieldSet { lstFields->item(k)->data(Qt::UserRole).toInt() };
    m_script->Fields.Excluded = excluded;
    if (m_script->FileName.isEmpty())
        return;
    m_script->Save();
    if (writeCatalogue && !m_list->Save())
        MessageBox::Warning(this, Tr("The script list could not be saved: %1").arg(m_list->Error()));
}
