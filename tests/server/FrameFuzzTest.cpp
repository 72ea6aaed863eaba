// A seeded mutational loop over the frame and request parsers (the same input function as the libFuzzer
// program of tools/fuzz): a few seconds within the test run, longer with MIRELO_FUZZ_ITERATIONS set
// (`make fuzz` where clang is missing). The sanitizers of the test build report what a mutation breaks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fuzz/FrameFuzzTarget.h"

namespace mirelo::test {
namespace {

std::vector<std::string> Corpus() {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(MIRELO_SOURCE_DIR "/tests/server/corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        seeds.push_back(ss.str());
    }
    return seeds;
}

// One mutation of the kinds that find parser faults: bytes flipped, inserted or cut, a run of structure
// characters, a piece of another seed spliced in, a part repeated.
std::string Mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937_64& rng) {
    static const char kStructure[] = "{}[]\",:\\/.$#0123456789-eE truefalsnul";
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t(0) : std::size_t(rng() % n); };
    int rounds = 1 + static_cast<int>(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        switch (rng() % 7) {
            case 0:
                if (!s.empty())
                    s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:
                s.insert(pick(s.size() + 1), 1, kStructure[pick(sizeof kStructure - 1)]);
                break;
            case 2:
                if (!s.empty()) {
                    std::size_t at = pick(s.size());
                    s.erase(at, 1 + pick(std::min<std::size_t>(16, s.size() - at)));
                }
                break;
            case 3:
                s.insert(pick(s.size() + 1), 1 + pick(200), "[{"[rng() % 2]);
                break;
            case 4: {
                const std::string& other = seeds[pick(seeds.size())];
                if (!other.empty()) {
                    std::size_t from = pick(other.size());
                    s.insert(pick(s.size() + 1), other.substr(from, 1 + pick(other.size() - from)));
                }
                break;
            }
            case 5:
                if (!s.empty()) {
                    std::size_t at = pick(s.size());
                    std::string part = s.substr(at, 1 + pick(std::min<std::size_t>(64, s.size() - at)));
                    for (int i = 0, n = 1 + static_cast<int>(pick(8)); i < n; ++i)
                        s.insert(at, part);
                }
                break;
            default:
                s.resize(pick(s.size() + 1));
                break;
        }
    }
    if (s.size() > 64 * 1024)
        s.resize(64 * 1024);
    return s;
}

TEST(FrameFuzz, MutatedFramesAndBodiesNeverBreakTheParsers) {
    std::vector<std::string> seeds = Corpus();
    ASSERT_FALSE(seeds.empty());
    long iterations = 20000;
    if (const char* env = std::getenv("MIRELO_FUZZ_ITERATIONS"))
        iterations = std::atol(env);
    std::mt19937_64 rng(20261229);
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < iterations; ++i) {
        std::string input = Mutate(seeds[static_cast<std::size_t>(rng() % seeds.size())], seeds, rng);
        EXPECT_NO_THROW(FuzzFrameInput(input)) << "input " << i;
        // Good mutations become seeds for later ones, as a coverage-less fuzzer would keep them.
        if (i % 97 == 0 && seeds.size() < 512)
            seeds.push_back(std::move(input));
    }
    std::cout << iterations << " inputs in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s"
              << std::endl;
}

}  // namespace
}  // namespace mirelo::test
