#pragma once
// The component outlines of one kanji as the outline table stores them, read into lines and frames
// for the breakdown popup.
//
// Outline text of one kanji (what follows its "#" header in the table):
//   - carriage returns are dropped first;
//   - component blocks are separated by an empty line ("\n\n"), empty blocks dropped; block i is
//     the outline of the kanji's i-th component;
//   - a block holds contours, one per line ("\n"), empty lines dropped; each is drawn as one line;
//   - a contour holds tokens separated by blanks, empty tokens dropped. A token is a point when it
//     holds a "," after its first character: an optional marker "C", then x "," y as decimal
//     numbers (the table holds integers 0..about 4000). Any other token is ignored, and so is a
//     point whose x or y does not read as a number.
//   - a "C"-marked point starts a cubic Bézier segment: it and the next three points are start,
//     first control, second control and end; the end may carry "C" itself and start the next
//     segment. Points outside any segment are corners of straight lines. A segment left
//     incomplete at the end of the contour is not drawn.
// Coordinates are table units times SCALE, y as stored (it grows downwards on the drawing).

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace kanjioutline {

inline constexpr float SCALE = 0.1f;
inline constexpr int CURVE_STEPS = 50;  // a segment is drawn as its start and 50 more points
inline constexpr float FRAME_MARGIN = 30;
// The colours of components 0..6; a kanji with more components starts the palette again.
inline constexpr std::array<std::string_view, 7> PALETTE = {"#0B6E93", "#d62828", "#f77f00", "#00dc56",
                                                            "#930A8F", "#a0a0a0", "#b8f2e6"};

struct Contour {
    std::vector<engine::Vec3> points;
    bool closed = false;  // the last point repeated the first and was dropped
};

// A frame in outline units: its corner of smallest x and y, and its size.
struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
};

struct ComponentOutline {
    std::vector<Contour> contours;
    // Every point token of the block (control points too) within FRAME_MARGIN on each side; a block
    // without any point gets a frame of the margins alone around the origin.
    Frame frame;
};

// The point of the cubic Bézier curve a-b-c-d at t, by repeated linear interpolation.
engine::Vec3 DeCasteljausAlgorithm(float t, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d);
// The first point, then the curve at t = i × 0.02 for i = 1..50 (51 points).
std::vector<engine::Vec3> GetCurvePoints(const std::array<engine::Vec3, 4>& points);

// One contour line to its drawn points (see the format above), closed when it ends where it began.
Contour ParseContour(std::string_view line);
// The whole outline; empty when the number of blocks is not `componentCount`.
std::vector<ComponentOutline> Parse(std::string_view text, std::size_t componentCount);

}  // namespace kanjioutline
