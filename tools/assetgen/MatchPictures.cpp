#include "tools/assetgen/MatchPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace assetgen {
namespace {

constexpr double PI = std::numbers::pi;

// A straight-alpha RGBA picture painted with shapes given as signed distances (negative inside):
// each shape covers a pixel by its distance at the pixel's centre, one pixel of smooth edge.
struct Picture {
    // These two must stay declared before the vectors: members are initialised in declaration
    // order, and the vector sizes are computed from w and h.
    int w, h;
    // One value per pixel, row by row, in 0..1. Colour starts white and opacity at zero, so a glow
    // on untouched pixels comes out white.
    std::vector<double> r, g, b, a;
    Picture(int width, int height)
        : w(width), h(height), r(w * h, 1), g(w * h, 1), b(w * h, 1), a(w * h, 0) {}

    using Field = std::function<double(double x, double y)>;
    using Shade = std::function<double(double x, double y)>;  // grey level 0..1 of the paint

    // Paints `shape` over what is there, in grey `shade` and opacity `alpha` (times coverage).
    void Paint(const Field& shape, const Shade& shade, double alpha = 1) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                // Coverage runs from 1 at half a pixel inside the edge to 0 at half a pixel
                // outside; a centre exactly on the edge gets 0.5. Shapes may return a huge
                // distance to mean "not here".
                const double cover = std::clamp(0.5 - shape(px, py), 0.0, 1.0) * alpha;
                // Besides saving work, this keeps out above zero, which the division in mix relies
                // on.
                if (cover <= 0)
                    continue;
                const double v = std::clamp(shade(px, py), 0.0, 1.0);
                const std::size_t i = static_cast<std::size_t>(y * w + x);
                const double out = cover + a[i] * (1 - cover);
                // Straight-alpha "over": both colours are weighted by their opacity, then divided
                // by the total. Grey 0.12 at half coverage on opaque white gives 0.56, while on an
                // empty pixel the paint keeps its own grey whatever the coverage.
                const auto mix = [&](double& c) { c = (v * cover + c * a[i] * (1 - cover)) / out; };
                mix(r[i]);
                mix(g[i]);
                mix(b[i]);
                // Opacity is stored last because mix still reads the old a[i] for all three
                // channels.
                a[i] = out;
            }
    }
    // Shorthand for a flat grey. A number as the second argument selects this overload, so in
    // Paint(shape, 1.0, 0.9) the grey comes first and the opacity second.
    void Paint(const Field& shape, double grey = 1, double alpha = 1) {
        Paint(
            shape, [grey](double, double) { return grey; }, alpha);
    }
    // A soft glow: opacity falls from `inner` at distance 0 to nothing at `reach` outside the shape.
    void Glow(const Field& shape, double reach, double inner) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double d = shape(x + 0.5, y + 0.5);
                const double t = d <= 0 ? 1 : std::max(0.0, 1 - d / reach);
                // Squaring makes the fall-off steep near the shape and gentle at the end: halfway
                // to `reach` a quarter of `inner` is left.
                const double cover = inner * t * t;
                const std::size_t i = static_cast<std::size_t>(y * w + x);
                a[i] = cover + a[i] * (1 - cover);
            }
    }

    // Converts to 8 bits per channel and writes the PNG; the surface is freed whether or not the
    // write succeeds.
    bool Save(const std::filesystem::path& path) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s)
            return false;
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * w + x);
                const auto byte = [](double v) {
                    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
                };
                // pitch is the row length in bytes and may include padding, so it is divided by
                // the 4 bytes of a pixel instead of using w.
                px[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, byte(r[i]), byte(g[i]), byte(b[i]), byte(a[i]));
            }
        const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok)
            std::fprintf(stderr, "mirelo-assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        SDL_FreeSurface(s);
        return ok;
    }
};

// ---- Distances ----------------------------------------------------------------------------------

double Box(double x, double y, double cx, double cy, double hw, double hh, double radius) {
    const double qx = std::fabs(x - cx) - (hw - radius), qy = std::fabs(y - cy) - (hh - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}
double Disc(double x, double y, double cx, double cy, double radius) {
    return std::hypot(x - cx, y - cy) - radius;
}
// A stroke of `half` width along the segment a-b.
double Segment(double x, double y, double ax, double ay, double bx, double by, double half) {
    const double dx = bx - ax, dy = by - ay;
    // t is the place of the nearest point along the segment; clamping it to the ends gives the
    // stroke round caps. The ends must differ, since the squared length is the divisor. The stroke
    // is 2 * half wide.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - half;
}
// A convex or concave polygon (points in order), by its edges and the even-odd rule.
double Polygon(double x, double y, const std::vector<std::pair<double, double>>& p) {
    // Starts as "far outside", which is also the result for an empty list of points.
    double d = 1e9;
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is included and the list
    // need not repeat its first point.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto [xi, yi] = p[i];
        const auto [xj, yj] = p[j];
        d = std::min(d, Segment(x, y, xi, yi, xj, yj, 0));
        // Counts the edges crossed by a ray going right from the point. The first test is true
        // only when the edge's ends lie on different sides of y, which also rules out a zero
        // divisor; the uneven comparison counts a shared corner once.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? -d : d;
}
// A star of `points` tips between radii `outer` and `inner`, the first tip straight up.
std::vector<std::pair<double, double>> StarPoints(double cx, double cy, int points, double outer,
                                                  double inner, double turn = 0) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 2 * points; ++i) {
        // Tips and notches alternate, PI / points apart. The start at -PI / 2 points up because y
        // grows downwards; `turn` rotates the whole star, in radians.
        const double angle = -PI / 2 + turn + PI * i / points;
        const double radius = i % 2 == 0 ? outer : inner;
        p.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    return p;
}

// ---- The pictures -------------------------------------------------------------------------------

struct Named {
    const char* name;
    std::function<Picture()> paint;
};

// The name becomes the file name, so it must be unique in this list. For nine-slice pictures the
// border given in the comment has to contain the rounded corners, because the part between the
// borders is stretched.
std::vector<Named> Pictures() {
    return {
        // Nine-slice (border 26): a ring with a bright inner edge, brighter at the top, over a soft
        // outer glow; tinted by the card's rarity.
        {"CardBorder",
         [] {
             Picture p(80, 80);
             const auto outer = [](double x, double y) { return Box(x, y, 40, 40, 36, 36, 17); };
             // The box ends 4 pixels from the picture's edge, which is just the room this reach
             // needs.
             p.Glow(outer, 4, 0.35);
             const auto ring = [&](double x, double y) {
                 // The larger box minus the smaller one: a band 7 pixels wide, from 4 to 11 at the
                 // top.
                 return std::max(outer(x, y), -Box(x, y, 40, 40, 29, 29, 11));
             };
             p.Paint(ring, [](double, double y) { return 0.82 + 0.18 * (1 - y / 80); });
             p.Paint(
                 [](double x, double y) {
                     return std::max(Box(x, y, 40, 40, 30, 30, 12), -Box(x, y, 40, 40, 28.5, 28.5, 10.5));
                 },
                 1.0, 0.9);
             return p;
         }},
        // Nine-slice (border 22): the face, lighter at the top with a sheen line, darker at the foot.
        {"CardFace",
         [] {
             Picture p(72, 72);
             p.Paint([](double x, double y) { return Box(x, y, 36, 36, 34, 34, 13); },
                     [](double, double y) {
                         // The three parts nearly meet: 1 - 24 * 0.006 = 0.856 against 0.86 in the
                         // middle, and the foot starts at 0.86. The level middle covers almost all
                         // of the stretched rows, 22 to 50.
                         return y < 24 ? 1.0 - y * 0.006 : (y > 48 ? 0.86 - (y - 48) * 0.01 : 0.86);
                     });
             p.Paint([](double x, double y) { return Box(x, y, 36, 7, 26, 1.2, 1.2); }, 1.0, 0.35);
             return p;
         }},
        // The cover of a dead card (stretched whole): a dark veil with diagonal hatching and a cross.
        {"DeadCover",
         [] {
             Picture p(170, 210);
             const auto card = [](double x, double y) { return Box(x, y, 85, 105, 83, 103, 14); };
             p.Paint(card, [](double x, double y) {
                 // Lines of equal x + y are diagonals, so this gives lighter stripes 6 wide in
                 // every 22, measured along a row.
                 const double stripe = std::fmod(x + y, 22.0) < 6 ? 0.55 : 0.35;
                 return stripe;
             });
             // s mirrors the stroke about the centre line x = 85: from (45, 65) to (125, 145),
             // then from (125, 65) to (45, 145).
             for (double s : {1.0, -1.0})
                 p.Paint(
                     [s](double x, double y) { return Segment(x, y, 85 - 40 * s, 65, 85 + 40 * s, 145, 7); },
                     0.9);
             return p;
         }},
        // Nine-slice (border 24): a slot with bright corner brackets joined by a thin line.
        {"SlotFrame",
         [] {
             Picture p(72, 72);
             const auto line = [](double x, double y) {
                 return std::fabs(Box(x, y, 36, 36, 33, 33, 14)) - 1.0;
             };
             p.Paint(line, 1.0, 0.55);
             const auto corners = [&](double x, double y) {
                 // 24 and 72 - 24 = 48 match the slice border, so the brackets stay in the
                 // unstretched corners and only the thin line is stretched.
                 const bool corner = (x < 24 || x > 48) && (y < 24 || y > 48);
                 return corner ? std::fabs(Box(x, y, 36, 36, 33, 33, 14)) - 2.5 : 1e9;
             };
             p.Paint(corners, 1.0);
             return p;
         }},
        // Stat plates (the number sits on them): a heart, a blade and a shield.
        {"IconHP",
         [] {
             Picture p(52, 40);
             const auto heart = [](double x, double y) {
                 // Two discs form the lobes and a triangle the point. At y = 18 the left disc's
                 // edge is near x = 6.75, so the triangle's corner at 7.5 lies just inside it and
                 // the outline runs on without a visible step.
                 const double lobes = std::min(Disc(x, y, 17, 14, 11), Disc(x, y, 35, 14, 11));
                 const double tip = Polygon(x, y, {{7.5, 18}, {44.5, 18}, {26, 38}});
                 return std::min(lobes, tip);
             };
             p.Paint(heart, [](double, double y) { return 1.0 - y * 0.006; });
             return p;
         }},
        {"IconATK",
         [] {
             Picture p(52, 40);
             p.Paint(
                 [](double x, double y) {
                     return Polygon(x, y, {{2, 20}, {12, 6}, {40, 6}, {50, 20}, {40, 34}, {12, 34}});
                 },
                 [](double, double y) { return 1.0 - y * 0.006; });
             return p;
         }},
        {"IconARM",
         [] {
             Picture p(52, 40);
             const auto shield = [](double x, double y) {
                 return Polygon(x, y, {{8, 3}, {44, 3}, {44, 20}, {37, 31}, {26, 38}, {15, 31}, {8, 20}});
             };
             p.Paint(shield, [](double, double y) { return 1.0 - y * 0.006; });
             return p;
         }},
        // A disc with a rim: spell marks, the turn number, the level.
        {"SpellMark",
         [] {
             Picture p(34, 34);
             // The rim is what the smaller disc leaves of the larger one: 16 - 13 = 3 pixels. The
             // small disc has to be painted second.
             p.Paint([](double x, double y) { return Disc(x, y, 17, 17, 16); }, 0.85);
             p.Paint([](double x, double y) { return Disc(x, y, 17, 17, 13); },
                     [](double, double y) { return 1.0 - y * 0.008; });
             return p;
         }},
        {"TurnDisc",
         [] {
             Picture p(96, 96);
             p.Paint([](double x, double y) { return Disc(x, y, 48, 48, 46); }, 0.8);
             p.Paint([](double x, double y) { return Disc(x, y, 48, 48, 40); },
                     [](double, double y) { return 1.0 - y * 0.003; });
             p.Paint([](double x, double y) { return Box(x, y, 48, 22, 22, 2, 2); }, 1.0, 0.4);
             return p;
         }},
        {"BoostMark",
         [] {
             Picture p(14, 14);
             p.Paint([](double x, double y) { return Polygon(x, y, StarPoints(7, 7, 4, 7, 2.4)); });
             return p;
         }},
        {"BonusMark",
         [] {
             Picture p(16, 16);
             // A five-tip star reaches 8 above its centre but only about 6.5 below it, so the
             // centre sits at 8.6 instead of 8 to balance the margins.
             p.Paint([](double x, double y) { return Polygon(x, y, StarPoints(8, 8.6, 5, 8, 3.4)); });
             return p;
         }},
        // The merge mark: an up chevron in a ring.
        {"MergeMark",
         [] {
             Picture p(26, 26);
             p.Paint([](double x, double y) { return std::fabs(Disc(x, y, 13, 13, 11)) - 1.6; });
             p.Paint([](double x, double y) {
                 // Both strokes share the end (13, 9.5); their round caps merge there into a
                 // smooth tip.
                 return std::min(Segment(x, y, 7.5, 16, 13, 9.5, 2.2), Segment(x, y, 13, 9.5, 18.5, 16, 2.2));
             });
             return p;
         }},
        // Flashes: a glowing rounded ring around the card (attack) and a hexagonal one (shield).
        {"FlashAttack",
         [] {
             Picture p(210, 250);
             const auto ring = [](double x, double y) {
                 return std::fabs(Box(x, y, 105, 125, 90, 110, 18)) - 3;
             };
             p.Glow(ring, 18, 0.9);
             p.Paint(ring, 1.0);
             return p;
         }},
        {"FlashShield",
         [] {
             Picture p(210, 250);
             const std::vector<std::pair<double, double>> hex{{105, 8},   {198, 60}, {198, 190},
                                                              {105, 242}, {12, 190}, {12, 60}};
             // Adding 6 moves the outline 6 pixels inwards, so the line lies between 3 and 9
             // pixels inside the hexagon's points. The faint fill below uses the same shifted
             // outline and is painted first to keep the line at full strength.
             const auto edge = [&](double x, double y) { return std::fabs(Polygon(x, y, hex) + 6) - 3; };
             p.Glow(edge, 14, 0.85);
             p.Paint([&](double x, double y) { return Polygon(x, y, hex) + 6; }, 1.0, 0.18);
             p.Paint(edge, 1.0);
             return p;
         }},
        // The trail's head: a soft dot with a bright core; a spark: a thin four-point star.
        {"TrailHead",
         [] {
             Picture p(64, 64);
             const auto core = [](double x, double y) { return Disc(x, y, 32, 32, 9); };
             // Radius 9 plus a reach of 22 is 31, so the glow ends just inside the picture's half
             // width of 32.
             p.Glow(core, 22, 0.7);
             p.Paint(core, 1.0);
             return p;
         }},
        {"Spark",
         [] {
             Picture p(32, 32);
             const auto star = [](double x, double y) {
                 return Polygon(x, y, StarPoints(16, 16, 4, 15, 3.2));
             };
             p.Glow(star, 4, 0.5);
             p.Paint(star, 1.0);
             return p;
         }},
        {"CritBurst",
         [] {
             Picture p(150, 110);
             const auto burst = [](double x, double y) {
                 // Squashes a round star to fit the flat picture: row 55 maps to the star's centre
                 // at 75, and a radius of 72 shrinks to 72 / 1.36, about 53, of the 55 rows
                 // available. Distances are measured before the squash, so the 6 below is a
                 // narrower rim at top and bottom than at the sides.
                 return Polygon(x, (y - 55) * 1.36 + 75, StarPoints(75, 75, 12, 72, 44, 0.13));
             };
             p.Paint(burst, 1.0);
             p.Paint([&](double x, double y) { return burst(x, y) + 6; }, 0.88);
             return p;
         }},
        // Badge parts.
        {"BadgeBack",
         [] {
             Picture p(64, 64);
             p.Paint([](double x, double y) { return Box(x, y, 32, 32, 31, 31, 16); }, 0.75);
             p.Paint([](double x, double y) { return Box(x, y, 32, 32, 29, 29, 14); },
                     [](double, double y) { return 1.0 - y * 0.004; });
             return p;
         }},
        {"MarkWin",
         [] {
             Picture p(44, 44);
             p.Paint([](double x, double y) { return Disc(x, y, 22, 22, 20); });
             // Dark paint over the opaque disc: opacity stays 1 and only the grey changes, so the
             // tick is drawn, not cut out.
             p.Paint(
                 [](double x, double y) {
                     return std::min(Segment(x, y, 12, 23, 19, 30, 3), Segment(x, y, 19, 30, 32, 15, 3));
                 },
                 0.12);
             return p;
         }},
        {"MarkDraw",
         [] {
             Picture p(44, 44);
             p.Paint([](double x, double y) { return Disc(x, y, 22, 22, 20); });
             p.Paint(
                 [](double x, double y) {
                     return std::min(Segment(x, y, 13, 17, 31, 17, 2.8), Segment(x, y, 13, 27, 31, 27, 2.8));
                 },
                 0.12);
             return p;
         }},
        {"MarkLoss",
         [] {
             Picture p(44, 44);
             p.Paint([](double x, double y) { return Disc(x, y, 22, 22, 20); });
             p.Paint(
                 [](double x, double y) {
                     return std::min(Segment(x, y, 14, 14, 30, 30, 3), Segment(x, y, 30, 14, 14, 30, 3));
                 },
                 0.12);
             return p;
         }},
        // Two crossed blades.
        {"AttackIcon",
         [] {
             Picture p(40, 40);
             for (double s : {1.0, -1.0}) {
                 // The second pass mirrors the first about x = 20: blades from (6, 6) to (31, 31)
                 // and from (34, 6) to (9, 31). The short stroke below crosses each blade near its
                 // lower end, and its offsets are multiplied by s for the same mirroring.
                 const double x0 = s > 0 ? 6 : 34, x1 = s > 0 ? 31 : 9;
                 p.Paint([=](double x, double y) { return Segment(x, y, x0, 6, x1, 31, 2.6); });
                 p.Paint(
                     [=](double x, double y) { return Segment(x, y, x1 - 6 * s, 27, x1 + 2 * s, 23, 2.2); });
             }
             return p;
         }},
        {"BarTrack",
         [] {
             Picture p(64, 14);
             p.Paint([](double x, double y) { return Box(x, y, 32, 7, 31, 6, 6); });
             return p;
         }},
        {"BarFill",
         [] {
             Picture p(64, 14);
             // Same outline as BarTrack, so a fill laid over the track matches its edges; keep the
             // two in step.
             p.Paint([](double x, double y) { return Box(x, y, 32, 7, 31, 6, 6); },
                     [](double, double y) { return y < 6 ? 1.0 : 0.82; });
             return p;
         }},
        {"AvatarRing",
         [] {
             Picture p(170, 170);
             const auto ring = [](double x, double y) { return std::fabs(Disc(x, y, 85, 85, 80)) - 4; };
             p.Glow(ring, 6, 0.4);
             p.Paint(ring, 1.0);
             return p;
         }},
        {"Coin",
         [] {
             Picture p(40, 40);
             p.Paint([](double x, double y) { return Disc(x, y, 20, 20, 18); }, 0.85);
             p.Paint([](double x, double y) { return Disc(x, y, 20, 20, 14); }, 1.0);
             p.Paint([](double x, double y) { return Box(x, y, 20, 20, 2.5, 8, 1.5); }, 0.7);
             return p;
         }},
        // Nine-slice (border 40): panels of the fight's result and the stat strip.
        {"ResultPanel",
         [] {
             Picture p(100, 100);
             p.Paint([](double x, double y) { return Box(x, y, 50, 50, 49, 49, 28); }, 1.0, 0.9);
             // Half size and radius are both 4 less than the panel's, so the line stays parallel
             // around the corners. Both are white, so the line shows only through opacity: 0.5
             // over 0.9 gives 0.95.
             p.Paint([](double x, double y) { return std::fabs(Box(x, y, 50, 50, 45, 45, 24)) - 1.2; }, 1.0,
                     0.5);
             return p;
         }},
        // The spell band: bright in the middle, fading to both ends, with lines along its edges.
        {"SpellBand",
         [] {
             Picture p(256, 64);
             // Ramps over 60 pixels from the nearer end: 0.5 at x = 30, then 1 from 60 to 196.
             const auto fade = [](double x) { return std::clamp(std::min(x, 256 - x) / 60.0, 0.0, 1.0); };
             for (int y = 0; y < 64; ++y)
                 for (int x = 0; x < 256; ++x) {
                     const std::size_t i = static_cast<std::size_t>(y * 256 + x);
                     const bool edge = y < 2 || y > 61;
                     // Written straight into the channels, since the band fills the whole picture
                     // and needs no shape. The edge lines are the first two and last two rows.
                     p.a[i] = fade(x + 0.5) * (edge ? 1.0 : 0.85);
                     const double v = edge ? 1.0 : 0.8;
                     p.r[i] = p.g[i] = p.b[i] = v;
                 }
             return p;
         }},
    };
}

}  // namespace

int WriteMatchPictures(const std::filesystem::path& out) {
    std::error_code ec;
    std::filesystem::create_directories(out / "Match", ec);
    int failures = 0;
    // The table lives until the loop ends, but each canvas is a temporary that is gone once its
    // save returns.
    for (const Named& picture : Pictures())
        failures += !picture.paint().Save(out / "Match" / (std::string(picture.name) + ".png"));
    return failures;
}

}  // namespace assetgen
