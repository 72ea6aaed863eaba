#include "cardgame/online/NetworkManager.h"

#include <algorithm>
#include <utility>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"

using services::rooms::CallInfo;
using services::rooms::Table;
using services::rooms::Target;
using services::rooms::Value;
using KBGM = KanjiBoardGameManager;

namespace {

constexpr int PHASE_INITED = 1;
constexpr int PHASE_READY = 2;
constexpr int PHASE_END_ROUND = 3;
constexpr int PHASE_READY_NEW_ROUND = 4;

bool IsComputerID(int id) {
    return id >= KBGM::AI_ID_BUFF;
}

int IntAt(const std::vector<Value>& args, std::size_t i) {
    return std::get<std::int32_t>(args[i]);
}
const std::string& StringAt(const std::vector<Value>& args, std::size_t i) {
    return std::get<std::string>(args[i]);
}

bool KindMatches(NetworkManager::ArgKind kind, const Value& v) {
    switch (kind) {
        case NetworkManager::ArgKind::Int:
            return std::holds_alternative<std::int32_t>(v);
        case NetworkManager::ArgKind::Bool:
            return std::holds_alternative<bool>(v);
        case NetworkManager::ArgKind::String:
            return std::holds_alternative<std::string>(v);
        // The rooms wire cannot tell an empty int array from an empty string array.
        case NetworkManager::ArgKind::IntArray:
            return std::holds_alternative<std::vector<std::int32_t>>(v);
        case NetworkManager::ArgKind::StringArray:
            return std::holds_alternative<std::vector<std::string>>(v) ||
                   (std::holds_alternative<std::vector<std::int32_t>>(v) &&
                    std::get<std::vector<std::int32_t>>(v).empty());
    }
    return false;
}

std::vector<std::string> AsStrings(const Value& v) {
    if (const auto* s = std::get_if<std::vector<std::string>>(&v))
        return *s;
    return {};
}

bool ValidBuffers(const std::vector<std::int32_t>& b) {
    return b.size() == 3 && std::all_of(b.begin(), b.end(), [](std::int32_t x) { return x >= 0; });
}

bool ValidWordID(std::string_view id) {
    return !id.empty() && id.size() <= 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::shared_ptr<PlayerInfo> RecordOf(int playerID) {
    const int seat = KBGM::GetPlayerIndex(playerID);
    if (seat < 0 || seat >= static_cast<int>(KBGM::AllPlayerInfo.size()))
        return nullptr;
    return KBGM::AllPlayerInfo[static_cast<std::size_t>(seat)];
}

}  // namespace

const std::vector<NetworkManager::CallSpec>& NetworkManager::Calls() {
    using A = ArgKind;
    using S = SenderRule;
    static const std::vector<CallSpec> calls{
        {"GetPlayerInited", {A::Int, A::Int, A::Int}, Target::All, S::Seat},
        {"StartGame", {}, Target::All, S::Master},
        {"GetBoostQuestions", {A::StringArray}, Target::Others, S::Master},
        {"GetPlayerReady", {A::Int, A::Int, A::Int}, Target::All, S::Seat},
        {"StartRound", {}, Target::All, S::Master},
        {"GetPlayerStartRound", {A::Int, A::StringArray, A::Int}, Target::Others, S::Master},
        {"GetPlayerEndRound", {A::Int, A::Int, A::Int, A::Int, A::Int}, Target::All, S::EndRound},
        {"GetAllPlayerEndRound", {A::Int}, Target::All, S::Master},
        {"GetPlayerReadyNewRound", {A::Int, A::StringArray, A::Int, A::Int}, Target::All, S::Seat},
        {"GetPlayerInitedShop", {A::Int, A::String}, Target::Others, S::Seat},
        {"GetPlayerUpdatedGold", {A::Int, A::Int}, Target::Others, S::OwnSeat},
        {"GetUpdatedHP", {A::Int, A::Int}, Target::Others, S::OwnSeat},
        {"GetUpdatedLevel", {A::Int, A::Int}, Target::Others, S::OwnSeat},
        {"GetUpdatedExp", {A::Int, A::Int}, Target::Others, S::OwnSeat},
        {"GetUpdatedBoostBonus", {A::Int, A::Int}, Target::Others, S::OwnSeat},
        {"GetUpdatedWinningStreak", {A::Int, A::Int}, Target::Others, S::OwnSeat},
        {"GetUpdatedLosingStreak", {A::Int, A::Int}, Target::Others, S::OwnSeat},
        {"GetUpdatedBuffers", {A::Int, A::IntArray}, Target::Others, S::OwnSeat},
        {"GetBoostedAWord", {A::Int, A::String}, Target::Others, S::OwnSeat},
        {"GetAIFinishedCalculation", {A::Int}, Target::Others, S::Master},
    };
    return calls;
}

NetworkManager::NetworkManager(services::rooms::RoomClient& room, LogFn log)
    : room_(room), log_(std::move(log)) {
    for (const CallSpec& spec : Calls())
        Register(spec);
}

NetworkManager::~NetworkManager() {
    for (const std::string& name : registered_)
        room_.RemoveHandler(name);
}

void NetworkManager::Register(const CallSpec& spec) {
    registered_.emplace_back(spec.name);
    room_.RegisterHandler(std::string(spec.name), [this, &spec](const Args& args, const CallInfo& info) {
        bool typesOk = args.size() == spec.args.size();
        for (std::size_t i = 0; typesOk && i < args.size(); ++i)
            typesOk = KindMatches(spec.args[i], args[i]);
        if (!typesOk) {
            Drop(spec.name, info.sender, "wrong arguments");
            return;
        }
        std::string why;
        if (!SenderAllowed(spec, args, info.sender, &why)) {
            Drop(spec.name, info.sender, why);
            return;
        }
        Dispatch(spec.name, args, info);
    });
}

bool NetworkManager::SenderAllowed(const CallSpec& spec, const Args& args, int sender,
                                   std::string* why) const {
    const bool fromMaster = sender == room_.MasterActor();
    if (spec.sender == SenderRule::Master) {
        if (!fromMaster)
            *why = "not from the master client";
        else if (!spec.args.empty() && spec.args[0] == ArgKind::Int && spec.name != "GetAllPlayerEndRound") {
            // Calls of the master that name a seat (start round, computer turn) name a real one.
            const int id = IntAt(args, 0);
            if (KBGM::GetPlayerIndex(id) < 0)
                *why = "unknown ID " + std::to_string(id);
            else if (spec.name == "GetAIFinishedCalculation" && !IsComputerID(id))
                *why = "ID " + std::to_string(id) + " is not a computer seat";
            else if (spec.name == "GetPlayerStartRound" && KBGM::GetPlayerIndex(IntAt(args, 2)) < 0)
                *why = "unknown opponent ID " + std::to_string(IntAt(args, 2));
        }
        return why->empty();
    }
    const int id = IntAt(args, 0);
    if (KBGM::GetPlayerIndex(id) < 0) {
        *why = "unknown ID " + std::to_string(id);
        return false;
    }
    switch (spec.sender) {
        case SenderRule::Seat:
            if (IsComputerID(id) ? !fromMaster : sender != id)
                *why = "ID " + std::to_string(id) + " is not the sender's seat";
            break;
        case SenderRule::OwnSeat:
            if (IsComputerID(id) || sender != id)
                *why = "ID " + std::to_string(id) + " is not the sender's seat";
            break;
        case SenderRule::EndRound:
            if (fromMaster)
                break;
            if (sender != id)
                *why = "ID " + std::to_string(id) + " is not the sender's seat";
            else if (!KBGM::IsBoostRound())
                *why = "a seat ends its own round only in a boost round";
            break;
        case SenderRule::Master:
            break;
    }
    return why->empty();
}

void NetworkManager::Drop(std::string_view name, int sender, std::string_view why) const {
    if (log_)
        log_("online: dropped " + std::string(name) + " from actor " + std::to_string(sender) + ": " +
             std::string(why));
}

void NetworkManager::Dispatch(std::string_view name, const Args& args, const CallInfo& info) {
    const bool fromMaster = info.sender == room_.MasterActor();
    auto seatOf = [&](std::size_t i) { return KBGM::GetPlayerIndex(IntAt(args, i)); };
    if (name == "GetPlayerInited") {
        Count(PHASE_INITED, IntAt(args, 0), IntAt(args, 1), IntAt(args, 2), name);
    } else if (name == "StartGame") {
        OnAllPlayersInited.Raise();
    } else if (name == "GetBoostQuestions") {
        OnGetBoostQuestions.Raise(AsStrings(args[0]));
    } else if (name == "GetPlayerReady") {
        Count(PHASE_READY, IntAt(args, 0), IntAt(args, 1), IntAt(args, 2), name);
    } else if (name == "StartRound") {
        OnAllPlayersReady.Raise();
    } else if (name == "GetPlayerStartRound") {
        OnPlayerStartedRound.Raise(seatOf(0), AsStrings(args[1]), seatOf(2));
    } else if (name == "GetPlayerEndRound") {
        // Only the master's settlement carries HP and gold; a seat's own end of a boost round
        // counts for the barrier and nothing more.
        if (fromMaster && !IsMasterClient())
            OnPlayerEndedRound.Raise(seatOf(0), IntAt(args, 1), IntAt(args, 2));
        Count(PHASE_END_ROUND, IntAt(args, 0), IntAt(args, 3), IntAt(args, 4), name);
    } else if (name == "GetAllPlayerEndRound") {
        const int newRound = IntAt(args, 0);
        const bool own = info.sender == room_.LocalActor();
        if (newRound == KBGM::CurRound + 1)
            KBGM::CurRound = newRound;
        else if (!(own && newRound == KBGM::CurRound)) {
            Drop(name, info.sender,
                 "round " + std::to_string(newRound) + " does not follow " + std::to_string(KBGM::CurRound));
            return;
        }
        OnAllPlayersEndedRound.Raise();
    } else if (name == "GetPlayerReadyNewRound") {
        if (AsStrings(args[1]).size() != 2) {
            Drop(name, info.sender, "the teams are not two strings");
            return;
        }
        OnPlayersReadyNewRound.Raise(seatOf(0), AsStrings(args[1]));
        Count(PHASE_READY_NEW_ROUND, IntAt(args, 0), IntAt(args, 2), IntAt(args, 3), name);
    } else if (name == "GetPlayerInitedShop") {
        OnPlayerInitedShop.Raise(seatOf(0), StringAt(args, 1));
    } else if (name == "GetUpdatedBuffers") {
        const auto& buffers = std::get<std::vector<std::int32_t>>(args[1]);
        if (!ValidBuffers(buffers)) {
            Drop(name, info.sender, "buffers are not three counts >= 0");
            return;
        }
        OnPlayerUpdatedBuffers.Raise(seatOf(0), buffers);
    } else if (name == "GetBoostedAWord") {
        if (!ValidWordID(StringAt(args, 1))) {
            Drop(name, info.sender, "malformed word id");
            return;
        }
        OnPlayerBoostedAWord.Raise(seatOf(0), StringAt(args, 1));
    } else if (name == "GetAIFinishedCalculation") {
        OnAIFinishedCalculation.Raise(seatOf(0));
    } else {
        static const std::map<std::string_view, engine::Event<int, int> NetworkManager::*> stats{
            {"GetPlayerUpdatedGold", &NetworkManager::OnPlayerUpdatedGold},
            {"GetUpdatedHP", &NetworkManager::OnPlayerUpdatedHP},
            {"GetUpdatedLevel", &NetworkManager::OnPlayerUpdatedLevel},
            {"GetUpdatedExp", &NetworkManager::OnPlayerUpdatedExp},
            {"GetUpdatedBoostBonus", &NetworkManager::OnPlayerUpdatedBoostBonus},
            {"GetUpdatedWinningStreak", &NetworkManager::OnPlayerUpdatedWinningStreak},
            {"GetUpdatedLosingStreak", &NetworkManager::OnPlayerUpdatedLosingStreak},
        };
        if (auto it = stats.find(name); it != stats.end())
            (this->*(it->second)).Raise(seatOf(0), IntAt(args, 1));
    }
}

// ---- Room properties ---------------------------------------------------------------------------------

std::string NetworkManager::SeatKey(int playerID, std::string_view letter) {
    return std::to_string(playerID) + std::string(letter);
}

void NetworkManager::Write(const Table& props) {
    if (!room_.SetCustomProperties(props) && log_)
        log_("online: room properties not written (not in a room)");
}

void NetworkManager::SetRound(int round) {
    Write({{std::string(ROUND), round}});
}

void NetworkManager::SetEndedStatus(int playerID) {
    Write({{SeatKey(playerID, STATUS), true}});
}

void NetworkManager::SetShop(int playerID, std::string_view shopString) {
    Write({{SeatKey(playerID, SHOP), std::string(shopString)}});
}

std::array<std::string, 2> NetworkManager::SetTeams(int playerID) {
    const auto record = RecordOf(playerID);
    if (!record)
        return {};
    std::array<std::string, 2> teams{record->GetTeamOnBoardString(), record->GetTeamOnWaitString()};
    Write({{SeatKey(playerID, TEAM_ONBOARD), teams[0]}, {SeatKey(playerID, TEAM_ONWAIT), teams[1]}});
    return teams;
}

std::string NetworkManager::SetProperties(int playerIndex) {
    if (playerIndex < 0 || playerIndex >= static_cast<int>(KBGM::AllPlayerInfo.size()))
        return {};
    const PlayerInfo& p = *KBGM::AllPlayerInfo[static_cast<std::size_t>(playerIndex)];
    const int id = p.ID;
    Write({
        {SeatKey(id, PROPERTY_HP), p.HP()},
        {SeatKey(id, PROPERTY_GOLD), p.Gold()},
        {SeatKey(id, PROPERTY_EXP), p.Exp()},
        {SeatKey(id, PROPERTY_LEVEL), p.Level()},
        {SeatKey(id, PROPERTY_BOOSTBONUS), p.BoostBonus()},
        {SeatKey(id, PROPERTY_WINNINGSTREAK), p.WinningStreak()},
        {SeatKey(id, PROPERTY_LOSINGSTREAK), p.LosingStreak()},
        {SeatKey(id, PROPERTY_BUFFERS), std::vector<std::int32_t>(p.Buffers.begin(), p.Buffers.end())},
        {SeatKey(id, PROPERTY_BOOSTWORDS), p.BoostedWords},
    });
    return p.GetPropertiesString();
}

void NetworkManager::SetProperties(int seatIndex, int /*id*/) {
    SetProperties(seatIndex);
}

const Value* NetworkManager::Read(int playerID, std::string_view letter) const {
    const auto& table = room_.CustomProperties();
    const auto it = table.find(SeatKey(playerID, letter));
    return it == table.end() ? nullptr : &it->second;
}

std::unique_ptr<PlayerInfo> NetworkManager::RetrievePlayerPropertiesData(int playerID) const {
    auto record = std::make_unique<PlayerInfo>();
    auto stat = [&](std::string_view letter, void (PlayerInfo::*set)(int)) {
        const Value* v = Read(playerID, letter);
        if (!v)
            return;
        if (const auto* i = std::get_if<std::int32_t>(v))
            ((*record).*set)(*i);
        else if (log_)
            log_("online: room property " + SeatKey(playerID, letter) + " is not an int; ignored");
    };
    stat(PROPERTY_HP, &PlayerInfo::SetHP);
    stat(PROPERTY_LEVEL, &PlayerInfo::SetLevel);
    stat(PROPERTY_GOLD, &PlayerInfo::SetGold);
    stat(PROPERTY_EXP, &PlayerInfo::SetExp);
    stat(PROPERTY_BOOSTBONUS, &PlayerInfo::SetBoostBonus);
    stat(PROPERTY_WINNINGSTREAK, &PlayerInfo::SetWinningStreak);
    stat(PROPERTY_LOSINGSTREAK, &PlayerInfo::SetLosingStreak);
    if (const Value* v = Read(playerID, PROPERTY_BUFFERS)) {
        const auto* b = std::get_if<std::vector<std::int32_t>>(v);
        if (b && ValidBuffers(*b))
            std::copy(b->begin(), b->end(), record->Buffers.begin());
        else if (log_)
            log_("online: room property " + SeatKey(playerID, PROPERTY_BUFFERS) +
                 " is not three counts >= 0; ignored");
    }
    if (const Value* v = Read(playerID, PROPERTY_BOOSTWORDS)) {
        if (const auto* words = std::get_if<std::vector<std::string>>(v))
            record->BoostedWords = *words;
        else if (!(std::holds_alternative<std::vector<std::int32_t>>(*v) &&
                   std::get<std::vector<std::int32_t>>(*v).empty()) &&
                 log_)
            log_("online: room property " + SeatKey(playerID, PROPERTY_BOOSTWORDS) +
                 " is not a string array; ignored");
    }
    return record;
}

namespace {
std::string StringOr(const Value* v) {
    if (const auto* s = v ? std::get_if<std::string>(v) : nullptr)
        return *s;
    return {};
}
}  // namespace

std::string NetworkManager::RetrievePlayerTeamOnBoardData(int playerID) const {
    return StringOr(Read(playerID, TEAM_ONBOARD));
}
std::string NetworkManager::RetrievePlayerTeamOnWaitData(int playerID) const {
    return StringOr(Read(playerID, TEAM_ONWAIT));
}
std::string NetworkManager::RetrievePlayerShopData(int playerID) const {
    return StringOr(Read(playerID, SHOP));
}

// ---- Senders ------------------------------------------------------------------------------------------

void NetworkManager::Send(std::string_view name, const Args& args) {
    const auto& calls = Calls();
    const auto it =
        std::find_if(calls.begin(), calls.end(), [&](const CallSpec& c) { return c.name == name; });
    if (!room_.RaiseEvent(std::string(name), it->to, args) && log_)
        log_("online: " + std::string(name) + " not sent (not in a room)");
}

void NetworkManager::SendInitedEvent(int playerID) {
    if (KBGM::IsMultiplayMode)
        Send("GetPlayerInited", {playerID, KBGM::CurRound, PHASE_INITED});
}
void NetworkManager::SendReadyEvent(int playerID) {
    if (KBGM::IsMultiplayMode)
        Send("GetPlayerReady", {playerID, KBGM::CurRound, PHASE_READY});
}
void NetworkManager::SendBoostQuestions(const std::vector<std::string>& kanjiList) {
    if (KBGM::IsMultiplayMode)
        Send("GetBoostQuestions", {kanjiList});
}
void NetworkManager::SendStartRoundEvent(int playerID, const std::vector<std::string>& playCommands,
                                         int opponentID) {
    if (KBGM::IsMultiplayMode)
        Send("GetPlayerStartRound", {playerID, playCommands, opponentID});
}
void NetworkManager::SendEndRoundEvent(int playerIndex) {
    if (!KBGM::IsMultiplayMode || playerIndex < 0 ||
        playerIndex >= static_cast<int>(KBGM::AllPlayerInfo.size()))
        return;
    SetProperties(playerIndex);
    const PlayerInfo& p = *KBGM::AllPlayerInfo[static_cast<std::size_t>(playerIndex)];
    Send("GetPlayerEndRound", {p.ID, p.HP(), p.Gold(), KBGM::CurRound, PHASE_END_ROUND});
}
void NetworkManager::SendReadyNewRoundEvent(int playerID) {
    if (!KBGM::IsMultiplayMode)
        return;
    const auto teams = SetTeams(playerID);
    Send("GetPlayerReadyNewRound", {playerID, std::vector<std::string>(teams.begin(), teams.end()),
                                    KBGM::CurRound, PHASE_READY_NEW_ROUND});
}
void NetworkManager::SendInitedShopEvent(int playerID, std::string_view shopString) {
    if (!KBGM::IsMultiplayMode)
        return;
    SetShop(playerID, shopString);
    Send("GetPlayerInitedShop", {playerID, std::string(shopString)});
}
void NetworkManager::SendAIFinishedCalculationEvent(int playerID) {
    if (KBGM::IsMultiplayMode)
        Send("GetAIFinishedCalculation", {playerID});
}
void NetworkManager::SendUpdatedGoldEvent(int id, int value) {
    if (KBGM::IsMultiplayMode)
        Send("GetPlayerUpdatedGold", {id, value});
}
void NetworkManager::SendUpdatedHPEvent(int id, int value) {
    if (KBGM::IsMultiplayMode)
        Send("GetUpdatedHP", {id, value});
}
void NetworkManager::SendUpdatedLevelEvent(int id, int value) {
    if (KBGM::IsMultiplayMode)
        Send("GetUpdatedLevel", {id, value});
}
void NetworkManager::SendUpdatedExpEvent(int id, int value) {
    if (KBGM::IsMultiplayMode)
        Send("GetUpdatedExp", {id, value});
}
void NetworkManager::SendUpdatedBoostBonusEvent(int id, int value) {
    if (KBGM::IsMultiplayMode)
        Send("GetUpdatedBoostBonus", {id, value});
}
void NetworkManager::SendUpdatedWinningStreakEvent(int id, int value) {
    if (KBGM::IsMultiplayMode)
        Send("GetUpdatedWinningStreak", {id, value});
}
void NetworkManager::SendUpdatedLosingStreakEvent(int id, int value) {
    if (KBGM::IsMultiplayMode)
        Send("GetUpdatedLosingStreak", {id, value});
}
void NetworkManager::SendUpdatedBuffersEvent(int id, const std::array<int, 3>& buffers) {
    if (KBGM::IsMultiplayMode)
        Send("GetUpdatedBuffers", {id, std::vector<std::int32_t>(buffers.begin(), buffers.end())});
}
void NetworkManager::SendBoostedAWordEvent(int id, std::string_view wordID) {
    if (KBGM::IsMultiplayMode)
        Send("GetBoostedAWord", {id, std::string(wordID)});
}

// ---- Phase barrier -------------------------------------------------------------------------------------

void NetworkManager::Init() {
    OnRecievedAllInfoCallBackType = PHASE_INITED;
    InitTotalRecieved(true);
    DisconnectedPlayers.clear();
}

bool NetworkManager::IsOut(int id) const {
    auto outByRecord = [&] {
        if (IsComputerID(id)) {
            for (const auto& ai : KBGM::AIPlayersInfo)
                if (ai && ai->ID == id)
                    return ai->HP() < 1;
            return false;
        }
        const auto record = RecordOf(id);
        return record && record->HP() < 1;
    };
    if (IsMasterClient())
        return outByRecord();
    if (const Value* v = Read(id, STATUS))
        if (const bool* b = std::get_if<bool>(v))
            return *b;
    return outByRecord();
}

void NetworkManager::InitTotalRecieved(bool isInit) {
    std::map<int, int> set;
    auto consider = [&](int id) {
        if (!isInit && IsOut(id))
            return;
        if (auto it = std::find(PreInitedPlayers.begin(), PreInitedPlayers.end(), id);
            it != PreInitedPlayers.end())
            PreInitedPlayers.erase(it);
        else
            set[id] = 1;
    };
    for (const auto& player : room_.Players())
        if (!player.inactive)
            consider(player.actor);
    for (const auto& ai : KBGM::AIPlayersInfo)
        if (ai)
            consider(ai->ID);
    totalRecieved = std::move(set);
}

void NetworkManager::Count(int phase, int id, int tagRound, int tagPhase, std::string_view name) {
    if (phase == PHASE_INITED && !totalRecieved) {
        if (std::find(PreInitedPlayers.begin(), PreInitedPlayers.end(), id) == PreInitedPlayers.end())
            PreInitedPlayers.push_back(id);
        return;
    }
    if (!totalRecieved)
        return;
    if (tagPhase != phase || tagPhase != OnRecievedAllInfoCallBackType || tagRound != KBGM::CurRound) {
        if (log_)
            log_("online: ignored " + std::string(name) + " of ID " + std::to_string(id) + " for round " +
                 std::to_string(tagRound) + " phase " + std::to_string(tagPhase) + " (now round " +
                 std::to_string(KBGM::CurRound) + " phase " + std::to_string(OnRecievedAllInfoCallBackType) +
                 ")");
        return;
    }
    auto& set = *totalRecieved;
    if (set.erase(id) == 0 || !set.empty())
        return;
    Step(phase);
}

void NetworkManager::Step(int phase) {
    InitTotalRecieved(false);
    OnRecievedAllInfoCallBackType = phase == PHASE_READY_NEW_ROUND ? PHASE_END_ROUND : phase + 1;
    if (!IsMasterClient())
        return;
    switch (phase) {
        case PHASE_INITED:
            Send("StartGame", {});
            break;
        case PHASE_READY:
            Send("StartRound", {});
            break;
        case PHASE_END_ROUND:
            KBGM::CurRound += 1;
            SetRound(KBGM::CurRound);
            Send("GetAllPlayerEndRound", {KBGM::CurRound});
            break;
        case PHASE_READY_NEW_ROUND:
            OnAllPlayersReadyNewRound.Raise();
            break;
        default:
            break;
    }
}

void NetworkManager::HandlePlayerLeft(int actor) {
    // A player who left before being seated has no seat to report.
    if (const int seat = KBGM::GetPlayerIndex(actor); seat >= 0)
        OnPlayerLeft.Raise(seat);
    // Before the match sync there is no phase to complete; the first wait set skips inactive players.
    if (!totalRecieved)
        return;
    if (std::find(DisconnectedPlayers.begin(), DisconnectedPlayers.end(), actor) == DisconnectedPlayers.end())
        DisconnectedPlayers.push_back(actor);
    auto& set = *totalRecieved;
    if (set.erase(actor) == 0 || !set.empty())
        return;
    Step(OnRecievedAllInfoCallBackType);
}
