/*
 * Formats the engine clock's local time into a label from an endless task that Start launches.
 */
#include "shell/Clock.h"

#include <cstdio>

#include "engine/Engine.h"

std::string ClockText(const std::tm& local) {
    char text[8];
    // The remainders keep each field to two digits, so the text fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
    return text;
}

void Clock::Start() {
    StartTask(Refresh());
}

engine::Task Clock::Refresh() {
    for (;;) {
        if (engine::Text* label = textDate.Get())
            label->text = ClockText(GetEngine()->GetClock().LocalNow());
        co_await engine::Seconds(REFRESH_SECONDS);
    }
}
