/*
 * Compares a written image with its read-back over the written ranges, and turns the differing
 * addresses into a short message text; indDifferingRanges feeds indRangesText.
 */
#include "link/indWriteVerify.h"

#include "base/cmcText.h"
#include "image/cmcEeprom.h"

#include <algorithm>

std::vector<AddressRange> indDifferingRanges(const cmcEeprom& written, const cmcEeprom& readBack,
                                             const AddressRangeList& ranges)
{
    std::vector<AddressRange> differing;
    // Only addresses that both images hold are compared.
    const int size = std::min(written.GetSize(), readBack.GetSize());
    for (const AddressRange& range : ranges) {
        for (int a = std::max(range.start, 0); a <= range.end && a < size; ++a) {
            if (written.Bytes()[a] == readBack.Bytes()[a])
                continue;
            // An address directly after the last differing one extends that range, so differences
            // at 0x10, 0x11 and 0x13 give 0x10-0x11 and 0x13.
            if (!differing.empty() && differing.back().end == a - 1)
                differing.back().end = a;
            else
                differing.push_back({a, a});
        }
    }
    return differing;
}

std::string indRangesText(std::span<const AddressRange> ranges, std::size_t shown, const std::string& more)
{
    std::string text;
    for (std::size_t i = 0; i < ranges.size() && i < shown; ++i) {
        if (i > 0)
            text += ", ";
        const AddressRange& r = ranges[i];
        text += r.start == r.end ? Format("%04X", r.start) : Format("%04X-%04X", r.start, r.end);
    }
    // With 11 ranges and shown 8, eight are listed and the more text receives "3".
    if (ranges.size() > shown) {
        text += ' ';
        text += FormatTextArgs(more, {std::to_string(ranges.size() - shown)});
    }
    return text;
}
