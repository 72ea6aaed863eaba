#pragma once
// Stacks an object's shown children in child order: a column (top to bottom) or a row (left to
// right), with a gap between them, padding inside the object and an alignment of the whole stack.
// Each child takes its preferred layout size; a child with a flexible size on an axis takes its
// share of the room left over on that axis (a label with flexible width fills the column).
// In a column, children marked by kit::SameLine sit beside the child before them, on one line,
// so a row of buttons needs no container object of its own (object paths stay short).
// Hidden children and children that ignore layout are skipped. Runs in the engine's layout pass,
// so it follows whatever shows or hides, every frame.

#include "engine/UI.h"

namespace kit {

enum class Direction { Column, Row };

class StackLayout : public engine::Cloneable<StackLayout, engine::LayoutGroup> {
public:
    Direction direction = Direction::Column;
    float spacing = 0;  // between children, along the stack and between children of one line
    // A column above 0 is a grid: that many shown children a line, in child order, whatever their
    // SameLine marks (a pooled cell can take any position).
    int columns = 0;

    float MinSize(int axis) const override { return PreferredSize(axis); }
    float PreferredSize(int axis) const override;
    void ApplyLayout(int axis) override;
    std::string_view Kind() const override { return "StackLayout"; }

private:
    using Line = std::vector<engine::Object*>;
    std::vector<Line> Lines() const;
    // The sizes of a line's members along x (or of a row's children).
    std::vector<float> Widths(const Line& line, float inner) const;
};

// Marks a child of a column that sits on the line of the child before it.
class SameLineMark : public engine::Cloneable<SameLineMark> {};

}  // namespace kit
