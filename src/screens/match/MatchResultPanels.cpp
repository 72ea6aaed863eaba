/*
 * Fills the end-of-match panels from a MatchResult and switches them on and off. ShowResult is the
 * one place that writes the labels; EndHalfGame reaches it with a result taken from the match's
 * settlement, so a match left early and a finished one are drawn alike. Unset widgets are skipped
 * by the two helpers, and a missing match or top bar turns the calls that need it into partial or
 * empty ones.
 */
#include "screens/match/MatchResultPanels.h"

#include <string>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/InGameTopPanelController.h"

namespace {

void SetShown(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
    if (label)
        label->text = text;
}

}  // namespace

void MatchResultPanels::ShowDeadPanel() {
    SetShown(panelDead, true);
}

// Without a match the panels still switch; only the rank point update is left out.
void MatchResultPanels::CloseDeadPanel() {
    SetShown(panelDead, false);
    SetShown(buttonQuitGame, true);
    if (match)
        match->settlement.UpdateRankPoint();
}

void MatchResultPanels::ShowResult(const MatchResult& result) {
    const int rows = static_cast<int>(result.rows.size());
    for (int r = 0; r < ROWS; ++r) {
        // Rows are filled from the end of the ranking: r = 0 reads position 4, r = 4 reads
        // position 0. With 3 result rows, positions 4 and 3 do not exist, so labels 0 and 1 are
        // blanked, which also clears text from an earlier result.
        const int position = ROWS - 1 - r;
        const auto i = static_cast<std::size_t>(r);
        const bool has = position < rows;
        const ResultRow* row = has ? &result.rows[static_cast<std::size_t>(position)] : nullptr;
        SetText(textResultRank[i], row ? row->name : std::string());
        SetText(textResultTeam[i], row ? row->team : std::string());
        SetText(textResultBoard[i], row ? row->bench : std::string());
        // Places 0..2 earn points; the label shows what the place is worth.
        const int place = ROWS - 1 - position;
        // Place works back to r itself: r = 1 gives position 3 and place 1. The label is written
        // even when its panel is hidden.
        SetShown(panelPoints[i], result.showPoints);
        SetText(textPoints[i],
                place < static_cast<int>(GameManager::WIN_POINTS.size())
                    ? "+" + std::to_string(GameManager::WIN_POINTS[static_cast<std::size_t>(place)])
                    : std::string("+0"));
    }
    if (result.learntEmpty) {
        SetText(textResultLearntKanji, LanguageManager::GetText("kanjilist.detail.empty"));
    } else {
        std::string text;
        for (const LearntWordSegment& segment : result.learntSegments) {
            text += "<color=" + ColorManager::Hex_Primary + ">" + segment.kanji + "</color>: ";
            // Words are joined by commas and the last is followed by four spaces, which part it
            // from the next segment: words a and b give "a, b    ".
            for (std::size_t w = 0; w < segment.words.size(); ++w)
                text += segment.words[w] + (w + 1 < segment.words.size() ? ", " : "    ");
        }
        SetText(textResultLearntKanji, text);
    }
    if (RenderLearntWords)
        RenderLearntWords(result.learntWords);
    // Hidden directly, not through CloseDeadPanel, so UpdateRankPoint is not called from here.
    SetShown(panelDead, false);
    SetShown(panelResult, true);
}

void MatchResultPanels::ShowResultDetails() {
    SetShown(panelResultDetails, true);
}

void MatchResultPanels::HideResultDetails() {
    SetShown(panelResultDetails, false);
}

void MatchResultPanels::EndHalfGame() {
    if (!match)
        return;
    ShowResult(match->settlement.EndHalfGame());
}

void MatchResultPanels::PlayAgain() {
    if (KanjiBoardGameManager::IsMultiplayMode) {
        GameManager::IsPlayAgainMulti = true;
        StartTask(ScreenManager::SwitchToScreen(ScreenName::GameNavOnline, true));
        return;
    }
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiBoardGame, false));
}

void MatchResultPanels::QuitGame() {
    if (topPanel)
        topPanel->QuitGame(false);
}
