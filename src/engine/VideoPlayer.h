#pragma once
// Plays media from an http(s) address into an Image: Prepare downloads the whole file (one request,
// at most VideoDecoder::MAX_INPUT_BYTES, within PREPARE_TIMEOUT), opens it and decodes the picture at
// the requested start; `prepareCompleted` then fires on the main thread. Play advances the player's
// own time by the frame time and shows the last picture due. Sound: the stretch set with
// SetAudioStretch is decoded once and played, looping, on the app's audio backend while the
// player plays; a Seek to the stretch's start restarts it, so a picture loop over the same stretch
// keeps sound and picture together.
//
// Decoding runs on the main thread from memory (no network read ever blocks a frame); the download
// runs on a worker thread. A Stop or a new Prepare drops a download still in flight.

#include <functional>
#include <memory>
#include <string>

#include "engine/AudioBackend.h"
#include "engine/Component.h"
#include "engine/VideoDecoder.h"

namespace engine {

class Image;
class Sprite;
class WebRequest;

class VideoPlayer : public Component {
public:
    static constexpr int PREPARE_TIMEOUT_MS = 15000;

    std::string url;
    // Where pictures go: this Image, else the Image on the player's object.
    Image* target = nullptr;
    float volume = 1;
    // Fired once per Prepare when the first picture is ready; not fired for a failed one.
    std::function<void()> prepareCompleted;
    // The reason of a failed Prepare (download, format, no picture).
    std::function<void(const std::string&)> errorReceived;

    VideoPlayer();
    ~VideoPlayer() override;

    void Prepare();
    bool IsPrepared() const { return decoder_ != nullptr; }
    void Play();
    void Pause();
    // Stops playing, drops the media and any download in flight; the picture stays.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds: before the media is prepared this is where it will start.
    void Seek(double seconds);
    double Time() const { return time_; }
    // The sound to play alongside the pictures: [from, to) of the media's first audio track.
    void SetAudioStretch(double from, double to);
    // The voice of the sound playing now (0 for none).
    VoiceId Voice() const { return voice_; }
    // The picture shown, or null.
    std::shared_ptr<Sprite> Picture() const { return picture_; }
    // Pictures shown since the last Prepare (tests read how far the loop went).
    int PicturesShown() const { return shown_; }

    void Update(float dt) override;
    void OnDisable() override;
    std::string_view Kind() const override { return "VideoPlayer"; }

private:
    void Opened(std::string bytes);
    void Show(const VideoFrame& frame);
    void StartSound();
    void StopSound();
    Image* Target();

    std::unique_ptr<WebRequest> web_;
    std::unique_ptr<VideoDecoder> decoder_;
    VideoFrame next_;
    bool hasNext_ = false;
    bool playing_ = false;
    double time_ = 0;
    double audioFrom_ = 0, audioTo_ = 0;
    std::shared_ptr<AudioClip> sound_;
    VoiceId voice_ = 0;
    std::shared_ptr<Sprite> picture_;
    int shown_ = 0;
    int generation_ = 0;
};

}  // namespace engine
