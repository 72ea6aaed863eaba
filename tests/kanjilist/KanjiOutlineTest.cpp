// The outline text of the breakdown popup: contours to points (corners, cubic segments, closed
// loops), frames around a component, and what a damaged outline reads as.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/kanjilist/KanjiOutline.h"

namespace {

using engine::Vec3;
using kanjioutline::Parse;
using kanjioutline::ParseContour;

// Expected counts are points drawn, not tokens. A segment takes four control points and gives 51,
// so two segments give 2 x 51 = 102, and a corner on each side of one gives 1 + 51 + 1 = 53. The
// closed loop has four corners in the text and keeps three.
TEST(KanjiOutline, CornersSegmentsAndLoopsBecomeTheirPoints) {
    struct Case {
        const char* line;
        std::size_t points;
        bool closed;
        const char* why;
    } cases[] = {
        {"0,0 100,0 100,100", 3, false, "corners only"},
        {"0,0 100,0 100,100 0,0", 3, true, "a loop drops its repeated last point"},
        {"C0,0 10,0 20,0 30,0", 51, false, "one segment: its start and 50 more points"},
        {"C0,0 10,0 20,0 C30,0 40,0 50,0 60,0", 102, false,
         "a segment's end starts the next: it repeats once"},
        {"5,5 C0,0 10,0 20,0 30,0 9,9", 53, false, "a corner, a segment, a corner"},
        {"5,5 7,7 C0,0 10,0", 2, false, "an incomplete segment draws only the corners before it"},
        {"", 0, false, "an empty contour"},
        {"x,1 ,5 7, 5,y C 1,2,3 8,8", 2, false, "tokens that are not points are skipped"},
    };
    for (const Case& c : cases) {
        const auto contour = ParseContour(c.line);
        EXPECT_EQ(contour.points.size(), c.points) << c.why;
        EXPECT_EQ(contour.closed, c.closed) << c.why;
    }
}

TEST(KanjiOutline, ACurveRunsFromItsStartToItsEndInTableUnitsTimesATenth) {
    const auto contour = ParseContour("C0,0 0,100 100,100 100,0");
    // Fatal on purpose: the lines below index point 25 and read the last one.
    ASSERT_EQ(contour.points.size(), 51u);
    EXPECT_EQ(contour.points.front(), (Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(contour.points.back().x, 10) << "the end at t = 1 exactly, scaled by 0.1";
    EXPECT_FLOAT_EQ(contour.points.back().y, 0);
    // Point 25 of 0 to 50 lies at t = 0.5, where the four control points weigh 1/8, 3/8, 3/8 and
    // 1/8. That gives x = 50 and y = 75, and after scaling 5 and 7.5.
    EXPECT_FLOAT_EQ(contour.points[25].x, 5) << "the middle of a symmetric arch";
    EXPECT_FLOAT_EQ(contour.points[25].y, 7.5f);
}

TEST(KanjiOutline, AFrameSurroundsEveryPointOfItsBlockWithAMargin) {
    // Control points widen the frame too; the sampled curve does not.
    const auto outline = Parse("\r\n100,50 300,250\r\n\r\nC100,100 100,400 300,400 300,100\n", 2);
    ASSERT_EQ(outline.size(), 2u);
    // The points span x 10..30 and y 5..25 after scaling. A margin of 30 on each side gives x = 10
    // - 30 = -20, y = 5 - 30 = -25 and both sizes 20 + 60 = 80. The input also has Windows line
    // ends and blank lines around its blocks, which must not change this.
    const auto& f = outline[0].frame;
    EXPECT_FLOAT_EQ(f.x, -20);
    EXPECT_FLOAT_EQ(f.y, -25);
    EXPECT_FLOAT_EQ(f.width, 80);
    EXPECT_FLOAT_EQ(f.height, 80);
    // From the sampled curve alone y would reach just 32.5, and the height would be 82.5 instead
    // of 90.
    EXPECT_FLOAT_EQ(outline[1].frame.height, 90) << "y 10..40 with the controls, plus 30 each side";
}

TEST(KanjiOutline, BlocksThatDoNotMatchTheComponentsGiveNothing) {
    // A blank line separates blocks. When their number differs from the one asked for, the whole
    // result is empty, so no outline is matched to the wrong component.
    const std::string two = "1,1 2,2\n\n3,3 4,4";
    EXPECT_EQ(Parse(two, 2).size(), 2u);
    EXPECT_TRUE(Parse(two, 3).empty()) << "a block missing";
    EXPECT_TRUE(Parse(two, 1).empty()) << "a block too many";
    EXPECT_EQ(Parse("\n\n1,1 2,2\n\n\n\n3,3\n\n", 2).size(), 2u) << "empty blocks are dropped";
    // A single line break does not end a block, so this is one block of two lines. It still counts
    // as a block without any point, and its frame is 0 + 2 x 30 = 60 wide.
    const auto none = Parse("C\nfoo bar", 1);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FLOAT_EQ(none[0].frame.width, 60) << "a block without a point: the margins alone";
}

}  // namespace
