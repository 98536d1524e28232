// The script properties window: the property grid, options Add/Delete and
// the values grid with its one empty row and the default.
#include "scripts/editor/ui/ScriptPropertiesWin.h"

#include "scripts/ScriptList.h"
#include "scripts/editor/PropertyRules.h"
#include "settings/ui/DialogRunner.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace scripts;
using namespace scripts::editor;

namespace {

// Each test starts from a script named Test.rops with a title, two comment lines stored with "|"
// between them, GetInfo on, and one option Mode. Mode has the choices 1=Short and 2=Long and shows
// 1 as its default.
class PropertiesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        script.FileName = QStringLiteral("Test.rops");
        script.Properties.Title = QStringLiteral("Old title");
        script.Properties.Comments = QStringLiteral("line one|line two");
        script.Properties.GetInfo = true;
        auto option = std::make_unique<TScriptOption>();
        ParseOptionLine(QStringLiteral("Mode=2|1|1=Short|2=Long"), *option);
        script.Options.push_back(std::move(option));
    }
    // Each grid row becomes "key=value". A cell with no item counts as empty text, so the spare
    // empty row reads "=".
    QStringList gridRows(TScriptPropertiesWin &w)
    {
        QStringList rows;
        for (int r = 0; r < w.grdValues->rowCount(); ++r)
            rows << (w.grdValues->item(r, 0) ? w.grdValues->item(r, 0)->text() : QString()) + u'=' +
                    (w.grdValues->item(r, 1) ? w.grdValues->item(r, 1)->text() : QString());
        return rows;
    }
    // ASSERT_EQ inside this helper returns only from the helper, so a caller keeps running after a
    // failed match.
    void select(TScriptPropertiesWin &w, const QString &name)
    {
        const auto found = w.lstOptions->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w.lstOptions->setCurrentItem(found.first());
    }

    TIniFile catalogue { QString() };
    // The script keeps a pointer to the catalogue. Declaring it after the catalogue builds it
    // later and destroys it first.
    TScriptInfo script { &catalogue };
};

TEST_F(PropertiesFixture, OkCopiesTheTenValuesAndCloseKeepsThem)
{
    // Close runs first on purpose. Its checks expect the original values, which an OK pass would
    // already have overwritten.
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok ? "OK" : "Close");
        TScriptPropertiesWin w(nullptr, script, { QStringLiteral("EN"), QStringLiteral("DE") });
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" Script Properties"));
        EXPECT_EQ(w.grdProperties->rowCount(), kPropertyRows);
        // The Icon row carries its key in column 0's UserRole data.
        EXPECT_EQ(w.grdProperties->item(int(PropertyRow::Icon), 0)->data(Qt::UserRole).toString(),
                  QStringLiteral("Icon"));
        w.SetPropertyValue(int(PropertyRow::Title), QStringLiteral("New title"));
        w.SetPropertyValue(int(PropertyRow::Language), QStringLiteral("DE"));
        w.SetPropertyValue(int(PropertyRow::GetInfo), QStringLiteral("False"));
        // Comments through the memo: line breaks come back as "|".
        QString memoShown;
        // The hook stands in for the memo dialog. It receives the comments with "|" turned into
        // line breaks and returns true to accept the new text. The empty third line checks that a
        // blank line survives as "||".
        w.editMemo = [&](const QString &, QString &text) {
            memoShown = text;
            text = QStringLiteral("first\nsecond\n\nfourth");
            return true;
        };
        w.EditRow(int(PropertyRow::Comments));
        EXPECT_EQ(memoShown, QStringLiteral("line one\nline two"));
        // The runner's callback clicks one button while Execute runs. Execute returns true only
        // for OK, and only then are the values copied into the script.
        ScopedDialogRunner runner([&](QDialog &) { (ok ? w.btnOK : w.btnClose)->click(); });
        EXPECT_EQ(w.Execute(), ok);
        if (ok) {
            EXPECT_EQ(script.Properties.Title, QStringLiteral("New title"));
            EXPECT_EQ(script.Properties.Language, QStringLiteral("DE"));
            EXPECT_FALSE(script.Properties.GetInfo);
            EXPECT_EQ(script.Properties.Comments, QStringLiteral("first|second||fourth"));
        } else {
            EXPECT_EQ(script.Properties.Title, QStringLiteral("Old title"));
            EXPECT_TRUE(script.Properties.GetInfo);
            EXPECT_EQ(script.Properties.Comments, QStringLiteral("line one|line two"));
        }
    }
}

TEST_F(PropertiesFixture, SiteIconIsFetchedOrClearedAndForgottenOnClose)
{
    TScriptPropertiesWin w(nullptr, script, {});
    QStringList asked;
    // The download hook must return real PNG bytes so the window can decode them into its icon.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    w.downloadIcon = [&](const QString &address) {
        asked << address;
        return png;
    };
    // The value "?" clears the icon without calling downloadIcon.
    w.SetPropertyValue(int(PropertyRow::Icon), QStringLiteral("?"));
    w.EditRow(int(PropertyRow::Icon));
    EXPECT_TRUE(asked.isEmpty()); // "?" fetches nothing and clears the icon
    EXPECT_TRUE(w.windowIcon().isNull());
    w.SetPropertyValue(int(PropertyRow::Icon), QStringLiteral("https://example.org/favicon.png"));
    w.EditRow(int(PropertyRow::Icon));
    EXPECT_EQ(asked, QStringList { QStringLiteral("https://example.org/favicon.png") });
    EXPECT_FALSE(w.windowIcon().isNull());
    ScopedDialogRunner runner([&](QDialog &) { w.btnOK->click(); });
    ASSERT_TRUE(w.Execute());
    // After OK, IconBytes hold exactly the bytes that were downloaded.
    EXPECT_TRUE(w.IconChanged());
    EXPECT_EQ(w.IconBytes(), png);

    // A second window with the same hook fetches an icon and is then closed. Closing discards the
    // fetched icon, so IconChanged stays false.
    TScriptPropertiesWin closed(nullptr, script, {});
    closed.downloadIcon = w.downloadIcon;
    closed.EditRow(int(PropertyRow::Icon));
    ScopedDialogRunner closeRunner([&](QDialog &) { closed.btnClose->click(); });
    EXPECT_FALSE(closed.Execute());
    EXPECT_FALSE(closed.IconChanged());
}

TEST_F(PropertiesFixture, OptionsAddAndDelete)
{
    TScriptPropertiesWin w(nullptr, script, {});
    EXPECT_FALSE(w.grpValues->isEnabled()); // nothing selected
    // The three answers are used in turn. " max-results " is stored as "maxresults". "Mode"
    // already exists and is only selected. "!!" leaves no name, so nothing is added.
    QStringList answers { QStringLiteral(" max-results "), QStringLiteral("Mode"), QStringLiteral("!!") };
    w.askText = [&](const QString &prompt, QString &answer) {
        EXPECT_EQ(prompt, QStringLiteral("Option name:"));
        answer = answers.takeFirst();
        return true;
    };
    w.AddOptionAsked();
    ASSERT_EQ(script.Options.size(), 2u);
    EXPECT_EQ(script.Options.back()->Name, QStringLiteral("maxresults"));
    EXPECT_EQ(w.lstOptions->currentItem()->text(), QStringLiteral("maxresults"));
    EXPECT_TRUE(w.grpValues->isEnabled());
    EXPECT_EQ(w.grdValues->rowCount(), 1); // no values: the one empty row
    w.AddOptionAsked(); // an existing name is selected
    EXPECT_EQ(script.Options.size(), 2u);
    EXPECT_EQ(w.lstOptions->currentItem()->text(), QStringLiteral("Mode"));
    w.AddOptionAsked(); // nothing left of the name
    EXPECT_EQ(script.Options.size(), 2u);

    QString question;
    bool answer = false;
    // The hook returns `answer`, which starts false, so the first delete is refused.
    w.confirm = [&](const QString &text) {
        question = text;
        return answer;
    };
    select(w, QStringLiteral("maxresults"));
    w.DeleteSelectedOption();
    EXPECT_EQ(question, QStringLiteral("This will delete the option \"maxresults\""));
    EXPECT_EQ(script.Options.size(), 2u); // No keeps it
    answer = true;
    w.DeleteSelectedOption();
    ASSERT_EQ(script.Options.size(), 1u);
    // After the delete the current item is the last remaining option.
    EXPECT_EQ(w.lstOptions->currentItem()->text(), QStringLiteral("Mode")); // the last one now

    // Edits act at once: Close does not undo them.
    ScopedDialogRunner runner([&](QDialog &) { w.btnClose->click(); });
    // Option edits change the script directly, so Close leaves them in place.
    w.Execute();
    EXPECT_EQ(script.Options.size(), 1u);
}

TEST_F(PropertiesFixture, ValuesGridKeepsOneEmptyRowAndSetsTheDefault)
{
    TScriptPropertiesWin w(nullptr, script, {});
    select(w, QStringLiteral("Mode"));
    EXPECT_EQ(gridRows(w),
              (QStringList { QStringLiteral("1=Short"), QStringLiteral("2=Long"), QStringLiteral("=") }));
    EXPECT_EQ(w.cmbDefault->currentText(), QStringLiteral("1"));

    // Typing into the last row adds a new empty one.
    w.grdValues->item(2, 0)->setText(QStringLiteral("3"));
    w.grdValues->item(2, 1)->setText(QStringLiteral("Full"));
    EXPECT_EQ(gridRows(w),
              (QStringList { QStringLiteral("1=Short"), QStringLiteral("2=Long"), QStringLiteral("3=Full"),
                             QStringLiteral("=") }));
    TScriptOption *mode = script.FindOption(QStringLiteral("Mode"));
    EXPECT_EQ(mode->Choices.size(), 3);
    EXPECT_EQ(w.cmbDefault->count(), 3);

    // Emptying the last filled row drops the extra empty row.
    w.grdValues->item(2, 0)->setText(QString());
    w.grdValues->item(2, 1)->setText(QString());
    // The spare row is dropped only after pending events run, so they are processed before the
    // check.
    QApplication::processEvents();
    EXPECT_EQ(gridRows(w),
              (QStringList { QStringLiteral("1=Short"), QStringLiteral("2=Long"), QStringLiteral("=") }));
    EXPECT_EQ(mode->Choices.size(), 2);

    // A value that is no number counts as 0.
    w.grdValues->item(1, 0)->setText(QStringLiteral("two"));
    // Value "two" is not a number and is stored as 0.
    EXPECT_EQ(mode->Choices.at(1).Value, 0);

    // Choosing a default sets Default and Value.
    w.cmbDefault->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the test
    // emits it itself.
    w.cmbDefault->activated(0);
    EXPECT_EQ(mode->Default, 1);
    EXPECT_EQ(mode->Value, 1);
}

} // namespace
