/*
 * Composes the texts of the card panel for one card as a given seat sees it. Of reads the card's
 * kanji, its bonus lists and the shared dictionaries of KanjiBoardGameManager, and writes
 * marked-up strings into a fresh CardInfoText; Empty gives the one used when nothing is selected.
 * The ranked word lists are built once and feed both the suggestion line and the longer word
 * texts. The order in which sections are filled matters, because later steps append to what
 * earlier ones wrote.
 */
#include "screens/match/CardInfoText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "content/KanjiInstant.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "localization/LanguageManager.h"

namespace {

using KB = KanjiBoardGameManager;

// Keeps empty parts so that positions stay meaningful: "a##b" split at '#' gives "a", "" and "b",
// and an empty text gives one empty part. The checks for exactly four or five parts depend on
// this.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

std::vector<std::string> NonEmpty(std::vector<std::string> parts) {
    parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
    return parts;
}

// A number as the panel writes it: whole numbers without a fraction, others shortest ("0.5").
std::string Number(float value) {
    char buffer[32];
    // %g writes up to six significant digits and drops trailing zeros: 3.0 becomes "3", while
    // 1000000 becomes "1e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string Colored(const std::string& hex, std::string_view text) {
    return "<color=" + hex + ">" + std::string(text) + "</color>";
}

// The word as this seat sees it: its kanji in rarity colours, the owned ones in the primary colour.
std::string Shown(const WordInstant& word, int seat) {
    // The highlighting works on a whole word, so a copy carries the changed text and the
    // dictionary's word stays as it is.
    WordInstant copy = word;
    copy.Word = KB::ReplaceHighlight(word.Word);
    return KB::HighlightKanjiInWord(copy, seat, HighlightOwned::Yes);
}

std::string ReadingAndMeaning(const WordInstant& word) {
    return " " + Colored(ColorManager::Hex_Info, "- " + word.Pronounce) + " " +
           Colored(ColorManager::Hex_Info, "- " + word.Meaning());
}

// The kanji's words of a by-kanji list, those with the most kanji the seat owns first (a copy:
// the shared list keeps its order).
std::vector<std::pair<WordRef, std::string>> Suggested(const WordsByKanji& dict, const std::string& kanji,
                                                       int seat) {
    std::vector<std::pair<WordRef, std::string>> words;
    const std::vector<WordRef>* list = dict.Find(kanji);
    if (!list)
        return words;
    // Null references are dropped here, which lets users of the returned list dereference its
    // words without a check.
    for (const WordRef& w : *list)
        if (w)
            words.emplace_back(w, Shown(*w, seat));
    // Ranks by the highlights counted in the finished text, so it must follow Shown. The stable
    // sort keeps dictionary order among equals: counts of 1, 2 and 1 put the second word first,
    // then the first and the third.
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        return KB::HighlightedKanjiNumber(a.second) > KB::HighlightedKanjiNumber(b.second);
    });
    return words;
}

std::string Joined(const std::vector<std::pair<WordRef, std::string>>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? "-" : "") + words[i].second;
    return text;
}

// "r :" and the partners that share r, or an info-coloured 0.
std::string PartnerLine(const std::string& key, const std::vector<KanjiRef>* partners) {
    std::string line = key + " :";
    // No list and an empty list read the same. A null partner inside a list still adds a space and
    // an empty pair of colour tags.
    if (partners && !partners->empty()) {
        for (const KanjiRef& k : *partners)
            line += " " + Colored(ColorManager::Hex_Primary, k ? k->Kanji() : std::string());
    } else {
        line += " " + Colored(ColorManager::Hex_Info, "0");
    }
    return line + "\n";
}

}  // namespace

std::string CardInfoText::PartnerGroups(std::string_view part) {
    const std::vector<std::string> groups = Split(part, '#');
    // A part needs one group for each of the five rarities, and empty groups count: "a####b" has
    // five and is accepted, while "a#b" has two and yields an empty text.
    if (groups.size() != 5)
        return {};
    std::string text;
    // Runs from the highest rarity down, so "a#b#c#d#e" comes out as e, d, c, b, a. Even an empty
    // group adds its colour tags, so an empty return value means that the group count was wrong.
    for (int rarity = 5; rarity >= 1; --rarity)
        text += Colored(ColorManager::Hex_KanjiCardRarityColors[static_cast<std::size_t>(rarity - 1)],
                        groups[static_cast<std::size_t>(rarity - 1)]);
    return text;
}

CardInfoText CardInfoText::Empty() {
    CardInfoText t;
    t.suggest = LanguageManager::GetText("kanjiboard.intro.emptyselection");
    return t;
}

CardInfoText CardInfoText::Of(const KanjiCard& card, int seat, const std::function<int(int)>& pick) {
    CardInfoText t;
    // Dereferenced without a check, so the card must have its kanji data set.
    const KanjiInstant& k = *card.KanjiInstant;
    t.kanji = k.Kanji();
    const std::string radical = k.SValues().Text(KanjiInstant::RadicalType);
    std::string components;
    for (const std::string& c : k.Components())
        components += c;
    const std::string on = k.GetOnYomi();
    const std::string kun = k.GetKunYomi();
    const std::string& info = ColorManager::Hex_Info;
    t.info = Colored(info, "部 ") + radical + "  " + Colored(info, "構 ") + components + "  " +
             Colored(info, "音 ") + on + "  " + Colored(info, "訓 ") + kun + "  " + Colored(info, "意 ") +
             k.Meaning();

    // Each bonus list may be absent, which counts the same as having no entries.
    const std::size_t atkCount = card.BonusATKList ? card.BonusATKList->size() : 0;
    const std::size_t hpCount = card.BonusHPList ? card.BonusHPList->size() : 0;
    const std::size_t armCount = card.BonusARMList ? card.BonusARMList->size() : 0;
    // Joins the value cut to a whole number, the entry count and the bonus for each entry. For a
    // value of 12.7, two entries and a bonus of 0.5 it reads "12 2x0.5", with all but the 12 in
    // the primary colour.
    const auto stat = [](float value, std::size_t count, float bonus) {
        return std::to_string(static_cast<long>(std::trunc(value))) + " " +
               Colored(ColorManager::Hex_Primary, std::to_string(count)) +
               Colored(ColorManager::Hex_Primary, "x" + Number(bonus));
    };
    t.arm = Number(card.ARM);
    t.atk = stat(card.ATK, atkCount, KanjiCard::BONUS_ATK);
    t.hp = stat(card.HP, hpCount, KanjiCard::BONUS_HP);
    t.jukugo = std::to_string(card.BonusSpell4List ? card.BonusSpell4List->size() : 0);
    t.tango = std::to_string(card.BonusSpell2List ? card.BonusSpell2List->size() : 0);
    t.atkBonus = atkCount > 0;
    t.armBonus = armCount > 0;
    t.hpBonus = hpCount > 0;
    t.starBonus = card.BonusStarList && !card.BonusStarList->empty();

    const auto tango = Suggested(KB::TangoDictByKanji, t.kanji, seat);
    const auto yoji = Suggested(KB::YojiDictByKanji, t.kanji, seat);
    // With no words of either kind the suggestion stays empty, without a heading over nothing.
    if (!tango.empty() || !yoji.empty()) {
        t.suggest = "<size=17><color=" + info + ">" + LanguageManager::GetText("kanjiboard.suggestion") +
                    ":</color></size>";
        if (!yoji.empty())
            t.suggest += "  <size=20><color=" + ColorManager::Hex_KanjiCardSpell4 +
                         ">四字熟語</color>: </size>" + Joined(yoji);
        if (!tango.empty())
            t.suggest += "  <size=20><color=" + ColorManager::Hex_KanjiCardSpell2 + ">単語</color>: </size>" +
                         Joined(tango);
    }

    // The readings arrive as one comma-separated text. Splitting an empty one gives a single empty
    // part, which NonEmpty removes, so a card without such readings gets no partner line.
    for (const std::string& r : NonEmpty(Split(on, ',')))
        t.armExtra += PartnerLine(r, card.BonusARMList ? card.BonusARMList->Find(r) : nullptr);
    for (const std::string& c : k.GetComponents())
        t.atkExtra += PartnerLine(c, card.BonusATKList ? card.BonusATKList->Find(c) : nullptr);
    t.hpExtra = PartnerLine(radical, card.BonusHPList.get());

    // An entry made up of nothing but white space is treated like a missing one.
    if (const std::string* partners = KB::ExtraInfoMap.Find(t.kanji);
        partners && partners->find_first_not_of(" \t\r\n") != std::string::npos) {
        const std::vector<std::string> parts = Split(*partners, '\t');
        if (parts.size() == 4) {
            // The order of these pointers is the order of the tab-separated sections. The groups
            // are appended, so this has to come after the partner lines above; the plain
            // assignment to hpExtra would otherwise wipe out its groups.
            std::string* sections[] = {&t.upgradeExtra, &t.hpExtra, &t.atkExtra, &t.armExtra};
            for (std::size_t i = 0; i < 4; ++i) {
                const std::string groups = PartnerGroups(parts[i]);
                if (groups.empty())
                    continue;
                *sections[i] += groups;
                // The upgrade section, index 0, gets its line break after this block instead, so
                // it ends with one even when no groups were found.
                if (i > 0)
                    *sections[i] += "\n";
            }
        }
    }
    t.upgradeExtra += "\n";

    // The words the card already scores with come first, under the partner that completes them,
    // and the ranked suggestions follow.
    if (card.BonusSpell2List)
        for (const auto& [partner, words] : *card.BonusSpell2List) {
            t.tangoExtra += Colored(info, partner ? partner->Kanji() : std::string()) + " :";
            for (const WordRef& w : words)
                if (w)
                    t.tangoExtra += " " + Shown(*w, seat) + ReadingAndMeaning(*w) + "\n";
        }
    for (const auto& [w, text] : tango)
        t.tangoExtra += text + ReadingAndMeaning(*w) + "\n";

    // These words share one line, separated by spaces. The break after them is added even when
    // there are none, so the suggestions start on a new line.
    if (card.BonusSpell4List)
        for (const WordRef& w : *card.BonusSpell4List)
            if (w)
                t.jukugoExtra += Shown(*w, seat) + " ";
    t.jukugoExtra += "\n";
    for (const auto& [w, text] : yoji)
        t.jukugoExtra += text + ReadingAndMeaning(*w) + "\n";

    if (const std::vector<WordRef>* words = KB::TangoDictByKanji.Find(t.kanji)) {
        // The loop below empties this copy, leaving the dictionary's own list whole.
        std::vector<WordRef> left(words->begin(), words->end());
        while (!left.empty()) {
            // Given n, pick must return an index from 0 to n-1, as it is used unchecked. Drawn
            // entries are removed, so none comes up twice: three words ask for pick(3), pick(2)
            // and pick(1), and a pick that returns 0 each time keeps the list's order. A null
            // entry uses up a pick but adds no text.
            const int i = pick(static_cast<int>(left.size()));
            // Copied out before the erase, which would otherwise remove the entry still needed
            // below.
            const WordRef w = left[static_cast<std::size_t>(i)];
            left.erase(left.begin() + i);
            // The whole word gets one colour here, not one for each owned kanji, so these lines do
            // not depend on the seat.
            if (w)
                t.slidingWords.push_back(Colored(ColorManager::Hex_Primary, KB::ReplaceHighlight(w->Word)) +
                                         ": " + w->Pronounce + "\n" + w->Meaning());
        }
    }
    return t;
}
