#include "cardgame/rules/FightReplayReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// One to nine digits from `at` (so no overflow, and as from_chars reads them), not followed by
// another digit; `at` moves past them.
bool ReadDigits(const char*& at, const char* end, int& value) {
    const char* const start = at;
    value = 0;
    while (at < end && *at >= '0' && *at <= '9' && at - start < 9)
        value = value * 10 + (*at++ - '0');
    return at != start && (at == end || *at < '0' || *at > '9');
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
    if (part.size() == 3) {
        // A kanji is three bytes: one compare per position of a rolling three-byte window.
        const auto byte = [](std::string_view s, std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i]));
        };
        const std::uint32_t wanted = byte(part, 0) | byte(part, 1) << 8 | byte(part, 2) << 16;
        std::uint32_t window = byte(text, 0) << 8 | byte(text, 1) << 16;
        for (std::size_t i = 2; i < text.size(); ++i) {
            window = window >> 8 | byte(text, i) << 16;
            if (window == wanted)
                return true;
        }
        return false;
    }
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

// The checked array: steps in playing order; a step's hits are a run of the flat list (first,
// count), the spell targets first, then the attack records (repeated attack lines share the run of
// their first reading). Cards are resolved once, as they are read, so landing a hit is one pointer
// away.
struct FightReplayReader::Plan {
    struct Hit {
        KanjiCard* defender;
        KanjiCard* attacker;  // none for a spell target: its casting cards are found when cast
        float damage;
        bool crit;
    };
    enum class Kind : std::uint8_t { Versus, Spell, Turn, Heal, Attack, Result };
    struct Step {
        Kind kind = Kind::Versus;
        std::uint8_t section = 0;
        float wait = 0;
        std::uint32_t first = 0;  // 32 bits hold every run: an array has at most 256 MiB of text
        std::uint32_t count = 0;
        int a = 0;
        int b = 0;
        const WordInstant* word = nullptr;
    };
    // A new step at the end, built in place (a step built aside and copied in stalled on the
    // copy's loads).
    Step& Add(Kind kind, float wait = 0) {
        Step& step = steps.emplace_back();
        step.kind = kind;
        step.wait = wait;
        return step;
    }
    // The run of hits from `first` to the end, as the current step's.
    void Close(Step& step, std::size_t first) {
        step.first = static_cast<std::uint32_t>(first);
        step.count = static_cast<std::uint32_t>(hits.size() - first);
    }
    std::vector<Step> steps;
    std::vector<Hit> hits;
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

    // The Key of `text`, whose buffer goes on to `limit`: read a word at a time where the buffer
    // holds one (the key of a written damage is most of its reading), else a byte at a time.
    static Key KeyOf(std::string_view text, const char* limit) {
        Key key;
        const std::size_t n = std::min(text.size(), KEY_BYTES);
        const char* at = text.data();
        if (limit - at >= 16) {
            std::uint64_t words[2];
            std::memcpy(words, at, 16);
            key.low = words[0] & Mask(n);
            key.high = n > 8 ? words[1] & Mask(n - 8) : 0;
            return key;
        }
        for (std::size_t i = 0; i < n; ++i)
            key.Add(i, at[i]);
        return key;
    }

    bool Parse(std::string_view text, float& value) {
        return Parse(text, KeyOf(text, text.data() + text.size()), value);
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
    // The low `bytes` bytes (of up to eight) of a little-endian word.
    static std::uint64_t Mask(std::size_t bytes) {
        return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (bytes * 8)) - 1;
    }
    static constexpr int SLOT_BITS = 7;
    struct Slot {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::uint32_t size = 0;  // 0: empty
        float value = 0;
    };
    std::array<Slot, std::size_t{1} << SLOT_BITS> slots_{};
};

using Cards = std::vector<KanjiCardRef>;

// The attack lines already read: a fight repeats the same lines many times (each turn the same
// attackers hit the same first defender). Direct-mapped by a hash of the text; a slot names an
// earlier line of the same array and the run of hits it gave, and a line is taken from it only
// when its text is the same byte for byte, so it gives exactly the hits reading it would give.
class AttackLines {
public:
    // The shortest written attack line, "00 0 0 0;" (and at least the eight bytes hashed).
    static constexpr std::size_t MIN_BYTES = 9;

    // The slot for `line` (of at least MIN_BYTES bytes): its earlier run when `found`.
    struct Slot {
        const char* text = nullptr;
        std::uint32_t size = 0;  // 0: empty
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    Slot& Find(std::string_view line, bool& found) {
        const std::size_t n = line.size();
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, line.data(), 8);
        std::memcpy(&tail, line.data() + n - 8, 8);
        const std::uint64_t mixed =
            (head * 0x9E3779B97F4A7C15ull ^ tail * 0xC2B2AE3D27D4EB4Full ^ n) * 0x165667B19E3779F9ull;
        Slot& slot = slots_[mixed >> (64 - SLOT_BITS)];
        found = slot.size == n && Same(slot.text, line.data(), n);
        return slot;
    }

private:
    // Whether n >= 8 bytes are the same, a word at a time (the last word overlapping).
    static bool Same(const char* a, const char* b, std::size_t n) {
        const auto word = [](const char* at) {
            std::uint64_t w = 0;
            std::memcpy(&w, at, 8);
            return w;
        };
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i) != word(b + i))
                return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    static constexpr int SLOT_BITS = 8;
    std::array<Slot, std::size_t{1} << SLOT_BITS> slots_{};
};

// One section of the spell line into spell steps; the reason of a refusal, or nullptr.
const char* ParseSection(std::string_view text, int section, const Cards& defenders, DamageValues& damages,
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
        step.section = static_cast<std::uint8_t>(section);
        step.word = word->get();
        const std::size_t first = plan.hits.size();
        while (parts.NextNonEmpty(part)) {
            const std::size_t at = part.find('%');
            if (at == std::string_view::npos)
                return "spell target without damage";
            int index = 0;
            float damage = 0;
            if (!ParseIndex(part.substr(0, at), defenders.size(), index))
                return "spell target index";
            if (!damages.Parse(part.substr(at + 1), damage))
                return "spell damage";
            plan.hits.push_back({defenders[static_cast<std::size_t>(index)].get(), nullptr, damage, false});
        }
        plan.Close(step, first);
    }
    return nullptr;
}

// A section exactly as the pre-calculation writes it: entries "<id>$" then "<digits>%<damage>$" per
// target, each ended by "#" or by the end of the section (a cut entry), the id without blanks, "$"
// or "#", the damage of digits and dots. Read in one pass; false (and nothing added) for anything
// else, which ParseSection then accepts or refuses as before.
bool ParseWrittenSection(std::string_view text, int section, const Cards& defenders, DamageValues& damages,
                         Plan& plan) {
    const std::size_t firstStep = plan.steps.size();
    const std::size_t firstHit = plan.hits.size();
    auto fail = [&] {
        plan.steps.resize(firstStep);
        plan.hits.resize(firstHit);
        return false;
    };
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
        const char* id = at;
        while (at < end && *at != '$' && *at != '#' && !IsBlank(*at))
            ++at;
        if (at == id || at == end || *at != '$')
            return fail();
        const WordRef* word =
            DataBaseManager::VocabDict.Find(std::string_view(id, static_cast<std::size_t>(at - id)));
        if (!word || !*word)
            return fail();
        ++at;
        Plan::Step& step = plan.Add(Plan::Kind::Spell, BASE);
        step.section = static_cast<std::uint8_t>(section);
        step.word = word->get();
        const std::size_t first = plan.hits.size();
        while (at < end && *at != '#') {
            // Digits only, so up to nine of them cannot overflow and read as from_chars reads them.
            const char* start = at;
            std::size_t index = 0;
            while (at < end && *at >= '0' && *at <= '9' && at - start < 9)
                index = index * 10 + static_cast<std::size_t>(*at++ - '0');
            if (at == start || at == end || *at != '%' || index >= defenders.size())
                return fail();
            const char* damage = ++at;
            while (at < end && ((*at >= '0' && *at <= '9') || *at == '.'))
                ++at;
            const std::string_view text(damage, static_cast<std::size_t>(at - damage));
            float value = 0;
            if (at == end || *at != '$' || !damages.Parse(text, DamageValues::KeyOf(text, end), value))
                return fail();
            ++at;
            plan.hits.push_back({defenders[index].get(), nullptr, value, false});
        }
        plan.Close(step, first);
        if (at < end)
            ++at;  // the "#"
    }
    return true;
}

// An attack line exactly as the pre-calculation writes it: records "<0|1><digits> <digits> <damage>
// <0|1>;" back to back, one space between fields, nothing else. Read in one pass; false (and nothing
// added) for anything else, which the general reading below then accepts or refuses as before.
bool ParseWrittenAttackLine(const std::string& line, const Cards& mine, const Cards& his,
                            DamageValues& damages, Plan& plan) {
    const std::size_t first = plan.hits.size();
    // A std::string's bytes end in a NUL at end: every loop below stops at it (a NUL is in no field),
    // so only where a field ends is the end checked.
    const char* at = line.data();
    const char* const end = line.data() + line.size();
    auto fail = [&] {
        plan.hits.resize(first);
        return false;
    };
    // One to nine digits, then a space: up to nine cannot overflow and read as from_chars reads them.
    auto card = [&](KanjiCard*& value, const Cards& cards) {
        const char* start = at;
        std::size_t index = 0;
        for (unsigned digit; (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) <= 9; ++at)
            index = index * 10 + digit;
        if (at == start || at - start > 9 || *at != ' ' || index >= cards.size())
            return false;
        ++at;
        value = cards[index].get();
        return true;
    };
    while (at < end) {
        if (*at != '0' && *at != '1')
            return fail();
        Plan::Hit& r = plan.hits.emplace_back();
        const bool myAttack = *at++ == '0';
        if (!card(r.attacker, myAttack ? mine : his) || !card(r.defender, myAttack ? his : mine))
            return fail();
        const char* damage = at;
        while ((*at >= '0' && *at <= '9') || *at == '.')
            ++at;
        // Anything but a ";" or a blank may still belong to a damage text that parses ("1e2").
        for (; *at != ' '; ++at)
            if (at == end || *at == ';' || IsBlank(*at))
                return fail();
        const std::string_view text(damage, static_cast<std::size_t>(at - damage));
        if (!damages.Parse(text, DamageValues::KeyOf(text, end), r.damage))
            return fail();
        ++at;
        // A "0" or "1" is not the NUL, so the ";" after it is still inside the line.
        if ((at[0] != '0' && at[0] != '1') || at[1] != ';')
            return fail();
        r.crit = at[0] == '1';
        at += 2;
    }
    return true;
}

// The general reading of a line holding a space, for attack lines the one-pass reading refused.
const char* ParseAttackLine(std::string_view line, const Cards& mine, const Cards& his, Plan& plan) {
    const std::size_t first = plan.hits.size();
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
        const bool myAttack = field[0][0] == '0';
        const Cards& attackers = myAttack ? mine : his;
        const Cards& defenders = myAttack ? his : mine;
        int attacker = 0;
        int defender = 0;
        if (!ParseIndex(field[0].substr(1), attackers.size(), attacker) ||
            !ParseIndex(field[1], defenders.size(), defender))
            return "attack index";
        Plan::Hit r{defenders[static_cast<std::size_t>(defender)].get(),
                    attackers[static_cast<std::size_t>(attacker)].get(), 0, field[3] == "1"};
        if (!ParseFloat(field[2], r.damage))
            return "attack damage";
        plan.hits.push_back(r);
    }
    plan.Close(plan.Add(Plan::Kind::Attack, 0.25f * BASE), first);
    return nullptr;
}

// Fills the plan; returns the reason of a refusal, or "" when the array is sound.
std::string Parse(const std::vector<std::string>& lines, const Cards& mine, const Cards& his, Plan& plan) {
    using Kind = Plan::Kind;
    if (lines.size() < 2)
        return "fewer than two lines";
    if (lines.size() > FightReplayReader::MAX_LINES)
        return "too many lines";
    for (const auto& line : lines)
        if (line.size() > FightReplayReader::MAX_LINE_BYTES)
            return "line too long";
    // Sized once: a step per line and per spell word, a hit per damage text of the spell line and
    // two per other line.
    // 32-bit counts (a line is at most MAX_LINE_BYTES): the loop then runs on vectors.
    std::uint32_t words = 0;
    std::uint32_t targets = 0;
    const char* const spell = lines[0].data();
    for (std::size_t i = 0; i < lines[0].size(); ++i) {
        words += spell[i] == '#';
        targets += spell[i] == '%';
    }
    plan.steps.reserve(lines.size() + 2 + words);
    plan.hits.reserve(targets + 2 * lines.size());
    plan.Add(Kind::Versus, 2.0f);

    DamageValues damages;
    AttackLines attackLines;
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
            const Cards& defenders = section < 2 ? his : mine;
            if (ParseWrittenSection(text, section, defenders, damages, plan))
                continue;
            if (const char* fault = ParseSection(text, section, defenders, damages, plan))
                return fault;
        }
    } else if (count != 1 || !Blank(fields[0])) {
        return "spell line fields";
    }

    for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
        const std::string_view line = lines[l];
        // Most lines are attack lines as written; one that reads that way holds a space, so the
        // general reading below would have taken it as an attack line too. A shorter line cannot
        // be one.
        if (line.size() >= AttackLines::MIN_BYTES) {
            const std::size_t first = plan.hits.size();
            bool found = false;
            AttackLines::Slot& known = attackLines.Find(line, found);
            if (found) {
                Plan::Step& step = plan.Add(Kind::Attack, 0.25f * BASE);
                step.first = known.first;
                step.count = known.count;
                continue;
            }
            if (ParseWrittenAttackLine(lines[l], mine, his, damages, plan)) {
                Plan::Step& step = plan.Add(Kind::Attack, 0.25f * BASE);
                plan.Close(step, first);
                known = {line.data(), static_cast<std::uint32_t>(line.size()), step.first, step.count};
                continue;
            }
        }
        // Turn and heal lines as written, "<digits>" and "<digits>;<digits>", read directly; the
        // general reading below gives the same for them.
        {
            const char* at = line.data();
            const char* const end = at + line.size();
            int a = 0;
            int b = 0;
            if (ReadDigits(at, end, a)) {
                if (at == end) {
                    plan.Add(Kind::Turn, BASE).a = a;
                    continue;
                }
                if (*at == ';' && ReadDigits(++at, end, b) && at == end) {
                    Plan::Step& step = plan.Add(Kind::Heal, a >= 1 || b >= 1 ? BASE : 0.0f);
                    step.a = a;
                    step.b = b;
                    continue;
                }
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

std::vector<std::string_view> KanjiOf(const Cards& cards) {
    std::vector<std::string_view> kanji;
    kanji.reserve(cards.size());
    for (const auto& card : cards)
        kanji.emplace_back(card->Kanji());
    return kanji;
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
    skipReason_ = Parse(commands, mine_, his_, *plan_);
    if (!skipReason_.empty()) {
        end_ = PlaybackEnd::Skipped;
        engine::Log("fight playback skipped: " + skipReason_);
        return;
    }
    // At most one flight per step.
    flights_.reserve(plan_->steps.size());
    myKanji_ = KanjiOf(mine_);
    hisKanji_ = KanjiOf(his_);
}

FightReplayReader::~FightReplayReader() = default;

// Inlined into Advance: in a run of attack steps every step lands the flight of two steps before,
// and the call was a good share of a step.
[[gnu::always_inline]] inline void FightReplayReader::Land(double until) {
    const ShowEffect effect = shown_ == SeatShown::Yes ? ShowEffect::Yes : ShowEffect::No;
    while (head_ < flights_.size() && flights_[head_].at <= until) {
        const Flight flight = flights_[head_++];
        const Plan::Hit* hit = plan_->hits.data() + flight.first;
        for (const Plan::Hit* const end = hit + flight.count; hit != end; ++hit) {
            if (hit->damage < 0)
                continue;
            hit->defender->RecieveRawDamage(hit->damage, effect);
            if (listener_)
                listener_->OnHit(*hit->defender, hit->damage, hit->crit);
        }
    }
}

std::optional<float> FightReplayReader::Next() {
    float wait = 0;
    if (Advance(wait, Pause::AtWaits))
        return wait;
    return std::nullopt;
}

PlaybackEnd FightReplayReader::RunToEnd() {
    float wait = 0;
    Advance(wait, Pause::Never);
    return end_;
}

bool FightReplayReader::Advance(float& wait, Pause pause) {
    using Kind = Plan::Kind;
    if (end_ != PlaybackEnd::Running)
        return false;
    while (step_ < plan_->steps.size()) {
        // Checked here first: Land's set-up only when a flight is due.
        if (head_ < flights_.size() && flights_[head_].at <= now_)
            Land(now_);
        const Plan::Step& step = plan_->steps[step_++];
        switch (step.kind) {
            case Kind::Versus:
                break;
            case Kind::Spell: {
                const bool mineCast = step.section < 2;
                const auto& attackers = mineCast ? mine_ : his_;
                const auto& kanji = mineCast ? myKanji_ : hisKanji_;
                const bool defended = mineCast ? plan_->hisDefence : plan_->myDefence;
                // The casting cards: those whose kanji the word holds; the first carries the hit, the
                // others only a trail.
                // A trail without a view changes nothing, so an unshown seat looks only for the first.
                casters_.clear();
                for (std::size_t c = 0; c < attackers.size(); ++c)
                    if (Holds(step.word->Word, kanji[c])) {
                        casters_.push_back(attackers[c].get());
                        if (!listener_)
                            break;
                    }
                if (listener_)
                    for (std::size_t t = step.first; t < step.first + step.count; ++t)
                        for (KanjiCard* caster : casters_)
                            listener_->OnLaunch(*caster, *plan_->hits[t].defender, 0, defended);
                if (!casters_.empty() && step.count > 0)
                    flights_.push_back({now_ + HIT_FLIGHT, step.first, step.count});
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
                    if (!listener_) {
                        for (const auto& card : *cards)
                            if (card->HP > 0)
                                card->HP += static_cast<float>(amount);
                        continue;
                    }
                    for (const auto& card : *cards)
                        if (card->HP > 0) {
                            card->HP += static_cast<float>(amount);
                            listener_->OnHeal(*card, amount);
                        }
                }
                break;
            case Kind::Attack:
                if (listener_) {
                    for (std::size_t k = step.first; k < step.first + step.count; ++k)
                        listener_->OnLaunch(*plan_->hits[k].attacker, *plan_->hits[k].defender, 1, false);
                }
                if (step.count > 0)
                    flights_.push_back({now_ + HIT_FLIGHT, step.first, step.count});
                if (listener_)
                    listener_->OnAttackStep();
                break;
            case Kind::Result:
                // The wait before the result; the next call settles.
                now_ += step.wait;
                wait = step.wait;
                if (pause == Pause::AtWaits)
                    return true;
                continue;
        }
        if (step.wait > 0) {
            now_ += step.wait;
            wait = step.wait;
            if (pause == Pause::AtWaits)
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
        while (reader->head_ < reader->flights_.size() && reader->flights_[reader->head_].at < reader->now_) {
            const double at = reader->flights_[reader->head_].at;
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
