/*
 * Hands what a match records about the local user straight to the static user-data classes and
 * reads the player's name and picture back from the options. No state is kept here, and only the
 * avatar option is interpreted on the way.
 */
#include "cardgame/match/MatchUserData.h"

#include <charconv>

#include "userdata/DailyTasks.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"
#include "userdata/Options.h"

int UserDataMatchRecord::UpdatePairLevel(std::string_view kanji, std::string_view wordID) {
    return FireBaseManager::UpdatePairLevel(std::string(kanji), std::string(wordID));
}

void UserDataMatchRecord::UpdatePoint(int place) {
    FireBaseManager::UpdatePoint(place);
}

void UserDataMatchRecord::UpdateDailyStep(int step, const std::string& key) {
    DailyTasks::UpdateDailyStep(step, key);
}

void UserDataMatchRecord::SaveStatus() {
    GameStatus::SaveStatus();
}

void UserDataMatchRecord::AddBookmarks(const std::vector<std::string>& wordIDs) {
    FireBaseManager::AddBookmarks(wordIDs);
}

void UserDataMatchRecord::SetHideAutoConfirmation(const std::string& value) {
    FireBaseManager::UpdateOption(Options::HideAutomaticConfirmationKanjiBoard, value, true);
}

std::string UserDataMatchRecord::LocalName() {
    return FireBaseManager::GetOption(Options::UserName);
}

// The whole text has to be a number from 1 to 55: an empty option, "7a", "0" and "56" all give
// picture 1. NetworkLauncher::ClampAvatar instead moves a number that is out of range to the
// nearest end.
int UserDataMatchRecord::LocalAvatar() {
    const std::string text = FireBaseManager::GetOption(Options::Avatar);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 55)
        return 1;
    return value;
}
