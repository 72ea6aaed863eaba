/*
 * Paints four slides out of flat filled rectangles and saves each one as a PNG.
 * WriteReleasePictures pairs a drawing function with a slide number and hands both to Write, which
 * creates the surface, lays the backdrop, lets the function paint over it, then saves and frees
 * it. Boxes replace the pixels under them, so the order of calls in a drawing function is the
 * stacking order.
 */
#include "tools/assetgen/ReleasePictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <functional>
#include <string>

namespace assetgen {
namespace {

constexpr int W = 860, H = 610;

// Borrows the surface and never frees it; Write owns it and must outlive the Painter's use.
struct Painter {
    SDL_Surface* s;
    void Box(int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rect{x, y, w, h};
        SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, 255));
    }
    // A box with a darker frame, like a card.
    void Card(int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        Box(x, y, w, h, static_cast<Uint8>(r / 2), static_cast<Uint8>(g / 2), static_cast<Uint8>(b / 2));
        // The face is inset by 6 pixels on each side, so a card needs a width and height above 12
        // to show one.
        Box(x + 6, y + 6, w - 12, h - 12, r, g, b);
    }
};

// A dark backdrop with a soft vertical gradient.
void Backdrop(Painter& p) {
    for (int y = 0; y < H; ++y) {
        // Runs from 0 to just under 1, so red climbs from 30 at the top row to 49 at the last.
        const double t = static_cast<double>(y) / H;
        p.Box(0, y, W, 1, static_cast<Uint8>(30 + 20 * t), static_cast<Uint8>(36 + 24 * t),
              static_cast<Uint8>(56 + 30 * t));
    }
}

// The card game's Auto: a row of cards falling into place under an arrow.
void Auto(Painter& p) {
    // Odd cards sit 40 pixels higher, and the last one ends at x 790, inside the 860 wide slide.
    for (int i = 0; i < 5; ++i)
        p.Card(70 + i * 150, 300 - (i % 2) * 40, 120, 170, 255, 174, 0);
    p.Box(160, 140, 540, 24, 240, 240, 245);
    p.Box(660, 110, 24, 84, 240, 240, 245);
    p.Box(690, 130, 30, 44, 240, 240, 245);
}

// Four idiom tiles joined into one.
void Yoji(Painter& p) {
    for (int i = 0; i < 4; ++i)
        p.Card(110 + i * 165, 190, 150, 200, i % 2 ? 150 : 220, 90, 220);
    p.Box(110, 420, 645, 18, 255, 174, 0);
}

// A study pack: books of rising height and a path of days.
void Pack(Painter& p) {
    const Uint8 colours[4][3] = {{80, 170, 240}, {120, 200, 90}, {255, 174, 0}, {230, 90, 90}};
    // Top and height change together so that all books stand on y 460: the first spans 360 to 460,
    // the last 180 to 460.
    for (int i = 0; i < 4; ++i)
        p.Card(120 + i * 110, 420 - 60 * (i + 1), 90, 60 * (i + 1) + 40, colours[i][0], colours[i][1],
               colours[i][2]);
    for (int d = 0; d < 6; ++d)
        p.Box(600, 140 + d * 60, 140, 36, d < 3 ? 255 : 90, d < 3 ? 174 : 96, d < 3 ? 0 : 110);
}

// The daily tasks: five rows with ticks.
void Daily(Painter& p) {
    for (int i = 0; i < 5; ++i) {
        p.Card(150, 90 + i * 90, 560, 70, 60, 68, 92);
        const bool done = i < 3;
        p.Box(600, 105 + i * 90, 90, 40, done ? 255 : 90, done ? 174 : 96, done ? 0 : 110);
        p.Box(175, 115 + i * 90, 300, 20, 220, 222, 230);
    }
}

bool Write(const std::filesystem::path& path, const std::function<void(Painter&)>& draw) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return false;
    Painter p{s};
    Backdrop(p);
    draw(p);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "mirelo-assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int WriteReleasePictures(const std::filesystem::path& out) {
    std::error_code ec;
    std::filesystem::create_directories(out / "ReleaseOverview", ec);
    const std::function<void(Painter&)> slides[] = {Auto, Yoji, Pack, Daily};
    int failures = 0;
    // A failed slide is counted and the loop goes on, so the others are still written.
    for (int i = 0; i < 4; ++i)
        failures +=
            Write(out / "ReleaseOverview" / ("Slide-" + std::to_string(i + 1) + ".png"), slides[i]) ? 0 : 1;
    return failures;
}

}  // namespace assetgen
