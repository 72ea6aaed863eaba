// match_runner: plays one whole offline match headless and writes its transcript.
//
// Usage: match_runner --seed S --script F [--out T] [--share DIR] [--fixture]
//   --seed S     decimal 0..4294967295: the engine's seed (every rule and cosmetic stream)
//   --script F   the local player's actions (format in src/cardgame/match/MatchScript.h); at most
//                MatchScript::MAX_BYTES bytes
//   --out T      the transcript file (format in MatchRunner.h), written whole under a temporary
//                name and renamed; without it the transcript goes to standard output
//   --share DIR  the shipped files (the content); default the build's share folder
//   --fixture    the small hand-written content of the tests (RunnerFixture.h) and all of its
//                kanji as the pool, in place of the shipped content
// The content is loaded into a fresh temporary data folder that is removed afterwards, so the
// user is new: no kanji unlocked (the pool falls back to N5), the tutorial flags off unless the
// script sets them.
// Exit status: 0 the match ended, 1 bad arguments, script or content, 2 the match did not end.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "MatchRunner.h"
#include "RunnerFixture.h"
#include "cardgame/match/MatchScript.h"
#include "content/DataBaseManager.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

int Usage(const std::string& why) {
    std::cerr << "match_runner: " << why << "\n"
              << "usage: match_runner --seed S --script F [--out T] [--share DIR] [--fixture]\n";
    return 1;
}

bool ReadFile(const fs::path& path, std::size_t limit, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

bool WriteAtomically(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec)
        fs::remove(temp, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::uint32_t> seed;
    std::string script, out;
    fs::path share = MIRELO_SHARE_DIR;
    bool fixture = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--fixture") {
            fixture = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage("missing value after " + std::string(arg));
        const std::string_view value = argv[++i];
        if (arg == "--seed") {
            std::uint32_t v = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (ec != std::errc() || end != value.data() + value.size() || value.empty())
                return Usage("a seed is a decimal number 0..4294967295");
            seed = v;
        } else if (arg == "--script") {
            script = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--share") {
            share = std::string(value);
        } else {
            return Usage("unknown option " + std::string(arg));
        }
    }
    if (!seed || script.empty())
        return Usage("--seed and --script are needed");

    std::string text;
    if (!ReadFile(script, MatchScript::MAX_BYTES, text))
        return Usage("cannot read the script " + script);
    const ScriptParse parsed = MatchScript::Parse(text);
    if (!parsed.ok()) {
        std::cerr << "match_runner: " << script << ": " << parsed.error << "\n";
        return 1;
    }

    const fs::path data = fs::temp_directory_path() / ("mirelo-match-runner-" + std::to_string(::getpid()));
    std::error_code ec;
    RunnerSettings settings;
    if (fixture) {
        RunnerFixture::Load();
        settings.buildPool = [] { RunnerFixture::BuildPool(); };
    } else {
        fs::remove_all(data, ec);
        const LoadDataBaseResult loaded = DataBaseManager::LoadDataBase({{"en", "0", "0"}, data, share});
        if (!loaded.ok) {
            fs::remove_all(data, ec);
            std::cerr << "match_runner: the content did not load: " << DataBaseManager::LoadError << "\n";
            return 1;
        }
    }

    settings.seed = *seed;
    settings.script = parsed.lines;
    settings.tutorialStage = parsed.tutorialStage;
    const RunnerResult result = MatchRunner::Run(settings);
    fs::remove_all(data, ec);

    if (out.empty()) {
        std::cout << result.transcript;
    } else if (!WriteAtomically(out, result.transcript)) {
        std::cerr << "match_runner: cannot write " << out << "\n";
        return 1;
    }
    return result.finished ? 0 : 2;
}
