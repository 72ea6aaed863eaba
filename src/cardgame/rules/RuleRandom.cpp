#include "cardgame/rules/RuleRandom.h"

#include <utility>

#include "engine/Engine.h"

namespace {

bool logging = false;
std::vector<RuleRandom::Draw>& DrawLog() {
    static std::vector<RuleRandom::Draw> log;
    return log;
}

std::function<int(int, int)>& Script() {
    static std::function<int(int, int)> script;
    return script;
}

}  // namespace

engine::Random& RuleRandom::Stream(RandomStream stream) {
    const std::string_view name = stream == RandomStream::Rules ? RULES_STREAM : COSMETIC_STREAM;
    if (engine::Engine* e = engine::Engine::Current())
        return e->GetRandom(name);
    static engine::Random rules(0x52554c45u);
    static engine::Random cosmetic(0x434f534du);
    return stream == RandomStream::Rules ? rules : cosmetic;
}

int RuleRandom::Range(int min, int max, RandomStream stream) {
    const int result =
        stream == RandomStream::Rules && Script() ? Script()(min, max) : Stream(stream).Range(min, max);
    if (logging)
        DrawLog().push_back({stream, min, max, result});
    return result;
}

float RuleRandom::Value(RandomStream stream) {
    return Stream(stream).Value();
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

void RuleRandom::SetScript(std::function<int(int min, int max)> script) {
    Script() = std::move(script);
}
