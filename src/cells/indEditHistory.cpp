/*
 * Records undo steps as runs of bytes in which an image differs from baseline_, the image as the
 * last step left it. Checkpoint compares and pushes a step onto undo_. Undo and Redo move steps
 * between undo_ and redo_, and apply writes each step into both the image and the baseline, so the
 * two are equal again afterwards. CanRedo depends on that equality.
 */
#include "cells/indEditHistory.h"

void indEditHistory::Reset(const cmcEeprom& image)
{
    baseline_.CopyFrom(image);
    undo_.clear();
    redo_.clear();
}

bool indEditHistory::matchesBaseline(const cmcEeprom& image) const
{
    return baseline_.Equals(image);
}

bool indEditHistory::Checkpoint(const cmcEeprom& image)
{
    if (baseline_.GetSize() != image.GetSize()) {
        // An image of another size is no edit of this one: start over from it.
        Reset(image);
        return false;
    }
    if (matchesBaseline(image))
        return false;
    const std::uint8_t* was = baseline_.Bytes();
    const std::uint8_t* now = image.Bytes();
    const int size = image.GetSize();
    Step step;
    for (int a = 0; a < size;) {
        // For example, a baseline of 10 20 30 40 and an image of 10 21 31 40 give one Change at
        // address 1, with before {20,30} and after {21,31}. A byte that matches between two
        // differences splits them into two Changes.
        if (was[a] == now[a]) {
            ++a;
            continue;
        }
        const int first = a;
        while (a < size && was[a] != now[a])
            ++a;
        step.push_back(Change{first, {was + first, was + a}, {now + first, now + a}});
    }
    baseline_.CopyFrom(image);
    redo_.clear();
    undo_.push_back(std::move(step));
    // When there are more than maxSteps (1000) steps, the oldest is dropped.
    if (undo_.size() > maxSteps)
        undo_.erase(undo_.begin());
    return true;
}

void indEditHistory::Rebase(const cmcEeprom& image)
{
    baseline_.CopyFrom(image);
}

void indEditHistory::apply(const Step& step, bool after, cmcEeprom& image)
{
    for (const Change& change : step) {
        const std::vector<std::uint8_t>& bytes = after ? change.after : change.before;
        const int n = static_cast<int>(bytes.size());
        image.WriteBlock(change.address, bytes.data(), n);
        baseline_.WriteBlock(change.address, bytes.data(), n);
    }
}

bool indEditHistory::Undo(cmcEeprom& image)
{
    (void)Checkpoint(image);
    if (undo_.empty())
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    apply(step, false, image);
    redo_.push_back(std::move(step));
    return true;
}

bool indEditHistory::Redo(cmcEeprom& image)
{
    // Any edit not yet checkpointed makes the image differ from the baseline, which blocks the
    // redo.
    if (!CanRedo(image))
        return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    apply(step, true, image);
    undo_.push_back(std::move(step));
    return true;
}

bool indEditHistory::CanUndo(const cmcEeprom& image) const
{
    // Unrecorded differences count as undoable because Undo checkpoints them first.
    return !undo_.empty() || (baseline_.GetSize() == image.GetSize() && !matchesBaseline(image));
}

bool indEditHistory::CanRedo(const cmcEeprom& image) const
{
    return !redo_.empty() && matchesBaseline(image);
}
