// mirelo-assetgen OUT_DIR: writes the generated sound clips and pictures the app loads by name.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/KitPictures.h"
#include "tools/assetgen/MatchPictures.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/ReleasePictures.h"
#include "tools/assetgen/ShellPictures.h"
#include "tools/assetgen/Synth.h"

namespace fs = std::filesystem;
using assetgen::Note;
using assetgen::Semitone;
using assetgen::Wave;

namespace {

// A looping tune: a melody over a bass line, bars of four beats. Every note ends inside the clip,
// so the loop has no click.
std::vector<Note> Tune(const std::vector<int>& melody, const std::vector<int>& bass, double beat,
                       Wave lead) {
    std::vector<Note> notes;
    for (std::size_t i = 0; i < melody.size(); ++i) {
        // A rest adds no note, but its beat still passes, because start times come from the index.
        if (melody[i] == 99) continue;  // rest
        // Each melody entry lasts one beat and sounds for 95 percent of it. At 0.3 seconds a beat
        // that is 0.285 seconds, so a note ends before the next one starts, and the last one
        // before the clip does.
        notes.push_back({i * beat, beat * 0.95, Semitone(melody[i]), 0, 0.30, lead});
    }
    // One bass note per bar, 24 semitones or two octaves below the written value, sounding for 3.8
    // of its four beats. The bass list must have a quarter as many entries as the melody, here 8
    // for 32, or it would stop early or run past the end of the clip.
    for (std::size_t i = 0; i < bass.size(); ++i)
        notes.push_back({i * beat * 4, beat * 3.8, Semitone(bass[i] - 24), 0, 0.25, Wave::Triangle});
    return notes;
}

// One sound file to write. The name becomes the file name under Audio, and the length is a little
// more than the end of the last note.
struct Clip {
    const char* name;
    std::vector<Note> notes;
    double seconds;
};

// Builds the whole list of clips: three looping tunes made by Tune, then short effects written out
// note by note. Renaming a clip here changes the name of the file that is written.
std::vector<Clip> Clips() {
    // Semitones from A4 on a pentatonic scale (A C D E G) keep every tune consonant.
    const std::vector<int> menuMelody = {0, 3, 5, 7, 5, 3, 0, 99, 3, 5, 7, 10, 7, 5, 3, 99,
                                         12, 10, 7, 5, 7, 5, 3, 0, -2, 0, 3, 5, 3, 0, 99, 99};
    const std::vector<int> menuBass = {0, 5, -2, 0, 0, 5, -2, 0};
    const std::vector<int> game1Melody = {7, 7, 10, 12, 10, 7, 5, 7, 3, 5, 7, 5, 3, 0, 3, 99,
                                          7, 10, 12, 15, 12, 10, 7, 5, 3, 5, 3, 0, -2, 0, 99, 99};
    const std::vector<int> game1Bass = {0, 3, 5, 0, 0, 3, -2, 0};
    const std::vector<int> game2Melody = {0, 0, 7, 99, 5, 3, 5, 99, 0, 3, 5, 7, 10, 7, 5, 99,
                                          12, 99, 10, 7, 5, 7, 3, 99, 0, 3, 0, -2, 0, 99, 99, 99};
    const std::vector<int> game2Bass = {0, -4, -2, 0, 0, -4, -2, 0};
    // Seconds per beat. With 32 entries each, the tunes last 9.6, 6.4 and 7.04 seconds.
    const double menuBeat = 0.3, game1Beat = 0.2, game2Beat = 0.22;

    // The length of a tune is computed from its melody, so it follows when entries are added. The
    // effects give theirs as a number, which must be raised by hand if a note is made to end
    // later.
    return {
        {"BGNormal", Tune(menuMelody, menuBass, menuBeat, Wave::Sine), menuMelody.size() * menuBeat},
        {"BGIngame1", Tune(game1Melody, game1Bass, game1Beat, Wave::Triangle), game1Melody.size() * game1Beat},
        {"BGIngame2", Tune(game2Melody, game2Bass, game2Beat, Wave::Square), game2Melody.size() * game2Beat},
        {"BTNormal", {{0, 0.04, 1800, 1200, 0.5, Wave::Sine}}, 0.06},
        {"FXVictory",
         {{0, 0.2, Semitone(3), 0, 0.4, Wave::Square},
          {0.2, 0.2, Semitone(7), 0, 0.4, Wave::Square},
          {0.4, 0.2, Semitone(10), 0, 0.4, Wave::Square},
          {0.6, 0.8, Semitone(15), 0, 0.5, Wave::Square}},
         1.5},
        {"FXWin", {{0, 0.15, Semitone(7), 0, 0.5, Wave::Triangle}, {0.15, 0.35, Semitone(12), 0, 0.5, Wave::Triangle}}, 0.55},
        {"FXLose", {{0, 0.25, Semitone(0), 0, 0.5, Wave::Triangle}, {0.25, 0.5, Semitone(-5), Semitone(-7), 0.5, Wave::Triangle}}, 0.8},
        {"FXNewTurn", {{0, 0.12, Semitone(12), 0, 0.4, Wave::Sine}}, 0.15},
        {"FXStartGame", {{0, 0.1, Semitone(0), 0, 0.4, Wave::Square}, {0.1, 0.1, Semitone(7), 0, 0.4, Wave::Square}, {0.2, 0.3, Semitone(12), 0, 0.4, Wave::Square}}, 0.55},
        {"FXAttack", {{0, 0.12, 900, 200, 0.6, Wave::Noise}}, 0.14},
        {"FXCountDown", {{0, 0.08, Semitone(19), 0, 0.45, Wave::Sine}}, 0.1},
        {"FXNewRound", {{0, 0.3, Semitone(5), Semitone(17), 0.4, Wave::Triangle}}, 0.35},
        {"FXCorrect", {{0, 0.1, Semitone(12), 0, 0.45, Wave::Sine}, {0.1, 0.2, Semitone(19), 0, 0.45, Wave::Sine}}, 0.32},
        {"FXIncorrect", {{0, 0.35, 220, 150, 0.45, Wave::Square}}, 0.4},
        {"FXLevelUp", {{0, 0.1, Semitone(7), 0, 0.4, Wave::Sine}, {0.1, 0.1, Semitone(12), 0, 0.4, Wave::Sine}, {0.2, 0.1, Semitone(16), 0, 0.4, Wave::Sine}, {0.3, 0.3, Semitone(19), 0, 0.4, Wave::Sine}}, 0.65},
        {"FXBoostedUp", {{0, 0.5, 300, 1500, 0.4, Wave::Triangle}}, 0.55},
    };
}

}  // namespace

// Renders each clip to a WAV file and then runs the picture writers, adding up failures on the
// way. The exit status is 2 for wrong usage, 1 if the folder or any output could not be written,
// and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirelo-assetgen OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    // Creates OUT_DIR as well when it is missing, and a folder that already exists is no error, so
    // the tool can be run again over its own output. Passing ec reports a failure here instead of
    // throwing.
    fs::create_directories(out / "Audio", ec);
    if (ec) {
        std::fprintf(stderr, "mirelo-assetgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const Clip& clip : Clips()) {
        const fs::path path = out / "Audio" / (std::string(clip.name) + ".wav");
        // A clip that fails is reported and counted, and the loop goes on, so one run names every
        // clip that could not be written.
        if (!assetgen::WriteWav(path.string(), assetgen::Render(clip.notes, clip.seconds))) {
            std::fprintf(stderr, "mirelo-assetgen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // The pictures are written even when clips have failed, and their results go into the same
    // count.
    failures += assetgen::WritePictures(out);
    failures += assetgen::WriteShellPictures(out);
    failures += assetgen::WriteKitPictures(out);
    failures += assetgen::WriteReleasePictures(out);
    failures += assetgen::WriteMatchPictures(out);
    // The count is reduced to 0 or 1, because an exit status usually keeps only the low eight bits
    // and 256 failures would look like success.
    return failures == 0 ? 0 : 1;
}
