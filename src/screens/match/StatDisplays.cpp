/*
 * Writes one seat's level, odds, experience, gold and buffers from its PlayerInfo into the text
 * labels of its panel. Refresh compares the current values with seen_ and calls the matching
 * Update method for those that differ. Each Update method stores the value in seen_ itself, so a
 * direct call also spares the next Refresh the same work.
 */
#include "screens/match/StatDisplays.h"

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/MatchEffects.h"

namespace {

using KB = KanjiBoardGameManager;

// Builds one coloured percentage per rarity, 1 to 5, from the row's entries 0 to 4. A row outside
// 0 to MAX_LEVEL is clamped to the nearest valid one.
std::string Odds(int row) {
    std::string text;
    const auto& odds = KB::ROLL_RATIO[static_cast<std::size_t>(std::clamp(row, 0, KB::MAX_LEVEL))];
    for (int rarity = 1; rarity <= 5; ++rarity)
        text += "<color=" + ColorManager::Hex_KanjiCardRarityColors[static_cast<std::size_t>(rarity - 1)] +
                ">" + std::to_string(odds[static_cast<std::size_t>(rarity - 1)]) + "%</color>  ";
    return text;
}

}  // namespace

StatDisplays::StatDisplays(MatchEffects& effects, int seat) : effects_(effects), seat_(seat) {}

// Gives null when the panel, the object or its Text is absent; the callers then skip that label.
engine::Text* StatDisplays::Label(const char* path) const {
    engine::Object* panel = effects_.Host().SeatPanel(seat_);
    engine::Object* object = panel ? panel->Find(path) : nullptr;
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

std::string StatDisplays::RatioText(int level) {
    std::string text = Odds(level);
    if (level < KB::MAX_LEVEL)
        text += "<color=" + ColorManager::Hex_White + "><size=20>" +
                LanguageManager::GetText("kanjiboard.nextlevel") + ": </size></color>" + Odds(level + 1);
    return text;
}

// Like the other Update methods it indexes AllPlayerInfo unchecked, so the seat must already have
// its entry; only Refresh tests for that.
void StatDisplays::UpdateRatio() {
    const PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(seat_)];
    seen_.level = p.Level();
    if (engine::Text* level = Label("panelLevel/LevelDisc/textLevel"))
        level->text = std::to_string(p.Level());
    if (engine::Text* ratio = Label("panelLevel/textRatio"))
        ratio->text = RatioText(p.Level());
}

void StatDisplays::UpdateExp() {
    const PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(seat_)];
    seen_.exp = p.Exp();
    // The experience needed depends on the level, so this text is out of date after a level change
    // as well.
    const int need = KB::LEVEL_EXP[static_cast<std::size_t>(std::clamp(p.Level(), 0, KB::MAX_LEVEL))];
    if (engine::Text* exp = Label("panelLevel/textExp"))
        exp->text = std::to_string(p.Exp()) + "/" + std::to_string(need);
}

void StatDisplays::UpdateGold() {
    const PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(seat_)];
    seen_.gold = p.Gold();
    if (engine::Text* gold = Label("panelLevel/textGold"))
        gold->text = "$" + std::to_string(p.Gold());
}

void StatDisplays::UpdateBuffer() {
    const PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(seat_)];
    seen_.buffers = p.Buffers;
    for (int i = 0; i < 3; ++i) {
        const std::string path = "panelLevel/panelMyBuffers/Buffer" + std::to_string(i) + "/Text";
        if (engine::Text* label = Label(path.c_str()))
            label->text = std::to_string(p.Buffers[static_cast<std::size_t>(i)]);
    }
}

// seen_ starts with -1 everywhere, which makes the first call draw the real values. Until the seat
// has an entry in AllPlayerInfo nothing happens.
void StatDisplays::Refresh() {
    if (seat_ >= static_cast<int>(KB::AllPlayerInfo.size()))
        return;
    const PlayerInfo& p = *KB::AllPlayerInfo[static_cast<std::size_t>(seat_)];
    if (p.Level() != seen_.level) {
        UpdateRatio();
        // Also stores the new experience, so the next test does not draw it a second time.
        UpdateExp();
    }
    if (p.Exp() != seen_.exp)
        UpdateExp();
    if (p.Gold() != seen_.gold)
        UpdateGold();
    if (p.Buffers != seen_.buffers)
        UpdateBuffer();
}
