/*
 * Looks up tables by PTBL-ID and checks the table list from datTableRows.h. datTableProblems
 * compares every pair of rows for a repeated ID or overlapping static places, checks each place
 * against the working area and the trailing counts, and requires the bank-channel rows to stand
 * next to each other. datSelfCheckTables turns the first problem into a fatal stop.
 */
#include "cells/datTables.h"

#include "cells/datTableRows.h"

#include "base/cmcFatal.h"
#include "base/cmcText.h"
#include "image/cmcImageGeometry.h"

#include <algorithm>
#include <array>

namespace {
// The working-area counts and mirrors after the descriptor copy; no table may cover them.
constexpr int WorkingCountsStart = datIndividualIdCountPlace;
// The counts and mirrors run to the image's end, which the assert pins, so any table ending past
// WorkingCountsStart covers them.
constexpr int WorkingCountsEnd = datHeaderMirrorPlace + 4;
static_assert(WorkingCountsEnd == cmcImageSize);

// Half-open ranges: [0, 10) and [10, 20) touch but do not overlap.
bool Overlap(int start1, int end1, int start2, int end2)
{
    return start1 < end2 && start2 < end1;
}
} // namespace

std::span<const datTableDef> datTableList()
{
    return datTables;
}

// Linear search; the first match wins, and an absent ID gives null.
const datTableDef* datFindTable(std::span<const datTableDef> tables, int ptblId)
{
    const auto it = std::find_if(tables.begin(), tables.end(),
                                 [ptblId](const datTableDef& t) { return t.ptblId == ptblId; });
    return it == tables.end() ? nullptr : &*it;
}

const datTableDef* datFindTable(int ptblId)
{
    return datFindTable(datTables, ptblId);
}

std::vector<std::string> datTableProblems(std::span<const datTableDef> tables)
{
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const datTableDef& t = tables[i];
        for (std::size_t j = i + 1; j < tables.size(); ++j) {
            if (tables[j].ptblId == t.ptblId)
                problems.push_back(Format("PTBL-ID %d is listed twice.", t.ptblId));
        }
        // A zero or negative record size or slot count is reported here along with a place outside
        // the working area.
        if (t.recordSize <= 0 || t.slots <= 0 || t.staticPlace < cmcWorkingAreaStart ||
            t.StaticEnd() > cmcImageSize)
            problems.push_back(Format("PTBL-ID %d: static place 0x%X (%d x %d bytes) lies outside the "
                                      "working area.",
                                      t.ptblId, t.staticPlace, t.slots, t.recordSize));
        if (Overlap(t.staticPlace, t.StaticEnd(), WorkingCountsStart, WorkingCountsEnd))
            problems.push_back(
                Format("PTBL-ID %d covers the working counts at 0x%X.", t.ptblId, WorkingCountsStart));
        for (std::size_t j = i + 1; j < tables.size(); ++j) {
            const datTableDef& u = tables[j];
            if (!Overlap(t.staticPlace, t.StaticEnd(), u.staticPlace, u.StaticEnd()))
                continue;
            // A shared place is accepted only when either row names the other and both cover the
            // same bytes, as IDs 2 and 4 do: 32 bytes times datMaxChannels at 0xFF80, with 4
            // naming 2.
            const bool declaredShare = (t.sharesPlaceWith == u.ptblId || u.sharesPlaceWith == t.ptblId) &&
                                       t.staticPlace == u.staticPlace && t.StaticBytes() == u.StaticBytes();
            if (!declaredShare)
                problems.push_back(Format("The static places of PTBL-ID %d (0x%X) and %d (0x%X) overlap.",
                                          t.ptblId, t.staticPlace, u.ptblId, u.staticPlace));
        }
        // A declared share must name a listed ID.
        if (t.sharesPlaceWith != 0 && datFindTable(tables, t.sharesPlaceWith) == nullptr)
            problems.push_back(Format("PTBL-ID %d shares the place of PTBL-ID %d, which is not listed.",
                                      t.ptblId, t.sharesPlaceWith));
    }
    // The bank's channel tables are packed as one block.
    std::vector<std::size_t> bank;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].count == datCountRule::BankChannels)
            bank.push_back(i);
    }
    // The indices must be consecutive: rows at 9 and 10 give 10 - 9 + 1 = 2, the count of bank
    // rows.
    if (!bank.empty() && bank.back() - bank.front() + 1 != bank.size())
        problems.push_back("The bank channel tables are not packed one after the other.");
    return problems;
}

void datSelfCheckTables(std::span<const datTableDef> tables)
{
    const std::vector<std::string> problems = datTableProblems(tables);
    if (!problems.empty())
        cmcFatalStop("Self Check Error.\nMemory map table: " + problems.front());
}

void datSelfCheckTables()
{
    datSelfCheckTables(datTables);
}
