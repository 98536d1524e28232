/*
 * Drives the options window TOptionFrm against settings loaded from a temporary folder and
 * compares every edited key before and after. Each test builds TOrvikMcSettings through load() and
 * opens the window with a TOptionContext whose applied callback counts calls. It then either calls
 * Ok(), which writes the sections and the file before calling applied, or cancels, which leaves
 * both alone. The snapshot helpers turn the sections into "Section/Name=value" lines plus the
 * password, so whole states compare as one list.
 */
#include "settings/ui/OptionFrm.h"

#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/SecretStore.h"
#include "settings/ui/ColorSwatch.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::readAll;
using testsupport::TempDir;

namespace {

// Every key of the sections the window edits, as "Section/Name=value".
template<class Section> void snapshot(QStringList &out, const char *name, const Section &s)
{
    // Keys() gives each key with its kind, and the index i is the key's number for the Read calls,
    // so the lines follow Keys() order.
    const auto keys = Section::Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        QString value;
        switch (keys[i].kind) {
        case KeyKind::Text:
            value = s.ReadString(int(i));
            break;
        case KeyKind::Integer:
            value = QString::number(s.ReadInteger(int(i)));
            break;
        case KeyKind::Bool:
            // Bools are spelled True and False, the same spelling the stored XML below uses.
            value = s.ReadBool(int(i)) ? "True" : "False";
            break;
        }
        out << QString("%1/%2=%3").arg(name, keys[i].name, value);
    }
}

QStringList snapshot(TOrvikMcSettings &settings)
{
    QStringList out;
    TSettingsOptions &o = settings.Options();
    snapshot(out, "Display", *o.Display);
    snapshot(out, "General", *o.General);
    snapshot(out, "Images", *o.Images);
    snapshot(out, "Users", *o.Users);
    snapshot(out, "Connection", *o.Connection);
    // The password is read through the section rather than as a key, because the tests expect it
    // in the secret store and not in the file.
    out << "Password=" + o.Connection->Password();
    return out;
}

class OptionFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window looks for icon sets in the Toolbars folder of the app folder, so the app
        // folder is pointed at the temporary folder before anything opens.
        SetAppFolder(dir.path() + "/");
        QDir(dir.path()).mkpath("Toolbars");
        for (const char *name : { "Dark.png", "FILTERS.PNG", "MediaIcons.png", "notes.txt", "Blue.PNG" })
            dir.write(QString("Toolbars/") + name, "x");
        MessageBox::setNonInteractive(true);
    }
    void TearDown() override
    {
        MessageBox::setNonInteractive(false);
        // Clears the global runner that ShowOptions uses, so a runner set in one test does not
        // carry into the next.
        TOptionFrm::SetRunner(nullptr);
        SetAppFolder(QString());
    }

    // An empty argument writes no file, so the settings are built without one and take their
    // defaults.
    std::unique_ptr<TOrvikMcSettings> load(const QByteArray &xml = QByteArray())
    {
        if (!xml.isEmpty())
            dir.write("Orvik.xml", xml);
        return std::make_unique<TOrvikMcSettings>(dir.file("Orvik.xml"), dir.path() + "/", &secrets);
    }

    TOptionContext context()
    {
        TOptionContext c;
        // Pairs of column number and caption. Column 0 is not offered for incremental search, so
        // the window lists only three of these four.
        c.columns = { { 0, "#" }, { 4, "Original Title" }, { 2, "Media Label" }, { 7, "Year" } };
        c.columnCount = 10;
        c.themes = { "OfficeXP", "Athen", "Dream", "Default" };
        // Counts calls, so tests can check that applied runs once for each accepted window and
        // never on Cancel.
        c.applied = [this] {
            ++applied;
        };
        return c;
    }

    TempDir dir;
    MemorySecretStore secrets;
    int applied = 0;
};

// Non-default values for all five sections. No Password attribute appears because the password is
// kept in the secret store.
const QByteArray storedOptions = R"(<?xml version="1.0" encoding="UTF-8"?>
<OrvikMc><Options>
  <Display ToolbarTheme="Dream" ToolbarIconSet="Dark" ToolbarColorType="3" ShowFilesIcons="False"
    ShowFilesIconFormat="True" IncSearch="7" ListColor="1193046" OddColor="-16777211" ListTextColor="-16777208"
    SelectColor="255" SelectTextColor="-16777202" ForceFont="False" FontName="Not Installed Sans" Lang="en"
    ResizeColsFiles="True"/>
  <General AutoNumber="False" ReadyNumber="42" Format="BR-%.3d"/>
  <Images SelColor="65280" UnSelColor="-16777203" ImageBgColor="-16777204" DefImageEditor="False"
    ThumbHeight="120" ThumbWidth="333" ShowThumbTxt="False"/>
  <Users User1="Ann" User2="Bob" User3="Cy" User4="Di" User5="Ed" User1Bool="True" User2Bool="False"
    User3Bool="True" User4Bool="False" User5Bool="True" UserLookup1="Shelf" UserLookup2="L2"
    UserText1="Note" UserText2="T2"/>
  <Connection IsProxy="True" ProxyServer="proxy.lan" Port="3128" UserName="me" AutoUpdates="2" LastUpdate="5"/>
</Options></OrvikMc>
)";

TEST_F(OptionFrmTest, OkUnchangedLeavesEveryKey)
{
    // One pass with no file and one with the stored values. Each pass must leave the snapshot
    // unchanged.
    for (const QByteArray &xml : { QByteArray(), storedOptions }) {
        auto settings = load(xml);
        QStringList before = snapshot(*settings);
        TOptionFrm w(nullptr, *settings, context());
        w.Ok();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // "?" (no icon set chosen yet) is written as the empty name.
        before.replaceInStrings("ToolbarIconSet=?", "ToolbarIconSet=");
        EXPECT_EQ(snapshot(*settings), before);
    }
    // One call per pass, because each Ok() applies after writing.
    EXPECT_EQ(applied, 2);
    // OK also wrote the file.
    EXPECT_TRUE(readAll(dir.file("Orvik.xml")).contains("ProxyServer=\"proxy.lan\""));
}

TEST_F(OptionFrmTest, ControlsShowTheStoredKeys)
{
    auto settings = load(storedOptions);
    TOptionFrm w(nullptr, *settings, context());
    QStringList sets;
    for (int i = 0; i < w.cbIconSet->count(); ++i)
        sets << w.cbIconSet->itemText(i);
    // Only the image files in Toolbars become sets after Default, with extensions matched
    // regardless of case. FILTERS and MediaIcons are left out, and notes.txt is not an image.
    EXPECT_EQ(sets, QStringList({ "Default", "Blue", "Dark" }));
    EXPECT_EQ(w.cbIconSet->currentText(), "Dark");
    EXPECT_EQ(w.cbIncSearch->count(), 3) << "column 0 is not offered";
    // IncSearch 7 in the stored XML picks the Year entry by its column number, not by its position
    // in the list.
    EXPECT_EQ(w.cbIncSearch->currentText(), "Year");
    EXPECT_FALSE(w.gbShowIcons->isChecked());
    EXPECT_TRUE(w.rbFormatIcons->isChecked());
    EXPECT_EQ(w.swOddColor->Value(), -16777211);
    EXPECT_TRUE(w.rbExternalEditor->isChecked());
    EXPECT_FALSE(w.seThumbHeight->isEnabled()) << "the picture controls follow the internal editor";
    // Index 1 is the second user, whose User2Bool is False, so its field and label are disabled.
    EXPECT_FALSE(w.eUser[1]->isEnabled());
    EXPECT_FALSE(w.lbUser[1]->isEnabled());
    EXPECT_TRUE(w.eUser[2]->isEnabled());
    // AutoUpdates 2 selects the third entry directly.
    EXPECT_EQ(w.cbAutoUpdates->currentIndex(), 2);
    EXPECT_EQ(w.ePassword->echoMode(), QLineEdit::Password);
    // ForceFont is False, so the font choice is disabled, and AutoNumber is False, so the
    // next-number box below is disabled as well.
    EXPECT_FALSE(w.cbFontName->isEnabled());
    EXPECT_FALSE(w.seReadyNumber->isEnabled());
}

TEST_F(OptionFrmTest, OutOfRangeValuesShowTheNearestValidOne)
{
    // Every value lies outside what its control accepts. The window shows the clamped value, but
    // the settings keep the raw one until OK writes the control back.
    auto settings = load(R"(<OrvikMc><Options>
        <Display ToolbarColorType="9" IncSearch="99" ListColor="blue" SelectColor="-16777116" ToolbarTheme="Neon"
          ToolbarIconSet="Gone"/>
        <Images ThumbHeight="5000" ThumbWidth="1"/>
        <Connection Port="70000" AutoUpdates="-3"/></Options></OrvikMc>)");
    const QByteArray file = readAll(dir.file("Orvik.xml"));
    {
        TOptionFrm w(nullptr, *settings, context());
        // ToolbarColorType 9 is shown as index 4, and OK below writes 4.
        EXPECT_EQ(w.cbColorType->currentIndex(), 4);
        // ThumbHeight 5000 is clamped to 300, ThumbWidth 1 to 50, and Port 70000 to 65535, as the
        // written values after OK confirm.
        EXPECT_EQ(w.seThumbHeight->value(), 300);
        EXPECT_EQ(w.sePort->value(), 65535);
        EXPECT_EQ(w.cbIncSearch->currentIndex(), -1) << "column 9 is hidden";
        w.reject();
    }
    EXPECT_EQ(readAll(dir.file("Orvik.xml")), file) << "Cancel writes nothing";
    // The clamp exists only in the control, so after Cancel the section still holds 70000.
    EXPECT_EQ(settings->Options().Connection->Port(), 70000);

    TOptionFrm w(nullptr, *settings, context());
    w.Ok();
    const TSettingsDisplay &d = *settings->Options().Display;
    EXPECT_EQ(d.ToolbarColorType(), 4);
    EXPECT_EQ(d.IncSearch(), 4) << "none chosen writes 4";
    // A colour that does not read as a number, such as "blue", is written back as 0xFFFFFF.
    EXPECT_EQ(d.ListColor(), 0xFFFFFF);
    EXPECT_EQ(d.SelectColor(), SettingsColor::Highlight);
    // A theme missing from context.themes becomes the first theme, and an icon set with no
    // matching file becomes the empty name.
    EXPECT_EQ(d.ToolbarTheme(), "OfficeXP");
    EXPECT_EQ(d.ToolbarIconSet(), "");
    EXPECT_EQ(settings->Options().Images->ThumbHeight(), 300);
    EXPECT_EQ(settings->Options().Images->ThumbWidth(), 50);
    EXPECT_EQ(settings->Options().Connection->Port(), 65535);
    // AutoUpdates -3 is written as 0.
    EXPECT_EQ(settings->Options().Connection->AutoUpdates(), 0);
}

TEST_F(OptionFrmTest, DefaultSettingsResetTheCurrentPageOnly)
{
    auto settings = load(storedOptions);
    TOptionFrm w(nullptr, *settings, context());
    // Takes a fresh snapshot on each call, since the sections change whenever Ok() writes.
    const auto state = [&] {
        return snapshot(*settings);
    };
    w.SelectPage(TOptionFrm::Personel);
    w.DefaultSettings();
    QStringList before = state();
    w.Ok();
    before.replaceInStrings("ToolbarIconSet=?", "ToolbarIconSet=");
    EXPECT_EQ(state(), before) << "Personel has no defaults";

    TOptionFrm g(nullptr, *settings, context());
    // The General page also covers Display keys: its defaults reset incremental search, file
    // icons, icon set, theme, colour type and the Display colours checked below.
    g.SelectPage(TOptionFrm::General);
    g.DefaultSettings();
    g.SelectPage(TOptionFrm::Connection);
    g.DefaultSettings();
    g.Ok();
    const TSettingsOptions &o = settings->Options();
    EXPECT_EQ(o.Display->IncSearch(), 4);
    EXPECT_TRUE(o.Display->ShowFilesIcons());
    EXPECT_FALSE(o.Display->ShowFilesIconFormat());
    EXPECT_EQ(o.Display->ToolbarIconSet(), "");
    EXPECT_EQ(o.Display->ToolbarTheme(), "OfficeXP");
    EXPECT_EQ(o.Display->ToolbarColorType(), 0);
    EXPECT_EQ(o.Display->OddColor(), 0xF0F0F0);
    EXPECT_EQ(o.Display->SelectColor(), SettingsColor::Highlight);
    EXPECT_EQ(o.Images->ThumbWidth(), 333) << "the Picture page was not reset";
    EXPECT_FALSE(o.Connection->IsProxy());
    EXPECT_EQ(o.Connection->ProxyServer(), "");
    EXPECT_EQ(o.Connection->Port(), 8080);
    EXPECT_EQ(o.Connection->AutoUpdates(), 1);
    // The users belong to the Personel page, so User1 survives both resets.
    EXPECT_EQ(o.Users->User1(), "Ann");

    // A third window on the same settings starts from what the previous Ok() wrote.
    TOptionFrm p(nullptr, *settings, context());
    p.SelectPage(TOptionFrm::Picture);
    p.DefaultSettings();
    // Resetting the Picture page selects the internal editor, which enables the thumbnail controls
    // again before OK.
    EXPECT_TRUE(p.rbDefaultEditor->isChecked());
    EXPECT_TRUE(p.seThumbHeight->isEnabled());
    p.Ok();
    EXPECT_EQ(o.Images->SelColor(), 255);
    EXPECT_EQ(o.Images->UnSelColor(), 0);
    EXPECT_EQ(o.Images->ImageBgColor(), SettingsColor::AppWorkspace);
    EXPECT_EQ(o.Images->ThumbHeight(), 150);
    EXPECT_EQ(o.Images->ThumbWidth(), 180);
    EXPECT_TRUE(o.Images->ShowThumbTxt());
}

TEST_F(OptionFrmTest, ChangesAreWrittenOnOkAndAppliedAfterwards)
{
    auto settings = load(storedOptions);
    TOptionFrm w(nullptr, *settings, context());
    // The picker is replaced, so clicking the swatch sets a colour without opening a dialog. It is
    // cleared right after the click so it does not stay set.
    TColorSwatch::SetColorPicker([](QWidget *, QColor &c) {
        c = QColor(0x10, 0x20, 0x30);
        return true;
    });
    // The picked colour with red 0x10, green 0x20 and blue 0x30 is stored as 0x302010, with red in
    // the low byte and blue in the high byte.
    w.swListColor->click();
    TColorSwatch::SetColorPicker(nullptr);
    QStringList seen;
    TOptionContext c = context();
    // Records the values at the moment applied runs, which shows that Ok() has already written the
    // sections by then.
    c.applied = [&] {
        seen << settings->Options().Users->User1()
             << QString::number(settings->Options().Display->ListColor());
    };
    // The same window with the context that records what applied saw.
    TOptionFrm x(nullptr, *settings, c);
    // Unticking the third user's box disables its field and label at once, before OK.
    x.cbUser[2]->setChecked(false);
    EXPECT_FALSE(x.eUser[2]->isEnabled());
    EXPECT_FALSE(x.lbUser[2]->isEnabled());
    x.eUser[0]->setText("Anna");
    x.swListColor->SetValue(0x302010);
    x.ePassword->setText("s3cret-pw");
    x.Ok();
    EXPECT_EQ(w.swListColor->Value(), 0x302010) << "the dialog's colour in BGR order";
    EXPECT_EQ(seen, QStringList({ "Anna", QString::number(0x302010) }));
    const TSettingsUsers &u = *settings->Options().Users;
    EXPECT_FALSE(u.User3Bool());
    EXPECT_EQ(u.User3(), "Cy") << "the name is kept";
    QString stored;
    EXPECT_EQ(secrets.read(TSettingsConnection::kPasswordKey, stored), SecretStore::Status::Ok);
    EXPECT_EQ(stored, "s3cret-pw");
    // Ok() gives the password to the secret store and keeps it out of the XML file.
    EXPECT_FALSE(readAll(dir.file("Orvik.xml")).contains("s3cret-pw"));

    // Cancel keeps everything.
    const QStringList before = snapshot(*settings);
    TOptionFrm y(nullptr, *settings, context());
    y.eUser[0]->setText("Zed");
    y.ePassword->clear();
    y.bCancel->click();
    EXPECT_EQ(snapshot(*settings), before);
    // Nothing reached the fixture's counter: w was never accepted, x's context uses its own
    // recording lambda, and y was cancelled.
    EXPECT_EQ(applied, 0);
}

TEST_F(OptionFrmTest, PagesHeaderAndTheLastPage)
{
    auto settings = load();
    TOptionFrm w(nullptr, *settings, context());
    EXPECT_EQ(w.windowTitle(), " Options");
    EXPECT_EQ(w.HeaderText(), "       Options");
    EXPECT_EQ(w.tvPages->topLevelItemCount(), 4);
    w.SelectPage(TOptionFrm::Picture);
    EXPECT_EQ(w.HeaderText(), "     Picture");

    // The runner replaces the modal run inside ShowOptions. This one moves to Connection and
    // cancels, so ShowOptions returns false but still records the page for LastPage.
    TOptionFrm::SetRunner([](TOptionFrm &f) {
        f.SelectPage(TOptionFrm::Connection);
        f.reject();
        return f.result();
    });
    EXPECT_FALSE(TOptionFrm::ShowOptions(nullptr, *settings, TOptionFrm::General, context()));
    EXPECT_EQ(TOptionFrm::LastPage(), 3);
    int opened = -1;
    // Opening at LastPage() must start on page 3, where the cancelled window was left.
    TOptionFrm::SetRunner([&](TOptionFrm &f) {
        opened = f.CurrentPage();
        f.Ok();
        return f.result();
    });
    EXPECT_TRUE(TOptionFrm::ShowOptions(nullptr, *settings, TOptionFrm::LastPage(), context()));
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(applied, 1);
}

TEST_F(OptionFrmTest, ConnectionPageSaysWhenThePasswordIsKeptForTheSessionOnly)
{
    // A store that answers Unavailable to every call, so the session store wrapped around it
    // cannot keep the password there.
    struct DeadStore : SecretStore
    {
        Status read(const QString &, QString &) override { return Status::Unavailable; }
        Status write(const QString &, const QString &) override { return Status::Unavailable; }
        Status remove(const QString &) override { return Status::Unavailable; }
    };
    SessionSecretStore session(std::make_unique<DeadStore>());
    // An empty handler keeps the session store's warnings out of the test.
    session.setWarningHandler([](const QString &) {});
    TOrvikMcSettings settings(dir.file("S.xml"), dir.path() + "/", &session);
    TOptionFrm w(nullptr, settings, context());
    EXPECT_FALSE(w.lbPasswordSession->isHidden());
    TOrvikMcSettings plain(dir.file("P.xml"), dir.path() + "/", &secrets);
    TOptionFrm p(nullptr, plain, context());
    // With a working store the session-only label stays hidden.
    EXPECT_TRUE(p.lbPasswordSession->isHidden());
}

} // namespace
