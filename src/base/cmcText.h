#pragma once
// Text helpers shared by every layer. Texts are std::string of UTF-8 bytes; a multi-byte
// character never contains an ASCII byte, so splitting at an ASCII separator never cuts one.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Field i (from 0) of text split at sep; none when the text has fewer fields. An empty
// text has one empty field.
std::optional<std::string> FieldOf(std::string_view text, char sep, int i);
// The same, split at any character of seps.
std::optional<std::string> FieldOfAny(std::string_view text, std::string_view seps, int i);

// Blanks and tabs removed at both ends.
std::string TrimBlanks(std::string_view text);
// Every blank and tab removed.
std::string RemoveBlanks(std::string_view text);
// "&" doubled, for menu captions.
std::string EscapeAmpersands(std::string_view text);
// True when every byte is printable ASCII (32 to 126).
bool IsPrintableAscii(std::string_view text);
inline bool InRange(long long value, long long low, long long high)
{
    return value >= low && value <= high;
}

// The decimal digits after leading blanks, as a C conversion reads them (capped at 10^9);
// 0 when there are none.
int LeadingNumber(std::string_view text);
// The value of a hexadecimal digit (either letter case), -1 for any other character.
// Inline: the clone-file reader calls it for every digit of every data line.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
// The digits of a byte written in hexadecimal, upper case.
inline constexpr char UpperHexDigits[] = "0123456789ABCDEF";

// Each byte as two upper-case hexadecimal digits.
std::string HexEncodeText(std::string_view text);
// Two characters at a time, each pair read as a hexadecimal number (leading hex digits
// only, like a C conversion); an odd last character is read alone.
std::string HexDecodeText(std::string_view hex);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An overlay text used as a format: each "%s" or "%d" takes the next argument (none left:
// nothing), "%%" is one "%", anything else is kept. Overlay texts are data, never printf
// formats.
std::string FormatTextArgs(std::string_view format, std::initializer_list<std::string_view> args);
