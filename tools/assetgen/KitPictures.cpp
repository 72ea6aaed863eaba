/*
 * Renders one nine-slice box PNG for each entry of kit::PICTURES and counts those that fail.
 * WriteKitPictures makes the folder and hands each spec to WriteBox, which computes every pixel
 * from the signed distance to a rounded box, once for the white box and once for its shifted
 * shadow. Pictures share no state, so a failed one doesn't stop the rest.
 */
#include "tools/assetgen/KitPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/kit/Pictures.h"

namespace assetgen {
namespace {

// Signed distance from (x, y) to a rounded rectangle (negative inside).
double RoundedBoxDistance(double x, double y, double left, double top, double w, double h, double r) {
    const double cx = left + w / 2, cy = top + h / 2;
    // Folds the point into one quadrant around the centre and shrinks the box by r; subtracting r
    // at the end rounds the corners, so r must not exceed half of w or h.
    const double qx = std::fabs(x - cx) - (w / 2 - r), qy = std::fabs(y - cy) - (h / 2 - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// A white rounded box over a black shadow that fades out smoothly; 4x4 supersampled edges.
bool WriteBox(const kit::PictureSpec& spec, const std::filesystem::path& path) {
    const int width = spec.Width(), height = spec.Height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return false;
    auto* px = static_cast<Uint32*>(s->pixels);
    const double left = spec.margin.left, top = spec.margin.top, box = spec.Box(), r = spec.radius;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (RoundedBoxDistance(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, left, top, box, box, r) <=
                        0)
                        cover += 1.0 / 16;
            double shadow = 0;
            if (spec.shadowAlpha > 0 && spec.shadowBlur > 0) {
                const double d =
                    RoundedBoxDistance(x + 0.5, y + 0.5, left, top + spec.shadowOffset, box, box, r);
                // Full strength holds up to a quarter of the blur inside the edge and ends three
                // quarters outside it. With a blur of 8, d = 2 gives t = 0.5 and so a quarter of
                // shadowAlpha.
                const double t = std::clamp((d + spec.shadowBlur * 0.25) / spec.shadowBlur, 0.0, 1.0);
                shadow = spec.shadowAlpha * (1 - t) * (1 - t);
            }
            // The box over its shadow: white where it covers, black shadow elsewhere.
            const double alpha = cover + shadow * (1 - cover);
            // PNG alpha is straight, so the colour is divided by the total opacity: cover 0.5 over
            // shadow 0.4 gives alpha 0.7 and grey 0.71. The test avoids dividing by zero.
            const double grey = alpha > 0 ? cover / alpha : 0;
            const auto byte = [](double v) {
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            px[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, byte(grey), byte(grey), byte(grey), byte(alpha));
        }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "mirelo-assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int WriteKitPictures(const std::filesystem::path& out) {
    std::error_code ec;
    // ec keeps this call from throwing; a folder that can't be made shows up as failed saves
    // below.
    std::filesystem::create_directories(out / "Kit", ec);
    int failures = 0;
    for (const kit::PictureSpec& spec : kit::PICTURES)
        failures += WriteBox(spec, out / (std::string(spec.name) + ".png")) ? 0 : 1;
    return failures;
}

}  // namespace assetgen
