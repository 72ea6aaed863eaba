#pragma once
// The header bar of the main screens: who the user is (avatar, name), the rank title with its
// badge, gold, mastered over unlocked kanji, and unlocked kanji over slots. Gold, slots and rank
// follow the values every frame, so what the cloud listeners deliver shows without an event.

#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TopPanelController : public engine::Component {
public:
    engine::Image* imageAvatar = nullptr;
    engine::Text* textUserName = nullptr;
    engine::Text* textRank = nullptr;
    engine::Image* imageRankBadge = nullptr;
    engine::Text* textGold1 = nullptr;
    engine::Text* textGold2 = nullptr;
    engine::Text* textStatus1 = nullptr;  // mastered " / " unlocked
    engine::Text* textStatus2 = nullptr;  // unlocked " / " slots
    engine::Object* panelTutorialCover = nullptr;

    void CalculateRank();
    void ReloadUserInfo();
    void NavigateToUserInfo();

    void Start() override;
    void Update(float dt) override;
    std::string_view Kind() const override { return "TopPanelController"; }

    // Mastered kanji (level = maxLevel > 0) " / " unlocked kanji with words.
    static std::string MasteredOverUnlocked();

private:
    std::string prevRank;
};
