/*
 * Drives the clip player. Play checks the id and the resolver address, then starts preparing the
 * clip; Ready, called back when that completes, shows the frame, stops the app's sound and starts
 * playback; Update sends the clip back to start when it reaches end. Detach ends the loop and
 * drops the callback, and both closing and destruction go through it.
 */
#include "screens/news/YoutubePlayer.h"

#include <charconv>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/VideoPlayer.h"
#include "screens/news/NewsRules.h"
#include "screens/news/NewsServices.h"
#include "shell/AudioController.h"
#include "shell/ShellOptions.h"

namespace {

// Gives a volume from 0 to 1: "0.4" is 0.4 and "3" is cut to 1, while unreadable text, a negative
// number or NaN gives 1.
float MusicVolume() {
    const std::string text = ShellOptions::Get(Options::MusicVolume);
    float v = 1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || !(v >= 0))
        return 1;
    return v > 1 ? 1 : v;
}

}  // namespace

void YoutubePlayer::Awake() {
    player_ = videoPlayer;
}

void YoutubePlayer::Detach() {
    looping_ = false;
    if (engine::VideoPlayer* p = Player())
        p->prepareCompleted = nullptr;
}

void YoutubePlayer::Play() {
    // Taken again here because videoPlayer may be assigned after Awake.
    player_ = videoPlayer;
    if (!Player())
        return;
    // Drops the previous clip's callback before stopping, so a late one can't open the frame for
    // the old clip.
    Detach();
    videoPlayer->Stop();
    if (!videoId)
        return;
    if (!news::IsVideoId(*videoId)) {
        engine::LogError("clip player: \"" + *videoId + "\" is no video id");
        return;
    }
    if (NewsServices::videoResolverUrl.empty()) {
        engine::Log("clip player: no video-link resolver is set");
        return;
    }
    videoPlayer->url = news::ResolverUrl(NewsServices::videoResolverUrl, *videoId);
    videoPlayer->prepareCompleted = [this] { Ready(); };
    videoPlayer->SetAudioStretch(start, end);
    videoPlayer->Prepare();
    videoPlayer->Seek(start);
}

void YoutubePlayer::Ready() {
    videoPlayer->GetObject()->SetActive(true);
    if (playerFrame)
        playerFrame->SetActive(true);
    looping_ = true;
    videoPlayer->volume = MusicVolume();
    // The app's sound stops first: the clip's own sound starts with the pictures.
    if (AudioController* audio = AudioController::Instance())
        audio->Stop();
    videoPlayer->Play();
}

void YoutubePlayer::Update(float) {
    engine::VideoPlayer* p = Player();
    if (!p || !looping_)
        return;
    // A clip shorter than `end` ends on its own: it starts over from `start` as well.
    if (p->Time() >= end || !p->IsPlaying()) {
        p->Seek(start);
        p->Play();
    }
}

void YoutubePlayer::ClosePlayerFrame() {
    Detach();
    if (engine::VideoPlayer* p = Player())
        p->Stop();
    if (playerFrame)
        playerFrame->SetActive(false);
    if (AudioController* audio = AudioController::Instance())
        audio->PlayNormal();
}

void YoutubePlayer::OnDestroy() {
    Detach();
    if (engine::VideoPlayer* p = Player())
        p->Stop();
}
