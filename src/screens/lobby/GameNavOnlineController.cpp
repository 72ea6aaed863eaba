/*
 * Decides from the user's unlocked kanji which computer-match buttons show, and starts matches.
 * Both bot buttons go through OfferTutorial and end in StartBotMatch; an online level takes its
 * mode from the level table and goes on through OnlinePlay. The chosen mode travels in a static
 * field of KanjiBoardGameManager, so it is written before the screen switch or the connection
 * begins.
 */
#include "screens/lobby/GameNavOnlineController.h"

#include "cardgame/online/NetworkLauncher.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/OnlinePlay.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/ConfirmationController.h"
#include "shell/FormatText.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace {

using KB = KanjiBoardGameManager;

// Distinct kanji with a kun reading the boost rounds of one match ask.
constexpr int BOOST_KANJI_NEEDED = static_cast<int>(KB::BOOST_ROUND.size()) * KB::MAX_BOOST_AMOUNT;

void SetShown(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

}  // namespace

void GameNavOnlineController::Start() {
    GameManager::GameLoadScreen = ScreenName::GameNavOnline;
    if (GameManager::IsPlayAgainMulti) {
        NetworkLauncher::IsOnGame = false;
        if (OnlinePlay* online = GameManager::Online)
            online->LeaveRoomToPlayAgain();
    }
    // Also on the way back for another online match: the buttons must never offer a computer
    // match that cannot draw its boost questions.
    const bool pass = CheckBoostQuestion();
    // One result drives all three, so either the two mode buttons show or the disabled one does.
    SetShown(buttonBotModeNormal, pass);
    SetShown(buttonBotModeHard, pass);
    SetShown(buttonBotModeDisable, !pass);
    if (OnlinePlay* online = GameManager::Online)
        online->Init();
    if (!GameManager::IsFinishTutorial && GameManager::TutorialStep == 8) {
        // Set as the hint opens, not when it is used, so a return to this screen does not show it
        // again while the flag stands.
        GameManager::IsFinishTutorial = true;
        SetShown(panelTutorial, true);
    }
}

int GameNavOnlineController::CountBoostKanji() {
    int count = 0;
    for (const auto& entry : DataBaseManager::UserData_KanjiList) {
        const auto* kanji = DataBaseManager::KanjiDict.Find(entry.first);
        // Entries unknown to the dictionary, null ones and kanji without a kun reading are left
        // out of the count.
        if (kanji && *kanji && !(*kanji)->GetKunYomi().empty())
            ++count;
    }
    return count;
}

bool GameNavOnlineController::CheckBoostQuestion() {
    const int count = CountBoostKanji();
    if (count >= BOOST_KANJI_NEEDED)
        return true;
    // Start calls this while the button may still be hidden, so the label search must include
    // hidden objects.
    if (buttonBotModeDisable)
        if (auto* label = buttonBotModeDisable->GetComponentInChildren<engine::Text>(true))
            label->text = shelltext::Format(LanguageManager::GetText("game.kanjicardgamebot.disable"),
                                            {std::to_string(count)});
    return false;
}

void GameNavOnlineController::NavigateToKBGBotNormal() {
    OfferTutorial(BotMode::Normal);
}

void GameNavOnlineController::NavigateToKBGBotHard() {
    OfferTutorial(BotMode::Hard);
}

void GameNavOnlineController::CheckSkipTutorialNormal(int result) {
    StartBotMatch(BotMode::Normal, result);
}

void GameNavOnlineController::CheckSkipTutorialHard(int result) {
    StartBotMatch(BotMode::Hard, result);
}

void GameNavOnlineController::OfferTutorial(BotMode mode) {
    if (asking_)
        return;
    if (!GameManager::IsOpenKBGFirstTime) {
        // With no question to ask, 0 takes the same path as a "no" answer.
        StartBotMatch(mode, 0);
        return;
    }
    // Only the answer to this request starts a match: answers meant for other askers never
    // reach it.
    asking_ = ConfirmationController::Ask(this, LanguageManager::GetText("tutorial.confirmation.skipkbg"), 1,
                                          0, [this, mode](int result) {
                                              asking_ = false;
                                              StartBotMatch(mode, result);
                                          });
}

void GameNavOnlineController::StartBotMatch(BotMode mode, int result) {
    // A 0 switches off all three tutorial flags and saves that; another answer, such as 1 for yes,
    // leaves them as they are.
    if (result == 0) {
        GameManager::IsOpenKBGFirstTime = false;
        GameManager::IsOpenKBGSecondTime = false;
        GameManager::IsOpenKBGThirdTime = false;
        GameStatus::SaveStatus();
    }
    KB::GameMode = mode == BotMode::Normal ? GameBoardMode::VSBotsNormal : GameBoardMode::VSBotsFocus;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiBoardGame, false));
}

void GameNavOnlineController::NavigateToKBGMulti(int level) {
    // Checked before the table is indexed: -1 or 6 returns with the game mode unchanged, 0 to 5 go
    // on.
    if (level < 0 || level >= LEVELS)
        return;
    KB::GameMode = KB::MultiPlayerMode[static_cast<std::size_t>(level)];
    if (OnlinePlay* online = GameManager::Online)
        online->Connect();
    else
        FireBaseManager::Toast("share.notimplement");
}

void GameNavOnlineController::StartTutorialFromHint() {
    SetShown(panelTutorial, false);
    // When the gate has hidden the normal button, the hint only closes, so it cannot start a match
    // the boost check refused.
    if (buttonBotModeNormal && buttonBotModeNormal->ActiveSelf())
        NavigateToKBGBotNormal();
}
