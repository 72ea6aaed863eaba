/*
 * Sends integer rule draws through one function so that tests can replace or record them, while
 * other draws go straight to a generator. Range tries the script function first, then the scripted
 * list, then the generator, and logs whichever answered. The scripts and the log are process-wide
 * state that lasts until it is changed or stopped.
 */
#include "cardgame/rules/RuleRandom.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace {

bool logging = false;
std::vector<int>& Scripted() {
    static std::vector<int> values;  // in reverse: the next value is at the back
    return values;
}
std::vector<RuleRandom::Draw>& DrawLog() {
    static std::vector<RuleRandom::Draw> log;
    return log;
}

std::function<int(int, int)>& ScriptFunction() {
    static std::function<int(int, int)> script;
    return script;
}

}  // namespace

engine::Random& RuleRandom::Stream(RandomStream stream) {
    const std::string_view name = stream == RandomStream::Rules ? RULES_STREAM : COSMETIC_STREAM;
    if (engine::Engine* e = engine::Engine::Current())
        return e->GetRandom(name);
    // These generators are static, so their sequences continue from call to call instead of
    // restarting at the seed.
    static engine::Random rules(0x52554c45u);
    static engine::Random cosmetic(0x434f534du);
    return stream == RandomStream::Rules ? rules : cosmetic;
}

int RuleRandom::Range(int min, int max, RandomStream stream) {
    // Two test hooks: a function that answers every draw, or a list of values taken in order.
    int result;
    if (stream == RandomStream::Rules && ScriptFunction()) {
        result = ScriptFunction()(min, max);
    } else if (stream == RandomStream::Rules && !Scripted().empty()) {
        // A scripted 9 for Range(0, 5) becomes 4, since max is exclusive. An empty range returns
        // min but still uses up one scripted value.
        result = max > min ? std::clamp(Scripted().back(), min, max - 1) : min;
        Scripted().pop_back();
    } else {
        result = Stream(stream).Range(min, max);
    }
    if (logging)
        DrawLog().push_back({stream, min, max, result});
    return result;
}

float RuleRandom::Value(RandomStream stream) {
    return Stream(stream).Value();
}

void RuleRandom::Script(std::vector<int> values) {
    Scripted().assign(values.rbegin(), values.rend());
}

void RuleRandom::StartLog() {
    DrawLog().clear();
    logging = true;
}

void RuleRandom::StopLog() {
    logging = false;
}

const std::vector<RuleRandom::Draw>& RuleRandom::Log() {
    return DrawLog();
}

bool RuleRandom::Hooked() {
    return logging || ScriptFunction() || !Scripted().empty();
}

void RuleRandom::SetScript(std::function<int(int min, int max)> script) {
    ScriptFunction() = std::move(script);
}
