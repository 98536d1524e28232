/*
 * Checks how RestorePlacement and StorePlacement move a form's geometry between a settings section
 * and a QWidget. A normal window takes the stored size and position and writes its own back. A
 * maximised one keeps the stored size untouched.
 */
#include "settings/ui/FormPlacement.h"

#include "settings/SettingsBase.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FormPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.load_string("<Forms/>");
        form = MakeSection<TSettingsForm>(doc.document_element(), "Search");
        // The 604 by 441 here is the size the first test expects after restoring, since that test
        // sets only Left and Top.
        form->SetFormDefaults(0, 604, 441, -1, -1, false);
    }
    pugi::xml_document doc;
    std::unique_ptr<TSettingsForm> form;
};

TEST_F(FormPlacementTest, NormalWindowTakesSizeAndPosition)
{
    form->SetLeft(30);
    form->SetTop(40);
    QWidget w;
    RestorePlacement(&w, *form);
    EXPECT_EQ(w.size(), QSize(604, 441));
    EXPECT_EQ(w.pos(), QPoint(30, 40));
    EXPECT_FALSE(w.isMaximized());

    w.resize(500, 300);
    w.move(11, 12);
    StorePlacement(&w, *form);
    EXPECT_EQ(form->Width(), 500);
    EXPECT_EQ(form->Height(), 300);
    EXPECT_EQ(form->Left(), 11);
    EXPECT_EQ(form->State(), 0);
}

TEST_F(FormPlacementTest, MaximisedWindowKeepsTheStoredSize)
{
    form->SetState(2);
    form->SetWidth(700);
    QWidget w;
    RestorePlacement(&w, *form);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.setWindowState(Qt::WindowMinimized);
    StorePlacement(&w, *form);
    EXPECT_EQ(form->State(), 2) << "minimised is stored as maximised";
    EXPECT_EQ(form->Width(), 700) << "size is stored only in the normal state";
    // Height was never set, so no attribute exists, and storing from a state other than normal
    // must not create one.
    EXPECT_FALSE(doc.document_element().child("Search").attribute("Height"));
}

} // namespace
