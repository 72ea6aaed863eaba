/*
 * Sets the group's alpha to 0 on each showing and to 1 after the wait; without a CanvasGroup
 * nothing changes.
 */
#include "shell/anim/DelayShowObject.h"

namespace anim {

void DelayShowObject::Awake() {
    group_ = GetObject()->GetComponent<engine::CanvasGroup>();
}

void DelayShowObject::OnEnable() {
    StartTask(Run());
}

engine::Task DelayShowObject::Run() {
    if (group_)
        group_->alpha = 0;
    co_await engine::Seconds(duration);
    if (group_)
        group_->alpha = 1;
}

}  // namespace anim
