/*
 * Holds a character's dots as three row-major planes and turns the editor's button presses,
 * pointer moves and releases into edits of them. Press snapshots the shown dots into base and
 * anchors the stroke; each step rebuilds the overlay or writes base for the current tool, then
 * recompute merges the planes into current by mode. Every call returns only the indexes whose
 * shown value changed, so the window repaints just those. Release and Commit make current the new
 * base.
 */
#include "ui/cuiCEditPlanes.h"

#include <algorithm>

namespace {
// The remainder that is never negative: the slider wraps however far the pointer left the
// matrix.
int wrap(int value, int size)
{
    // C++ keeps the sign of the dividend, so wrap(-3, 8) gives -3 and then 5, and wrap(10, 8)
    // gives 2.
    const int r = value % size;
    return r < 0 ? r + size : r;
}
} // namespace

cuiCEditPlanes::cuiCEditPlanes(int width, int height, const std::string& dots)
    : width_(std::max(width, 1)), height_(std::max(height, 1))
{
    // Characters beyond width x height are ignored, and a short string leaves the remaining dots
    // clear.
    const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    current_.assign(count, 0);
    for (std::size_t i = 0; i < count && i < dots.size(); ++i)
        current_[i] = dots[i] == '1' ? 1 : 0;
    base_ = current_;
    overlay_.assign(count, 0);
}

bool cuiCEditPlanes::Dot(int column, int row) const
{
    return Contains(column, row) && current_[static_cast<std::size_t>(index(column, row))] != 0;
}

std::vector<int> cuiCEditPlanes::Press(int column, int row, bool leftButton)
{
    if (!Contains(column, row))
        return {};
    if (leftButton)
        left_ = true;
    else
        right_ = true;
    // The stroke starts from what is shown, so the previous stroke's result is its base even
    // without a Commit.
    base_ = current_;
    std::fill(overlay_.begin(), overlay_.end(), std::uint8_t{0});
    anchorColumn_ = column;
    anchorRow_ = row;
    return step(column, row);
}

std::vector<int> cuiCEditPlanes::Move(int column, int row, bool leftDown, bool rightDown)
{
    // A flag only stays set while its button is still down, so a button released outside the
    // window ends the stroke at the next move, and pressing it again mid-move cannot restart it.
    left_ = left_ && leftDown;
    right_ = right_ && rightDown;
    if (!left_ && !right_)
        return {};
    return step(column, row);
}

std::vector<int> cuiCEditPlanes::step(int column, int row)
{
    std::fill(overlay_.begin(), overlay_.end(), std::uint8_t{0});
    switch (tool_) {
    case Tool::Pen:
        // The pen writes into base directly with an empty overlay, so under Draw the shown plane
        // equals base.
        mode_ = Mode::Draw;
        if (Contains(column, row))
            base_[static_cast<std::size_t>(index(column, row))] = left_ ? 1 : 0;
        break;
    case Tool::Rectangle: {
        mode_ = left_ ? Mode::Draw : Mode::Erase;
        // Clamping lets a drag past the edge still reach it: with the anchor at (1, 1) and the
        // pointer at (3, -2), the rectangle covers rows 0 to 1 and columns 1 to 3.
        const int c = std::clamp(column, 0, width_ - 1);
        const int r = std::clamp(row, 0, height_ - 1);
        for (int y = std::min(r, anchorRow_); y <= std::max(r, anchorRow_); ++y)
            for (int x = std::min(c, anchorColumn_); x <= std::max(c, anchorColumn_); ++x)
                overlay_[static_cast<std::size_t>(index(x, y))] = 1;
        break;
    }
    case Tool::Slider: {
        mode_ = Mode::OverlayOnly;
        // Each overlay dot reads base shifted back by the pointer: width 8, anchor column 2,
        // pointer column 5 gives dx 5, so overlay column 5 shows base column 2.
        const int dx = wrap(column, width_);
        const int dy = wrap(row, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                overlay_[static_cast<std::size_t>(index(x, y))] = base_[static_cast<std::size_t>(
                    index(wrap(anchorColumn_ + x - dx, width_), wrap(anchorRow_ + y - dy, height_)))];
        break;
    }
    }
    return recompute();
}

std::vector<int> cuiCEditPlanes::recompute()
{
    std::vector<int> changed;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        std::uint8_t value = 0;
        switch (mode_) {
        case Mode::Draw:
            value = (base_[i] | overlay_[i]) != 0 ? 1 : 0;
            break;
        case Mode::Erase:
            value = (base_[i] != 0 && overlay_[i] == 0) ? 1 : 0;
            break;
        case Mode::OverlayOnly:
            value = overlay_[i];
            break;
        }
        // Unchanged dots are left out, so a step that only repeats the last shape returns an empty
        // list.
        if (value != current_[i]) {
            current_[i] = value;
            changed.push_back(static_cast<int>(i));
        }
    }
    return changed;
}

std::vector<int> cuiCEditPlanes::Release(bool leftDown, bool rightDown)
{
    left_ = left_ && leftDown;
    right_ = right_ && rightDown;
    // Nothing shown changes on release, so the answer is empty; committing also keeps the slider's
    // moved picture.
    Commit();
    return {};
}

void cuiCEditPlanes::Commit()
{
    // Folding current into base turns an erase or a slider shift into the drawing itself.
    base_ = current_;
    std::fill(overlay_.begin(), overlay_.end(), std::uint8_t{0});
    mode_ = Mode::Draw;
}

std::vector<int> cuiCEditPlanes::Clear()
{
    left_ = false;
    right_ = false;
    std::fill(base_.begin(), base_.end(), std::uint8_t{0});
    std::fill(overlay_.begin(), overlay_.end(), std::uint8_t{0});
    mode_ = Mode::Draw;
    // With base and overlay all clear, every set dot is reported as changed.
    return recompute();
}

std::string cuiCEditPlanes::Text() const
{
    std::string text;
    text.reserve(current_.size());
    // The order matches the constructor's reading, so Text fed back in gives the same dots.
    for (const std::uint8_t dot : current_)
        text.push_back(dot != 0 ? '1' : '0');
    return text;
}
