/*
 * Runs a fade as a task that sets the image's alpha once per frame and waits for the next.
 * SetColorImage both draws and advances, so the loops in Fade end through the alpha it changes by
 * reference.
 */
#include "shell/SceneFader.h"

#include "engine/Engine.h"
#include "engine/UI.h"

void SceneFader::OnEnable() {
    if (fadeOutUIImage == nullptr)
        return;
    if (isLastSibling)
        fadeOutUIImage->GetObject()->SetAsLastSibling();
    StartTask(Fade(FadeDirection::Out));
}

void SceneFader::RemapReferences(const engine::CloneMap& map) {
    fadeOutUIImage = map(fadeOutUIImage);
}

engine::Task SceneFader::Fade(FadeDirection fadeDirection) {
    if (fadeOutUIImage == nullptr)
        co_return;
    float alpha = 1.0f;
    if (fadeDirection == FadeDirection::Out) {
        // Alpha is tested before it is drawn, so a value that has stepped below 0 never reaches
        // the image.
        while (alpha >= 0.0f) {
            SetColorImage(alpha, fadeDirection);
            co_await engine::NextFrame();
        }
        fadeOutUIImage->SetEnabled(false);
    } else {
        alpha = 0.0f;
        fadeOutUIImage->SetEnabled(true);
        while (alpha <= 1.0f) {
            SetColorImage(alpha, fadeDirection);
            co_await engine::NextFrame();
        }
    }
    // Ready for the next time the component is switched on: opaque, but hidden.
    fadeOutUIImage->SetEnabled(true);
    fadeOutUIImage->GetObject()->SetActive(false);
    fadeOutUIImage->color.a = 1.0f;
}

engine::Task SceneFader::FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad) {
    co_await Fade(fadeDirection);
    GetEngine()->Scenes().LoadSceneAsync(sceneToLoad);
}

// With fadeSpeed 0.4 and a frame of 0.02 s the step is 0.05, about twenty frames for a whole fade.
void SceneFader::SetColorImage(float& alpha, FadeDirection fadeDirection) {
    fadeOutUIImage->color.a = alpha;
    const float step = GetEngine()->GetTime().deltaTime / fadeSpeed;
    alpha += fadeDirection == FadeDirection::Out ? -step : step;
}
