// The cell text parser over one row of an overlay: cell texts split at unescaped '|',
// layout letters and attribute groups. The first byte chooses the parse: bit 0 with the
// sheet's row counters, bit 1 with a basic cell as parent (the second byte's text up to the
// first '|' of the row is parsed as the basic cell, with a font height and zoom from the
// second byte), bit 2 a count-only split first. A definition error stops as the program
// would; anything else must parse.
//
// The parsed row holds as many cells as the row counts.
#include "FuzzSupport.h"

#include "cells/cmcCellParser.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const bool ready = (FuzzCatchFatalStops(), true);
    (void)ready;
    const std::uint8_t flags = data[0];
    const std::uint8_t sizes = data[1];
    const std::string_view row(reinterpret_cast<const char*>(data + 2), size - 2);
    try {
        cmcRowCounters counters{};
        cmcRowCounters* useCounters = (flags & 1) ? &counters : nullptr;
        cmcCellObj basic;
        const cmcCellObj* parent = nullptr;
        std::string_view cells = row;
        if (flags & 2) {
            const std::string_view rest = cmcSplitCell(row);
            const std::string_view first = row.substr(0, row.size() - rest.size());
            basic =
                cmcParseBasicCell(first, (sizes & 0x0F) * 2, 50 + (sizes >> 4) * 10, (flags & 8) ? 80 : 100);
            parent = &basic;
            cells = rest;
        }
        if (flags & 4) {
            cmcCellObj counted;
            (void)cmcParseCell(counted, cells, useCounters, parent, true);
        }
        const std::vector<cmcCellObj> parsed = cmcParseRow(cells, useCounters, parent);
        if (static_cast<int>(parsed.size()) != cmcCountCells(cells))
            FuzzFail("the row counts " + std::to_string(cmcCountCells(cells)) + " cells, the parse made " +
                     std::to_string(parsed.size()));
    } catch (const FuzzFatalStop&) {
        // A definition error of the overlay: the program stops with its text.
    }
    return 0;
}
