#pragma once
// A ticker item: each time it is shown it scrolls from its parent's right edge (local x = half the
// parent's width, the parent's pivot centred) to beyond the left edge at SPEED units a second,
// looping or once. A single item hides itself at the end and, once its right edge has cleared
// `nextObjectGap` to the left of the start, shows the item queued after it. Widths are the
// parent's own in canvas units, so the ticker fits whatever strip carries it.

#include "engine/Component.h"
#include "engine/Ref.h"

class AutoScrollPanel : public engine::Cloneable<AutoScrollPanel> {
public:
    static constexpr float SPEED = 80;  // canvas units per second, to the left

    bool isLoop = true;
    float nextObjectGap = 100;
    engine::Ref<engine::Object> nextObject;
    bool isWaiting = false;
    float target = 0;  // the x at which the item has left the screen

    // The single item that scrolls now, or null.
    static engine::Object* curChatMessageSlideObject() { return current_.Get(); }
    static void SetCurChatMessageSlideObject(engine::Object* item) {
        current_ = engine::Ref<engine::Object>(item);
    }

    void OnEnable() override;

private:
    engine::Task Scroll();
    float HalfWidth() const;

    engine::TaskHandle scroll_;
    static inline engine::Ref<engine::Object> current_;
};
