/*
 * One endless task, started once, sets the label's text and waits between changes; without a Text
 * it only waits.
 */
#include "shell/anim/ThreeDotsLoading.h"

namespace anim {

void ThreeDotsLoading::Start() {
    StartTask(Run());
}

engine::Task ThreeDotsLoading::Run() {
    engine::Text* text = GetObject()->GetComponent<engine::Text>();
    static constexpr const char* DOTS[] = {".", "..", "..."};
    for (;;) {
        for (const char* dots : DOTS) {
            if (text)
                text->text = dots;
            co_await engine::Seconds(speed);
        }
    }
}

}  // namespace anim
