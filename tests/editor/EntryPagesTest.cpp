/*
 * Covers the non-visual rules behind the entry dialog pages: which page warns about an empty
 * required field before OK, how multi mode lifts that rule, how an auto-number format is previewed
 * for a number, and how delay text is read as seconds. A returned null means OK may proceed;
 * otherwise the warning text is returned.
 */
#include "editor/EntryPages.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

TEST(CheckBeforeOkTest, RequiredFieldsByPage)
{
    struct Case
    {
        EntryPage page;
        const char *warning;
    };
    // Each page with a required field maps to one warning. The field text is trimmed first, so two
    // spaces warn just like a null string, while any non-blank text passes.
    const Case cases[] = {
        { EntryPage::ToolOptions, "Please enter the title text" },
        { EntryPage::Episode, "Please enter the episode title" },
        { EntryPage::Url, "Please enter the url" },
        { EntryPage::Soundtrack, "Please enter the artist name" },
        { EntryPage::Cast, "Please enter the actor name" },
        { EntryPage::Borrower, "Please Enter The Borrower Name" },
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(CheckBeforeOk(c.page, QString()), c.warning);
        EXPECT_STREQ(CheckBeforeOk(c.page, QStringLiteral("  ")), c.warning) << "blank is empty";
        EXPECT_EQ(CheckBeforeOk(c.page, QStringLiteral("x")), nullptr);
    }
    // These pages have no required field, so an empty value never blocks OK.
    for (EntryPage page :
         { EntryPage::Loan, EntryPage::AutoNumber, EntryPage::DropdownValues, EntryPage::AutoAdvance })
        EXPECT_EQ(CheckBeforeOk(page, QString()), nullptr);
}

TEST(CheckBeforeOkTest, MultiModeNeedsNoSingleEntry)
{
    // The third argument is multi mode: Cast and Soundtrack then take their entries from a list,
    // so no single entry is needed, while Url still warns.
    EXPECT_EQ(CheckBeforeOk(EntryPage::Cast, QString(), true), nullptr);
    EXPECT_EQ(CheckBeforeOk(EntryPage::Soundtrack, QString(), true), nullptr);
    EXPECT_NE(CheckBeforeOk(EntryPage::Url, QString(), true), nullptr) << "the url page has no multi mode";
}

TEST(AutoNumberPreviewTest, FormatsOrGivesNothing)
{
    // A format with exactly one integer conversion is formatted printf-style with 12, so "%x"
    // gives "c" and "%-4d" left-aligns "12" in four places. A format with no conversion is shown
    // as written. A string conversion, two conversions or a dangling '%' give an empty preview,
    // and "%%" stays a literal percent.
    const std::pair<const char *, const char *> cases[] = {
        { "DVD-%.4d", "DVD-0012" },
        { "DVD-%d", "DVD-12" },
        { "%5d|", "   12|" },
        { "CD%%%x", "CD%c" },
        { "DVD", "DVD" },
        { "DVD-%s", "" },
        { "%d-%d", "" },
        { "DVD-%", "" },
        { "%.4", "" },
        { "100%% %-4d.", "100% 12  ." },
    };
    for (const auto &[format, preview] : cases)
        EXPECT_EQ(AutoNumberPreview(QString::fromLatin1(format), 12), QString::fromLatin1(preview)) << format;
}

TEST(DelayTest, NonNumbersReadAsNoDelay)
{
    // Text that does not parse entirely as a number, including empty text, counts as zero; leading
    // zeros are allowed.
    EXPECT_EQ(DelaySeconds("2"), 2);
    EXPECT_EQ(DelaySeconds("007"), 7);
    EXPECT_EQ(DelaySeconds(""), 0);
    EXPECT_EQ(DelaySeconds("x1"), 0);
    // Zero seconds gets the no-delay label; other values get the seconds unit.
    EXPECT_STREQ(DelayUnitText(0), "No Delay");
    EXPECT_STREQ(DelayUnitText(3), "seconds");
}

} // namespace
