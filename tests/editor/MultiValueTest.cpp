/*
 * Round-trip tests for the text formats of multi-value fields: cast as comma-separated "name
 * (character)" entries, soundtracks as one line each, and links as an address, a tab and a
 * description on each line. Each Parse function must read back what its Format function writes,
 * and must cope with text written by hand or by other programs.
 */
#include "editor/MultiValue.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

struct CastCase
{
    const char *name;
    QString text;
    TCastList entries;
};

class CastReadTest : public ::testing::TestWithParam<CastCase>
{
};

TEST_P(CastReadTest, ReadsEntries)
{
    // The case name only labels failures and test names; text and entries carry the check.
    EXPECT_EQ(ParseCast(GetParam().text), GetParam().entries) << GetParam().name;
}

// Entries split at each comma. As the cases show, a piece with no trailing ')' stays whole as the
// name, while "Smith)" gives an empty name with character Smith. Empty pieces and "()" drop out,
// and line breaks around entries are trimmed away.
INSTANTIATE_TEST_SUITE_P(
    Cast, CastReadTest,
    ::testing::Values(
        CastCase { "written", "A (X) , B() , C(Z)", { { "A", "X" }, { "B", "" }, { "C", "Z" } } },
        CastCase { "one name", "Tom Hanks", { { "Tom Hanks", "" } } },
        CastCase { "comma in name", "Smith, John (Doc)", { { "Smith", "" }, { "John", "Doc" } } },
        CastCase { "only closing", "Smith)", { { "", "Smith" } } },
        CastCase { "only opening", "John (Doc", { { "John (Doc", "" } } },
        CastCase { "closing first", "John )Doc(", { { "John )Doc(", "" } } },
        CastCase { "empty pieces", " , () ,, A(B) ,", { { "A", "B" } } },
        CastCase { "line breaks of others", "A (X)\r\n, B (Y)\n", { { "A", "X" }, { "B", "Y" } } },
        CastCase { "empty", "", {} }),
    [](const auto &info) {
        // Test names may only hold letters, digits and underscores, so every other character of
        // the case name becomes '_'.
        std::string s = info.param.name;
        for (char &c : s)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

TEST(CastFormatTest, FirstEntryWithBlankFurtherWithout)
{
    // The first entry puts a space before its bracket and later ones do not. A lone entry keeps
    // "()" even with no character, and the result parses back to the same list.
    const TCastList cast { { "A", "X" }, { "B", "" }, { "C", "Z" } };
    EXPECT_EQ(FormatCast(cast), "A (X) , B() , C(Z)");
    EXPECT_EQ(ParseCast(FormatCast(cast)), cast);
    EXPECT_EQ(FormatCast({ { "Solo", "" } }), "Solo ()");
    EXPECT_EQ(FormatCast({}), "");
}

TEST(SoundtrackTest, LinesEndWithCrLfAndEmptyLinesStay)
{
    const QStringList tracks { "Song One", "", "Song Three" };
    // Every track, the last and the empty ones included, ends with CR LF, so no line is lost; an
    // empty list gives empty text.
    const QString text = FormatSoundtracks(tracks);
    EXPECT_EQ(text, "Song One\r\n\r\nSong Three\r\n");
    EXPECT_EQ(ParseSoundtracks(text), tracks);
    EXPECT_EQ(FormatSoundtracks({}), "");
    EXPECT_TRUE(ParseSoundtracks("").isEmpty());
}

TEST(SoundtrackTest, ReadsOtherLineEnds)
{
    const QStringList expected { "a", "b", "", "c" };
    // LF, CR and mixed endings all read to the same four lines: the blank third line is kept and a
    // trailing break adds no line.
    for (const QString &text :
         { QStringLiteral("a\nb\n\nc"), QStringLiteral("a\rb\r\rc\r"), QStringLiteral("a\r\nb\n\r\nc\r\n") })
        EXPECT_EQ(ParseSoundtracks(text), expected) << text.toStdString();
}

TEST(SoundtrackTest, LineBreakInsideEntryKeepsRows)
{
    // A break inside a track becomes one space, so each track stays on its own row.
    const QString text = FormatSoundtracks({ "two\r\nlines", "next\nrow" });
    EXPECT_EQ(text, "two lines\r\nnext row\r\n");
    EXPECT_EQ(ParseSoundtracks(text).size(), 2);
}

TEST(LinksTest, AddressTabDescriptionPerLine)
{
    const TLinkList links { { "http://a.example/", "Site A" },
                            { "http://b.example/x?y=1", "" },
                            { "http://c.example/", "with\ttab" } };
    // Only the first tab splits the address from the description, so "with\ttab" survives. An
    // empty description still ends its line with a tab.
    const QString text = FormatLinks(links);
    EXPECT_EQ(text,
              "http://a.example/\tSite A\r\nhttp://b.example/x?y=1\t\r\nhttp://c.example/\twith\ttab\r\n");
    EXPECT_EQ(ParseLinks(text), links);
}

TEST(LinksTest, ToleratesLinesOfOtherPrograms)
{
    const TLinkList expected { { "http://a/", "" }, { "http://b/", "B" } };
    // Blank and whitespace-only lines are skipped, and a line without a tab is an address with an
    // empty description.
    EXPECT_EQ(ParseLinks("http://a/\n\n  \nhttp://b/\tB"), expected);
    EXPECT_EQ(FormatLinks({ { "http://a/", "" } }), "http://a/\t\r\n")
        << "no tab read back as empty description";
}

TEST(LinksTest, SeparatorsInsideFieldsDoNotSplitEntries)
{
    // When writing, a tab in the address and a line break in the description become spaces, so the
    // single entry reads back as one.
    const TLinkList links { { "http://a/\tb", "line\none" } };
    const TLinkList read = ParseLinks(FormatLinks(links));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0], (TLinkEntry { "http://a/ b", "line one" }));
}

TEST(SplitLinesTest, TrailingBreakStartsNoLine)
{
    // A final line break ends the last line instead of opening an empty one; only a second break
    // yields an empty line.
    EXPECT_EQ(SplitLines("x\r\n"), QStringList { "x" });
    EXPECT_EQ(SplitLines("\r\n"), QStringList { "" });
    EXPECT_EQ(SplitLines("x\r\n\r\n"), QStringList({ "x", "" }));
}

} // namespace
