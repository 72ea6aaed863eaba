#include "userdata/DailyTasks.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "localization/LanguageManager.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace {

constexpr std::string_view ALL_DONE = "11111";
constexpr std::string_view NONE_DONE = "00000";
constexpr int CLOSE_ONLY = 3;  // confirmation type with a single close button

// Splits at every '-': a text with more dashes than ours keeps only its first two parts as day and
// flags, and the rewrite of UpdateDailyStep drops the rest.
std::vector<std::string> SplitAtDash(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            return parts;
        start = dash + 1;
    }
}

}  // namespace

void DailyTasks::CheckDailySteps() {
    const std::string today = std::to_string(Helper::GetDateTimeStamp());
    const std::vector<std::string> parts = SplitAtDash(GameManager::DailyTasksStep);
    if (parts.size() >= 2 && parts[0] == today) {
        // A finished day is sent again at every opening: the first send may have been lost, and the
        // server credits a day only once.
        if (parts[1] == ALL_DONE)
            FireBaseManager::UpdateDailyTasks();
        return;
    }
    // Held in memory only; the next status save writes it.
    GameManager::DailyTasksStep = today + "-" + std::string(NONE_DONE);
}

void DailyTasks::UpdateDailyStep(int position, const std::string& key) {
    const std::vector<std::string> parts = SplitAtDash(GameManager::DailyTasksStep);
    if (parts.size() < 2 || position < 0)
        return;
    std::string flags = parts[1];
    const auto index = static_cast<std::size_t>(position);
    if (flags.size() < index + 1 || flags[index] == '1')
        return;
    flags[index] = '1';
    GameManager::DailyTasksStep = parts[0] + "-" + flags;
    GameStatus::SaveStatus();
    if (flags == ALL_DONE) {
        FireBaseManager::UpdateDailyTasks();
        GameManager::ShowConfirmation(
            LanguageManager::GetText("worldmap.dailytasks.notification.completeall"), CLOSE_ONLY);
        return;
    }
    GameManager::ShowConfirmation(LanguageManager::GetText("worldmap.dailytasks.notification.complete") +
                                      "\n<color=" + ColorManager::Hex_Primary + ">" +
                                      LanguageManager::GetText("worldmap.dailytasks." + key) + "</color>",
                                  CLOSE_ONLY);
}
