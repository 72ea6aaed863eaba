/*
 * Turns rectangles, sprites, text and polylines into SDL_Renderer calls in target pixels, with y
 * growing downwards. Clear opens a frame by dropping the textures of dead sprites and old clips;
 * the draw calls that follow paint in call order. Sprite textures, text span textures and layouts
 * sit in three LRU caches, and both texture caches add to one byte count, textureBytes_, which
 * helps decide when old textures go. The clip stack serves twice: its top is handed to SDL, and
 * ClippedOut tests against it so that hidden sprites and words are skipped before an upload.
 */
#include "engine/sdl/SdlPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/Log.h"
#include "engine/sdl/SdlSprite.h"

namespace engine {
namespace {

// Clamping first keeps an out-of-range channel from wrapping in the byte: 1.2 becomes 255 and not
// 50. Rounding is to the nearest value, so 0.5 gives 127.5 and is stored as 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Adds raw bytes, so two keys match only when the values are the same bit for bit.
void AppendBytes(std::string& key, const void* data, std::size_t n) {
    key.append(static_cast<const char*>(data), n);
}

// The comparisons are strict: rectangles that merely share an edge, such as x 0 to 10 beside x 10
// to 20, do not intersect.
bool Intersects(const RectPx& a, const RectPx& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Disjoint inputs give a size of zero, not a negative one: x 0 to 10 against 15 to 20 has x0 = 15
// and x1 = 10, so w = 0.
RectPx Intersection(const RectPx& a, const RectPx& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void DestroyTexture(SDL_Texture* texture) {
    if (texture)
        SDL_DestroyTexture(texture);
}

}  // namespace

// Null means the key is absent, while a found entry may itself hold a null texture, so callers
// test the returned pointer and not the value behind it. The pointer stays good until that entry
// is evicted.
template <typename Key, typename Value>
Value* SdlPainter::Lru<Key, Value>::Find(const Key& key) {
    auto it = index.find(key);
    if (it == index.end())
        return nullptr;
    // A hit becomes the most recent entry. Splice moves the node without invalidating iterators,
    // so the index needs no update.
    order.splice(order.begin(), order, it->second);
    return &it->second->second;
}

// Drops the entry unused for longest, unless keep or fewer remain. The false result ends the
// eviction loops in SpriteTexture once a cache is empty.
template <typename Key, typename Value>
bool SdlPainter::Lru<Key, Value>::EvictOldest(std::size_t keep, std::function<void(Value&)> evict) {
    if (order.size() <= keep)
        return false;
    evict(order.back().second);
    // The index entry goes before the list node, because the key passed to erase lives inside that
    // node.
    index.erase(order.back().first);
    order.pop_back();
    return true;
}

// The key must not be cached yet, or the older node would stay in the list with no index entry
// pointing at it; callers run Find first. Room is made before the new entry goes in, so it cannot
// evict itself, even if full() still holds when the list is empty.
template <typename Key, typename Value>
template <typename Evict, typename Full>
Value& SdlPainter::Lru<Key, Value>::Insert(const Key& key, Value value, std::size_t bound, Evict evict,
                                           Full full) {
    while (!order.empty() && (order.size() >= bound || full()))
        EvictOldest(0, evict);
    order.emplace_front(key, std::move(value));
    index[key] = order.begin();
    return order.front().second;
}

// Counts four bytes per pixel whatever the texture's real format: 256 by 256 adds 262144. Null
// passes straight through, so a creation call that may fail can be wrapped directly.
SDL_Texture* SdlPainter::Track(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0)
        textureBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    return texture;
}

// The size is queried from the texture, so the count is lowered before it is destroyed. The amount
// is capped at the current total because textureBytes_ is unsigned and would wrap to a huge
// number.
void SdlPainter::Release(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0)
        textureBytes_ -=
            std::min(textureBytes_, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    DestroyTexture(texture);
}

// The renderer's output size is only a starting value; SetTargetSize replaces it when the drawing
// surface has another size.
SdlPainter::SdlPainter(SDL_Renderer* renderer, Fonts& fonts)
    : renderer_(renderer), fonts_(fonts), layout_(fonts) {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0)
        size_ = {static_cast<float>(w), static_cast<float>(h)};
}

// Textures are destroyed without Release, since the byte count no longer matters here.
SdlPainter::~SdlPainter() {
    for (auto& [key, tex] : textTextures_.order)
        DestroyTexture(tex);
    for (auto& [key, tex] : spriteTextures_.order)
        DestroyTexture(tex);
}

// The entry counts include cached failures, which hold no texture, so they can exceed the number
// of live textures.
SdlPainter::CacheCounts SdlPainter::Counts() const {
    return {textTextures_.order.size(), spriteTextures_.order.size(), layouts_.order.size(), textureBytes_};
}

// Sprites are watched through weak tokens, so the cache does not keep them alive. An expired token
// lets the texture go here instead of waiting for eviction.
void SdlPainter::Clear(Color color) {
    for (auto it = spriteTextures_.order.begin(); it != spriteTextures_.order.end();) {
        auto alive = spriteAlive_.find(it->first);
        if (alive == spriteAlive_.end() || !alive->second.expired()) {
            ++it;
            continue;
        }
        Release(it->second);
        spriteAlive_.erase(alive);
        spriteTextures_.index.erase(it->first);
        // The node goes last, since the index lookup above reads its key; erase then returns the
        // next node to look at.
        it = spriteTextures_.order.erase(it);
    }
    // Entries of textures the LRU already evicted.
    std::erase_if(spriteAlive_,
                  [this](const auto& entry) { return !spriteTextures_.index.count(entry.first); });
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Alpha is fixed at 255, so the alpha of the given colour has no effect.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

// An empty rectangle counts as hidden. Testing the top clip is enough, because PushClip has
// already cut it down by the ones below it.
bool SdlPainter::ClippedOut(const RectPx& rect) const {
    if (rect.w <= 0 || rect.h <= 0)
        return true;
    if (!Intersects(rect, RectPx{0, 0, size_.x, size_.y}))
        return true;
    return !clips_.empty() && !Intersects(rect, clips_.back());
}

void SdlPainter::FillRect(const RectPx& rect, Color color) {
    if (color.a <= 0 || ClippedOut(rect))
        return;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

// Null covers three cases: a sprite of another kind, one without a surface, and a failed upload.
// Callers then draw nothing.
SDL_Texture* SdlPainter::SpriteTexture(const Sprite& sprite) {
    const auto* sdl = dynamic_cast<const SdlSprite*>(&sprite);
    if (!sdl || !sdl->Surface())
        return nullptr;
    // A stored null is a hit too, so a sprite that failed to upload is not tried and logged again
    // each frame while its entry stays cached.
    if (SDL_Texture** found = spriteTextures_.Find(sdl->Serial()))
        return *found;
    // The size is worked out before the upload so that old textures are freed first. An 8192 by
    // 8192 sprite needs 268435456 bytes, exactly MAX_TEXTURE_BYTES, so it fits only when nothing
    // else is counted. A larger one empties both texture caches and is uploaded all the same.
    const std::size_t bytes =
        static_cast<std::size_t>(sdl->Width()) * static_cast<std::size_t>(sdl->Height()) * 4;
    const auto release = [this](SDL_Texture*& t) { Release(t); };
    spriteAlive_[sdl->Serial()] = sdl->AliveToken();
    // Older sprites make room first, then (if still needed) older text.
    while (textureBytes_ + bytes > MAX_TEXTURE_BYTES && spriteTextures_.EvictOldest(0, release)) {
    }
    while (textureBytes_ + bytes > MAX_TEXTURE_BYTES && textTextures_.EvictOldest(0, release)) {
    }
    SDL_Texture* tex = Track(SDL_CreateTextureFromSurface(renderer_, sdl->Surface()));
    if (!tex) {
        LogError("cannot upload sprite " + sprite.Name() + ": " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    // The byte limit was dealt with above, so full() answers false and only the entry count can
    // evict here.
    return spriteTextures_.Insert(sdl->Serial(), tex, MAX_SPRITE_TEXTURES, release, [] { return false; });
}

void SdlPainter::DrawSprite(const Sprite& sprite, const RectPx& rect, const ImageStyle& style) {
    const float fill = std::clamp(style.fillAmount, 0.0f, 1.0f);
    if (fill <= 0 || style.tint.a <= 0 || sprite.Width() <= 0 || sprite.Height() <= 0)
        return;
    if (!style.slice.Empty()) {
        DrawSliced(sprite, rect, style);
        return;
    }
    RectPx dst = rect;
    if (style.preserveAspect) {
        // The smaller ratio fits the whole picture inside: a 100 by 50 sprite in a 200 by 200 box
        // gets min(2, 4) = 2, so it is drawn 200 by 100 and starts 50 pixels down.
        const float scale = std::min(rect.w / sprite.Width(), rect.h / sprite.Height());
        dst.w = sprite.Width() * scale;
        dst.h = sprite.Height() * scale;
        dst.x = rect.x + (rect.w - dst.w) / 2;
        dst.y = rect.y + (rect.h - dst.h) / 2;
    }
    if (ClippedOut(dst))
        return;
    SDL_Texture* tex = SpriteTexture(sprite);
    if (!tex)
        return;
    const SDL_Color tint = ToSdl(style.tint);
    const float w = static_cast<float>(sprite.Width()), h = static_cast<float>(sprite.Height());

    if (style.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
        // A fan from the centre, clockwise from twelve o'clock, through the rectangle's edge; the
        // corners are added as vertices so the picture's corners are not cut.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        // The tint travels in the vertices on this path. Mods left on the cached texture by an
        // earlier draw would multiply with it, so they are reset.
        SDL_SetTextureAlphaMod(tex, 255);
        // At fill 0.5 the sweep ends at pi and has 32 steps. The corners at 45 and 135 degrees lie
        // inside it and are added; those at 225 and 315 are not.
        const float end = fill * 2 * std::numbers::pi_v<float>;
        std::vector<float> angles;
        const int steps = std::max(4, static_cast<int>(std::ceil(64 * fill)));
        for (int i = 0; i <= steps; ++i)
            angles.push_back(end * i / steps);
        for (int k = 0; k < 4; ++k) {
            const float corner = std::numbers::pi_v<float> * (0.25f + 0.5f * k);
            if (corner < end)
                angles.push_back(corner);
        }
        // The triangles join neighbouring vertices, so the corner angles must take their place in
        // the sweep.
        std::sort(angles.begin(), angles.end());
        std::vector<SDL_Vertex> verts;
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        verts.push_back({{cx, cy}, tint, {0.5f, 0.5f}});
        for (float a : angles) {
            // Dividing by the larger component pushes a point from the circle out to the square.
            // At 45 degrees (0.707, -0.707) becomes (1, -1), the top right corner of dst, with
            // texture coordinates (1, 0).
            const float dx = std::sin(a), dy = -std::cos(a);
            const float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
            const float px = dx * s, py = dy * s;  // on the square [-1, 1]
            verts.push_back(
                {{cx + px * dst.w / 2, cy + py * dst.h / 2}, tint, {0.5f + px / 2, 0.5f + py / 2}});
        }
        std::vector<int> indices;
        // Vertex 0 is the centre, shared by each triangle. The last edge point is not joined back
        // to the first, which leaves the unfilled part open.
        for (std::size_t i = 1; i + 1 < verts.size(); ++i) {
            indices.push_back(0);
            indices.push_back(static_cast<int>(i));
            indices.push_back(static_cast<int>(i + 1));
        }
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        return;
    }

    // Mods persist on the texture, which other draws of the same sprite share, so both are set
    // again for each draw.
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    SDL_Rect src{0, 0, sprite.Width(), sprite.Height()};
    SDL_FRect out{dst.x, dst.y, dst.w, dst.h};
    if (fill < 1.0f && style.fillMethod == FillMethod::Horizontal) {
        // Source and output shrink together, so the picture is cut and not squeezed: 100 pixels at
        // fill 0.25 show the left 25 in a quarter of the width. At least one source pixel is kept,
        // as a tiny fill would round to none.
        src.w = std::max(1, static_cast<int>(std::lround(w * fill)));
        out.w = dst.w * fill;
    } else if (fill < 1.0f && style.fillMethod == FillMethod::Vertical) {
        // Fills from the bottom up, as a level gauge does.
        src.h = std::max(1, static_cast<int>(std::lround(h * fill)));
        // Takes the bottom rows: a height of 40 at fill 0.25 gives src.h = 10 and src.y = 30, and
        // the output is moved down to end at the bottom of dst.
        src.y = sprite.Height() - src.h;
        out.h = dst.h * fill;
        out.y = dst.y + dst.h - out.h;
    }
    SDL_RenderCopyF(renderer_, tex, &src, &out);
}

void SdlPainter::DrawSliced(const Sprite& sprite, const RectPx& rect, const ImageStyle& style) {
    if (ClippedOut(rect))
        return;
    SDL_Texture* tex = SpriteTexture(sprite);
    if (!tex)
        return;
    const SDL_Color tint = ToSdl(style.tint);
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    const Vec2 size{static_cast<float>(sprite.Width()), static_cast<float>(sprite.Height())};
    // Both edges are rounded and the size is their difference, so neighbouring pieces meet without
    // a gap or overlap. Pieces from 0 to 3.4 and 3.4 to 6.8 become 0 to 3 and 3 to 7; rounding the
    // widths would give 3 and 3 and lose a pixel.
    for (const SlicePiece& piece : NineSlice(size, style.slice, rect, style.sliceScale)) {
        // Source edges are whole pixels of the picture; a border given in fractions is rounded.
        SDL_Rect src{static_cast<int>(std::lround(piece.src.x)), static_cast<int>(std::lround(piece.src.y)),
                     static_cast<int>(std::lround(piece.src.x + piece.src.w)) -
                         static_cast<int>(std::lround(piece.src.x)),
                     static_cast<int>(std::lround(piece.src.y + piece.src.h)) -
                         static_cast<int>(std::lround(piece.src.y))};
        // A thin border can round to nothing, which leaves no source pixels to copy.
        if (src.w <= 0 || src.h <= 0)
            continue;
        const SDL_FRect out{piece.dst.x, piece.dst.y, piece.dst.w, piece.dst.h};
        SDL_RenderCopyF(renderer_, tex, &src, &out);
    }
}

// The returned reference points into the cache and holds until its entry is evicted, which a later
// call with a new key can do. Finish with one block before asking for the next.
const TextBlock& SdlPainter::Layout(const std::string& text, const TextStyle& style, float maxWidth) {
    // Unwrapped text does not depend on the box, so a zero width lets one label share a single
    // layout between boxes of different widths.
    if (!style.wrap || maxWidth <= 0)
        maxWidth = 0;
    // The key lives in a member: a frame of unchanged labels builds it without allocating.
    std::string& key = layoutKey_;
    key.assign(text);
    key += '\0';
    // Whatever changes the layout must be in the key, or a stale block is returned. With four-byte
    // floats the text "OK" makes 2 + 1 + 32 + 1 = 36 bytes. Alignment is left out because DrawText
    // applies it on each call.
    const float numbers[] = {style.size,    style.color.r,     style.color.g,     style.color.b,
                             style.color.a, style.lineSpacing, style.markupScale, maxWidth};
    AppendBytes(key, numbers, sizeof numbers);
    key += static_cast<char>((style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.wrap ? 4 : 0) |
                             (style.richText ? 8 : 0));
    if (TextBlock* found = layouts_.Find(key))
        return *found;
    // A block holds no texture of its own, so eviction has nothing to release.
    return layouts_.Insert(
        key, layout_.LayOut(text, style, maxWidth), MAX_LAYOUTS, [](TextBlock&) {}, [] { return false; });
}

// The font pointer's bytes come first and have a fixed length, so the text after them needs no
// separator.
SDL_Texture* SdlPainter::SpanTexture(const TextSpan& span) {
    std::string& key = spanKey_;
    key.assign(reinterpret_cast<const char*>(&span.font), sizeof span.font);
    key += span.text;
    if (SDL_Texture** found = textTextures_.Find(key))
        return *found;
    SDL_Texture* tex = nullptr;
    const auto release = [this](SDL_Texture*& t) { Release(t); };
    // Rendered white and tinted at draw time, so one texture serves every colour of the words.
    if (SDL_Surface* s =
            TTF_RenderUTF8_Blended(span.font, span.text.c_str(), SDL_Color{255, 255, 255, 255})) {
        tex = Track(SDL_CreateTextureFromSurface(renderer_, s));
        SDL_FreeSurface(s);
        if (tex)
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    // The new texture is already in textureBytes_, so full() drops older text until the total fits
    // or this cache is empty; sprites are left alone. A failed render is stored as null and not
    // retried while it stays cached.
    return textTextures_.Insert(key, tex, MAX_TEXT_TEXTURES, release,
                                [this] { return textureBytes_ > MAX_TEXTURE_BYTES; });
}

void SdlPainter::DrawText(const std::string& text, const RectPx& box, const TextStyle& style) {
    if (text.empty() || !fonts_.Ok())
        return;
    const TextBlock& block = Layout(text, style, box.w);
    float y = box.y;
    // A block 20 high in a box of 50 starts 15 down. One taller than the box gives a negative
    // offset and sticks out equally above and below.
    if (style.valign == VAlign::Middle)
        y += (box.h - block.size.y) / 2;
    if (style.valign == VAlign::Bottom)
        y += box.h - block.size.y;
    // Spans of one line share a baseline: with a line ascent of 20, a span whose ascent is 12 is
    // drawn 8 pixels lower than the line's top.
    for (const TextLine& line : block.lines) {
        float x = box.x;
        if (style.halign == HAlign::Center)
            x += (box.w - line.width) / 2;
        if (style.halign == HAlign::Right)
            x += box.w - line.width;
        for (const TextSpan& span : line.spans) {
            if (!span.font || span.color.a <= 0)
                continue;
            // The tested area is one line height wider than the span, so glyphs reaching a little
            // past its measured width are not dropped at a clip edge.
            const RectPx area{x + span.x, y, span.width + line.height, line.height};
            if (ClippedOut(area))
                continue;
            SDL_Texture* tex = SpanTexture(span);
            if (!tex)
                continue;
            // The texture's own size is used for the output, so the glyphs are copied without
            // scaling.
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            const SDL_Color c = ToSdl(span.color);
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            // Whole pixels keep glyph edges sharp.
            const SDL_Rect dst{static_cast<int>(std::lround(x + span.x)),
                               static_cast<int>(std::lround(y + line.ascent - span.ascent)), tw, th};
            SDL_RenderCopy(renderer_, tex, nullptr, &dst);
        }
        y += line.height;
    }
}

// Goes through the same cache as DrawText, so measuring with the same style and wrap width also
// prepares the later draw.
Vec2 SdlPainter::MeasureText(const std::string& text, const TextStyle& style, float maxWidth) {
    if (text.empty() || !fonts_.Ok())
        return {};
    return Layout(text, style, maxWidth).size;
}

void SdlPainter::DrawLines(const std::vector<Vec2>& points, float width, Color color, bool loop) {
    if (points.size() < 2 || width <= 0 || color.a <= 0)
        return;
    const SDL_Color c = ToSdl(color);
    const float half = width / 2;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    // A repeated point gives a segment of length zero, which has no normal; it is skipped before
    // the division.
    const auto quad = [&](Vec2 a, Vec2 b) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::hypot(dx, dy);
        if (len <= 0)
            return;
        // The normal is scaled to half the width. From (0, 0) to (10, 0) at width 4 it is (0, 2),
        // giving corners (0, 2), (0, -2), (10, -2) and (10, 2).
        const float nx = -dy / len * half, ny = dx / len * half;
        const int base = static_cast<int>(verts.size());
        verts.push_back({{a.x + nx, a.y + ny}, c, {0, 0}});
        verts.push_back({{a.x - nx, a.y - ny}, c, {0, 0}});
        verts.push_back({{b.x - nx, b.y - ny}, c, {0, 0}});
        verts.push_back({{b.x + nx, b.y + ny}, c, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + i);
    };
    const auto joint = [&](Vec2 p) {
        // A round joint so thick polylines have no notches at their corners.
        constexpr int SEGMENTS = 12;
        const int centre = static_cast<int>(verts.size());
        verts.push_back({{p.x, p.y}, c, {0, 0}});
        for (int i = 0; i < SEGMENTS; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * i / SEGMENTS;
            verts.push_back({{p.x + half * std::cos(a), p.y + half * std::sin(a)}, c, {0, 0}});
        }
        for (int i = 0; i < SEGMENTS; ++i) {
            indices.push_back(centre);
            indices.push_back(centre + 1 + i);
            // The modulo closes the circle: the last triangle uses rim points 11 and 0.
            indices.push_back(centre + 1 + (i + 1) % SEGMENTS);
        }
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        quad(points[i], points[i + 1]);
    if (loop)
        quad(points.back(), points.front());
    // An open line gets joints at its inner points only, so its two ends stay flat. A loop turns a
    // corner at the first and last points as well.
    if (width > 2) {
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            joint(points[i]);
        if (loop) {
            joint(points.front());
            joint(points.back());
        }
    }
    // A thin line whose points all coincide has produced no quads and ends here.
    if (indices.empty())
        return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlPainter::DrawRibbon(const std::vector<Vec2>& points, const std::vector<float>& widths,
                            const std::vector<Color>& colors) {
    // The shortest list decides the length, so surplus entries in the others are ignored.
    const std::size_t n = std::min({points.size(), widths.size(), colors.size()});
    if (n < 2)
        return;
    // Two vertices per point, offset along the normal of the ribbon there (the mean of the normals
    // of the segments meeting at it), so neighbouring segments share their edge and colours blend.
    std::vector<SDL_Vertex> verts;
    verts.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour; the ends use
        // themselves for the missing one. For (0, 0), (10, 0), (10, 10) the middle direction is
        // (0.707, 0.707), so a width of 4 puts its vertices near (8.59, 1.41) and (11.41, -1.41).
        const Vec2 a = points[i == 0 ? 0 : i - 1];
        const Vec2 b = points[i + 1 < n ? i + 1 : n - 1];
        float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::hypot(dx, dy);
        if (len > 0) {
            dx /= len;
            dy /= len;
        } else {
            dx = 1;
            dy = 0;
        }
        const float half = std::max(0.0f, widths[i]) / 2;
        const SDL_Color c = ToSdl(colors[i]);
        const Vec2 p = points[i];
        verts.push_back({{p.x - dy * half, p.y + dx * half}, c, {0, 0}});
        verts.push_back({{p.x + dy * half, p.y - dx * half}, c, {0, 0}});
    }
    std::vector<int> indices;
    indices.reserve(6 * (n - 1));
    // Point i owns vertices 2i and 2i + 1, so segment 1 is made of triangles 2, 3, 5 and 2, 5, 4.
    for (int i = 0; i + 1 < static_cast<int>(n); ++i)
        for (int k : {0, 1, 3, 0, 3, 2})
            indices.push_back(2 * i + k);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Storing the intersection means a nested clip cannot reach outside its parent: 0 to 100 followed
// by 80 to 130 leaves 80 to 100. PopClip then only has to reinstate the entry below.
void SdlPainter::PushClip(const RectPx& rect) {
    clips_.push_back(clips_.empty() ? rect : Intersection(clips_.back(), rect));
    ApplyClip();
}

// A pop on an empty stack changes nothing and leaves clipping off.
void SdlPainter::PopClip() {
    if (!clips_.empty())
        clips_.pop_back();
    ApplyClip();
}

void SdlPainter::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectPx& r = clips_.back();
    // Edges are rounded outwards so partly covered pixels stay drawable: x = 10.4 with w = 5.2
    // ends at 15.6 and becomes 10 to 16.
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace engine
