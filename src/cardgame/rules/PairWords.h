#pragma once
// The words a by-kanji map lists under every character of a text — DataBaseManager::GetPairWords
// for the match's maps, without its copies and quadratic filter, which a full seat's evaluation on
// the all-kanji pool could not afford.
//
// It walks the shortest of the lists and keeps the words whose kanji text holds every other
// character. That equals GetPairWords on every map whose lists are in vocabulary order and list a
// word under exactly the map's kanji found in its kanji text: the content indexes, and the maps
// both pool builders make (the tests compare the two on the fixture and the shipped tables).
// Empty as soon as one character has no list or an empty one; a repeated character counts once.

#include <string_view>
#include <vector>

#include "content/DataBaseManager.h"

std::vector<WordRef> PairWords(const WordsByKanji& source, std::string_view kanjiText);
