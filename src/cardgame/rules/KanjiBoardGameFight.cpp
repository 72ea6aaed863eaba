/*
 * Works out a whole round between two seats in advance and returns it as lines of text, together
 * with what each player loses. The boards are cloned first and the clones are then damaged in
 * sequence, so each step sees the HP left by the steps before it. Spells come first, then turns of
 * healing and attacks, then the net loss from the survivors. Targets and critical hits are drawn
 * from a random generator, so the number and order of draws is part of the outcome: adding,
 * dropping or moving one changes what follows. For the local seat the round also records learnt
 * words.
 */
#include "cardgame/rules/KanjiBoardGameFight.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/MatchUserRecord.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "core/GameManager.h"

namespace {

using Manager = KanjiBoardGameManager;

// Null both for an index outside the list and for a seat whose pointer is null, so callers need a
// single test.
const PlayerInfo* Seat(int seat) {
    const auto& seats = Manager::AllPlayerInfo;
    if (seat < 0 || seat >= static_cast<int>(seats.size()))
        return nullptr;
    return seats[static_cast<std::size_t>(seat)].get();
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

float BoostFactor(const std::vector<std::string>& boosted, const std::string& wordID) {
    return Contains(boosted, wordID) ? 1.0f + KanjiCard::BONUS_BOOST_WORD : 1.0f;
}

// A spell's group: its word and the cards that spell it, one per kanji, in first-met order.
struct SpellGroup {
    // Groups are matched by the word's ID, not by the WordRef itself.
    WordRef word;
    std::vector<const KanjiCard*> cards;
    // A second card with a kanji already in the group is ignored, so two copies of one kanji add
    // their ATK once, and the copy met first is the one that counts.
    void Add(const KanjiCard* card) {
        for (const KanjiCard* c : cards)
            if (c->Kanji() == card->Kanji())
                return;
        cards.push_back(card);
    }
    float AttackSum() const {
        float sum = 0;
        for (const KanjiCard* c : cards)
            sum = sum + c->ATK;
        return sum;
    }
};

// Searches linearly so that groups stay in first-met order, which is the order in which the spells
// are cast and written. The returned reference is good only until the next call, since push_back
// may move the groups.
SpellGroup& GroupOf(std::vector<SpellGroup>& groups, const WordRef& word, bool& created) {
    for (auto& g : groups)
        if (g.word->ID == word->ID) {
            created = false;
            return g;
        }
    created = true;
    groups.push_back({word, {}});
    return groups.back();
}

// Returns positions in `cards`, ascending. Dead cards stay in the card list and only leave the
// index list, so a number written to a line keeps meaning the same board position for the whole
// fight.
std::vector<int> LivingIndexes(const std::vector<KanjiCardRef>& cards) {
    std::vector<int> living;
    for (int i = 0; i < static_cast<int>(cards.size()); ++i)
        if (cards[static_cast<std::size_t>(i)]->HP > 0)
            living.push_back(i);
    return living;
}

int PlayerDamage(const std::vector<KanjiCardRef>& cards, const std::vector<int>& living) {
    int sum = 0;
    for (int i : living)
        sum += cards[static_cast<std::size_t>(i)]->GetDamageToPlayer();
    return sum;
}

void RecordLearntWords(const std::vector<KanjiCardRef>& cards) {
    for (const auto& card : cards) {
        if (card->BonusSpell2List->empty() && card->BonusSpell4List->empty())
            continue;
        const auto* data = DataBaseManager::UserData_KanjiList.Find(card->Kanji());
        if (!data)
            continue;
        // The kanji gets its list here even if SetLearntWord then accepts none of its words.
        if (!Manager::LearntKanjiList.Find(card->Kanji()))
            Manager::LearntKanjiList.Insert(card->Kanji(), {});
        for (const auto& [partner, words] : *card->BonusSpell2List)
            KanjiBoardGameFight::SetLearntWord(card->Kanji(), data, words);
        KanjiBoardGameFight::SetLearntWord(card->Kanji(), data, *card->BonusSpell4List);
    }
}

// engine::Random::Range(0, span) for the spans of GetProper (1..100), with its rejection limit and
// its remainder from tables instead of two 64-bit divisions per draw: the same values from the same
// generator outputs. The remainder is Lemire's exact multiply-shift form for 32-bit operands.
struct SpanDivisor {
    // Largest multiple of the span within 2^32; cutting the outputs there makes each remainder
    // equally likely. For span 100, 2^32 mod 100 is 96, so the limit is 4294967200.
    std::uint64_t limit = 0;  // outputs at or above it are drawn again
    std::uint64_t magic = 0;  // 2^64 / span rounded up
};
constexpr int MAX_SPAN = 100;
// Entry 0 stays all zero and must not be used: with a limit of 0, DrawBelow would reject each
// output and never return. For span 1 the magic wraps round to 0, which still gives the right
// remainder, 0.
constexpr std::array<SpanDivisor, MAX_SPAN + 1> SPAN_DIVISORS = [] {
    std::array<SpanDivisor, MAX_SPAN + 1> table{};
    for (std::uint64_t span = 1; span <= MAX_SPAN; ++span)
        table[span] = {(std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span),
                       ~std::uint64_t{0} / span + 1};
    return table;
}();

// Needs a span from 1 to MAX_SPAN. Even span 1 consumes a generator output, which keeps the
// sequence in step with the plain draw.
int DrawBelow(std::mt19937& generator, int span) {
    __extension__ using Wide = unsigned __int128;
    const SpanDivisor& d = SPAN_DIVISORS[static_cast<std::size_t>(span)];
    std::uint64_t r;
    do {
        r = static_cast<std::uint32_t>(generator());
    } while (r >= d.limit);
    // The product wraps modulo 2^64 on purpose: what remains is the fraction of r / span, scaled
    // to 2^64. Multiplying by the span and keeping the upper 64 bits turns it into the remainder.
    // For span 3 and r = 5 the fraction is about 2/3, and 2/3 x 3 gives 2.
    const std::uint64_t low = d.magic * r;
    return static_cast<int>((static_cast<Wide>(low) * static_cast<std::uint64_t>(span)) >> 64);
}

// Numbers straight into the line being written (std::to_string's text, without a temporary).
void AppendInt(std::string& out, int value) {
    // An int needs at most 11 characters, sign included, so the conversion cannot fail and `ec` is
    // left unread.
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendDamage(std::string& out, float damage) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, damage);
    if (ec == std::errc{})
        out.append(buffer, end);
    else
        out += '0';
}

// An attack line being written: two records at most, each at most 1 + 11 + 1 + 11 + 1 + 15 + 3 chars.
struct LineBuffer {
    // Left uninitialised; only the first `size` characters mean anything. Put does not check for
    // room, so a longer record or a third one per line needs the capacity worked out again: two
    // records take at most 2 x 43 = 86 characters.
    std::array<char, 128> text;
    std::size_t size = 0;

    void Put(char ch) { text[size++] = ch; }
    void Put(std::string_view piece) {
        std::copy(piece.begin(), piece.end(), text.begin() + static_cast<std::ptrdiff_t>(size));
        size += piece.size();
    }
    void PutInt(int value) {
        if (value >= 0 && value < 10) {
            Put(static_cast<char>('0' + value));
            return;
        }
        const auto [end, ec] = std::to_chars(text.data() + size, text.data() + text.size(), value);
        size = static_cast<std::size_t>(end - text.data());
    }
};

// The text of the damages of one fight, by their bits: a fight deals the same few values again and
// again (each attacker's attack through each defender's armour), and the shortest-text conversion was
// a good part of its time. Direct-mapped; a miss converts and takes the slot.
class DamageTexts {
public:
    // The returned view points into the slot and lasts only until another damage takes that slot,
    // so it must be copied before the next call, as Attack does.
    std::string_view Of(float damage) {
        std::uint32_t bits;
        std::memcpy(&bits, &damage, sizeof bits);
        // Round values have zeros in their low bits, so bits 13 to 18 are folded into the index.
        // 101.0f has the bits 0x42CA0000 and lands in slot 16 instead of slot 0.
        Slot& slot = slots_[(bits ^ (bits >> 13)) % slots_.size()];
        // The size test is needed because a fresh slot has bits 0, which are also the bits of
        // 0.0f; without it a damage of zero would match an empty slot and give empty text.
        if (slot.size == 0 || slot.bits != bits) {
            const auto [end, ec] =
                std::to_chars(slot.text.data(), slot.text.data() + slot.text.size(), damage);
            if (ec != std::errc{}) {
                slot.size = 1;
                slot.text[0] = '0';
            } else {
                slot.size = static_cast<std::uint8_t>(end - slot.text.data());
            }
            slot.bits = bits;
        }
        return {slot.text.data(), slot.size};
    }

private:
    struct Slot {
        std::uint32_t bits = 0;
        std::uint8_t size = 0;  // 0: empty
        std::array<char, 23> text;
    };
    std::array<Slot, 64> slots_{};
};

// One attack of the fight phase, written as a record.
void Attack(LineBuffer& line, DamageTexts& texts, char side, int attackerIndex, KanjiCard& attacker,
            int defenderIndex, KanjiCard& defender, int critLevel) {
    const bool crit = KanjiBoardGameFight::GetProper(critLevel * Manager::BUFFER_EFFECTS[1]);
    const float raw = crit ? attacker.ATK * Manager::BUFFER_EFFECT_CRIT : attacker.ATK;
    // The fight loop subtracts nothing itself: it tests the defender's HP after this call, so the
    // call has to run exactly once per hit, and its return value is what the record shows.
    const float dealt = defender.SimulateRecieveDamage(raw);
    line.Put(side);
    line.PutInt(attackerIndex);
    line.Put(' ');
    line.PutInt(defenderIndex);
    line.Put(' ');
    line.Put(texts.Of(dealt));
    line.Put(crit ? " 1;" : " 0;");
}

}  // namespace

std::string KanjiBoardGameFight::FormatDamage(float damage) {
    std::string text;
    AppendDamage(text, damage);
    return text;
}

// Gives the share of spell damage that still gets through, never below 0. If level times effect is
// 30 the factor is 0.7; from 100 upwards it is 0.
float KanjiBoardGameFight::SpellDefence(int level) {
    const float reduction = static_cast<float>(level * Manager::BUFFER_EFFECTS[2]) / 100.0f;
    return std::max(0.0f, 1.0f - reduction);
}

std::vector<KanjiCardRef> KanjiBoardGameFight::CloneCardList(const std::vector<KanjiCardRef>& list) {
    std::vector<KanjiCardRef> copies;
    copies.reserve(list.size());
    for (const auto& card : list)
        copies.push_back(card->Clone());
    return copies;
}

// True with a chance of `proper` in 100. Zero or less returns before any draw and leaves the
// generator untouched, while 100 or more is certain to succeed but still uses up all the draws.
bool KanjiBoardGameFight::GetProper(int proper) {
    if (proper <= 0)
        return false;
    // The list of 100 entries shuffled with the draws of ShuffleListInt, kept on the stack: a fight
    // with critical levels calls this for every hit.
    constexpr int n = 100;
    std::array<char, n> entries{};
    std::fill_n(entries.begin(), std::min(proper, n), char{1});
    if (RuleRandom::Hooked()) {
        // A log or a script sees every draw.
        for (int i = 0; i < n; ++i)
            std::swap(entries[static_cast<std::size_t>(i)],
                      entries[static_cast<std::size_t>(RuleRandom::Range(i, n))]);
        return entries[static_cast<std::size_t>(RuleRandom::Range(0, n))] == 1;
    }
    // The same 101 draws as RuleRandom::Range would make, straight from the generator: a hit draws
    // a hundred and one times, and the per-draw lookups and divisions were most of a fight's time.
    std::mt19937& generator = RuleRandom::Stream(RandomStream::Rules).Generator();
    // The spans run from 100 down to 1, which is exactly the range the divisor table covers.
    for (int i = 0; i < n; ++i)
        std::swap(entries[static_cast<std::size_t>(i)],
                  entries[static_cast<std::size_t>(i + DrawBelow(generator, n - i))]);
    return entries[static_cast<std::size_t>(DrawBelow(generator, n))] == 1;
}

void KanjiBoardGameFight::SetLearntWord(
    const std::string& kanji, const OrderedMap<std::string, OrderedMap<std::string, int>>* kanjiData,
    const std::vector<WordRef>& words) {
    for (const auto& word : words) {
        // Looked up again for each word, because an earlier word of this same call may have
        // created the list.
        auto* learnt = Manager::LearntKanjiList.Find(kanji);
        if (learnt && Contains(*learnt, word->ID))
            continue;
        if (kanjiData)
            if (const auto* entry = kanjiData->Find(word->ID))
                if (const int* level = entry->Find("l"); level && *level >= GameManager::MAX_WORD_LEVEL)
                    continue;
        // The record must accept the word before it is listed: with no record, or a negative
        // result, the word stays unlisted and is tried again the next time it is met.
        if (!UserRecord || UserRecord->UpdatePairLevel(kanji, word->ID) < 0)
            continue;
        if (!learnt) {
            Manager::LearntKanjiList.Insert(kanji, {});
            learnt = Manager::LearntKanjiList.Find(kanji);
        }
        learnt->push_back(word->ID);
    }
}

// Each group strikes every defender still alive, and the section reads word$index%damage$...# per
// group. All groups are formed before the first hit, and attackers' HP is never tested, so a card
// felled by the other side's spells still adds its ATK to its own.
std::string KanjiBoardGameFight::PreCalculateSpell4Cast(const std::vector<KanjiCardRef>& attackers,
                                                        const std::vector<KanjiCardRef>& defenders,
                                                        float defPercent,
                                                        const std::vector<std::string>& boostedWords) {
    std::vector<SpellGroup> groups;
    for (const auto& card : attackers)
        for (const auto& word : *card->BonusSpell4List) {
            bool created = false;
            GroupOf(groups, word, created).Add(card.get());
        }
    std::string section;
    for (const auto& group : groups) {
        const float damage = group.AttackSum() * BoostFactor(boostedWords, group.word->ID) *
                             (Manager::SPELL_DAMAGE_YOJI * defPercent);
        section += Manager::ReplaceHighlight(group.word->ID);
        section += '$';
        for (int i = 0; i < static_cast<int>(defenders.size()); ++i) {
            KanjiCard& defender = *defenders[static_cast<std::size_t>(i)];
            if (defender.HP <= 0)
                continue;
            AppendInt(section, i);
            section += '%';
            AppendDamage(section, defender.SimulateRecieveDamage(damage));
            section += '$';
        }
        section += '#';
    }
    return section;
}

// Unlike the four-kanji spells, each group here hits one living defender picked at random, with
// one RuleRandom::Range call per group in group order.
std::string KanjiBoardGameFight::PreCalculateSpell2Cast(const std::vector<KanjiCardRef>& attackers,
                                                        const std::vector<KanjiCardRef>& defenders,
                                                        float defPercent,
                                                        const std::vector<std::string>& boostedWords) {
    std::vector<SpellGroup> groups;
    for (const auto& card : attackers)
        for (const auto& [partner, words] : *card->BonusSpell2List)
            for (const auto& word : words) {
                bool created = false;
                SpellGroup& group = GroupOf(groups, word, created);
                if (created) {
                    // Both cards go in without the kanji test of Add, so a pair sharing one kanji
                    // counts both attacks when it opens the group.
                    group.cards = {card.get(), partner};
                } else {
                    group.Add(card.get());
                    group.Add(partner);
                }
            }
    std::string section;
    for (const auto& group : groups) {
        section += Manager::ReplaceHighlight(group.word->ID);
        section += '$';
        // Taken afresh for each group, since the previous spell may have killed a card. Once
        // nobody is left the section stops after the word and its '$', and later groups are not
        // written.
        const std::vector<int> living = LivingIndexes(defenders);
        if (living.empty())
            return section;
        const int target =
            living[static_cast<std::size_t>(RuleRandom::Range(0, static_cast<int>(living.size())))];
        const float damage = group.AttackSum() * BoostFactor(boostedWords, group.word->ID) *
                             (Manager::SPELL_DAMAGE_TANGO * defPercent);
        AppendInt(section, target);
        section += '%';
        AppendDamage(section, defenders[static_cast<std::size_t>(target)]->SimulateRecieveDamage(damage));
        section += "$#";
    }
    return section;
}

PreCalculatedFight KanjiBoardGameFight::PreCalculateRound(int myIndex, int opponentIndex,
                                                          LocalSeat localSeat) {
    // Static, so that the references below stay valid when a seat is missing.
    static const PlayerInfo empty;
    const PlayerInfo& me = Seat(myIndex) ? *Seat(myIndex) : empty;
    const PlayerInfo& him = Seat(opponentIndex) ? *Seat(opponentIndex) : empty;

    PreCalculatedFight fight;
    auto& lines = fight.commands;
    auto& my = fight.myCopies;
    auto& his = fight.hisCopies;
    // A full fight of ten a side writes about three hundred lines.
    lines.reserve(2 + static_cast<std::size_t>(Manager::MAX_TURN) * 12);
    // Only the clones lose or regain HP; they are handed back in the result along with the lines.
    my = CloneCardList(me.CardsOnBoard);
    his = CloneCardList(him.CardsOnBoard);

    if (localSeat == LocalSeat::Yes)
        RecordLearntWords(my);

    if (my.empty() || his.empty()) {
        // An empty line holds the place of the spell line, so the first line is the spell line in
        // either case.
        lines.emplace_back();
    } else {
        const float myDef = SpellDefence(me.Buffers[2]);
        const float hisDef = SpellDefence(him.Buffers[2]);
        // The order is fixed: my four-kanji spells, my two-kanji spells, then his, each section
        // closed by ';'. Each side's damage is scaled by the other side's defence. The two closing
        // digits tell whether my and his defence reduce anything.
        std::string spell = PreCalculateSpell4Cast(my, his, hisDef, me.BoostedWords);
        spell += ';';
        spell += PreCalculateSpell2Cast(my, his, hisDef, me.BoostedWords);
        spell += ';';
        spell += PreCalculateSpell4Cast(his, my, myDef, him.BoostedWords);
        spell += ';';
        spell += PreCalculateSpell2Cast(his, my, myDef, him.BoostedWords);
        spell += ';';
        spell += myDef < 1 ? '1' : '0';
        spell += hisDef < 1 ? '1' : '0';
        lines.push_back(std::move(spell));
    }

    // Computed after the spells, so cards they killed take no part in the turns.
    std::vector<int> myLiving = LivingIndexes(my);
    std::vector<int> hisLiving = LivingIndexes(his);
    const int myHeal = me.Buffers[0] * Manager::BUFFER_EFFECTS[0];
    const int hisHeal = him.Buffers[0] * Manager::BUFFER_EFFECTS[0];
    int turns = 0;
    DamageTexts damageTexts;
    while (!myLiving.empty() && !hisLiving.empty() && turns < Manager::MAX_TURN) {
        // Each turn writes its number, starting at 1, then a heal line, then its attack lines.
        AppendInt(lines.emplace_back(), ++turns);
        if (myHeal >= 1)
            for (int c : myLiving)
                my[static_cast<std::size_t>(c)]->HP += static_cast<float>(myHeal);
        if (hisHeal >= 1)
            for (int c : hisLiving)
                his[static_cast<std::size_t>(c)]->HP += static_cast<float>(hisHeal);
        std::string& heal = lines.emplace_back();
        AppendInt(heal, myHeal);
        heal += ';';
        AppendInt(heal, hisHeal);

        // Positions within the living lists, not board indexes. A position equal to the list's
        // size means that side has finished its attacks for this turn.
        int i = 0;
        int v = 0;
        for (;;) {
            const int myCount = static_cast<int>(myLiving.size());
            const int hisCount = static_cast<int>(hisLiving.size());
            if (i > myCount || myLiving.empty() || v > hisCount || hisLiving.empty())
                break;
            LineBuffer line;
            if (i < myCount) {
                const int a = myLiving[static_cast<std::size_t>(i)];
                Attack(line, damageTexts, '0', a, *my[static_cast<std::size_t>(a)], hisLiving.front(),
                       *his[static_cast<std::size_t>(hisLiving.front())], me.Buffers[1]);
            }
            // His card strikes even if my attack just above brought it to 0 HP, because the dead
            // are removed only after both have struck.
            if (v < hisCount) {
                const int a = hisLiving[static_cast<std::size_t>(v)];
                Attack(line, damageTexts, '1', a, *his[static_cast<std::size_t>(a)], myLiving.front(),
                       *my[static_cast<std::size_t>(myLiving.front())], him.Buffers[1]);
            }
            // Nothing was written when both sides had already finished, and then no line is added.
            if (line.size != 0)
                lines.emplace_back(line.text.data(), line.size);
            // Only the front card is ever hit, so only the front can have died. Erasing it moves
            // the rest down by one, and --v makes up for that: with v = 2, the card that just
            // struck is now at 1, and the increment below leads to 2, the next card yet to strike.
            // Without it one card would lose its attack.
            if (his[static_cast<std::size_t>(hisLiving.front())]->HP <= 0) {
                hisLiving.erase(hisLiving.begin());
                --v;
            }
            if (my[static_cast<std::size_t>(myLiving.front())]->HP <= 0) {
                myLiving.erase(myLiving.begin());
                --i;
            }
            if (myLiving.empty() || hisLiving.empty())
                break;
            const int myNow = static_cast<int>(myLiving.size());
            const int hisNow = static_cast<int>(hisLiving.size());
            if (i == myNow && v == hisNow)
                break;
            // The side with fewer cards stays at its count while the other goes on. With 2 against
            // 4 and no deaths, steps three and four hold only his records.
            i = std::min(i + 1, myNow);
            v = std::min(v + 1, hisNow);
        }
    }

    // Only the difference is lost, so at most one player loses anything: 7 from his survivors
    // against 4 from mine gives 3 lost for me and 0 for him. This also settles a fight stopped by
    // MAX_TURN with both sides alive.
    const int hisSum = PlayerDamage(his, hisLiving);
    const int mySum = PlayerDamage(my, myLiving);
    fight.myLost = std::max(hisSum - mySum, 0);
    fight.hisLost = std::max(mySum - hisSum, 0);
    std::string& result = lines.emplace_back();
    AppendInt(result, fight.myLost);
    result += ' ';
    AppendInt(result, fight.hisLost);
    return fight;
}
