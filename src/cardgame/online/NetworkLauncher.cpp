/*
 * Takes the local player from a chosen level into an online match: it connects, joins or creates a
 * room of that level, lists the waiting players and starts the match. Connect notes the request in
 * isConnecting and matchingLevel, and the room service's events carry it on to OnJoinedRoom or end
 * it. The flags isConnecting, IsMatchingMultiPlay and IsOnGame mark request, waiting and match,
 * and most handlers test them before acting. Only the master client starts a match; the others
 * follow its START_CALL.
 */
#include "cardgame/online/NetworkLauncher.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "cardgame/online/OnlinePlayClient.h"
#include "cardgame/online/RoomService.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "localization/LanguageManager.h"
#include "userdata/FireBaseManager.h"

using services::rooms::Player;
using services::rooms::RoomListEntry;
using KBGM = KanjiBoardGameManager;

namespace {

constexpr float PLACEHOLDER_ALPHA = 0.4f;
constexpr const char* MODE_KEY = "mode";

void Log(std::string_view line) {
    engine::Log("matchmaking: " + std::string(line));
}

}  // namespace

// ---- Rules --------------------------------------------------------------------------------------------

int NetworkLauncher::ModeIndex(GameBoardMode mode) {
    // The position in MultiPlayerMode is the level number used throughout: it is the room's "mode"
    // property, the number in the title and the index that leads back to the mode. -1 stands for a
    // mode that cannot be played online.
    const auto& modes = KBGM::MultiPlayerMode;
    const auto it = std::find(modes.begin(), modes.end(), mode);
    return it == modes.end() ? -1 : static_cast<int>(it - modes.begin());
}

int NetworkLauncher::ClampAvatar(std::string_view avatar) {
    int value = 0;
    const char* end = avatar.data() + avatar.size();
    const auto [ptr, ec] = std::from_chars(avatar.data(), end, value);
    // An empty text needs its own test, since from_chars stops at its end too. "7a" leaves ptr
    // short of the end and gives MIN_AVATAR, while a number too large for int is read to its last
    // digit and so reaches the range check below.
    if (avatar.empty() || ptr != end)
        return MIN_AVATAR;  // text is no picture at all
    // Beyond the int range clamps like any other large number.
    if (ec == std::errc::result_out_of_range)
        return avatar.front() == '-' ? MIN_AVATAR : MAX_AVATAR;
    return std::clamp(value, MIN_AVATAR, MAX_AVATAR);
}

std::string NetworkLauncher::AvatarSprite(int avatar) {
    char name[32];
    // Two digits with a leading zero: 7 gives "Avatar/Avatar-07".
    std::snprintf(name, sizeof name, "Avatar/Avatar-%02d", std::clamp(avatar, MIN_AVATAR, MAX_AVATAR));
    return name;
}

std::string NetworkLauncher::TimeText(float seconds) {
    // Fractions are cut and negative times show as 0:00. Minutes do not roll over into hours: 75.9
    // gives "1:15" and 3600 gives "60:00".
    const int whole = std::max(0, static_cast<int>(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

std::string NetworkLauncher::ModeTitle(int level) {
    // Level 0 covers all grades; level 3 reads "N3".
    const std::string grade = level == 0 ? "All" : "N" + std::to_string(level);
    return LanguageManager::GetText("game.kanjicardgamemulti") + " - " + grade;
}

std::optional<int> NetworkLauncher::OpenedRoomLevel(const std::vector<RoomListEntry>& list) {
    // Only the last entry of the update is looked at; an empty list or a removed room announces
    // nothing.
    if (list.empty() || list.back().removed)
        return std::nullopt;
    const auto it = list.back().props.find(MODE_KEY);
    // The type is tested before std::get, which would throw on a property of another type.
    if (it == list.back().props.end() || !std::holds_alternative<std::int32_t>(it->second))
        return std::nullopt;
    // The lobby lists what other clients wrote: a level that is no online mode announces nothing.
    const int level = std::get<std::int32_t>(it->second);
    if (level < 0 || level >= static_cast<int>(KBGM::MultiPlayerMode.size()))
        return std::nullopt;
    return level;
}

// ---- Life ---------------------------------------------------------------------------------------------

void NetworkLauncher::Awake() {
    maxPlayersPerRoom = KBGM::MAX_PLAYER;
    service_ = RoomService::Current();
    GameManager::NetworkLauncher_ = engine::Ref<NetworkLauncher>(this);
    // An implementation that is already set stays in place.
    if (!GameManager::Online)
        GameManager::Online = &OnlinePlayClient::Instance();
    // Done before Start, whose AutoConnect leads to events these handlers must catch.
    Subscribe();
}

void NetworkLauncher::Start() {
    if (!IsMatchingMultiPlay) {
        AutoConnect();
        return;
    }
    // A new screen while waiting: the same room, its list rebuilt out of sight, the time going on.
    UpdateAllPlayerInfo();
    StopTask(timer_);
    timer_ = StartTask(ShowTimeStatus());
}

void NetworkLauncher::Update(float) {
    // The connection outlives screens; the overlay of the current one serves it once a frame.
    if (service_)
        service_->Service();
}

services::rooms::RoomClient* NetworkLauncher::Room() const {
    return service_ ? &service_->Client() : nullptr;
}

void NetworkLauncher::Subscribe() {
    if (!service_)
        return;
    Listen(service_->OnConnectedToMaster, [this] { OnConnectedToMaster(); });
    // No room of the level had a place, so this client opens one. The level is written as the same
    // property JoinRandom filters by, and it is named in lobbyProps because OpenedRoomLevel reads
    // it from the lobby's list.
    Listen(service_->OnJoinRandomFailed, [this](const services::ServiceError&) {
        if (IsOnGame || !isConnecting)
            return;
        services::rooms::RoomSettings settings;
        settings.maxPlayers = maxPlayersPerRoom;
        settings.visible = true;
        settings.open = true;
        settings.props = {{MODE_KEY, matchingLevel}};
        settings.lobbyProps = {MODE_KEY, "ai"};
        Room()->CreateRoom(settings);
    });
    // The request ends here: without the reset, a later connection would try to join for a request
    // already given up.
    Listen(service_->OnCreateRoomFailed, [this](const services::ServiceError& e) {
        Log("no room could be created: " + e.code + " " + e.message);
        if (isConnecting) {
            isConnecting = false;
            SetLoading(false);
        }
    });
    Listen(service_->OnJoinedRoom, [this] { OnJoinedRoom(); });
    Listen(service_->OnDisconnected, [this](services::LinkDrop, const services::ServiceError&) {
        // The request is gone with the connection; so is the loading overlay it raised.
        if (isConnecting) {
            isConnecting = false;
            SetLoading(false);
        }
    });
    // Every waiting client rebuilds its list, but only the master checks whether the room is now
    // full and starts.
    Listen(service_->OnPlayerEntered, [this](const Player&) {
        if (IsOnGame || !IsMatchingMultiPlay)
            return;
        UpdateAllPlayerInfo();
        if (Room()->IsMasterClient())
            CheckFullPlayers();
    });
    Listen(service_->OnPlayerLeft, [this](const Player&) {
        if (IsOnGame || !IsMatchingMultiPlay)
            return;
        UpdateAllPlayerInfo();
    });
    // The start button depends on being master, so the client that takes over has to reevaluate
    // it.
    Listen(service_->OnMasterSwitched, [this](const Player&) {
        if (!IsOnGame && IsMatchingMultiPlay)
            CheckButtonStartWithAI();
    });
    // Leaving ends in one of two ways: a replay goes straight on to look for a new room, anything
    // else outside a match returns to the lobby, whose list feeds OnRoomList.
    Listen(service_->OnLeftRoom, [this] {
        if (GameManager::IsPlayAgainMulti) {
            Connect();
            GameManager::IsPlayAgainMulti = false;
            return;
        }
        // Out of the room, back where the invitations come from.
        if (!IsOnGame)
            Room()->JoinLobby();
    });
    Listen(service_->OnRoomListUpdate, [this](const std::vector<RoomListEntry>& list) { OnRoomList(list); });
    // One handler per name on the client: the newest launcher takes it over, and a launcher that is
    // gone answers nothing.
    engine::Ref<NetworkLauncher> self(this);
    Room()->RegisterHandler(std::string(START_CALL), [self](const std::vector<services::rooms::Value>&,
                                                            const services::rooms::CallInfo& info) {
        if (NetworkLauncher* l = self.Get())
            l->OnStartCall(info);
    });
}

// ---- Connection ---------------------------------------------------------------------------------------

void NetworkLauncher::SetNickname() {
    if (!Room())
        return;
    const int avatar = ClampAvatar(FireBaseManager::GetOption(Options::Avatar));
    Room()->SetNickname(std::to_string(avatar), FireBaseManager::GetOption(Options::UserName));
}

// Callers must have checked Room() first. Version and nickname are set before the connection is
// opened.
void NetworkLauncher::ConnectService() {
    Room()->SetGameVersion(GameManager::CUR_PUN_VERSION);
    SetNickname();
    if (!service_->Connect())
        Log("not signed in: no connection to the rooms service");
}

// Leaves isConnecting alone, so once connected OnConnectedToMaster goes to the lobby and not into
// a room.
void NetworkLauncher::AutoConnect() {
    if (!Room() || Room()->IsConnected() || Room()->IsConnecting())
        return;
    ConnectService();
}

void NetworkLauncher::Init() {
    SetNickname();
    // While waiting in a room only the nickname is renewed.
    if (!IsMatchingMultiPlay)
        AutoConnect();
}

// Does nothing during a match and only reopens the waiting list when already in a room. Otherwise
// it starts a request, joining at once if connected and leaving the join to OnConnectedToMaster if
// not.
void NetworkLauncher::Connect() {
    if (IsOnGame)
        return;
    if (IsMatchingMultiPlay) {
        // The button already set its own level: the room's stays the match's.
        const int room = RoomLevel();
        if (room >= 0)
            KBGM::GameMode = KBGM::MultiPlayerMode[static_cast<std::size_t>(room)];
        FireBaseManager::Toast("matchmatching.notification.waiting");
        ShowMatchingPlayers();
        return;
    }
    const int level = ModeIndex(KBGM::GameMode);
    if (level < 0) {
        Log("refused: mode " + std::to_string(static_cast<int>(KBGM::GameMode)) + " is not an online mode");
        return;
    }
    if (!Room()) {
        Log("no rooms service");
        return;
    }
    // The request is recorded before any call to the service, because the handlers for connecting,
    // failed joins and dropped links act on isConnecting and matchingLevel.
    SetLoading(true);
    isConnecting = true;
    matchingLevel = level;
    SetNickname();
    if (Room()->IsConnected()) {
        Room()->JoinRandom({{MODE_KEY, level}}, maxPlayersPerRoom);
        return;
    }
    // With a connection already under way nothing more is called: OnConnectedToMaster finds the
    // request and joins.
    if (!Room()->IsConnecting())
        ConnectService();
}

void NetworkLauncher::OnConnectedToMaster() {
    if (IsOnGame)
        return;
    // Tells a player's request from a mere background connection.
    if (isConnecting && matchingLevel >= 0)
        Room()->JoinRandom({{MODE_KEY, matchingLevel}}, maxPlayersPerRoom);
    else
        Room()->JoinLobby();
}

void NetworkLauncher::OnJoinedRoom() {
    // During a match the room's joins are rejoins, the match's own business.
    if (IsOnGame)
        return;
    isConnecting = false;
    // Set before the list is shown, since RoomLevel gives the room's level only while waiting or
    // in a match.
    IsMatchingMultiPlay = true;
    MatchingTimer = 0;
    UpdateAllPlayerInfo();
    ShowMatchingPlayers();
    // A second running task would also add to MatchingTimer, and the clock would go twice as fast.
    StopTask(timer_);
    timer_ = StartTask(ShowTimeStatus());
    SetLoading(false);
}

void NetworkLauncher::OnRoomList(const std::vector<RoomListEntry>& list) {
    // An update that announces no room also clears the level announced before.
    if (const std::optional<int> level = OpenedRoomLevel(list))
        GameManager::NotifyRoomOpened(*level);
    else
        GameManager::OpenningRoomLevel = -1;
}

void NetworkLauncher::LeaveRoom() {
    // Cleared first, so that the OnLeftRoom handler takes the client back to the lobby instead of
    // treating it as still in a match.
    IsOnGame = false;
    if (Room() && Room()->InRoom())
        Room()->LeaveRoom(false);
    isConnecting = false;
    HideAllStatus();
}

void NetworkLauncher::LeaveRoomForPlayAgain() {
    // Connect returns at once while IsOnGame is set, so this has to come before either way of
    // starting the replay.
    IsOnGame = false;
    RoomService* service = RoomService::Current();
    if (service && service->Client().InRoom()) {
        // The replay continues in the OnLeftRoom handler, which sees IsPlayAgainMulti.
        service->Client().LeaveRoom(false);
        return;
    }
    // No room to leave (the link dropped after the match): no report will come, so look now.
    if (GameManager::IsPlayAgainMulti) {
        GameManager::IsPlayAgainMulti = false;
        if (NetworkLauncher* launcher = GameManager::NetworkLauncher_.Get())
            launcher->Connect();
    }
}

// Gives a copy of the roster, empty when there is no room service or no roster yet.
std::vector<int> NetworkLauncher::MatchRoster() {
    RoomService* service = RoomService::Current();
    if (!service || !service->Client().Roster())
        return {};
    return *service->Client().Roster();
}

// ---- Waiting list -------------------------------------------------------------------------------------

void NetworkLauncher::ClearRows() {
    // The rows are destroyed before the containers are emptied, as these hold the pointers needed
    // to reach them.
    for (auto& [actor, row] : playerDict)
        engine::Destroy(row);
    for (engine::Object* row : AIDict)
        engine::Destroy(row);
    playerDict.clear();
    AIDict.clear();
}

// Adds one row of the waiting list: a player's, or a faded "Bot" placeholder when player is null.
// The prefab's first child is the picture and its second the label; a missing child or component
// is skipped.
void NetworkLauncher::AddRow(const Player* player) {
    if (!panelAvatar || !panelPlayerList)
        return;
    // Counts real players only, so two players in a room for eight show "2/8" although
    // placeholders fill the other rows.
    const std::size_t active = Room() ? Room()->ActivePlayers().size() : 0;
    if (textPlayerCount)
        textPlayerCount->text = std::to_string(active) + "/" + std::to_string(maxPlayersPerRoom);
    engine::Object* row = engine::Instantiate(*panelAvatar, panelPlayerList);
    row->rect.localScale = {1, 1, 1};
    engine::Object* picture = row->GetChild(0);
    engine::Object* label = row->GetChild(1);
    auto* image = picture ? picture->GetComponent<engine::Image>() : nullptr;
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    int avatar = 0;
    std::string name;
    if (player) {
        avatar = ClampAvatar(player->avatar);
        name = player->name;
        row->SetName("Player" + std::to_string(player->actor));
        playerDict[player->actor] = row;
    } else {
        avatar = ClampAvatar(KBGM::AI_AVATAR);
        name = "Bot";
        row->SetName("Bot");
        if (image)
            image->color.a = PLACEHOLDER_ALPHA;
        if (text)
            text->color.a = PLACEHOLDER_ALPHA;
        AIDict.push_back(row);
    }
    // Placeholders always after the players, oldest first.
    for (engine::Object* bot : AIDict)
        bot->SetAsLastSibling();
    row->SetActive(true);
    // sizeof counts the closing zero of the literal, so 7 characters are cut: "Avatar/Avatar-07"
    // names the object "Avatar-07".
    if (picture)
        picture->SetName(AvatarSprite(avatar).substr(sizeof "Avatar/" - 1));
    if (image)
        image->sprite = engine::Resources::Default().LoadSprite(AvatarSprite(avatar));
    if (text) {
        // A name is shown as typed: markup in it never applies.
        text->richText = false;
        text->text = name;
    }
}

// Builds the list anew instead of patching it, so joins, departures and a new screen all take the
// same path. Placeholders fill it up to MAX_PLAYER rows: three players get MAX_PLAYER - 3 of them.
void NetworkLauncher::UpdateAllPlayerInfo() {
    ClearRows();
    const std::vector<Player> players = Room() ? Room()->ActivePlayers() : std::vector<Player>{};
    for (const Player& p : players)
        AddRow(&p);
    for (std::size_t rows = players.size(); rows < static_cast<std::size_t>(KBGM::MAX_PLAYER); ++rows)
        AddRow(nullptr);
    CheckButtonStartWithAI();
}

// Outside waiting and match matchingLevel may be left over from an earlier request, so -1 is
// returned instead.
int NetworkLauncher::RoomLevel() const {
    return IsMatchingMultiPlay || IsOnGame ? matchingLevel : -1;
}

void NetworkLauncher::ShowMatchingPlayers() {
    const int room = RoomLevel();
    // Without a room the title follows the currently chosen mode, and a mode that is not online
    // falls back to level 0.
    if (textGameMode)
        textGameMode->text = ModeTitle(room >= 0 ? room : std::max(0, ModeIndex(KBGM::GameMode)));
    if (panelMatchingPlayers)
        panelMatchingPlayers->SetActive(true);
}

// Hides only the list: the player stays in the room and the waiting time goes on, unlike
// HideAllStatus.
void NetworkLauncher::CloseMatchingPlayers() {
    if (panelMatchingPlayers)
        panelMatchingPlayers->SetActive(false);
}

void NetworkLauncher::HideAllStatus() {
    if (panelMatchingPlayers)
        panelMatchingPlayers->SetActive(false);
    // Hiding this panel is also what ends the loop in ShowTimeStatus.
    if (panelMatchingStatus)
        panelMatchingStatus->SetActive(false);
    IsMatchingMultiPlay = false;
}

// ---- Start --------------------------------------------------------------------------------------------

void NetworkLauncher::CheckButtonStartWithAI() {
    if (!buttonStartWithAI)
        return;
    // Needs MIN_PLAYER real players; the placeholder rows do not count.
    const bool enough = Room() && Room()->IsMasterClient() &&
                        static_cast<int>(Room()->ActivePlayers().size()) >= KBGM::MIN_PLAYER;
    buttonStartWithAI->interactable = enough;
}

void NetworkLauncher::CheckFullPlayers() {
    if (Room() && Room()->IsMasterClient() &&
        static_cast<int>(Room()->ActivePlayers().size()) == maxPlayersPerRoom)
        StartGame();
}

void NetworkLauncher::PlayWithAIs() {
    // The button's state may be a frame old; the rule is checked again here.
    if (!Room() || !Room()->IsMasterClient() ||
        static_cast<int>(Room()->ActivePlayers().size()) < KBGM::MIN_PLAYER)
        return;
    StartGame();
}

void NetworkLauncher::StartGame() {
    if (IsOnGame || !Room() || !Room()->IsMasterClient())
        return;
    // The room is closed and hidden before the match starts, so that nobody joins while it loads.
    Room()->SetRoomFlags(false, false);
    StartKanjiBoardGame();
    // Goes to the others only, as the master has already started above. StartKanjiBoardGame has
    // set IsOnGame by then, so a second StartGame returns at its first test.
    Room()->RaiseEvent(std::string(START_CALL), services::rooms::Target::Others, {}, true);
}

void NetworkLauncher::OnStartCall(const services::rooms::CallInfo& info) {
    // Any client of the room could send this call, so the sender must be the current master, and
    // never this client itself.
    if (info.sender != Room()->MasterActor() || info.sender == Room()->LocalActor()) {
        Log("dropped \"StartKanjiBoardGame\" from actor " + std::to_string(info.sender) +
            ": only the master client starts the match");
        return;
    }
    // Also drops a repeated call, since the first one set IsOnGame and ended the waiting.
    if (IsOnGame || !IsMatchingMultiPlay) {
        Log("dropped \"StartKanjiBoardGame\": not waiting in the room");
        return;
    }
    StartKanjiBoardGame();
}

void NetworkLauncher::StartKanjiBoardGame() {
    // Every client plays the room's level, whatever a button set meanwhile.
    const int room = RoomLevel();
    if (room >= 0)
        KBGM::GameMode = KBGM::MultiPlayerMode[static_cast<std::size_t>(room)];
    // Set before HideAllStatus clears the waiting flag, so RoomLevel keeps giving the room's level
    // without a gap.
    IsOnGame = true;
    HideAllStatus();
    SetLoading(true);
    StartTask(ScreenManager::SwitchToScreen(GetEngine(), ScreenName::KanjiBoardGame, false));
}

// ---- Waiting time -------------------------------------------------------------------------------------

engine::Task NetworkLauncher::ShowTimeStatus() {
    if (!panelMatchingStatus)
        co_return;
    panelMatchingStatus->SetActive(true);
    // The count goes up before it is shown, so a fresh wait starts at "0:01". It adds one per tick
    // and measures no clock, and because MatchingTimer is not reset here, a restarted task
    // continues from the time already reached.
    while (panelMatchingStatus->ActiveSelf()) {
        MatchingTimer += 1;
        if (textTime)
            textTime->text = TimeText(MatchingTimer);
        co_await engine::Seconds(1);
    }
}

void NetworkLauncher::SetLoading(bool on) {
    // Either hook may be unset; the overlay is then simply not switched.
    const auto& hook = on ? startLoading : endLoading;
    if (hook)
        hook();
}
