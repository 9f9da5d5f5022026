#pragma once
// Reading the directive items of a sheet's "_Cells" record (the plain sheet and the model
// sheets): the leading word that names a directive and the decimal number after its first blank.
#include <optional>
#include <string>
#include <string_view>

class iuiDirective {
public:
    // Whether the directive begins with word.
    [[nodiscard]] static bool Is(const std::string& directive, std::string_view word)
    {
        return std::string_view(directive).starts_with(word);
    }
    // The decimal number after the first blank, none when there is none.
    [[nodiscard]] static std::optional<int> Number(const std::string& directive);
    // The lines a failing condition skips: its number, 0 without one.
    [[nodiscard]] static int SkipCount(const std::string& directive) { return Number(directive).value_or(0); }
};
