/*
 * Runs one seat's card shop: rolls the offers, asks the reading questions, and carries out
 * purchases, sales, level-ups and buffer purchases. A roll goes from ShowNewShoppingPanel through
 * GetShoppingList and DrawCard to LayOut and ReRenderShoppingPanel. A purchase goes from
 * ChooseACardToBuy to BuyACard, with a reading question between them when a human player still has
 * to earn the bonus. Cards, gold and level live in PlayerInfo, slots and team figures are reached
 * through the optional seat, and panels and labels are plain state. Init comes before the first
 * roll, as it fills the bonus steps and drops the cached pool.
 */
#include "cardgame/rules/KanjiBoardGameShopManager.h"

#include <algorithm>
#include <cassert>

#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "cardgame/rules/ShopBroadcaster.h"
#include "cardgame/rules/ShopSeat.h"
#include "cardgame/rules/TutorialOverlayState.h"
#include "content/TableText.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"

using KB = KanjiBoardGameManager;

namespace {

constexpr std::string_view NOTICE_FULLBOARD = "kanjiboard.notification.fullboard";
constexpr std::string_view NOTICE_GOLD = "kanjiboard.notification.notenoughgold";
constexpr std::string_view NOTICE_GOLD_BUY = "kanjiboard.notification.notenoughgoldbuy";
constexpr std::string_view NOTICE_GOLD_BUFFER = "kanjiboard.notification.notenoughgoldbuffer";
constexpr std::string_view NOTICE_GOLD_REFRESH = "kanjiboard.notification.notenoughgoldrefresh";
constexpr std::string_view NOTICE_MAXLEVEL = "kanjiboard.notification.maxlevel";
constexpr std::string_view NOTICE_TUTORIAL = "kanjiboard.intro.completemessage";

int Size(std::size_t n) {
    return static_cast<int>(n);
}

// An empty string counts as blank too, because all_of is true on an empty range. The question
// builders rely on this to fall back to the other reading.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

enum class ReadingKind { On, Kun };

std::string ReadingOf(const KanjiInstant& k, ReadingKind kind) {
    return kind == ReadingKind::On ? k.GetOnYomi() : k.GetKunYomi();
}

// A kanji without an entry gets 0, which lies below the valid rarities 1 to 5. Callers use it as
// the test for a kanji that can't be offered.
int RarityOf(std::string_view kanji) {
    const int* r = KB::RarityMap.Find(kanji);
    return r ? *r : 0;
}

// The wrong answer of a reading question: the Part's test (same rarity, then any rarity; neither
// reading holds the other), then a relaxed one (another pool kanji, then any content kanji, with a
// non-empty different reading), so the pick cannot fail while some kanji has another reading.
KanjiRef PickDistractor(const KanjiRef& kanji, ReadingKind kind, const std::string& right) {
    const int rarity = RarityOf(kanji->Kanji());
    std::vector<std::pair<KanjiRef, std::string>> readings;
    readings.reserve(KB::KanjiList.size());
    // The list is filled completely before any address into it is taken. The candidates below
    // point at its elements, so adding to it later could leave them dangling.
    for (const KanjiRef& x : KB::KanjiList)
        if (x && x->Kanji() != kanji->Kanji())
            readings.emplace_back(x, ReadingOf(*x, kind));
    // With an empty right reading this test fails for each candidate, because finding an empty
    // string succeeds at position 0. The choice then falls to the relaxed passes, which ask only
    // for a non-empty, different reading.
    const auto strict = [&](const std::string& r) {
        return !r.empty() && r != right && r.find(right) == std::string::npos &&
               right.find(r) == std::string::npos;
    };
    std::vector<const KanjiRef*> candidates;
    const auto pick = [&]() -> KanjiRef {
        return *candidates[static_cast<std::size_t>(RuleRandom::Range(0, Size(candidates.size())))];
    };
    for (const auto& [x, r] : readings)
        if (RarityOf(x->Kanji()) == rarity && strict(r))
            candidates.push_back(&x);
    if (!candidates.empty())
        return pick();
    for (const auto& [x, r] : readings)
        if (strict(r))
            candidates.push_back(&x);
    if (!candidates.empty())
        return pick();
    for (const auto& [x, r] : readings)
        if (!r.empty() && r != right)
            candidates.push_back(&x);
    if (!candidates.empty())
        return pick();
    // The last resort leaves the match pool and searches the whole content list. Candidates from
    // here point into that list instead of the local readings, which is why they are held as
    // pointers to KanjiRef.
    for (const KanjiRef& x : DataBaseManager::KanjiList)
        if (x && x->Kanji() != kanji->Kanji()) {
            const std::string r = ReadingOf(*x, kind);
            if (!r.empty() && r != right)
                candidates.push_back(&x);
        }
    if (!candidates.empty())
        return pick();
    // No kanji at all has another reading of this kind. FillQuestion takes the null as the sign to
    // build a question with one answer.
    return nullptr;
}

// Fills a two-answer question; the right answer's position is drawn first, then the distractor.
void FillQuestion(ShopQuestion& q, std::string_view key, const KanjiRef& kanji, ReadingKind kind,
                  int rightIndex) {
    const std::string right = ReadingOf(*kanji, kind);
    const KanjiRef wrong = PickDistractor(kanji, kind, right);
    q = ShopQuestion{};
    q.promptKey = std::string(key);
    q.promptArgs = {kind == ReadingKind::On ? "Onyomi" : "Kunyomi", kanji->Kanji()};
    q.kanji = kanji;
    // Without a distractor the question has the right answer alone at index 0, and the drawn
    // rightIndex is ignored. Code that offers a wrong answer must therefore check for two options
    // first, as TutorialQuestion does.
    if (!wrong) {
        q.options.resize(1);
        q.options[0].text = right;
        q.rightIndex = 0;
    } else {
        q.options.resize(2);
        q.rightIndex = rightIndex;
        q.options[static_cast<std::size_t>(rightIndex)].text = right;
        // With two options the other index is 1 - rightIndex, so rightIndex has to be 0 or 1: a
        // right answer at 1 puts the distractor at 0.
        q.options[static_cast<std::size_t>(1 - rightIndex)].text = ReadingOf(*wrong, kind);
    }
    q.interactable = true;
    for (QuestionOption& o : q.options)
        o.ResetTime();
}

std::string Colored(std::string_view text) {
    return "<color=" + ColorManager::Hex_Primary + ">" + std::string(text) + "</color>";
}

// The guard on an empty part is needed for the loop to end: an empty string is found at each
// position and erasing it removes nothing, so the search would stay where it is.
void EraseAll(std::string& text, std::string_view part) {
    if (part.empty())
        return;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

template <class List>
void EraseCard(List& list, const KanjiCard* card) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const KanjiCardRef& c) { return c.get() == card; });
    if (it != list.end())
        list.erase(it);
}

bool Holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Looks the key up through TextOf, or uses the key itself when no lookup is set, then replaces
// {0}, {1} and so on with the arguments. The search goes on behind the inserted text, so an
// argument that contains its own mark can't make the loop run forever.
std::string ShopQuestion::Prompt() const {
    std::string text = KB::TextOf ? KB::TextOf(promptKey) : promptKey;
    for (std::size_t i = 0; i < promptArgs.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + promptArgs[i].size())) {
            text.replace(at, mark.size(), promptArgs[i]);
        }
    }
    return text;
}

// ---- Helpers --------------------------------------------------------------------------------------

PlayerInfo& KanjiBoardGameShopManager::Player() const {
    // MyIndex must name an existing player before anything here that reads gold, cards or level is
    // called. The assert checks this only in builds that keep asserts.
    assert(MyIndex >= 0 && MyIndex < Size(KB::AllPlayerInfo.size()));
    return *KB::AllPlayerInfo[static_cast<std::size_t>(MyIndex)];
}

// The key is recorded even without a seat, so Notices still lists the refusals of a shop that has
// nothing to show them on.
void KanjiBoardGameShopManager::Notify(std::string_view key) {
    Notices.emplace_back(key);
    if (seat)
        seat->ShowNotification(key);
}

// Tutorial rules apply only to the local player of an offline match; any other shop gets None and
// follows the normal rules. When several flags are set, the earliest stage wins.
TutorialStage KanjiBoardGameShopManager::Stage() const {
    if (!IsMainPlayer || KB::IsMultiplayMode || MyIndex != KB::MainPlayerIndex)
        return TutorialStage::None;
    if (GameManager::IsOpenKBGFirstTime)
        return TutorialStage::First;
    if (GameManager::IsOpenKBGSecondTime)
        return TutorialStage::Second;
    if (GameManager::IsOpenKBGThirdTime)
        return TutorialStage::Third;
    return TutorialStage::None;
}

std::shared_ptr<CardView> KanjiBoardGameShopManager::NewView() {
    if (MakeCardView)
        return MakeCardView();
    // Without a view factory the cards share one do-nothing view. It still has to be a real
    // object, because SellCard takes a null CardObject to mean that the card has already left the
    // seat and refuses to sell it.
    if (!nullView_)
        nullView_ = std::make_shared<NullCardView>();
    return nullView_;
}

// Clears only the merge mark of the offer's label. Pack cards have no label, so for them nothing
// happens.
void KanjiBoardGameShopManager::ReturnView(KanjiCard& card) {
    if (OfferLabel* label = LabelOf(card))
        label->mergeAvailable = false;
}

KanjiBoardGameShopManager::OfferLabel* KanjiBoardGameShopManager::LabelOf(const KanjiCard& card) {
    for (OfferLabel& label : offerLabels)
        if (label.card.get() == &card)
            return &label;
    return nullptr;
}

// Looks up by kanji, which is unambiguous because a seat holds at most one card of each. The
// result decides whether a purchase merges into an existing card or takes a new bench slot.
KanjiCardRef KanjiBoardGameShopManager::OwnedCard(const std::string& kanji) const {
    for (const KanjiCardRef& c : Player().AllCards)
        if (c->Kanji() == kanji)
            return c;
    return nullptr;
}

// Tells whether a timed task can run on this object. When it can't, BuyACard and
// ChoseBufferQuestion do the follow-up step at once, so the shop works the same without the
// pauses.
bool KanjiBoardGameShopManager::CanWait() const {
    return GetObject() != nullptr && IsActiveAndEnabled();
}

// ---- Set-up and roll ------------------------------------------------------------------------------

void KanjiBoardGameShopManager::Init() {
    // The bonus steps are copied because this shop removes the ones it has used up. Working on the
    // shared lists would take the bonus away from the other seats as well.
    BOOST_BONUS_TANGO.assign(KB::BOOST_BONUS_TANGO.begin(), KB::BOOST_BONUS_TANGO.end());
    BOOST_BONUS_YOJI.assign(KB::BOOST_BONUS_YOJI.begin(), KB::BOOST_BONUS_YOJI.end());
    textRefreshPrice = "-" + std::to_string(KB::REFRESH_PRICE) + "$";
    textLevelPrice = std::to_string(KB::EXP_PRICE) + "$";
    textLevelAmount = "+" + std::to_string(KB::EXP_AMOUNT);
    textBufferPrice = std::to_string(KB::BUFFER_PRICE) + "$";
    shoppingList.clear();
    const WordRef* word = DataBaseManager::VocabDict.Find(GameManager::WeeklyBonusWord);
    weeklyWord = word ? *word : nullptr;
    if (MyIndex >= 0 && MyIndex < Size(KB::AllPlayerInfo.size()))
        Player().ShopManager = this;
    matchPoolKey_ = nullptr;
    // No real pool has this size, so the next MatchPool call regroups. The null key alone wouldn't
    // ensure that, since an empty vector may also report a null data pointer.
    matchPoolSize_ = static_cast<std::size_t>(-1);
}

// Holds each rarity as many times as its weight in the level's row, so a uniform pick from the bag
// is a weighted pick. A row of 3, 1, 0, 0, 0 gives 1, 1, 1, 2 before the shuffle, or rarity 1
// three times in four. A level out of range gives an empty bag, for which DrawCard returns no
// card.
std::vector<int> KanjiBoardGameShopManager::RarityBag(int level) {
    std::vector<int> bag;
    if (level < 0 || level > KB::MAX_LEVEL)
        return bag;
    const auto& row = KB::ROLL_RATIO[static_cast<std::size_t>(level)];
    for (int r = 1; r <= 5; ++r)
        bag.insert(bag.end(), static_cast<std::size_t>(row[static_cast<std::size_t>(r - 1)]), r);
    KB::ShuffleListInt(bag);
    return bag;
}

// The highest rarity with a weight above zero at this level, or 0 if there is none. It caps the
// bonus words, so a word whose rarity bucket lies above what the level can roll isn't offered.
int KanjiBoardGameShopManager::TopRarity(int level) {
    if (level < 0 || level > KB::MAX_LEVEL)
        return 0;
    const auto& row = KB::ROLL_RATIO[static_cast<std::size_t>(level)];
    for (int r = 5; r >= 1; --r)
        if (row[static_cast<std::size_t>(r - 1)] > 0)
            return r;
    return 0;
}

// A new card costs as much as its rarity and starts with one star. It has no view, slot or
// attributes yet; LayOut or the caller adds those.
KanjiCardRef KanjiBoardGameShopManager::GenerateACard(int rarity, const KanjiRef& kanjiInstant) {
    auto card = std::make_shared<KanjiCard>(kanjiInstant);
    card->Rarity = rarity;
    card->Price = rarity;
    card->Star = 1;
    return card;
}

KanjiBoardGameShopManager::RollPool KanjiBoardGameShopManager::GroupPool(
    const std::vector<KanjiRef>& pool) const {
    RollPool out;
    const std::string_view weekly =
        weeklyWord ? std::string_view(weeklyWord->KanjiPairs) : std::string_view();
    for (const KanjiRef& k : pool) {
        const int r = k ? RarityOf(k->Kanji()) : 0;
        if (r < 1 || r > 5)
            continue;
        auto& list = out.byRarity[static_cast<std::size_t>(r - 1)];
        // The position is recorded before the kanji is appended, while the list's size is still
        // the index the kanji is about to get. Swapping the two lines would shift each weekly
        // entry by one.
        if (!weekly.empty() && weekly.find(k->Kanji()) != std::string_view::npos)
            out.weeklyByRarity[static_cast<std::size_t>(r - 1)].push_back(list.size());
        list.push_back(k);
    }
    return out;
}

// The match pool grouped by rarity, kept while the pool stays the same object: the pool is
// read-only during a match, and grouping it per roll would cost more than the roll.
const KanjiBoardGameShopManager::RollPool& KanjiBoardGameShopManager::MatchPool() {
    const std::string weekly = weeklyWord ? weeklyWord->KanjiPairs : std::string();
    // The cache compares the pool's address and size and the weekly word, not its contents.
    // Replacing an entry in place would go unnoticed, so such a change needs a reset of the key as
    // in Init. The grouped pool and the lookup by kanji are rebuilt together and so describe the
    // same pool.
    if (matchPoolKey_ != KB::KanjiList.data() || matchPoolSize_ != KB::KanjiList.size() ||
        matchPoolWeekly_ != weekly) {
        matchPool_ = GroupPool(KB::KanjiList);
        poolByKanji_.clear();
        for (const KanjiRef& k : KB::KanjiList)
            if (k)
                poolByKanji_.emplace(k->Kanji(), k);
        matchPoolKey_ = KB::KanjiList.data();
        matchPoolSize_ = KB::KanjiList.size();
        matchPoolWeekly_ = weekly;
    }
    return matchPool_;
}

// Leaves out each kanji that the player already owns at MAX_STAR, since another copy could add no
// star. Other owned kanji stay in the pool, because buying them again is how cards gain stars.
std::vector<KanjiRef> KanjiBoardGameShopManager::RollPoolList() const {
    std::vector<KanjiRef> pool;
    pool.reserve(KB::KanjiList.size());
    const PlayerInfo& player = Player();
    for (const KanjiRef& k : KB::KanjiList) {
        const bool full =
            std::any_of(player.AllCards.begin(), player.AllCards.end(), [&](const KanjiCardRef& c) {
                return c->Star >= KanjiCard::MAX_STAR && c->Kanji() == k->Kanji();
            });
        if (!full)
            pool.push_back(k);
    }
    return pool;
}

KanjiCardRef KanjiBoardGameShopManager::GetRandomCard(const std::vector<KanjiRef>& filteredKanjiList,
                                                      const std::vector<int>& rarityProbability) {
    return DrawCard(GroupPool(filteredKanjiList), rarityProbability);
}

// The rarity is drawn among the bag's entries whose rarity still has candidates: the same odds as
// drawing again on an empty rarity, and it ends. The weekly word's kanji get their extra
// references by recording where each would be inserted; the pick is then traced back through the
// insertions, so no list is copied.
KanjiCardRef KanjiBoardGameShopManager::DrawCard(const RollPool& pool, const std::vector<int>& bag) {
    std::vector<int> usable;
    // Filtering the bag first keeps the remaining weights in proportion. A bag of 1, 1, 2, 3 with
    // no rarity 3 candidates becomes 1, 1, 2, so rarity 1 comes up two times in three. An empty
    // result means that nothing can be offered, and the callers stop filling the shop.
    usable.reserve(bag.size());
    for (int r : bag)
        if (r >= 1 && r <= 5 && !pool.byRarity[static_cast<std::size_t>(r - 1)].empty())
            usable.push_back(r);
    if (usable.empty())
        return nullptr;
    const int rarity = usable[static_cast<std::size_t>(RuleRandom::Range(0, Size(usable.size())))];
    const auto& candidates = pool.byRarity[static_cast<std::size_t>(rarity - 1)];
    const auto& weekly = pool.weeklyByRarity[static_cast<std::size_t>(rarity - 1)];
    struct Insertion {
        int at;
        std::size_t source;
    };
    std::vector<Insertion> inserted;
    const int extra = static_cast<int>(KanjiCard::BONUS_WEEKLY_WORD_APPEAR_RATE);
    int count = Size(candidates.size());
    // Each weekly kanji gets `extra` more places in an imagined list. Take A, B, C with B weekly
    // and extra 2: inserting at 0 and then at 2 gives B, A, B, B, C, so count grows from 3 to 5
    // and B has three chances in five.
    for (std::size_t source : weekly)
        for (int i = 0; i < extra; ++i) {
            inserted.push_back({RuleRandom::Range(0, count), source});
            ++count;
        }
    int q = RuleRandom::Range(0, count);
    // Goes back from the newest insertion, because each position refers to the list as it was just
    // after that insertion. In the example above, q = 3 passes the insertion at 2 and becomes 2,
    // passes the one at 0 and becomes 1, and candidates[1] is B. With q = 2 the first step hits
    // the insertion itself and returns its source, also B.
    for (auto it = inserted.rbegin(); it != inserted.rend(); ++it) {
        if (q == it->at)
            return GenerateACard(rarity, candidates[it->source]);
        if (q > it->at)
            --q;
    }
    return GenerateACard(rarity, candidates[static_cast<std::size_t>(q)]);
}

std::shared_ptr<KanjiCard> KanjiBoardGameShopManager::NWGenerateACardFromString(std::string_view kanji,
                                                                                bool needObject) {
    // Called for its side effect: it brings poolByKanji_ up to date before the lookup. The grouped
    // pool it returns isn't needed here.
    MatchPool();
    const auto it = poolByKanji_.find(std::string(kanji));
    const int rarity = RarityOf(kanji);
    if (it == poolByKanji_.end() || rarity < 1 || rarity > 5)
        return nullptr;
    KanjiCardRef card = GenerateACard(rarity, it->second);
    if (needObject)
        card->CardObject = NewView();
    card->RecalculateAttributes(MyIndex);
    card->RenderCard(MyIndex);
    return card;
}

KanjiBoardGameShopManager::ShoppingLists KanjiBoardGameShopManager::GetShoppingList(
    std::string_view playerShoppingList) {
    ShoppingLists out;
    if (!playerShoppingList.empty()) {
        // The string describes only the single cards, so the current pack is carried over.
        // Otherwise ShowNewShoppingPanel, which replaces both lists, would drop it.
        out.pack = yojiPack;
        std::vector<std::string_view> chars;
        std::size_t pos = 0;
        // Reads at most one character beyond the limit. That is enough to tell that the string is
        // too long, without splitting all of an oversized one.
        while (pos < playerShoppingList.size() && chars.size() <= MAX_SHOPPING_LIST_CARDS)
            chars.push_back(TableText::NextCodePoint(playerShoppingList, pos));
        if (chars.size() > MAX_SHOPPING_LIST_CARDS) {
            engine::Log("shop: a shop-list string of more than " + std::to_string(MAX_SHOPPING_LIST_CARDS) +
                        " cards was refused");
            return out;
        }
        for (std::string_view c : chars) {
            // No view is asked for here, because LayOut gives each card of the new lists its view
            // and computes its attributes.
            if (KanjiCardRef card = NWGenerateACardFromString(c, false))
                out.cards.push_back(std::move(card));
            else
                engine::Log("shop: a shop-list character outside the match pool was skipped");
        }
        return out;
    }
    const TutorialStage stage = Stage();
    // A tutorial roll that fails returns before it adds any card, so the normal roll below still
    // starts with empty lists.
    if (stage == TutorialStage::First && FirstTutorialRoll(out))
        return out;
    if (stage == TutorialStage::Second && SecondTutorialRoll(out))
        return out;

    const int level = Player().Level();
    assert(level >= 1 && "a shop rolls from level 1 on");
    const RollPool& match = MatchPool();
    RollPool filtered;
    const RollPool* pool = &match;
    const PlayerInfo& player = Player();
    // The cached grouping is used as long as no owned card has reached MAX_STAR. Only then does
    // the pool have to be filtered and grouped again for this roll.
    if (std::any_of(player.AllCards.begin(), player.AllCards.end(),
                    [](const KanjiCardRef& c) { return c->Star >= KanjiCard::MAX_STAR; })) {
        filtered = GroupPool(RollPoolList());
        pool = &filtered;
    }
    const std::vector<int> bag = RarityBag(level);
    const int top = TopRarity(level);
    OfferYojiPack(out, top);
    const int bonus = player.BoostBonus();
    // Rounds the bonus down to a full step; with a step of 10, a bonus of 27 counts as 20. Only
    // the step the bonus stands on now is looked up, not the lower ones it has passed.
    const int t = bonus - bonus % KB::BOOST_BONUS_TANGO_STEP;
    if (Holds(BOOST_BONUS_TANGO, t)) {
        WordBonus tango = GetWordBonusCard(top, KB::TangoDictByMaxRarity);
        if (tango.word) {
            // A step is used up only when a word was really found, so a roll without a fitting
            // word leaves the bonus for a later one. The word's cards take the first places and
            // the draws below fill the rest.
            BOOST_BONUS_TANGO.erase(std::find(BOOST_BONUS_TANGO.begin(), BOOST_BONUS_TANGO.end(), t));
            out.cards = std::move(tango.cards);
        }
    }
    while (Size(out.cards.size()) < KB::MAX_SHOPPING_CARDS) {
        KanjiCardRef card = DrawCard(*pool, bag);
        // Drawing again would fail in the same way, as neither the pool nor the bag changes in
        // this loop. The shop then shows fewer cards than its maximum.
        if (!card)
            break;
        out.cards.push_back(std::move(card));
    }
    return out;
}

void KanjiBoardGameShopManager::OfferYojiPack(ShoppingLists& out, int topRarity) {
    const int bonus = Player().BoostBonus();
    const int w = bonus - bonus % KB::BOOST_BONUS_YOJI_STEP;
    // The old offer is cleared first, so a roll that grants no pack also removes the button, label
    // and pending step of the previous one.
    isHavingYojiPack = false;
    panels.yojiPack = false;
    pendingYojiWeight_ = 0;
    yojiPackLabel.clear();
    if (!Holds(BOOST_BONUS_YOJI, w))
        return;
    WordBonus pack = GetWordBonusCard(topRarity, KB::YojiDictByMaxRarity);
    if (!pack.word)
        return;
    panels.yojiPack = true;
    out.pack = std::move(pack.cards);
    yojiPackLabel = KB::HighlightKanjiInWord(*pack.word, MyIndex, HighlightOwned::No) + "      " +
                    std::to_string(KB::GetYojiPackPrice(*pack.word)) + "$";
    // The step is only noted here and stays in BOOST_BONUS_YOJI until BuyAYojiPack removes it, so
    // a pack left unbought can be offered again on a later roll. For a computer player the pending
    // step stays 0, which makes TapYojiPackButton do nothing.
    if (!IsAI)
        pendingYojiWeight_ = w;
    isHavingYojiPack = true;
}

void KanjiBoardGameShopManager::ShowNewShoppingPanel(std::string_view playerShoppingList) {
    if (Player().HP() <= 0) {
        HideShop();
        return;
    }
    const auto showOrHide = [this] {
        if (MyIndex == KB::MainPlayerIndex)
            ShowShop();
        else
            HideShop();
    };
    // A lock holds for one call: the offers stay as they are, the lock is released, and the next
    // call rolls again. This return also skips the shop message, since nothing has changed.
    if (isLockingShop) {
        isLockingShop = false;
        panels.lockImage = false;
        showOrHide();
        return;
    }
    panels.refresh = panels.cards = panels.prices = panels.hints = true;
    panels.initQuestion = false;
    // The marks of the old offers have to be cleared before LayOut, which replaces the labels that
    // LabelOf searches.
    for (const KanjiCardRef& card : shoppingList)
        ReturnView(*card);
    ShoppingLists lists = GetShoppingList(playerShoppingList);
    yojiPack = std::move(lists.pack);
    shoppingList = std::move(lists.cards);
    ShoppingListString.clear();
    LayOut(shoppingList, yojiPack);
    for (const KanjiCardRef& card : shoppingList)
        ShoppingListString += card->Kanji();
    YojiPackString.clear();
    for (const KanjiCardRef& card : yojiPack)
        YojiPackString += card->Kanji();
    ReRenderShoppingPanel();
    showOrHide();
    // Sends the offers as a string of their kanji, the same form that GetShoppingList reads when
    // it is given a non-empty string.
    if (KB::IsMultiplayMode && IsMainPlayer && network)
        network->SendInitedShopEvent(KB::MainPlayerID, ShoppingListString);
}

void KanjiBoardGameShopManager::LayOut(const std::vector<KanjiCardRef>& cards,
                                       const std::vector<KanjiCardRef>& pack) {
    // Labels are made for the single cards only; pack cards get a view but no label. BuyACard
    // hides a sold offer's label instead of removing it, so the labels of the other offers keep
    // their positions while shoppingList shrinks.
    offerLabels.assign(cards.size(), OfferLabel{});
    const TutorialStage stage = Stage();
    const bool tutorial = stage == TutorialStage::First || stage == TutorialStage::Second;
    std::size_t d = 0;
    for (const auto* list : {&cards, &pack})
        for (const KanjiCardRef& card : *list) {
            card->CardObject = NewView();
            card->RecalculateAttributes(MyIndex);
            card->RenderCard(MyIndex);
            if (list == &cards) {
                OfferLabel& label = offerLabels[d];
                label.card = card;
                label.shown = true;
                label.price = ".  " + std::to_string(card->Price) + "$  .";
                if (tutorial)
                    HighlightOffer(static_cast<int>(d), card);
                ++d;
            }
        }
}

// The first offer is highlighted now, and the next ones are stored for the later steps of the
// tutorial. In the first stage that is the second copy of the base kanji in place 0 and the
// partner in place 1; in the second stage only place 0 is filled. The tap handlers capture the
// card itself, so they don't depend on its position in shoppingList.
void KanjiBoardGameShopManager::HighlightOffer(int position, const KanjiCardRef& card) {
    TutorialOverlayState* overlay = tutorialController;
    if (!overlay)
        return;
    const bool first = Stage() == TutorialStage::First;
    if (position == 0) {
        overlay->Show();
        overlay->ClearStep();
        overlay->copies.push_back({TutorialCopyKind::PriceLabel, 0, nullptr});
        overlay->copies.push_back({TutorialCopyKind::CardView, 0, [this, card] { ChooseACardToBuy(card); }});
        overlay->textKey = first ? "kanjiboard.intro.shop" : "kanjiboard.intro.shoptango";
        overlay->textArgs.clear();
        overlay->cursorDragShown = false;
        overlay->cursorShown = true;
    } else if (position == 1) {
        nextTutoKanjiCard = {card, nullptr};
        nextTutoPosition = {1, -1};
    } else if (position == 2 && first) {
        nextTutoKanjiCard[1] = card;
        nextTutoPosition[1] = 2;
    }
}

bool KanjiBoardGameShopManager::FirstTutorialRoll(ShoppingLists& out) {
    const std::vector<KanjiRef> pool = RollPoolList();
    KanjiRef base;
    KanjiCardRef partner;
    for (const KanjiRef& b : pool) {
        if (RarityOf(b->Kanji()) != 1)
            continue;
        base = b;
        // The first of the lowest rarity in pool order is the first of the stable sort by rarity.
        const KanjiRef* first = nullptr;
        // Starts above the highest rarity, 5, so the first partner found is accepted whatever its
        // rarity. After that only a strictly lower one replaces it, and rarity 1 ends the search
        // because nothing lower is wanted.
        int firstRarity = 6;
        for (const KanjiRef& x : pool) {
            if (x == b || x->Kanji() == b->Kanji())
                continue;
            const int r = RarityOf(x->Kanji());
            if (r < firstRarity && !KanjiCard::CheckIfHasBonusStar(b, x).empty()) {
                first = &x;
                firstRarity = r;
                if (r <= 1)
                    break;
            }
        }
        if (!first)
            continue;
        if (!partner || firstRarity < partner->Rarity)
            partner = GenerateACard(firstRarity, *first);
        if (firstRarity == 1)
            break;
    }
    if (!partner)
        return false;
    // The two copies must be separate objects. Buying the second one merges it into the first, and
    // BuyACard refuses a card object that is already among the player's cards.
    out.cards.push_back(GenerateACard(1, base));
    out.cards.push_back(GenerateACard(1, base));
    out.cards.push_back(partner);
    const RollPool grouped = GroupPool(pool);
    const std::vector<int> bag{1};
    while (Size(out.cards.size()) < KB::MAX_SHOPPING_CARDS) {
        KanjiCardRef card = DrawCard(grouped, bag);
        if (!card)
            break;
        out.cards.push_back(std::move(card));
    }
    isHavingYojiPack = false;
    panels.yojiPack = false;
    if (tutorialController) {
        // Emptied first, so the list holds one entry for each of the three events however often
        // this roll runs.
        tutorialSubscriptions_.clear();
        tutorialSubscriptions_.push_back(tutorialController->OnFinishedShowShopStepTutorial.Subscribe(
            [this] { HandleFinishShowShopStepTutorial(); }));
        tutorialSubscriptions_.push_back(tutorialController->OnFinishedLevelUpStepTutorial.Subscribe(
            [this] { HandleLevelUpStepTutorial(); }));
        tutorialSubscriptions_.push_back(tutorialController->OnFinishedUpgradeStepTutorial.Subscribe(
            [this] { HandleUpgradeStepTutorial(); }));
    }
    return true;
}

bool KanjiBoardGameShopManager::SecondTutorialRoll(ShoppingLists& out) {
    const auto& dict = KB::Yoji2WordDictByKanji;
    if (dict.empty() || dict.begin()->second.empty() || !dict.begin()->second.front())
        return false;
    std::string word = KB::ReplaceHighlight(dict.begin()->second.front()->Word);
    if (word.empty())
        return false;
    std::size_t pos = 0;
    const std::string k1(TableText::NextCodePoint(word, pos));
    std::string rest = word;
    // Removing all copies of the first character makes the next one read a different kanji: a word
    // of the form AAB gives A and B. If nothing is left, k2 is empty, finds no record and adds no
    // card.
    EraseAll(rest, k1);
    pos = 0;
    const std::string k2 = rest.empty() ? std::string() : std::string(TableText::NextCodePoint(rest, pos));
    for (const std::string& k : {k1, k2}) {
        const KanjiRef* record = DataBaseManager::KanjiDict.Find(k);
        const int rarity = RarityOf(k);
        if (record && rarity >= 1)
            out.cards.push_back(GenerateACard(rarity, *record));
    }
    std::vector<KanjiRef> pool = RollPoolList();
    const std::vector<int> bag = RarityBag(Player().Level());
    const std::size_t fixed = out.cards.size();
    for (int i = 0; i < KB::MAX_SHOPPING_CARDS - 2; ++i) {
        KanjiCardRef card = DrawCard(GroupPool(pool), bag);
        if (!card)
            break;
        if (const KanjiCardRef owned = OwnedCard(card->Kanji())) {
            const int offered = static_cast<int>(
                std::count_if(out.cards.begin() + static_cast<std::ptrdiff_t>(fixed), out.cards.end(),
                              [&](const KanjiCardRef& c) { return c->Kanji() == card->Kanji(); }));
            if (owned->Star + offered + 1 >= KanjiCard::MAX_STAR)
                pool.push_back(card->KanjiInstant);
        }
        out.cards.push_back(std::move(card));
    }
    isHavingYojiPack = false;
    panels.yojiPack = false;
    return true;
}

void KanjiBoardGameShopManager::LockShop() {
    const TutorialStage stage = Stage();
    if (stage == TutorialStage::First || stage == TutorialStage::Second)
        return;
    isLockingShop = !isLockingShop;
    panels.lockImage = isLockingShop;
}

void KanjiBoardGameShopManager::RefreshShopManually() {
    const TutorialStage stage = Stage();
    if (stage == TutorialStage::First || stage == TutorialStage::Second)
        return;
    RefreshShop();
}

bool KanjiBoardGameShopManager::RefreshShop() {
    PlayerInfo& player = Player();
    if (player.Gold() < KB::REFRESH_PRICE) {
        Notify(NOTICE_GOLD_REFRESH);
        return false;
    }
    player.SetGold(player.Gold() - KB::REFRESH_PRICE);
    RaiseGold();
    // The lock has to be released before the call below. A locked shop would keep its old offers,
    // and the player would have paid for a refresh without getting one.
    isLockingShop = false;
    panels.lockImage = false;
    ShowNewShoppingPanel("");
    return true;
}

// ---- Buying ---------------------------------------------------------------------------------------

bool KanjiBoardGameShopManager::ChooseACardToBuy(const KanjiCardRef& kanjiCard) {
    if (!kanjiCard)
        return false;
    PlayerInfo& player = Player();
    if (player.Gold() < kanjiCard->Price) {
        Notify(NOTICE_GOLD_BUY);
        return false;
    }
    const KanjiCardRef owned = OwnedCard(kanjiCard->Kanji());
    if (!owned && Size(player.CardsOnWait.size()) >= KB::MAX_CARD_ON_WAIT) {
        Notify(NOTICE_FULLBOARD);
        return false;
    }
    // The reading bonus is earned once per card. Further copies of a card that has it are bought
    // without a question, and computer players are treated as having answered correctly.
    if (owned && owned->HasBonusInit) {
        BuyACard(owned, kanjiCard, -1, true);
        return true;
    }
    if (IsAI) {
        BuyACard(owned, kanjiCard, -1, true);
        return true;
    }
    AskInitQuestion(owned, kanjiCard);
    return true;
}

void KanjiBoardGameShopManager::AskInitQuestion(const KanjiCardRef& owned, const KanjiCardRef& card) {
    // The upper bound is exclusive, so this draws 1 or 2 and the question gets index 0 or 1.
    const int answer = RuleRandom::Range(1, 3);
    // The offers make way for the question and come back in ContinueShopping. Only the panel flag
    // of the pack is cleared; isHavingYojiPack keeps its value so that the pack button can return
    // as well.
    panels.refresh = panels.cards = panels.prices = panels.hints = false;
    panels.yojiPack = false;
    panels.initQuestion = true;
    const std::string on = card->KanjiInstant->GetOnYomi();
    // The on reading is asked for when there is one, otherwise the kun reading. Buffer questions
    // use the opposite preference.
    const ReadingKind kind = IsBlank(on) ? ReadingKind::Kun : ReadingKind::On;
    FillQuestion(initQuestion, "kanjiboard.intro.initboost", card->KanjiInstant, kind, answer - 1);
    pendingOwned_ = owned;
    pendingCard_ = card;
    const TutorialStage stage = Stage();
    if (stage == TutorialStage::First || stage == TutorialStage::Second)
        TutorialQuestion(owned, card);
}

void KanjiBoardGameShopManager::TutorialQuestion(const KanjiCardRef& owned, const KanjiCardRef& card) {
    TutorialOverlayState* overlay = tutorialController;
    if (!overlay)
        return;
    overlay->Show();
    overlay->ClearStep();
    const int right = initQuestion.rightIndex;
    overlay->copies.push_back({TutorialCopyKind::QuestionText, 0, nullptr});
    // The copied answers call BuyACard directly and bypass AnswerInitQuestion with its
    // interactable check. A second tap is stopped inside BuyACard, which refuses a card the player
    // already holds.
    overlay->copies.push_back({TutorialCopyKind::RightAnswer, right,
                               [this, owned, card, right] { BuyACard(owned, card, right, true); }});
    if (overlay->step == 1) {
        overlay->textKey = "kanjiboard.intro.initboosttutorial";
        overlay->textArgs.clear();
    }
    // The first stage offers only the right answer and points the cursor at it. Later the wrong
    // answer can be tapped too, provided that the question has one.
    const bool first = Stage() == TutorialStage::First;
    if (!first && initQuestion.options.size() == 2) {
        const int wrong = 1 - right;
        overlay->copies.push_back({TutorialCopyKind::WrongAnswer, wrong,
                                   [this, owned, card, wrong] { BuyACard(owned, card, wrong, false); }});
    }
    overlay->cursorShown = first;
}

bool KanjiBoardGameShopManager::AnswerInitQuestion(int index) {
    if (!initQuestion.interactable || index < 0 || index >= Size(initQuestion.options.size()) ||
        !pendingCard_)
        return false;
    // Local copies are needed because BuyACard takes its cards by reference and clears both
    // pending members on the way. Passing the members themselves would turn its arguments null
    // halfway through the purchase.
    const KanjiCardRef owned = pendingOwned_;
    const KanjiCardRef card = pendingCard_;
    BuyACard(owned, card, index, index == initQuestion.rightIndex);
    return true;
}

bool KanjiBoardGameShopManager::BuyACard(const KanjiCardRef& orgCard, const KanjiCardRef& kanjiCard,
                                         int button, bool hasInitBonus) {
    PlayerInfo& player = Player();
    // A card bought once (a second tap on a tutorial copy) is never paid for again.
    if (!kanjiCard || kanjiCard == orgCard ||
        std::any_of(player.AllCards.begin(), player.AllCards.end(),
                    [&](const KanjiCardRef& c) { return c == kanjiCard; }))
        return false;
    initQuestion.interactable = false;
    if (button >= 0 && button < Size(initQuestion.options.size()))
        KB::AnimateAnswer(initQuestion.options[static_cast<std::size_t>(button)],
                          hasInitBonus ? AnswerResult::Right : AnswerResult::Wrong);
    if (pendingCard_ == kanjiCard) {
        pendingCard_ = nullptr;
        pendingOwned_ = nullptr;
    }
    EraseCard(shoppingList, kanjiCard.get());
    if (OfferLabel* label = LabelOf(*kanjiCard)) {
        label->mergeAvailable = false;
        label->shown = false;
    }
    const bool main = IsMainPlayer;
    if (orgCard) {
        // The bonus is only ever added: a wrong answer on a later copy doesn't take away one that
        // the card already has.
        orgCard->HasBonusInit = orgCard->HasBonusInit || hasInitBonus;
        if (orgCard->Star >= KanjiCard::MAX_STAR)
            kanjiCard->Price = 0;
        else
            orgCard->IncreaseStar(seat && seat->IsShowing() ? ShowEffect::Yes : ShowEffect::No, 1,
                                  kanjiCard->Price);
        orgCard->RecalculateAttributes(MyIndex);
        orgCard->RenderCard(MyIndex);
        kanjiCard->CardObject = nullptr;
    } else {
        if (!kanjiCard->CardObject)
            kanjiCard->CardObject = NewView();
        player.AllKanji += kanjiCard->Kanji();
        player.AllCards.push_back(kanjiCard);
        player.CardsOnWait.push_back(kanjiCard);
        kanjiCard->HasBonusInit = hasInitBonus;
        if (main && seat) {
            // Only the local seat's occupancy list is updated here. The card takes the first slot
            // marked 0, so with slots 1, 1, 0, 1 it gets index 2, and that slot is marked as
            // taken.
            std::vector<int>& slots = seat->LocationsOnWait();
            const auto free = std::find(slots.begin(), slots.end(), 0);
            if (free != slots.end()) {
                kanjiCard->LocationIndex = static_cast<int>(free - slots.begin());
                *free = 1;
            }
        }
        // Runs after the card has joined AllCards, so the hints of the remaining offers already
        // count it as an owned partner.
        ReRenderShoppingPanel();
        if (seat) {
            seat->CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
            seat->CalculateTeamHint();
        }
    }
    if (KB::IsMultiplayMode && main && network)
        network->SendBoughtACardEvent(KB::MainPlayerID, kanjiCard->Kanji(), kanjiCard->LocationIndex,
                                      hasInitBonus, orgCard != nullptr);
    player.SetGold(player.Gold() - kanjiCard->Price);
    RaiseGold();
    if (shoppingList.empty())
        HideShop();
    // For the local player the question stays visible for half a second so that the marked answer
    // can be seen. Other shops return to the offers at once.
    if (main && CanWait())
        StartTask(ContinueShoppingTask());
    else
        ContinueShopping();
    const TutorialStage stage = Stage();
    if (stage == TutorialStage::First || stage == TutorialStage::Second)
        TutorialStepAfterPurchase();
    return true;
}

engine::Task KanjiBoardGameShopManager::ContinueShoppingTask() {
    co_await engine::Seconds(0.5);
    // A question opened during the pause (another card tapped) stays up until it is answered.
    if (!initQuestion.interactable)
        ContinueShopping();
}

void KanjiBoardGameShopManager::ContinueShopping() {
    panels.initQuestion = false;
    panels.cards = panels.refresh = panels.prices = panels.hints = true;
    panels.yojiPack = isHavingYojiPack;
}

void KanjiBoardGameShopManager::SelectCard(KanjiCard& kanjiCard) {
    if (seat)
        seat->SelectCard(kanjiCard, false, true);
}

// ---- Selling --------------------------------------------------------------------------------------

void KanjiBoardGameShopManager::SellACard() {
    if (Stage() != TutorialStage::None) {
        Notify(NOTICE_TUTORIAL);
        return;
    }
    KanjiCard* selected = seat ? seat->SelectedCard() : nullptr;
    if (!selected)
        return;
    // SellCard needs the shared reference, so the raw pointer is matched against AllCards. The
    // return directly after the sale is required, because the sale erases from the list this loop
    // is walking through.
    for (const KanjiCardRef& c : Player().AllCards)
        if (c.get() == selected) {
            SellCard(c, NeedUpdate::Yes);
            return;
        }
}

void KanjiBoardGameShopManager::SellCard(const KanjiCardRef& kanjiCard, NeedUpdate needRefreshTeam) {
    // A card loses its view when it is sold, so selling it a second time does nothing and pays
    // nothing.
    if (!kanjiCard || !kanjiCard->CardObject)
        return;
    // The mark is cleared on every way out, so a fight start never waits for a sale that ended.
    struct Modifying {
        ShopSeat* s;
        explicit Modifying(ShopSeat* seat) : s(seat) {
            if (s)
                s->SetModifyingTeam(true);
        }
        ~Modifying() {
            if (s)
                s->SetModifyingTeam(false);
        }
        Modifying(const Modifying&) = delete;
        Modifying& operator=(const Modifying&) = delete;
    } modifying(seat);
    const KanjiCardRef card = kanjiCard;  // the caller's reference may live in a list emptied here
    PlayerInfo& player = Player();
    EraseAll(player.AllKanji, card->Kanji());
    EraseCard(player.AllCards, card.get());
    // Found out before the card is erased, since afterwards it is in neither row. The answer is
    // needed again further down to free the slot in the right occupancy list.
    const bool onBench = std::any_of(player.CardsOnWait.begin(), player.CardsOnWait.end(),
                                     [&](const KanjiCardRef& c) { return c.get() == card.get(); });
    if (onBench) {
        EraseCard(player.CardsOnWait, card.get());
        if (seat)
            seat->CalculateTeamHint();
    } else {
        EraseCard(player.CardsOnBoard, card.get());
        if (seat)
            seat->CalculateTeamAttributes(NeedUpdate::No);
    }
    if (seat)
        seat->CalculateOnWaitTeamAttributes(needRefreshTeam);
    if (IsMainPlayer && seat && card->LocationIndex >= 0) {
        std::vector<int>& slots = onBench ? seat->LocationsOnWait() : seat->LocationsOnBoard();
        if (card->LocationIndex < Size(slots.size()))
            slots[static_cast<std::size_t>(card->LocationIndex)] = 0;
    }
    card->CardObject = nullptr;
    // Redraws the offers after the card has left AllCards, so that it no longer counts as a merge
    // partner.
    ReRenderShoppingPanel();
    if (seat) {
        seat->HideUpgradeButtonList();
        seat->HideSellPanel();
    }
    // Online the sale is announced before its proceeds: the master raises the seat's gold only by
    // the price of a sale it has seen.
    if (KB::IsMultiplayMode && IsMainPlayer && network && card->Price > 0)
        network->SendSoldCardEvent(KB::MainPlayerID, card->Kanji());
    player.SetGold(player.Gold() + card->Price);
    RaiseGold();
}

// ---- Experience -----------------------------------------------------------------------------------

void KanjiBoardGameShopManager::BuyExp() {
    PlayerInfo& player = Player();
    if (player.Level() >= KB::MAX_LEVEL) {
        Notify(NOTICE_MAXLEVEL);
        return;
    }
    if (player.Gold() < KB::EXP_PRICE) {
        Notify(NOTICE_GOLD);
        return;
    }
    player.SetExp(player.Exp() + KB::EXP_AMOUNT);
    // Each level costs the entry at the current level, so the amount is subtracted before the
    // level goes up. If that entry is 6 and the player goes from 4 to 8 experience, one level is
    // gained and 2 points remain. The loop handles a purchase that is enough for several levels.
    while (player.Exp() >= KB::LEVEL_EXP[static_cast<std::size_t>(player.Level())]) {
        player.SetExp(player.Exp() - KB::LEVEL_EXP[static_cast<std::size_t>(player.Level())]);
        player.SetLevel(player.Level() + 1);
        if (player.Level() >= KB::MAX_LEVEL) {
            player.SetLevel(KB::MAX_LEVEL);
            // At the top level the experience is set to the full amount of that level, so
            // LEVEL_EXP needs an entry for MAX_LEVEL. The loop condition would then hold again,
            // and the break is what ends it.
            player.SetExp(KB::LEVEL_EXP[KB::MAX_LEVEL]);
            if (seat)
                seat->UpdateRatio();
            OnUpdateLevel.Raise(MyIndex);
            break;
        }
        if (seat)
            seat->UpdateRatio();
        OnUpdateLevel.Raise(MyIndex);
    }
    player.SetGold(player.Gold() - KB::EXP_PRICE);
    RaiseGold();
    if (seat)
        seat->UpdateExp();
}

// ---- Buffers --------------------------------------------------------------------------------------

void KanjiBoardGameShopManager::ShowBufferQuestion() {
    const TutorialStage stage = Stage();
    if (stage == TutorialStage::First || stage == TutorialStage::Second)
        return;
    if (StartBuyingBuffer())
        panels.buffering = true;
}

// Opens a series of questions for a human player; a computer player buys straight away. True means
// that the panel may be shown.
bool KanjiBoardGameShopManager::StartBuyingBuffer() {
    if (Stage() != TutorialStage::None) {
        Notify(NOTICE_TUTORIAL);
        return false;
    }
    if (Player().Gold() < KB::BUFFER_PRICE) {
        Notify(NOTICE_GOLD_BUFFER);
        return false;
    }
    if (IsAI) {
        BuyBuffer();
    } else if (curAnsweredBuffer < 0) {
        curAnsweredBuffer = 0;
        InitBufferQuestions();
    }
    return true;
}

void KanjiBoardGameShopManager::HideBufferQuestion() {
    panels.buffering = false;
}

void KanjiBoardGameShopManager::RefreshBufferQuestions() {
    // A pause still running from the last answer would otherwise end later and replace the new
    // question with yet another one.
    StopTask(bufferPause_);
    curAnsweredBuffer = 0;
    InitBufferQuestions();
}

void KanjiBoardGameShopManager::InitBufferQuestions() {
    if (KB::KanjiList.empty())
        return;
    const int right = RuleRandom::Range(0, 2);
    const KanjiRef kanji =
        KB::KanjiList[static_cast<std::size_t>(RuleRandom::Range(0, Size(KB::KanjiList.size())))];
    const ReadingKind kind = IsBlank(kanji->GetKunYomi()) ? ReadingKind::On : ReadingKind::Kun;
    FillQuestion(bufferQuestion, "kanjiboard.intro.buffer", kanji, kind, right);
}

bool KanjiBoardGameShopManager::ChoseBufferQuestion(int button) {
    if (!bufferQuestion.interactable || button < 0 || button >= Size(bufferQuestion.options.size()))
        return false;
    // One answer per question: the buttons stay off through the pause until the next question.
    bufferQuestion.interactable = false;
    const bool right = button == bufferQuestion.rightIndex;
    KB::AnimateAnswer(bufferQuestion.options[static_cast<std::size_t>(button)],
                      right ? AnswerResult::Right : AnswerResult::Wrong);
    bool bought = false;
    if (right) {
        ++curAnsweredBuffer;
        if (curAnsweredBuffer >= KB::BUFFER_QUESTION_AMOUNT) {
            // Gold spent since the panel opened is tested again, so gold never goes below zero.
            if (Player().Gold() < KB::BUFFER_PRICE) {
                // Goes back one step instead of starting over. With three questions required the
                // count drops from 3 to 2, and one more right answer tries the purchase again once
                // there is enough gold.
                curAnsweredBuffer = KB::BUFFER_QUESTION_AMOUNT - 1;
                Notify(NOTICE_GOLD_BUFFER);
            } else {
                // Marks the series as finished, so the next StartBuyingBuffer begins a new one.
                // The status text below limits the count to 0, so it doesn't show a negative
                // number.
                curAnsweredBuffer = -1;
                BuyBuffer();
                panels.buffering = false;
                bought = true;
            }
        }
    } else {
        // A wrong answer resets the count, so the required answers have to be right in a row.
        curAnsweredBuffer = 0;
    }
    textBufferingStatus =
        std::to_string(std::max(0, curAnsweredBuffer)) + "/" + std::to_string(KB::BUFFER_QUESTION_AMOUNT);
    if (!bought) {
        if (CanWait())
            bufferPause_ = StartTask(NextBufferQuestionTask());
        else
            InitBufferQuestions();
    }
    return true;
}

engine::Task KanjiBoardGameShopManager::NextBufferQuestionTask() {
    co_await engine::NextFrame();
    co_await engine::Seconds(0.5);
    InitBufferQuestions();
}

// Draws one of three kinds with BUFFER_EFFECT_RATIO as weights and adds one to that counter;
// ratios of 2, 1, 1 would give kind 0 half of the time. It takes the gold without a test of its
// own, so callers have to check BUFFER_PRICE first.
void KanjiBoardGameShopManager::BuyBuffer() {
    std::vector<int> bag;
    for (int k = 0; k < 3; ++k)
        bag.insert(bag.end(), static_cast<std::size_t>(KB::BUFFER_EFFECT_RATIO[static_cast<std::size_t>(k)]),
                   k);
    KB::ShuffleListInt(bag);
    const int kind = bag[static_cast<std::size_t>(RuleRandom::Range(0, Size(bag.size())))];
    PlayerInfo& player = Player();
    ++player.Buffers[static_cast<std::size_t>(kind)];
    player.SetGold(player.Gold() - KB::BUFFER_PRICE);
    player.SyncBuffers();
    RaiseGold();
    bufferResultShown = kind;
    if (seat)
        seat->UpdateBuffer();
}

// ---- Bonus words and packs ------------------------------------------------------------------------

KanjiBoardGameShopManager::WordBonus KanjiBoardGameShopManager::GetWordBonusCard(
    int maxRarity, const OrderedMap<int, KanjiBoardGameManager::WordList>& dict) {
    WordBonus out;
    const KanjiBoardGameManager::WordList* bucket = nullptr;
    // Begins at the highest allowed rarity and goes down to the first bucket with words. With a
    // maximum of 4 and empty buckets for 4 and 3, the word comes from bucket 2.
    for (int r = maxRarity; r >= 1; --r) {
        const auto* list = dict.Find(r);
        if (list && !list->empty()) {
            bucket = list;
            break;
        }
    }
    if (!bucket)
        return out;
    out.word = (*bucket)[static_cast<std::size_t>(RuleRandom::Range(0, Size(bucket->size())))];
    std::size_t pos = 0;
    const std::string& pairs = out.word->KanjiPairs;
    while (pos < pairs.size()) {
        const std::string_view c = TableText::NextCodePoint(pairs, pos);
        const int rarity = RarityOf(c);
        const KanjiRef* record = DataBaseManager::KanjiDict.Find(c);
        // A kanji without a rarity or a database record is skipped, so there can be fewer cards
        // than kanji in the word.
        if (rarity >= 1 && record)
            out.cards.push_back(GenerateACard(rarity, *record));
    }
    return out;
}

// Tests the price and the room before the first purchase, so a refused pack leaves gold, cards and
// offer untouched. The gold is taken card by card in BuyACard, with no separate charge here. The
// pack counts as bought with the reading bonus, and no questions are asked.
bool KanjiBoardGameShopManager::BuyAYojiPack(const std::vector<KanjiCardRef>& kanjiCards, int weightYoji) {
    PlayerInfo& player = Player();
    if (player.Gold() < KB::GetYojiPackPrice(kanjiCards)) {
        Notify(NOTICE_GOLD);
        return false;
    }
    const std::vector<KanjiCardRef> cards = kanjiCards;  // the pack list is replaced below
    std::vector<KanjiCardRef> owned;
    int fresh = 0;
    for (const KanjiCardRef& c : cards) {
        // The owned cards are looked up before anything is bought. Cards that merge into an owned
        // one need no bench slot, so only the others count as fresh.
        owned.push_back(OwnedCard(c->Kanji()));
        fresh += owned.back() ? 0 : 1;
    }
    if (Size(player.CardsOnWait.size()) + fresh >= KB::MAX_CARD_ON_WAIT) {
        Notify(NOTICE_FULLBOARD);
        return false;
    }
    for (std::size_t i = 0; i < cards.size(); ++i)
        BuyACard(owned[i], cards[i], -1, true);
    const auto it = std::find(BOOST_BONUS_YOJI.begin(), BOOST_BONUS_YOJI.end(), weightYoji);
    // Using up the step means that the same bonus level doesn't grant another pack on the next
    // roll.
    if (it != BOOST_BONUS_YOJI.end())
        BOOST_BONUS_YOJI.erase(it);
    panels.yojiPack = false;
    pendingYojiWeight_ = 0;
    // Also matters for the delayed ContinueShopping that the purchases may have started: it takes
    // the pack button's state from this flag and would otherwise show it again.
    isHavingYojiPack = false;
    yojiPack = {};
    return true;
}

bool KanjiBoardGameShopManager::TapYojiPackButton() {
    if (!isHavingYojiPack || pendingYojiWeight_ == 0)
        return false;
    return BuyAYojiPack(yojiPack, pendingYojiWeight_);
}

// ---- Panel and tutorial ---------------------------------------------------------------------------

void KanjiBoardGameShopManager::ShowShop() {
    const TutorialStage stage = Stage();
    if ((stage == TutorialStage::Second && tutorialController && tutorialController->step == 5) ||
        stage == TutorialStage::Third)
        return;
    if (Player().HP() <= 0)
        return;
    panels.shopping = true;
    if (IsMainPlayer && seat)
        seat->SetDraggingEnabled(false);
}

void KanjiBoardGameShopManager::HideShop() {
    panels.shopping = false;
    if (IsMainPlayer && seat)
        seat->SetDraggingEnabled(true);
}

void KanjiBoardGameShopManager::SwitchShop() {
    if (Player().HP() <= 0) {
        panels.shopping = false;
        return;
    }
    panels.shopping = !panels.shopping;
    if (IsMainPlayer && seat)
        seat->SetDraggingEnabled(!panels.shopping);
}

void KanjiBoardGameShopManager::ReRenderShoppingPanel() {
    const PlayerInfo& player = Player();
    // Owned cards come first and the offers after them, so an index below AllCards.size() means an
    // owned card. The order also matters for the star: an owned copy is met before an offered one,
    // so the highlighted star wins.
    std::vector<KanjiCardRef> comparison = player.AllCards;
    comparison.insert(comparison.end(), shoppingList.begin(), shoppingList.end());
    const std::string star(KanjiCard::StarChar);
    panels.shopStar = false;
    for (const KanjiCardRef& i : shoppingList) {
        OfferLabel* label = LabelOf(*i);
        std::string hint;
        bool merge = false;
        // The bonuses are collected again from the start on each redraw. Without the reset,
        // partners that have since been sold or replaced would remain from the last one.
        i->ResetCardBonus(MyIndex);
        for (std::size_t n = 0; n < comparison.size(); ++n) {
            KanjiCard& j = *comparison[n];
            if (&j == i.get())
                continue;
            i->GetStarBonus(j);
            i->GetHPBonus(j);
            i->GetATKBonus(j);
            i->GetARMBonus(j);
            i->GetSpell2Hint(j);
            const bool sameKanji = j.Kanji() == i->Kanji();
            // The star for a card of the same kanji is put in front once, and partners follow once
            // each unless they are at MAX_STAR. For an offer K with an owned K and an offered
            // partner P, the hint is a highlighted star followed by a plain P.
            if (sameKanji && hint.find(star) == std::string::npos)
                hint = (n < player.AllCards.size() ? Colored(star) : star) + hint;
            if (sameKanji || !i->BonusStarList->empty())
                for (const KanjiCard* p : *i->BonusStarList)
                    if (hint.find(p->Kanji()) == std::string::npos && p->Star < KanjiCard::MAX_STAR)
                        hint += player.AllKanji.find(p->Kanji()) != std::string::npos ? Colored(p->Kanji())
                                                                                      : p->Kanji();
            if (!hint.empty()) {
                merge = true;
                panels.shopStar = true;
            }
        }
        if (label) {
            label->hint = hint;
            label->mergeAvailable = merge;
        }
    }
    // Works over the whole list at once, so it runs after the bonuses of all offers are complete.
    // The cards are drawn in a second loop for that reason.
    KanjiCard::GetSpell4Hint(comparison, shoppingList);
    for (const KanjiCardRef& i : shoppingList)
        i->RenderCard(MyIndex);
}

// Moves the tutorial on after each purchase by raising the event for the current step. In the
// first stage, raising the level-up event at step 2 leads to HandleLevelUpStepTutorial, which sets
// step 3, so the following purchase takes the last case.
void KanjiBoardGameShopManager::TutorialStepAfterPurchase() {
    TutorialOverlayState* overlay = tutorialController;
    if (!overlay)
        return;
    if (Stage() == TutorialStage::First) {
        switch (overlay->step) {
            case 1:
                overlay->OnFinishedBuyStepTutorial.Raise();
                HideShop();
                break;
            case 2:
                overlay->OnFinishedLevelUpStepTutorial.Raise();
                break;
            case 3:
                overlay->OnFinishedUpgradeStepTutorial.Raise();
                HideShop();
                break;
            default:
                break;
        }
        return;
    }
    if (overlay->step == 3) {
        overlay->OnFinishedShowShopStepTutorial.Raise();
        overlay->step = 4;
    } else {
        HideShop();
        // Set before the event is raised, so a handler already sees step 5. From that step on
        // ShowShop refuses to open in this stage.
        overlay->step = 5;
        overlay->OnFinishedTangoStepTutorial.Raise();
    }
}

void KanjiBoardGameShopManager::HandleFinishShowShopStepTutorial() {
    TutorialOverlayState* overlay = tutorialController;
    if (!overlay || !nextTutoKanjiCard[0])
        return;
    overlay->Show();
    overlay->ClearStep();
    const KanjiCardRef card = nextTutoKanjiCard[0];
    overlay->copies.push_back({TutorialCopyKind::PriceLabel, 0, nullptr});
    overlay->copies.push_back({TutorialCopyKind::CardView, 0, [this, card] { ChooseACardToBuy(card); }});
    overlay->cursorShown = true;
}

void KanjiBoardGameShopManager::HandleLevelUpStepTutorial() {
    TutorialOverlayState* overlay = tutorialController;
    if (!overlay)
        return;
    // The step advances even when the stored cards are missing, so the next purchase is still
    // handled as the last one of the first stage.
    overlay->step = 3;
    if (!nextTutoKanjiCard[0] || !nextTutoKanjiCard[1])
        return;
    overlay->Show();
    overlay->ClearStep();
    const KanjiCardRef card = nextTutoKanjiCard[1];
    overlay->copies.push_back({TutorialCopyKind::PriceLabel, 1, nullptr});
    overlay->copies.push_back({TutorialCopyKind::CardView, 1, [this, card] { ChooseACardToBuy(card); }});
    overlay->textKey = "kanjiboard.intro.shopupgrade";
    overlay->textArgs = {
        nextTutoKanjiCard[0]->Kanji(), card->Kanji(),
        KanjiCard::CheckIfHasBonusStar(nextTutoKanjiCard[0]->KanjiInstant, card->KanjiInstant)};
    overlay->cursorShown = true;
}

void KanjiBoardGameShopManager::HandleUpgradeStepTutorial() {
    TutorialOverlayState* overlay = tutorialController;
    PlayerInfo& player = Player();
    if (!overlay || player.CardsOnWait.empty())
        return;
    overlay->Show();
    overlay->ClearStep();
    const KanjiCardRef card = player.CardsOnWait[0];
    // The handler keeps the card alive through its own reference and checks for the seat when
    // tapped, not when the overlay is built. The card is selected without the upgrade list.
    overlay->copies.push_back({TutorialCopyKind::BenchCard, 0, [this, card] {
                                   if (seat)
                                       seat->SelectCard(*card, false, false);
                               }});
    overlay->cursorShown = true;
}
