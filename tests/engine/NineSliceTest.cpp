// Nine-slice geometry: borders keep their size (times the scale) on any box, the middle stretches,
// and borders larger than the box or the picture shrink instead of overlapping.

#include <gtest/gtest.h>

#include "engine/Painter.h"

namespace {

using engine::RectPx;

// Compares field by field so that a failure shows which coordinate is off; the text passed in
// tells the case and the piece.
void ExpectRect(const RectPx& got, const RectPx& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.w, want.w) << what;
    EXPECT_FLOAT_EQ(got.h, want.h) << what;
}

// Calls NineSlice on a 96x96 picture. Pieces come back with the top left first and the bottom
// right last, and pieces without area are left out, so the count shows which rows and columns
// survived. In the 30 wide box the borders need 48, shrink to 15 each and leave no middle column:
// 2 x 3 = 6 pieces.
TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    struct Case {
        const char* name;
        // The two horizontal widths come first, then top, then bottom: {10, 10, 6, 20} gives a top
        // left corner of 10x6 and a bottom right one of 10x20.
        engine::Edges border;
        RectPx dst;
        float scale;
        std::size_t pieces;
        RectPx topLeft, bottomRight;  // destinations of the first and last piece
        // In picture pixels, so the scale does not touch it: at scale 0.5 a 24x24 source corner is
        // drawn as 12x12. It does shrink when the borders exceed the picture, as with 80 + 80 on
        // 96, where each is cut to 48.
        RectPx topLeftSource;
    } cases[] = {
        {"wide box",
         {24, 24, 24, 24},
         {10, 20, 400, 200},
         1,
         9,
         {10, 20, 24, 24},
         {386, 196, 24, 24},
         {0, 0, 24, 24}},
        {"tall box, same corners",
         {24, 24, 24, 24},
         {0, 0, 60, 900},
         1,
         9,
         {0, 0, 24, 24},
         {36, 876, 24, 24},
         {0, 0, 24, 24}},
        {"half-size screen halves the corners",
         {24, 24, 24, 24},
         {0, 0, 400, 200},
         0.5f,
         9,
         {0, 0, 12, 12},
         {388, 188, 12, 12},
         {0, 0, 24, 24}},
        {"uneven border (a shadow below)",
         {10, 10, 6, 20},
         {0, 0, 100, 100},
         1,
         9,
         {0, 0, 10, 6},
         {90, 80, 10, 20},
         {0, 0, 10, 6}},
        {"box narrower than two borders: they meet",
         {24, 24, 24, 24},
         {0, 0, 30, 100},
         1,
         6,
         {0, 0, 15, 24},
         {15, 76, 15, 24},
         {0, 0, 24, 24}},
        {"no border: one stretched piece",
         {},
         {0, 0, 50, 70},
         1,
         1,
         {0, 0, 50, 70},
         {0, 0, 50, 70},
         {0, 0, 96, 96}},
        {"border wider than the picture: cut to it, the halves meet",
         {80, 80, 0, 0},
         {0, 0, 400, 96},
         1,
         2,
         {0, 0, 200, 96},
         {200, 0, 200, 96},
         {0, 0, 48, 96}},
    };
    for (const auto& c : cases) {
        const auto pieces = engine::NineSlice({96, 96}, c.border, c.dst, c.scale);
        // Must stop the test on a mismatch, because front and back below are undefined on an empty
        // list.
        ASSERT_EQ(pieces.size(), c.pieces) << c.name;
        ExpectRect(pieces.front().dst, c.topLeft, std::string(c.name) + ": top left");
        ExpectRect(pieces.back().dst, c.bottomRight, std::string(c.name) + ": bottom right");
        ExpectRect(pieces.front().src, c.topLeftSource, std::string(c.name) + ": top left of the picture");
        // Comparing the sum of the areas with the box reveals a gap or an overlap among the middle
        // pieces, whose rectangles are not checked one by one.
        float area = 0;
        for (const auto& p : pieces)
            area += p.dst.w * p.dst.h;
        EXPECT_NEAR(area, c.dst.w * c.dst.h, 0.01f) << c.name << ": the pieces tile the box";
    }
    // A box or picture without area gives an empty list, so callers must not assume a first piece.
    EXPECT_TRUE(engine::NineSlice({96, 96}, {24, 24, 24, 24}, {0, 0, 0, 50}, 1).empty()) << "an empty box";
    EXPECT_TRUE(engine::NineSlice({0, 0}, {24, 24, 24, 24}, {0, 0, 50, 50}, 1).empty()) << "an empty picture";
}

}  // namespace
