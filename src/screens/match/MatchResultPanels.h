#pragma once
// The end of a match on screen: the panel shown when the local seat is knocked out (closing it
// credits an online place once and shows the quit button), and the result panel with one row per
// seat from the winner down (name, board and bench in rarity colours, the rank points online) and
// the words learnt in the match; play again starts another match of the same kind.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "cardgame/match/MatchViews.h"
#include "content/DataBaseManager.h"
#include "engine/Component.h"

class KanjiBoardGameController;
class InGameTopPanelController;
namespace engine {
class Object;
class Text;
}  // namespace engine

class MatchResultPanels : public engine::Component, public MatchView {
public:
    static constexpr int ROWS = 5;

    KanjiBoardGameController* match = nullptr;     // none: the panels show what they are given
    InGameTopPanelController* topPanel = nullptr;  // the bar in use, for quitting

    engine::Object* panelDead = nullptr;
    engine::Object* panelResult = nullptr;
    engine::Object* buttonQuitGame = nullptr;
    // Row r from the top shows RankTable position ROWS - 1 - r (the winner first).
    std::array<engine::Text*, ROWS> textResultRank{};
    std::array<engine::Text*, ROWS> textResultTeam{};
    std::array<engine::Text*, ROWS> textResultBoard{};
    std::array<engine::Object*, ROWS> panelPoints{};
    std::array<engine::Text*, ROWS> textPoints{};
    engine::Text* textResultLearntKanji = nullptr;
    engine::Object* panelResultDetails = nullptr;
    // Builds the rows of the learnt words (the word list's result rows); none: no rows.
    std::function<void(const std::vector<WordRef>&)> RenderLearntWords;

    // ---- MatchView -------------------------------------------------------------------------------
    void ShowDeadPanel() override;
    void ShowResult(const MatchResult& result) override;

    // ---- Controls --------------------------------------------------------------------------------
    void CloseDeadPanel();
    void ShowResultDetails();
    void HideResultDetails();
    // The match left before its end: the ranking so far.
    void EndHalfGame();
    void PlayAgain();
    void QuitGame();

    std::string_view Kind() const override { return "MatchResultPanels"; }
};
