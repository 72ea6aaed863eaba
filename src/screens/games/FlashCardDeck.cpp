#include "screens/games/FlashCardDeck.h"

#include <algorithm>

#include "content/DataBaseManager.h"
#include "engine/Random.h"

namespace flashcard {

Deck DealLevel(int level, const Deck& refer, bool hideLearnt, const std::vector<std::string>& learnt) {
    const Deck& source = level == -1 ? refer : DataBaseManager::KanjiList;
    Deck deck;
    for (const auto& kanji : source) {
        if (!kanji)
            continue;
        if (level >= 1 && kanji->SValues().Grade != level)
            continue;
        if (hideLearnt && std::find(learnt.begin(), learnt.end(), kanji->Kanji()) != learnt.end())
            continue;
        deck.push_back(kanji);
    }
    return deck;
}

void Shuffle(Deck& deck, engine::Random& random) {
    const int n = static_cast<int>(deck.size());
    for (int i = 0; i + 1 < n; ++i) {
        const int j = random.Range(i, n);
        std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(j)]);
    }
}

void Postpone(Deck& deck, int current) {
    const int n = static_cast<int>(deck.size());
    if (current < 0 || current >= n)
        return;
    const int p = std::min(current + 5, n - 1);
    auto card = deck[static_cast<std::size_t>(current)];
    deck.insert(deck.begin() + p, card);
    deck.erase(deck.begin() + current);
}

std::string TitleSuffix(int level) {
    return level >= 1 ? " - N" + std::to_string(level) : std::string();
}

}  // namespace flashcard
