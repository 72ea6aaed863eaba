#pragma once
// Covers a screen with a full-screen image as it opens and fades the image away: each time the
// component is switched on, the image comes to the front and goes from opaque to transparent,
// then hides, with its alpha back at 1 for the next time.

#include <string>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class Image;
}

class SceneFader : public engine::Cloneable<SceneFader> {
public:
    enum class FadeDirection { In = 0, Out = 1 };  // In: transparent to opaque; Out: the reverse

    engine::Image* fadeOutUIImage = nullptr;
    bool isLastSibling = true;  // bring the image in front of its siblings before fading
    float fadeSpeed = 0.4f;     // seconds a fade lasts, whatever the frame rate

    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Task Fade(FadeDirection fadeDirection);
    // Fades, then loads the named scene in place of the loaded screens.
    engine::Task FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad);
    // One step: the image takes `alpha`, then alpha moves by this frame's share of fadeSpeed.
    void SetColorImage(float& alpha, FadeDirection fadeDirection);
};
