#pragma once
// The recorded sound parts of spoken Japanese: the hiragana strings that ship as clips
// "SoundPart/<part>" and that WordSpeaker cuts words into. The asset tool records a clip for every
// entry, so the list and the clips always agree.
//
// Order: the 71 single syllables, each followed by its long form where it has one (18 of them);
// the 50 contracted syllables (ゃ, ゅ, ゅう, ょ, ょう after き し ち に み り ぎ じ び ぴ); the 101
// forms ending in a small っ (the single syllables, then the short contracted ones): 240 entries.
// Word fragments follow. Every fragment's shorter prefixes are listed too, since the cut grows a
// part one character at a time and stops at the first prefix that is not listed.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Every part in the order above; no entry is listed twice.
const std::vector<std::string>& SoundParts();
// The number of syllable entries at the head of SoundParts().
inline constexpr std::size_t SOUND_SYLLABLE_ENTRIES = 240;
// A word's next part starts this long before the end of the previous part's clip; the part clips
// are recorded with as much silence after the voice, so joined parts follow each other without a
// gap and without speaking over each other.
inline constexpr double SOUND_PART_OVERLAP_SECONDS = 0.5;

// The characters of a UTF-8 text, one code point each (a malformed byte stands alone).
std::vector<std::string> SplitCharacters(std::string_view text);

// Cuts a word into parts, greedy from the left: a part grows one character at a time while the
// longer prefix is still listed. A leading character that is no part (katakana, punctuation, the
// long-vowel mark) is skipped.
std::vector<std::string> CutIntoParts(std::string_view word, const std::unordered_set<std::string>& parts);
