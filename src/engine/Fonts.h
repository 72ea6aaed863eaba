#pragma once
// The fonts text is drawn with: Noto Sans CJK (Japanese glyph forms, also Vietnamese letters) as the
// main face and DejaVu Sans for anything it lacks, opened once per pixel size and kept.
// Main thread only (SDL_ttf fonts are not thread-safe).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include "engine/Utf8.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace { Main, MainBold, Fallback, FallbackBold };

// Where the font files are. Default: the Debian packages' fixed paths, or every file in the folder
// MIRELO_FONT_DIR names when that variable is set.
struct FontPaths {
    std::string main, mainBold, fallback, fallbackBold;
    static FontPaths Default();
};

class Fonts {
public:
    explicit Fonts(FontPaths paths = FontPaths::Default());
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False when the main face could not be opened (text then draws nothing, with one log line).
    bool Ok() const { return ok_; }

    // The font of a face at a pixel size; nullptr when that face's file is missing.
    TTF_Font* Get(FontFace face, int pixelSize, bool italic);

    // The face that draws cp: the main face when it has the glyph, else the fallback when that has it,
    // else the main face (which draws its "missing" box).
    FontFace FaceFor(char32_t cp, bool bold);

    // True when some loaded face has a glyph for cp. Line breaks and tabs count as present: they are
    // laid out, never drawn.
    bool HasGlyph(char32_t cp);
    // True when every code point of the UTF-8 text passes HasGlyph; the first missing one is
    // reported through missing when given.
    bool HasGlyphs(std::string_view utf8, char32_t* missing = nullptr);

private:
    std::string PathOf(FontFace face) const;

    FontPaths paths_;
    bool ok_ = false;
    bool ttfStarted_ = false;
    std::map<std::tuple<FontFace, int, bool>, TTF_Font*> open_;
    std::map<std::pair<char32_t, bool>, FontFace> faceOf_;
};

}  // namespace engine
