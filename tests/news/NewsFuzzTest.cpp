// A seeded mutational loop over the news screen's readers and the clip decoder (the same input function
// as the libFuzzer program of tools/fuzz): seeds from tests/news/corpus plus a test clip made at test
// time; longer with MIRELO_FUZZ_ITERATIONS set (`make fuzz` where clang is missing). The sanitizers of
// the test build report what a mutation breaks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "content/VideoData.h"
#include "tests/support/TestClip.h"
#include "tools/fuzz/NewsFuzzTarget.h"

namespace {

// Files are read as raw bytes, since a seed need not be text. The order of a directory listing is
// not fixed, so the same random numbers can pick other seeds on another system.
std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(MIRELO_SOURCE_DIR "/tests/news/corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        seeds.push_back(ss.str());
    }
    seeds.push_back(testsupport::TestClipBytes({.seconds = 2, .fps = 5, .width = 32, .height = 24}));
    return seeds;
}

// Applies one to four edits: flip a bit, insert a byte, erase a piece, splice in part of another
// seed, overwrite bytes or cut the end. An empty string can still grow through an insertion or a
// splice.
std::string Mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937_64& rng) {
    // Bytes are drawn singly from this list, so its multi-byte characters arrive in pieces and
    // make broken UTF-8. The closing zero byte is left out by `sizeof - 1`.
    static const char kStructure[] = "<>/&;:![]CDATA=\"' \n\xEF\xBC\x9C\xEF\xBC\x90";
    // Gives an index from 0 to `n - 1`, and 0 for an empty range, where the modulo would divide by
    // zero.
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t(0) : std::size_t(rng() % n); };
    for (int r = 0, rounds = 1 + static_cast<int>(rng() % 4); r < rounds; ++r) {
        switch (rng() % 6) {
            case 0:
                if (!s.empty())
                    s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:
                s.insert(pick(s.size() + 1), 1, kStructure[pick(sizeof kStructure - 1)]);
                break;
            case 2:
                if (!s.empty()) {
                    const std::size_t at = pick(s.size());
                    // At the last byte the limit is 1, so `pick` gives 0 and exactly one byte
                    // goes; the erased piece does not run past the end.
                    s.erase(at, 1 + pick(std::min<std::size_t>(64, s.size() - at)));
                }
                break;
            case 3: {
                const std::string& other = seeds[pick(seeds.size())];
                if (!other.empty()) {
                    const std::size_t from = pick(other.size());
                    s.insert(pick(s.size() + 1),
                             other.substr(from, 1 + pick(std::min<std::size_t>(256, other.size() - from))));
                }
                break;
            }
            case 4:
                if (!s.empty())
                    for (int i = 0; i < 8; ++i)
                        s[pick(s.size())] = static_cast<char>(rng());
                break;
            default:
                s.resize(pick(s.size() + 1));
                break;
        }
    }
    return s;
}

TEST(NewsFuzz, MutatedFeedsTitlesClipListsAndClipFilesNeverBreakTheReaders) {
    VideoData::GetVideoData("7\tAAAAAAAAAA7\n12\tBBBBBBBBB12\n40\tCCCCCCCCC40\n41\tnot an id\n");
    std::vector<std::string> seeds = Seeds();
    ASSERT_GT(seeds.size(), 1u);
    long iterations = 1500;
    if (const char* env = std::getenv("MIRELO_FUZZ_ITERATIONS"))
        iterations = std::atol(env);
    // A fixed start value repeats the same random numbers in each run.
    std::mt19937_64 rng(20261229);
    for (long i = 0; i < iterations; ++i) {
        std::string input = Mutate(seeds[static_cast<std::size_t>(rng() % seeds.size())], seeds, rng);
        EXPECT_NO_THROW(mirelo::test::FuzzNewsInput(input)) << "input " << i;
        // Now and then a mutated input becomes a seed, so that changes build up; the limit of 256
        // bounds the memory used.
        if (i % 97 == 0 && seeds.size() < 256)
            seeds.push_back(std::move(input));
    }
    // The table is shared by the whole program, so it is emptied for the tests that follow.
    DataBaseManager::VideoDict = {};
}

}  // namespace
