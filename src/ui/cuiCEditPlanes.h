#pragma once
// The dots of the character editor and its drawing tools, without any window: three planes
// of width x height dots, row-major (index = column + row * width). `current` is what the
// editor shows, `base` the drawing as committed, `overlay` the shape of the stroke in
// progress; the current plane is base OR overlay (draw), base AND NOT overlay (erase) or
// the overlay alone (the slider's moved picture).
//
// A stroke runs from a button press on a dot of the matrix to the release: the pen sets
// (left button) or clears (right button) every dot the pointer passes; the rectangle draws
// (left) or erases (right) the rectangle between the press and the pointer, clamped to the
// matrix; the slider moves the whole picture with the pointer, wrapping at the edges.
// Every step answers the indexes of the dots whose shown value changed.
#include <cstdint>
#include <string>
#include <vector>

class cuiCEditPlanes {
public:
    enum class Tool { Pen, Rectangle, Slider };

    // dots: one character per dot, row by row; '1' is set, anything else clear, missing
    // characters count as clear. Sizes below 1 count as 1.
    cuiCEditPlanes(int width, int height, const std::string& dots);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] bool Contains(int column, int row) const
    {
        return column >= 0 && column < width_ && row >= 0 && row < height_;
    }
    // The shown value of a dot; false outside the matrix.
    [[nodiscard]] bool Dot(int column, int row) const;
    [[nodiscard]] Tool CurrentTool() const { return tool_; }
    void SetTool(Tool tool) { tool_ = tool; }
    [[nodiscard]] bool Stroking() const { return left_ || right_; }

    // A button went down on (column, row): outside the matrix nothing happens.
    std::vector<int> Press(int column, int row, bool leftButton);
    // The pointer moved with these buttons down; nothing without a stroke.
    std::vector<int> Move(int column, int row, bool leftDown, bool rightDown);
    // A button came up: the stroke is committed.
    std::vector<int> Release(bool leftDown, bool rightDown);
    // Clears the whole drawing.
    std::vector<int> Clear();
    // Makes the shown dots the drawing (before OK).
    void Commit();

    // The shown dots as '0'/'1' characters, row by row from the top, each from the left.
    [[nodiscard]] std::string Text() const;

private:
    enum class Mode { Draw, Erase, OverlayOnly };

    [[nodiscard]] int index(int column, int row) const { return column + row * width_; }
    std::vector<int> step(int column, int row);
    std::vector<int> recompute();

    int width_;
    int height_;
    std::vector<std::uint8_t> current_;
    std::vector<std::uint8_t> base_;
    std::vector<std::uint8_t> overlay_;
    Tool tool_ = Tool::Pen;
    Mode mode_ = Mode::Draw;
    bool left_ = false;
    bool right_ = false;
    int anchorColumn_ = 0;
    int anchorRow_ = 0;
};
