#pragma once
// The rules a pair of team strings (board, bench) received from another client must meet before a
// seat is rebuilt from it, and the comparison the master makes against its own copy of the seat.
//
// A pair passes when, read for `seat`:
//   - each string passes PlayerInfo::TryParseTeamString (format, star 1..5, price, slots of its
//     row, a kanji once per row, a kanji of the match pool made by the seat's shop);
//   - no kanji stands in both rows;
//   - the board holds at most the seat's Level cards, the bench at most MAX_CARD_ON_WAIT.
// Checking makes cards without screen objects and keeps none of them.

#include <optional>
#include <string>
#include <string_view>

class PlayerInfo;

namespace team_rules {

// Why the pair is refused, or nothing when it passes. `level`: the board limit when it comes with
// the strings (a stats record of the same message); the seat's Level otherwise.
std::optional<std::string> CheckTeamStrings(const PlayerInfo& seat, std::string_view board,
                                            std::string_view bench, std::optional<int> level = {});

// Whether the pair names exactly the cards the seat holds (kanji, stars, price and both bonus
// flags, in either row, any slot): an owner may arrange its cards, never make or change one.
// False for a pair that does not parse.
bool SameCards(const PlayerInfo& seat, std::string_view board, std::string_view bench);

}  // namespace team_rules
