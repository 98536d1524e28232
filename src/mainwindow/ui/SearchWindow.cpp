/*
 * Builds the search window from the textCriteria table: one line edit per entry spread over three
 * tabs, with the Year, File size and Cd Count rows added after set entries, the rating and
 * users-seen rows on the user tab, and a User Filter group below. criteria() and setCriteria()
 * copy between the widgets and a SearchCriteria through the table's member pointers, in table
 * order. search() builds the query and passes it to the runSearch callback; filterButton first
 * runs the search, then hands the encoded filter to saveFilter. The operator buttons keep their
 * code in a "code" property, and done() writes those codes, the title mode and the window
 * placement to the Search form settings however the window closes.
 */
#include "mainwindow/ui/SearchWindow.h"

#include "settings/FormOptions.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using catalog::OperatorCode;
using catalog::SearchCriteria;

namespace {

// The text criteria in the order of their pages; user captions come from the settings.
struct TextCriterion
{
    // A translation key; for the page-2 entries it is a fixed name that the constructor replaces
    // with the user's caption, but field() still finds the entry by it.
    const char *caption;
    // Lets criteria() and setCriteria() reach the matching SearchCriteria string without one line
    // per field.
    QString SearchCriteria::*member;
    // Tab index, 0 to 2.
    int page;
    int maxLength;
};
// The order ties three things together: d->texts is indexed like this table, the Year and File
// size rows follow the Media and Audio Codec entries, and the four page-2 entries must stay in the
// order of the userCaption array.
const TextCriterion textCriteria[] = {
    { TrNoop("Original Title"), &SearchCriteria::originalTitle, 0, 20 },
    { TrNoop("Translated Title"), &SearchCriteria::translatedTitle, 0, 20 },
    { TrNoop("Media Label"), &SearchCriteria::mediaLabel, 0, 20 },
    { TrNoop("Format"), &SearchCriteria::format, 0, 20 },
    { TrNoop("Media"), &SearchCriteria::media, 0, 20 },
    { TrNoop("Cast"), &SearchCriteria::cast, 0, 20 },
    { TrNoop("Director"), &SearchCriteria::director, 0, 20 },
    { TrNoop("Writer"), &SearchCriteria::writer, 0, 20 },
    { TrNoop("Genre"), &SearchCriteria::genre, 0, 30 },
    { TrNoop("Original Music"), &SearchCriteria::originalMusic, 0, 20 },
    { TrNoop("Subtitle"), &SearchCriteria::subtitle, 0, 20 },
    { TrNoop("Words"), &SearchCriteria::words, 0, 200 },
    { TrNoop("Video Codec"), &SearchCriteria::videoCodec, 1, 20 },
    { TrNoop("Audio Codec"), &SearchCriteria::audioCodec, 1, 20 },
    { TrNoop("Release Group"), &SearchCriteria::releaseGroup, 1, 20 },
    { TrNoop("Release Type"), &SearchCriteria::releaseType, 1, 20 },
    { TrNoop("Dub"), &SearchCriteria::dub, 1, 20 },
    { TrNoop("Cover"), &SearchCriteria::cover, 1, 20 },
    { TrNoop("Country"), &SearchCriteria::country, 1, 20 },
    { TrNoop("Language"), &SearchCriteria::language, 1, 20 },
    { TrNoop("Source"), &SearchCriteria::source, 1, 20 },
    { TrNoop("Tag"), &SearchCriteria::tag, 1, 20 },
    { "UserLookup1", &SearchCriteria::userLookup1, 2, 20 },
    { "UserLookup2", &SearchCriteria::userLookup2, 2, 20 },
    { "UserText1", &SearchCriteria::userText1, 2, 20 },
    { "UserText2", &SearchCriteria::userText2, 2, 20 },
};

QString operatorText(OperatorCode op)
{
    // Greater gives ">", Less gives "<", and any other code shows "=".
    return op == OperatorCode::Greater ? QStringLiteral(">")
        : op == OperatorCode::Less     ? QStringLiteral("<")
                                       : QStringLiteral("=");
}

} // namespace

// The widgets behind the window's criteria, kept out of the header.
struct TSearchf::Parts
{
    std::vector<QLineEdit *> texts; // in textCriteria order
    QComboBox *year = nullptr, *rating = nullptr, *personalRating = nullptr;
    QLineEdit *fileSize = nullptr, *cdCount = nullptr;
    QCheckBox *useRating = nullptr, *usePersonalRating = nullptr, *usersSeen = nullptr;
    // One box for each of users 1 to 5, captioned with UserName(n + 1).
    QCheckBox *users[5] = {};
    QRadioButton *seen = nullptr, *notSeen = nullptr;
    QToolButton *yearOp = nullptr, *ratingOp = nullptr, *personalRatingOp = nullptr, *fileSizeOp = nullptr,
                *cdCountOp = nullptr;
    QGroupBox *filterGroup = nullptr;
    QPushButton *toggle = nullptr;
    // Follows the "?" button through its toggled signal; criteria() and done() read this copy.
    bool titleContains = false;
};

namespace {

// The stored code goes through operatorFromCode before use; each click moves to nextOperator and
// updates both the property and the shown sign.
QToolButton *operatorButton(QWidget *parent, int storedCode)
{
    auto *b = new QToolButton(parent);
    const OperatorCode op = catalog::operatorFromCode(storedCode);
    b->setProperty("code", int(op));
    b->setText(operatorText(op));
    QObject::connect(b, &QToolButton::clicked, b, [b] {
        const OperatorCode next = catalog::nextOperator(OperatorCode(b->property("code").toInt()));
        b->setProperty("code", int(next));
        b->setText(operatorText(next));
    });
    return b;
}

// Reads back the code the button holds now.
OperatorCode codeOf(const QToolButton *b)
{
    return OperatorCode(b->property("code").toInt());
}

// Sets a code directly without cycling, for setCriteria.
void setCode(QToolButton *b, OperatorCode op)
{
    b->setProperty("code", int(op));
    b->setText(operatorText(op));
}

// The row box gets no parent here; adding it to a form layout gives it one.
QWidget *withButton(QWidget *field, QToolButton *button)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(button);
    return box;
}

// Item index n holds n + 1, so index 5 is "6".
QComboBox *ratingList(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (int n = 1; n <= 10; ++n)
        box->addItem(QString::number(n));
    box->setCurrentIndex(5); // "6"
    return box;
}

} // namespace

TSearchf::TSearchf(QWidget *owner, TOrvikMcSettings &settings, Mode mode)
    : QDialog(owner)
    , d(std::make_unique<Parts>())
    , m_settings(settings)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("Searchf"));
    setWindowTitle(Tr("Search"));
    TSettingsSearchOptions &stored = *settings.Forms().Search;
    TSettingsUsers &users = *settings.Options().Users;
    auto *layout = new QVBoxLayout(this);
    auto *banner = new QLabel(Tr("Search Movie"), this);
    QFont big = banner->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    banner->setFont(big);
    layout->addWidget(banner);

    // Each form is stored at the count before its tab is added, so forms[0..2] match the page
    // numbers in the table.
    pages = new QTabWidget(this);
    QFormLayout *forms[3];
    for (const char *caption : { TrNoop("General"), TrNoop("Personel && Disc"), TrNoop("User Infos") }) {
        auto *page = new QWidget(pages);
        forms[pages->count()] = new QFormLayout(page);
        pages->addTab(page, Tr(caption));
    }
    layout->addWidget(pages, 1);

    const QString userCaption[] = { users.UserLookup1(), users.UserLookup2(), users.UserText1(),
                                    users.UserText2() };
    int userIndex = 0;
    // userIndex moves only on page-2 entries, taking the captions in table order.
    for (const TextCriterion &c : textCriteria) {
        auto *edit = new QLineEdit(this);
        edit->setMaxLength(c.maxLength);
        d->texts.push_back(edit);
        const QString caption = c.page == 2 ? userCaption[userIndex++] : Tr(c.caption);
        // Original Title is the only field with the "?" button, which makes the title search a
        // contains search.
        if (c.member == &SearchCriteria::originalTitle) {
            bTitleMode = new QToolButton(this);
            bTitleMode->setText(QStringLiteral("?"));
            bTitleMode->setCheckable(true);
            bTitleMode->setToolTip(Tr("Advanced Field Searching"));
            // A stored 1 means contains; done() writes 1 or 2.
            d->titleContains = stored.AdvancedFind() == 1;
            bTitleMode->setChecked(d->titleContains);
            connect(bTitleMode, &QToolButton::toggled, this, [this](bool on) { d->titleContains = on; });
            forms[0]->addRow(caption, withButton(edit, bTitleMode));
        } else {
            forms[c.page]->addRow(caption, edit);
        }
        // Year goes right after Media on page 0; its first item is blank, then years from the
        // current one down to 1900, and it stays editable for other values.
        if (c.member == &SearchCriteria::media) {
            d->year = new QComboBox(this);
            d->year->setEditable(true);
            d->year->addItem(QString());
            for (int y = QDate::currentDate().year(); y >= 1900; --y)
                d->year->addItem(QString::number(y));
            d->year->lineEdit()->setMaxLength(4);
            d->yearOp = operatorButton(this, stored.Year());
            forms[0]->addRow(Tr("Year"), withButton(d->year, d->yearOp));
        }
        // File size and Cd Count go right after Audio Codec on page 1.
        if (c.member == &SearchCriteria::audioCodec) {
            d->fileSize = new QLineEdit(this);
            d->fileSize->setMaxLength(10);
            d->fileSizeOp = operatorButton(this, stored.Filesize());
            forms[1]->addRow(Tr("File size") + QStringLiteral(" (") + Tr("MB") + u')',
                             withButton(d->fileSize, d->fileSizeOp));
            d->cdCount = new QLineEdit(this);
            d->cdCount->setMaxLength(5);
            d->cdCountOp = operatorButton(this, stored.CdCount());
            forms[1]->addRow(Tr("Cd Count"), withButton(d->cdCount, d->cdCountOp));
        }
    }
    // Ratings and the seen marks on the user page.
    d->useRating = new QCheckBox(Tr("Rating"), this);
    d->rating = ratingList(this);
    d->ratingOp = operatorButton(this, stored.RatingCase());
    // Rows 0 and 1 put the two ratings above the user text rows already on page 2.
    forms[2]->insertRow(0, d->useRating, withButton(d->rating, d->ratingOp));
    d->usePersonalRating = new QCheckBox(Tr("Pers. Rating"), this);
    d->personalRating = ratingList(this);
    d->personalRatingOp = operatorButton(this, stored.PRatingCase());
    forms[2]->insertRow(1, d->usePersonalRating, withButton(d->personalRating, d->personalRatingOp));
    d->usersSeen = new QCheckBox(Tr("Users Seen"), this);
    auto *seenBox = new QWidget(this);
    auto *seenLayout = new QHBoxLayout(seenBox);
    seenLayout->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < 5; ++n) {
        d->users[n] = new QCheckBox(users.UserName(n + 1), seenBox);
        seenLayout->addWidget(d->users[n]);
    }
    d->seen = new QRadioButton(Tr("Seen"), seenBox);
    d->notSeen = new QRadioButton(Tr("Not Seen"), seenBox);
    d->seen->setChecked(true);
    seenLayout->addWidget(d->seen);
    seenLayout->addWidget(d->notSeen);
    forms[2]->addRow(d->usersSeen, seenBox);
    // Example: Users Seen ticked but no user ticked leaves Seen and Not Seen disabled; ticking one
    // user enables them.
    auto enabling = [this] {
        d->rating->setEnabled(d->useRating->isChecked());
        d->ratingOp->setEnabled(d->useRating->isChecked());
        d->personalRating->setEnabled(d->usePersonalRating->isChecked());
        d->personalRatingOp->setEnabled(d->usePersonalRating->isChecked());
        bool anyUser = false;
        for (QCheckBox *u : d->users) {
            u->setEnabled(d->usersSeen->isChecked());
            anyUser = anyUser || u->isChecked();
        }
        d->seen->setEnabled(d->usersSeen->isChecked() && anyUser);
        d->notSeen->setEnabled(d->usersSeen->isChecked() && anyUser);
    };
    for (QCheckBox *box : { d->useRating, d->usePersonalRating, d->usersSeen })
        connect(box, &QCheckBox::toggled, this, enabling);
    for (QCheckBox *box : d->users)
        connect(box, &QCheckBox::toggled, this, enabling);
    // Runs once so the starting enabled states match the unticked boxes.
    enabling();

    // The "User Filter" group.
    d->filterGroup = new QGroupBox(Tr("User Filter"), this);
    auto *filterForm = new QFormLayout(d->filterGroup);
    eName = new QLineEdit(d->filterGroup);
    cbState = new QComboBox(d->filterGroup);
    cbState->addItem(Tr("Group Item"), -1);
    cbState->addItem(Tr("Filter Item"), 1);
    // Filter Item is chosen before the change handler is connected, so the handler does not run
    // for it.
    cbState->setCurrentIndex(1);
    bFilter =
        new QPushButton(mode == Mode::FilterEdit ? Tr("Save Filter") : Tr("Add Filter"), d->filterGroup);
    filterForm->addRow(Tr("Name"), eName);
    filterForm->addRow(Tr("State"), cbState);
    filterForm->addRow(QString(), bFilter);
    layout->addWidget(d->filterGroup);
    // Choosing Group Item disables the criteria tabs and Search and Clear, since a group stores no
    // query.
    connect(cbState, &QComboBox::currentIndexChanged, this, [this] {
        const bool filter = cbState->currentData().toInt() == 1;
        pages->setEnabled(filter);
        bSearch->setEnabled(filter);
        bClear->setEnabled(filter);
    });
    connect(bFilter, &QPushButton::clicked, this, &TSearchf::filterButton);

    auto *buttons = new QHBoxLayout;
    d->toggle = new QPushButton(this);
    connect(d->toggle, &QPushButton::clicked, this,
            [this] { showFilterGroup(!d->filterGroup->isVisible()); });
    bSearch = new QPushButton(Tr("&Search"), this);
    bSearch->setDefault(true);
    bClear = new QPushButton(Tr("Clear"), this);
    auto *cancel = new QPushButton(Tr("Cancel"), this);
    buttons->addWidget(d->toggle);
    buttons->addStretch(1);
    buttons->addWidget(bSearch);
    buttons->addWidget(bClear);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(bSearch, &QPushButton::clicked, this, &TSearchf::search);
    connect(bClear, &QPushButton::clicked, this, &TSearchf::clear);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Find opens with the filter group hidden; Filter Add and Filter Edit show it.
    showFilterGroup(mode != Mode::Find);
    RestorePlacement(this, settings.Forms().Form(FormId::Search));
    // Focus goes to Original Title, the first table entry.
    d->texts.front()->setFocus();
}

TSearchf::~TSearchf() = default;

// Compares caption text and returns null when no entry matches; page-2 entries answer to their
// fixed names.
QLineEdit *TSearchf::field(const char *caption) const
{
    for (size_t i = 0; i < std::size(textCriteria); ++i)
        if (qstrcmp(textCriteria[i].caption, caption) == 0)
            return d->texts[i];
    return nullptr;
}

void TSearchf::showFilterGroup(bool shown)
{
    d->filterGroup->setVisible(shown);
    // The window grows and shrinks with the group (not when it first opens:
    // the stored placement decides then).
    if (isVisible())
        adjustSize();
    // While the group is shown the toggle has no text, only the "User Filter" tooltip.
    d->toggle->setText(shown ? QString() : Tr("Add Filter"));
    d->toggle->setToolTip(shown ? Tr("User Filter") : QString());
    if (shown)
        eName->setFocus();
}

SearchCriteria TSearchf::criteria() const
{
    SearchCriteria c;
    // Text fields are taken untrimmed; year, file size and cd count are trimmed below.
    for (size_t i = 0; i < std::size(textCriteria); ++i)
        c.*(textCriteria[i].member) = d->texts[i]->text();
    c.titleContains = d->titleContains;
    c.year = d->year->currentText().trimmed();
    c.yearOp = codeOf(d->yearOp);
    c.useRating = d->useRating->isChecked();
    c.rating = d->rating->currentText();
    c.ratingOp = codeOf(d->ratingOp);
    c.usePersonalRating = d->usePersonalRating->isChecked();
    c.personalRating = d->personalRating->currentText();
    c.personalRatingOp = codeOf(d->personalRatingOp);
    c.fileSize = d->fileSize->text().trimmed();
    c.fileSizeOp = codeOf(d->fileSizeOp);
    c.cdCount = d->cdCount->text().trimmed();
    c.cdCountOp = codeOf(d->cdCountOp);
    c.useUsersSeen = d->usersSeen->isChecked();
    for (int n = 0; n < 5; ++n)
        c.users[size_t(n)] = d->users[n]->isChecked();
    // seen is true only when the Seen radio is on; false means Not Seen.
    c.seen = d->seen->isChecked();
    return c;
}

void TSearchf::setCriteria(const SearchCriteria &c)
{
    for (size_t i = 0; i < std::size(textCriteria); ++i)
        d->texts[i]->setText(c.*(textCriteria[i].member));
    // Setting the button fires toggled when its state changes, which also updates
    // d->titleContains.
    bTitleMode->setChecked(c.titleContains);
    d->year->setCurrentText(c.year);
    setCode(d->yearOp, c.yearOp);
    d->useRating->setChecked(c.useRating);
    d->rating->setCurrentText(c.rating);
    setCode(d->ratingOp, c.ratingOp);
    d->usePersonalRating->setChecked(c.usePersonalRating);
    d->personalRating->setCurrentText(c.personalRating);
    setCode(d->personalRatingOp, c.personalRatingOp);
    d->fileSize->setText(c.fileSize);
    setCode(d->fileSizeOp, c.fileSizeOp);
    d->cdCount->setText(c.cdCount);
    setCode(d->cdCountOp, c.cdCountOp);
    d->usersSeen->setChecked(c.useUsersSeen);
    for (int n = 0; n < 5; ++n)
        d->users[n]->setChecked(c.users[size_t(n)]);
    (c.seen ? d->seen : d->notSeen)->setChecked(true);
}

void TSearchf::setFilterNode(const QString &name, bool group)
{
    eName->setText(name);
    // Index 0 is Group Item; choosing it fires the state handler and disables the criteria.
    cbState->setCurrentIndex(group ? 0 : 1);
}

bool TSearchf::search()
{
    // Without a runSearch callback nothing runs and false is returned.
    if (!runSearch)
        return false;
    // Search and Clear stay disabled while the search runs and are enabled again whether it
    // succeeds or fails.
    bSearch->setEnabled(false);
    bClear->setEnabled(false);
    const bool ok = runSearch(catalog::buildSearch(criteria()));
    bSearch->setEnabled(true);
    bClear->setEnabled(true);
    return ok;
}

void TSearchf::clear()
{
    for (QLineEdit *edit : d->texts)
        edit->clear();
    d->year->setCurrentIndex(0);
    d->fileSize->clear();
    // Cd Count resets to "0", not blank; the user checkboxes keep their ticks, only the three
    // enabling boxes are cleared.
    d->cdCount->setText(QStringLiteral("0"));
    for (QCheckBox *box : { d->useRating, d->usePersonalRating, d->usersSeen })
        box->setChecked(false);
    // The list is then refreshed with the cleared criteria.
    search();
    if (pages->currentIndex() == 0)
        d->texts.front()->setFocus();
}

void TSearchf::filterButton()
{
    const QString name = eName->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::Warning(this, Tr("Please Enter the Filter Name"));
        eName->setFocus();
        return;
    }
    // The state box holds -1 for a group and 1 for a filter.
    const int state = cbState->currentData().toInt();
    catalog::TFilter filter;
    if (state == 1) {
        // A failed search keeps the window open and saves nothing.
        if (!search())
            return;
        // The query is built again from the same criteria the search just used.
        const catalog::SearchQuery query = catalog::buildSearch(criteria());
        filter = catalog::EncodeFilter(query.sql(), query.values);
    }
    if (saveFilter)
        saveFilter(name, state, filter);
    // A group is saved with an empty TFilter.
    accept();
}

void TSearchf::done(int result)
{
    TSettingsSearchOptions &stored = *m_settings.Forms().Search;
    // Runs for accept and reject alike, so the operator codes, title mode and placement are stored
    // either way.
    stored.SetAdvancedFind(d->titleContains ? 1 : 2);
    stored.SetYear(int(codeOf(d->yearOp)));
    stored.SetRatingCase(int(codeOf(d->ratingOp)));
    stored.SetPRatingCase(int(codeOf(d->personalRatingOp)));
    stored.SetFilesize(int(codeOf(d->fileSizeOp)));
    stored.SetCdCount(int(codeOf(d->cdCountOp)));
    StorePlacement(this, m_settings.Forms().Form(FormId::Search));
    QDialog::done(result);
}
