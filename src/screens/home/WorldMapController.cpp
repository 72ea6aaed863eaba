/*
 * Runs the home hub: on arrival it decides which cards, notices and games to offer, then answers
 * the taps the scene wires to it. Awake notes the held kanji, Start reads the global state and
 * starts four delayed notices, and OnDestroy drops the event subscriptions. The study plan turns
 * on unlockTargets, the ticked kanji: they enable the unlock button, are what UnlockProgress
 * unlocks, and are then handed to the games on the result card. Other screens get their input
 * through static fields, which are set before Switch is called.
 */
#include "screens/home/WorldMapController.h"

#include "engine/Browser.h"

#include <algorithm>

#include "cardgame/online/NetworkLauncher.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "content/DataBaseManager.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/home/HomeRules.h"
#include "shell/AudioController.h"
#include "shell/FormatText.h"
#include "userdata/DailyTasks.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace {

using KanjiRef = WorldMapController::KanjiRef;

// Without a current engine a local generator takes over. It is static, so successive draws
// continue one sequence instead of each starting again from the seed.
engine::Random& HubRandom() {
    // One named stream of the engine: a seeded run draws the same kanji again.
    static engine::Random fallback(7);
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetRandom("home") : fallback;
}

// The result is used as an index right away, so size must be above zero; the callers test for an
// empty list first.
int RandomIndex(std::size_t size) {
    return HubRandom().Range(0, static_cast<int>(size));
}

engine::Text* TextOf(engine::Object* object, std::string_view child) {
    engine::Object* found = object ? object->Find(child) : nullptr;
    return found ? found->GetComponent<engine::Text>() : nullptr;
}

void SetShown(engine::Object* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Asks the user's own list. HeldKunKanji and HeldTableKanji go by the table's unlock flag instead,
// so a check depends on which of the two sources it uses.
bool Holds(const std::string& kanji) {
    return DataBaseManager::UserData_KanjiList.Find(kanji) != nullptr;
}

std::vector<KanjiRef> HeldKunKanji() {
    std::vector<KanjiRef> held;
    for (const KanjiRef& kanji : DataBaseManager::KanjiList)
        if (kanji->GetUnlock() == 1 && !kanji->GetKunYomi().empty())
            held.push_back(kanji);
    return held;
}

int HeldTableKanji() {
    int n = 0;
    for (const KanjiRef& kanji : DataBaseManager::KanjiList)
        n += kanji->GetUnlock() == 1;
    return n;
}

// Most learnt first; equal levels keep their order.
std::vector<KanjiRef> ByLevel(std::vector<KanjiRef> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const KanjiRef& a, const KanjiRef& b) { return a->Level() > b->Level(); });
    return list;
}

}  // namespace

// ---- Arrival and closing ----------------------------------------------------------------------------

void WorldMapController::Awake() {
    // A snapshot of the characters held on arrival. GetSlots counts it and ShowPanelProgress
    // filters by it, so both work from the state at Awake and not from the live list.
    unlockedList.clear();
    for (const auto& entry : DataBaseManager::UserData_KanjiList)
        unlockedList.push_back(entry.first);
    if (buttonProgressKanji)
        buttonProgressKanji->SetActive(false);
}

void WorldMapController::Start() {
    // 1. Tutorial overlays.
    if (GameManager::IsFinishTutorial) {
        SetShown(panelTutorial1, false);
        SetShown(panelTutorial2, false);
        SetShown(panelTutorialStep8, false);
    } else {
        // The stored status says finished; the running app goes on with the tutorial.
        GameManager::IsFinishTutorial = true;
        // The save has to sit between the two assignments, because it stores the flag as it stands
        // at that moment.
        GameStatus::SaveStatus();
        GameManager::IsFinishTutorial = false;
        // A step of 7 on arrival becomes 8 and brings up the step 8 overlay. With another step, 0
        // for example, the tutorial opens at its first overlay.
        if (GameManager::TutorialStep == 7) {
            GameManager::TutorialStep = 8;
            SetShown(panelTutorialStep8, true);
            SetShown(panelTutorial1, false);
        } else {
            SetShown(panelTutorialStep8, false);
            SetShown(panelTutorial1, true);
        }
        SetShown(panelTutorial2, false);
    }
    // 2. Menu music.
    AudioController::Play(true);
    // 3. The four notices, each decided a second after arrival.
    StartTask(Notice(panelCloudMessage, 0));
    StartTask(Notice(panelSuggestion, 1));
    StartTask(Notice(panelPrivateMessage, 2));
    StartTask(Notice(panelReleaseNotification, 3));
    // 4. This week's bonus word.
    FillWeeklyBonusWord();
    // 5. The room invitation, now and while the hub is open.
    if (GameManager::OpenningRoomLevel >= 0)
        ShowRoomOpenedPanel();
    else
        SetShown(panelRoomOpened, false);
    // The event outlives this screen and the callback captures this, so the id is kept for
    // OnDestroy to remove it.
    roomId_ = GameManager::OnRoomOpened().Add([this] { ShowRoomOpenedPanel(); });
    // 6. Quick games.
    SetShown(quickStartGameButton_KM, CheckQKMG());
    SetShown(quickStartGameButton_KB, CheckQKBG());
    // 7. The plan's name and grade.
    if (textProgressLabel)
        textProgressLabel->text.clear();
    // These members must be set before step 8, as ShowPanelProgress builds its title and list from
    // them. A grade option that is not a number becomes 0 through atoi.
    if (DataBaseManager::IsSetProgress) {
        curProgressDay = DataBaseManager::GetKanjiProgressCurrentDay();
        progressTitle = LanguageManager::GetText("share.progress." +
                                                 FireBaseManager::GetOption(Options::CurrentProgress));
        curProgressGrade = std::atoi(FireBaseManager::GetOption(Options::CurrentProgressGrade).c_str());
        if (textProgressLabel)
            textProgressLabel->text = progressTitle + " N" + std::to_string(curProgressGrade);
    }
    // 8. The plan panel, or the hint word in its place.
    SetShown(panelProgress, false);
    SetShown(panelProgressResult, false);
    SetShown(panelHintWord, false);
    // At most one of the two is shown. The closed flag is static, so it reaches beyond this
    // screen: while it is set, a later arrival skips the plan and offers the hint word if that
    // option is on.
    if (!GameManager::IsClosedProgressPanel && DataBaseManager::IsSetProgress)
        ShowPanelProgress();
    else if (FireBaseManager::GetOption(Options::IsTurnedOnWorldHint) == "1")
        ShowHintWord();
    // 9, 10.
    CheckDailyTasks();
    AdjustMyWordsLabelPosition();
}

// Both events belong to GameManager and their callbacks hold a plain pointer to this controller,
// so a subscription left behind would call into a destroyed object. With the ids cleared, a second
// call removes nothing.
void WorldMapController::OnDestroy() {
    if (roomId_)
        GameManager::OnRoomOpened().Remove(*roomId_);
    if (watchAdsId_)
        GameManager::OnFinishWatchAds().Remove(*watchAdsId_);
    roomId_.reset();
    watchAdsId_.reset();
}

void WorldMapController::Switch(ScreenName screen, bool bars) {
    StartTask(ScreenManager::SwitchToScreen(screen, bars));
}

// ---- Study plan ------------------------------------------------------------------------------------

int WorldMapController::GetSlots() const {
    // Gold is read live, while the number of held kanji is the one noted on arrival. Callers treat
    // a result of zero or less as no free slot.
    return home::GetSlots(GameManager::AllSlots, GameManager::goldValue, GameManager::KANJI_PRICE,
                          static_cast<int>(unlockedList.size()));
}

void WorldMapController::CheckUnlockButton() {
    if (buttonUnlockProgress)
        buttonUnlockProgress->interactable = !unlockTargets.empty();
}

// Collects the clones by skipping the template among its parent's children. The result is a
// separate list of pointers, which lets ShowPanelProgress destroy the rows while going through it.
std::vector<engine::Object*> WorldMapController::Rows() const {
    std::vector<engine::Object*> rows;
    if (!buttonProgressKanji || !buttonProgressKanji->Parent())
        return rows;
    engine::Object* parent = buttonProgressKanji->Parent();
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (engine::Object* child = parent->GetChild(i); child != buttonProgressKanji)
            rows.push_back(child);
    return rows;
}

// Keeps exactly one of the two marks visible. RecheckProgressButtonStatus knows an unticked row by
// its visible ButtonUncheck, so changing the marks elsewhere would mislead it. The row must not be
// null.
void WorldMapController::SetRowTicked(engine::Object* row, bool ticked) {
    if (engine::Text* label = TextOf(row, "Text"))
        label->color = ticked ? ColorManager::Primary : ColorManager::Information;
    SetShown(row->Find("ButtonCheck"), ticked);
    SetShown(row->Find("ButtonUncheck"), !ticked);
}

// Rebuilds the plan for curProgressDay: kanji not done and not yet held become tiles, and as many
// as there are free slots start ticked. Old tiles and both target lists are cleared first, so it
// can run again.
void WorldMapController::ShowPanelProgress() {
    if (textTodayProgressKanji)
        textTodayProgressKanji->text = shelltext::Format(
            LanguageManager::GetText("worldmap.progress.title"),
            {progressTitle, std::to_string(curProgressGrade), std::to_string(curProgressDay)});
    SetShown(panelProgress, true);

    std::vector<KanjiRef> rows;
    for (const auto& entry : DataBaseManager::GetKanjiProgressListByDay(curProgressDay, curProgressGrade)) {
        if (!entry || entry->Done || !entry->KanjiInstant)
            continue;
        if (std::find(unlockedList.begin(), unlockedList.end(), entry->KanjiInstant->Kanji()) !=
            unlockedList.end())
            continue;
        rows.push_back(entry->KanjiInstant);
    }
    unlockTargets.clear();
    uncheckTargets.clear();
    for (engine::Object* old : Rows())
        engine::Destroy(old);
    int s = GetSlots();
    engine::Object* parent = buttonProgressKanji ? buttonProgressKanji->Parent() : nullptr;
    // With 12 kanji and 3 slots, tiles 0 to 2 start ticked and enter unlockTargets, tiles 3 to 9
    // start unticked, and the last two kanji get no tile. s runs on below zero, to -7 here, which
    // the s > 0 tests allow for.
    for (std::size_t i = 0; i < rows.size() && i < 10 && parent; ++i) {
        const KanjiRef kanji = rows[i];
        engine::Object* row = engine::Instantiate(*buttonProgressKanji, parent);
        row->SetName("Row" + std::to_string(i));
        row->rect.localScale = {1, 1, 1};
        row->SetActive(true);
        if (engine::Text* label = TextOf(row, "Text"))
            label->text = kanji->Kanji();
        SetRowTicked(row, s > 0);
        if (s > 0)
            unlockTargets.push_back(kanji);
        // The callback keeps its own copy of the kanji ref, since rows is local. It holds the row
        // as a plain pointer, which works because the button is the row's child.
        if (auto* check = row->Find("ButtonCheck")->GetComponent<engine::Button>())
            check->onClick.Add([this, kanji, row] { SwitchCheckingProgressKanji(kanji, row); });
        if (auto* uncheck = row->Find("ButtonUncheck")->GetComponent<engine::Button>())
            uncheck->onClick.Add([this, kanji, row] { WatchAdsToUnlockKanji(kanji, row); });
        --s;
    }
    CheckUnlockButton();
}

void WorldMapController::SwitchCheckingProgressKanji(const KanjiRef& kanji, engine::Object* row) {
    auto at = std::find(unlockTargets.begin(), unlockTargets.end(), kanji);
    if (at != unlockTargets.end()) {
        // Must come before the recheck at the end, which looks only at rows whose empty mark is
        // visible and would otherwise pass over this one.
        SetRowTicked(row, false);
        SetShown(row->Find("ButtonUncheck/ImageAd"), false);
        unlockTargets.erase(at);
        uncheckTargets.push_back(kanji);
        CheckUnlockButton();
    }
    RecheckProgressButtonStatus();
}

void WorldMapController::RecheckProgressButtonStatus() {
    // r is the number of slots left. With 3 slots and 3 ticks it is 0 and unticked tiles carry the
    // badge; unticking one makes it 1 and the badges go. It can fall below zero, since a kanji
    // earned by a video is ticked without a free slot.
    const int r = GetSlots() - static_cast<int>(unlockTargets.size());
    for (engine::Object* row : Rows()) {
        engine::Object* uncheck = row->Find("ButtonUncheck");
        if (uncheck && uncheck->ActiveSelf())
            SetShown(uncheck->Find("ImageAd"), r <= 0);
    }
}

// Handles a tap on an empty mark. With a slot left the kanji is ticked at once; otherwise the user
// is offered a video, and the tick follows when the video's event arrives.
void WorldMapController::WatchAdsToUnlockKanji(const KanjiRef& kanji, engine::Object* row) {
    if (GameManager::ViewedVideosToday >= GameManager::MaxVideoViewsADay) {
        FireBaseManager::Toast("share.watchads.notification.maxview");
        return;
    }
    selectedProgressButton = row;
    selectedProgressKanji = kanji;
    if (GetSlots() - static_cast<int>(unlockTargets.size()) > 0) {
        HandleAddProgressKanji();
        return;
    }
    // The answer may come after the hub is gone, so the callback holds a Ref and gives up when it
    // is empty. The character is copied, as the kanji parameter is a reference that may no longer
    // be valid by then.
    engine::Ref<WorldMapController> self(this);
    const std::string text = kanji->Kanji();
    FireBaseManager::CheckConnection([self, text](bool connected) {
        WorldMapController* hub = self.Get();
        if (!hub)
            return;
        if (!connected) {
            FireBaseManager::Toast("share.error.internet");
            return;
        }
        GameManager::ShowWatchAdsConfirmation(
            shelltext::Format(LanguageManager::GetText("share.watchads.unlock"), {text}));
        // One subscription at most; it stays until the screen is closed.
        if (hub->watchAdsId_)
            GameManager::OnFinishWatchAds().Remove(*hub->watchAdsId_);
        // The earlier subscription is removed first, because two of them would run the handler
        // twice for one video. The plain hub pointer can be captured here since OnDestroy removes
        // the subscription.
        hub->watchAdsId_ = GameManager::OnFinishWatchAds().Add([hub] { hub->CheckWatchAdsConfirmation(); });
    });
}

// Ticks the remembered tile, either directly or after a video. The search keeps a kanji that is
// already ticked from entering unlockTargets twice.
void WorldMapController::HandleAddProgressKanji() {
    if (selectedProgressButton && selectedProgressKanji) {
        SetRowTicked(selectedProgressButton, true);
        if (std::find(unlockTargets.begin(), unlockTargets.end(), selectedProgressKanji) ==
            unlockTargets.end()) {
            unlockTargets.push_back(selectedProgressKanji);
            CheckUnlockButton();
        }
        std::erase(uncheckTargets, selectedProgressKanji);
    }
    RecheckProgressButtonStatus();
}

// Runs when a video has been watched. A wait still running from an earlier one is stopped first,
// so a single task at a time controls the unlock button.
void WorldMapController::CheckWatchAdsConfirmation() {
    if (goldWait_.Valid())
        StopTask(goldWait_);
    goldWait_ = StartTask(WaitForUpdateGoldAndAllowUnlockAll());
    FireBaseManager::UpdateVideoViewed();
    HandleAddProgressKanji();
}

bool WorldMapController::IsGoldWaitRunning() const {
    return goldWait_.Valid() && IsTaskRunning(goldWait_);
}

engine::Task WorldMapController::WaitForUpdateGoldAndAllowUnlockAll() {
    // The wait compares against the amount noted here, so an update that leaves the gold the same
    // does not end it early.
    curGold = GameManager::goldValue;
    engine::Text* normal =
        buttonUnlockProgress ? TextOf(buttonUnlockProgress->GetObject(), "TextNormal") : nullptr;
    engine::Text* waiting =
        buttonUnlockProgress ? TextOf(buttonUnlockProgress->GetObject(), "TextWaiting") : nullptr;
    if (normal)
        normal->GetObject()->SetActive(false);
    if (waiting)
        waiting->GetObject()->SetActive(true);
    // The server's reward for the view changes the gold; when it does not come, the wait still
    // ends, so the button never stays dead.
    engine::Engine* e = engine::Engine::Current();
    // Unscaled time keeps the limit independent of the game's time scale. Without an engine there
    // is no clock, and the loop then ends only when the gold changes.
    const double until = (e ? e->GetTime().unscaledTime : 0) + GOLD_WAIT_SECONDS;
    while (GameManager::goldValue == curGold && (!e || e->GetTime().unscaledTime < until)) {
        // Repeated in each frame because ticking or unticking a kanji meanwhile calls
        // CheckUnlockButton, which can switch the button on again.
        if (buttonUnlockProgress)
            buttonUnlockProgress->interactable = false;
        co_await engine::NextFrame();
    }
    if (buttonUnlockProgress)
        buttonUnlockProgress->interactable = true;
    if (waiting)
        waiting->GetObject()->SetActive(false);
    if (normal)
        normal->GetObject()->SetActive(true);
    goldWait_ = {};
}

// unlockTargets is not cleared here: the count in the message and the games on the result card
// still need it. The card game is checked again because the new kanji may bring the count up to
// what it asks for.
void WorldMapController::UnlockProgress() {
    FireBaseManager::UnlockKanjiBash(unlockTargets, false);
    ClosePanelProgress();
    if (textProgressUnlockSuccess)
        textProgressUnlockSuccess->text =
            shelltext::Format(LanguageManager::GetText("worldmap.progress.unlocksuccess"),
                              {std::to_string(unlockTargets.size())});
    SetShown(panelProgressResult, true);
    SetShown(buttonProgressResultStartGame_KB, CheckQKBG());
}

void WorldMapController::ClosePanelProgress() {
    GameManager::IsClosedProgressPanel = true;
    SetShown(panelProgress, false);
}

void WorldMapController::ClosePanelProgressResult() {
    GameManager::IsClosedProgressPanel = true;
    SetShown(panelProgressResult, false);
}

void WorldMapController::NavigateToProgressQKMG() {
    HandleQKMG(true, GameManager::KMG_MAX_QUICK_KANJI);
}

void WorldMapController::NavigateToProgressKBGFocusMode() {
    KanjiBoardGameManager::ReferKanjiList = unlockTargets;
    NavigateToKBGFocusMode();
}

void WorldMapController::OpenLink(const std::string& url) {
    // Tests put their own opener in OpenURL; the program opens the system's browser.
    if (OpenURL)
        OpenURL(url);
    else
        engine::Browser::Open(url);
}

void WorldMapController::NavigateToFlashCardGame() {
    GoToFlashCardGame(nullptr);
}

// A null pointer means the plan's ticked kanji. The list is copied into GameManager before this
// returns, so a caller may pass the address of a local one.
void WorldMapController::GoToFlashCardGame(const std::vector<KanjiRef>* targets) {
    GameManager::FlashCardLevel = -1;
    GameManager::FlashCard_KanjiList = targets ? *targets : unlockTargets;
    Switch(ScreenName::FlashCardGame, false);
}

void WorldMapController::NavigateToProgressDetails() {
    GameManager::ProgressDayToShow = curProgressDay;
    Switch(ScreenName::KanjiList, true);
}

void WorldMapController::HandleQKMG(bool includesProgress, int maxAmount) {
    GameManager::Game_KanjiList.clear();
    std::vector<KanjiRef> held;
    for (const KanjiRef& kanji : DataBaseManager::KanjiList)
        if (kanji->GetUnlock() == 1)
            held.push_back(kanji);
    for (int i = 0; i < maxAmount; ++i) {
        // The pool is chosen anew for each draw: asked for 5 with 2 ticked kanji, the first two
        // draws take those and the other three come from held. As pool is a reference, drawing
        // removes kanji from unlockTargets itself.
        std::vector<KanjiRef>& pool = includesProgress && !unlockTargets.empty() ? unlockTargets : held;
        // Fewer kanji than asked: the game gets what there is (never a draw from an empty pool).
        if (pool.empty())
            break;
        const int at = RandomIndex(pool.size());
        GameManager::Game_KanjiList.push_back(pool[static_cast<std::size_t>(at)]);
        pool.erase(pool.begin() + at);
    }
    if (GameManager::Game_KanjiList.empty()) {
        FireBaseManager::Toast("flashcard.validation.not-enough-kanji");
        return;
    }
    GameManager::GameLoadScreen = ScreenName::WorldMap;
    Switch(ScreenName::KanjiMatchingGame, false);
}

bool WorldMapController::CheckQKMG() const {
    return HeldTableKanji() >= GameManager::KMG_MAX_QUICK_KANJI;
}

// Needs MAX_BOOST_AMOUNT kanji with a kun reading for each entry of BOOST_ROUND.
// NavigateToDailyTaskKBG repeats this sum, so the two must change together.
bool WorldMapController::CheckQKBG() const {
    if (GameManager::IsOpenKBGFirstTime)
        return false;
    return static_cast<int>(HeldKunKanji().size()) >=
           KanjiBoardGameManager::MAX_BOOST_AMOUNT *
               static_cast<int>(KanjiBoardGameManager::BOOST_ROUND.size());
}

void WorldMapController::NavigateToKBGFocusMode() {
    KanjiBoardGameManager::GameMode = GameBoardMode::VSBotsFocus;
    Switch(ScreenName::KanjiBoardGame, false);
}

// Start left the running flag false, so it is set here. The room notice tests it and may appear
// from now on.
void WorldMapController::SkipTutorial() {
    GameManager::IsFinishTutorial = true;
    SetShown(panelTutorial1, false);
    GameManager::SkipTutorial();
}

void WorldMapController::NextTutorialStep2() {
    SetShown(panelTutorial1, false);
    SetShown(panelTutorial2, true);
}

// ---- Notices and suggestion ------------------------------------------------------------------------

engine::Task WorldMapController::Notice(engine::Object* panel, int which) {
    // Hidden at first and decided after the wait from the values that hold then, so a message
    // arriving within that second is still shown.
    SetShown(panel, false);
    co_await engine::Seconds(1);
    switch (which) {
        case 0:
            if (!GameManager::CloudMessage.empty()) {
                if (textCloudMessage)
                    textCloudMessage->text = GameManager::CloudMessage;
                SetShown(panel, true);
            }
            break;
        case 1:
            // Both opening and closing the suggestion store the stamp tested here. The panel
            // argument is not used in this case, as ShowSuggestionPanel shows the panel itself.
            if (!home::ClosedToday(FireBaseManager::GetOption(Options::ClosedSuggestion),
                                   Helper::GetDateTimeStamp()))
                ShowSuggestionPanel();
            break;
        case 2:
            if (!GameManager::IsPrivateMessageRead && !GameManager::PrivateMessage.empty()) {
                if (textPrivateMessage)
                    textPrivateMessage->text = GameManager::PrivateMessage;
                SetShown(panel, true);
            }
            break;
        default:
            // Shown only when there is a page to send the user to.
            if (GameManager::IsFinishTutorial && GameManager::CurAppVersion != GameManager::CUR_APP_VERSION &&
                home::IsWebLink(ReleasePageURL)) {
                if (textReleaseNotification)
                    textReleaseNotification->text = LanguageManager::GetText("releaseoverview.notification");
                SetShown(panel, true);
            }
            break;
    }
}

void WorldMapController::HandleCloudMessageClick() {
    if (home::IsWebLink(GameManager::CloudMessageLink))
        OpenLink(GameManager::CloudMessageLink);
}

void WorldMapController::UpdateReadPrivateMessage() {
    FireBaseManager::UpdateReadPrivateMessage();
    SetShown(panelPrivateMessage, false);
}

void WorldMapController::OpenNewRelease() {
    if (home::IsWebLink(ReleasePageURL))
        OpenLink(ReleasePageURL);
}

void WorldMapController::FillWeeklyBonusWord() {
    const auto* word = DataBaseManager::VocabDict.Find(GameManager::WeeklyBonusWord);
    const std::string w = word && *word ? DataBaseManager::ReplaceHighlight((*word)->Word) : std::string();
    if (textWeeklyBonusHelp)
        textWeeklyBonusHelp->text =
            shelltext::Format(LanguageManager::GetText("kanjiboard.worldlist.thisweekword"), {w});
    // Worked out once and kept in GameManager, so later visits reuse it. It has to be set before
    // it is dereferenced below.
    if (!GameManager::WeeklyBonusWordGrades)
        GameManager::WeeklyBonusWordGrades = KanjiRarityData::GetWeeklyWordGrades();
    const std::string pools = home::PoolsText(*GameManager::WeeklyBonusWordGrades);
    if (textWeeklyBonus)
        textWeeklyBonus->text = w + "\n" +
                                shelltext::Format("<color={0}><size=20>       {1}</size></color>",
                                                  {ColorManager::Hex_White, pools});
    if (textWeeklyBonusHelpIntro)
        textWeeklyBonusHelpIntro->text =
            shelltext::Format(LanguageManager::GetText("helper.thisweekintro"), {pools});
}

void WorldMapController::ShowSuggestionPanel() {
    // The search runs only while no suggestion has been found, so this controller goes on offering
    // the same pair.
    if (!DefaultSuggest_Instant) {
        std::vector<KanjiRef> bases;
        for (const auto& entry : DataBaseManager::UserData_KanjiList)
            if (const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(entry.first))
                bases.push_back(*kanji);
        const home::Suggestion found = home::FindSuggestion(
            ByLevel(bases), [](const std::string& c) { return Holds(c); },
            [](const std::string& c) {
                const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(c);
                return kanji ? *kanji : KanjiRef();
            });
        DefaultSuggest_Instant = found.suggested;
        DefaultSuggest_KanjiInstant = found.related;
    }
    // From here on the related kanji is read without a test of its own, so a search result must
    // have both kanji or neither.
    if (!DefaultSuggest_Instant)
        return;
    if (textSuggestion)
        textSuggestion->text = shelltext::Format(
            LanguageManager::GetText("worldmap.suggestion"),
            {DefaultSuggest_Instant->Kanji(), std::to_string(home::GradeOf(*DefaultSuggest_Instant)),
             DefaultSuggest_KanjiInstant->Kanji(),
             std::to_string(home::GradeOf(*DefaultSuggest_KanjiInstant))});
    SetShown(panelSuggestion, true);
}

void WorldMapController::OpenSuggestion() {
    if (!DefaultSuggest_Instant)
        return;
    GameManager::KanjiToShow = DefaultSuggest_Instant;
    GameManager::KanjiToShowList = {DefaultSuggest_KanjiInstant, DefaultSuggest_Instant};
    std::vector<std::string> points = home::CodePoints(home::LookAlikeText(*DefaultSuggest_Instant));
    // Look-alikes are added from last to first, after the pair. With the text ABCD, B suggested
    // and D related, the list becomes D, B, C, A. Characters not in the dictionary are left out.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (*it == DefaultSuggest_Instant->Kanji() || *it == DefaultSuggest_KanjiInstant->Kanji())
            continue;
        if (const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(*it))
            GameManager::KanjiToShowList.push_back(*kanji);
    }
    // Opening the suggestion stores the same stamp as closing it, so the notice does not come back
    // that day.
    FireBaseManager::UpdateOption(Options::ClosedSuggestion, std::to_string(Helper::GetDateTimeStamp()),
                                  true);
    Switch(ScreenName::KanjiList, true);
}

void WorldMapController::CloseSuggestion() {
    SetShown(panelSuggestion, false);
    FireBaseManager::UpdateOption(Options::ClosedSuggestion, std::to_string(Helper::GetDateTimeStamp()),
                                  true);
}

void WorldMapController::ShowHintWord() {
    if (!GameManager::IsFinishTutorial)
        return;
    std::string id;
    if (!DataBaseManager::UserData_Bookmarks.empty()) {
        id = DataBaseManager::UserData_Bookmarks[static_cast<std::size_t>(
            RandomIndex(DataBaseManager::UserData_Bookmarks.size()))];
    } else {
        std::vector<std::string> held;
        for (const auto& entry : DataBaseManager::UserData_KanjiList)
            held.push_back(entry.first);
        // A character without words is removed so that it is not drawn again. If none has words,
        // the loop ends with an empty list and an empty id.
        while (!held.empty() && id.empty()) {
            const int at = RandomIndex(held.size());
            const auto* words = DataBaseManager::VocabDictByKanji.Find(held[static_cast<std::size_t>(at)]);
            if (words && !words->empty())
                id = (*words)[static_cast<std::size_t>(RandomIndex(words->size()))]->ID;
            else
                held.erase(held.begin() + at);
        }
    }
    // A bookmark may name a word the dictionary does not have; the panel then stays hidden.
    const auto* word = DataBaseManager::VocabDict.Find(id);
    if (!word || !*word)
        return;
    if (textHintWord)
        textHintWord->text =
            shelltext::Format("{0}\n<size={1}><color={2}>{3}</color>\n<color={4}>{5}</color></size>",
                              {(*word)->Word, "24", ColorManager::Hex_Info, (*word)->Pronounce,
                               ColorManager::Hex_White, (*word)->Meaning()});
    SetShown(panelHintWord, true);
}

void WorldMapController::CloseHintWord() {
    SetShown(panelHintWord, false);
}

// ---- Daily tasks, shortcuts and navigation -----------------------------------------------------------

void WorldMapController::CheckDailyTasks() {
    DailyTasks::CheckDailySteps();
    const home::DailyTasksShown shown = home::ReadDailyTasks(GameManager::DailyTasksStep);
    if (!shown.panelShown) {
        SetShown(panelDailyTasks, false);
        return;
    }
    SetShown(panelDailyTasks, true);
    if (textDailyTaskSteps)
        textDailyTaskSteps->text = shown.counter;
    // The position in this array is the index into shown.done: news, video, card game, matching
    // game, flash cards. The order must match what home::ReadDailyTasks fills, and the loop's 5
    // the number of rows.
    engine::Object* rows[] = {dailyTaskNews, dailyTaskVideo, dailyTaskKBG, dailyTaskKMG, dailyTaskFCG};
    for (std::size_t i = 0; i < 5; ++i) {
        if (!rows[i])
            continue;
        SetShown(rows[i]->Find("ImageDone"), shown.done[i]);
        if (engine::Text* label = TextOf(rows[i], "Text"))
            label->color = shown.done[i] ? ColorManager::Primary : ColorManager::White;
    }
}

void WorldMapController::NavigateToDailyTaskNews() {
    Switch(ScreenName::NewsManager, true);
}

void WorldMapController::NavigateToDailyTaskVideo() {
    Switch(ScreenName::NewsManager, true);
}

void WorldMapController::NavigateToDailyTaskKBG() {
    const std::size_t n = HeldKunKanji().size();
    if (static_cast<int>(n) < KanjiBoardGameManager::MAX_BOOST_AMOUNT *
                                  static_cast<int>(KanjiBoardGameManager::BOOST_ROUND.size())) {
        shelltext::Toast(shelltext::Format(LanguageManager::GetText("game.kanjicardgamebot.disable"),
                                           {std::to_string(n)}));
        return;
    }
    NavigateToKBGFocusMode();
}

void WorldMapController::NavigateToDailyTaskKMG() {
    // HandleQKMG would accept fewer kanji. The task asks for the full KMG_MAX_LEARN_KANJI
    // beforehand, so its game gets that many.
    if (HeldTableKanji() >= GameManager::KMG_MAX_LEARN_KANJI)
        HandleQKMG(false, GameManager::KMG_MAX_LEARN_KANJI);
    else
        FireBaseManager::Toast("flashcard.validation.not-enough-kanji");
}

void WorldMapController::NavigateToDailyTaskFCG() {
    if (DataBaseManager::UserData_KanjiList.size() == 0) {
        FireBaseManager::Toast("flashcard.validation.not-enough-kanji");
        return;
    }
    // Kanji unlocked but not yet learnt are preferred; when there are none, the unlocked ones are
    // used. Sorting before the cut keeps the highest levels.
    std::vector<KanjiRef> targets = ByLevel(DataBaseManager::GetUnlockedUnlearntKanjiList());
    if (targets.empty())
        targets = ByLevel(DataBaseManager::GetUnlockedKanjiInstantList());
    // The size is tested first because resize would pad a shorter list with empty refs.
    if (targets.size() > static_cast<std::size_t>(GameManager::FCG_MAX_QUICK_KANJI))
        targets.resize(GameManager::FCG_MAX_QUICK_KANJI);
    GoToFlashCardGame(&targets);
}

void WorldMapController::NavigateToQKMG() {
    HandleQKMG(false, GameManager::KMG_MAX_QUICK_KANJI);
}

void WorldMapController::ShowRoomOpenedPanel() {
    // This also hides: when the event fires and one of the four conditions fails, the invitation
    // goes away. The text is written only when shown, so RoomLevelText gets a level of zero or
    // more.
    const bool shown = !NetworkLauncher::IsMatchingMultiPlay && !NetworkLauncher::IsOnGame &&
                       GameManager::IsFinishTutorial && GameManager::OpenningRoomLevel >= 0;
    if (shown && textRoomOpened)
        textRoomOpened->text = shelltext::Format(LanguageManager::GetText("worldmap.roomopened"),
                                                 {home::RoomLevelText(GameManager::OpenningRoomLevel)});
    SetShown(panelRoomOpened, shown);
}

void WorldMapController::NavigateToKBGMulti() {
    const int level = GameManager::OpenningRoomLevel;
    // The level is an index into MultiPlayerMode. With three modes, levels 0 to 2 would connect
    // directly, while -1 or 3 would lead to the online games screen.
    if (level < 0 || level >= static_cast<int>(KanjiBoardGameManager::MultiPlayerMode.size())) {
        NavigateToOnlineGame();
        return;
    }
    KanjiBoardGameManager::GameMode = KanjiBoardGameManager::MultiPlayerMode[static_cast<std::size_t>(level)];
    if (NetworkLauncher* launcher = GameManager::NetworkLauncher_.Get())
        launcher->Connect();
    SetShown(panelRoomOpened, false);
}

void WorldMapController::NavigateToDictionary() {
    Switch(ScreenName::Dictionary, true);
}

void WorldMapController::NavigateToKanjiList() {
    Switch(ScreenName::KanjiList, true);
}

void WorldMapController::NavigateToOfflineGame() {
    Switch(ScreenName::GameNavOffline, true);
}

void WorldMapController::NavigateToOnlineGame() {
    Switch(ScreenName::GameNavOnline, true);
}

void WorldMapController::NavigateToNewsManager() {
    Switch(ScreenName::NewsManager, true);
}

// Shows one of the two caption placements and hides the other, by the screen's shape. Without an
// engine it assumes the 1080 x 1920 portrait reference.
void WorldMapController::AdjustMyWordsLabelPosition() {
    engine::Engine* e = engine::Engine::Current();
    const engine::Vec2 size = e ? e->ScreenSize() : engine::Vec2{1080, 1920};
    const bool fourByThree = home::IsFourByThree(static_cast<int>(size.x), static_cast<int>(size.y));
    SetShown(labelMyWordsAdjusted, fourByThree);
    SetShown(labelMyWords, !fourByThree);
}
