/*
 * Carries the online match over the rooms service. A received call passes an argument check and a
 * sender check, and Dispatch then either counts it towards the current phase, acts on it as the
 * master's word, or hands it on as a seat's action through Raise. Four phases wait for the active
 * seats; the client that empties the wait set moves to the next phase, and the master alone then
 * announces the step. Seats also leave their state in room properties, from which a returning
 * client rebuilds before the calls held meanwhile are replayed. Init must run before phases are
 * counted, and Frame drives the replay queue, the rejoin attempts and the ping text.
 */
#include "cardgame/online/NetworkManager.h"

#include <algorithm>
#include <utility>

#include "cardgame/online/TeamRules.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"

using services::rooms::CallInfo;
using services::rooms::Table;
using services::rooms::Target;
using services::rooms::Value;
using KBGM = KanjiBoardGameManager;

namespace {

// Consecutive on purpose: Step reaches the next phase by adding one. The first two occur once per
// match, then 3 and 4 alternate for each round. The values also travel as the last argument of the
// barrier calls, so all clients must agree on them.
constexpr int PHASE_INITED = 1;
constexpr int PHASE_READY = 2;
constexpr int PHASE_END_ROUND = 3;
constexpr int PHASE_READY_NEW_ROUND = 4;

// Human seats use their actor number as ID, which is why SenderAllowed can compare a sender with
// an ID directly. Computer seats are numbered from AI_ID_BUFF upwards.
bool IsComputerID(int id) {
    return id >= KBGM::AI_ID_BUFF;
}

// Unchecked access: std::get throws on another type and the index is not tested. It relies on the
// handler in Register having compared the arguments with the CallSpec first.
int IntAt(const std::vector<Value>& args, std::size_t i) {
    return std::get<std::int32_t>(args[i]);
}
const std::string& StringAt(const std::vector<Value>& args, std::size_t i) {
    return std::get<std::string>(args[i]);
}

// Compares the type held, not the content. Limits on content, such as exactly two teams or three
// buffers, are tested later in Dispatch.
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
            // An empty int array therefore passes as an empty string list, while an int array with
            // even one element does not.
            return std::holds_alternative<std::vector<std::string>>(v) ||
                   (std::holds_alternative<std::vector<std::int32_t>>(v) &&
                    std::get<std::vector<std::int32_t>>(v).empty());
    }
    return false;
}

// Uses get_if because KindMatches also lets an empty int array through; that becomes an empty list
// here instead of an exception.
std::vector<std::string> AsStrings(const Value& v) {
    if (const auto* s = std::get_if<std::vector<std::string>>(&v))
        return *s;
    return {};
}

// The size matters as much as the sign: RetrievePlayerPropertiesData copies the whole vector into
// the record's buffers after this test.
bool ValidBuffers(const std::vector<std::int32_t>& b) {
    return b.size() == 3 && std::all_of(b.begin(), b.end(), [](std::int32_t x) { return x >= 0; });
}

// One to sixteen ASCII digits: "0042" passes, while "", "-3" and a string of seventeen digits
// fail.
bool ValidWordID(std::string_view id) {
    return !id.empty() && id.size() <= 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Goes from ID to seat index to record. An ID without a seat, or a seat beyond the current list,
// gives null, so callers test the result before use.
std::shared_ptr<PlayerInfo> RecordOf(int playerID) {
    const int seat = KBGM::GetPlayerIndex(playerID);
    if (seat < 0 || seat >= static_cast<int>(KBGM::AllPlayerInfo.size()))
        return nullptr;
    return KBGM::AllPlayerInfo[static_cast<std::size_t>(seat)];
}

}  // namespace

// The single description of the protocol, used for registering, checking and sending. Rows under a
// rule other than Master must start with an Int, because SenderAllowed reads the seat's ID from
// argument 0. A call to All also comes back to its sender, so a client's own barrier calls are
// counted by the same path as its peers'.
const std::vector<NetworkManager::CallSpec>& NetworkManager::Calls() {
    using A = ArgKind;
    using S = SenderRule;
    // Static, so that the references to its rows captured by the handlers in Register stay valid
    // for the whole run.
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
        {"GetBoughtACard", {A::Int, A::String, A::Int, A::Bool, A::Bool}, Target::Others, S::OwnSeat},
        {"GetBoostedACard", {A::Int, A::String}, Target::Others, S::OwnSeat},
        {"GetAddedCardToTeam", {A::Int, A::String, A::Int}, Target::Others, S::OwnSeat},
        {"GetSwappedCard", {A::Int, A::String, A::String}, Target::Others, S::OwnSeat},
        {"GetMigratedCard", {A::Int, A::String, A::Int}, Target::Others, S::OwnSeat},
        {"GetDrewCard", {A::Int, A::String, A::Int}, Target::Others, S::OwnSeat},
        {"GetMovedCard", {A::Int, A::String, A::Int}, Target::Others, S::OwnSeat},
        {"GetSoldCard", {A::Int, A::String}, Target::Others, S::OwnSeat},
        {"GetUpgradeCard", {A::Int, A::String, A::String}, Target::Others, S::OwnSeat},
        {"GetAuto", {A::Int, A::StringArray, A::String}, Target::Others, S::OwnSeat},
        {"GetPlayerReconnected", {A::Int}, Target::Others, S::OwnSeat},
        {"GetCountDownTimer", {A::Int, A::Int, A::Int}, Target::Others, S::Master},
    };
    return calls;
}

// Handlers are live as soon as construction ends, so calls can arrive before Init. Count and
// HandlePlayerLeft recognise that time by totalRecieved having no value.
NetworkManager::NetworkManager(services::rooms::RoomClient& room, LogFn log)
    : room_(room), log_(std::move(log)) {
    for (const CallSpec& spec : Calls())
        Register(spec);
}

// The handlers capture this object, so they must be gone before it is. The room client is held by
// reference and has to outlive it.
NetworkManager::~NetworkManager() {
    for (const std::string& name : registered_)
        room_.RemoveHandler(name);
}

void NetworkManager::Register(const CallSpec& spec) {
    registered_.emplace_back(spec.name);
    // The order of the tests is fixed: SenderAllowed reads arguments with std::get, so types come
    // first, and Dispatch relies on both.
    room_.RegisterHandler(std::string(spec.name), [this, &spec](const Args& args, const CallInfo& info) {
        // The count is compared first, which keeps spec.args[i] in range in the loop; the loop
        // stops at the first mismatch.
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

// A refusal is expressed by writing a reason: the result is true as long as why is still empty, so
// the caller must pass in an empty string. The master is whoever the room names at the moment the
// call is handled, not when it was sent.
bool NetworkManager::SenderAllowed(const CallSpec& spec, const Args& args, int sender,
                                   std::string* why) const {
    const bool fromMaster = sender == room_.MasterActor();
    // GetAllPlayerEndRound is exempt from the seat test below because its first Int is a round
    // number, not an ID.
    if (spec.sender == SenderRule::Master) {
        if (!fromMaster)
            *why = "not from the master client";
        else if (!spec.args.empty() && spec.args[0] == ArgKind::Int && spec.name != "GetAllPlayerEndRound") {
            // Calls of the master that name a seat (start round, computer turn) name a real one.
            const int id = IntAt(args, 0);
            // A call about a seat unknown here would otherwise raise events with a negative seat
            // index.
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
    // The seat is checked before the rule, so the cases below deal with known IDs only.
    if (KBGM::GetPlayerIndex(id) < 0) {
        *why = "unknown ID " + std::to_string(id);
        return false;
    }
    switch (spec.sender) {
        case SenderRule::Seat:
            // A computer seat is spoken for by the master, a human seat by its own client. If
            // actor 2 is the master, it may report a computer ID, but not ID 3, which belongs to
            // actor 3.
            if (IsComputerID(id) ? !fromMaster : sender != id)
                *why = "ID " + std::to_string(id) + " is not the sender's seat";
            break;
        case SenderRule::OwnSeat:
            // Stricter than Seat: a computer ID is refused even from the master, so these calls
            // concern human seats alone.
            if (IsComputerID(id) || sender != id)
                *why = "ID " + std::to_string(id) + " is not the sender's seat";
            break;
        case SenderRule::EndRound:
            // The master may end the round of any known seat, as it does when it settles a battle.
            // Another client may end only its own, and only in a boost round.
            if (fromMaster)
                break;
            if (sender != id)
                *why = "ID " + std::to_string(id) + " is not the sender's seat";
            else if (!KBGM::IsBoostRound())
                *why = "a seat ends its own round only in a boost round";
            break;
        // Already answered above; listed so that the switch covers the whole enumeration.
        case SenderRule::Master:
            break;
    }
    return why->empty();
}

// Only writes the log line, and nothing at all without a log function. Ending the handling of the
// call is up to the caller.
void NetworkManager::Drop(std::string_view name, int sender, std::string_view why) const {
    if (log_)
        log_("online: dropped " + std::string(name) + " from actor " + std::to_string(sender) + ": " +
             std::string(why));
}

// Barrier calls and the master's announcements are handled at once, even while a replay queue is
// waiting. The later conditions filter out malformed content, so a well-formed seat call falls
// through to the last two branches, where it is held during a rebuild or checked and raised.
void NetworkManager::Dispatch(std::string_view name, const Args& args, const CallInfo& info) {
    const bool fromMaster = info.sender == room_.MasterActor();
    // Calls carry IDs, while the events carry seat indices.
    auto seatOf = [&](std::size_t i) { return KBGM::GetPlayerIndex(IntAt(args, i)); };
    if (name == "GetPlayerInited") {
        Count(PHASE_INITED, IntAt(args, 0), IntAt(args, 1), IntAt(args, 2), name);
    } else if (name == "StartGame") {
        // Accepted once per match. A second StartGame can arrive when a new master repeats a step
        // whose first call was still on its way.
        if (startGameSeen_) {
            Drop(name, info.sender, "the game has started already");
            return;
        }
        startGameSeen_ = true;
        // The master has done its part, so this client must not repeat it if it becomes master
        // later. Example: phase 1 ended here and left 1 pending; StartGame clears it, and
        // HandleMasterSwitched then finds 0.
        if (pendingMasterPart_ == PHASE_INITED)
            pendingMasterPart_ = 0;
        OnAllPlayersInited.Raise();
    } else if (name == "GetBoostQuestions") {
        OnGetBoostQuestions.Raise(AsStrings(args[0]));
    } else if (name == "GetPlayerReady") {
        Count(PHASE_READY, IntAt(args, 0), IntAt(args, 1), IntAt(args, 2), name);
    } else if (name == "StartRound") {
        if (startRoundSeen_) {
            Drop(name, info.sender, "the first round has started already");
            return;
        }
        startRoundSeen_ = true;
        // As with StartGame: the announcement has arrived, so nothing is left over for a later
        // master.
        if (pendingMasterPart_ == PHASE_READY)
            pendingMasterPart_ = 0;
        OnAllPlayersReady.Raise();
    } else if (name == "GetPlayerStartRound") {
        // Sent once per seat and round, so it has no once-only guard. It goes to Others, and the
        // master clears its own flag in SendStartRoundEvent.
        IsAllPlayerEndedRound = false;
        // The master's part of this phase sends no call of its own, so the start of a round is
        // what shows the other clients that it was done.
        if (pendingMasterPart_ == PHASE_READY_NEW_ROUND)
            pendingMasterPart_ = 0;
        OnPlayerStartedRound.Raise(seatOf(0), AsStrings(args[1]), seatOf(2));
    } else if (name == "GetPlayerEndRound") {
        // Only the master's settlement carries HP and gold; a seat's own end of a boost round
        // counts for the barrier and nothing more.
        if (fromMaster && !IsMasterClient())
            OnPlayerEndedRound.Raise(seatOf(0), IntAt(args, 1), IntAt(args, 2));
        // Comes after the event, so listeners have the settled HP and gold before the barrier can
        // step. Arguments 3 and 4 are the round and phase the sender was in.
        Count(PHASE_END_ROUND, IntAt(args, 0), IntAt(args, 3), IntAt(args, 4), name);
    } else if (name == "GetAllPlayerEndRound") {
        const int newRound = IntAt(args, 0);
        const bool own = info.sender == room_.LocalActor();
        // Example: in round 4 the master raises its own CurRound to 5 and sends 5. A peer still at
        // 4 takes it as 4 + 1; the master's own copy finds 5 equal to 5 and passes through the
        // second test. A repeated 5 from someone else is dropped by a peer already at 5.
        if (newRound == KBGM::CurRound + 1)
            KBGM::CurRound = newRound;
        else if (!(own && newRound == KBGM::CurRound)) {
            Drop(name, info.sender,
                 "round " + std::to_string(newRound) + " does not follow " + std::to_string(KBGM::CurRound));
            return;
        }
        if (pendingMasterPart_ == PHASE_END_ROUND)
            pendingMasterPart_ = 0;
        OnAllPlayersEndedRound.Raise();
    } else if (name == "GetPlayerReadyNewRound") {
        const auto teams = AsStrings(args[1]);
        if (teams.size() != 2) {
            Drop(name, info.sender, "the teams are not two strings");
            return;
        }
        // The verdict decides only whether the teams are handed to listeners. The seat is counted
        // below either way, so refused teams do not hold up the next round for everybody.
        if (TeamsAccepted(name, IntAt(args, 0), teams, info.sender))
            OnPlayersReadyNewRound.Raise(seatOf(0), teams);
        Count(PHASE_READY_NEW_ROUND, IntAt(args, 0), IntAt(args, 2), IntAt(args, 3), name);
    } else if (name == "GetPlayerReconnected") {
        OnPlayerReconnected.Raise(seatOf(0));
        // From here CheckDisconnection reports the seat as present again. One client, the master,
        // answers with the timer and round the returning seat waits for.
        std::erase(DisconnectedPlayers, IntAt(args, 0));
        if (IsMasterClient())
            AnswerReconnected(IntAt(args, 0));
    } else if (name == "GetCountDownTimer") {
        HandleCountDownTimer(IntAt(args, 0), IntAt(args, 1), IntAt(args, 2));
    } else if (name == "GetUpdatedBuffers" && !ValidBuffers(std::get<std::vector<std::int32_t>>(args[1]))) {
        // The test is part of the condition, so valid buffers do not enter this branch and go on
        // to the seat calls below.
        Drop(name, info.sender, "buffers are not three counts >= 0");
    } else if (name == "GetBoostedAWord" && !ValidWordID(StringAt(args, 1))) {
        Drop(name, info.sender, "malformed word id");
    } else if (name == "GetAuto" && AsStrings(args[1]).size() != 2) {
        Drop(name, info.sender, "the teams are not two strings");
    } else if (rebuilding_) {
        // A seat call during the rebuild: handed on once the seats stand as the room holds them.
        held_.push_back({std::string(name), args, info});
    } else if (Trusted(name, args, info.sender)) {
        // Reached after Trusted, which also updates the master's books. That is why a held call is
        // not checked on arrival: it is checked once, when it is replayed.
        Raise(name, args, info);
    }
}

// Packs the call into a closure so that it can run now or in a later frame. The closures copy the
// arguments they need, because args belongs to the handler's call and is gone by the time a queued
// closure runs.
void NetworkManager::Raise(std::string_view name, const Args& args, const CallInfo& info) {
    auto seatOf = [&](std::size_t i) { return KBGM::GetPlayerIndex(IntAt(args, i)); };
    const int seat = seatOf(0);
    std::function<void()> raise;
    // Card events are the ones spaced out by their send times after a return; the last branch
    // turns this off.
    bool cardEvent = true;
    if (name == "GetBoughtACard") {
        raise = [this, seat, k = StringAt(args, 1), p = IntAt(args, 2), init = std::get<bool>(args[3]),
                 up = std::get<bool>(args[4])] { OnPlayerBoughtACard.Raise(seat, k, p, init, up); };
    } else if (name == "GetAddedCardToTeam") {
        raise = [this, seat, k = StringAt(args, 1), p = IntAt(args, 2)] {
            OnPlayerAddedCard.Raise(seat, k, p);
        };
    } else if (name == "GetSwappedCard") {
        raise = [this, seat, a = StringAt(args, 1), b = StringAt(args, 2)] {
            OnPlayerSwappedCard.Raise(seat, a, b);
        };
    } else if (name == "GetMigratedCard") {
        raise = [this, seat, k = StringAt(args, 1), p = IntAt(args, 2)] {
            OnPlayerMigratedCard.Raise(seat, k, p);
        };
    } else if (name == "GetDrewCard") {
        raise = [this, seat, k = StringAt(args, 1), p = IntAt(args, 2)] {
            OnPlayerDrewCard.Raise(seat, k, p);
        };
    } else if (name == "GetMovedCard") {
        raise = [this, seat, k = StringAt(args, 1), p = IntAt(args, 2)] {
            OnPlayerMovedCard.Raise(seat, k, p);
        };
    } else if (name == "GetSoldCard") {
        raise = [this, seat, k = StringAt(args, 1)] { OnPlayerSoldCard.Raise(seat, k); };
    } else if (name == "GetUpgradeCard") {
        raise = [this, seat, k = StringAt(args, 1), src = StringAt(args, 2)] {
            OnPlayerUpgradeCard.Raise(seat, k, src);
        };
    } else if (name == "GetAuto") {
        // The master takes no stats from a seat's own record: its gold and the rest follow from
        // announced actions.
        raise = [this, seat, teams = AsStrings(args[1]),
                 stats = IsMasterClient() ? std::string() : StringAt(args, 2)] {
            OnPlayerAuto.Raise(seat, teams, stats);
        };
    } else {
        // The remaining seat calls, GetBoostedACard among them, get no delay of their own and at
        // most wait behind card events.
        cardEvent = false;
        raise = [this, name = std::string(name), args, seat] { RaiseSeatCall(name, args, seat); };
    }
    // A non-empty queue is enough even without the flag: raising directly would let this event
    // overtake earlier ones.
    if (cardEvent && (IsRetrievingAfterRecconnected || !queue_.empty())) {
        Enqueue(std::move(raise), info.SentTime());
        return;
    }
    // Due at once, but Frame looks only at the front of the queue, so it still runs after the
    // events ahead of it.
    if (!queue_.empty()) {
        // Behind card events that wait: nothing overtakes them.
        queue_.push_back({std::move(raise), now_, frames_});
        RetrieveStack = static_cast<int>(queue_.size());
        return;
    }
    raise();
}

// Gets the seat already resolved by Raise; the local seatOf ignores its argument and returns that
// seat, whatever index is passed.
void NetworkManager::RaiseSeatCall(const std::string& name, const Args& args, int seat) {
    auto seatOf = [seat](std::size_t) { return seat; };
    if (name == "GetPlayerInitedShop") {
        OnPlayerInitedShop.Raise(seatOf(0), StringAt(args, 1));
    } else if (name == "GetUpdatedBuffers") {
        OnPlayerUpdatedBuffers.Raise(seatOf(0), std::get<std::vector<std::int32_t>>(args[1]));
    } else if (name == "GetBoostedAWord") {
        OnPlayerBoostedAWord.Raise(seatOf(0), StringAt(args, 1));
    } else if (name == "GetAIFinishedCalculation") {
        OnAIFinishedCalculation.Raise(seatOf(0));
    } else if (name == "GetBoostedACard") {
        OnPlayerBoostedACard.Raise(seatOf(0), StringAt(args, 1));
    } else {
        // Calls that carry one changed number share a shape, so their names map to the event
        // member to raise. A new call of this kind needs a row here as well as in Calls(), for a
        // name found in neither place raises nothing.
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
    // One flat table holds the whole room, so the ID comes first in the key: ID 12 with letter "x"
    // gives "12x".
    return std::to_string(playerID) + std::string(letter);
}

// Outside a room the write is logged and given up, not kept for later.
void NetworkManager::Write(const Table& props) {
    if (!room_.SetCustomProperties(props) && log_)
        log_("online: room properties not written (not in a room)");
}

void NetworkManager::SetRound(int round) {
    // A returning client takes its round from this key in HandleJoinedRoom, and the key's absence
    // there means the return cannot be announced yet.
    Write({{std::string(ROUND), round}});
}

// Clients other than the master read this mark in IsOut, and from then on leave the seat out of
// new wait sets.
void NetworkManager::SetEndedStatus(int playerID) {
    Write({{SeatKey(playerID, STATUS), true}});
}

void NetworkManager::SetShop(int playerID, std::string_view shopString) {
    Write({{SeatKey(playerID, SHOP), std::string(shopString)}});
}

// Publishes the record's teams as they stand and returns the same two strings, so a call sent
// afterwards carries exactly what the room holds. An ID without a record writes nothing and gives
// two empty strings.
std::array<std::string, 2> NetworkManager::SetTeams(int playerID) {
    const auto record = RecordOf(playerID);
    if (!record)
        return {};
    std::array<std::string, 2> teams{record->GetTeamOnBoardString(), record->GetTeamOnWaitString()};
    Write({{SeatKey(playerID, TEAM_ONBOARD), teams[0]}, {SeatKey(playerID, TEAM_ONWAIT), teams[1]}});
    return teams;
}

// Takes a seat index, not an ID. The stats go out in one write, with the types
// RetrievePlayerPropertiesData expects back; the returned text is what SendAutoEvent sends along.
// An index out of range writes nothing and returns an empty string.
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

// The seat index alone decides; the ID is accepted but has no effect.
void NetworkManager::SetProperties(int seatIndex, int /*id*/) {
    SetProperties(seatIndex);
}

// Null when the key was never written. The result points into the room's own table, so it is used
// at once and not kept.
const Value* NetworkManager::Read(int playerID, std::string_view letter) const {
    const auto& table = room_.CustomProperties();
    const auto it = table.find(SeatKey(playerID, letter));
    return it == table.end() ? nullptr : &it->second;
}

// Builds a fresh record from the room's properties. A property that is absent or of the wrong type
// leaves the value a new PlayerInfo starts with, so one bad entry does not spoil the rest.
std::unique_ptr<PlayerInfo> NetworkManager::RetrievePlayerPropertiesData(int playerID) const {
    auto record = std::make_unique<PlayerInfo>();
    // Pairs a key with the setter it feeds. An absent key is passed over silently, a wrong type is
    // logged.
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
        // An empty list may come back as an empty int array; that is no error, so it is not logged
        // and the record keeps the list it was created with.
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
// Treats an absent property and one of another type alike: both read as an empty string.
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
    // Looks up the row to learn whom the call goes to. The name must be one from Calls(), since
    // the result of the search is used directly.
    const auto& calls = Calls();
    const auto it =
        std::find_if(calls.begin(), calls.end(), [&](const CallSpec& c) { return c.name == name; });
    // A call made while out of the room is lost. Peers and the returning client catch up through
    // the room properties instead.
    if (!room_.RaiseEvent(std::string(name), it->to, args) && log_)
        log_("online: " + std::string(name) + " not sent (not in a room)");
}

// The round and phase go along so that receivers can ignore an answer that belongs to another
// step; see Count.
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
    if (!KBGM::IsMultiplayMode)
        return;
    // The call goes to Others and does not come back, so the sender has to clear its own flag
    // here.
    IsAllPlayerEndedRound = false;
    Send("GetPlayerStartRound", {playerID, playCommands, opponentID});
}
void NetworkManager::SendEndRoundEvent(int playerIndex) {
    if (!KBGM::IsMultiplayMode || playerIndex < 0 ||
        playerIndex >= static_cast<int>(KBGM::AllPlayerInfo.size()))
        return;
    PlayerInfo& p = *KBGM::AllPlayerInfo[static_cast<std::size_t>(playerIndex)];
    // Applies to the local seat in boost rounds only; the master's settlements of other seats, and
    // ordinary rounds, pass straight on.
    if (p.ID == room_.LocalActor() && KBGM::IsBoostRound()) {
        // The local end of a boost round goes out once (the countdown's end and the seat's own end
        // both report it).
        if (localBoostEndRound_ == KBGM::CurRound) {
            if (log_)
                log_("online: the local end of boost round " + std::to_string(KBGM::CurRound) +
                     " was sent already");
            return;
        }
        // Stores the round and not a plain yes, so the next boost round is allowed again without
        // any reset.
        localBoostEndRound_ = KBGM::CurRound;
    }
    // The properties are written before the call, so a client that returns after the barrier has
    // moved on finds the stats of this round's end.
    SetProperties(playerIndex);
    // Tells the master's checks which values now stand for this seat; other clients keep no such
    // books.
    if (IsMasterClient())
        trust.Settled(p);
    Send("GetPlayerEndRound", {p.ID, p.HP(), p.Gold(), KBGM::CurRound, PHASE_END_ROUND});
}
void NetworkManager::SendReadyNewRoundEvent(int playerID) {
    if (!KBGM::IsMultiplayMode)
        return;
    // The teams are written and sent from one snapshot, so the property and the call cannot
    // differ.
    const auto teams = SetTeams(playerID);
    Send("GetPlayerReadyNewRound", {playerID, std::vector<std::string>(teams.begin(), teams.end()),
                                    KBGM::CurRound, PHASE_READY_NEW_ROUND});
}
void NetworkManager::SendInitedShopEvent(int playerID, std::string_view shopString) {
    if (!KBGM::IsMultiplayMode)
        return;
    // The property serves clients that are away now and rebuild later; the call below serves those
    // present.
    SetShop(playerID, shopString);
    Send("GetPlayerInitedShop", {playerID, std::string(shopString)});
}
void NetworkManager::SendAIFinishedCalculationEvent(int playerID) {
    if (KBGM::IsMultiplayMode)
        Send("GetAIFinishedCalculation", {playerID});
}
// Like the other single-stat senders below, this writes no room property. The stored stats change
// when SetProperties runs, at the end of a round or after an automatic turn.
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
// The wire type is a vector of 32-bit integers, so the fixed array is converted; receivers drop
// anything but three values of zero or more.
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
    // The phase is set before the first wait set exists, because Count compares against it as soon
    // as totalRecieved has a value.
    OnRecievedAllInfoCallBackType = PHASE_INITED;
    InitTotalRecieved(true);
    DisconnectedPlayers.clear();
    // The round key exists from the start, so a seat that drops before the first round has ended
    // still finds it and announces its return.
    if (IsMasterClient() && !room_.CustomProperties().contains(std::string(ROUND)))
        SetRound(KBGM::CurRound);
    textPing = std::to_string(room_.RoundTripMs());
    pingIn_ = PING_SECONDS;
    quitSubscription_ =
        GameManager::OnFinishConfirmation().Subscribe([this](int r) { CheckQuitGameConfirmation(r); });
}

// Says whether a seat has lost and is no longer waited for. The master goes by its own records;
// other clients prefer the STATUS property and fall back to their record when it is absent or not
// a bool. An ID found nowhere counts as still in play.
bool NetworkManager::IsOut(int id) const {
    auto outByRecord = [&] {
        // Computer seats are looked up in their own list by ID rather than through the seat index.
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

// Builds the set of IDs the next step waits for. Example: actors 1, 2 and 3 are active and 2
// reported early, so the first set is {1, 3} and 2 is struck off the early list.
void NetworkManager::InitTotalRecieved(bool isInit) {
    std::map<int, int> set;
    auto consider = [&](int id) {
        // The first set takes in all active seats; later ones leave out those that have lost,
        // since they send nothing more to wait for.
        if (!isInit && IsOut(id))
            return;
        if (auto it = std::find(PreInitedPlayers.begin(), PreInitedPlayers.end(), id);
            it != PreInitedPlayers.end())
            PreInitedPlayers.erase(it);
        else
            set[id] = 1;
    };
    // Inactive members keep their place in the room but cannot answer, and would block the phase.
    for (const auto& player : room_.Players())
        if (!player.inactive)
            consider(player.actor);
    for (const auto& ai : KBGM::AIPlayersInfo)
        if (ai)
            consider(ai->ID);
    // Assigned as a whole at the end, which also gives totalRecieved its value the first time and
    // so opens the barrier.
    totalRecieved = std::move(set);
}

// Strikes one seat off the wait set and steps when the last one goes. Example with {1, 3}: 1
// leaves {3}, a second report from 1 changes nothing, and 3 empties the set.
void NetworkManager::Count(int phase, int id, int tagRound, int tagPhase, std::string_view name) {
    // A faster peer can report before this client has run Init. The ID is kept, once, for
    // InitTotalRecieved to take into account.
    if (phase == PHASE_INITED && !totalRecieved) {
        if (std::find(PreInitedPlayers.begin(), PreInitedPlayers.end(), id) == PreInitedPlayers.end())
            PreInitedPlayers.push_back(id);
        return;
    }
    if (!totalRecieved)
        return;
    // All three must agree: the sender's phase, the phase waited for and the round. A late answer
    // from round 4 therefore cannot count in round 5.
    if (tagPhase != phase || tagPhase != OnRecievedAllInfoCallBackType || tagRound != KBGM::CurRound) {
        if (log_)
            log_("online: ignored " + std::string(name) + " of ID " + std::to_string(id) + " for round " +
                 std::to_string(tagRound) + " phase " + std::to_string(tagPhase) + " (now round " +
                 std::to_string(KBGM::CurRound) + " phase " + std::to_string(OnRecievedAllInfoCallBackType) +
                 ")");
        return;
    }
    auto& set = *totalRecieved;
    // Erasing nothing means a repeat or a seat not waited for. It must not step, even if the set
    // happens to be empty.
    if (set.erase(id) == 0 || !set.empty())
        return;
    Step(phase);
}

// The new wait set and phase are in place before the master's part runs, because that part
// triggers answers which must be counted in the next phase. The sequence is 1, 2, 3, 4, 3, 4 and
// so on.
void NetworkManager::Step(int phase) {
    InitTotalRecieved(false);
    OnRecievedAllInfoCallBackType = phase == PHASE_READY_NEW_ROUND ? PHASE_END_ROUND : phase + 1;
    if (!IsMasterClient()) {
        // Done by the master when its call arrives; kept here in case the master's own departure
        // emptied the set, so that the next master can take it (HandleMasterSwitched).
        pendingMasterPart_ = phase;
        return;
    }
    // The master does its part directly, so nothing is left pending on its side.
    MasterPart(phase);
}

// What one client does on behalf of all when a phase is complete. The mark is cleared first, so
// the same step is not taken again by a later HandleMasterSwitched.
void NetworkManager::MasterPart(int phase) {
    pendingMasterPart_ = 0;
    switch (phase) {
        case PHASE_INITED:
            Send("StartGame", {});
            break;
        case PHASE_READY:
            Send("StartRound", {});
            break;
        case PHASE_END_ROUND:
            // The count goes up before the call, so the master's own copy arrives with a round
            // equal to CurRound; Dispatch allows that for the sender itself. The property is
            // written first, for clients returning in between.
            KBGM::CurRound += 1;
            SetRound(KBGM::CurRound);
            IsAllPlayerEndedRound = true;
            Send("GetAllPlayerEndRound", {KBGM::CurRound});
            break;
        case PHASE_READY_NEW_ROUND:
            // Raised on the master only. Other clients notice the step through the
            // GetPlayerStartRound calls that follow.
            OnAllPlayersReadyNewRound.Raise();
            break;
        default:
            break;
    }
}

void NetworkManager::HandleMasterSwitched() {
    // Does nothing before Init, when there is neither a phase nor a pending part to take over.
    if (!IsMasterClient() || !totalRecieved)
        return;
    if (log_)
        log_("online: this client is the master now (phase " + std::to_string(OnRecievedAllInfoCallBackType) +
             ", round " + std::to_string(KBGM::CurRound) + ")");
    // Listeners learn of the new role before the pending part runs, since that part may raise an
    // event meant for the master.
    OnBecameMaster.Raise();
    // The step the last master's departure completed has had no master's part yet: take it once.
    // A repeat of a step's call is harmless (receivers take StartGame and StartRound once and a
    // round only once), so nothing is lost if the old master's call is still on its way.
    if (pendingMasterPart_ != 0)
        MasterPart(pendingMasterPart_);
}

void NetworkManager::HandlePlayerLeft(int actor) {
    // A player who left before being seated has no seat to report.
    if (const int seat = KBGM::GetPlayerIndex(actor); seat >= 0)
        OnPlayerLeft.Raise(seat);
    // Before the match sync there is no phase to complete; the first wait set skips inactive players.
    if (!totalRecieved)
        return;
    // Listed once, even if the same actor is reported again before it returns.
    if (std::find(DisconnectedPlayers.begin(), DisconnectedPlayers.end(), actor) == DisconnectedPlayers.end())
        DisconnectedPlayers.push_back(actor);
    auto& set = *totalRecieved;
    // A departure counts like an answer: if actor 4 was the last one awaited, its leaving
    // completes the phase. A seat that had answered already changes nothing.
    if (set.erase(actor) == 0 || !set.empty())
        return;
    Step(OnRecievedAllInfoCallBackType);
}

// ---- Trust of the master ------------------------------------------------------------------------------

bool NetworkManager::TeamsAccepted(std::string_view name, int id, const std::vector<std::string>& teams,
                                   int sender) {
    // Two levels of checking. Every client asks whether the strings are acceptable for the seat's
    // record; the master also asks whether a peer's teams hold the same cards as its own copy. A
    // refusal is logged with its reason, except for an ID without a record.
    const auto record = RecordOf(id);
    if (!record)
        return false;
    if (auto why = team_rules::CheckTeamStrings(*record, teams[0], teams[1])) {
        Drop(name, sender, "teams refused: " + *why);
        return false;
    }
    if (IsMasterClient() && sender != room_.LocalActor() &&
        !team_rules::SameCards(*record, teams[0], teams[1])) {
        Drop(name, sender,
             "teams name other cards than the master's copy of ID " + std::to_string(id) +
                 "; the master keeps its copy");
        return false;
    }
    return true;
}

// The master compares a peer's claims with its own records before acting on them; other clients,
// and the master's own calls, pass without a check. Run it once per call and in arrival order,
// because purchases, sales and shop listings are entered in the books here and later checks build
// on them.
bool NetworkManager::Trusted(std::string_view name, const Args& args, int sender) {
    if (!IsMasterClient() || sender == room_.LocalActor())
        return true;
    const int id = IntAt(args, 0);
    if (IsComputerID(id))
        return true;  // only the master itself speaks for computer seats
    const auto record = RecordOf(id);
    if (!record)
        return false;
    PlayerInfo& p = *record;
    // Stays empty for calls without a check, such as moving or swapping a card, and an empty
    // reason means accepted.
    MasterTrust::Why why;
    if (name == "GetPlayerUpdatedGold")
        why = trust.CheckGold(p, IntAt(args, 1));
    else if (name == "GetUpdatedHP")
        why = MasterTrust::CheckSettled(p.HP(), IntAt(args, 1));
    else if (name == "GetUpdatedWinningStreak")
        why = MasterTrust::CheckSettled(p.WinningStreak(), IntAt(args, 1));
    else if (name == "GetUpdatedLosingStreak")
        why = MasterTrust::CheckSettled(p.LosingStreak(), IntAt(args, 1));
    else if (name == "GetUpdatedLevel")
        why = trust.CheckLevel(p, IntAt(args, 1));
    else if (name == "GetUpdatedExp")
        why = trust.CheckExp(p, IntAt(args, 1), KBGM::CurRound);
    else if (name == "GetUpdatedBoostBonus")
        why = trust.CheckBoostBonus(p, IntAt(args, 1), KBGM::CurRound, KBGM::IsBoostRound());
    else if (name == "GetUpdatedBuffers") {
        // Dispatch has already verified the three counts, so the type is certain and only the
        // amounts are compared here.
        const auto& b = std::get<std::vector<std::int32_t>>(args[1]);
        why = trust.CheckBuffers(p, std::vector<int>(b.begin(), b.end()));
    } else if (name == "GetBoostedACard")
        why = trust.CheckBoostedACard(p, StringAt(args, 1));
    else if (name == "GetBoostedAWord")
        why = trust.CheckBoostedAWord(p, StringAt(args, 1));
    else if (name == "GetBoughtACard")
        trust.Bought(p, StringAt(args, 1));
    else if (name == "GetSoldCard")
        trust.Sold(p, StringAt(args, 1));
    else if (name == "GetPlayerInitedShop")
        trust.ShopListed(p, KBGM::CurRound);
    else if (name == "GetAuto")
        return TeamsAccepted(name, id, AsStrings(args[1]), sender);
    if (why) {
        Drop(name, sender, *why);
        return false;
    }
    return true;
}

// ---- The queue after a return --------------------------------------------------------------------------

void NetworkManager::Enqueue(std::function<void()> raise, double sentTime) {
    // The first event into an empty queue sets the zero point, so its own wait is 0. Example: with
    // an anchor of 5000, an event sent at 8000 waits (8000 - 5000) / 1000 = 3 from now.
    if (queue_.empty())
        RetrieveTimeAnchor = sentTime;
    // A thousandth of the distance between the two send times, as the waits were always measured.
    const double wait = static_cast<double>(static_cast<float>((sentTime - RetrieveTimeAnchor) / 1000.0));
    // Frame's clock and counter are stored with the closure: one says when it is due, the other
    // keeps it out of the frame in which it arrived.
    queue_.push_back({std::move(raise), now_ + wait, frames_});
    RetrieveStack = static_cast<int>(queue_.size());
}

void NetworkManager::Frame(double dt) {
    // The queue runs on this summed clock, so waits advance only as frames do.
    now_ += dt;
    // Only the front is examined, which preserves the order: an event already due still waits
    // behind one that is not. Several can run in one frame.
    while (!queue_.empty() && IsRetrievingAfterRecconnected && queue_.front().frame < frames_ &&
           queue_.front().due <= now_) {
        // Taken out of the queue before it runs, since a listener may add to the queue or read
        // RetrieveStack.
        auto raise = std::move(queue_.front().raise);
        queue_.pop_front();
        RetrieveStack = static_cast<int>(queue_.size());
        raise();
    }
    if (totalRecieved && OnRecievedAllInfoCallBackType == PHASE_READY_NEW_ROUND && KBGM::CountDownTimer >= 0)
        IsAllPlayerEndedRound = false;  // the next round's countdown runs: the round is no longer over
    // Runs only in a multiplayer match that has been set up and not quit. The offline time adds up
    // across failed attempts and starts again at 0 after a completed return.
    if (totalRecieved && KBGM::IsMultiplayMode && !isForceQuit && !room_.InRoom()) {
        offlineFor_ += dt;
        // Offered once per outage; rejoin attempts go on regardless.
        if (offlineFor_ >= QUIT_OFFER_SECONDS && !quitOffered_) {
            quitOffered_ = true;
            OnQuitOffered.Raise();
        }
        // One attempt at a time: the flag stays set until the attempt ends in a join, a failure or
        // a disconnect, each of which clears it.
        if (!rejoinPending_ && room_.ReconnectAndRejoin()) {
            rejoinPending_ = true;
            IsHandlingReconnection = true;
        }
    }
    if (totalRecieved) {
        pingIn_ -= dt;
        if (pingIn_ <= 0) {
            // Adding instead of assigning keeps the rhythm: at -0.2 the next interval is 0.2
            // shorter, so the delays do not add up.
            pingIn_ += PING_SECONDS;
            textPing = std::to_string(room_.RoundTripMs());
        }
    }
    // Counted at the end: a call queued during this frame's Service() waits for the next frame.
    ++frames_;
}

// ---- Connection and rejoin -----------------------------------------------------------------------------

void NetworkManager::HandleDisconnected() {
    // Clears the mark so that Frame can start a new attempt; without this a drop in mid-attempt
    // would end all retries.
    rejoinPending_ = false;
    if (KBGM::IsMultiplayMode)
        OnClientDisconnected.Raise();
}

void NetworkManager::HandleRejoinFailed() {
    rejoinPending_ = false;  // the next frame asks again
}

void NetworkManager::HandleApplicationPause() {
    // Drops the connection deliberately. Once frames run again, Frame finds the room gone and
    // takes the usual way back.
    room_.Disconnect();
}

void NetworkManager::HandleJoinedRoom() {
    // Handles a return, not a first join: without IsHandlingReconnection there is nothing to
    // rebuild and the rest is skipped.
    rejoinPending_ = false;
    if (!IsHandlingReconnection)
        return;
    const auto& props = room_.CustomProperties();
    const auto r = props.find(std::string(ROUND));
    if (r == props.end() || !std::holds_alternative<std::int32_t>(r->second))
        return;  // not announced yet; the flag stays set
    IsHandlingReconnection = false;
    offlineFor_ = 0;
    quitOffered_ = false;
    // Rounds may have passed while this client was away, so the room's number replaces its own;
    // calls tagged with the old one would be ignored.
    KBGM::CurRound = std::get<std::int32_t>(r->second);
    // Set before the announcement, so seat calls arriving from now on are held until the master's
    // answer has been worked in.
    rebuilding_ = true;
    Send("GetPlayerReconnected", {room_.LocalActor()});
}

void NetworkManager::AnswerReconnected(int playerID) {
    // Sends the returning seat the countdown and round, and decides whether the current phase
    // waits for it again.
    int timer = KBGM::CountDownTimer;
    const bool roundOver = IsAllPlayerEndedRound && OnRecievedAllInfoCallBackType == PHASE_READY_NEW_ROUND &&
                           KBGM::CountDownTimer < 0;
    // -2 tells the seat that the round is over and the next has not begun, as distinct from a
    // countdown that is merely not running.
    if (roundOver)
        timer = -2;
    // With 12 left on the timer the seat is awaited again; with 2 left it is not, and the others
    // go on without it. It gets its answer in both cases.
    if ((roundOver || timer > 2) && totalRecieved && !totalRecieved->contains(playerID))
        (*totalRecieved)[playerID] = 1;
    Send("GetCountDownTimer", {playerID, timer, KBGM::CurRound});
}

void NetworkManager::HandleCountDownTimer(int playerID, int timer, int curRound) {
    // Only an answer to a return this seat announced: a repeated answer would rebuild again.
    if (playerID != room_.LocalActor() || !rebuilding_)
        return;
    // Both values are set before the event, because listeners rebuild the match from them.
    KBGM::CountDownTimer = timer;
    KBGM::CurRound = curRound;
    OnClientReconnected.Raise();
    // From here card events are queued and spaced by their send times, including the held ones
    // replayed below.
    IsRetrievingAfterRecconnected = true;
    RetrieveStack = static_cast<int>(queue_.size());
    rebuilding_ = false;
    // Moved into a local list, so nothing a listener sets off can change the list while it is
    // walked.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    // In arrival order: a card event joins the queue, and any call behind it waits its turn.
    for (const Held& h : held)
        if (Trusted(h.name, h.args, h.info.sender))
            Raise(h.name, h.args, h.info);
}

bool NetworkManager::CheckDisconnection(int playerID) const {
    return std::find(DisconnectedPlayers.begin(), DisconnectedPlayers.end(), playerID) !=
           DisconnectedPlayers.end();
}

// ---- Quitting ------------------------------------------------------------------------------------------

void NetworkManager::QuitGame() {
    // The flag comes before the event and the disconnect, because Frame would otherwise answer the
    // lost connection with a rejoin. A second call raises nothing and only disconnects.
    if (!isForceQuit) {
        isForceQuit = true;
        OnQuitGame.Raise();
    }
    room_.Disconnect();
}

void NetworkManager::AskQuitGame(const std::string& message) {
    // Set before the dialog opens, so its answer is recognised whenever it comes.
    quitAsked_ = true;
    GameManager::ShowConfirmation(message, 1);
}

void NetworkManager::CheckQuitGameConfirmation(int result) {
    // Only the answer to this component's own question counts: a "yes" to another dialog (a price
    // confirmation over the match) must not end the player's match.
    if (!quitAsked_)
        return;
    // One question accepts one answer, whether yes or no; a new answer needs a new AskQuitGame.
    quitAsked_ = false;
    if (result != 1)
        return;
    quitSubscription_.Reset();
    QuitGame();
}

// ---- Card-event senders --------------------------------------------------------------------------------

void NetworkManager::SendBoughtACardEvent(int id, std::string_view kanji, int slot, bool hasInitBonus,
                                          bool isUpgrade) {
    if (!KBGM::IsMultiplayMode)
        return;
    // Publishes the record as it stands, so the purchase must already be applied to it when this
    // is called. The same holds for the other card senders below: change the record, then send.
    SetTeams(id);
    Send("GetBoughtACard", {id, std::string(kanji), slot, hasInitBonus, isUpgrade});
}
void NetworkManager::SendSoldCardEvent(int id, std::string_view kanji) {
    if (!KBGM::IsMultiplayMode)
        return;
    SetTeams(id);
    Send("GetSoldCard", {id, std::string(kanji)});
}
void NetworkManager::SendAddedCardToTeamEvent(int id, std::string_view kanji, int slot) {
    if (!KBGM::IsMultiplayMode)
        return;
    SetTeams(id);
    Send("GetAddedCardToTeam", {id, std::string(kanji), slot});
}
void NetworkManager::SendDrewCardEvent(int id, std::string_view kanji, int slot) {
    if (!KBGM::IsMultiplayMode)
        return;
    SetTeams(id);
    Send("GetDrewCard", {id, std::string(kanji), slot});
}
void NetworkManager::SendSwappedCardEvent(int id, std::string_view kanjiOnWait,
                                          std::string_view kanjiOnBoard) {
    if (!KBGM::IsMultiplayMode)
        return;
    // The card on the waiting side is named first and the board card second; receivers get them in
    // that order.
    SetTeams(id);
    Send("GetSwappedCard", {id, std::string(kanjiOnWait), std::string(kanjiOnBoard)});
}
void NetworkManager::SendMigratedCardEvent(int id, std::string_view kanji, int slot) {
    if (!KBGM::IsMultiplayMode)
        return;
    SetTeams(id);
    Send("GetMigratedCard", {id, std::string(kanji), slot});
}
void NetworkManager::SendUpgradeCardEvent(int id, std::string_view receivingKanji,
                                          std::string_view sourceKanji) {
    if (!KBGM::IsMultiplayMode)
        return;
    SetTeams(id);
    Send("GetUpgradeCard", {id, std::string(receivingKanji), std::string(sourceKanji)});
}
void NetworkManager::SendMovedCardEvent(int id, std::string_view kanji, int slot) {
    if (!KBGM::IsMultiplayMode)
        return;
    SetTeams(id);
    Send("GetMovedCard", {id, std::string(kanji), slot});
}
void NetworkManager::SendBoostedACardEvent(int id, std::string_view kanji) {
    if (!KBGM::IsMultiplayMode)
        return;
    // Raised by receivers as an ordinary seat call, yet it also refreshes the stored teams like
    // the card events around it.
    SetTeams(id);
    Send("GetBoostedACard", {id, std::string(kanji)});
}
void NetworkManager::SendAutoEvent(int playerIndex) {
    if (!KBGM::IsMultiplayMode || playerIndex < 0 ||
        playerIndex >= static_cast<int>(KBGM::AllPlayerInfo.size()))
        return;
    // Takes a seat index, unlike the other card senders, and looks the ID up itself.
    const int id = KBGM::AllPlayerInfo[static_cast<std::size_t>(playerIndex)]->ID;
    const auto teams = SetTeams(id);
    // An automatic turn may change cards and stats together, so both are written to the room and
    // both travel with the call. A receiving master passes on an empty stats text and uses only
    // the teams.
    const std::string stats = SetProperties(playerIndex);
    Send("GetAuto", {id, std::vector<std::string>(teams.begin(), teams.end()), stats});
}
