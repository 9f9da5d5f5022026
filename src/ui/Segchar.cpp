/*
 * Reads the segment-character table from the overlay. The constructor gathers the record's entries
 * up to the first one starting with "#" and passes them to Parse; a malformed line stops the
 * program. Parse builds the segments and the running bounding box in locals and copies them into
 * the members only after every line has passed, so a failed Parse leaves the table as it was.
 */
#include "ui/Segchar.h"

#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "base/cmcText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {
// A whole decimal integer (blanks around it allowed), none otherwise.
std::optional<int> decimal(std::string_view text)
{
    const std::string trimmed = TrimBlanks(text);
    int value = 0;
    const char* first = trimmed.data();
    const char* last = trimmed.data() + trimmed.size();
    // std::from_chars does not accept a leading '+', so it is stepped over here.
    if (!trimmed.empty() && *first == '+')
        ++first;
    // The whole trimmed text must be used up: "+12 " gives 12, "12a" stops at 'a', and "", a lone
    // "+" or an out-of-range value all give none.
    const auto [end, ec] = std::from_chars(first, last, value);
    if (trimmed.empty() || ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Three points "(x,y)" in part; false when the part holds anything else.
bool parseTriangle(std::string_view part, dataTriangle& triangle)
{
    std::string_view rest = part;
    for (dataTriangle::Point& point : triangle.points) {
        const std::string lead = TrimBlanks(rest);
        // Only blanks may come before each '(', which also makes the find below land on that same
        // bracket.
        if (lead.empty() || lead.front() != '(')
            return false;
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.find(')', open);
        if (close == std::string_view::npos)
            return false;
        const std::string_view inside = rest.substr(open + 1, close - open - 1);
        const std::size_t comma = inside.find(',');
        if (comma == std::string_view::npos)
            return false;
        // The split is at the first comma, so "(1,2,3)" fails because "2,3" is not a number.
        const std::optional<int> x = decimal(inside.substr(0, comma));
        const std::optional<int> y = decimal(inside.substr(comma + 1));
        if (!x || !y)
            return false;
        point = {*x, *y};
        rest = rest.substr(close + 1);
    }
    // After the third point only blanks may remain, so a fourth point makes the part fail.
    return TrimBlanks(rest).empty();
}
} // namespace

Segchar::Segchar(cmcGTex& overlay)
{
    std::vector<std::string> lines;
    for (int i = 0;; ++i) {
        std::string line = overlay.GetEntry(OverlayKey, i);
        if (!line.empty() && line.front() == '#')
            break;
        lines.push_back(std::move(line));
    }
    std::string error;
    if (!Parse(lines, error))
        cmcFatalStop(std::string(OverlayKey) + ": " + error);
}

bool Segchar::Parse(const std::vector<std::string>& lines, std::string& error)
{
    std::vector<Segment> segments;
    int minX = NoMin;
    int maxX = NoMax;
    int minY = NoMin;
    int maxY = NoMax;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = TrimBlanks(lines[i]);
        // Comments and "0" lines hold no segment: the segments are the other lines in order.
        if (line.rfind("//", 0) == 0 || line == "0")
            continue;
        // The number counts every line from 1, including comment and "0" lines.
        const std::string where = "line " + std::to_string(i + 1) + " \"" + line + "\"";
        const std::optional<std::string> head = FieldOf(line, '|', 0);
        const std::optional<int> n = head ? decimal(*head) : std::nullopt;
        if (!n) {
            error = where + ": the triangle count is not a decimal number";
            return false;
        }
        Segment segment;
        // For example, "-2|…|…" reads two triangles with flag 0. "00" is not skipped and makes a
        // segment with no triangles.
        segment.flag = *n < 0 ? 0 : 1;
        const int count = *n < 0 ? -*n : *n;
        for (int k = 0; k < count; ++k) {
            const std::optional<std::string> part = FieldOf(line, '|', k + 1);
            dataTriangle triangle;
            triangle.index = k;
            if (!part || !parseTriangle(*part, triangle)) {
                error = where + ": triangle " + std::to_string(k + 1) + " is not three points (x,y)";
                return false;
            }
            // The box starts inverted (NoMin above NoMax), so the first point sets all four sides;
            // with no triangles at all it stays inverted.
            for (const dataTriangle::Point& p : triangle.points) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            segment.triangles.push_back(triangle);
        }
        segments.push_back(std::move(segment));
    }
    segments_ = std::move(segments);
    minX_ = minX;
    maxX_ = maxX;
    minY_ = minY;
    maxY_ = maxY;
    return true;
}
