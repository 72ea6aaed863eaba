#pragma once
// The end of a match as data: the final ranking, the result rows, the rank points of the local
// user in an online match, and the words learnt in the match. The screen fills its panels from
// the returned MatchResult; what touches the user's record goes through KanjiBoardGameFight's
// MatchUserRecord (UpdatePoint, UpdateDailyStep), which a higher layer installs.
//
// RankTable: position 0 is last place, the last position the winner; place = 4 - position.
// Main thread only.

#include <string>
#include <vector>

#include "content/DataBaseManager.h"

class PlayerInfo;

struct ResultRow {
    std::string name;  // "???" for a row of a match left early
    std::string team;  // the board's kanji, each in its rarity colour
    std::string bench;
};

struct LearntWordSegment {
    std::string kanji;
    std::vector<std::string> words;  // idiom and tango texts without markup, in list order
};

struct MatchResult {
    std::vector<int> rankSeats;   // seat index per RankTable position
    std::vector<ResultRow> rows;  // one per row, MAX_PLAYER rows
    bool showPoints = false;      // the point labels: online only
    bool learntEmpty = true;      // show "kanjilist.detail.empty"
    std::vector<LearntWordSegment> learntSegments;
    std::vector<WordRef> learntWords;  // the detail rows: each word once, idioms first
};

class MatchSettlement {
public:
    // Rank points are sent at most once per match.
    bool handledUpdateRankPoint = false;

    // Final ranking: the survivors appended by HP, Level, Gold (ties by ID, then seat index, the
    // same on every client); then points, learnt words and the daily task.
    MatchResult EndAllGame();
    // The ranking so far (knocked-out seats only), further rows "???"; then as EndAllGame.
    MatchResult EndHalfGame();
    // The seats not in RankTable, sorted, appended to it.
    static void AppendSurvivors();
    // Online only, once: credits the local seat's place when it is 0..2.
    void UpdateRankPoint();
    // The learnt words of LearntKanjiList as segments and detail words.
    static void ShowLearntWords(MatchResult& result);

private:
    MatchResult Finish(std::vector<ResultRow> rows);
};
