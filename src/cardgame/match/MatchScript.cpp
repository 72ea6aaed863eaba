/*
 * Turns the text of a match script into checked ScriptLine records in one pass, or into a single
 * error. Parse cuts the text into lines and each line into fields, looks the action up in a fixed
 * table, and has the helpers check time, argument count and argument values. The first bad line
 * ends the parse and drops what was read before it. The result owns its strings, so the text may
 * go away afterwards.
 */
#include "cardgame/match/MatchScript.h"

#include <array>
#include <charconv>
#include <utility>

#include "cardgame/rules/KanjiBoardGameManager.h"

namespace {

// One row of the action table: the word in the script, the action it stands for and the inclusive
// range of its argument count.
struct ActionSpec {
    std::string_view name;
    ScriptAction action;
    int minArgs;
    int maxArgs;
};

// Parse finds actions by name here and ActionName goes the other way, so names and actions must
// both stay unique. The size is written out: a row added without raising it does not compile, and
// a size too large leaves a row with an empty name. CheckArgs indexes its arguments on the
// strength of these minimums.
constexpr std::array<ActionSpec, 15> ACTIONS{{
    {"buy", ScriptAction::Buy, 1, 1},
    {"answer", ScriptAction::Answer, 1, 1},
    {"sell", ScriptAction::Sell, 1, 1},
    {"board", ScriptAction::Board, 1, 2},
    {"bench", ScriptAction::Bench, 1, 2},
    {"swap", ScriptAction::Swap, 2, 2},
    {"tap", ScriptAction::Tap, 1, 1},
    {"merge", ScriptAction::Merge, 2, 2},
    {"auto", ScriptAction::Auto, 0, 0},
    {"lock", ScriptAction::Lock, 0, 0},
    {"refresh", ScriptAction::Refresh, 0, 0},
    {"exp", ScriptAction::Exp, 0, 0},
    {"buffer", ScriptAction::Buffer, 0, 0},
    {"select", ScriptAction::Select, 1, 1},
    {"skip", ScriptAction::Skip, 0, 0},
}};

// The returned views point into the caller's text and must not outlive it. Runs of blanks count as
// one separator, so no field is empty; a blank line gives an empty list.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<int> Decimal(std::string_view s, int min, int max) {
    // Nine characters at most keep the value within a 32-bit int, 999999999 being the largest.
    // Leading zeros count towards the nine.
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x.
    if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max)
        return std::nullopt;
    return v;
}

// "+12", "+2.5", "+0.125" in milliseconds.
std::optional<int> Millis(std::string_view s) {
    if (s.size() < 2 || s[0] != '+')
        return std::nullopt;
    s.remove_prefix(1);
    const std::size_t dot = s.find('.');
    // Without a dot, find gives npos and substr takes the whole rest. Digits are needed on both
    // sides of a dot, so "+.5" and "+5." are refused.
    const std::optional<int> whole = Decimal(s.substr(0, dot), 0, MatchScript::MAX_SECONDS);
    if (!whole)
        return std::nullopt;
    int frac = 0;
    if (dot != std::string_view::npos) {
        const std::string_view digits = s.substr(dot + 1);
        if (digits.empty() || digits.size() > 3)
            return std::nullopt;
        // With digits alone, at most three of them, the Decimal call below cannot fail and is
        // dereferenced unchecked.
        for (char c : digits)
            if (c < '0' || c > '9')
                return std::nullopt;
        frac = *Decimal(digits, 0, 999);
        // Scales the fraction to thousandths by its written length: "5" becomes 500, "05" becomes
        // 50 and "125" stays.
        for (std::size_t n = digits.size(); n < 3; ++n)
            frac *= 10;
    }
    const int ms = *whole * 1000 + frac;
    // The whole part alone may equal the limit, so the sum is checked again: "+600" passes,
    // "+600.001" does not.
    if (ms > MatchScript::MAX_SECONDS * 1000)
        return std::nullopt;
    return ms;
}

// One code point of the basic multilingual plane outside ASCII, as a kanji argument is.
bool OneKanji(std::string_view s) {
    if (s.size() != 3)
        return false;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    return (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80;
}

// Returns the reason for a refusal, or "" when the values fit. The argument count must have been
// checked before, as args[0] is read without a test.
std::string CheckArgs(ScriptAction action, const std::vector<std::string>& args) {
    switch (action) {
        case ScriptAction::Buy:
            return Decimal(args[0], 0, MatchScript::MAX_OFFER)
                       ? ""
                       : "an offer position is 0.." + std::to_string(MatchScript::MAX_OFFER);
        case ScriptAction::Answer:
            return args[0] == "right" || args[0] == "wrong" ? "" : "answer takes right or wrong";
        case ScriptAction::Select:
            return Decimal(args[0], 0, KanjiBoardGameManager::MAX_PLAYER - 1) ? "" : "a seat is 0..4";
        case ScriptAction::Board:
        case ScriptAction::Bench:
            if (!OneKanji(args[0]))
                return "a kanji argument is one character";
            if (args.size() > 1 && !Decimal(args[1], 0, MatchScript::MAX_SLOT))
                return "a slot is 0.." + std::to_string(MatchScript::MAX_SLOT);
            return "";
        // Covers the actions taking only kanji and those without arguments, for which the loop
        // does nothing.
        default:
            for (const std::string& a : args)
                if (!OneKanji(a))
                    return "a kanji argument is one character";
            return "";
    }
}

}  // namespace

std::string_view MatchScript::ActionName(ScriptAction action) {
    for (const ActionSpec& spec : ACTIONS)
        if (spec.action == action)
            return spec.name;
    return "?";
}

ScriptParse MatchScript::Parse(std::string_view text) {
    ScriptParse out;
    if (text.size() > MAX_BYTES) {
        out.error = "line 0: the script is longer than " + std::to_string(MAX_BYTES) + " bytes";
        return out;
    }
    std::size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Past the end after the last line, which ends the loop; a final newline therefore adds no
        // extra line.
        pos = end + 1;
        ++number;
        // Clears lines and stage, so a refused script never hands over a partly read result.
        const auto fail = [&](const std::string& why) {
            out.lines.clear();
            out.tutorialStage = 0;
            out.error = "line " + std::to_string(number) + ": " + why;
            return out;
        };
        // Blank and comment lines count towards this limit too.
        if (static_cast<std::size_t>(number) > MAX_LINES)
            return fail("more than " + std::to_string(MAX_LINES) + " lines");
        // Fields does not treat a carriage return as a blank, so it would stick to the last field
        // of a line with Windows endings.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > MAX_LINE_BYTES)
            return fail("longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
        const std::vector<std::string_view> f = Fields(line);
        if (f.empty() || f[0][0] == '#')
            continue;
        if (f[0] == "tutorial") {
            if (f.size() != 2 || !Decimal(f[1], 1, 3))
                return fail("tutorial takes a stage 1..3");
            // Stage 0 means none set yet, which is how a second tutorial line is noticed.
            if (out.tutorialStage != 0 || !out.lines.empty())
                return fail("tutorial comes once, before the actions");
            out.tutorialStage = *Decimal(f[1], 1, 3);
            continue;
        }
        if (f.size() < 3)
            return fail("expected R<round> +<seconds> <action>");
        ScriptLine s;
        s.line = number;
        s.text = std::string(line);
        if (f[0].size() < 2 || f[0][0] != 'R')
            return fail("expected R<round>");
        const std::optional<int> round = Decimal(f[0].substr(1), 1, KanjiBoardGameManager::MAX_ROUND);
        if (!round)
            return fail("a round is 1.." + std::to_string(KanjiBoardGameManager::MAX_ROUND));
        const std::optional<int> ms = Millis(f[1]);
        if (!ms)
            return fail("a time is +<seconds> with up to three decimals, at most " +
                        std::to_string(MAX_SECONDS));
        s.round = *round;
        s.millis = *ms;
        const ActionSpec* spec = nullptr;
        for (const ActionSpec& a : ACTIONS)
            if (a.name == f[2])
                spec = &a;
        if (!spec)
            return fail("unknown action \"" + std::string(f[2].substr(0, 32)) + "\"");
        // Round, time and action are the first three fields: "R2 +1.5 swap" with two kanji has
        // five, leaving two arguments.
        const int args = static_cast<int>(f.size()) - 3;
        if (args < spec->minArgs || args > spec->maxArgs)
            return fail(std::string(spec->name) + " takes " + std::to_string(spec->minArgs) +
                        (spec->maxArgs != spec->minArgs ? " to " + std::to_string(spec->maxArgs) : "") +
                        " arguments");
        s.action = spec->action;
        for (std::size_t i = 3; i < f.size(); ++i)
            s.args.emplace_back(f[i]);
        if (const std::string why = CheckArgs(s.action, s.args); !why.empty())
            return fail(why);
        out.lines.push_back(std::move(s));
    }
    return out;
}
