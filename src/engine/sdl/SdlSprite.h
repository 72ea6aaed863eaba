#pragma once
// A decoded picture held as an SDL surface. Painters upload it to a texture of their own renderer
// on first draw and find that texture again by the sprite's serial number.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Painter.h"

struct SDL_Surface;

namespace engine {

class SdlSprite : public Sprite {
public:
    // Takes ownership of the surface (converted to 32-bit ARGB). Returns nullptr for a null surface.
    static std::shared_ptr<SdlSprite> FromSurface(SDL_Surface* surface, std::string name);
    ~SdlSprite() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    const std::string& Name() const override { return name_; }

    SDL_Surface* Surface() const { return surface_; }
    // Never reused within a process, unlike the address of a freed sprite.
    std::uint64_t Serial() const { return serial_; }
    // Expires when the sprite is destroyed, so painters can free its texture.
    std::weak_ptr<const void> AliveToken() const { return alive_; }

private:
    SdlSprite(SDL_Surface* surface, std::string name);

    SDL_Surface* surface_;
    std::string name_;
    int width_, height_;
    std::uint64_t serial_;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace engine
