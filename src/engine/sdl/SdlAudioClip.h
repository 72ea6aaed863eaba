#pragma once
// A decoded sound: a Mix_Chunk when the mixer is open, else only its length (read from the file),
// which is all the null backend needs.

#include <string>

#include "engine/Painter.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioClip : public AudioClip {
public:
    // Takes ownership of the chunk (may be null).
    SdlAudioClip(Mix_Chunk* chunk, double length, std::string name)
        : chunk_(chunk), length_(length), name_(std::move(name)) {}
    ~SdlAudioClip() override;
    SdlAudioClip(const SdlAudioClip&) = delete;
    SdlAudioClip& operator=(const SdlAudioClip&) = delete;

    double Length() const override { return length_; }
    const std::string& Name() const override { return name_; }
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
    double length_;
    std::string name_;
};

}  // namespace engine
