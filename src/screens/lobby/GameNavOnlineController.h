#pragma once
// The card-game mode screen: a match against computer players (normal or focus mode), guarded by
// the boost-question gate and preceded by the tutorial offer before a first match, or matchmaking
// at one of six online levels. Quitting a match returns here. Layout comes from
// GameNavOnlineScene.

#include <cstdint>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Object;
}  // namespace engine

class GameNavOnlineController : public engine::Component {
public:
    // Online levels: 0 all kanji, 1..5 the grades N1..N5 (KanjiBoardGameManager::MultiPlayerMode).
    static constexpr int LEVELS = 6;

    engine::Object* buttonBotModeDisable = nullptr;  // its first label, hidden ones included, says why
    engine::Object* buttonBotModeNormal = nullptr;
    engine::Object* buttonBotModeHard = nullptr;
    engine::Object* panelTutorial = nullptr;

    // The unlocked kanji that have a kun reading, which the boost rounds ask.
    static int CountBoostKanji();
    // True when there are enough of them for a match's boost rounds; otherwise the disabled
    // button's label shows the count.
    bool CheckBoostQuestion();

    void NavigateToKBGBotNormal();
    void NavigateToKBGBotHard();
    // The answer to the tutorial offer (1 yes, 0 no), or 0 when there was nothing to ask.
    void CheckSkipTutorialNormal(int result);
    void CheckSkipTutorialHard(int result);
    void NavigateToKBGMulti(int level);

    // Hides the tutorial hint and starts the first match from it.
    void StartTutorialFromHint();

    void Start() override;
    std::string_view Kind() const override { return "GameNavOnlineController"; }

private:
    enum class BotMode { Normal, Hard };
    void OfferTutorial(BotMode mode);
    void StartBotMatch(BotMode mode, int result);
    // True while the tutorial offer waits for its answer: a second press must not replace the
    // question (a replaced question is answered "no", which would clear the tutorial).
    bool asking_ = false;
};
