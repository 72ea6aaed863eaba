/*
 * Rebuilds the bonuses, hints and displays of one seat's cards from its current card lists. Each
 * pass clears the results it is about to collect, compares cards pair by pair, and then renders
 * them. The board pass also updates the seat's active word counts and the stats of its cards,
 * which the bench and hint passes leave alone. The board and bench passes end by refreshing the
 * info panel if asked.
 */
#include "cardgame/rules/TeamEvaluation.h"

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PairWords.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"

namespace {

// Null for an index outside the list or an empty entry; the callers then return without changing
// anything.
PlayerInfo* Seat(int seat) {
    auto& seats = KanjiBoardGameManager::AllPlayerInfo;
    if (seat < 0 || seat >= static_cast<int>(seats.size()))
        return nullptr;
    return seats[static_cast<std::size_t>(seat)].get();
}

template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

}  // namespace

void TeamEvaluation::CalculateTeamAttributes(NeedUpdate needUpdate) {
    PlayerInfo* player = Seat(MyIndex);
    if (!player)
        return;
    PairWordsMemo local;
    // A memo already opened by an enclosing scope is reused, so pairing results can be shared
    // between passes; otherwise the local one serves this call only.
    PairWordsMemo& memo = PairWordsScope::Memo() ? *PairWordsScope::Memo() : local;
    player->HasWeeklyBonusWord = false;
    const auto& board = player->CardsOnBoard;
    // All cards are reset before any bonus is collected, so that repeated calls do not add to the
    // results of the previous one.
    for (const auto& card : board)
        card->ResetCardBonus(MyIndex);
    KanjiCard::GetSpell4Bonus(board);
    KanjiCard::GetSpell4Hint(player->AllCards, board, &memo);
    player->ActiveYojis = 0;
    player->ActiveTangos = 0;
    std::vector<WordRef> idioms, tangos;
    for (std::size_t j = 0; j < board.size(); ++j) {
        KanjiCard& card = *board[j];
        // Bonuses are collected in one direction per call, so both orders of a pair are visited:
        // three board cards give six visits.
        for (std::size_t l = 0; l < board.size(); ++l) {
            if (l == j)
                continue;
            const KanjiCard& other = *board[l];
            card.GetHPBonus(other);
            card.GetATKBonus(other);
            card.GetARMBonus(other);
            if (card.GetSpell2Bonus(other, &memo))
                player->HasWeeklyBonusWord = true;
        }
        for (const auto& owned : player->AllCards) {
            card.GetStarBonus(*owned);
            card.GetSpell2Hint(*owned, &memo);
        }
        // A word can be listed on several cards that form it. If two cards both hold the same
        // tango, it is added once and ActiveTangos counts 1, not 2.
        for (const auto& w : *card.BonusSpell4List)
            AddOnce(idioms, w);
        for (const auto& [partner, words] : *card.BonusSpell2List)
            for (const auto& w : words)
                AddOnce(tangos, w);
    }
    player->ActiveYojis = static_cast<int>(idioms.size());
    player->ActiveTangos = static_cast<int>(tangos.size());
    // Stats are recalculated only after the pair loop has finished, when every board card has its
    // full set of bonuses.
    for (const auto& card : board) {
        card->RecalculateAttributes(MyIndex);
        card->RenderCard(MyIndex);
    }
    UpdateSelected(needUpdate);

    // The size test comes before board[0] is read. The flag is cleared before the callback runs,
    // so this step fires once and a re-evaluation started by the callback does not enter it again.
    if (IsMainPlayer && GameManager::IsOpenKBGSecondTime && !KanjiBoardGameManager::IsMultiplayMode &&
        board.size() >= 2 && !board[0]->BonusSpell4List->empty()) {
        GameManager::IsOpenKBGSecondTime = false;
        GameManager::IsOpenKBGThirdTime = true;
        if (FinishedShopStepTutorial)
            FinishedShopStepTutorial();
    }
}

void TeamEvaluation::CalculateOnWaitTeamAttributes(NeedUpdate needUpdate) {
    PlayerInfo* player = Seat(MyIndex);
    if (!player)
        return;
    PairWordsMemo local;
    PairWordsMemo& memo = PairWordsScope::Memo() ? *PairWordsScope::Memo() : local;
    const auto& bench = player->CardsOnWait;
    for (const auto& card : bench)
        card->ResetCardBonus(MyIndex);
    KanjiCard::GetSpell4Hint(player->AllCards, bench, &memo);
    for (const auto& card : bench) {
        for (const auto& owned : player->AllCards) {
            card->GetStarBonus(*owned);
            card->GetHPBonus(*owned);
            card->GetATKBonus(*owned);
            card->GetARMBonus(*owned);
            card->GetSpell2Hint(*owned, &memo);
        }
        card->RenderCard(MyIndex);
    }
    UpdateSelected(needUpdate);
}

void TeamEvaluation::CalculateTeamHint() {
    PlayerInfo* player = Seat(MyIndex);
    if (!player)
        return;
    const auto& board = player->CardsOnBoard;
    for (const auto& card : board) {
        // New lists are assigned instead of clearing the old ones, so another holder of an old
        // list keeps its contents. The remaining bonuses stay as the last board pass left them.
        card->BonusStarList = std::make_shared<KanjiCard::CardList>();
        card->HintSpell2List = std::make_shared<KanjiCard::WordsByCard>();
        card->HintSpell4List = std::make_shared<KanjiCard::WordList>();
    }
    PairWordsMemo local;
    PairWordsMemo& memo = PairWordsScope::Memo() ? *PairWordsScope::Memo() : local;
    KanjiCard::GetSpell4Hint(player->AllCards, board, &memo);
    for (const auto& card : board) {
        for (const auto& owned : player->AllCards) {
            card->GetStarBonus(*owned);
            card->GetSpell2Hint(*owned, &memo);
        }
        card->RenderCard(MyIndex);
    }
}

void TeamEvaluation::UpdateSelected(NeedUpdate needUpdate) {
    if (needUpdate == NeedUpdate::No)
        return;
    PlayerInfo* player = Seat(MyIndex);
    // The selected pointer is only compared by address until a match is found among the owned
    // cards. A card that has left the seat is therefore never dereferenced here, and the panel is
    // emptied instead.
    const bool owned = player && selectedCard &&
                       std::any_of(player->AllCards.begin(), player->AllCards.end(),
                                   [&](const KanjiCardRef& c) { return c.get() == selectedCard; });
    if (owned) {
        if (SelectCard)
            SelectCard(*selectedCard);
    } else if (EmptySelectedCardInfo) {
        EmptySelectedCardInfo();
    }
}
