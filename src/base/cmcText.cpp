/*
 * Implements the shared text helpers: field splitting, blank trimming, escaping, hex conversion
 * and two formatters. FieldOf and FieldOfAny share fieldAt and differ only in the separator test
 * they pass. Format measures the output with one vsnprintf on a copy of the arguments, then prints
 * into a buffer of that size.
 */
#include "base/cmcText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
// Skips i separators, then takes the text up to the next separator or the end. FieldOf("a,", ',',
// 1) gives "", and FieldOf("a,b", ',', 2) runs out of separators and gives none.
std::optional<std::string> fieldAt(std::string_view text, int i, auto isSeparator)
{
    if (i < 0)
        return std::nullopt;
    std::size_t begin = 0;
    for (int field = 0; field < i; ++field) {
        std::size_t pos = begin;
        while (pos < text.size() && !isSeparator(text[pos]))
            ++pos;
        // Reaching the end before the i-th separator means the text has fewer than i+1 fields.
        if (pos >= text.size())
            return std::nullopt;
        begin = pos + 1;
    }
    std::size_t end = begin;
    while (end < text.size() && !isSeparator(text[end]))
        ++end;
    return std::string(text.substr(begin, end - begin));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

int LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1'000'000'000);
    return static_cast<int>(value);
}

std::optional<std::string> FieldOf(std::string_view text, char sep, int i)
{
    return fieldAt(text, i, [sep](char c) { return c == sep; });
}

std::optional<std::string> FieldOfAny(std::string_view text, std::string_view seps, int i)
{
    return fieldAt(text, i, [seps](char c) { return seps.find(c) != std::string_view::npos; });
}

std::string TrimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    // end > begin makes an all-blank text trim to "" without crossing begin.
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string RemoveBlanks(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (!isBlank(c))
            out += c;
    return out;
}

std::string EscapeAmpersands(std::string_view text)
{
    std::string out;
    for (char c : text) {
        out += c;
        // Each ampersand is written twice: "A&B" becomes "A&&B".
        if (c == '&')
            out += '&';
    }
    return out;
}

bool IsPrintableAscii(std::string_view text)
{
    for (char c : text) {
        // The unsigned cast compares bytes as 0 to 255, so every UTF-8 byte (128 and up) fails the
        // test.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126)
            return false;
    }
    return true;
}

std::string HexEncodeText(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // The high nibble comes first: byte 0x3A gives "3A".
        out += digits[u >> 4];
        out += digits[u & 0x0F];
    }
    return out;
}

std::string HexDecodeText(std::string_view hex)
{
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        // Every pair yields exactly one byte. "4G" stops at 'G' and gives 4, "ZZ" gives byte 0,
        // and an odd trailing "A" gives 10.
        for (std::size_t k = i; k < i + 2 && k < hex.size(); ++k) {
            const int digit = HexDigitValue(hex[k]);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        out += static_cast<char>(value);
    }
    return out;
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // A null buffer of size 0 returns the needed length. The copy is used because a va_list is
    // consumed by each call.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // A length of 0, or a negative encoding error, leaves the result empty.
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    return out;
}

std::string FormatTextArgs(std::string_view format, std::initializer_list<std::string_view> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Only %s, %d and %% are recognised; "%x" or a lone trailing "%" is copied unchanged. For
        // example, "%s of %d%%" with {"3","7"} gives "3 of 7%".
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == 's' || format[i + 1] == 'd' || format[i + 1] == '%')) {
            if (format[i + 1] == '%')
                out += '%';
            else if (next != args.end())
                out += *next++;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}
