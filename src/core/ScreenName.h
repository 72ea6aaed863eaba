#pragma once
// The app's screens by name. The values are stored and compared across the app; they are not build
// positions (ScreenManager::ScreenList maps a name to its scene's build index).

enum class ScreenName {
    FirstScreen = 0,
    Login = 1,
    ChangePassword = 2,
    SplashScreen = 3,
    WorldMap = 4,  // the home hub
    About = 5,
    Dictionary = 6,
    KanjiList = 7,
    Settings = 8,
    Statistics = 9,
    TopBottomPanel = 10,
    UserInfo = 11,
    KanjiMatchingGame = 12,
    FlashCardGame = 13,
    Shop = 14,
    Notification = 15,
    GameNavOffline = 16,
    GameNavOnline = 17,
    LoadingScreen = 18,
    Confirmation = 19,
    KanjiBoardGame = 20,
    KanjiBreakDownGame = 21,  // has no scene: switching to it does nothing
    MatchingStatus = 22,
    LongScreenPadder = 23,
    WatchAdsConfirmation = 24,
    NewsManager = 25,
};

inline constexpr int SCREEN_NAME_COUNT = 26;
