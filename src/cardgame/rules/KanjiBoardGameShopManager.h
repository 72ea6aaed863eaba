#pragma once
// The shop of one seat: the roll of the offer by level odds, lock and refresh, buying with the
// reading question, selling, experience, buffers with their quiz, bonus-word cards and idiom packs,
// the hints of the offer and the shop's steps of the first two tutorial stages. Headless: panels
// are flags, labels are texts, questions are data answered by index, notices are language keys.
//
// Sections: roles and state · view state · set-up and roll · buying · selling · experience ·
// buffers · bonus words and packs · panel and tutorial.
//
// Shop-list string — the wire form of an offer (room property "<ID>o", "GetPlayerInitedShop"):
//   the kanji of every offered card, in display order, concatenated with no separator; written
//   right after a roll is laid out, never changed by purchases; the idiom pack is not in it. ""
//   means no list: a shop given "" rolls its own offer. A reader takes at most
//   MAX_SHOPPING_LIST_CARDS code points (a longer text is refused whole: no offer) and skips a
//   character that is not a kanji of the match pool (logged).
//
// Draws: every random number comes from RuleRandom's rule stream, in the order the operations
// below state. Threading: main thread only; the 0.5 s pauses are timed tasks of this component
// (without an object, as in tools, they do not wait).

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/ShopQuestion.h"
#include "cardgame/rules/TeamCardFactory.h"
#include "cardgame/rules/TeamEvaluation.h"
#include "engine/Component.h"
#include "engine/Event.h"

class PlayerInfo;
class ShopBroadcaster;
class ShopSeat;
class TutorialOverlayState;

enum class TutorialStage { None, First, Second, Third };

class KanjiBoardGameShopManager : public engine::Component, public TeamCardFactory {
public:
    static constexpr std::size_t MAX_SHOPPING_LIST_CARDS = 16;

    // ---- Roles and state -----------------------------------------------------------------------
    int MyIndex = 0;
    bool IsMainPlayer = false;  // the local user's seat
    bool IsPlayer = false;      // a remote human's seat (a mirror)
    bool IsAI = true;           // a computer seat
    ShopSeat* seat = nullptr;   // the seat controller; none in tools
    ShopBroadcaster* network = nullptr;
    TutorialOverlayState* tutorialController = nullptr;

    std::vector<KanjiCardRef> shoppingList;  // on offer, display order; a purchase removes its card
    std::vector<KanjiCardRef> yojiPack;      // the idiom pack of the last roll; empty for none
    bool isLockingShop = false;
    bool isHavingYojiPack = false;
    std::string ShoppingListString;                 // of the last laid-out roll
    std::string YojiPackString;                     // the pack's kanji of the last laid-out roll, in order
    WordRef weeklyWord;                             // the weekly bonus word, looked up at set-up; may be none
    std::vector<int> BOOST_BONUS_TANGO;             // tango thresholds still pending
    std::vector<int> BOOST_BONUS_YOJI;              // idiom thresholds still pending
    int curAnsweredBuffer = -1;                     // right answers in a row; -1 while no buffer quiz runs
    std::array<KanjiCardRef, 2> nextTutoKanjiCard;  // offer positions 1 and 2 of a tutorial roll
    std::array<int, 2> nextTutoPosition{-1, -1};    // their price label and view positions

    engine::Event<int> OnUpdateGold;   // seat index, after every gold change made here
    engine::Event<int> OnUpdateLevel;  // seat index, after every level gained here

    // ---- View state ----------------------------------------------------------------------------
    struct Panels {
        bool shopping = false;  // the whole shop panel
        bool refresh = true, cards = true, prices = true, hints = true;
        bool yojiPack = false;      // the idiom-pack control
        bool initQuestion = false;  // the reading question of a purchase
        bool buffering = false;     // the buffer quiz
        bool lockImage = false;     // shown while locked (the lock button is primary, else grey)
        bool shopStar = false;      // some offered card can merge
    } panels;
    // Labels of one offer position.
    struct OfferLabel {
        KanjiCardRef card;
        bool shown = false;
        std::string price;  // ".  " + Price + "$  ."
        std::string hint;   // "★" (coloured when owned) and merge partners
        bool mergeAvailable = false;
    };
    std::vector<OfferLabel> offerLabels;  // by offer position of the last layout
    std::string textRefreshPrice, textLevelPrice, textLevelAmount, textBufferPrice;
    std::string yojiPackLabel;  // highlighted idiom, six blanks, price and "$"
    ShopQuestion initQuestion;  // the purchase's reading question
    ShopQuestion bufferQuestion;
    std::string textBufferingStatus;   // "{count}/5"
    int bufferResultShown = -1;        // kind of the last bought buffer's result image
    std::vector<std::string> Notices;  // every notice key shown, in order

    // ---- Set-up and roll -----------------------------------------------------------------------
    void Init();
    // The start of a normal round for this seat: "" rolls, another text rebuilds that list.
    void ShowNewShoppingPanel(std::string_view playerShoppingList);
    struct ShoppingLists {
        std::vector<KanjiCardRef> cards;
        std::vector<KanjiCardRef> pack;
    };
    ShoppingLists GetShoppingList(std::string_view playerShoppingList);
    // One card from the pool with the rarity bag; null when no rarity of the bag has a candidate.
    KanjiCardRef GetRandomCard(const std::vector<KanjiRef>& filteredKanjiList,
                               const std::vector<int>& rarityProbability);
    static KanjiCardRef GenerateACard(int rarity, const KanjiRef& kanjiInstant);
    // The card of a pool kanji at its pool rarity; null for a kanji outside the pool.
    std::shared_ptr<KanjiCard> NWGenerateACardFromString(std::string_view kanji, bool needObject) override;
    void LockShop();
    void RefreshShopManually();
    bool RefreshShop();
    // The rarity bag of a level (each rarity r appended ROLL_RATIO[level][r-1] times, shuffled)
    // and its top rarity (0 when every weight is 0).
    static std::vector<int> RarityBag(int level);
    static int TopRarity(int level);

    // ---- Buying --------------------------------------------------------------------------------
    bool ChooseACardToBuy(const KanjiCardRef& kanjiCard);
    // `button`: index of the pressed answer of the reading question, -1 for none.
    bool BuyACard(const KanjiCardRef& orgCard, const KanjiCardRef& kanjiCard, int button, bool hasInitBonus);
    // An answer of the reading question; false when the buttons take no answer.
    bool AnswerInitQuestion(int index);
    void SelectCard(KanjiCard& kanjiCard);

    // ---- Selling -------------------------------------------------------------------------------
    void SellACard();
    void SellCard(const KanjiCardRef& kanjiCard, NeedUpdate needRefreshTeam);

    // ---- Experience ----------------------------------------------------------------------------
    void BuyExp();

    // ---- Buffers -------------------------------------------------------------------------------
    void ShowBufferQuestion();
    bool StartBuyingBuffer();
    void HideBufferQuestion();
    void RefreshBufferQuestions();
    void InitBufferQuestions();
    // An answer of the buffer question; false when the buttons take no answer.
    bool ChoseBufferQuestion(int button);
    void BuyBuffer();

    // ---- Bonus words and packs -----------------------------------------------------------------
    struct WordBonus {
        WordRef word;
        std::vector<KanjiCardRef> cards;
    };
    // From the highest non-empty bucket at or below maxRarity; no word when none.
    WordBonus GetWordBonusCard(int maxRarity, const OrderedMap<int, KanjiBoardGameManager::WordList>& dict);
    bool BuyAYojiPack(const std::vector<KanjiCardRef>& kanjiCards, int weightYoji);
    // The pack button (main seat): buys the pack on offer with its threshold.
    bool TapYojiPackButton();

    // ---- Panel and tutorial --------------------------------------------------------------------
    void ShowShop();
    void HideShop();
    void SwitchShop();
    void ReRenderShoppingPanel();
    void HandleFinishShowShopStepTutorial();
    void HandleLevelUpStepTutorial();
    void HandleUpgradeStepTutorial();
    // Which offline tutorial stage applies to this shop (None off the local offline seat).
    TutorialStage Stage() const;

    // Makes the view of a laid-out or team-string card; headless views draw nothing.
    std::function<std::shared_ptr<CardView>()> MakeCardView;

private:
    struct RollPool {
        std::array<std::vector<KanjiRef>, 5> byRarity;           // pool order within a rarity
        std::array<std::vector<std::size_t>, 5> weeklyByRarity;  // indexes of weekly-word kanji
    };
    PlayerInfo& Player() const;
    void Notify(std::string_view key);
    void RaiseGold() { OnUpdateGold.Raise(MyIndex); }
    const RollPool& MatchPool();
    RollPool GroupPool(const std::vector<KanjiRef>& pool) const;
    KanjiCardRef DrawCard(const RollPool& pool, const std::vector<int>& bag);
    std::vector<KanjiRef> RollPoolList() const;  // KanjiList minus the kanji owned at MAX_STAR
    KanjiCardRef OwnedCard(const std::string& kanji) const;
    bool FirstTutorialRoll(ShoppingLists& out);
    bool SecondTutorialRoll(ShoppingLists& out);
    void OfferYojiPack(ShoppingLists& out, int topRarity);
    void LayOut(const std::vector<KanjiCardRef>& cards, const std::vector<KanjiCardRef>& pack);
    void AskInitQuestion(const KanjiCardRef& owned, const KanjiCardRef& card);
    void TutorialQuestion(const KanjiCardRef& owned, const KanjiCardRef& card);
    void TutorialStepAfterPurchase();
    void ContinueShopping();
    engine::Task ContinueShoppingTask();
    engine::Task NextBufferQuestionTask();
    bool CanWait() const;
    std::shared_ptr<CardView> NewView();
    void ReturnView(KanjiCard& card);
    OfferLabel* LabelOf(const KanjiCard& card);
    void HighlightOffer(int position, const KanjiCardRef& card);

    KanjiCardRef pendingOwned_, pendingCard_;  // the purchase of the open reading question
    int pendingYojiWeight_ = 0;
    engine::TaskHandle bufferPause_;
    std::vector<engine::Subscription> tutorialSubscriptions_;
    RollPool matchPool_;
    std::unordered_map<std::string, KanjiRef> poolByKanji_;
    const void* matchPoolKey_ = nullptr;
    std::size_t matchPoolSize_ = static_cast<std::size_t>(-1);
    std::string matchPoolWeekly_;
    std::shared_ptr<CardView> nullView_;
};
