// The pages of the options window: their controls, the keys read into them
// and written back, the enabling rules and the defaults of each page.
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/SecretStore.h"
#include "settings/SettingsColors.h"
#include "settings/Translation.h"
#include "settings/ui/ColorSwatch.h"
#include "settings/ui/OptionFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Captions are in the order of the stored ToolbarColorType value. WriteKeys saves the row index,
// so reordering them changes what saved values mean.
constexpr const char *kColorTypes[] = {
    TrNoop("Automatic"),
    TrNoop("Greyed when inactive"),
    TrNoop("Blended light when inactive (XP style)"),
    TrNoop("Blended dark when inactive"),
    TrNoop("Always colored"),
};
// The row index is the stored AutoUpdates value; DefaultSettings picks row 1, "Once a Day".
constexpr const char *kUpdateChecks[] = { TrNoop("Never"), TrNoop("Once a Day"), TrNoop("Once a Week"),
                                          TrNoop("Once a Month") };
// The default Media Label format: the first entry of the format box, and what an empty format is
// saved as.
constexpr const char *kDefaultNumberFormat = "DVD-%.4d";

// Fills a read-only box with captions translated at fill time; the row index, not item data,
// identifies the choice.
QComboBox *fixedList(QWidget *parent, const char *const *items, int count)
{
    auto *box = new QComboBox(parent);
    for (int i = 0; i < count; ++i)
        box->addItem(Tr(items[i]));
    return box;
}

// When no item carries `value`, findData gives -1 and the box is left with no current item.
void selectData(QComboBox *box, const QVariant &value)
{
    box->setCurrentIndex(box->findData(value));
}

} // namespace

// Creates the General page. Its widgets go into the member pointers that ReadKeys, WriteKeys and
// UpdateEnabling use, so it must run before them.
QWidget *TOptionFrm::BuildGeneral()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    cbIncSearch = new QComboBox(page);
    top->addRow(Tr("Incremental Search"), cbIncSearch);
    layout->addLayout(top);

    // The group's own check box holds the ShowFilesIcons key; the two radio buttons choose
    // ShowFilesIconFormat.
    gbShowIcons = new QGroupBox(Tr("Show media icons in List"), page);
    gbShowIcons->setCheckable(true);
    rbFormatIcons = new QRadioButton(Tr("Format icons"), gbShowIcons);
    rbMediaIcons = new QRadioButton(Tr("Media icons"), gbShowIcons);
    auto *icons = new QHBoxLayout(gbShowIcons);
    icons->addWidget(rbFormatIcons);
    icons->addWidget(rbMediaIcons);
    icons->addStretch();
    layout->addWidget(gbShowIcons);

    auto *looks = new QGroupBox(Tr("Toolbar"), page);
    auto *looksForm = new QFormLayout(looks);
    cbIconSet = new QComboBox(looks);
    looksForm->addRow(Tr("Icon Set"), cbIconSet);
    cbColorType = fixedList(looks, kColorTypes, int(std::size(kColorTypes)));
    looksForm->addRow(Tr("Color Type"), cbColorType);
    cbTheme = new QComboBox(looks);
    // Each theme's name is also its item data, which ReadKeys and DefaultSettings search with
    // findData.
    for (const QString &theme : m_context.themes)
        cbTheme->addItem(theme, theme);
    looksForm->addRow(Tr("Toolbar Theme"), cbTheme);
    layout->addWidget(looks);

    auto *colors = new QGroupBox(Tr("List"), page);
    auto *grid = new QGridLayout(colors);
    // Places a caption and a swatch as a pair of grid columns. For example, column 2 puts the
    // label in grid column 4 and the swatch in 5, so three pairs fill six columns.
    const auto swatch = [&](const char *caption, int row, int column) {
        auto *s = new TColorSwatch(colors);
        grid->addWidget(new QLabel(Tr(caption), colors), row, column * 2);
        grid->addWidget(s, row, column * 2 + 1);
        return s;
    };
    swListColor = swatch(TrNoop("List Color"), 0, 0);
    swOddColor = swatch(TrNoop("Odd"), 0, 1);
    swListTextColor = swatch(TrNoop("Text Color"), 0, 2);
    swSelectColor = swatch(TrNoop("Select Color"), 1, 0);
    swSelectTextColor = swatch(TrNoop("Text Color"), 1, 1);
    cbForceFont = new QCheckBox(Tr("List font"), colors);
    cbFontName = new QComboBox(colors);
    // Editable, so a font that is not installed can still be named and kept.
    cbFontName->setEditable(true);
    cbFontName->addItems(QFontDatabase::families());
    // The font name spans grid columns 2 to 5, lining up under the second and third swatch pairs.
    grid->addWidget(cbForceFont, 2, 0, 1, 2);
    grid->addWidget(cbFontName, 2, 2, 1, 4);
    cbResizeTitle = new QCheckBox(Tr("Resize title column"), colors);
    grid->addWidget(cbResizeTitle, 3, 0, 1, 6);
    layout->addWidget(colors);

    auto *more = new QFormLayout;
    cbLanguage = new QComboBox(page);
    // English is put first when no installed translation lists it, so it can always be chosen;
    // each item's data is the language code.
    QStringList codes = Translation::installedLanguages();
    if (!codes.contains(QStringLiteral("en")))
        codes.prepend(QStringLiteral("en"));
    for (const QString &code : codes)
        cbLanguage->addItem(Translation::languageName(code), code);
    more->addRow(Tr("Language"), cbLanguage);
    layout->addLayout(more);

    auto *numbering = new QGroupBox(Tr("Media Label"), page);
    auto *numberingLayout = new QHBoxLayout(numbering);
    cbAutoNumber = new QCheckBox(Tr("Auto Media Number"), numbering);
    seReadyNumber = new QSpinBox(numbering);
    // No limit other than the int range.
    seReadyNumber->setRange(0, std::numeric_limits<int>::max());
    cbNumberFormat = new QComboBox(numbering);
    cbNumberFormat->setEditable(true);
    cbNumberFormat->addItems({ QString::fromLatin1(kDefaultNumberFormat), QStringLiteral("DVD-%d") });
    cbNumberFormat->lineEdit()->setMaxLength(15);
    numberingLayout->addWidget(cbAutoNumber);
    numberingLayout->addWidget(new QLabel(Tr("Ready Number"), numbering));
    numberingLayout->addWidget(seReadyNumber);
    numberingLayout->addWidget(new QLabel(Tr("Format"), numbering));
    numberingLayout->addWidget(cbNumberFormat, 1);
    layout->addWidget(numbering);
    layout->addStretch();

    // Only these two check boxes change enabling on this page.
    connect(cbForceFont, &QCheckBox::toggled, this, &TOptionFrm::UpdateEnabling);
    connect(cbAutoNumber, &QCheckBox::toggled, this, &TOptionFrm::UpdateEnabling);
    return page;
}

QWidget *TOptionFrm::BuildPicture()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *editor = new QGroupBox(Tr("Image Editor"), page);
    auto *editorLayout = new QHBoxLayout(editor);
    rbDefaultEditor = new QRadioButton(Tr("Default"), editor);
    rbExternalEditor = new QRadioButton(Tr("External Editor"), editor);
    editorLayout->addWidget(rbDefaultEditor);
    editorLayout->addWidget(rbExternalEditor);
    editorLayout->addStretch();
    layout->addWidget(editor);

    auto *colors = new QGroupBox(Tr("Colors"), page);
    auto *form = new QFormLayout(colors);
    swSelColor = new TColorSwatch(colors);
    swUnSelColor = new TColorSwatch(colors);
    swImageBgColor = new TColorSwatch(colors);
    form->addRow(Tr("Select Color"), swSelColor);
    form->addRow(Tr("UnSelect Color"), swUnSelColor);
    form->addRow(Tr("Image Background Color"), swImageBgColor);
    layout->addWidget(colors);

    auto *thumb = new QGroupBox(Tr("Thumbnail"), page);
    auto *thumbLayout = new QHBoxLayout(thumb);
    seThumbHeight = new QSpinBox(thumb);
    // QSpinBox clamps a stored size outside these ranges when ReadKeys sets it. For example, a
    // stored height of 20 shows, and is saved, as 50.
    seThumbHeight->setRange(50, 300);
    seThumbWidth = new QSpinBox(thumb);
    seThumbWidth->setRange(50, 400);
    cbShowThumbTxt = new QCheckBox(Tr("Show Thumb Text"), thumb);
    thumbLayout->addWidget(new QLabel(Tr("Size"), thumb));
    thumbLayout->addWidget(seThumbHeight);
    thumbLayout->addWidget(new QLabel(QStringLiteral("x"), thumb));
    thumbLayout->addWidget(seThumbWidth);
    thumbLayout->addStretch();
    thumbLayout->addWidget(cbShowThumbTxt);
    layout->addWidget(thumb);
    layout->addStretch();
    // One connection covers both buttons: they share the group box, so checking External unchecks
    // Default and fires toggled.
    connect(rbDefaultEditor, &QRadioButton::toggled, this, &TOptionFrm::UpdateEnabling);
    return page;
}

QWidget *TOptionFrm::BuildPersonel()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *users = new QGroupBox(Tr("Users"), page);
    auto *grid = new QGridLayout(users);
    // Row i holds user number i + 1; the settings count users from 1 to 5.
    for (int i = 0; i < 5; ++i) {
        cbUser[i] = new QCheckBox(users);
        lbUser[i] = new QLabel(Tr("User %1").arg(i + 1), users);
        eUser[i] = new QLineEdit(users);
        grid->addWidget(cbUser[i], i, 0);
        grid->addWidget(lbUser[i], i, 1);
        grid->addWidget(eUser[i], i, 2);
        // A user's label and name field are enabled only while that user's check box is on.
        connect(cbUser[i], &QCheckBox::toggled, this, &TOptionFrm::UpdateEnabling);
    }
    layout->addWidget(users);
    auto *labels = new QGroupBox(Tr("User Defined Labels"), page);
    auto *form = new QFormLayout(labels);
    eUserLookup1 = new QLineEdit(labels);
    eUserLookup2 = new QLineEdit(labels);
    eUserText1 = new QLineEdit(labels);
    eUserText2 = new QLineEdit(labels);
    form->addRow(Tr("User Lookup 1"), eUserLookup1);
    form->addRow(Tr("User Lookup 2"), eUserLookup2);
    form->addRow(Tr("User Text 1"), eUserText1);
    form->addRow(Tr("User Text 2"), eUserText2);
    layout->addWidget(labels);
    layout->addStretch();
    return page;
}

QWidget *TOptionFrm::BuildConnection()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    cbAutoUpdates = fixedList(page, kUpdateChecks, int(std::size(kUpdateChecks)));
    top->addRow(Tr("Automatically Check for Update"), cbAutoUpdates);
    layout->addLayout(top);
    gbProxy = new QGroupBox(Tr("Proxy"), page);
    // The group's check box holds the IsProxy key; unchecking it also disables the proxy fields
    // inside it.
    gbProxy->setCheckable(true);
    auto *form = new QFormLayout(gbProxy);
    eProxyServer = new QLineEdit(gbProxy);
    sePort = new QSpinBox(gbProxy);
    // A stored port outside 1 to 65535 is clamped into this range when read.
    sePort->setRange(1, 65535);
    eProxyUser = new QLineEdit(gbProxy);
    ePassword = new QLineEdit(gbProxy);
    ePassword->setEchoMode(QLineEdit::Password);
    form->addRow(Tr("Proxy Server"), eProxyServer);
    form->addRow(Tr("Port"), sePort);
    form->addRow(Tr("Username"), eProxyUser);
    form->addRow(Tr("Password"), ePassword);
    lbPasswordSession = new QLabel(
        Tr("No credential store is available: the password is kept only until the program ends."), gbProxy);
    lbPasswordSession->setWordWrap(true);
    // Hidden until ReadKeys learns that the password is kept for this session only.
    lbPasswordSession->hide();
    form->addRow(lbPasswordSession);
    layout->addWidget(gbProxy);
    layout->addStretch();
    return page;
}

void TOptionFrm::FillIconSets()
{
    cbIconSet->clear();
    // Row 0 is the built-in set with empty data, which WriteKeys saves as an empty ToolbarIconSet.
    cbIconSet->addItem(Tr("Default"), QString());
    QDir folder(AppFolder() + QStringLiteral("Toolbars"));
    // Files are sorted by name, ignoring case; a missing folder yields no files and leaves only
    // Default.
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        const QString upper = file.fileName().toUpper();
        // Only .png files count, in any case, and the two named strips are skipped. For example,
        // Dark.PNG is offered and filters.png is not.
        if (!upper.endsWith(QLatin1String(".PNG")) || upper == QLatin1String("FILTERS.PNG") ||
            upper == QLatin1String("MEDIAICONS.PNG"))
            continue;
        // completeBaseName drops only the last suffix, so "Blue.Dark.png" is offered as
        // "Blue.Dark".
        const QString name = file.completeBaseName();
        cbIconSet->addItem(name, name);
    }
}

void TOptionFrm::FillIncSearch()
{
    cbIncSearch->clear();
    for (const TOptionContext::Column &c : m_context.columns) {
        // Column 0 is never offered; each item carries its column number as data.
        if (c.number != 0)
            cbIncSearch->addItem(c.caption, c.number);
    }
}

void TOptionFrm::ReadKeys()
{
    TSettingsOptions &options = m_settings.Options();
    TSettingsDisplay &d = *options.Display;
    // With no themes from the context, the stored theme becomes the only item, so the box is never
    // empty here.
    if (cbTheme->count() == 0)
        cbTheme->addItem(d.ToolbarTheme(), d.ToolbarTheme());
    int theme = cbTheme->findData(d.ToolbarTheme());
    // A theme that is no longer offered falls back to OfficeXP, then to the first row.
    if (theme < 0)
        theme = cbTheme->findData(QStringLiteral("OfficeXP"));
    cbTheme->setCurrentIndex(theme < 0 ? 0 : theme);
    // An empty or unknown icon set selects row 0, Default.
    const int iconSet = d.ToolbarIconSet().isEmpty() ? -1 : cbIconSet->findData(d.ToolbarIconSet());
    cbIconSet->setCurrentIndex(iconSet < 0 ? 0 : iconSet);
    // A stored colour type outside the list is clamped: 7 selects the last row, -1 the first.
    cbColorType->setCurrentIndex(std::clamp(d.ToolbarColorType(), 0, cbColorType->count() - 1));
    // Exactly one radio button ends up checked, whatever ShowFilesIconFormat holds.
    gbShowIcons->setChecked(d.ShowFilesIcons());
    (d.ShowFilesIconFormat() ? rbFormatIcons : rbMediaIcons)->setChecked(true);
    int incSearch = d.IncSearch();
    // A column that is not offered is clamped into range when there are at least two columns: with
    // 10 columns, a stored 15 becomes 9. If 9 is not offered either, selectData leaves no item
    // current and WriteKeys then saves 4.
    if (cbIncSearch->findData(incSearch) < 0 && m_context.columnCount > 1)
        incSearch = std::clamp(incSearch, 1, m_context.columnCount - 1);
    selectData(cbIncSearch, incSearch);
    // An invalid stored colour is replaced by the second argument, which OK then also saves.
    swListColor->SetValue(d.ListColor(), 0xFFFFFF);
    swOddColor->SetValue(d.OddColor(), 0xF0F0F0);
    swListTextColor->SetValue(d.ListTextColor(), SettingsColor::WindowText);
    swSelectColor->SetValue(d.SelectColor(), SettingsColor::Highlight);
    swSelectTextColor->SetValue(d.SelectTextColor(), SettingsColor::HighlightText);
    cbForceFont->setChecked(d.ForceFont());
    cbFontName->setEditText(d.FontName());
    cbResizeTitle->setChecked(d.ResizeColsFiles());
    // An unknown stored language is appended as its own item, so OK keeps it instead of switching
    // language.
    int language = cbLanguage->findData(d.Lang());
    if (language < 0) {
        cbLanguage->addItem(Translation::languageName(d.Lang()), d.Lang());
        language = cbLanguage->count() - 1;
    }
    cbLanguage->setCurrentIndex(language);
    TSettingsGeneral &g = *options.General;
    cbAutoNumber->setChecked(g.AutoNumber());
    seReadyNumber->setValue(g.ReadyNumber());
    cbNumberFormat->setEditText(g.Format());

    TSettingsImages &im = *options.Images;
    swSelColor->SetValue(im.SelColor(), 255);
    swUnSelColor->SetValue(im.UnSelColor(), 0);
    swImageBgColor->SetValue(im.ImageBgColor(), SettingsColor::AppWorkspace);
    (im.DefImageEditor() ? rbDefaultEditor : rbExternalEditor)->setChecked(true);
    seThumbHeight->setValue(im.ThumbHeight());
    seThumbWidth->setValue(im.ThumbWidth());
    cbShowThumbTxt->setChecked(im.ShowThumbTxt());

    TSettingsUsers &u = *options.Users;
    for (int i = 0; i < 5; ++i) {
        cbUser[i]->setChecked(u.UserEnabled(i + 1));
        eUser[i]->setText(u.UserName(i + 1));
    }
    eUserLookup1->setText(u.UserLookup1());
    eUserLookup2->setText(u.UserLookup2());
    eUserText1->setText(u.UserText1());
    eUserText2->setText(u.UserText2());

    TSettingsConnection &c = *options.Connection;
    // Out-of-range AutoUpdates values are clamped to the four rows; for example, 9 becomes 3.
    cbAutoUpdates->setCurrentIndex(std::clamp(c.AutoUpdates(), 0, cbAutoUpdates->count() - 1));
    gbProxy->setChecked(c.IsProxy());
    eProxyServer->setText(c.ProxyServer());
    sePort->setValue(c.Port());
    eProxyUser->setText(c.UserName());
    // Kept so WriteKeys can tell whether the user changed the password.
    m_passwordRead = c.Password();
    ePassword->setText(m_passwordRead);
    lbPasswordSession->setVisible(c.PasswordKeptForSessionOnly());
}

void TOptionFrm::WriteKeys()
{
    TSettingsOptions &options = m_settings.Options();
    TSettingsDisplay &d = *options.Display;
    // Item data is saved, not the caption, so themes and icon sets are stored by name whatever the
    // translated captions read.
    d.SetToolbarTheme(cbTheme->currentData().toString());
    d.SetToolbarIconSet(cbIconSet->currentData().toString());
    d.SetToolbarColorType(cbColorType->currentIndex());
    d.SetShowFilesIcons(gbShowIcons->isChecked());
    d.SetShowFilesIconFormat(rbFormatIcons->isChecked());
    // With no current item (nothing offered, or the stored column missing), 4 is saved, the same
    // column DefaultSettings picks.
    d.SetIncSearch(cbIncSearch->currentIndex() >= 0 ? cbIncSearch->currentData().toInt() : 4);
    d.SetListColor(swListColor->Value());
    d.SetOddColor(swOddColor->Value());
    d.SetListTextColor(swListTextColor->Value());
    d.SetSelectColor(swSelectColor->Value());
    d.SetSelectTextColor(swSelectTextColor->Value());
    d.SetForceFont(cbForceFont->isChecked());
    d.SetFontName(cbFontName->currentText().trimmed());
    d.SetResizeColsFiles(cbResizeTitle->isChecked());
    TSettingsGeneral &g = *options.General;
    g.SetAutoNumber(cbAutoNumber->isChecked());
    g.SetReadyNumber(seReadyNumber->value());
    const QString format = cbNumberFormat->currentText();
    // A cleared format is saved as the default, so OK never writes an empty format.
    g.SetFormat(format.isEmpty() ? QString::fromLatin1(kDefaultNumberFormat) : format);

    TSettingsImages &im = *options.Images;
    im.SetSelColor(swSelColor->Value());
    im.SetUnSelColor(swUnSelColor->Value());
    im.SetImageBgColor(swImageBgColor->Value());
    im.SetDefImageEditor(rbDefaultEditor->isChecked());
    im.SetThumbHeight(seThumbHeight->value());
    im.SetThumbWidth(seThumbWidth->value());
    im.SetShowThumbTxt(cbShowThumbTxt->isChecked());

    TSettingsUsers &u = *options.Users;
    for (int i = 0; i < 5; ++i)
        u.SetUserName(i + 1, eUser[i]->text());
    for (int i = 0; i < 5; ++i)
        u.SetUserEnabled(i + 1, cbUser[i]->isChecked());
    u.SetUserLookup1(eUserLookup1->text());
    u.SetUserLookup2(eUserLookup2->text());
    u.SetUserText1(eUserText1->text());
    u.SetUserText2(eUserText2->text());

    TSettingsConnection &c = *options.Connection;
    c.SetIsProxy(gbProxy->isChecked());
    c.SetProxyServer(eProxyServer->text().trimmed());
    c.SetPort(sePort->value());
    c.SetUserName(eProxyUser->text());
    // Only a password the user changed is written back; an unchanged one is never passed to
    // SetPassword.
    if (ePassword->text() != m_passwordRead)
        c.SetPassword(ePassword->text());
    c.SetAutoUpdates(cbAutoUpdates->currentIndex());

    // The language switches as the Language menu does.
    const QString language = cbLanguage->currentData().toString();
    // Compared with the stored code, so an unchanged language is neither set nor switched again.
    if (language != d.Lang()) {
        d.SetLang(language);
        Translation::setLanguage(language);
    }
}

void TOptionFrm::UpdateEnabling()
{
    // The Picture colours and thumbnail settings are editable only while the default editor is
    // chosen.
    const bool internal = rbDefaultEditor->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> { swSelColor, swUnSelColor, swImageBgColor,
                                                         seThumbHeight, seThumbWidth, cbShowThumbTxt })
        w->setEnabled(internal);
    for (int i = 0; i < 5; ++i) {
        eUser[i]->setEnabled(cbUser[i]->isChecked());
        lbUser[i]->setEnabled(cbUser[i]->isChecked());
    }
    cbFontName->setEnabled(cbForceFont->isChecked());
    seReadyNumber->setEnabled(cbAutoNumber->isChecked());
    cbNumberFormat->setEnabled(cbAutoNumber->isChecked());
}

void TOptionFrm::DefaultSettings()
{
    // Only the page on screen is reset. The Personel page, and the General page's font, language
    // and numbering controls, keep their values.
    switch (CurrentPage()) {
    case General:
        // Column 4 is selected only when the list offers it; otherwise the current choice stays.
        if (cbIncSearch->findData(4) >= 0)
            selectData(cbIncSearch, 4);
        gbShowIcons->setChecked(true);
        rbMediaIcons->setChecked(true);
        cbIconSet->setCurrentIndex(0);
        cbColorType->setCurrentIndex(0);
        // The theme stays as it is when OfficeXP is not offered.
        if (const int theme = cbTheme->findData(QStringLiteral("OfficeXP")); theme >= 0)
            cbTheme->setCurrentIndex(theme);
        swListColor->SetValue(0xFFFFFF);
        swOddColor->SetValue(0xF0F0F0);
        swListTextColor->SetValue(SettingsColor::WindowText);
        swSelectColor->SetValue(SettingsColor::Highlight);
        swSelectTextColor->SetValue(SettingsColor::HighlightText);
        break;
    case Picture:
        swSelColor->SetValue(255);
        swUnSelColor->SetValue(0);
        swImageBgColor->SetValue(SettingsColor::AppWorkspace);
        rbDefaultEditor->setChecked(true);
        seThumbHeight->setValue(150);
        seThumbWidth->setValue(180);
        cbShowThumbTxt->setChecked(true);
        break;
    case Connection:
        gbProxy->setChecked(false);
        eProxyServer->clear();
        eProxyUser->clear();
        ePassword->clear();
        sePort->setValue(8080);
        // Row 1 of kUpdateChecks, "Once a Day".
        cbAutoUpdates->setCurrentIndex(1);
        break;
    default:
        break;
    }
    // Recomputed once at the end: toggled fires only for check states that actually change, and
    // several controls set here have no handler.
    UpdateEnabling();
}
