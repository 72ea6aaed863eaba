#pragma once
// Decodes the picture track of a media file held in memory (FFmpeg's libavformat and libavcodec):
// seek to a time, then frames in order as RGBA pixels with their times. The bytes come from outside
// (a clip the resolver served), so the reader is bounded:
//   - at most MAX_INPUT_BYTES of input (the caller's download cap is the same number);
//   - only the demuxers of MEDIA_FORMATS, and no demuxer may open another address or file (playlists,
//     references and concatenations are refused), so input bytes never steer a path or a request;
//   - pictures up to MAX_WIDTH x MAX_HEIGHT; larger ones are scaled down to fit;
//   - a call reads at most MAX_PACKETS_PER_CALL packets, so a file of packets that never make a
//     picture ends the call with "no frame" instead of looping.
// Not thread-safe; one decoder is used by one thread at a time (it may be handed over).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoFrame {
    double time = 0;  // seconds from the media's start
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class VideoDecoder {
public:
    static constexpr std::size_t MAX_INPUT_BYTES = 32u << 20;
    static constexpr int MAX_WIDTH = 1920;
    static constexpr int MAX_HEIGHT = 1920;
    static constexpr int MAX_PACKETS_PER_CALL = 4096;
    // Comma-separated demuxer names (FFmpeg's spelling).
    static constexpr const char* MEDIA_FORMATS = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpegts,flv,ogg";

    // Null with the reason in `error` when the bytes are no media of those formats or hold no picture
    // track that can be decoded.
    static std::unique_ptr<VideoDecoder> Open(std::string bytes, std::string* error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Seconds of the media as its container says; 0 when unknown.
    double Duration() const;
    int Width() const;
    int Height() const;
    bool HasAudio() const;

    // Positions the decoder so that the next frame is the first one at or after `seconds` (the
    // frames between the key frame before it and it are decoded and dropped). False on a failed seek.
    bool Seek(double seconds);
    // The next picture; false at the end of the media, on a decoding error or after
    // MAX_PACKETS_PER_CALL packets without a picture.
    bool NextFrame(VideoFrame* frame);

    // The sound of [from, to) of the first audio track as a WAV file (16-bit, the track's rate, at most
    // two channels) in memory; empty when there is no such track or nothing decodes. Moves the read
    // position: Seek before reading pictures again.
    std::string AudioAsWav(double from, double to);

private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    bool Decode(VideoFrame* frame);
    std::unique_ptr<State> s_;
};

}  // namespace engine
