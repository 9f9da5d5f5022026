#pragma once
// The undo and redo history of the working image. Each step holds the bytes that one user
// action changed, before and after, found by comparing the image with the baseline (the
// image as the last step left it). A step is recorded at a checkpoint: the main window
// takes one on its periodic tick, so everything a single action does between two ticks (a
// typed value, a popup choice, a paste of many rows) becomes one step.
#include "image/cmcEeprom.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class indEditHistory {
public:
    // The oldest steps are forgotten beyond this many.
    static constexpr std::size_t maxSteps = 1000;

    // Forgets every step; image becomes the baseline.
    void Reset(const cmcEeprom& image);
    // The bytes in which image differs from the baseline become one undo step (the redo
    // steps are forgotten); true when there was a difference.
    bool Checkpoint(const cmcEeprom& image);
    // image becomes the baseline without a step: changes the program made that are no
    // user's edit (the preparation of a save).
    void Rebase(const cmcEeprom& image);
    // Checkpoint, then the last step's bytes back to what they were before it; false when
    // there is no step.
    bool Undo(cmcEeprom& image);
    // The last undone step's bytes again; false when there is none or image has changed
    // since (a new edit forgets the redo steps).
    bool Redo(cmcEeprom& image);

    [[nodiscard]] bool CanUndo(const cmcEeprom& image) const;
    [[nodiscard]] bool CanRedo(const cmcEeprom& image) const;

private:
    // One run of changed bytes.
    struct Change {
        int address = 0;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };
    using Step = std::vector<Change>;

    [[nodiscard]] bool matchesBaseline(const cmcEeprom& image) const;
    // Writes the before (or after) bytes of step into image and into the baseline.
    void apply(const Step& step, bool after, cmcEeprom& image);

    cmcEeprom baseline_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};
