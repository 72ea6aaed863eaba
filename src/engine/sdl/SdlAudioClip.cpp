/*
 * Frees the mixer chunk that a clip owns, if any.
 */
#include "engine/sdl/SdlAudioClip.h"

#include <SDL_mixer.h>

namespace engine {

SdlAudioClip::~SdlAudioClip() {
    if (chunk_)
        Mix_FreeChunk(chunk_);
}

}  // namespace engine
