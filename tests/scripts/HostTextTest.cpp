// The text routines scripts call.
#include "scripts/HostText.h"

#include <gtest/gtest.h>

using namespace scripts;

namespace {

struct TextCase
{
    const char *in;
    const char *out;
};

// Decimal references and hex references of either case become UTF-8, and a code point above 0xFFFF
// becomes four bytes. Anything that is not a complete, known reference is left as it stands.
TEST(HostTextTest, HtmlDecode)
{
    const TextCase cases[] = {
        { "a &amp; b", "a & b" },
        { "&lt;b&gt;&quot;", "<b>\"" },
        { "&#233;t&eacute;", "\xC3\xA9t\xC3\xA9" }, // UTF-8, not byte 233
        { "&#xE9;&#X41;",
          "\xC3\xA9"
          "A" },
        { "x&nbsp;y", "x y" },
        { "& b;", "& b;" }, // a blank before ";"
        { "AT&T", "AT&T" }, // no ";"
        { "&unknown;", "&unknown;" },
        { "&#abc;", "&#abc;" },
        { "&;", "&;" },
        { "&a", "&a" },
        { "&#128512;", "\xF0\x9F\x98\x80" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlDecode(c.in), c.out) << c.in;
}

TEST(HostTextTest, RemoveTagsAndUrls)
{
    EXPECT_EQ(HtmlRemoveTags("<b>bold</b> <a href=x>link</a>"), "bold link");
    // An unclosed '<' drops the rest of the text, while a lone '>' is kept as ordinary text.
    EXPECT_EQ(HtmlRemoveTags("text <unclosed rest"), "text ");
    EXPECT_EQ(HtmlRemoveTags("a > b"), "a > b");
    // Separators such as & = / ? pass through, the space becomes %20, and the other listed
    // characters are escaped. UTF-8 bytes are escaped one by one.
    EXPECT_EQ(UrlEncode("a b&c=d/e?*#%<>[]"), "a%20b&c=d/e?%2A%23%25%3C%3E%5B%5D");
    EXPECT_EQ(UrlEncode("\xC3\x80"), "%C3%80");
    // '+' stays as it is, while the invalid '%zz' and the truncated '%4' are dropped, leaving 'a
    // b+cd'.
    EXPECT_EQ(UrlDecode("a%20b+c%zzd%4"), "a b+cd");
    EXPECT_EQ(UrlDecode(UrlEncode("Stra\xC3\x9F"
                                  "e 1")),
              "Stra\xC3\x9F"
              "e 1");
}

TEST(HostTextTest, NumbersAndTrims)
{
    EXPECT_EQ(SetNumberFormat(" 12,345 votes"), 12345);
    // A value too large for the result gives 0, as does text without digits.
    EXPECT_EQ(SetNumberFormat("99999999999"), 0);
    EXPECT_EQ(SetNumberFormat("none"), 0);
    EXPECT_DOUBLE_EQ(SetRatingFormat("7.8/10"), 7.8);
    // Blanks are ignored, and a comma works as the decimal point.
    EXPECT_DOUBLE_EQ(SetRatingFormat(" 8 , 5"), 8.5);
    EXPECT_DOUBLE_EQ(SetRatingFormat("n/a"), 0);
    EXPECT_EQ(TrimSpecial("\r\n\t x \r\n", ' '), "x");
    EXPECT_EQ(TrimSpecial("   ", ' '), "");
    EXPECT_EQ(StringReplaceNoCase("aXbxc", "x", "--"), "a--b--c");
    EXPECT_EQ(StringReplaceNoCase("abc", "", "z"), "abc");
}

TEST(HostTextTest, Utf8AndCharsets)
{
    EXPECT_TRUE(IsValidUtf8("Caf\xC3\xA9"));
    EXPECT_FALSE(IsValidUtf8("Caf\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));
    // Text that is not valid UTF-8 is read as a single-byte code page, in which 0x80 becomes a
    // three-byte UTF-8 sequence.
    EXPECT_EQ(ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(PageToUtf8("Caf\xE9", "text/html; charset=ISO-8859-1"), "Caf\xC3\xA9");
    // With no charset in the header, the meta tag's charset decides.
    EXPECT_EQ(PageToUtf8("<meta charset=\"windows-1252\">\x93q\x94", ""),
              "<meta charset=\"windows-1252\">\xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(PageToUtf8("Caf\xC3\xA9", "text/html"), "Caf\xC3\xA9");
    // Never split a character.
    EXPECT_EQ(Utf8Prefix("a\xC3\xA9", 2), "a");
    EXPECT_EQ(Utf8Prefix("a\xC3\xA9", 3), "a\xC3\xA9");
}

} // namespace
