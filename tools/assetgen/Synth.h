#pragma once
// A few lines of sound synthesis: notes with envelopes mixed into 16-bit mono PCM, written as WAV.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int SAMPLE_RATE = 22050;

enum class Wave { Sine, Square, Triangle, Noise };

struct Note {
    double start = 0;     // seconds
    double length = 0.2;  // seconds
    double freq = 440;    // Hz; for a glide, the start frequency
    double freqEnd = 0;   // Hz at the end of the note; 0 keeps freq
    double gain = 0.5;
    Wave wave = Wave::Sine;
};

// Mixes the notes into a clip `seconds` long; a looping clip fades nothing at its edges so the
// loop point is seamless only when every note ends before the clip does.
std::vector<std::int16_t> Render(const std::vector<Note>& notes, double seconds);

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples,
              int sampleRate = SAMPLE_RATE);

// Frequency of a note given in semitones from A4.
double Semitone(int fromA4);

}  // namespace assetgen
