#pragma once
// The app's global state: economy and game constants, the user's values mirrored from the cloud
// record, the flags of the status file, values handed from screen to screen, the language, and the
// static events through which screens ask for the app-wide dialogs and hear their answers.
//
// Sections: constants · cloud values (gold and points raise events) · status-file flags · flags of
// the run · hand-over fields · language · remote configuration and push · events · requests.
//
// Threading: main thread only. Service completions reach app code through the engine's main-thread
// queue, so no field here needs a lock. Every mutable field is constant-initialised (no constructor
// runs before main), so reading one from anywhere, at any time, sees its initial value; Reset()
// restores those values for tests and for a change of user. The events are created on first use.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Languages.h"
#include "core/ScreenName.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "server/Protocol.h"

class KanjiInstant;
class NetworkLauncher;
class OnlinePlay;
namespace engine {
class Button;
}

namespace gamemanager_detail {
inline constexpr const char* APP_VERSION = "2.4";
inline constexpr const char* WEEKLY_BONUS_WORD = "18618";
}  // namespace gamemanager_detail

class GameManager {
public:
    GameManager() = delete;

    // ---- Constants ----------------------------------------------------------------------------
    // The economy the server pays out is shared with it (server/Protocol.h).
    static constexpr int KANJI_PRICE = mirelo::protocol::KANJI_PRICE;
    static constexpr int DEFAULT_UNLOCKED_CARDS = mirelo::protocol::DEFAULT_UNLOCKED_CARDS;
    static constexpr int MaxVideoViewsADay = mirelo::protocol::MaxVideoViewsADay;
    static constexpr int MAX_WORD_LEVEL = 1;             // 0 not learnt, 1 learnt
    static constexpr int DEFAULT_NOTIFICATION_TIME = 9;  // hour of the daily reminder
    static constexpr int DAILY_TASK_BONUS = mirelo::protocol::DAILY_TASK_BONUS;
    static constexpr int GOLD_POINT_EXCHANGE = mirelo::protocol::GOLD_POINT_EXCHANGE;
    static constexpr std::array<int, 3> RANK_POINT_STEPS = mirelo::protocol::RANK_POINT_STEPS;
    static constexpr std::array<int, 3> WIN_POINTS = mirelo::protocol::WIN_POINTS;
    static constexpr int KMG_MAX_LEARN_KANJI = 3;
    static constexpr int KMG_MAX_QUICK_KANJI = 5;
    static constexpr int FCG_MAX_QUICK_KANJI = 10;
    static constexpr int MaxAvatarSprites = 54;
    static inline constinit const std::string CUR_APP_VERSION = gamemanager_detail::APP_VERSION;
    static inline constinit const std::string CUR_VOCAB_VERSION = "2";
    // Only clients that report the same text meet in matchmaking: the version of the rooms protocol
    // (section 7 of server/Protocol.h).
    static inline constinit const std::string CUR_PUN_VERSION{mirelo::protocol::kRoomsVersion};
    static constexpr bool IsTestingAds = false;

    // "MR" and the hour stamp (yyyyMMddHH) of the first read; the same text for the rest of the
    // run (until Reset), so a name proposed on the account screen does not change under the user.
    static const std::string& DefaultName();

    // ---- User values mirrored from the cloud record -------------------------------------------
    // Gold and points: setting raises the change event, also when the value is unchanged (a
    // listener's echo of the same value still refreshes the screens).
    static int GoldValue() { return goldValue; }
    static void SetGoldValue(int value);
    static int PointValue() { return pointValue; }
    static void SetPointValue(int value);
    // The stored values; read them freely, write them only through the setters above.
    static inline constinit int goldValue = 0;
    static inline constinit int pointValue = 0;

    static inline constinit int AllSlots = DEFAULT_UNLOCKED_CARDS;
    static inline constinit std::string UserRank = "-1";  // "-1": no rank yet
    static inline constinit int ViewedVideos = 0;
    static inline constinit int ViewedVideosToday = 0;
    // True until the start-up read says the one-time share reward has not been received.
    static inline constinit bool SharedFacebook = true;
    static inline constinit std::string PrivateMessage;  // empty: no message
    static inline constinit bool IsPrivateMessageRead = false;
    static inline constinit int PointExchangeTimeStamp = 0;  // date stamp of the last exchange

    // ---- Flags of the local status file -------------------------------------------------------
    static inline constinit bool IsFinishTutorial = false;
    static inline constinit bool IsOpenFCGFirstTime = true;
    static inline constinit bool IsOpenKMGFirstTime = true;
    static inline constinit bool IsOpenKBGFirstTime = true;
    static inline constinit bool IsOpenKBGFirstTimeOld = true;  // carried through the file only
    static inline constinit std::string DailyTasksStep;         // "yyyyMMdd-fffff" or empty
    static inline constinit bool IsLinkAccountSucceeded = false;

    // ---- Flags of the run (never saved) --------------------------------------------------------
    static inline constinit bool IsOpenKBGSecondTime = false;
    static inline constinit bool IsOpenKBGThirdTime = false;
    static inline constinit int TutorialStep = 0;
    static inline constinit bool IsExittingGame_Top = false;
    static inline constinit bool IsExittingGame_Bottom = false;
    static inline constinit bool IsPausingGame = false;
    static inline constinit bool IsClosedProgressPanel = false;
    static inline constinit bool IsPlayAgainMulti = false;
    static inline constinit bool IsHoldingLinkAccountSucceededNotification = false;
    static inline constinit int OpenningRoomLevel = -1;  // -1: no open room announced
    static inline constinit std::string ViewedReleaseOverview;

    // ---- Values handed from screen to screen (set before ScreenManager::SwitchToScreen) -------
    // An empty list means "none": every reader treats the two alike.
    static inline constinit std::shared_ptr<KanjiInstant> KanjiToShow;
    static inline constinit std::vector<std::shared_ptr<KanjiInstant>> KanjiToShowList;
    static inline constinit int ProgressDayToShow = 0;  // 0: none
    static inline constinit std::vector<std::shared_ptr<KanjiInstant>> Game_KanjiList;
    // The flash-card screen's level (−1: play the handed list) and that list.
    static inline constinit int FlashCardLevel = 0;
    static inline constinit std::vector<std::shared_ptr<KanjiInstant>> FlashCard_KanjiList;
    // The games hub's picker: kanji text → its button on that screen. None until the hub opens,
    // which creates a new empty map; a button gone with its screen reads as null.
    static inline constinit std::optional<std::map<std::string, engine::Ref<engine::Button>>>
        Game_SelectedKanjiButtons;
    static inline constinit ScreenName GameLoadScreen = ScreenName::WorldMap;
    // The one matchmaking component; it stores itself here when it first starts. (Named with a
    // trailing underscore because the class of the same name is in scope.)
    static inline constinit engine::Ref<NetworkLauncher> NetworkLauncher_;
    // The online client's matchmaking and match calls (core/OnlinePlay.h); none until it installs
    // itself, and it removes itself before it goes.
    static inline constinit OnlinePlay* Online = nullptr;

    // ---- Language ------------------------------------------------------------------------------
    static inline constinit Languages GameLanguage = Languages::English;
    static inline constinit Languages GameLanguageInit = Languages::English;
    // "vi" gives Vietnamese; any other text, the empty text and none give English (exact match).
    static Languages GetLanguage(std::optional<std::string_view> locale);
    // Vietnamese gives "vi", anything else "en".
    static std::string GetLocale(Languages language);

    // ---- Remote configuration and push messages ----------------------------------------------
    static inline constinit std::string WeeklyBonusWord =
        gamemanager_detail::WEEKLY_BONUS_WORD;  // a word id of the vocabulary
    static inline constinit std::optional<std::vector<int>> WeeklyBonusWordGrades;  // none until computed
    static inline constinit std::string FacebookPageURI;  // a build setting; empty: no page to share
    static inline constinit std::string CurAppVersion = gamemanager_detail::APP_VERSION;
    static inline constinit std::string CloudMessage;      // title of the last push; empty: none
    static inline constinit std::string CloudMessageLink;  // its body, used as a link

    // ---- Events --------------------------------------------------------------------------------
    // Subscribe with Add (keep the id for Remove) or Subscribe (the token ends the subscription).
    // A handler removed during a raise does not stop the others of that raise.
    static engine::Event<>& OnUpdateGold();
    static engine::Event<>& OnUpdatePoint();
    // message, type (1 yes/no, 2 confirm/cancel, 3 close only), price (shown when 1 or more)
    static engine::Event<const std::string&, int, int>& OnShowConfirmation();
    static engine::Event<int>& OnFinishConfirmation();  // 1 confirm, 0 cancel or close
    static engine::Event<const std::string&>& OnShowWatchAdsConfirmation();
    static engine::Event<>& OnFinishWatchAds();
    static engine::Event<>& OnRoomOpened();
    static engine::Event<>& OnFinishedTutorialStep6();
    static engine::Event<>& OnSkipTutorial();

    // ---- Requests ------------------------------------------------------------------------------
    // Arguments pass unchanged: an odd type or a price below 1 reaches the dialog just so. With no
    // dialog subscribed nothing shows and no answer comes.
    static void ShowConfirmation(const std::string& message, int type);
    static void ShowPriceConfirmation(const std::string& message, int price);  // type 1
    static void FinishConfirmation(int result);
    static void ShowWatchAdsConfirmation(const std::string& message);
    static void FinishWatchAds();
    // Stores the level before raising, so every handler reads the new OpenningRoomLevel.
    static void NotifyRoomOpened(int level);
    static void FinishTutorialStep6();
    static void SkipTutorial();

    // Restores every field to its initial value and drops every event handler (tests; a change of
    // user). DefaultName is taken again on its next read.
    static void Reset();
};
