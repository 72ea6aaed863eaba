#pragma once
// Matchmaking for the online card game: joins a random open room of the chosen level or creates one,
// keeps the matching-status overlay's waiting list and waiting time, lets the room's master client
// start, and sends every client of the room to the match screen; while in no room it sits in the
// lobby and turns the lobby's room list into the room-opened invitation. The launcher lives in the
// overlay that every screen carries, so each screen has its own; what must survive a change of
// screen is static, and the connection is RoomService's.
//
// Sections: wire · static state · operations · rules.
//
// ---- Wire (rooms service, server/Protocol.h section 9) ----------------------------------------------
//   room property "mode"    int32 0..5, the level: the index of the mode in
//                           KanjiBoardGameManager::MultiPlayerMode (0 all kanji, 1..5 N1..N5). Set once
//                           by the room's creator; lobby-listed with "ai" (listed, never given a value).
//   room settings           5 players, visible, open; members that drop stay inactive and may rejoin.
//   nickname                avatar and name travel as two fields of the sign-in, so a name holding
//                           '#' is shown whole. The avatar is the user's Avatar option clamped to
//                           MIN_AVATAR..MAX_AVATAR, in decimal; a peer's avatar is clamped the same
//                           way before it names a picture.
//   call "StartKanjiBoardGame"   no arguments, to Others, sealed. Sent only by the master client,
//                           after it closed the room and hid it from the lobby; the seal makes the
//                           server fix the roster (the active actors, ascending) and hand it with
//                           the call: the match's set-up seats its humans from it (MatchRoster()),
//                           the same on every client. From any other sender, or outside the waiting state, it
//                           is dropped and logged.
// Leaving (cancel, another match after one) is for good: a user who left keeps no seat in the room,
// so free slots count active players only and the old room can never pull the user back.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/GameBoardMode.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/UI.h"
#include "services/rooms/RoomClient.h"

class RoomService;

class NetworkLauncher : public engine::Component {
public:
    static constexpr int MIN_AVATAR = 1;
    static constexpr int MAX_AVATAR = 55;
    static constexpr std::string_view START_CALL = "StartKanjiBoardGame";

    // ---- Static state (one copy for the whole run) ----------------------------------------------
    static inline bool IsMatchingMultiPlay = false;  // in a room, waiting for the match to start
    static inline bool IsOnGame = false;             // the match screen was started for this room
    static inline float MatchingTimer = 0;           // seconds waited in the current room
    // A matchmaking request is pending: the next connection joins instead of entering the lobby.
    // Static because the request outlives the screen it was made on.
    static inline bool isConnecting = false;
    // The level of the last request: the room joined or created has it by construction (the server
    // matched it, or this client wrote it), and no later write of "mode" by a member changes it.
    static inline int matchingLevel = -1;

    // ---- Instance state -------------------------------------------------------------------------
    int maxPlayersPerRoom = 5;
    std::map<int, engine::Object*> playerDict;  // actor → its waiting-list row
    std::vector<engine::Object*> AIDict;        // placeholder rows, oldest first

    // Screen elements, set up by the overlay's builder. A row (panelAvatar, hidden) holds an image
    // and a label, in that order.
    engine::Text* textTime = nullptr;
    engine::Text* textPlayerCount = nullptr;
    engine::Text* textGameMode = nullptr;
    engine::Object* panelMatchingStatus = nullptr;
    engine::Object* panelMatchingPlayers = nullptr;
    engine::Object* panelPlayerList = nullptr;
    engine::Object* panelAvatar = nullptr;
    engine::Button* buttonStartWithAI = nullptr;
    // The app's loading overlay sits above this layer: the builder hands its start and end in.
    std::function<void()> startLoading;
    std::function<void()> endLoading;

    // ---- Operations -----------------------------------------------------------------------------
    // Matchmaking for KanjiBoardGameManager::GameMode; a mode that is not online is refused.
    void Connect();
    // The mode screen opens: the nickname, and a connection when not waiting and not connected.
    void Init();
    void AutoConnect();
    // Cancel: leaves the room for good and hides both panels.
    void LeaveRoom();
    void PlayWithAIs();
    void CloseMatchingPlayers();
    void ShowMatchingPlayers();
    void UpdateAllPlayerInfo();
    void CheckButtonStartWithAI();
    void CheckFullPlayers();
    void StartGame();
    void StartKanjiBoardGame();
    void HideAllStatus();
    // Another online match after one (the mode screen, with GameManager::IsPlayAgainMulti set): leaves
    // the last match's room for good; matchmaking starts again once the room is left.
    static void LeaveRoomForPlayAgain();
    // The humans of the match, ascending actors, as the master's start fixed them; empty until the
    // sealed start reached this client.
    static std::vector<int> MatchRoster();

    // ---- Rules ----------------------------------------------------------------------------------
    // The level of a mode (its index in MultiPlayerMode), or -1 for a mode that is not online.
    static int ModeIndex(GameBoardMode mode);
    // An avatar text as a picture number: decimal, clamped to MIN_AVATAR..MAX_AVATAR; anything else
    // is MIN_AVATAR.
    static int ClampAvatar(std::string_view avatar);
    static std::string AvatarSprite(int avatar);  // "Avatar/Avatar-07"
    static std::string TimeText(float seconds);   // 65 → "1:05"
    // "Versus other online players - N3"; level 0 reads "- All".
    static std::string ModeTitle(int level);
    // The level a lobby update announces: its last entry, when that is listed and carries a level.
    static std::optional<int> OpenedRoomLevel(const std::vector<services::rooms::RoomListEntry>& list);

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    std::string_view Kind() const override { return "NetworkLauncher"; }

private:
    services::rooms::RoomClient* Room() const;
    // The level of the room this client waits or plays in, or -1.
    int RoomLevel() const;
    void SetNickname();
    void ConnectService();
    void Subscribe();
    void OnConnectedToMaster();
    void OnJoinedRoom();
    void OnRoomList(const std::vector<services::rooms::RoomListEntry>& list);
    void OnStartCall(const services::rooms::CallInfo& info);
    void ClearRows();
    void AddRow(const services::rooms::Player* player);
    void SetLoading(bool on);
    engine::Task ShowTimeStatus();

    RoomService* service_ = nullptr;
    engine::TaskHandle timer_;
};
