#pragma once

#include <QByteArray>
#include <string>
#include <string_view>

// Text routines of the script host. Script strings are bytes holding UTF-8.

namespace scripts {

// Character references ("&amp;", "&#233;", "&#xE9;") decoded to UTF-8;
// unknown names and references without ";" stay as they are.
std::string HtmlDecode(std::string_view text);
// Every "<" up to and including the next ">" removed (a "<" without one
// removes the rest).
std::string HtmlRemoveTags(std::string_view text);
// Bytes 33..127 kept except * # % < > [ ], everything else %XX.
std::string UrlEncode(std::string_view text);
// %XX decoded; a "%" without two hex digits drops those characters; "+" stays.
std::string UrlDecode(std::string_view text);
// Trim of every byte whose code is at most `breakChar` at both ends.
std::string TrimSpecial(std::string_view text, unsigned char breakChar);
// The digits of a text as an integer; 0 when none or too many.
int SetNumberFormat(std::string_view text);
// "7.8/10" gives 7.8; a text starting with no digit gives 0.
double SetRatingFormat(std::string_view text);
// All occurrences replaced, ASCII letters compared without regard to case;
// an empty pattern returns the text.
std::string StringReplaceNoCase(std::string_view text, std::string_view pattern, std::string_view with);

bool IsValidUtf8(std::string_view text);
// Valid UTF-8 as it is; anything else read as Windows-1252.
std::string ToUtf8(std::string_view text);
// A page body as UTF-8: by the charset of the content type, else of a
// <meta> in the first bytes, else UTF-8 when valid, else Windows-1252.
QByteArray PageToUtf8(const QByteArray &body, const QByteArray &contentType);
// At most `maxBytes` of a UTF-8 text, never splitting a character.
std::string Utf8Prefix(std::string_view text, size_t maxBytes);

} // namespace scripts
