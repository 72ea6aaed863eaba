#pragma once
// A label with the local time, "HH:mm", set when the label is first shown and then every minute
// (not aligned to the minute, so it can lag by up to that). Hiding the label ends the refresh for
// good.

#include <ctime>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class Clock : public engine::Cloneable<Clock> {
public:
    static constexpr double REFRESH_SECONDS = 60;

    engine::Ref<engine::Text> textDate;

    void Start() override;

private:
    engine::Task Refresh();
};

// "HH:mm" of a broken-down local time.
std::string ClockText(const std::tm& local);
