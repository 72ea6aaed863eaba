/*
 * Opens fonts on demand and decides which face draws a code point. FaceFor and HasGlyph go through
 * Get at 16 pixels, because a font file covers the same code points at every size. Both caches are
 * filled without locking. The pointers Get hands out belong to this object and end with it, so
 * callers must not close them.
 */
#include "engine/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"

namespace engine {

FontPaths FontPaths::Default() {
    std::string noto = "/usr/share/fonts/opentype/noto/";
    std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    // An empty variable counts as unset. With /opt/f, both families are looked up directly in
    // /opt/f/.
    if (const char* dir = std::getenv("MIRELO_FONT_DIR"); dir && *dir) {
        noto = dejavu = std::string(dir) + "/";
    }
    return {noto + "NotoSansCJK-Regular.ttc", noto + "NotoSansCJK-Bold.ttc", dejavu + "DejaVuSans.ttf",
            dejavu + "DejaVuSans-Bold.ttf"};
}

Fonts::Fonts(FontPaths paths) : paths_(std::move(paths)) {
    if (TTF_Init() != 0) {
        LogError(std::string("TTF_Init failed: ") + TTF_GetError());
        // ttfStarted_ stays false, so every later Get returns null and the destructor skips
        // TTF_Quit.
        return;
    }
    ttfStarted_ = true;
    ok_ = Get(FontFace::Main, 16, false) != nullptr;
    if (!ok_)
        LogError("main font missing: " + paths_.main + " (text will not be drawn)");
}

Fonts::~Fonts() {
    // Null entries are remembered failures. The others have to be closed before TTF_Quit shuts the
    // library down.
    for (auto& [key, font] : open_)
        if (font)
            TTF_CloseFont(font);
    open_.clear();
    // TTF_Init/TTF_Quit are reference counted, so several owners can coexist.
    if (ttfStarted_)
        TTF_Quit();
}

std::string Fonts::PathOf(FontFace face) const {
    switch (face) {
        case FontFace::Main:
            return paths_.main;
        case FontFace::MainBold:
            return paths_.mainBold;
        case FontFace::Fallback:
            return paths_.fallback;
        case FontFace::FallbackBold:
            return paths_.fallbackBold;
    }
    return {};
}

TTF_Font* Fonts::Get(FontFace face, int pixelSize, bool italic) {
    if (!ttfStarted_)
        return nullptr;
    // Clamping before the key is built makes sizes 0 and -5 share the entry for 1, and 2000 the
    // entry for 1024.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto key = std::make_tuple(face, pixelSize, italic);
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    const std::string path = PathOf(face);
    TTF_Font* font = nullptr;
    if (std::error_code ec; std::filesystem::exists(path, ec)) {
        // Face 0 of the CJK collection has the Japanese glyph forms; the other faces draw the same
        // code points in Chinese or Korean forms.
        font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
        if (!font)
            LogError("cannot open font " + path + ": " + TTF_GetError());
    }
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (italic)
            TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    } else if ((face == FontFace::MainBold || face == FontFace::FallbackBold)) {
        // No bold file: draw bold with the regular file in synthetic bold.
        const FontFace regular = face == FontFace::MainBold ? FontFace::Main : FontFace::Fallback;
        // Also reached when the bold file exists but did not open.
        if (std::error_code ec; std::filesystem::exists(PathOf(regular), ec)) {
            // Opens a separate font instead of reusing the cached regular one: the style is set on
            // the font object, so sharing it would turn regular text bold too.
            font = TTF_OpenFontIndex(PathOf(regular).c_str(), pixelSize, 0);
            if (font)
                TTF_SetFontStyle(font, TTF_STYLE_BOLD | (italic ? TTF_STYLE_ITALIC : 0));
        }
    }
    // Null is stored too, so a face that cannot be opened is tried once per key and not on every
    // draw.
    open_[key] = font;
    return font;
}

// The answer is cached per code point and weight, so repeated text costs one map lookup per
// character. A bold request looks only at the two bold faces, which may themselves be regular
// files in synthetic bold.
FontFace Fonts::FaceFor(char32_t cp, bool bold) {
    const auto key = std::make_pair(cp, bold);
    if (auto it = faceOf_.find(key); it != faceOf_.end())
        return it->second;
    const FontFace main = bold ? FontFace::MainBold : FontFace::Main;
    const FontFace fallback = bold ? FontFace::FallbackBold : FontFace::Fallback;
    FontFace face = main;
    TTF_Font* m = Get(main, 16, false);
    if (!(m && TTF_GlyphIsProvided32(m, cp))) {
        TTF_Font* f = Get(fallback, 16, false);
        if (f && TTF_GlyphIsProvided32(f, cp))
            face = fallback;
    }
    faceOf_[key] = face;
    return face;
}

bool Fonts::HasGlyph(char32_t cp) {
    if (cp == '\n' || cp == '\r' || cp == '\t')
        return true;
    // Only the regular faces are asked, so a true result says nothing about separate bold files.
    for (FontFace face : {FontFace::Main, FontFace::Fallback}) {
        TTF_Font* f = Get(face, 16, false);
        if (f && TTF_GlyphIsProvided32(f, cp))
            return true;
    }
    return false;
}

bool Fonts::HasGlyphs(std::string_view utf8, char32_t* missing) {
    // NextCodepoint moves i past the code point it decodes, hence no increment here. Empty text
    // passes.
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        if (!HasGlyph(cp)) {
            if (missing)
                *missing = cp;
            return false;
        }
    }
    return true;
}

}  // namespace engine
