/*
 * Wraps a decoded surface in a shared sprite that owns it, converting the pixels to ARGB8888 first
 * when they have another format.
 */
#include "engine/sdl/SdlSprite.h"

#include <SDL.h>

#include <atomic>

namespace engine {
namespace {
// Counting starts at 1, so 0 is not handed out to the first sprites.
std::atomic<std::uint64_t> nextSerial{1};
}

std::shared_ptr<SdlSprite> SdlSprite::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface)
        return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // Freed even when the conversion failed: the caller's pointer is dead either way.
        SDL_FreeSurface(surface);
        if (!converted)
            return nullptr;
        surface = converted;
    }
    return std::shared_ptr<SdlSprite>(new SdlSprite(surface, std::move(name)));
}

SdlSprite::SdlSprite(SDL_Surface* surface, std::string name)
    : surface_(surface),
      name_(std::move(name)),
      width_(surface->w),
      height_(surface->h),
      serial_(nextSerial.fetch_add(1)) {}

SdlSprite::~SdlSprite() {
    SDL_FreeSurface(surface_);
}

}  // namespace engine
