#pragma once
// The home hub: today's kanji of the study plan with their unlock (free slots, gold, or a row ticked
// again after a watched ad), the result panel and the game launchers, the notices and the daily
// kanji suggestion, the daily tasks with their shortcuts, the quick games, the room invitation and
// the ways to the other screens. Layout objects are placed by the scene builder; this class only
// shows, hides, fills and wires them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ScreenName.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"

class KanjiInstant;
namespace engine {
class Button;
class Text;
}  // namespace engine

class WorldMapController : public engine::Component {
public:
    using KanjiRef = std::shared_ptr<KanjiInstant>;

    engine::Object* quickStartGameButton_KM = nullptr;
    engine::Object* quickStartGameButton_KB = nullptr;
    engine::Object* panelCloudMessage = nullptr;
    engine::Object* panelSuggestion = nullptr;
    engine::Object* panelPrivateMessage = nullptr;
    engine::Object* panelReleaseNotification = nullptr;
    engine::Object* panelTutorial1 = nullptr;
    engine::Object* panelTutorial2 = nullptr;
    engine::Object* panelTutorialStep8 = nullptr;
    engine::Object* panelHintWord = nullptr;
    engine::Object* panelRoomOpened = nullptr;
    engine::Object* panelProgress = nullptr;
    engine::Object* panelProgressResult = nullptr;
    engine::Object* panelDailyTasks = nullptr;
    // A plan row: children "Text" (the kanji), "ButtonCheck" (ticked), "ButtonUncheck" (unticked,
    // with its ad mark "ImageAd").
    engine::Object* buttonProgressKanji = nullptr;
    // Children "TextNormal" and "TextWaiting".
    engine::Button* buttonUnlockProgress = nullptr;
    engine::Object* buttonProgressResultStartGame_KB = nullptr;
    // Each with a label "Text" and a done mark "ImageDone".
    engine::Object* dailyTaskNews = nullptr;
    engine::Object* dailyTaskVideo = nullptr;
    engine::Object* dailyTaskKBG = nullptr;
    engine::Object* dailyTaskKMG = nullptr;
    engine::Object* dailyTaskFCG = nullptr;
    engine::Object* labelMyWords = nullptr;
    engine::Object* labelMyWordsAdjusted = nullptr;
    engine::Text* textCloudMessage = nullptr;
    engine::Text* textSuggestion = nullptr;
    engine::Text* textPrivateMessage = nullptr;
    engine::Text* textReleaseNotification = nullptr;
    engine::Text* textWeeklyBonus = nullptr;
    engine::Text* textWeeklyBonusHelp = nullptr;
    engine::Text* textWeeklyBonusHelpIntro = nullptr;
    engine::Text* textHintWord = nullptr;
    engine::Text* textRoomOpened = nullptr;
    engine::Text* textTodayProgressKanji = nullptr;
    engine::Text* textProgressLabel = nullptr;
    engine::Text* textProgressUnlockSuccess = nullptr;
    engine::Text* textDailyTaskSteps = nullptr;

    KanjiRef DefaultSuggest_Instant;
    KanjiRef DefaultSuggest_KanjiInstant;
    engine::Object* selectedProgressButton = nullptr;
    KanjiRef selectedProgressKanji;
    std::vector<KanjiRef> unlockTargets;
    std::vector<KanjiRef> uncheckTargets;
    int curGold = 0;
    std::vector<std::string> unlockedList;
    int curProgressDay = 0;
    int curProgressGrade = 0;
    std::string progressTitle;

    // How long the gold wait after a watched ad waits for the server's gold change before it lets
    // the unlock go ahead with what the record shows.
    static constexpr float GOLD_WAIT_SECONDS = 10;
    // Where the new-version notice sends the user (a web page; empty: the notice stays hidden).
    static inline std::string ReleasePageURL;
    // How the platform opens a web link (tests replace it; the default asks the system browser).
    static inline std::function<void(const std::string&)> OpenURL;
    static void OpenLink(const std::string& url);

    // ---- Study plan ------------------------------------------------------------------------------
    void ShowPanelProgress();
    int GetSlots() const;
    void CheckUnlockButton();
    void SwitchCheckingProgressKanji(const KanjiRef& kanji, engine::Object* row);
    void WatchAdsToUnlockKanji(const KanjiRef& kanji, engine::Object* row);
    void HandleAddProgressKanji();
    void RecheckProgressButtonStatus();
    void CheckWatchAdsConfirmation();
    void UnlockProgress();
    void ClosePanelProgress();
    void ClosePanelProgressResult();
    void NavigateToProgressQKMG();
    void NavigateToProgressKBGFocusMode();
    void NavigateToFlashCardGame();
    void GoToFlashCardGame(const std::vector<KanjiRef>* targets);
    void NavigateToProgressDetails();
    void HandleQKMG(bool includesProgress, int maxAmount);
    bool CheckQKMG() const;
    bool CheckQKBG() const;
    void NavigateToKBGFocusMode();
    void SkipTutorial();
    void NextTutorialStep2();
    bool IsGoldWaitRunning() const;

    // ---- Notices and suggestion --------------------------------------------------------------------
    void HandleCloudMessageClick();
    void UpdateReadPrivateMessage();
    void OpenNewRelease();
    void ShowSuggestionPanel();
    void OpenSuggestion();
    void CloseSuggestion();
    void ShowHintWord();
    void CloseHintWord();
    void FillWeeklyBonusWord();

    // ---- Daily tasks, shortcuts, navigation ---------------------------------------------------------
    void CheckDailyTasks();
    void NavigateToDailyTaskNews();
    void NavigateToDailyTaskVideo();
    void NavigateToDailyTaskKBG();
    void NavigateToDailyTaskKMG();
    void NavigateToDailyTaskFCG();
    void NavigateToQKMG();
    void ShowRoomOpenedPanel();
    void NavigateToKBGMulti();
    void NavigateToDictionary();
    void NavigateToKanjiList();
    void NavigateToOfflineGame();
    void NavigateToOnlineGame();
    void NavigateToNewsManager();
    void AdjustMyWordsLabelPosition();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "WorldMapController"; }

private:
    engine::Task WaitForUpdateGoldAndAllowUnlockAll();
    engine::Task Notice(engine::Object* panel, int which);
    void Switch(ScreenName screen, bool bars);
    void SetRowTicked(engine::Object* row, bool ticked);
    std::vector<engine::Object*> Rows() const;

    engine::TaskHandle goldWait_{};
    std::optional<engine::Event<>::Id> watchAdsId_;
    std::optional<engine::Event<>::Id> roomId_;
};
