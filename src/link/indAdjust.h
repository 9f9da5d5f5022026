#pragma once
// The adjustment operations: single values exchanged with a radio in its adjustment
// state, on the model driver through the clone manager (whose completion shows the
// message of a failing code). Each answers false, changing nothing, while a driver is
// busy, while the windows are disabled, or for an argument out of range; otherwise done
// is called once with the result code of the last exchange.
//
// Every operation that stores into the radio (a store, a sweep, a search) first asks the
// before-store hook, which keeps a backup of the alignment; when it answers false nothing
// is sent.
#include "link/indAdjustState.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class indCloneMan;
class indDocument;

class indAdjust {
public:
    using Done = std::function<void(int code)>;

    indAdjust(indCloneMan& manager, indDocument& document, indAdjustState& state);

    // Raised whenever values changed (the refresh event of the views).
    void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    // Whether the main window takes commands (the operations do nothing while it is not).
    void SetEnabledTest(std::function<bool()> enabled) { enabled_ = std::move(enabled); }
    void SetBeforeStore(std::function<bool()> hook) { beforeStore_ = std::move(hook); }

    // One set frame; with wait the radio's answer goes to place, otherwise argument goes
    // there at once (place may be null). Low speed while the item mode is the usual 8.
    bool SetAdjustItem(std::uint8_t sub, std::uint8_t argument, std::uint8_t* place, bool wait, Done done = {});
    // Clears the sweep results, item mode 5 with the all-bands bounds, then sets 0x40 to 0.
    bool StartMeasurement(Done done = {});
    // Reads the 16 items of imcAdjustReadItems into the state's item values.
    bool ReadAdjustItems(Done done = {});
    // Reads the given items (0 to 255) into the state's item values in one exchange.
    bool ReadItems(const std::vector<int>& items, Done done = {});
    // The three-frame store of value (0 to 255) into item (0 to 65535).
    bool StoreAdjustItem(int item, int value, Done done = {});
    // Stores several items in one exchange (putting a backup back), in the order given.
    bool StoreAdjustItems(const std::vector<std::pair<int, int>>& items, Done done = {});
    // Sweeps item between its bounds, then stores the middle of the peak and writes it at
    // the item's address into the working image and the reference copy.
    bool SweepAdjustItem(int item, Done done = {});
    // Searches the value of item 190 + 18 x row + column whose measurement meets the
    // target of the model's table, then stores it.
    bool MatchAdjustItem(int row, int column, Done done = {});

    // Writes value at the item's address into the working image and the reference copy
    // (nothing for an item without a place) and raises the refresh.
    void WriteItem(int item, int value);

private:
    [[nodiscard]] bool mayStart() const;
    void setModelWords();
    void finish(const Done& done, int code);
    // The store itself, without the gates (also the last step of a sweep or search).
    bool startStore(const std::vector<std::pair<int, int>>& items, Done done);

    indCloneMan& man_;
    indDocument& document_;
    indAdjustState& state_;
    std::function<void()> refresh_;
    std::function<bool()> enabled_;
    std::function<bool()> beforeStore_;
};
