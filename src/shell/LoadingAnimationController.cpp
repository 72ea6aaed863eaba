#include "shell/LoadingAnimationController.h"

#include "engine/AppSingleton.h"
#include "engine/Object.h"

namespace {

engine::AppSingleton<LoadingAnimationController>& Registry() {
    static engine::AppSingleton<LoadingAnimationController> registry;
    return registry;
}

engine::Vec3 PositionOf(const engine::Object* object) {
    return object != nullptr ? object->LocalPosition() : engine::Vec3{};
}

}  // namespace

LoadingAnimationController* LoadingAnimationController::Instance() {
    return Registry().Instance();
}

void LoadingAnimationController::ResetInstance() {
    Registry().Reset();
}

void LoadingAnimationController::Awake() {
    objectTop_Anchor = PositionOf(objectTop);
    objectRight_Anchor = PositionOf(objectRight);
    objectBottom_Anchor = PositionOf(objectBottom);
    objectLeft_Anchor = PositionOf(objectLeft);
    engine::SetShown(wrapperPanelAnimation, false);
    engine::SetShown(wrapperPanelStatic, false);

    // The overlay of the screen being replaced is already on its way out during a switch: it
    // does not count as live, or every new screen's overlay would remove itself. A claimed overlay
    // still goes with its screen; only Instance() keeps one across switches.
    Registry().Register(this, engine::KeepOnClaim::WithScreen);
}

void LoadingAnimationController::StartAnimation(bool hasAnimation) {
    // A second start must not add a second bounce on top of the first.
    StopTask(bounce_);
    bounce_ = {};
    if (!hasAnimation) {
        isStartAnimation = false;
        engine::SetShown(wrapperPanelAnimation, false);
        engine::SetShown(wrapperPanelStatic, true);
        return;
    }
    engine::SetShown(wrapperPanelStatic, false);
    engine::SetShown(wrapperPanelAnimation, true);
    isStartAnimation = true;
    if (objectTop && objectRight && objectBottom && objectLeft)
        bounce_ = StartTask(StartAnimation_Thread());
}

void LoadingAnimationController::EndAnimation() {
    StopTask(bounce_);
    bounce_ = {};
    engine::SetShown(wrapperPanelAnimation, false);
    engine::SetShown(wrapperPanelStatic, false);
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
