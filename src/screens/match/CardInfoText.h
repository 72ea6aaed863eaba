#pragma once
// The texts of a seat's card info panel for one card, as pure data: the kanji and its radical,
// components, readings and meaning; the stats with their bonus counts; which cards give each bonus
// and which partner kanji of each rarity would; the tango words and idioms it forms or could form,
// with reading and meaning; the suggested words; the sliding words. Words are shown as highlighted
// copies made here: no word record of the vocabulary is changed.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class KanjiCard;

struct CardInfoText {
    std::string kanji, info, hp, atk, arm, tango, jukugo, suggest;
    std::string upgradeExtra, hpExtra, atkExtra, armExtra, tangoExtra, jukugoExtra;
    // Icons in the primary colour when the card has that bonus, else in the card icon colour.
    bool hpBonus = false, atkBonus = false, armBonus = false, starBonus = false;
    std::vector<std::string> slidingWords;  // the kanji's tango words, in random order

    // The panel of no card: only the hint to select one.
    static CardInfoText Empty();
    // `pick(n)`: a uniform index below n (the sliding words' order).
    static CardInfoText Of(const KanjiCard& card, int seat, const std::function<int(int)>& pick);
    // One part of a partner text: its five '#'-separated groups (rarity 1 to 5) written rarest first,
    // each in its rarity colour; empty when the part has not exactly five groups.
    static std::string PartnerGroups(std::string_view part);
};
