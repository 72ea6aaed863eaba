/*
 * Stores app-wide values and carries requests and answers between screens as events. The event
 * objects sit together behind one accessor, and the public methods raise them by reference. A
 * question and its answer use two separate events, with nothing here linking them. Reset returns
 * both the fields and the events to their starting state.
 */
#include "core/GameManager.h"

#include "core/Helper.h"

namespace {

// A new event also needs a line in ClearAll, or its handlers would outlive Reset.
struct Events {
    engine::Event<> onUpdateGold;
    engine::Event<> onUpdatePoint;
    engine::Event<const std::string&, int, int> onShowConfirmation;
    engine::Event<int> onFinishConfirmation;
    engine::Event<const std::string&> onShowWatchAdsConfirmation;
    engine::Event<> onFinishWatchAds;
    engine::Event<> onRoomOpened;
    engine::Event<> onFinishedTutorialStep6;
    engine::Event<> onSkipTutorial;

    void ClearAll() {
        onUpdateGold.Clear();
        onUpdatePoint.Clear();
        onShowConfirmation.Clear();
        onFinishConfirmation.Clear();
        onShowWatchAdsConfirmation.Clear();
        onFinishWatchAds.Clear();
        onRoomOpened.Clear();
        onFinishedTutorialStep6.Clear();
        onSkipTutorial.Clear();
    }
};

// The function-local static lets even another file's static initialiser subscribe, whatever the
// order in which files are initialised.
Events& TheEvents() {
    static Events events;
    return events;
}

// An empty slot means no name has been taken yet, which is how Reset forces a new one.
std::optional<std::string>& DefaultNameSlot() {
    static std::optional<std::string> name;
    return name;
}

}  // namespace

const std::string& GameManager::DefaultName() {
    auto& name = DefaultNameSlot();
    if (!name)
        name = "MR" + std::to_string(Helper::GetDateTimeHourStamp());
    // The reference points into the slot and is valid only until Reset; copy the text to keep it
    // longer.
    return *name;
}

// The field is written before the raise, so a handler that calls GoldValue() gets the new amount.
void GameManager::SetGoldValue(int value) {
    goldValue = value;
    OnUpdateGold().Raise();
}

void GameManager::SetPointValue(int value) {
    pointValue = value;
    OnUpdatePoint().Raise();
}

// The presence check must come before the dereference. Matching is exact: "vi" gives Vietnamese,
// while "VI" and "vi-VN" give English.
Languages GameManager::GetLanguage(std::optional<std::string_view> locale) {
    return locale && *locale == "vi" ? Languages::Vietnamese : Languages::English;
}

std::string GameManager::GetLocale(Languages language) {
    return language == Languages::Vietnamese ? "vi" : "en";
}

engine::Event<>& GameManager::OnUpdateGold() {
    return TheEvents().onUpdateGold;
}
engine::Event<>& GameManager::OnUpdatePoint() {
    return TheEvents().onUpdatePoint;
}
engine::Event<const std::string&, int, int>& GameManager::OnShowConfirmation() {
    return TheEvents().onShowConfirmation;
}
engine::Event<int>& GameManager::OnFinishConfirmation() {
    return TheEvents().onFinishConfirmation;
}
engine::Event<const std::string&>& GameManager::OnShowWatchAdsConfirmation() {
    return TheEvents().onShowWatchAdsConfirmation;
}
engine::Event<>& GameManager::OnFinishWatchAds() {
    return TheEvents().onFinishWatchAds;
}
engine::Event<>& GameManager::OnRoomOpened() {
    return TheEvents().onRoomOpened;
}
engine::Event<>& GameManager::OnFinishedTutorialStep6() {
    return TheEvents().onFinishedTutorialStep6;
}
engine::Event<>& GameManager::OnSkipTutorial() {
    return TheEvents().onSkipTutorial;
}

// Passes price 0, which is below the 1 from which a price is shown.
void GameManager::ShowConfirmation(const std::string& message, int type) {
    OnShowConfirmation().Raise(message, type, 0);
}

void GameManager::ShowPriceConfirmation(const std::string& message, int price) {
    OnShowConfirmation().Raise(message, 1, price);
}

// The event carries only the number, so a listener must know for itself whether the question was
// its own.
void GameManager::FinishConfirmation(int result) {
    OnFinishConfirmation().Raise(result);
}

void GameManager::ShowWatchAdsConfirmation(const std::string& message) {
    OnShowWatchAdsConfirmation().Raise(message);
}

void GameManager::FinishWatchAds() {
    OnFinishWatchAds().Raise();
}

// The level stays stored after the raise, until the next call or Reset.
void GameManager::NotifyRoomOpened(int level) {
    OpenningRoomLevel = level;
    OnRoomOpened().Raise();
}

void GameManager::FinishTutorialStep6() {
    OnFinishedTutorialStep6().Raise();
}

void GameManager::SkipTutorial() {
    OnSkipTutorial().Raise();
}

// The starting values are repeated here by hand, so a new field or changed default in the header
// must be matched here.
void GameManager::Reset() {
    DefaultNameSlot().reset();

    // Written directly rather than through the setters, so no change event is raised halfway
    // through the reset.
    goldValue = 0;
    pointValue = 0;
    AllSlots = DEFAULT_UNLOCKED_CARDS;
    UserRank = "-1";
    ViewedVideos = 0;
    ViewedVideosToday = 0;
    SharedFacebook = true;
    PrivateMessage.clear();
    IsPrivateMessageRead = false;
    PointExchangeTimeStamp = 0;

    IsFinishTutorial = false;
    IsOpenFCGFirstTime = true;
    IsOpenKMGFirstTime = true;
    IsOpenKBGFirstTime = true;
    IsOpenKBGFirstTimeOld = true;
    DailyTasksStep.clear();
    IsLinkAccountSucceeded = false;

    IsOpenKBGSecondTime = false;
    IsOpenKBGThirdTime = false;
    TutorialStep = 0;
    IsExittingGame_Top = false;
    IsExittingGame_Bottom = false;
    IsPausingGame = false;
    IsClosedProgressPanel = false;
    IsPlayAgainMulti = false;
    IsHoldingLinkAccountSucceededNotification = false;
    OpenningRoomLevel = -1;
    ViewedReleaseOverview.clear();

    KanjiToShow.reset();
    KanjiToShowList.clear();
    ProgressDayToShow = 0;
    Game_KanjiList.clear();
    FlashCardLevel = 0;
    FlashCard_KanjiList.clear();
    // Back to no map at all, which differs from an empty map.
    Game_SelectedKanjiButtons.reset();
    GameLoadScreen = ScreenName::WorldMap;
    NetworkLauncher_ = nullptr;
    Online = nullptr;

    GameLanguage = Languages::English;
    GameLanguageInit = Languages::English;

    WeeklyBonusWord = gamemanager_detail::WEEKLY_BONUS_WORD;
    WeeklyBonusWordGrades.reset();
    FacebookPageURI.clear();
    CurAppVersion = CUR_APP_VERSION;
    CloudMessage.clear();
    CloudMessageLink.clear();

    // Handlers are dropped without notice; a screen that lives on must subscribe again to hear
    // further events.
    TheEvents().ClearAll();
}
