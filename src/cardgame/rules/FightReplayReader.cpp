#include "cardgame/rules/FightReplayReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/DataBaseManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

constexpr float BASE = KanjiBoardGameManager::PLAY_BASE_SPEED;
constexpr double HIT_FLIGHT = 0.5 * BASE;

// Pieces of a text between separators, without allocating: Next gives each piece in turn (empty
// ones too), until the text is used up.
class Pieces {
public:
    Pieces(std::string_view text, char separator) : rest_(text), separator_(separator) {}
    bool Next(std::string_view& piece) {
        if (done_)
            return false;
        const std::size_t at = rest_.find(separator_);
        piece = rest_.substr(0, at);
        if (at == std::string_view::npos)
            done_ = true;
        else
            rest_.remove_prefix(at + 1);
        return true;
    }
    // The next piece that is not empty.
    bool NextNonEmpty(std::string_view& piece) {
        while (Next(piece))
            if (!piece.empty())
                return true;
        return false;
    }

private:
    std::string_view rest_;
    char separator_;
    bool done_ = false;
};

// The blanks are " \t\r\n" (tested a character at a time: a set lookup per character was a good
// part of the parse).
bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsBlank);
}

std::string_view Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool ParseInt(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

bool ParseIndex(std::string_view text, std::size_t size, int& value) {
    return ParseInt(text, value) && value >= 0 && static_cast<std::size_t>(value) < size;
}

bool ParseFloat(std::string_view text, float& value) {
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

// Whether `text` holds `part`, as std::string::find would tell, for the few bytes of a word and a
// kanji (the library's search was a good part of a spell step).
bool Holds(std::string_view text, std::string_view part) {
    if (part.size() > text.size())
        return false;
    if (part.empty())
        return true;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < part.size() && text[i + k] == part[k])
            ++k;
        if (k == part.size())
            return true;
    }
    return false;
}

}  // namespace

// The checked array: steps in playing order; a step's targets or records are a run of the flat
// lists (first, count).
struct FightReplayReader::Plan {
    struct Target {
        int index;
        float damage;
    };
    struct Record {
        bool mine;
        int attacker;
        int defender;
        float damage;
        bool crit;
    };
    enum class Kind { Versus, Spell, Turn, Heal, Attack, Result };
    struct Step {
        Kind kind = Kind::Versus;
        float wait = 0;
        int section = 0;
        const WordInstant* word = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        int a = 0;
        int b = 0;
    };
    // A new step at the end, built in place (a step built aside and copied in stalled on the
    // copy's loads).
    Step& Add(Kind kind, float wait = 0) {
        Step& step = steps.emplace_back();
        step.kind = kind;
        step.wait = wait;
        return step;
    }
    std::vector<Step> steps;
    std::vector<Target> targets;
    std::vector<Record> records;
    bool myDefence = false;
    bool hisDefence = false;
    float myLost = 0;
    float hisLost = 0;
};

namespace {

using Plan = FightReplayReader::Plan;

// The values of damage texts already read: a fight repeats the same few damages (each attacker
// through each defender's armour) hundreds of times. Direct-mapped by the text, which (up to 16
// bytes) is compared as two words; a miss reads it with ParseFloat and takes the slot, so a text
// always gives what ParseFloat gives.
class DamageValues {
public:
    static constexpr std::size_t KEY_BYTES = 16;

    // The key of a text of up to KEY_BYTES bytes: its bytes packed into two words, built a byte at a
    // time in registers (packing through memory stalled the loads that follow).
    struct Key {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        void Add(std::size_t i, char ch) {
            const std::uint64_t byte = static_cast<unsigned char>(ch);
            if (i < 8)
                low |= byte << (i * 8);
            else if (i < KEY_BYTES)
                high |= byte << ((i - 8) * 8);
        }
    };

    bool Parse(std::string_view text, float& value) {
        Key key;
        for (std::size_t i = 0; i < text.size() && i < KEY_BYTES; ++i)
            key.Add(i, text[i]);
        return Parse(text, key, value);
    }

    // `key` must be the Key of `text`.
    bool Parse(std::string_view text, const Key& key, float& value) {
        if (text.empty() || text.size() > KEY_BYTES)
            return ParseFloat(text, value);
        const std::uint64_t mixed =
            (key.low ^ (key.high * 0x9E3779B97F4A7C15ull) ^ text.size()) * 0xC2B2AE3D27D4EB4Full;
        Slot& slot = slots_[mixed >> (64 - SLOT_BITS)];
        if (slot.low == key.low && slot.high == key.high && slot.size == text.size()) {
            value = slot.value;
            return true;
        }
        if (!ParseFloat(text, value))
            return false;
        slot.low = key.low;
        slot.high = key.high;
        slot.size = static_cast<std::uint32_t>(text.size());
        slot.value = value;
        return true;
    }

private:
    static constexpr int SLOT_BITS = 7;
    struct Slot {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::uint32_t size = 0;  // 0: empty
        float value = 0;
    };
    std::array<Slot, std::size_t{1} << SLOT_BITS> slots_{};
};

// One section of the spell line into spell steps; the reason of a refusal, or nullptr.
const char* ParseSection(std::string_view text, int section, std::size_t defenders, DamageValues& damages,
                         Plan& plan) {
    Pieces entries(text, '#');
    std::string_view entry;
    while (entries.NextNonEmpty(entry)) {
        if (entry.find_first_not_of(" \t\r\n$") == std::string_view::npos)
            continue;
        Pieces parts(entry, '$');
        std::string_view part;
        parts.NextNonEmpty(part);
        const WordRef* word = DataBaseManager::VocabDict.Find(Trim(part));
        if (!word || !*word)
            return "unknown word id";
        Plan::Step& step = plan.Add(Plan::Kind::Spell, BASE);
        step.section = section;
        step.word = word->get();
        step.first = plan.targets.size();
        while (parts.NextNonEmpty(part)) {
            const std::size_t at = part.find('%');
            if (at == std::string_view::npos)
                return "spell target without damage";
            Plan::Target target{};
            if (!ParseIndex(part.substr(0, at), defenders, target.index))
                return "spell target index";
            if (!damages.Parse(part.substr(at + 1), target.damage))
                return "spell damage";
            plan.targets.push_back(target);
        }
        step.count = plan.targets.size() - step.first;
    }
    return nullptr;
}

// An attack line exactly as the pre-calculation writes it: records "<0|1><digits> <digits> <damage>
// <0|1>;" back to back, one space between fields, nothing else. Read in one pass; false (and nothing
// added) for anything else, which the general reading below then accepts or refuses as before.
bool ParseWrittenAttackLine(std::string_view line, std::size_t mine, std::size_t his, DamageValues& damages,
                            Plan& plan) {
    const std::size_t first = plan.records.size();
    const char* at = line.data();
    const char* const end = line.data() + line.size();
    auto fail = [&] {
        plan.records.resize(first);
        return false;
    };
    // Digits only, so up to nine of them cannot overflow and read as from_chars reads them.
    auto index = [&](int& value, std::size_t size, char after) {
        const char* start = at;
        value = 0;
        while (at < end && *at >= '0' && *at <= '9' && at - start < 9)
            value = value * 10 + (*at++ - '0');
        if (at == start || at == end || *at != after)
            return false;
        ++at;
        return static_cast<std::size_t>(value) < size;
    };
    while (at < end) {
        if (*at != '0' && *at != '1')
            return fail();
        Plan::Record& r = plan.records.emplace_back();
        r.mine = *at++ == '0';
        if (!index(r.attacker, r.mine ? mine : his, ' ') || !index(r.defender, r.mine ? his : mine, ' '))
            return fail();
        const char* damage = at;
        DamageValues::Key key;
        while (at < end && *at != ' ') {
            const bool plain = (*at >= '0' && *at <= '9') || *at == '.';
            if (!plain && (*at == ';' || IsBlank(*at)))
                return fail();
            key.Add(static_cast<std::size_t>(at - damage), *at);
            ++at;
        }
        if (at == end ||
            !damages.Parse(std::string_view(damage, static_cast<std::size_t>(at - damage)), key, r.damage))
            return fail();
        ++at;
        if (end - at < 2 || (at[0] != '0' && at[0] != '1') || at[1] != ';')
            return fail();
        r.crit = at[0] == '1';
        at += 2;
    }
    return true;
}

// The general reading of a line holding a space, for attack lines the one-pass reading refused.
const char* ParseAttackLine(std::string_view line, std::size_t mine, std::size_t his, Plan& plan) {
    const std::size_t first = plan.records.size();
    Pieces records(line, ';');
    std::string_view record;
    while (records.Next(record)) {
        record = Trim(record);
        if (record.find(' ') == std::string_view::npos)
            continue;
        Pieces fields(record, ' ');
        std::string_view field[4];
        int n = 0;
        std::string_view piece;
        while (fields.NextNonEmpty(piece)) {
            if (n == 4)
                return "attack record fields";
            field[n++] = piece;
        }
        if (n != 4 || field[0].size() < 2 || (field[0][0] != '0' && field[0][0] != '1'))
            return "attack record fields";
        Plan::Record r{};
        r.mine = field[0][0] == '0';
        if (!ParseIndex(field[0].substr(1), r.mine ? mine : his, r.attacker) ||
            !ParseIndex(field[1], r.mine ? his : mine, r.defender))
            return "attack index";
        if (!ParseFloat(field[2], r.damage))
            return "attack damage";
        r.crit = field[3] == "1";
        plan.records.push_back(r);
    }
    Plan::Step& step = plan.Add(Plan::Kind::Attack, 0.25f * BASE);
    step.first = first;
    step.count = plan.records.size() - first;
    return nullptr;
}

// Fills the plan; returns the reason of a refusal, or "" when the array is sound.
std::string Parse(const std::vector<std::string>& lines, std::size_t mine, std::size_t his, Plan& plan) {
    using Kind = Plan::Kind;
    if (lines.size() < 2)
        return "fewer than two lines";
    if (lines.size() > FightReplayReader::MAX_LINES)
        return "too many lines";
    for (const auto& line : lines)
        if (line.size() > FightReplayReader::MAX_LINE_BYTES)
            return "line too long";
    // Sized once: a step per line and per spell word, a target per damage text of the spell line.
    const std::string& spellLine = lines[0];
    plan.steps.reserve(lines.size() + 2 +
                       static_cast<std::size_t>(std::count(spellLine.begin(), spellLine.end(), '#')));
    plan.targets.reserve(static_cast<std::size_t>(std::count(spellLine.begin(), spellLine.end(), '%')));
    plan.records.reserve(2 * lines.size());
    plan.Add(Kind::Versus, 2.0f);

    DamageValues damages;
    std::string_view fields[5];
    std::size_t count = 0;
    {
        Pieces spell(lines[0], ';');
        std::string_view piece;
        while (spell.Next(piece)) {
            if (count == 5)
                return "spell line fields";
            fields[count++] = piece;
        }
    }
    if (count == 5) {
        plan.myDefence = !fields[4].empty() && fields[4][0] == '1';
        plan.hisDefence = fields[4].size() > 1 && fields[4][1] == '1';
        for (int section = 0; section < 4; ++section) {
            const std::string_view text = fields[section];
            if (Blank(text))
                continue;
            if (const char* fault = ParseSection(text, section, section < 2 ? his : mine, damages, plan))
                return fault;
        }
    } else if (count != 1 || !Blank(fields[0])) {
        return "spell line fields";
    }

    for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
        const std::string_view line = lines[l];
        // Most lines are attack lines as written; one that reads that way holds a space, so the
        // general reading below would have taken it as an attack line too.
        if (!line.empty()) {
            const std::size_t first = plan.records.size();
            if (ParseWrittenAttackLine(line, mine, his, damages, plan)) {
                Plan::Step& step = plan.Add(Kind::Attack, 0.25f * BASE);
                step.first = first;
                step.count = plan.records.size() - first;
                continue;
            }
        }
        if (line.find(' ') != std::string_view::npos) {
            if (const char* fault = ParseAttackLine(line, mine, his, plan))
                return fault;
        } else if (const std::size_t at = line.find(';'); at != std::string_view::npos) {
            Plan::Step& step = plan.Add(Kind::Heal);
            const std::string_view rest = line.substr(at + 1);
            if (rest.find(';') != std::string_view::npos || !ParseInt(Trim(line.substr(0, at)), step.a) ||
                !ParseInt(Trim(rest), step.b))
                return "heal line";
            step.wait = step.a >= 1 || step.b >= 1 ? BASE : 0.0f;
        } else {
            Plan::Step& step = plan.Add(Kind::Turn, BASE);
            if (!ParseInt(Trim(line), step.a))
                return "turn line";
        }
    }

    Pieces result(lines.back(), ' ');
    std::string_view loss[2];
    int n = 0;
    std::string_view piece;
    while (result.NextNonEmpty(piece)) {
        if (n == 2)
            return "result line";
        loss[n++] = piece;
    }
    if (n != 2 || !ParseFloat(loss[0], plan.myLost) || !ParseFloat(loss[1], plan.hisLost) ||
        plan.myLost < 0 || plan.hisLost < 0)
        return "result line";
    plan.Add(Kind::Result, BASE);
    return {};
}

}  // namespace

FightReplayReader::FightReplayReader(const std::vector<std::string>& commands,
                                     std::vector<KanjiCardRef> myCards, std::vector<KanjiCardRef> hisCards,
                                     SeatShown shown, FightReplayListener* listener)
    : mine_(std::move(myCards)),
      his_(std::move(hisCards)),
      shown_(shown),
      listener_(shown == SeatShown::Yes ? listener : nullptr),
      plan_(std::make_unique<Plan>()) {
    skipReason_ = Parse(commands, mine_.size(), his_.size(), *plan_);
    if (!skipReason_.empty()) {
        end_ = PlaybackEnd::Skipped;
        engine::Log("fight playback skipped: " + skipReason_);
        return;
    }
    // Every hit is queued once: an attack record's, or one per spell target and casting card.
    pending_.reserve(plan_->records.size() + plan_->targets.size() * 4);
}

FightReplayReader::~FightReplayReader() = default;

void FightReplayReader::Land(double until) {
    while (head_ < pending_.size() && pending_[head_].at <= until) {
        const Hit hit = pending_[head_++];
        if (hit.damage < 0)
            continue;
        hit.defender->RecieveRawDamage(hit.damage,
                                       shown_ == SeatShown::Yes ? ShowEffect::Yes : ShowEffect::No);
        if (listener_)
            listener_->OnHit(*hit.defender, hit.damage, hit.crit);
    }
}

void FightReplayReader::Launch(float damage, bool crit, KanjiCard& attacker, KanjiCard& defender, int type,
                               bool defended) {
    if (listener_)
        listener_->OnLaunch(attacker, defender, type, defended);
    pending_.push_back({now_ + HIT_FLIGHT, damage, crit, &defender});
}

std::optional<float> FightReplayReader::Next() {
    float wait = 0;
    if (Advance(wait))
        return wait;
    return std::nullopt;
}

PlaybackEnd FightReplayReader::RunToEnd() {
    float wait = 0;
    while (Advance(wait)) {
    }
    return end_;
}

bool FightReplayReader::Advance(float& wait) {
    using Kind = Plan::Kind;
    if (end_ != PlaybackEnd::Running)
        return false;
    while (step_ < plan_->steps.size()) {
        Land(now_);
        const Plan::Step& step = plan_->steps[step_++];
        switch (step.kind) {
            case Kind::Versus:
                break;
            case Kind::Spell: {
                const bool mineCast = step.section < 2;
                auto& attackers = mineCast ? mine_ : his_;
                auto& defenders = mineCast ? his_ : mine_;
                const bool defended = mineCast ? plan_->hisDefence : plan_->myDefence;
                // The casting cards: those whose kanji the word holds; the first carries the hit, the
                // others only a trail.
                // A trail without a view changes nothing, so an unshown seat looks only for the first.
                casters_.clear();
                for (const auto& card : attackers)
                    if (Holds(step.word->Word, card->Kanji())) {
                        casters_.push_back(card.get());
                        if (!listener_)
                            break;
                    }
                for (std::size_t t = step.first; t < step.first + step.count; ++t) {
                    const Plan::Target& target = plan_->targets[t];
                    bool first = true;
                    for (KanjiCard* caster : casters_) {
                        Launch(first ? target.damage : -1.0f, false, *caster,
                               *defenders[static_cast<std::size_t>(target.index)], 0, defended);
                        first = false;
                    }
                }
                if (listener_)
                    listener_->OnSpell(step.section, *step.word);
                break;
            }
            case Kind::Turn:
                if (listener_)
                    listener_->OnTurn(step.a);
                break;
            case Kind::Heal:
                for (auto [cards, amount] : {std::pair{&mine_, step.a}, std::pair{&his_, step.b}}) {
                    if (amount <= 0)
                        continue;
                    for (const auto& card : *cards)
                        if (card->HP > 0) {
                            card->HP += static_cast<float>(amount);
                            if (listener_)
                                listener_->OnHeal(*card, amount);
                        }
                }
                break;
            case Kind::Attack:
                // The bulk of a fight: queued here directly rather than through Launch.
                for (std::size_t k = step.first; k < step.first + step.count; ++k) {
                    const Plan::Record& r = plan_->records[k];
                    KanjiCard* defender = (r.mine ? his_ : mine_)[static_cast<std::size_t>(r.defender)].get();
                    if (listener_)
                        listener_->OnLaunch(*(r.mine ? mine_ : his_)[static_cast<std::size_t>(r.attacker)],
                                            *defender, 1, false);
                    pending_.push_back({now_ + HIT_FLIGHT, r.damage, r.crit, defender});
                }
                if (listener_)
                    listener_->OnAttackStep();
                break;
            case Kind::Result:
                // The wait before the result; the next call settles.
                now_ += step.wait;
                wait = step.wait;
                return true;
        }
        if (step.wait > 0) {
            now_ += step.wait;
            wait = step.wait;
            return true;
        }
    }
    Land(now_ + HIT_FLIGHT);
    myLost_ = plan_->myLost;
    hisLost_ = plan_->hisLost;
    end_ = PlaybackEnd::Finished;
    return false;
}

engine::Task FightReplayReader::PlayOnClock(FightReplayReader* reader,
                                            std::function<void(PlaybackEnd)> ended) {
    // A hit lands at its own moment (half a base after its launch), not at the end of the wait it
    // falls into: the last step of a turn would otherwise hit only after the next turn's wait. The
    // wait is cut at each landing, each stretch aimed at a moment counted from the wait's start, so
    // the wait still ends in the very frame one whole wait would have ended in.
    constexpr double REACHED = 1e-6;  // the scheduler's tolerance: a target this close is reached
    while (const std::optional<float> wait = reader->Next()) {
        const engine::Engine* clock = engine::Engine::Current();
        if (!clock) {
            co_await engine::Seconds(*wait);
            continue;
        }
        const double start = clock->GetTime().time;
        const double from = reader->now_ - *wait;  // the virtual moment the wait starts at
        bool cut = false;
        while (reader->head_ < reader->pending_.size() && reader->pending_[reader->head_].at < reader->now_) {
            const double at = reader->pending_[reader->head_].at;
            const double left = start + (at - from) - clock->GetTime().time;
            if (left > REACHED) {
                co_await engine::Seconds(left);
                cut = true;
            }
            reader->Land(at);
        }
        const double left = start + *wait - clock->GetTime().time;
        if (!cut)
            co_await engine::Seconds(*wait);
        else if (left > REACHED)
            co_await engine::Seconds(left);
    }
    if (reader->End() == PlaybackEnd::Finished)
        co_await engine::NextFrame();
    if (ended)
        ended(reader->End());
}
