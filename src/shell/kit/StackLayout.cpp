/*
 * Lays children out one axis at a time, with nothing kept between calls. Lines() groups the shown
 * children afresh for both PreferredSize and ApplyLayout, so measuring and placing break lines by
 * the same rule. A row is a single line holding every child, which lets both directions share the
 * width code. Share then grows the flexible sizes into the room that padding and gaps leave.
 */
#include "shell/kit/StackLayout.h"

#include <algorithm>

#include "engine/Object.h"

namespace kit {
namespace {

float Pad(const engine::RectOffset& p, int axis) {
    return axis == 0 ? p.left + p.right : p.top + p.bottom;
}

// The test on n also covers 0, where the unsigned n - 1 would wrap to a huge count. Three items
// with a spacing of 8 give 16.
float Gaps(std::size_t n, float spacing) {
    return n > 1 ? spacing * static_cast<float>(n - 1) : 0;
}

float Preferred(const engine::Object& o, int axis) {
    return engine::LayoutPreferredSize(o, axis);
}

// Shares what is left over among flexible sizes; sizes never go below zero.
void Share(std::vector<float>& sizes, const std::vector<float>& flex, float room) {
    float used = 0, totalFlex = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        used += sizes[i];
        totalFlex += flex[i];
    }
    // Contents that already fill the room keep their preferred sizes and overflow, since nothing
    // shrinks here. The first test also keeps the division below from dividing by zero.
    if (totalFlex <= 0 || room <= used)
        return;
    // The sum in used was taken beforehand, so growing one size does not change the next share.
    // Sizes 40 and 60 with flex 1 and 3 in a room of 200 become 65 and 135.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        sizes[i] += (room - used) * flex[i] / totalFlex;
}

}  // namespace

std::vector<StackLayout::Line> StackLayout::Lines() const {
    std::vector<Line> lines;
    for (engine::Object* child : LayoutChildren()) {
        // In a column, a columns value above 0 overrides the marks: with 2, five children make
        // lines of 2, 2 and 1.
        const bool beside = direction == Direction::Row ||
                            (columns > 0 ? !lines.empty() && static_cast<int>(lines.back().size()) < columns
                                         : child->GetComponent<SameLineMark>() != nullptr);
        // The first child opens a line even in a row or when it is marked, so back() below has a
        // line to use and no line is ever empty.
        if (lines.empty() || !beside)
            lines.emplace_back();
        lines.back().push_back(child);
    }
    return lines;
}

std::vector<float> StackLayout::Widths(const Line& line, float inner) const {
    std::vector<float> sizes, flex;
    for (const engine::Object* c : line) {
        sizes.push_back(Preferred(*c, 0));
        flex.push_back(engine::LayoutFlexibleSize(*c, 0));
    }
    // Gaps come off first, because members can only share the room that the spacing leaves.
    Share(sizes, flex, inner - Gaps(line.size(), spacing));
    return sizes;
}

float StackLayout::PreferredSize(int axis) const {
    const std::vector<Line> lines = Lines();
    float total = 0;
    // Across, the widest line decides; down, the lines' heights add up with the gaps between them.
    if (axis == 0) {
        for (const Line& line : lines) {
            float width = Gaps(line.size(), spacing);
            for (const engine::Object* c : line)
                width += Preferred(*c, 0);
            total = std::max(total, width);
        }
    } else {
        for (const Line& line : lines) {
            float height = 0;
            for (const engine::Object* c : line)
                height = std::max(height, Preferred(*c, 1));
            total += height;
        }
        total += Gaps(lines.size(), spacing);
    }
    return Pad(padding, axis) + total;
}

void StackLayout::ApplyLayout(int axis) {
    const std::vector<Line> lines = Lines();
    // The row branch below reads lines[0], so it relies on this return.
    if (lines.empty())
        return;
    const engine::Vec2 size = GetObject()->Size();
    const float inner = (axis == 0 ? size.x : size.y) - Pad(padding, axis);
    const float align = AlignmentOnAxis(axis);
    if (axis == 0) {
        for (const Line& line : lines) {
            const std::vector<float> widths = Widths(line, inner);
            float total = Gaps(line.size(), spacing);
            for (float w : widths)
                total += w;
            // Each line is aligned by its own total. With 200 inside and 120 used, an alignment of
            // 0.5 starts 40 after the left padding; an overfull line starts at the padding and
            // runs over on the right.
            float x = padding.left + std::max(0.0f, inner - total) * align;
            for (std::size_t i = 0; i < line.size(); ++i) {
                SetChildAlongAxis(*line[i], 0, x, widths[i]);
                x += widths[i] + spacing;
            }
        }
        return;
    }
    // Heights: a line is as tall as its tallest member; flexible lines share the room left.
    std::vector<float> heights, flex;
    for (const Line& line : lines) {
        float h = 0, f = 0;
        for (const engine::Object* c : line) {
            h = std::max(h, Preferred(*c, 1));
            // The largest flexible height counts, not the sum, so two flexible members on one line
            // do not double its share.
            f = std::max(f, engine::LayoutFlexibleSize(*c, 1));
        }
        heights.push_back(h);
        flex.push_back(f);
    }
    if (direction == Direction::Row) {
        // One line across the whole height: children are aligned inside it.
        for (engine::Object* c : lines[0]) {
            const float h = engine::LayoutFlexibleSize(*c, 1) > 0 ? inner : Preferred(*c, 1);
            SetChildAlongAxis(*c, 1, padding.top + (inner - h) * align, h);
        }
        return;
    }
    const float gaps = Gaps(lines.size(), spacing);
    // Must come before the total is summed: once flexible lines have taken the spare room, none is
    // left for the alignment to move the stack.
    Share(heights, flex, inner - gaps);
    float total = gaps;
    for (float h : heights)
        total += h;
    float y = padding.top + std::max(0.0f, inner - total) * align;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (engine::Object* c : lines[i]) {
            // A flexible child fills its line, others are centred in it: 20 high in a line of 30
            // sits 5 lower.
            const float h = engine::LayoutFlexibleSize(*c, 1) > 0 ? heights[i] : Preferred(*c, 1);
            SetChildAlongAxis(*c, 1, y + (heights[i] - h) / 2, h);
        }
        y += heights[i] + spacing;
    }
}

}  // namespace kit
