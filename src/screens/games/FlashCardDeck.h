#pragma once
// The flash cards' deck rules, apart from the screen: which kanji a level deals, the shuffle, and
// the postponing of a card.
#include <memory>
#include <string>
#include <vector>

#include "content/KanjiInstant.h"

namespace engine {
class Random;
}

namespace flashcard {

using Deck = std::vector<std::shared_ptr<KanjiInstant>>;

// Level 0: every kanji of the table; -1: `refer`; 1..5: the table's kanji of that grade (5 = N5).
// With `hideLearnt` the kanji of `learnt` are left out. Source order.
Deck DealLevel(int level, const Deck& refer, bool hideLearnt, const std::vector<std::string>& learnt);
// Forward Fisher-Yates: for i in 0..n-2 a j drawn from i..n-1.
void Shuffle(Deck& deck, engine::Random& random);
// Moves the card at `current` to just before min(current + 5, n - 1); the deck keeps its size.
void Postpone(Deck& deck, int current);
// " - N3" for levels 1..5, empty otherwise.
std::string TitleSuffix(int level);

}  // namespace flashcard
