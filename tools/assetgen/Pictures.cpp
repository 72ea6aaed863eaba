/*
 * Draws the avatars, loading tiles and rank badges as PNGs with text from a system font.
 * WritePictures starts SDL_ttf, opens two sizes of the font, and for each picture creates a
 * surface, fills its shapes, blends the text on top and passes it to Save, which also frees it.
 * Shapes overwrite pixels while text is blended, so the text has to come last. Without the font
 * the shapes are still written, and the return value counts failed saves.
 */
#include "tools/assetgen/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace assetgen {
namespace {

constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

struct Rgb {
    Uint8 r, g, b;
};

// Hue wheel colour, soft enough for white text on top.
Rgb HueColor(double hue) {
    const double s = 0.55, v = 0.85;
    // Hue is in degrees; values of 360 and more wrap around, but it must not be negative, because
    // the sector tests below start at 0.
    const double c = v * s, h = std::fmod(hue, 360.0) / 60.0;
    // The second strongest channel rises and falls within each pair of 60-degree sectors. Hue 30
    // gives h = 0.5 and x = c / 2, which ends as (216, 157, 97).
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) r = c, g = x;
    else if (h < 2) r = x, g = c;
    else if (h < 3) g = c, b = x;
    else if (h < 4) g = x, b = c;
    else if (h < 5) r = x, b = c;
    else r = c, b = x;
    // m lifts all channels so that the strongest equals v; with these constants each channel ends
    // between 97 and 216.
    const double m = v - c;
    return {static_cast<Uint8>((r + m) * 255), static_cast<Uint8>((g + m) * 255),
            static_cast<Uint8>((b + m) * 255)};
}

SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

// Anti-aliased filled disc (coverage by 4x4 supersampling).
void FillDisc(SDL_Surface* s, double cx, double cy, double radius, Rgb color) {
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double dx = x + (sx + 0.5) / 4 - cx, dy = y + (sy + 0.5) / 4 - cy;
                    inside += dx * dx + dy * dy <= radius * radius;
                }
            if (inside == 0) continue;
            // The count of 16 samples becomes the opacity: 8 hits give 127, all 16 give 255.
            px[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, color.r, color.g, color.b, static_cast<Uint8>(inside * 255 / 16));
        }
    }
}

// Rounded square tile with a soft border.
void FillRoundedSquare(SDL_Surface* s, int margin, int radius, Rgb color) {
    auto* px = static_cast<Uint32*>(s->pixels);
    const int lo = margin, hi = s->w - margin;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Moves the pixel to the nearest point of the inner square that holds the corner
            // centres. Along the sides only one coordinate changes, so one distance test serves
            // both sides and corners.
            const int cx = x < lo + radius ? lo + radius : (x >= hi - radius ? hi - radius - 1 : x);
            const int cy = y < lo + radius ? lo + radius : (y >= hi - radius ? hi - radius - 1 : y);
            if (x < lo || x >= hi || y < lo || y >= hi) continue;
            const double d = std::hypot(x - cx, y - cy);
            if (d > radius) continue;
            // Opacity fades over the last pixel. With margin 4 and radius 28, column 4 is at
            // distance 28 and gets 0, and column 5 at distance 27 is already solid.
            const Uint8 a = d > radius - 1 ? static_cast<Uint8>((radius - d) * 255) : 255;
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, color.r, color.g, color.b, a);
        }
}

// Centres the text across the surface and around the height cy. A null font or a failed rendering
// leaves the picture without this text instead of failing it.
void BlitCentered(SDL_Surface* dst, TTF_Font* font, const std::string& text, double cy, SDL_Color color) {
    if (!font) return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!glyphs) return;
    SDL_Rect at{(dst->w - glyphs->w) / 2, static_cast<int>(cy - glyphs->h / 2.0), glyphs->w, glyphs->h};
    // Blending keeps the smooth glyph edges and lets the shape below show through around the
    // letters.
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(glyphs, nullptr, dst, &at);
    SDL_FreeSurface(glyphs);
}

// Takes over the surface and frees it on failure too, so callers must not use it afterwards.
bool Save(SDL_Surface* s, const std::filesystem::path& path) {
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "mirelo-assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int WritePictures(const std::filesystem::path& out) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "mirelo-assetgen: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out / "Avatar", ec);
    std::filesystem::create_directories(out / "Loading", ec);
    std::filesystem::create_directories(out / "Badges", ec);
    TTF_Font* big = TTF_OpenFontIndex(kCjkFont, 120, 0);
    TTF_Font* small = TTF_OpenFontIndex(kCjkFont, 40, 0);
    // Only a warning: missing text doesn't count as a failure. If just one size opened, its texts
    // are still drawn.
    if (!big || !small) std::fprintf(stderr, "mirelo-assetgen: no CJK font at %s; pictures without text\n", kCjkFont);
    int failures = 0;

    // 55 avatars: a disc of its own colour, a kana and the avatar's number. Number 55 stands for the
    // online computer players and is grey.
    static const char* kKana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ",
                                  "し", "す", "せ", "そ", "た", "ち", "つ", "て", "と", "な", "に",
                                  "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ", "ま", "み", "む",
                                  "め", "も", "や", "ゆ", "よ", "ら", "り", "る", "れ", "ろ", "わ",
                                  "を", "ん", "ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ", "ラ"};
    // i is the number shown and used in the file name, so kKana must hold one entry for each of
    // the 55, read at i - 1.
    for (int i = 1; i <= 55; ++i) {
        SDL_Surface* s = NewSurface(256, 256);
        // Steps of the golden angle keep neighbouring numbers far apart on the wheel: avatars 1 to
        // 4 get hues 0, 137.5, 275 and about 52.5.
        const Rgb color = i == 55 ? Rgb{150, 150, 150} : HueColor((i - 1) * 137.508);
        FillDisc(s, 128, 128, 124, color);
        BlitCentered(s, big, kKana[i - 1], 112, SDL_Color{255, 255, 255, 255});
        char number[8];
        std::snprintf(number, sizeof number, "%02d", i);
        BlitCentered(s, small, number, 206, SDL_Color{255, 255, 255, 230});
        char name[32];
        std::snprintf(name, sizeof name, "Avatar-%02d.png", i);
        failures += !Save(s, out / "Avatar" / name);
    }

    // The loading overlay's four tiles, one character of "漢字学習" each.
    static const struct {
        const char* name;
        const char* text;
        double hue;
    } kTiles[] = {{"Top", "漢", 200}, {"Right", "字", 150}, {"Bottom", "学", 30}, {"Left", "習", 330}};
    for (const auto& tile : kTiles) {
        SDL_Surface* s = NewSurface(160, 160);
        FillRoundedSquare(s, 4, 28, HueColor(tile.hue));
        BlitCentered(s, big, tile.text, 76, SDL_Color{255, 255, 255, 255});
        failures += !Save(s, out / "Loading" / (std::string("Loading") + tile.name + ".png"));
    }

    // Rank badges "Badge<mode><sub-level>": a ring in the colour of the mode (0 all kanji, the
    // highest title, to 5 N5), the mode's name inside and one dot per sub-level (1 to 3) below.
    static const char* kModes[] = {"All", "N1", "N2", "N3", "N4", "N5"};
    static const double kModeHues[] = {45, 0, 280, 210, 130, 25};
    // kModes and kModeHues are both indexed by mode, so they must keep the same length and order,
    // and this loop's limit must match.
    for (int mode = 0; mode < 6; ++mode) {
        for (int sub = 1; sub <= 3; ++sub) {
            SDL_Surface* s = NewSurface(128, 128);
            FillDisc(s, 64, 64, 62, HueColor(kModeHues[mode]));
            // The dark disc leaves a coloured ring 62 - 50 = 12 pixels wide and serves as ground
            // for the name and dots.
            FillDisc(s, 64, 64, 50, Rgb{40, 40, 48});
            BlitCentered(s, small, kModes[mode], 56, SDL_Color{255, 255, 255, 255});
            for (int dot = 0; dot < sub; ++dot)
                FillDisc(s, 64 + (dot * 2 - (sub - 1)) * 12, 96, 6, HueColor(kModeHues[mode]));
            char name[32];
            std::snprintf(name, sizeof name, "Badge%d%d.png", mode, sub);
            failures += !Save(s, out / "Badges" / name);
        }
        // The mode's badge without a sub-level ("Badge<mode>"), as top-player entries may name it.
        SDL_Surface* s = NewSurface(128, 128);
        FillDisc(s, 64, 64, 62, HueColor(kModeHues[mode]));
        FillDisc(s, 64, 64, 50, Rgb{40, 40, 48});
        // With no dots below, the name sits in the middle at 64 instead of 56.
        BlitCentered(s, small, kModes[mode], 64, SDL_Color{255, 255, 255, 255});
        char name[32];
        std::snprintf(name, sizeof name, "Badge%d.png", mode);
        failures += !Save(s, out / "Badges" / name);
    }

    // Fonts have to be closed before TTF_Quit shuts the library down.
    if (big) TTF_CloseFont(big);
    if (small) TTF_CloseFont(small);
    TTF_Quit();
    return failures;
}

}  // namespace assetgen
