// The adjustment cells through the dispatcher, on a recording adjustment mode: what they
// show of its values and which exchange each event asks for.
#include "CellTestBed.h"

#include "cells/clAdjustAccess.h"
#include "cells/indActiveCell.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Items are made up so that a cell's section, edge, row and band show in them.
class RecordingAdjust final : public clAdjustAccess {
public:
    // Reading k carries item 500 + k, so a reading's item shows its place in the read order.
    [[nodiscard]] int ReadingCount() const override { return 16; }
    // While readingsValid is false the value is left unset; the tests expect such a reading to
    // draw as empty text rather than a number.
    [[nodiscard]] Reading ReadingAt(int index) const override
    {
        Reading r;
        r.item = 500 + index;
        if (readingsValid)
            r.value = 10 * index + 3;
        return r;
    }
    // Item numbers encode their address so the recorded store calls show which one a cell used.
    // For example, section 1, edge 1 gives 1011, and row 2, column 6 gives 2026.
    [[nodiscard]] int FilterItem(int section, int edge) const override { return 1000 + 10 * section + edge; }
    [[nodiscard]] int PowerItem(int row, int column) const override { return 2000 + 10 * row + column; }
    // Only items placed in values have a value; any other item reads as absent.
    [[nodiscard]] std::optional<int> ItemValue(int item) const override
    {
        const auto it = values.find(item);
        return it == values.end() ? std::nullopt : std::optional<int>(it->second);
    }
    // Targets exist only up to row 2 and column 6. A target pairs item 100 + 10 row + column with
    // 4, which the RfPow cell draws as "111 ±4" for row 1, column 1.
    [[nodiscard]] std::optional<Target> SearchTarget(int row, int column) const override
    {
        if (row > 2 || column > 6)
            return std::nullopt;
        return Target{100 + 10 * row + column, 4};
    }
    [[nodiscard]] int Channel() const override { return channel; }
    // Each exchange is recorded as text and reported as succeeded. Store does not update values,
    // so a later read still sees the old value.
    bool Store(int item, int value) override
    {
        calls.push_back("store " + std::to_string(item) + " " + std::to_string(value));
        return true;
    }
    bool Sweep(int item) override
    {
        calls.push_back("sweep " + std::to_string(item));
        return true;
    }
    bool Search(int row, int column) override
    {
        calls.push_back("search " + std::to_string(row) + " " + std::to_string(column));
        return true;
    }
    bool SelectChannel(int c) override
    {
        calls.push_back("channel " + std::to_string(c));
        return true;
    }

    bool readingsValid = true;
    std::map<int, int> values;
    int channel = 0;
    std::vector<std::string> calls;
};

// A desk host whose Adjustment returns access; a test switches the adjustment mode off by setting
// access to null.
class AdjustHost final : public indDeskHost {
public:
    AdjustHost() : indDeskHost(indDeskScope::Embedded) { LoadShippedInitialFile(Document()); }
    [[nodiscard]] clAdjustAccess* Adjustment() const override { return access; }
    clAdjustAccess* access = nullptr;
};

class AdjustCellsTest : public testing::Test {
protected:
    // The host sees the recording adjustment from construction on.
    AdjustCellsTest() { host.access = &adjust; }

    // Each helper builds a fresh adjustment cell, prepares one event and runs it through the
    // dispatcher. Draw returns what the cell shows; the key and text helpers leave their effect in
    // adjust.calls.
    std::string draw(clLogic logic, int arg = 0)
    {
        FakeCell cell(ctCategory::CT_ADJ, logic, arg);
        cell.Draw();
        indActiveCell(host).run(cell.capsule);
        return cell.capsule.output;
    }
    void key(clLogic logic, int arg, int key)
    {
        FakeCell cell(ctCategory::CT_ADJ, logic, arg);
        cell.Key(key);
        indActiveCell(host).run(cell.capsule);
    }
    void type(clLogic logic, int arg, const std::string& text)
    {
        FakeCell cell(ctCategory::CT_ADJ, logic, arg);
        cell.Input(text);
        indActiveCell(host).run(cell.capsule);
    }

    // bed is declared first, so its overlay, timers and event manager exist before host loads the
    // shipped initial file, and are torn down only after host.
    CellTestBed bed;
    AdjustHost host;
    RecordingAdjust adjust;
};

} // namespace

TEST_F(AdjustCellsTest, ReadingsShowDecimalHexAndVoltsOfTheirPlaceInTheReadOrder)
{
    // Hex shows two uppercase digits with a leading zero, as in "03". BER reads the last reading
    // (index 15), which holds 153.
    struct Case {
        clLogic logic;
        const char* shown;
    };
    // Reading k holds 10 k + 3: VIN is the first, TEMP the second, FANV the 15th, BER the last.
    for (const Case c : {Case{clLogic::CL_WinAD_VIN_Dec, "3"}, Case{clLogic::CL_WinAD_VIN_Hex, "03"},
                         Case{clLogic::CL_WinAD_VIN_V, "0.06"}, Case{clLogic::CL_WinAD_TEMP_Dec, "13"},
                         Case{clLogic::CL_WinAD_FANV_Hex, "8F"}, Case{clLogic::CL_WinAD_FANV_V, "2.80"},
                         Case{clLogic::CL_WinAD_BER, "153"}})
        EXPECT_EQ(draw(c.logic), c.shown) << clLogicName(clIndex(c.logic));
    // With the readings invalid, the cell draws empty text instead of 0.
    adjust.readingsValid = false;
    EXPECT_EQ(draw(clLogic::CL_WinAD_VIN_Dec), "") << "nothing before the first read";
}

TEST_F(AdjustCellsTest, EachItemCellAddressesItsItemAndAsksForTheRightExchange)
{
    struct Case {
        clLogic logic;
        int arg;
        int item;
    };
    for (const Case c : {Case{clLogic::CL_Adjust_BpfT1, 0, 1000}, Case{clLogic::CL_Adjust_BpfT1, 2, 1002},
                         Case{clLogic::CL_Adjust_BpfT2, 1, 1011}, Case{clLogic::CL_Adj_ParamRfpDatHi, 0, 2000},
                         Case{clLogic::CL_Adj_ParamRfpDatL2, 3, 2013}, Case{clLogic::CL_Adj_ParamRfpDatL1, 6, 2026}}) {
        // Every item starts at 40, and calls are cleared so each case checks only its own
        // exchanges.
        adjust.values[c.item] = 40;
        adjust.calls.clear();
        EXPECT_EQ(draw(c.logic, c.arg), "40");
        type(c.logic, c.arg, "77");
        key(c.logic, c.arg, cmcKey::Space); // steps up by one
        type(c.logic, c.arg, "40");         // the value it has: nothing is sent
        type(c.logic, c.arg, "300");        // clamped
        // Since Store only records, the value stays 40 throughout. Typing 77 stores 77; Space
        // steps 40 up to 41; typing 40 sends nothing; 300 is clamped to 255.
        EXPECT_EQ(adjust.calls, (std::vector<std::string>{"store " + std::to_string(c.item) + " 77",
                                                          "store " + std::to_string(c.item) + " 41",
                                                          "store " + std::to_string(c.item) + " 255"}))
            << clLogicName(clIndex(c.logic)) << "[" << c.arg << "]";
    }
    adjust.calls.clear();
    // Sweep arguments map like the item cells: BpfT2 with argument 2 sweeps 1012, and BpfT1 with
    // argument 0 sweeps 1000.
    key(clLogic::CL_Adjust_BpfT2_Sweep, 2, cmcKey::Enter);
    key(clLogic::CL_Adjust_BpfT1_Sweep, 0, cmcKey::Enter);
    // The RfPow argument is row × 7 + band: 8 = 1 × 7 + 1 and 20 = 2 × 7 + 6. This fits
    // SearchTarget's limit of column 6.
    key(clLogic::CL_Adjust_RfPow, 8, cmcKey::Enter); // row 1, band 1
    key(clLogic::CL_Adjust_RfPow, 20, cmcKey::Enter); // row 2, band 6
    key(clLogic::CL_Adjust_RfPow, 8, 'x');             // only Enter searches
    EXPECT_EQ(adjust.calls,
              (std::vector<std::string>{"sweep 1012", "sweep 1000", "search 1 1", "search 2 6"}));
    // Argument 8 draws row 1, column 1's target: item 111, then "±" and 4.
    EXPECT_EQ(draw(clLogic::CL_Adjust_RfPow, 8), "111 \u00B14");
}

TEST_F(AdjustCellsTest, BarsFollowTheValue)
{
    // A bar has sixteen cells, filled from the left. The cases set the steps: 7 leaves the bar
    // empty, 8 fills one cell, 128 fills eight and 255 fills all.
    const std::string full = "\u2588";
    const std::string empty = "\u2591";
    struct Case {
        int value;
        int filled;
    };
    for (const Case c : {Case{0, 0}, Case{255, 16}, Case{128, 8}, Case{7, 0}, Case{8, 1}}) {
        // Bar argument 1 reads item 1001, the same item BpfT1 with argument 1 edits.
        adjust.values[1001] = c.value;
        std::string expected;
        for (int i = 0; i < 16; ++i)
            expected += i < c.filled ? full : empty;
        EXPECT_EQ(draw(clLogic::CL_Adjust_BpfT1_Bar, 1), expected) << c.value;
    }
}

TEST_F(AdjustCellsTest, TheChannelCellSelectsAChannelOfTheRadio)
{
    // While Channel returns 0, the cell draws a dash.
    EXPECT_EQ(draw(clLogic::CL_Adjust_ChNo), "-") << "none selected yet";
    adjust.channel = 3;
    EXPECT_EQ(draw(clLogic::CL_Adjust_ChNo), "3");
    type(clLogic::CL_Adjust_ChNo, 0, "12");
    // Typing 40 selects channel 32, so a typed channel above 32 is limited to 32.
    type(clLogic::CL_Adjust_ChNo, 0, "40");
    EXPECT_EQ(adjust.calls, (std::vector<std::string>{"channel 12", "channel 32"}));
}

TEST_F(AdjustCellsTest, WithoutAnAdjustmentModeTheCellsShowNothingAndDoNothing)
{
    // With a null adjustment mode, every cell must draw empty. No key or typed text may reach the
    // recorder or open a popup.
    host.access = nullptr;
    for (const clLogic logic :
         {clLogic::CL_WinAD_VIN_Dec, clLogic::CL_WinAD_BER, clLogic::CL_Adjust_BpfT1, clLogic::CL_Adjust_BpfT2_Bar,
          clLogic::CL_Adjust_BpfT1_Sweep, clLogic::CL_Adj_ParamRfpDatHi, clLogic::CL_Adjust_RfPow,
          clLogic::CL_Adjust_ChNo}) {
        EXPECT_EQ(draw(logic), "") << clLogicName(clIndex(logic));
        key(logic, 0, cmcKey::Enter);
        type(logic, 0, "5");
    }
    EXPECT_TRUE(adjust.calls.empty());
    EXPECT_TRUE(host.Popups().empty());
}
