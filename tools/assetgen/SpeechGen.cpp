// mirelo-speechgen OUT_DIR VOCABULARY_FILE: records the pronunciation clips the app speaks with,
// using espeak-ng's Japanese voice:
//   OUT_DIR/SoundPart/<part>.wav      for every entry of SoundParts()
//   OUT_DIR/YojiTracks/<reading>.wav  for the reading of every idiom (type "2") of the vocabulary
// Clips are 16-bit mono PCM at 11025 Hz (speech needs no more), with the silence at both ends cut;
// a part clip then gets SOUND_PART_OVERLAP_SECONDS of silence after the voice, the time by which
// the next part of a word starts early.

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/VocabularyData.h"
#include "engine/formats/SingleStringRecord.h"
#include "shell/SoundParts.h"
#include "tools/assetgen/Synth.h"

namespace fs = std::filesystem;

namespace {

constexpr int OUT_RATE = 11025;
constexpr std::int16_t SILENCE = 300;   // below this the voice is quiet: trimmed at the edges
constexpr std::size_t EDGE_KEEP = 200;  // samples of quiet kept at each end, so nothing clicks

std::vector<std::int16_t> g_samples;

int OnSynth(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0)
        g_samples.insert(g_samples.end(), wav, wav + count);
    return 0;  // go on
}

std::vector<std::int16_t> Speak(const std::string& text, int rate) {
    g_samples.clear();
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    std::vector<std::int16_t> in = std::move(g_samples);
    auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) >= SILENCE; };
    const auto first = std::find_if(in.begin(), in.end(), loud);
    if (first == in.end())
        return {};
    const auto last = std::find_if(in.rbegin(), in.rend(), loud).base();
    const std::size_t from =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, first - in.begin() - EDGE_KEEP));
    const std::size_t to = std::min(in.size(), static_cast<std::size_t>(last - in.begin()) + EDGE_KEEP);
    // Down to OUT_RATE by averaging neighbours (rate is a whole multiple of it).
    const int step = std::max(1, rate / OUT_RATE);
    std::vector<std::int16_t> out;
    out.reserve((to - from) / step + 1);
    for (std::size_t i = from; i + step <= to; i += step) {
        int sum = 0;
        for (int k = 0; k < step; ++k)
            sum += in[i + k];
        out.push_back(static_cast<std::int16_t>(sum / step));
    }
    return out;
}

// A reading usable as a file name: not empty, no folder separators, no dot files, no control bytes.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.size() > 200)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || c == '/' || c == '\\';
    });
}

std::string Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// Readings of the vocabulary's idioms: cell 4 (kana) of the rows whose cell 8 (type) is "2".
std::set<std::string> IdiomReadings(const fs::path& vocabulary) {
    std::ifstream in(vocabulary, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const engine::formats::DecodedText record = engine::formats::DecodeSingleStringRecord(bytes);
    std::set<std::string> readings;
    if (!record.ok) {
        std::fprintf(stderr, "mirelo-speechgen: %s: %s\n", vocabulary.c_str(), record.error.c_str());
        return readings;
    }
    const std::string text = VocabularyData::XOREncryptDecrypt(record.text);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> cells;
        std::size_t cell = at;
        while (cell <= end) {
            std::size_t tab = text.find('\t', cell);
            if (tab == std::string::npos || tab > end)
                tab = end;
            cells.push_back(Trim(std::string_view(text).substr(cell, tab - cell)));
            cell = tab + 1;
        }
        if (cells.size() > 7 && cells[7] == "2" && IsSafeName(cells[3]))
            readings.insert(cells[3]);
        at = end + 1;
    }
    return readings;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mirelo-speechgen OUT_DIR VOCABULARY_FILE\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out / "SoundPart", ec);
    fs::create_directories(out / "YojiTracks", ec);
    if (ec) {
        std::fprintf(stderr, "mirelo-speechgen: cannot create folders in %s: %s\n", out.c_str(),
                     ec.message().c_str());
        return 1;
    }
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0 || espeak_SetVoiceByName("ja") != EE_OK) {
        std::fprintf(stderr, "mirelo-speechgen: espeak-ng has no Japanese voice\n");
        return 1;
    }
    espeak_SetSynthCallback(&OnSynth);
    int failures = 0;
    auto record = [&](const fs::path& path, const std::string& text, double tailSeconds) {
        std::vector<std::int16_t> samples = Speak(text, rate);
        if (!samples.empty())
            samples.resize(samples.size() + static_cast<std::size_t>(tailSeconds * OUT_RATE), 0);
        if (samples.empty() || !assetgen::WriteWav(path.string(), samples, OUT_RATE)) {
            std::fprintf(stderr, "mirelo-speechgen: no clip for \"%s\" at %s\n", text.c_str(), path.c_str());
            ++failures;
        }
    };
    for (const std::string& part : SoundParts())
        record(out / "SoundPart" / (part + ".wav"), part, SOUND_PART_OVERLAP_SECONDS);
    const std::set<std::string> readings = IdiomReadings(argv[2]);
    for (const std::string& reading : readings)
        record(out / "YojiTracks" / (reading + ".wav"), reading, 0);
    espeak_Terminate();
    std::printf("mirelo-speechgen: %zu parts, %zu idioms, %d failed\n", SoundParts().size(), readings.size(),
                failures);
    return failures == 0 && !readings.empty() ? 0 : 1;
}
