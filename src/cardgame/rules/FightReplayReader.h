#pragma once
// The headless playback of one seat's replay commands (grammar in KanjiBoardGameFight.h): it
// applies every heal and hit to the seat's board cards and the opponent copies and yields the waits
// of the fight on a virtual clock, ending with the result line. It never draws and never decides:
// everything comes from the commands. The view subscribes through FightReplayListener for trails,
// texts and sounds; a seat that is not shown raises no view event but waits and changes the same.
//
// Waits, as multiples of PLAY_BASE_SPEED (b): 2 s after the versus display; 1 b after each spell
// word shown; 1 b after each turn line; 1 b after a heal line when either side heals (none for
// "0;0"); 0.25 b after each attack step; 1 b before the result. A hit lands 0.5 b after launch, so
// the hits of consecutive steps overlap.
//
// The commands come from another client online, so the whole array is checked before anything is
// applied: fewer than two lines, more than MAX_LINES lines or a line longer than MAX_LINE_BYTES, a
// spell line of neither 1 (blank) nor 5 fields, a missing field, an index outside either list, a
// word id unknown to the vocabulary, or a number that does not parse makes the playback skip (log
// "fight playback skipped: ..." and end as Skipped without applying anything). Negative damage
// applies nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiCard.h"
#include "engine/Task.h"

enum class SeatShown { No, Yes };
enum class PlaybackEnd { Running, Finished, Skipped };

class FightReplayListener {
public:
    virtual ~FightReplayListener() = default;
    // A spell word shown in its section (0 my idioms, 1 my tangos, 2 his idioms, 3 his tangos).
    virtual void OnSpell(int /*section*/, const WordInstant& /*word*/) {}
    // A trail from attacker to defender: type 0 spell, 1 attack.
    virtual void OnLaunch(const KanjiCard& /*attacker*/, const KanjiCard& /*defender*/, int /*type*/,
                          bool /*isDefended*/) {}
    virtual void OnHit(const KanjiCard& /*defender*/, float /*damage*/, bool /*isCrit*/) {}
    virtual void OnHeal(const KanjiCard& /*card*/, int /*amount*/) {}
    virtual void OnTurn(int /*turn*/) {}
    virtual void OnAttackStep() {}
};

class FightReplayReader {
public:
    static constexpr std::size_t MAX_LINES = 4096;
    static constexpr std::size_t MAX_LINE_BYTES = 65536;

    // The lists are the seat's board and the opponent copies, in the computing client's order;
    // their cards are changed as the fight goes.
    // The commands are checked and taken in here; the reader keeps no reference to them.
    FightReplayReader(const std::vector<std::string>& commands, std::vector<KanjiCardRef> myCards,
                      std::vector<KanjiCardRef> hisCards, SeatShown shown = SeatShown::No,
                      FightReplayListener* listener = nullptr);
    ~FightReplayReader();
    FightReplayReader(const FightReplayReader&) = delete;
    FightReplayReader& operator=(const FightReplayReader&) = delete;

    // The next wait in seconds, after applying what happens before it; none once the playback has
    // ended (then End() says how, and a finished one has its result).
    std::optional<float> Next();
    // Runs to the end; returns how it ended.
    PlaybackEnd RunToEnd();

    // The playback on the engine clock, for the seat controller's StartTask: each wait is an
    // engine::Seconds, and `ended` runs one frame after the result (with Skipped at once for a
    // refused array). The reader must outlive the task.
    static engine::Task PlayOnClock(FightReplayReader* reader, std::function<void(PlaybackEnd)> ended);

    PlaybackEnd End() const { return end_; }
    double Now() const { return now_; }  // virtual seconds since the start
    // The result line's numbers (my loss, his loss), once finished.
    float MyLost() const { return myLost_; }
    float HisLost() const { return hisLost_; }
    const std::string& SkipReason() const { return skipReason_; }

    struct Plan;

private:
    // How far Advance goes: to the next wait, or to the end (RunToEnd: the same steps and the same
    // virtual clock without a return per wait).
    enum class Pause { AtWaits, Never };
    // One step of Next: true with the wait, or false once ended.
    bool Advance(float& wait, Pause pause);
    void Land(double until);

    std::vector<KanjiCardRef> mine_;
    std::vector<KanjiCardRef> his_;
    SeatShown shown_;
    FightReplayListener* listener_;
    std::unique_ptr<Plan> plan_;
    std::size_t step_ = 0;
    double now_ = 0;
    PlaybackEnd end_ = PlaybackEnd::Running;
    float myLost_ = 0;
    float hisLost_ = 0;
    std::string skipReason_;
    // The hits of one step (a run of the plan's hits), all landing at `at`; in landing order, those
    // before head_ have landed.
    struct Flight {
        double at;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<Flight> flights_;
    std::size_t head_ = 0;
    // The kanji of each card, read once per array for finding a spell's casting cards.
    std::vector<std::string_view> myKanji_;
    std::vector<std::string_view> hisKanji_;
    std::vector<KanjiCard*> casters_;
};
