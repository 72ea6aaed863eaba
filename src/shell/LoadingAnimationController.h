#pragma once
// The app-wide loading overlay: a full-screen input blocker with four images that move apart and
// back together while slow work runs (StartAnimation ... EndAnimation), or a plain blocker without
// images. One overlay is registered at a time; a copy with the same tag as the live one removes
// itself.

#include <string_view>

#include "engine/Component.h"
#include "engine/Geometry.h"

class LoadingAnimationController : public engine::Component {
public:
    engine::Object* wrapperPanelAnimation = nullptr;  // blocker with the four images
    engine::Object* wrapperPanelStatic = nullptr;     // blocker without images
    engine::Object* objectTop = nullptr;
    engine::Object* objectRight = nullptr;
    engine::Object* objectBottom = nullptr;
    engine::Object* objectLeft = nullptr;
    // Each image's local position when the overlay was created.
    engine::Vec3 objectTop_Anchor;
    engine::Vec3 objectRight_Anchor;
    engine::Vec3 objectBottom_Anchor;
    engine::Vec3 objectLeft_Anchor;

    float BOUNCE_DISTANCE = 40;  // canvas units from the anchors
    float bounceSpeed = 60;      // canvas units per second
    // Movement per frame of the top and right images and of the bottom and left ones; the size is
    // set at each turn from that frame's duration.
    float stepTopRight = 1;
    float stepBottomLeft = -1;
    bool isStartAnimation = false;

    // The registered overlay; when none is, the first overlay of the loaded screens, which is
    // then kept across screen switches. None when no screen holds one.
    static LoadingAnimationController* Instance();

    // true: the animated overlay; false: the plain blocker, without motion.
    void StartAnimation(bool hasAnimation);
    // Hides both panels and stops the motion; the images stay where they are.
    void EndAnimation();

    void Awake() override;
    std::string_view Kind() const override { return "LoadingAnimationController"; }

    // Forgets the registered overlay (tests).
    static void ResetInstance();

private:
    engine::Task StartAnimation_Thread();
    engine::TaskHandle bounce_;
};
