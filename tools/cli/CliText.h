#pragma once
// Texts on the tool's command line, in its output and in a settings list are one field of a
// line: a backslash is written "\\", a line break "\n" and a tab "\t"; any other backslash
// stands for itself.
#include <optional>
#include <string>
#include <string_view>

[[nodiscard]] inline std::string CliEscapeText(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\t')
            out += "\\t";
        else
            out += ch;
    }
    return out;
}

[[nodiscard]] inline std::string CliUnescapeText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == '\\' || next == 'n' || next == 't')) {
            out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A decimal number of at most digits digits within low..high; none for anything else.
[[nodiscard]] inline std::optional<int> CliNumber(const std::string& text, std::size_t digits, int low, int high)
{
    if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(text);
    if (n < low || n > high)
        return std::nullopt;
    return n;
}
