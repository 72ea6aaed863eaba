#include "cardgame/rules/FightReplayReader.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/DataBaseManager.h"
#include "engine/Log.h"

namespace {

constexpr float BASE = KanjiBoardGameManager::PLAY_BASE_SPEED;
constexpr double HIT_FLIGHT = 0.5 * BASE;

std::vector<std::string_view> Split(std::string_view text, char separator, bool dropEmpty) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        const std::string_view piece = text.substr(start, at == std::string_view::npos ? at : at - start);
        if (!dropEmpty || !piece.empty())
            pieces.push_back(piece);
        if (at == std::string_view::npos)
            return pieces;
        start = at + 1;
    }
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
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

}  // namespace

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
        WordRef word;
        std::vector<Target> targets;
        std::vector<Record> records;
        int a = 0;
        int b = 0;
    };
    static Step Make(Kind kind, float wait = 0) {
        Step step;
        step.kind = kind;
        step.wait = wait;
        return step;
    }
    std::vector<Step> steps;
    bool myDefence = false;
    bool hisDefence = false;
    float myLost = 0;
    float hisLost = 0;
};

namespace {

using Plan = FightReplayReader::Plan;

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
    plan.steps.push_back(Plan::Make(Kind::Versus, 2.0f));

    const std::vector<std::string_view> fields = Split(lines[0], ';', false);
    if (fields.size() == 5) {
        plan.myDefence = !fields[4].empty() && fields[4][0] == '1';
        plan.hisDefence = fields[4].size() > 1 && fields[4][1] == '1';
        for (int section = 0; section < 4; ++section) {
            const std::string_view text = fields[static_cast<std::size_t>(section)];
            if (Blank(text))
                continue;
            const std::size_t defenders = section < 2 ? his : mine;
            for (std::string_view entry : Split(text, '#', true)) {
                std::string bare;
                for (char c : entry)
                    if (c != '$')
                        bare += c;
                if (Blank(bare))
                    continue;
                const std::vector<std::string_view> pieces = Split(entry, '$', true);
                const WordRef* word = DataBaseManager::VocabDict.Find(Trim(pieces[0]));
                if (!word || !*word)
                    return "unknown word id";
                Plan::Step step = Plan::Make(Kind::Spell, BASE);
                step.section = section;
                step.word = *word;
                for (std::size_t p = 1; p < pieces.size(); ++p) {
                    const std::size_t at = pieces[p].find('%');
                    if (at == std::string_view::npos)
                        return "spell target without damage";
                    Plan::Target target{};
                    if (!ParseIndex(pieces[p].substr(0, at), defenders, target.index))
                        return "spell target index";
                    if (!ParseFloat(pieces[p].substr(at + 1), target.damage))
                        return "spell damage";
                    step.targets.push_back(target);
                }
                plan.steps.push_back(std::move(step));
            }
        }
    } else if (fields.size() != 1 || !Blank(fields[0])) {
        return "spell line fields";
    }

    for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
        const std::string_view line = lines[l];
        if (line.find(' ') != std::string_view::npos) {
            Plan::Step step = Plan::Make(Kind::Attack, 0.25f * BASE);
            for (std::string_view record : Split(line, ';', false)) {
                record = Trim(record);
                if (record.find(' ') == std::string_view::npos)
                    continue;
                const std::vector<std::string_view> parts = Split(record, ' ', true);
                if (parts.size() != 4 || parts[0].size() < 2 || (parts[0][0] != '0' && parts[0][0] != '1'))
                    return "attack record fields";
                Plan::Record r{};
                r.mine = parts[0][0] == '0';
                if (!ParseIndex(parts[0].substr(1), r.mine ? mine : his, r.attacker) ||
                    !ParseIndex(parts[1], r.mine ? his : mine, r.defender))
                    return "attack index";
                if (!ParseFloat(parts[2], r.damage))
                    return "attack damage";
                r.crit = parts[3] == "1";
                step.records.push_back(r);
            }
            plan.steps.push_back(std::move(step));
        } else if (line.find(';') != std::string_view::npos) {
            const std::vector<std::string_view> parts = Split(line, ';', false);
            Plan::Step step = Plan::Make(Kind::Heal);
            if (parts.size() != 2 || !ParseInt(Trim(parts[0]), step.a) || !ParseInt(Trim(parts[1]), step.b))
                return "heal line";
            step.wait = step.a >= 1 || step.b >= 1 ? BASE : 0.0f;
            plan.steps.push_back(std::move(step));
        } else {
            Plan::Step step = Plan::Make(Kind::Turn, BASE);
            if (!ParseInt(Trim(line), step.a))
                return "turn line";
            plan.steps.push_back(std::move(step));
        }
    }

    const std::vector<std::string_view> result = Split(lines.back(), ' ', true);
    if (result.size() != 2 || !ParseFloat(result[0], plan.myLost) || !ParseFloat(result[1], plan.hisLost) ||
        plan.myLost < 0 || plan.hisLost < 0)
        return "result line";
    plan.steps.push_back(Plan::Make(Kind::Result, BASE));
    return {};
}

}  // namespace

FightReplayReader::FightReplayReader(std::vector<std::string> commands, std::vector<KanjiCardRef> myCards,
                                     std::vector<KanjiCardRef> hisCards, SeatShown shown,
                                     FightReplayListener* listener)
    : commands_(std::move(commands)),
      mine_(std::move(myCards)),
      his_(std::move(hisCards)),
      shown_(shown),
      listener_(shown == SeatShown::Yes ? listener : nullptr),
      plan_(std::make_unique<Plan>()) {
    skipReason_ = Parse(commands_, mine_.size(), his_.size(), *plan_);
    if (!skipReason_.empty()) {
        end_ = PlaybackEnd::Skipped;
        engine::Log("fight playback skipped: " + skipReason_);
    }
}

FightReplayReader::~FightReplayReader() = default;

void FightReplayReader::Land(double until) {
    while (!pending_.empty() && pending_.front().at <= until) {
        const Hit hit = pending_.front();
        pending_.pop_front();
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
    using Kind = Plan::Kind;
    if (end_ != PlaybackEnd::Running)
        return std::nullopt;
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
                for (const auto& target : step.targets) {
                    bool first = true;
                    for (const auto& caster : attackers) {
                        if (step.word->Word.find(caster->Kanji()) == std::string::npos)
                            continue;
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
                for (const auto& r : step.records) {
                    auto& attackers = r.mine ? mine_ : his_;
                    auto& defenders = r.mine ? his_ : mine_;
                    Launch(r.damage, r.crit, *attackers[static_cast<std::size_t>(r.attacker)],
                           *defenders[static_cast<std::size_t>(r.defender)], 1, false);
                }
                if (listener_)
                    listener_->OnAttackStep();
                break;
            case Kind::Result:
                // The wait before the result; the next call settles.
                now_ += step.wait;
                return step.wait;
        }
        if (step.wait > 0) {
            now_ += step.wait;
            return step.wait;
        }
    }
    Land(now_ + HIT_FLIGHT);
    myLost_ = plan_->myLost;
    hisLost_ = plan_->hisLost;
    end_ = PlaybackEnd::Finished;
    return std::nullopt;
}

PlaybackEnd FightReplayReader::RunToEnd() {
    while (Next()) {
    }
    return end_;
}

engine::Task FightReplayReader::PlayOnClock(FightReplayReader* reader,
                                            std::function<void(PlaybackEnd)> ended) {
    while (const std::optional<float> wait = reader->Next())
        co_await engine::Seconds(*wait);
    if (reader->End() == PlaybackEnd::Finished)
        co_await engine::NextFrame();
    if (ended)
        ended(reader->End());
}
