/*
 * Moves a ticker item leftwards a little each frame, then loops or hides it. OnEnable restarts the
 * scroll task at each showing; a single item also records itself in the shared current_ and wakes
 * its queued successor on the way.
 */
#include "shell/AutoScrollPanel.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

void AutoScrollPanel::OnEnable() {
    if (!isLoop) {
        isWaiting = false;
        current_ = engine::Ref<engine::Object>(GetObject());
    }
    StopTask(scroll_);
    scroll_ = StartTask(Scroll());
}

float AutoScrollPanel::HalfWidth() const {
    const engine::Object* parent = GetObject()->Parent();
    const float width = parent ? parent->Size().x : (GetEngine() ? GetEngine()->CanvasSize().x : 0);
    return std::floor(width / 2);
}

engine::Task AutoScrollPanel::Scroll() {
    // The item's text is measured in the layout pass of this frame.
    co_await engine::EndOfFrame();
    engine::Object* self = GetObject();
    const float width = self->Size().x;
    const float start = HalfWidth();
    // With a parent 400 wide and an item 120 wide, start is 200 and target is -330, which leaves
    // the item's right edge at -210, ten units past the left edge.
    target = -10 - width - start;
    self->SetLocalPosition({start, 0, 0});
    for (;;) {
        co_await engine::NextFrame();
        const float x = self->LocalPosition().x;
        if (x <= target)
            co_return;
        float next = x - SPEED * GetEngine()->GetTime().deltaTime;
        if (next <= target) {
            if (!isLoop) {
                // A successor shown meanwhile has already taken current_, and its entry must
                // survive.
                if (current_.Get() == self)
                    current_ = {};
                self->SetActive(false);
                co_return;
            }
            next = start;
        } else if (!isLoop) {
            engine::Object* queued = nextObject.Get();
            if (queued && !queued->ActiveSelf() && next + width <= start - nextObjectGap)
                queued->SetActive(true);
        }
        self->SetLocalPosition({next, 0, 0});
    }
}
