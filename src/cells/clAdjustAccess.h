#pragma once
// What the adjustment cells need from the program's adjustment mode: the values the radio
// gave when its items were last read, the values the working image holds for the items that
// have a place there, the targets of the power search, and the exchanges that change the
// radio. The program's model main object implements it; a host without a radio in its
// adjustment state has none (CellHost::Adjustment answers null) and the cells show nothing.
#include <optional>

class clAdjustAccess {
public:
    struct Target {
        int target = 0;
        int tolerance = 0;
    };

    virtual ~clAdjustAccess() = default;

    // The items read on entering and by Update, in the order they are read.
    struct Reading {
        int item = 0;
        std::optional<int> value; // none before the first read
    };
    [[nodiscard]] virtual int ReadingCount() const = 0;
    [[nodiscard]] virtual Reading ReadingAt(int index) const = 0;
    // The item of a receive filter section (0 or 1) and edge (0 centre, 1 low, 2 high), and
    // the item of the power search table's row and column.
    [[nodiscard]] virtual int FilterItem(int section, int edge) const = 0;
    [[nodiscard]] virtual int PowerItem(int row, int column) const = 0;
    // The value of item in the working image; none for an item without a place there.
    [[nodiscard]] virtual std::optional<int> ItemValue(int item) const = 0;
    // Target and tolerance of the power search of row and column; none outside the table.
    [[nodiscard]] virtual std::optional<Target> SearchTarget(int row, int column) const = 0;
    // The memory channel (1 to 32) the radio adjusts on; 0 before one was selected.
    [[nodiscard]] virtual int Channel() const = 0;

    // The exchanges; each answers false when nothing started (an exchange runs, the main
    // window is disabled, a value out of range).
    virtual bool Store(int item, int value) = 0;
    virtual bool Sweep(int item) = 0;
    virtual bool Search(int row, int column) = 0;
    virtual bool SelectChannel(int channel) = 0;
};
