/*
 * Table tests for the editor's text helpers, which work on plain strings and lists: commenting
 * rows in and out, finding a "(row:col)" position in compiler messages, deciding which link
 * schemes may open, language filter strings, line-end conversion, and deciding whether file bytes
 * are a script at all. Each table case runs under SCOPED_TRACE, so a failure names its case.
 */
#include "scripts/editor/EditorText.h"

#include <gtest/gtest.h>

using namespace scripts::editor;

namespace {

QStringList lines(const char *text)
{
    // Splits on '\n' only, so "a\n\nb" gives three lines with an empty middle one, and text
    // without a newline gives one line.
    return QString::fromUtf8(text).split(u'\n');
}

// first and last are zero-based, inclusive row indexes: in "range only", 1..2 are the rows b and
// c.
struct CommentCase
{
    const char *name;
    const char *before;
    int first, last;
    const char *commented;
    const char *uncommented; // UncommentLines applied to `before`
};

TEST(EditorText, CommentAndUncommentTable)
{
    // Commenting puts "//" at column 0, even before indentation. Uncommenting removes only the
    // first "//" after leading whitespace and keeps that whitespace, so "  // x" becomes "   x". A
    // range past the end is cut off at the last row.
    const CommentCase cases[] = {
        { "one line", "a := 1;", 0, 0, "//a := 1;", "a := 1;" },
        { "range only", "a\nb\nc", 1, 2, "a\n//b\n//c", "a\nb\nc" },
        { "whole text", "a\n\nb", 0, 2, "//a\n//\n//b", "a\n\nb" },
        { "indented comment", "  // x\n\t//y", 0, 1, "//  // x\n//\t//y", "   x\n\ty" },
        { "only the first slashes go", "////x", 0, 0, "//////x", "//x" },
        { "code with a trailing comment stays", "a := 1; // one", 0, 0, "//a := 1; // one",
          "a := 1; // one" },
        { "single slash stays", " /x", 0, 0, "// /x", " /x" },
        { "range past the end", "a", 0, 5, "//a", "a" },
    };
    for (const CommentCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommentLines(lines(c.before), c.first, c.last), lines(c.commented));
        EXPECT_EQ(UncommentLines(lines(c.before), c.first, c.last), lines(c.uncommented));
        // Commenting and uncommenting the same lines gives the text back.
        EXPECT_EQ(UncommentLines(CommentLines(lines(c.before), c.first, c.last), c.first, c.last),
                  lines(c.before));
    }
}

TEST(EditorText, MessagePositionTable)
{
    struct Case
    {
        const char *message;
        bool found;
        int row, col;
    };
    // The first "(row:col)" wins, so (3:14) is taken over the later (0:22). Spaces inside the
    // parentheses and a file name before them are allowed. Rows start at 1, so "(0:3)" is
    // rejected, and each failure resets the position from 99:99 to 1:1.
    const Case cases[] = {
        { "[Error] (12:5): Unknown identifier 'x'", true, 12, 5 },
        { "[Runtime error] (3:14), bytecode(0:22): Division by zero", true, 3, 14 },
        { "[Error] inc.pas(7:2): Semicolon expected", true, 7, 2 },
        { "[Hint] ( 4 : 9 ): Variable never used", true, 4, 9 },
        { "Succesfully compiled", false, 1, 1 },
        { "No data was found.", false, 1, 1 },
        { "(only an opening", false, 1, 1 },
        { "wrong order ):(", false, 1, 1 },
        { "(a:b) text", false, 1, 1 },
        { "(0:3) zero row", false, 1, 1 },
        { "", false, 1, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TextPosition position { 99, 99 };
        EXPECT_EQ(MessagePosition(QString::fromUtf8(c.message), position), c.found);
        EXPECT_EQ(position, (TextPosition { c.row, c.col }));
    }
}

TEST(EditorText, OnlyWebAndMailLinksOpen)
{
    struct Case
    {
        const char *url;
        bool opens;
    };
    // Only http and https with a host and mailto with an address open; the scheme's letter case
    // does not matter. A drive path parses with the drive letter as its scheme and is rejected.
    const Case cases[] = {
        { "https://www.example.org/", true },
        { "http://example.org/x?y=1", true },
        { "mailto:someone@example.org", true },
        { "HTTPS://EXAMPLE.ORG", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org", false },
        { "C:/Windows/system32/calc.exe", false },
        { "http://", false },
        { "mailto:", false },
        { "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsOpenableLink(QUrl(QString::fromUtf8(c.url))), c.opens);
    }
}

TEST(EditorText, LanguageFilterAndLineEnds)
{
    // Parsing drops empty and repeated names and keeps the order of first appearance.
    EXPECT_EQ(ParseLanguageFilter(QStringLiteral("German||French|German")),
              (QStringList { QStringLiteral("German"), QStringLiteral("French") }));
    EXPECT_EQ(FormatLanguageFilter({ QStringLiteral("A"), QStringLiteral("B") }), QStringLiteral("A|B"));
    EXPECT_TRUE(ParseLanguageFilter({}).isEmpty());
    EXPECT_EQ(WithLf(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
    // A lone LF and a lone CR both become CRLF, and existing CRLF pairs are not doubled.
    EXPECT_EQ(WithCrLf(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(EditorText, BinaryFilesAreNoScripts)
{
    QString text;
    EXPECT_TRUE(DecodeScriptText("program x;\r\nbegin end.", text));
    EXPECT_EQ(text, QStringLiteral("program x;\r\nbegin end."));
    // Bytes that are not valid UTF-8 are still accepted as text through an 8-bit reading.
    EXPECT_TRUE(DecodeScriptText("s := '\xe9t\xe9';", text)); // an 8-bit script of older versions
    EXPECT_EQ(text, QString::fromUtf8("s := 'été';"));
    // Short binary data containing a NUL byte is rejected and leaves the text empty, as is a long
    // run of control bytes.
    EXPECT_FALSE(DecodeScriptText(QByteArray("MZ\x90\x00\x03\x00", 6), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(DecodeScriptText(QByteArray(200, '\x01'), text));
}

} // namespace
