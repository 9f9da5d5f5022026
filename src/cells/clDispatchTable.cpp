/*
 * Builds the one table that maps each cell logic to its handler. The dispatcher's own rows are
 * computed at compile time: each logic in InertLogics gets doNothing, and each other logic of the
 * Flex range gets showDisplayText. On first use, joinedTable merges these with the other families'
 * rows into a vector indexed by logic. It stops the program on a logic bound twice or bound to a
 * null handler. clHandlerOf reads that vector, and clUnboundLogics lists the indices it leaves
 * empty.
 */
#include "cells/clDispatchTable.h"

#include "base/cmcFatal.h"
#include "base/cmcText.h"
#include "cells/clFamilies.h"

#include <array>
#include <string>

namespace {

void doNothing(clRun&) {}

// Items of selection lists and of the model popups: the label is the cell's display text.
void showDisplayText(clRun& run)
{
    run.capsule.output = run.Cell().DisplayText();
}

// A run of logics in table order, first .. last.
struct LogicRun {
    clLogic first;
    clLogic last;

    // The count includes both ends: first at index 5 and last at 8 give 4 logics.
    [[nodiscard]] constexpr std::size_t Size() const
    {
        return static_cast<std::size_t>(clIndex(last) - clIndex(first) + 1);
    }
    [[nodiscard]] constexpr bool Holds(int logic) const
    {
        return logic >= clIndex(first) && logic <= clIndex(last);
    }
};

constexpr LogicRun one(clLogic logic)
{
    return {logic, logic};
}

// The logics the dispatcher runs without a behaviour of their own: they draw nothing and
// ignore every event (the adjustment values behind them are shown by the adjustment
// window, the MDC aliases 2 to 5 are not used by this family, CL_Dummy stands for nothing).
constexpr std::array InertLogics{
    one(clLogic::CL_Null),
    one(clLogic::Flex_Language_ChNo),
    one(clLogic::CL_Maker_TxcDelayTimer),
    one(clLogic::CL_Dummy),
    LogicRun{clLogic::CL_Mdc_Alias2_Strip, clLogic::CL_Mdc_Alias5_Text},
    LogicRun{clLogic::CL_ADP_Level_Pwr_H, clLogic::CL_ADP_Bal_Slant_H},
    LogicRun{clLogic::CL_Adjust_High, clLogic::CL_Adjust_RxLVA_H_Bar},
    LogicRun{clLogic::CL_Adjust_TxLVA_L, clLogic::CL_Adjust_TxLVA_L_Bar},
    LogicRun{clLogic::CL_Adjust_TxLVA_H, clLogic::CL_Adjust_TxLVA_H_Bar},
    LogicRun{clLogic::CL_Adjust_LV_Rx_L, clLogic::CL_Adjust_RSSI},
    LogicRun{clLogic::CL_Adjust_BAL, clLogic::CL_Adjust_MOD_Offset_High_Bar},
    LogicRun{clLogic::CL_Adjust_BPF_C_T1, clLogic::CL_Adjust_BPF_L_T1_Bar},
    LogicRun{clLogic::CL_Adjust_BPF_L_T2, clLogic::CL_Adjust_BPF_L_T2_Bar},
    LogicRun{clLogic::CL_Adjust_BPF_H_T1, clLogic::CL_Adjust_BPF_H_T1_Bar},
    LogicRun{clLogic::CL_Adjust_BPF_H_T2, clLogic::CL_Adjust_BPF_H_T2_Bar},
};

// Items of selection lists and of the model popups, but for the inert ones among them.
constexpr LogicRun FlexLogics{clLogic::Flex0, clLogic::FlexRxCodeAUX};

// This is constexpr so that the flex count and the rows below can use it at compile time.
constexpr bool inert(int logic)
{
    for (const LogicRun& run : InertLogics)
        if (run.Holds(logic))
            return true;
    return false;
}

constexpr std::size_t inertCount = [] {
    std::size_t n = 0;
    for (const LogicRun& run : InertLogics)
        n += run.Size();
    return n;
}();

// Flex logics that are also inert are left out because they already get doNothing, and a second
// row for them would be a fatal duplicate when the families are joined. A Flex range of 10 logics
// with 2 of them inert gives 8.
constexpr std::size_t flexCount = [] {
    std::size_t n = 0;
    for (int i = clIndex(FlexLogics.first); i <= clIndex(FlexLogics.last); ++i)
        n += inert(i) ? 0 : 1;
    return n;
}();

// The array holds exactly inertCount + flexCount rows, so the two loops fill it with no gap: inert
// rows first in InertLogics order, then the non-inert Flex rows.
constexpr std::array<clBinding, inertCount + flexCount> dispatcherRows = [] {
    std::array<clBinding, inertCount + flexCount> rows{};
    std::size_t at = 0;
    for (const LogicRun& run : InertLogics)
        for (int i = clIndex(run.first); i <= clIndex(run.last); ++i)
            rows[at++] = {static_cast<clLogic>(i), doNothing};
    for (int i = clIndex(FlexLogics.first); i <= clIndex(FlexLogics.last); ++i)
        if (!inert(i))
            rows[at++] = {static_cast<clLogic>(i), showDisplayText};
    return rows;
}();

const std::vector<clHandler>& joinedTable()
{
    // Built once, on the first call; a definition error in any family stops the program at that
    // call.
    static const std::vector<clHandler> table = [] {
        const std::array families{
            clDispatcherLogics(), clSettingsLogics(), clChannelLogics(),   clRecordLogics(), clMenuLogics(),
            clPopupMenuLogics(),  clCheckLogics(),    clCloneInfoLogics(), clAdjustLogics(),
        };
        return clJoinFamilies(families);
    }();
    return table;
}

} // namespace

std::span<const clBinding> clDispatcherLogics()
{
    return dispatcherRows;
}

std::vector<clHandler> clJoinFamilies(std::span<const std::span<const clBinding>> families)
{
    // Every slot starts null, so a logic that no family binds stays null and shows up in
    // clUnboundLogics.
    std::vector<clHandler> table(static_cast<std::size_t>(clLogicCount), nullptr);
    for (std::span<const clBinding> family : families) {
        for (const clBinding& binding : family) {
            const int logic = clIndex(binding.logic);
            if (logic < 0 || logic >= clLogicCount)
                cmcFatalStop(Format("Cell logic table error.\nNo logic %d.", logic));
            clHandler& slot = table[static_cast<std::size_t>(logic)];
            // Only one row per logic is allowed: a second row for a filled slot, or a row with no
            // handler, is fatal rather than replacing or emptying the slot.
            if (slot != nullptr || binding.handler == nullptr)
                cmcFatalStop("Cell logic table error.\n'" + std::string(clLogicName(logic)) +
                             "' is bound twice or to nothing.");
            slot = binding.handler;
        }
    }
    return table;
}

clHandler clHandlerOf(int logic)
{
    // An out-of-range index returns null without building the table.
    if (logic < 0 || logic >= clLogicCount)
        return nullptr;
    return joinedTable()[static_cast<std::size_t>(logic)];
}

std::vector<int> clUnboundLogics()
{
    std::vector<int> unbound;
    for (int logic = 0; logic < clLogicCount; ++logic) {
        if (clHandlerOf(logic) == nullptr)
            unbound.push_back(logic);
    }
    return unbound;
}
