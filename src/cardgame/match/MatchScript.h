#pragma once
// The script of a headless match: what the local player does, and when. A text file, one action a
// line:
//   R<round> +<seconds> <action> [<argument> ...]
//     round     decimal 1..MAX_ROUND: the round the action belongs to
//     seconds   decimal with up to three decimals, 0..MAX_SECONDS: time after the round started
//     action    buy <offer position 0..15> · answer right|wrong · sell <kanji> ·
//               board <kanji> [<slot>] · bench <kanji> [<slot>] · swap <kanji> <kanji> ·
//               tap <kanji> · merge <keeper kanji> <absorbed kanji> · auto · lock · refresh ·
//               exp · buffer · select <seat 0..4> · skip
//   tutorial 1|2|3   (once, before any action) the match opens in that tutorial stage; without
//                    it every tutorial flag is off. In the tutorial "answer right" taps the
//                    overlay's copy of the right answer and "skip" its finish button when shown.
//   Blank lines and lines starting with "#" are skipped; fields are separated by blanks.
//   A kanji argument is one code point; a slot is decimal 0..MAX_SLOT.
// Actions of one round run in file order once their time has come; an action whose round has
// passed is not run. Limits: MAX_BYTES of text, MAX_LINES lines, MAX_LINE_BYTES a line. Anything
// else refuses the whole script with the line number and the reason.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptAction {
    Buy,
    Answer,
    Sell,
    Board,
    Bench,
    Swap,
    Tap,
    Merge,
    Auto,
    Lock,
    Refresh,
    Exp,
    Buffer,
    Select,
    Skip
};

struct ScriptLine {
    int line = 0;  // 1-based line of the file
    int round = 0;
    int millis = 0;  // time after the round started, in milliseconds
    ScriptAction action = ScriptAction::Skip;
    std::vector<std::string> args;
    std::string text;  // the line as written, for the transcript
};

struct ScriptParse {
    std::vector<ScriptLine> lines;
    std::string error;      // "" when the script was read; else "line N: reason"
    int tutorialStage = 0;  // 0 none, 1..3
    bool ok() const { return error.empty(); }
};

class MatchScript {
public:
    static constexpr std::size_t MAX_BYTES = 1 << 20;
    static constexpr std::size_t MAX_LINES = 20000;
    static constexpr std::size_t MAX_LINE_BYTES = 256;
    static constexpr int MAX_SECONDS = 600;
    static constexpr int MAX_SLOT = 11;
    static constexpr int MAX_OFFER = 15;

    static ScriptParse Parse(std::string_view text);
    static std::string_view ActionName(ScriptAction action);
};
