/*
 * Downloads a media file, decodes it from memory and shows its pictures by a clock that the frame
 * time advances. Prepare starts the request, its callback hands the bytes to Opened, and from then
 * on Update moves the clock. While hasNext_ is true, next_ holds one decoded picture that has not
 * been shown; Opened, Seek and Update refill it. Prepare resets the clock, so a start time goes to
 * Seek after Prepare. The audio stretch must be set before the download completes, because Opened
 * reads it once.
 */
#include "engine/VideoPlayer.h"

#include <chrono>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "engine/WebRequest.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() {
    StopSound();
}

Image* VideoPlayer::Target() {
    return target ? target : GetComponent<Image>();
}

void VideoPlayer::Prepare() {
    Stop();
    shown_ = 0;
    time_ = 0;
    const int generation = ++generation_;
    Engine* engine = GetEngine() ? GetEngine() : Engine::Current();
    if (!engine) {
        if (errorReceived)
            errorReceived("no engine");
        return;
    }
    web_ = std::make_unique<WebRequest>(engine->Queue());
    WebRequestOptions options;
    options.timeout = std::chrono::milliseconds(PREPARE_TIMEOUT_MS);
    options.maxBytes = VideoDecoder::MAX_INPUT_BYTES;
    Ref<VideoPlayer> self(this);
    web_->Get(url, options, [self, generation](WebResponse response) {
        VideoPlayer* p = self.Get();
        // Stop resets web_, but a completion already posted to the main thread still runs.
        // generation_ has moved on by then, so the old answer is dropped instead of replacing
        // newer media.
        if (!p || p->generation_ != generation)
            return;
        if (!response.Ok()) {
            const std::string why =
                response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
            LogError("video " + p->url + ": " + why);
            if (p->errorReceived)
                p->errorReceived(why);
            return;
        }
        p->Opened(std::move(response.body));
    });
}

void VideoPlayer::Opened(std::string bytes) {
    std::string error;
    decoder_ = VideoDecoder::Open(std::move(bytes), &error);
    // A Seek made during the download left its time in time_. If that time cannot be reached,
    // decoding falls back to the start.
    if (decoder_ && time_ > 0 && !decoder_->Seek(time_))
        decoder_->Seek(0);
    if (decoder_)
        hasNext_ = decoder_->NextFrame(&next_);
    if (!decoder_ || !hasNext_) {
        decoder_.reset();
        if (error.empty())
            error = "no picture at the start";
        LogError("video " + url + ": " + error);
        if (errorReceived)
            errorReceived(error);
        return;
    }
    if (audioTo_ > audioFrom_ && decoder_->HasAudio()) {
        const std::string wav = decoder_->AudioAsWav(audioFrom_, audioTo_);
        sound_ = wav.empty() ? nullptr : Resources::AudioClipFromBytes(wav, url + "#sound");
        // AudioAsWav moved the read position, so the decoder is put back and next_ is read again.
        decoder_->Seek(time_);
        hasNext_ = decoder_->NextFrame(&next_);
    }
    // The clock takes the picture's own time: a start asked for at 2.0 whose first picture is at
    // 2.04 begins at 2.04.
    time_ = hasNext_ ? next_.time : time_;
    if (hasNext_) {
        Show(next_);
        hasNext_ = decoder_->NextFrame(&next_);
    }
    if (prepareCompleted)
        prepareCompleted();
}

void VideoPlayer::Play() {
    if (!decoder_ || playing_)
        return;
    playing_ = true;
    StartSound();
}

void VideoPlayer::Pause() {
    playing_ = false;
    StopSound();
}

void VideoPlayer::Stop() {
    ++generation_;
    playing_ = false;
    StopSound();
    web_.reset();
    decoder_.reset();
    sound_.reset();
    hasNext_ = false;
}

void VideoPlayer::Seek(double seconds) {
    if (seconds < 0)
        seconds = 0;
    time_ = seconds;
    if (!decoder_)
        return;
    if (!decoder_->Seek(seconds)) {
        hasNext_ = false;
        return;
    }
    hasNext_ = decoder_->NextFrame(&next_);
    if (hasNext_) {
        Show(next_);
        hasNext_ = decoder_->NextFrame(&next_);
    }
    if (playing_ && sound_ && seconds <= audioFrom_ + 1e-6) {
        // StartSound does nothing while voice_ is set, so the old voice must be stopped first.
        StopSound();
        StartSound();
    }
}

void VideoPlayer::SetAudioStretch(double from, double to) {
    audioFrom_ = from;
    audioTo_ = to;
}

void VideoPlayer::Update(float dt) {
    if (!playing_ || !decoder_)
        return;
    time_ += dt;
    // Shows the last picture that is due; pictures a slow frame skipped are dropped.
    const VideoFrame* due = nullptr;
    VideoFrame last;
    // With pictures at 0.04, 0.08 and 0.12 and the clock at 0.10, the loop leaves 0.08 in last and
    // 0.12 in next_.
    while (hasNext_ && next_.time <= time_ + 1e-6) {
        last = std::move(next_);
        due = &last;
        hasNext_ = decoder_->NextFrame(&next_);
    }
    if (due)
        Show(*due);
    // The update that shows the final picture does not end playback; a later one with nothing due
    // does.
    if (!hasNext_ && !due) {
        // The end of the media: the last picture stays.
        playing_ = false;
        StopSound();
    }
}

void VideoPlayer::OnDisable() {
    Pause();
}

void VideoPlayer::Show(const VideoFrame& frame) {
    picture_ = Resources::SpriteFromPixels(frame.rgba.data(), frame.width, frame.height, url);
    ++shown_;
    if (Image* image = Target())
        image->sprite = picture_;
}

void VideoPlayer::StartSound() {
    if (sound_ && voice_ == 0)
        voice_ = AudioBackend::Current().Play(*sound_, volume, true);
}

void VideoPlayer::StopSound() {
    if (voice_ != 0)
        AudioBackend::Current().Stop(voice_);
    voice_ = 0;
}

}  // namespace engine
