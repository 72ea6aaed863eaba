/*
 * Turns a list of notes into 16-bit samples and writes samples as a mono WAV file. Render adds the
 * notes up in a floating-point buffer and converts to integers only at the end, so overlapping
 * notes are limited as a sum; WriteWav then takes such a buffer with its sample rate.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace assetgen {

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
double Semitone(int fromA4) { return 440.0 * std::pow(2.0, fromA4 / 12.0); }

std::vector<std::int16_t> Render(const std::vector<Note>& notes, double seconds) {
    const auto total = static_cast<std::size_t>(seconds * SAMPLE_RATE);
    std::vector<double> mix(total, 0.0);
    // The fixed seed makes noise notes repeat exactly from run to run.
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(n.start * SAMPLE_RATE);
        const auto count = static_cast<std::size_t>(n.length * SAMPLE_RATE);
        // The rise takes 10 ms, or a quarter of the note when it is shorter than 40 ms.
        const double attack = std::min(0.01, n.length / 4);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < total; ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            const double progress = t / n.length;
            const double freq = n.freqEnd > 0 ? n.freq + (n.freqEnd - n.freq) * progress : n.freq;
            // Phase is accumulated step by step so a glide stays continuous, and wrapped to 0..1
            // because the square and triangle formulas expect that range.
            phase += freq / SAMPLE_RATE;
            phase -= std::floor(phase);
            double v = 0;
            switch (n.wave) {
                case Wave::Sine: v = std::sin(2 * std::numbers::pi * phase); break;
                case Wave::Square: v = phase < 0.5 ? 0.6 : -0.6; break;
                case Wave::Triangle: v = 4 * std::abs(phase - 0.5) - 1; break;
                case Wave::Noise: v = unit(noise); break;
            }
            // Short attack, exponential decay: plucked rather than organ-like.
            const double env = (t < attack ? t / attack : 1.0) * std::exp(-3.0 * progress) *
                               std::min(1.0, (n.length - t) / 0.005);
            // The last 5 ms ramp down to zero, so a note does not end in a click.
            mix[first + i] += v * env * n.gain;
        }
    }
    std::vector<std::int16_t> out(total);
    for (std::size_t i = 0; i < total; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mix[i], -1.0, 1.0) * 32000.0);
    return out;
}

namespace {
// Shifting out the bytes gives little-endian order, as WAV requires, on any host.
void Put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size leaves out the first 8 bytes of the file: 100 samples are 200 data bytes, giving
    // 236.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<std::uint32_t>(sampleRate));
    Put32(f, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    for (std::int16_t s : samples) Put16(f, static_cast<std::uint16_t>(s));
    // Read before fclose, which ends the handle; fclose is tested too, since its final flush can
    // fail.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace assetgen
