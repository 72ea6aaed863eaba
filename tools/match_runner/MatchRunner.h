#pragma once
// One whole offline match on the engine's headless loop, played by a script for the local seat
// and by the computer players for the others, written down as a transcript.
//
// Transcript — text, one fact a line, "\n" line ends:
//   match seed <S> pool <n kanji> [fallback]
//   round <R> boost|normal
//     action <script line> -> ok|refused|not run: <why>   (in the order run)
//     seat <i> hp <HP> gold <G> level <L> exp <E> win <W> lose <L> boost <B> buffers <a,b,c>
//          words <boosted word ids joined by ",", "-" none>          (one line per seat)
//       shop <shop-list string of the seat's last offer, "-" none>
//       board <team string> / bench <team string>                     (the seat's two rows)
//       opponent <seat or -1>
//       fight <replay command lines joined by " | ">                  (normal rounds, when fought)
//     out <seat> <name>                                              (seats knocked out this round)
//   end round <R>
//   learnt <kanji>: <word ids joined by ",">                           (LearntKanjiList, map order;
//                                                                       "learnt -" when empty)
//   rank <place> seat <i> <name> hp <HP> level <L> gold <G>           (winner first)
//   write <recorded user-data write>                                   (in call order)
// A round's block is written when the next round starts or the match ends, so it shows the round
// as it was left.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cardgame/match/MatchScript.h"

struct RunnerSettings {
    std::uint32_t seed = 1;
    std::vector<ScriptLine> script;
    int tutorialStage = 0;
    // Builds the offline pool in place of the user's own kanji (the fixture's); none: the user's.
    std::function<void()> buildPool;
    long maxFrames = 30L * 60 * 60 * 3;  // three hours of match time: a stuck match ends the run
};

struct RunnerResult {
    bool finished = false;  // the match ended (not the frame limit)
    long frames = 0;
    std::string transcript;
};

class MatchRunner {
public:
    static constexpr float FRAME = 1.0f / 30.0f;
    // Plays the match on the content already loaded into DataBaseManager.
    static RunnerResult Run(const RunnerSettings& settings);
};
