#include "shell/LoadingAnimationController.h"

#include "engine/Engine.h"
#include "engine/Object.h"

namespace {

bool IsLive(const LoadingAnimationController* overlay) {
    return overlay != nullptr && overlay->GetObject() != nullptr && !overlay->GetObject()->IsDestroyed();
}

engine::Vec3 PositionOf(const engine::Object* object) {
    return object != nullptr ? object->LocalPosition() : engine::Vec3{};
}

void SetShown(engine::Object* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

}  // namespace

LoadingAnimationController* LoadingAnimationController::Instance() {
    if (LoadingAnimationController* registered = _instance.Get(); IsLive(registered))
        return registered;
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr)
        return nullptr;
    for (LoadingAnimationController* found :
         engine->Scenes().FindObjectsOfType<LoadingAnimationController>(engine::Visibility::IncludeHidden)) {
        if (!IsLive(found))
            continue;
        _instance = found;
        engine::DontDestroyOnLoad(found->GetObject());
        return found;
    }
    return nullptr;
}

void LoadingAnimationController::ResetInstance() {
    _instance = nullptr;
}

void LoadingAnimationController::Awake() {
    objectTop_Anchor = PositionOf(objectTop);
    objectRight_Anchor = PositionOf(objectRight);
    objectBottom_Anchor = PositionOf(objectBottom);
    objectLeft_Anchor = PositionOf(objectLeft);
    SetShown(wrapperPanelAnimation, false);
    SetShown(wrapperPanelStatic, false);

    LoadingAnimationController* registered = _instance.Get();
    // The overlay of the screen being replaced is already on its way out during a switch: it
    // does not count as live, or every new screen's overlay would remove itself.
    if (IsLive(registered) && registered != this && registered->GetObject()->Tag() == GetObject()->Tag()) {
        engine::Destroy(GetObject());
        return;
    }
    _instance = this;
}

void LoadingAnimationController::StartAnimation(bool hasAnimation) {
    // A second start must not add a second bounce on top of the first.
    StopTask(bounce_);
    bounce_ = {};
    if (!hasAnimation) {
        isStartAnimation = false;
        SetShown(wrapperPanelAnimation, false);
        SetShown(wrapperPanelStatic, true);
        return;
    }
    SetShown(wrapperPanelStatic, false);
    SetShown(wrapperPanelAnimation, true);
    isStartAnimation = true;
    if (objectTop && objectRight && objectBottom && objectLeft)
        bounce_ = StartTask(StartAnimation_Thread());
}

void LoadingAnimationController::EndAnimation() {
    StopTask(bounce_);
    bounce_ = {};
    SetShown(wrapperPanelAnimation, false);
    SetShown(wrapperPanelStatic, false);
    isStartAnimation = false;
}

engine::Task LoadingAnimationController::StartAnimation_Thread() {
    while (isStartAnimation) {
        const float d = objectTop->LocalPosition().y - objectTop_Anchor.y;
        const float step = bounceSpeed * GetEngine()->GetTime().deltaTime;
        // Only the top image's offset decides the turns; the step keeps its size until the next.
        if (d >= BOUNCE_DISTANCE) {
            stepTopRight = -step;
            stepBottomLeft = step;
        } else if (d <= 0) {
            stepTopRight = step;
            stepBottomLeft = -step;
        }
        const engine::Vec3 top = objectTop->LocalPosition();
        const engine::Vec3 right = objectRight->LocalPosition();
        const engine::Vec3 bottom = objectBottom->LocalPosition();
        const engine::Vec3 left = objectLeft->LocalPosition();
        objectTop->SetLocalPosition({objectTop_Anchor.x, top.y + stepTopRight, objectTop_Anchor.z});
        objectRight->SetLocalPosition({right.x + stepTopRight, objectRight_Anchor.y, objectRight_Anchor.z});
        objectBottom->SetLocalPosition(
            {objectBottom_Anchor.x, bottom.y + stepBottomLeft, objectBottom_Anchor.z});
        objectLeft->SetLocalPosition({left.x + stepBottomLeft, objectLeft_Anchor.y, objectLeft_Anchor.z});
        co_await engine::NextFrame();
    }
}
