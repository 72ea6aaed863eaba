#pragma once
// Makes the card of a kanji named in a team string: the seat's shop implements it (pool rarity,
// price equal to the rarity, a card object when asked). Returns null for a kanji it cannot make a
// card of (one outside the match's pool), which makes the whole team string fail.

#include <memory>
#include <string_view>

class KanjiCard;

class TeamCardFactory {
public:
    virtual ~TeamCardFactory() = default;
    virtual std::shared_ptr<KanjiCard> NWGenerateACardFromString(std::string_view kanji, bool needObject) = 0;
};
