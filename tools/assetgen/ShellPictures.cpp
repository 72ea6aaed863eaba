/*
 * Paints a coin pixel by pixel into a 96 by 96 RGBA surface and saves it as a PNG in the Shell
 * folder. WriteCoin owns the surface from creation to release, and WriteShellPictures turns its
 * result into a failure count of 0 or 1.
 */
#include "tools/assetgen/ShellPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

struct Ring {
    double radius;
    Uint8 r, g, b;
};

// Concentric discs, outermost first, each anti-aliased by 4x4 supersampling.
bool WriteCoin(const std::filesystem::path& path) {
    constexpr int SIZE = 96;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return false;
    // Radii must descend, because the last ring that contains a sample wins: at distance 35 the
    // first two match and the second gives the colour.
    const Ring rings[] = {{46, 196, 128, 0}, {40, 255, 190, 20}, {30, 240, 165, 0}, {24, 255, 205, 60}};
    auto* px = static_cast<Uint32*>(s->pixels);
    const double c = SIZE / 2.0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at offsets 0.125, 0.375, 0.625 and 0.875 within the pixel.
                    const double d = std::hypot(x + (sx + 0.5) / 4 - c, y + (sy + 0.5) / 4 - c);
                    const Ring* hit = nullptr;
                    for (const Ring& ring : rings)
                        if (d <= ring.radius)
                            hit = &ring;
                    if (!hit)
                        continue;
                    ++covered;
                    r += hit->r;
                    g += hit->g;
                    b += hit->b;
                }
            if (covered == 0)
                continue;
            // Colour is averaged over the covered samples only, so the rim does not darken;
            // coverage goes into alpha, where 8 of 16 gives 127. The pitch is in bytes, hence the
            // division by 4.
            px[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(r / covered), static_cast<Uint8>(g / covered),
                            static_cast<Uint8>(b / covered), static_cast<Uint8>(covered * 255 / 16));
        }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "mirelo-assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int WriteShellPictures(const std::filesystem::path& out) {
    std::error_code ec;
    std::filesystem::create_directories(out / "Shell", ec);
    return WriteCoin(out / "Shell" / "Coin.png") ? 0 : 1;
}

}  // namespace assetgen
