#pragma once
// What the fade, blink and burst behaviours animate on their own object: a text label, an image
// and a group fader, each optional. The engine draws textures through Image, so an image drawn
// from a texture is the same target as any other image.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace anim {

struct AnimTargets {
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    engine::CanvasGroup* group = nullptr;

    static AnimTargets On(const engine::Object& object) {
        return {object.GetComponent<engine::Text>(), object.GetComponent<engine::Image>(),
                object.GetComponent<engine::CanvasGroup>()};
    }
    // The alpha of the last present of text and image; `fallback` when neither is.
    float GraphicAlpha(float fallback) const {
        if (image)
            return image->color.a;
        if (text)
            return text->color.a;
        return fallback;
    }
    bool HasGraphic() const { return text || image; }
    // Alpha of the colour only: red, green and blue stay as they are.
    void SetGraphicAlpha(float a) const {
        if (text)
            text->color.a = a;
        if (image)
            image->color.a = a;
    }
    void SetAll(float a) const {
        SetGraphicAlpha(a);
        if (group)
            group->alpha = a;
    }
};

// Seconds of the frame being stepped.
inline float FrameTime(const engine::Component& c) {
    return c.GetEngine() ? c.GetEngine()->GetTime().deltaTime : 0.0f;
}

}  // namespace anim
