#pragma once
// Frame time as the frame loop sees it: scaled and unscaled deltas, accumulated times (kept in
// double so that thirty steps of 1/30 s add up to one second) and the frame counter.

#include <cstdint>

namespace engine {

enum class FramePhase { Idle, Input, Update, Tasks, LateUpdate, Draw, EndOfFrame };

struct Time {
    float deltaTime = 0;           // seconds of this frame, scaled by timeScale
    float unscaledDeltaTime = 0;   // seconds of this frame
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real seconds since start (as stepped)
    std::uint64_t frameCount = 0;  // frames begun so far; the current frame's number while stepping
    float timeScale = 1;
    FramePhase phase = FramePhase::Idle;
};

}  // namespace engine
