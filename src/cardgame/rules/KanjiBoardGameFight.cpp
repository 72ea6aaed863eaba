#include "cardgame/rules/KanjiBoardGameFight.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/MatchUserRecord.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "core/GameManager.h"

namespace {

using Manager = KanjiBoardGameManager;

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
    WordRef word;
    std::vector<const KanjiCard*> cards;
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
        if (!Manager::LearntKanjiList.Find(card->Kanji()))
            Manager::LearntKanjiList.Insert(card->Kanji(), {});
        for (const auto& [partner, words] : *card->BonusSpell2List)
            KanjiBoardGameFight::SetLearntWord(card->Kanji(), data, words);
        KanjiBoardGameFight::SetLearntWord(card->Kanji(), data, *card->BonusSpell4List);
    }
}

// One attack of the fight phase, written as a record.
void Attack(std::string& line, char side, int attackerIndex, KanjiCard& attacker, int defenderIndex,
            KanjiCard& defender, int critLevel) {
    const bool crit = KanjiBoardGameFight::GetProper(critLevel * Manager::BUFFER_EFFECTS[1]);
    const float raw = crit ? attacker.ATK * Manager::BUFFER_EFFECT_CRIT : attacker.ATK;
    const float dealt = defender.SimulateRecieveDamage(raw);
    line += side;
    line += std::to_string(attackerIndex);
    line += ' ';
    line += std::to_string(defenderIndex);
    line += ' ';
    line += KanjiBoardGameFight::FormatDamage(dealt);
    line += crit ? " 1;" : " 0;";
}

}  // namespace

std::string KanjiBoardGameFight::FormatDamage(float damage) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, damage);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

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

bool KanjiBoardGameFight::GetProper(int proper) {
    if (proper <= 0)
        return false;
    // The list of 100 entries shuffled with the draws of ShuffleListInt, kept on the stack: a fight
    // with critical levels calls this for every hit.
    constexpr int n = 100;
    std::array<char, n> entries{};
    std::fill_n(entries.begin(), std::min(proper, n), char{1});
    for (int i = 0; i < n; ++i)
        std::swap(entries[static_cast<std::size_t>(i)],
                  entries[static_cast<std::size_t>(RuleRandom::Range(i, n))]);
    return entries[static_cast<std::size_t>(RuleRandom::Range(0, n))] == 1;
}

void KanjiBoardGameFight::SetLearntWord(
    const std::string& kanji, const OrderedMap<std::string, OrderedMap<std::string, int>>* kanjiData,
    const std::vector<WordRef>& words) {
    for (const auto& word : words) {
        auto* learnt = Manager::LearntKanjiList.Find(kanji);
        if (learnt && Contains(*learnt, word->ID))
            continue;
        if (kanjiData)
            if (const auto* entry = kanjiData->Find(word->ID))
                if (const int* level = entry->Find("l"); level && *level >= GameManager::MAX_WORD_LEVEL)
                    continue;
        if (!UserRecord || UserRecord->UpdatePairLevel(kanji, word->ID) < 0)
            continue;
        if (!learnt) {
            Manager::LearntKanjiList.Insert(kanji, {});
            learnt = Manager::LearntKanjiList.Find(kanji);
        }
        learnt->push_back(word->ID);
    }
}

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
            section += std::to_string(i);
            section += '%';
            section += FormatDamage(defender.SimulateRecieveDamage(damage));
            section += '$';
        }
        section += '#';
    }
    return section;
}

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
        const std::vector<int> living = LivingIndexes(defenders);
        if (living.empty())
            return section;
        const int target =
            living[static_cast<std::size_t>(RuleRandom::Range(0, static_cast<int>(living.size())))];
        const float damage = group.AttackSum() * BoostFactor(boostedWords, group.word->ID) *
                             (Manager::SPELL_DAMAGE_TANGO * defPercent);
        section += std::to_string(target);
        section += '%';
        section += FormatDamage(defenders[static_cast<std::size_t>(target)]->SimulateRecieveDamage(damage));
        section += "$#";
    }
    return section;
}

PreCalculatedFight KanjiBoardGameFight::PreCalculateRound(int myIndex, int opponentIndex,
                                                          LocalSeat localSeat) {
    static const PlayerInfo empty;
    const PlayerInfo& me = Seat(myIndex) ? *Seat(myIndex) : empty;
    const PlayerInfo& him = Seat(opponentIndex) ? *Seat(opponentIndex) : empty;

    PreCalculatedFight fight;
    auto& lines = fight.commands;
    auto& my = fight.myCopies;
    auto& his = fight.hisCopies;
    // A full fight of ten a side writes about three hundred lines.
    lines.reserve(2 + static_cast<std::size_t>(Manager::MAX_TURN) * 12);
    my = CloneCardList(me.CardsOnBoard);
    his = CloneCardList(him.CardsOnBoard);

    if (localSeat == LocalSeat::Yes)
        RecordLearntWords(my);

    if (my.empty() || his.empty()) {
        lines.emplace_back();
    } else {
        const float myDef = SpellDefence(me.Buffers[2]);
        const float hisDef = SpellDefence(him.Buffers[2]);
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

    std::vector<int> myLiving = LivingIndexes(my);
    std::vector<int> hisLiving = LivingIndexes(his);
    const int myHeal = me.Buffers[0] * Manager::BUFFER_EFFECTS[0];
    const int hisHeal = him.Buffers[0] * Manager::BUFFER_EFFECTS[0];
    int turns = 0;
    while (!myLiving.empty() && !hisLiving.empty() && turns < Manager::MAX_TURN) {
        lines.push_back(std::to_string(++turns));
        if (myHeal >= 1)
            for (int c : myLiving)
                my[static_cast<std::size_t>(c)]->HP += static_cast<float>(myHeal);
        if (hisHeal >= 1)
            for (int c : hisLiving)
                his[static_cast<std::size_t>(c)]->HP += static_cast<float>(hisHeal);
        lines.push_back(std::to_string(myHeal) + ";" + std::to_string(hisHeal));

        int i = 0;
        int v = 0;
        for (;;) {
            const int myCount = static_cast<int>(myLiving.size());
            const int hisCount = static_cast<int>(hisLiving.size());
            if (i > myCount || myLiving.empty() || v > hisCount || hisLiving.empty())
                break;
            std::string line;
            line.reserve(48);
            if (i < myCount) {
                const int a = myLiving[static_cast<std::size_t>(i)];
                Attack(line, '0', a, *my[static_cast<std::size_t>(a)], hisLiving.front(),
                       *his[static_cast<std::size_t>(hisLiving.front())], me.Buffers[1]);
            }
            if (v < hisCount) {
                const int a = hisLiving[static_cast<std::size_t>(v)];
                Attack(line, '1', a, *his[static_cast<std::size_t>(a)], myLiving.front(),
                       *my[static_cast<std::size_t>(myLiving.front())], him.Buffers[1]);
            }
            if (!line.empty())
                lines.push_back(std::move(line));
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
            i = std::min(i + 1, myNow);
            v = std::min(v + 1, hisNow);
        }
    }

    const int hisSum = PlayerDamage(his, hisLiving);
    const int mySum = PlayerDamage(my, myLiving);
    fight.myLost = std::max(hisSum - mySum, 0);
    fight.hisLost = std::max(mySum - hisSum, 0);
    lines.push_back(std::to_string(fight.myLost) + " " + std::to_string(fight.hisLost));
    return fight;
}
