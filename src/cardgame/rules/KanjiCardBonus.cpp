// The pairwise bonus tests of KanjiCard (declared in KanjiCard.h).

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/KanjiTraits.h"
#include "cardgame/rules/PairWords.h"
#include "core/GameManager.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool ContainsWord(const std::vector<WordRef>& list, const WordRef& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

// Works in one direction: this card's list grows and the other's does not, so the partner gains
// only through a second call with the cards swapped. Two cards of the same kanji give each other
// nothing.
void KanjiCard::GetHPBonus(const KanjiCard& other) {
    if (KanjiInstant == other.KanjiInstant || Kanji() == other.Kanji())
        return;
    if (KanjiTraits::Of(KanjiInstant).radical == KanjiTraits::Of(other.KanjiInstant).radical)
        BonusHPList->push_back(other.KanjiInstant);
}

void KanjiCard::GetATKBonus(const KanjiCard& other) {
    if (Kanji() == other.Kanji())
        return;
    const auto& mine = KanjiTraits::Of(KanjiInstant).attackComponents;
    const auto& theirs = KanjiTraits::Of(other.KanjiInstant).attackComponents;
    // At most one entry is added per call, under the first of this card's components that the
    // other card also has. With mine = {X, Y} and theirs = {Y, X} the other kanji goes under X,
    // while the swapped call files under Y.
    for (const std::string& c : mine)
        if (Contains(theirs, c)) {
            (*BonusATKList)[c].push_back(other.KanjiInstant);
            return;
        }
}

void KanjiCard::GetARMBonus(const KanjiCard& other) {
    if (Kanji() == other.Kanji())
        return;
    const std::string reading = CheckARMBonus(KanjiInstant, other.KanjiInstant);
    if (!reading.empty())
        (*BonusARMList)[reading].push_back(other.KanjiInstant);
}

// Returns the first of a's readings that b shares, or an empty text for no match. KanjiTraits
// drops empty readings, so the empty text cannot be mistaken for a reading and GetARMBonus can
// test for it.
std::string KanjiCard::CheckARMBonus(const KanjiRef& a, const KanjiRef& b) {
    if (a == b || a->Reading().empty() || b->Reading().empty())
        return {};
    const auto& readingsB = KanjiTraits::Of(b).onReadings;
    for (const std::string& r : KanjiTraits::Of(a).onReadings)
        if (Contains(readingsB, r))
            return r;
    return {};
}

// A card already at MAX_STAR collects no merge partners. The list takes the address of the other
// card, so that card must still exist when the list is read.
void KanjiCard::GetStarBonus(KanjiCard& other) {
    if (Kanji() == other.Kanji() || Star >= MAX_STAR)
        return;
    if (CheckIfHasBonusStar(other))
        BonusStarList->push_back(&other);
}

bool KanjiCard::CheckIfHasBonusStar(const KanjiCard& other) const {
    return !CheckIfHasBonusStar(KanjiInstant, other.KanjiInstant).empty();
}

// Tries three links in order: a shared radical record, a itself being a component of b, then a
// component of a that is b or is shared with b. Swapping a and b covers the same links but may
// return another text, so PartnerTexts looks only at whether it is empty.
std::string KanjiCard::CheckIfHasBonusStar(const KanjiRef& a, const KanjiRef& b) {
    const KanjiTraits& ta = KanjiTraits::Of(a);
    const KanjiTraits& tb = KanjiTraits::Of(b);
    // Two missing records are both null and would compare equal, so null is ruled out first.
    if (ta.radicalRecord && ta.radicalRecord == tb.radicalRecord)
        return ta.radicalRecord->Radical;
    if (Contains(tb.components, a->Kanji()))
        return a->Kanji();
    for (const std::string& c : ta.components)
        if (c == b->Kanji() || Contains(tb.components, c))
            return c;
    return {};
}

namespace {

// An explicit memo wins, then the one of the current PairWordsScope; with neither, the words are
// worked out afresh from the two kanji joined in the order a, b.
KanjiCard::WordList Lookup(const WordsByKanji& source, const KanjiCard& a, const KanjiCard& b,
                           PairWordsMemo* memo) {
    if (!memo)
        memo = PairWordsScope::Memo();
    if (memo)
        return memo->Get(source, *a.KanjiInstant, *b.KanjiInstant);
    return PairWords(source, a.Kanji() + b.Kanji());
}

KanjiCard::WordList Words(const WordsByKanji& source, std::string_view kanjiText) {
    if (PairWordsMemo* memo = PairWordsScope::Memo())
        return memo->Text(source, kanjiText);
    return PairWords(source, kanjiText);
}

}  // namespace

bool KanjiCard::GetSpell2Bonus(const KanjiCard& other, PairWordsMemo* memo) {
    if (Kanji() == other.Kanji() || BonusSpell2List->contains(&other))
        return false;
    WordList words = Lookup(KanjiBoardGameManager::TangoDictByKanji, other, *this, memo);
    if (words.empty())
        return false;
    // Must be read before words is moved into the list below. A repeated call leaves at the
    // contains test above, so a weekly word is reported just by the call that adds the pair.
    const bool weekly = std::any_of(words.begin(), words.end(),
                                    [](const WordRef& w) { return w->ID == GameManager::WeeklyBonusWord; });
    BonusSpell2List->Insert(&other, std::move(words));
    return weekly;
}

void KanjiCard::GetSpell2Hint(const KanjiCard& other, PairWordsMemo* memo) {
    if (Kanji() == other.Kanji() || HintSpell2List->contains(&other))
        return;
    WordList words = Lookup(KanjiBoardGameManager::TangoDictByKanji, other, *this, memo);
    if (!words.empty())
        HintSpell2List->Insert(&other, std::move(words));
}

// Keeps the first word of each KanjiPairs text: of words with pairs XY, XY and ZW, the first and
// third remain.
KanjiCard::WordList KanjiCard::DistinctBonusSpell4List(WordList words) {
    if (words.size() < 2)
        return words;
    WordList out;
    for (const WordRef& w : words)
        if (std::none_of(out.begin(), out.end(),
                         [&](const WordRef& o) { return o->KanjiPairs == w->KanjiPairs; }))
            out.push_back(w);
    return out;
}

// Visits each combination of two, three and four cards once by keeping i < j < k < l; four cards
// give 6 + 4 + 1 = 11 lookups. Returns the number of different words met in this call, including
// words the cards already held.
int KanjiCard::GetSpell4Bonus(const std::vector<KanjiCardRef>& cards) {
    using KB = KanjiBoardGameManager;
    WordList found;
    const auto record = [&](const WordList& words, std::initializer_list<KanjiCard*> combination) {
        for (const WordRef& w : words) {
            for (KanjiCard* card : combination)
                if (!ContainsWord(*card->BonusSpell4List, w))
                    card->BonusSpell4List->push_back(w);
            if (!ContainsWord(found, w))
                found.push_back(w);
        }
    };
    const std::size_t n = cards.size();
    for (std::size_t i = 0; i < n; ++i) {
        KanjiCard* a = cards[i].get();
        for (std::size_t j = i + 1; j < n; ++j) {
            KanjiCard* b = cards[j].get();
            const std::string ab = a->Kanji() + b->Kanji();
            // KanjiRarityData fills this map with idioms of two kanji and the one for triples with
            // idioms of three, while four cards read the map of all idioms.
            record(DistinctBonusSpell4List(Words(KB::Yoji2WordDictByKanji, ab)), {a, b});
            for (std::size_t k = j + 1; k < n; ++k) {
                KanjiCard* c = cards[k].get();
                const std::string abc = ab + c->Kanji();
                record(DistinctBonusSpell4List(Words(KB::Yoji3WordDictByKanji, abc)), {a, b, c});
                for (std::size_t l = k + 1; l < n; ++l) {
                    KanjiCard* d = cards[l].get();
                    record(DistinctBonusSpell4List(Words(KB::YojiDictByKanji, abc + d->Kanji())),
                           {a, b, c, d});
                }
            }
        }
    }
    return static_cast<int>(found.size());
}

void KanjiCard::GetSpell4Hint(const std::vector<KanjiCardRef>& allKanjiCards,
                              const std::vector<KanjiCardRef>& targetCards, PairWordsMemo* memo) {
    if (allKanjiCards.size() < 2)
        return;
    for (const auto& target : targetCards)
        for (const auto& other : allKanjiCards) {
            // This also passes over the target itself when it is among allKanjiCards.
            if (other->Kanji() == target->Kanji())
                continue;
            // The same idiom can come back through several partners, so it is checked before it is
            // added. The target's list changes, the partner's does not.
            for (const WordRef& w : Lookup(KanjiBoardGameManager::YojiDictByKanji, *target, *other, memo))
                if (!ContainsWord(*target->HintSpell4List, w))
                    target->HintSpell4List->push_back(w);
        }
}
