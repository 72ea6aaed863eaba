#pragma once
// Every random draw of the card game's rules goes through here, on one of two named streams of
// the engine, so that a seed replays a match and cosmetic draws never shift the rule draws:
//   "cardgame.rules"    shops, questions, pairing, fights, the boost set, buffers
//   "cardgame.cosmetic" avatars, hints, the floating reading, sliding words
// Without an engine (tools, plain unit tests) each stream falls back to a private generator with a
// fixed seed. Integer draws are uniform in the half-open range [min, max).
//
// The draw log records each integer draw while it is on; tests read it to check how a rule draws.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Random.h"

enum class RandomStream { Rules, Cosmetic };

class RuleRandom {
public:
    RuleRandom() = delete;

    static constexpr std::string_view RULES_STREAM = "cardgame.rules";
    static constexpr std::string_view COSMETIC_STREAM = "cardgame.cosmetic";

    // min <= r < max; min when the range is empty.
    static int Range(int min, int max, RandomStream stream = RandomStream::Rules);
    // 0 <= r <= 1.
    static float Value(RandomStream stream = RandomStream::Rules);
    static engine::Random& Stream(RandomStream stream);

    struct Draw {
        RandomStream stream;
        int min;
        int max;
        int result;
        bool operator==(const Draw&) const = default;
    };
    // Starts a new, empty log; StopLog ends recording and keeps what was recorded.
    static void StartLog();
    static void StopLog();
    static const std::vector<Draw>& Log();

    // Test hook: the next integer draws of the rule stream return these values in order instead
    // of drawing (a value outside its draw's range is clamped into it); Script({}) ends it.
    static void Script(std::vector<int> values);
    // Tests that must walk every outcome of a rule: while a script is set, each integer draw of the
    // rules stream returns script(min, max) (the caller keeps it in [min, max)) instead of drawing;
    // the draw is logged as usual. An empty function ends the script.
    static void SetScript(std::function<int(int min, int max)> script);
    // Whether a draw log or a script is on: then every draw must go through Range. Rules that draw
    // in bulk (a fight's critical hits) take the generator of Stream(Rules) directly only when not.
    static bool Hooked();
};
