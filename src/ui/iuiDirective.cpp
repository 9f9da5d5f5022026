/*
 * Reads the decimal number after a directive's first blank: "SKIP 3" gives 3.
 */
#include "ui/iuiDirective.h"

#include <cstdlib>

std::optional<int> iuiDirective::Number(const std::string& directive)
{
    const std::size_t blank = directive.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    const char* start = directive.c_str() + blank + 1;
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    // No digits after the blank, as in "SKIP x", gives none.
    if (end == start)
        return std::nullopt;
    return static_cast<int>(value);
}
