#pragma once
// The Painter on an SDL_Renderer: the window's renderer or a software renderer over an off-screen
// surface, with the same pixels either way. Text spans, sprites and layouts are cached (LRU bound),
// so a frame of unchanged labels does no font work.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Painter.h"
#include "engine/sdl/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlPainter : public Painter {
public:
    // The renderer must outlive the painter; the painter owns the textures it creates on it.
    SdlPainter(SDL_Renderer* renderer, Fonts& fonts);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void SetTargetSize(Vec2 size) { size_ = size; }
    // Clears the whole target and forgets any clip left over from an unbalanced frame; frees the
    // textures of sprites destroyed since the last frame.
    void Clear(Color color);

    Vec2 TargetSize() const override { return size_; }
    void FillRect(const RectPx& rect, Color color) override;
    void DrawSprite(const Sprite& sprite, const RectPx& rect, const ImageStyle& style) override;
    void DrawText(const std::string& text, const RectPx& box, const TextStyle& style) override;
    Vec2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) override;
    void DrawLines(const std::vector<Vec2>& points, float width, Color color, bool loop) override;
    void DrawRibbon(const std::vector<Vec2>& points, const std::vector<float>& widths,
                    const std::vector<Color>& colors) override;
    void PushClip(const RectPx& rect) override;
    void PopClip() override;

    struct CacheCounts {
        std::size_t textTextures, spriteTextures, layouts, textureBytes;
    };
    CacheCounts Counts() const;

    static constexpr std::size_t MAX_TEXT_TEXTURES = 4096;
    static constexpr std::size_t MAX_SPRITE_TEXTURES = 1024;
    static constexpr std::size_t MAX_LAYOUTS = 4096;
    // Pixel memory the cached textures may hold (a freed sprite's texture stays until evicted).
    static constexpr std::size_t MAX_TEXTURE_BYTES = 256u << 20;

private:
    // A small LRU map from key to value; the evict callback frees what a value holds.
    template <typename Key, typename Value>
    struct Lru {
        std::list<std::pair<Key, Value>> order;  // most recent first
        std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator> index;
        Value* Find(const Key& key);
        // Evicts least recent entries while the count is at the bound or full() says so.
        template <typename Evict, typename Full>
        Value& Insert(const Key& key, Value value, std::size_t bound, Evict evict, Full full);
        bool EvictOldest(std::size_t keep, std::function<void(Value&)> evict);
    };

    const TextBlock& Layout(const std::string& text, const TextStyle& style, float maxWidth);
    SDL_Texture* SpanTexture(const TextSpan& span);
    SDL_Texture* Track(SDL_Texture* texture);
    void Release(SDL_Texture* texture);
    SDL_Texture* SpriteTexture(const Sprite& sprite);
    void DrawSliced(const Sprite& sprite, const RectPx& rect, const ImageStyle& style);
    void ApplyClip();
    bool ClippedOut(const RectPx& rect) const;

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    TextLayout layout_;
    Vec2 size_;
    std::vector<RectPx> clips_;

    std::size_t textureBytes_ = 0;
    Lru<std::string, SDL_Texture*> textTextures_;
    Lru<std::uint64_t, SDL_Texture*> spriteTextures_;
    std::unordered_map<std::uint64_t, std::weak_ptr<const void>> spriteAlive_;
    Lru<std::string, TextBlock> layouts_;
    // Reused for every lookup (the caches copy a key only when they insert it).
    std::string layoutKey_, spanKey_;
};

}  // namespace engine
