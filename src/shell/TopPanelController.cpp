/*
 * Fills the header's widgets from the game, kanji and user data. Start does the full set-up once,
 * and Update then polls the values that can change while the bar is shown. Nearly every widget
 * pointer is checked before use, so a bar built without some of them still works.
 */
#include "shell/TopPanelController.h"

#include <cstdio>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/RankTitle.h"
#include "shell/anim/SlideInObject.h"
#include "userdata/FireBaseManager.h"

std::string TopPanelController::MasteredOverUnlocked() {
    int mastered = 0;
    int unlocked = 0;
    for (const KanjiRef& kanji : DataBaseManager::KanjiList) {
        // A kanji with maximum level 0 would pass the level test below as 0 == 0 and count as
        // mastered. With levels 3 of 3, 1 of 3 and 0 of 0, all unlocked, the result is "1 / 2".
        if (kanji->MaxLevel() <= 0)
            continue;
        mastered += kanji->Level() == kanji->MaxLevel();
        unlocked += kanji->GetUnlock() == 1;
    }
    return std::to_string(mastered) + " / " + std::to_string(unlocked);
}

void TopPanelController::Start() {
    if (panelTutorialCover) {
        panelTutorialCover->SetActive(!GameManager::IsFinishTutorial);
        if (!GameManager::IsFinishTutorial)
            Listen(GameManager::OnSkipTutorial(), [this] { panelTutorialCover->SetActive(false); });
    }
    // Remembered before the first CalculateRank, so the Update call at the end of Start does not
    // work the rank out a second time.
    prevRank = GameManager::UserRank;
    CalculateRank();
    if (textStatus1)
        textStatus1->text = MasteredOverUnlocked();
    // Update does not touch the name and avatar, so ReloadUserInfo has to be called again after
    // they change.
    ReloadUserInfo();
    if (GameManager::IsExittingGame_Top) {
        if (auto* slide = GetObject()->GetComponent<anim::SlideInObject>())
            slide->TriggerManual();
        // Cleared once read, so the slide plays for one return from a game and not at the next
        // Start.
        GameManager::IsExittingGame_Top = false;
    }
    Update(0);
}

void TopPanelController::Update(float) {
    const std::string gold = std::to_string(GameManager::goldValue);
    if (textGold1)
        textGold1->text = gold;
    if (textGold2)
        textGold2->text = gold;
    if (textStatus2)
        textStatus2->text = std::to_string(DataBaseManager::UserData_KanjiList.size()) + " / " +
                            std::to_string(GameManager::AllSlots);
    // Compared first because CalculateRank looks up texts and loads a sprite, too much to repeat
    // every frame.
    if (GameManager::UserRank != prevRank) {
        prevRank = GameManager::UserRank;
        CalculateRank();
    }
}

void TopPanelController::CalculateRank() {
    const RankShown shown =
        ShowRank(GameManager::UserRank, LanguageManager::GetText("statistics.detail.level"),
                 LanguageManager::GetText("statistics.detail.level.newbie"));
    if (textRank)
        textRank->text = shown.title;
    if (!imageRankBadge)
        return;
    imageRankBadge->sprite =
        shown.badge.empty() ? nullptr : engine::Resources::Default().LoadSprite(shown.badge);
    // A rank without a badge hides the object, since an image with no sprite would show as a plain
    // box.
    imageRankBadge->GetObject()->SetActive(!shown.badge.empty());
}

void TopPanelController::ReloadUserInfo() {
    if (imageAvatar) {
        // Must start at 0, because sscanf leaves it untouched when the option holds no number;
        // then no picture is loaded. An option of "7" loads "Avatar/Avatar-07".
        int avatar = 0;
        const std::string option = FireBaseManager::GetOption(Options::Avatar);
        std::sscanf(option.c_str(), "%d", &avatar);
        char name[32];
        std::snprintf(name, sizeof name, "Avatar/Avatar-%02d", avatar);
        imageAvatar->sprite = avatar > 0 ? engine::Resources::Default().LoadSprite(name) : nullptr;
    }
    if (textUserName) {
        // The name as typed: markup in it is shown, never applied.
        textUserName->richText = false;
        textUserName->text = FireBaseManager::GetOption(Options::UserName);
    }
}

void TopPanelController::NavigateToUserInfo() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::UserInfo, true));
}
