/*
 * Holds the shared operations behind the one running match: resetting its state, finding seats,
 * pricing and colouring words, and recycling screen objects. The state is static, so the whole
 * rules layer reads and writes the same lists, and ResetMatchState has to run before a new match
 * fills them. Word pricing and colouring depend on RarityMap, which that reset empties. Screen
 * objects circulate: ClearButtonList parks them in a pool and CollectCardObjectFromPool hands them
 * out again.
 */
#include "cardgame/rules/KanjiBoardGameManager.h"

#include <algorithm>
#include <utility>

#include "cardgame/rules/CardGameSounds.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/KanjiTraits.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "content/TableText.h"
#include "core/ColorManager.h"

void KanjiBoardGameManager::ResetMatchState() {
    // GameMode must already hold the new mode. The comparison relies on the order of the
    // enumeration: a mode declared after VSBotsFocus counts as online.
    IsMultiplayMode = GameMode > GameBoardMode::VSBotsFocus;
    LearntKanjiList = {};
    PlayerIDIndexMap = {};
    AllPlayerInfo = {};
    AIPlayersInfo = {};
    RankTable = {};
    for (ObjectPool* pool :
         {&DeletedCardsPool, &DeletedEmptyCardsPool, &DeletedUpgradeButtonsPool,
          &DeletedAttackTrailNormalPool, &DeletedAttackTrailSpellPool, &DeletedBoostTrailPool,
          &DeletedBonusStarEffectsPool, &DeletedBonusLevelUpEffectsPool, &DeletedTextWordSlidePool,
          &DeletedTextChatSlidePool, &DeletedTextDamagePool, &DeletedTextHealPool,
          &DeletedTextSelectedFloatPool})
        *pool = ObjectPool{};
    // MainPlayerIndex, MainPlayerID, PlayingPlayers and CountDownTimer are not touched by this
    // reset and keep their previous values.
    CurRound = 0;
    KanjiList = {};
    RarityMap = {};
    ExtraInfoMap = {};
    TangoList = {};
    YojiList = {};
    TangoDictByKanji = {};
    YojiDictByKanji = {};
    Yoji2WordDictByKanji = {};
    Yoji3WordDictByKanji = {};
    TangoDictByMaxRarity = {};
    YojiDictByMaxRarity = {};
    WordMaxRarity = {};
    KanjiTraits::ClearCache();
}

int KanjiBoardGameManager::GetPlayerIndex(int playerID) {
    const int* seat = PlayerIDIndexMap.Find(playerID);
    return seat ? *seat : -1;
}

bool KanjiBoardGameManager::IsBoostRound() {
    return std::find(BOOST_ROUND.begin(), BOOST_ROUND.end(), CurRound) != BOOST_ROUND.end();
}

void KanjiBoardGameManager::ShuffleListInt(std::vector<int>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        // The lower bound i leaves already settled places alone. With n = 3 the draws come from
        // 0..2, 1..2 and 2..2, so the last element can only swap with itself; an empty list draws
        // nothing.
        const int j = RuleRandom::Range(i, n);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

std::string KanjiBoardGameManager::GetGameModeTitle() {
    struct LM {
        static std::string GetText(std::string_view key) { return TextOf ? TextOf(key) : std::string(key); }
    };
    switch (GameMode) {
        case GameBoardMode::VSBotsNormal:
            return LM::GetText("game.kanjicardgamebot") + " - " + LM::GetText("share.normal");
        case GameBoardMode::VSBotsFocus:
            return LM::GetText("game.kanjicardgamebot") + " - " + LM::GetText("share.hard");
        case GameBoardMode::VSPlayers0:
            return LM::GetText("game.kanjicardgamemulti") + " - " + LM::GetText("share.all");
        case GameBoardMode::VSPlayers1:
        case GameBoardMode::VSPlayers2:
        case GameBoardMode::VSPlayers3:
        case GameBoardMode::VSPlayers4:
        case GameBoardMode::VSPlayers5: {
            // Needs VSPlayers0 to VSPlayers5 to be consecutive: VSPlayers3 minus VSPlayers0 gives
            // 3, hence "N3".
            const int n = static_cast<int>(GameMode) - static_cast<int>(GameBoardMode::VSPlayers0);
            return LM::GetText("game.kanjicardgamemulti") + " - N" + std::to_string(n);
        }
    }
    return {};
}

int KanjiBoardGameManager::GetYojiPackPrice(const WordInstant& word) {
    int sum = 0;
    std::size_t pos = 0;
    while (pos < word.KanjiPairs.size()) {
        // NextCodePoint moves pos past the character it returns. A character that stands twice in
        // KanjiPairs is added twice: rarities 2, 3 and 2 make 7.
        const std::string_view c = TableText::NextCodePoint(word.KanjiPairs, pos);
        if (const int* rarity = RarityMap.Find(c))
            sum += *rarity;
    }
    return sum;
}

// Entries must not be null. The rarity comes from the card itself here, not from RarityMap.
int KanjiBoardGameManager::GetYojiPackPrice(const std::vector<std::shared_ptr<KanjiCard>>& cards) {
    int sum = 0;
    for (const auto& card : cards)
        sum += card->Rarity;
    return sum;
}

std::string KanjiBoardGameManager::HighlightKanjiInWord(const WordInstant& word, int seat,
                                                        HighlightOwned owned) {
    // A seat outside the list leaves player null, so ownership is ignored and only rarity colours
    // remain.
    const PlayerInfo* player = seat >= 0 && seat < static_cast<int>(AllPlayerInfo.size())
                                   ? AllPlayerInfo[static_cast<std::size_t>(seat)].get()
                                   : nullptr;
    const std::string& original = word.Word;
    // The loop walks the untouched original while the tags go into text; walking text itself would
    // also visit the characters of the inserted tags.
    std::string text = original;
    std::size_t pos = 0;
    while (pos < original.size()) {
        const std::string_view c = TableText::NextCodePoint(original, pos);
        const std::string* colour = nullptr;
        if (const int* rarity = RarityMap.Find(c); rarity && *rarity >= 1 && *rarity <= 5)
            colour = &ColorManager::Hex_KanjiCardRarityColors[static_cast<std::size_t>(*rarity - 1)];
        // Runs after the rarity choice so that ownership wins. A rarity 3 kanji first gets colour
        // index 2, then the primary colour if the seat owns it.
        if (owned == HighlightOwned::Yes && player && player->AllKanji.find(c) != std::string::npos)
            colour = &ColorManager::Hex_Primary;
        if (!colour)
            continue;
        const std::string wrapped = "<color=" + *colour + ">" + std::string(c) + "</color>";
        std::string next;
        next.reserve(text.size() + wrapped.size());
        std::size_t from = 0;
        // The result is built in next and the search resumes behind each match, so a kanji just
        // wrapped is not found again in the same pass.
        for (std::size_t at = text.find(c); at != std::string::npos; at = text.find(c, from)) {
            next.append(text, from, at - from);
            next += wrapped;
            from = at + c.size();
        }
        next.append(text, from, std::string::npos);
        text = std::move(next);
    }
    return text;
}

int KanjiBoardGameManager::HighlightedKanjiNumber(std::string_view highlightedText) {
    // Counts colour codes, not characters, so the primary colour must differ from every rarity
    // colour.
    const std::string& primary = ColorManager::Hex_Primary;
    int count = 0;
    for (std::size_t at = highlightedText.find(primary); at != std::string_view::npos;
         at = highlightedText.find(primary, at + primary.size()))
        ++count;
    return count;
}

std::string KanjiBoardGameManager::ReplaceHighlight(std::string_view input) {
    return DataBaseManager::ReplaceHighlight(input);
}

engine::Object* KanjiBoardGameManager::CollectCardObjectFromPool(ObjectPool& pool,
                                                                 const engine::Object& templateObject,
                                                                 bool active) {
    engine::Object* object = pool.Pop();
    // Only the top object is tried: if it was destroyed, it is dropped and a clone made, even when
    // usable objects lie below it.
    if (!object || object->IsDestroyed())
        object = engine::Instantiate(templateObject, templateObject.Parent());
    object->SetActive(active);
    return object;
}

void KanjiBoardGameManager::ClearButtonList(engine::Object& container, ObjectPool& pool) {
    // The children are copied first because detaching changes the container's count and indexes.
    std::vector<engine::Object*> children;
    children.reserve(static_cast<std::size_t>(container.ChildCount()));
    for (int i = 0; i < container.ChildCount(); ++i)
        children.push_back(container.GetChild(i));
    for (engine::Object* child : children) {
        // An object pooled twice could later be handed to two users at once.
        if (!pool.Contains(child))
            pool.Push(child);
        child->SetActive(false);
    }
    for (engine::Object* child : children)
        child->SetParent(nullptr);
}

void KanjiBoardGameManager::AnimateAnswer(AnswerMarks& button, AnswerResult result) {
    if (Sounds) {
        if (result == AnswerResult::Right)
            Sounds->PlayCorrect();
        else
            Sounds->PlayIncorrect();
    }
    if (result == AnswerResult::Right)
        button.ShowCorrect();
    else
        button.ShowWrong();
}
