// The adjustment cells. They show what the host's adjustment mode holds and start its
// exchanges; without an adjustment mode (no radio to adjust) they show nothing and ignore
// every event.
//
//   CL_WinAD_<reading>_Dec, _Hex, _V   the items read on entering and by Update, in read
//   CL_WinAD_BER                       order: decimal, hexadecimal, and as volts of the
//                                      radio's 5 V converter (value x 5 / 255)
//   CL_Adjust_BpfT1, _BpfT2 [edge]     a receive filter item (section 1 or 2; edge 0 centre,
//                                      1 low, 2 high) as the working image holds it; a typed
//                                      or stepped value is stored into the radio
//   CL_Adjust_BpfT1_Bar, ... [edge]    the same value as a bar
//   CL_Adjust_BpfT1_Sweep, ... [edge]  Enter sweeps the item for its peak
//   CL_Adj_ParamRfpDatHi, _DatL2,      a transmit power item (high, low 2, low 1 power) of
//   _DatL1 [band]                      band 0 to 6; a typed or stepped value is stored
//   CL_Adjust_RfPow [row x 7 + band]   the search's target and tolerance; Enter searches
//   CL_Adjust_ChNo                     the memory channel the radio adjusts on; a typed or
//                                      stepped channel (1 to 32) is selected in the radio
#include "base/cmcText.h"
#include "cells/clAdjustAccess.h"
#include "cells/clFamilies.h"
#include "cells/cmcCodecs.h"

#include <array>

namespace {

constexpr int readingForms = 3; // _Dec, _Hex, _V
constexpr int readingTriples =
    (clIndex(clLogic::CL_WinAD_FANV_V) - clIndex(clLogic::CL_WinAD_VIN_Dec) + 1) / readingForms;
constexpr int powerColumns = 7;
constexpr int barLength = 16;
constexpr double converterVolts = 5.0;
constexpr int channels = 32;

bool chosen(const clRun& run)
{
    return run.HasEvent() && run.capsule.key == cmcKey::Enter;
}

void showReading(clRun& run, int index, int form)
{
    const clAdjustAccess* adjust = run.host.Adjustment();
    if (!adjust || index >= adjust->ReadingCount())
        return;
    const std::optional<int> value = adjust->ReadingAt(index).value;
    if (!value)
        return;
    if (form == 0)
        run.capsule.output = Format("%d", *value);
    else if (form == 1)
        run.capsule.output = Format("%02X", *value);
    else
        run.capsule.output = Format("%.2f", *value * converterVolts / 255);
}

void reading(clRun& run)
{
    const int offset = run.Cell().logic - clIndex(clLogic::CL_WinAD_VIN_Dec);
    showReading(run, offset / readingForms, offset % readingForms);
}

void readingBer(clRun& run)
{
    showReading(run, readingTriples, 0);
}

// An item's value: shown as the working image holds it; a typed or stepped value is stored
// into the radio (which writes it into the image when the store went out).
void itemValue(clRun& run, int item)
{
    clAdjustAccess* adjust = run.host.Adjustment();
    const std::optional<int> held = adjust ? adjust->ItemValue(item) : std::nullopt;
    if (!held)
        return;
    int value = *held;
    cmcNumberForm form;
    form.lowest = 0;
    form.highest = 255;
    form.saturate = true;
    if (editNumber(run.Codec(), value, form) && value != *held && adjust->Store(item, value))
        run.flags |= cmcRepaint::All;
}

void itemBar(clRun& run, int item)
{
    const clAdjustAccess* adjust = run.host.Adjustment();
    const std::optional<int> value = adjust ? adjust->ItemValue(item) : std::nullopt;
    if (!value)
        return;
    const int filled = (*value * barLength + 127) / 255;
    std::string bar;
    for (int i = 0; i < barLength; ++i)
        bar += i < filled ? "\u2588" : "\u2591";
    run.capsule.output = bar;
}

int filterItem(const clRun& run, clLogic sectionOne)
{
    const int section = run.Cell().logic == clIndex(sectionOne) ? 0 : 1;
    return run.host.Adjustment()->FilterItem(section, run.Arg());
}

void filterValue(clRun& run)
{
    if (run.host.Adjustment())
        itemValue(run, filterItem(run, clLogic::CL_Adjust_BpfT1));
}

void filterBar(clRun& run)
{
    if (run.host.Adjustment())
        itemBar(run, filterItem(run, clLogic::CL_Adjust_BpfT1_Bar));
}

void filterSweep(clRun& run)
{
    clAdjustAccess* adjust = run.host.Adjustment();
    if (!adjust)
        return;
    run.capsule.output = run.Cell().DisplayText();
    if (chosen(run) && adjust->Sweep(filterItem(run, clLogic::CL_Adjust_BpfT1_Sweep)))
        run.flags |= cmcRepaint::All;
}

void powerValue(clRun& run)
{
    clAdjustAccess* adjust = run.host.Adjustment();
    if (!adjust)
        return;
    const int row = run.Cell().logic - clIndex(clLogic::CL_Adj_ParamRfpDatHi);
    itemValue(run, adjust->PowerItem(row, run.Arg()));
}

void powerSearch(clRun& run)
{
    clAdjustAccess* adjust = run.host.Adjustment();
    if (!adjust)
        return;
    const int row = run.Arg() / powerColumns;
    const int column = run.Arg() % powerColumns;
    const std::optional<clAdjustAccess::Target> target = adjust->SearchTarget(row, column);
    if (!target)
        return;
    run.capsule.output = Format("%d \u00B1%d", target->target, target->tolerance);
    if (chosen(run) && adjust->Search(row, column))
        run.flags |= cmcRepaint::All;
}

void channel(clRun& run)
{
    clAdjustAccess* adjust = run.host.Adjustment();
    if (!adjust)
        return;
    int value = adjust->Channel();
    cmcNumberForm form;
    form.lowest = 1;
    form.highest = channels;
    form.saturate = true;
    if (value == 0)
        form.fixedText = "-";
    if (editNumber(run.Codec(), value, form) && value != adjust->Channel() && adjust->SelectChannel(value))
        run.flags |= cmcRepaint::All;
}

constexpr std::size_t readingLogics = static_cast<std::size_t>(readingTriples * readingForms);
constexpr std::size_t otherLogics = 1 + 6 + 3 + 2;

constexpr std::array<clBinding, readingLogics + otherLogics> adjustRows = [] {
    std::array<clBinding, readingLogics + otherLogics> rows{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < readingLogics; ++i)
        rows[at++] = {static_cast<clLogic>(clIndex(clLogic::CL_WinAD_VIN_Dec) + static_cast<int>(i)), reading};
    rows[at++] = {clLogic::CL_WinAD_BER, readingBer};
    rows[at++] = {clLogic::CL_Adjust_BpfT1, filterValue};
    rows[at++] = {clLogic::CL_Adjust_BpfT2, filterValue};
    rows[at++] = {clLogic::CL_Adjust_BpfT1_Bar, filterBar};
    rows[at++] = {clLogic::CL_Adjust_BpfT2_Bar, filterBar};
    rows[at++] = {clLogic::CL_Adjust_BpfT1_Sweep, filterSweep};
    rows[at++] = {clLogic::CL_Adjust_BpfT2_Sweep, filterSweep};
    rows[at++] = {clLogic::CL_Adj_ParamRfpDatHi, powerValue};
    rows[at++] = {clLogic::CL_Adj_ParamRfpDatL2, powerValue};
    rows[at++] = {clLogic::CL_Adj_ParamRfpDatL1, powerValue};
    rows[at++] = {clLogic::CL_Adjust_RfPow, powerSearch};
    rows[at++] = {clLogic::CL_Adjust_ChNo, channel};
    return rows;
}();

} // namespace

std::span<const clBinding> clAdjustLogics()
{
    return adjustRows;
}
