#pragma once
// What a match writes into the user's own record. The record lives above the rules, so the layer
// that owns it installs an implementation in KanjiBoardGameFight::UserRecord for the match; with
// none installed nothing is written (tools, computer-only runs).
//
//   UpdatePairLevel(kanji, wordID)  raises the user's pairing of a kanji with a word; returns the
//                                   new level, or -1 when the pairing was not recorded
//   UpdatePoint(place)              credits the rank points of a place (0 winner .. 2) of an
//                                   online match and records the win for the mode's level
//   UpdateDailyStep(step, key)      marks a daily task done (the card game is step 2, "playkbg")

#include <string>
#include <string_view>

class MatchUserRecord {
public:
    virtual ~MatchUserRecord() = default;
    virtual int UpdatePairLevel(std::string_view kanji, std::string_view wordID) = 0;
    virtual void UpdatePoint(int place) = 0;
    virtual void UpdateDailyStep(int step, const std::string& key) = 0;
};
