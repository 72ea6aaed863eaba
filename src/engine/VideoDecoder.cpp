/*
 * Decodes a media file held in memory into RGBA pictures with times, and a stretch of its sound
 * into a WAV string, using FFmpeg. Open builds a State whose demuxer reads the bytes through
 * ReadMemory and SeekMemory; NextFrame then pulls pictures through Decode, dropping those before
 * the target set by Seek. AudioAsWav opens its own decoder for each call but seeks and reads the
 * same demuxer and packet as the picture side, so it moves the position from which Decode reads
 * next.
 */
#include "engine/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

constexpr int IO_BUFFER = 64 * 1024;
// The longest stretch of sound AudioAsWav decodes.
constexpr double MAX_AUDIO_SECONDS = 120;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The bytes of the media and where the demuxer reads.
struct Memory {
    std::string bytes;
    std::int64_t pos = 0;
};

// Read callback of the demuxer. With 100 bytes and pos 90, a request for 64 gives 10, and the next
// one gives AVERROR_EOF, which is how FFmpeg expects the end to be told rather than by 0.
int ReadMemory(void* opaque, std::uint8_t* buf, int size) {
    auto* m = static_cast<Memory*>(opaque);
    const auto left = static_cast<std::int64_t>(m->bytes.size()) - m->pos;
    if (left <= 0)
        return AVERROR_EOF;
    const int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buf, m->bytes.data() + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}

// Seek callback of the demuxer. AVSEEK_SIZE only asks for the length and leaves pos alone;
// AVSEEK_FORCE is a hint bit that is masked off before the switch.
std::int64_t SeekMemory(void* opaque, std::int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(opaque);
    const auto size = static_cast<std::int64_t>(m->bytes.size());
    std::int64_t to = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = m->pos + offset;
            break;
        case SEEK_END:
            to = size + offset;
            break;
        default:
            return -1;
    }
    // Standing exactly at the end is allowed, and the next read reports the end. A refused seek
    // leaves pos as it was.
    if (to < 0 || to > size)
        return -1;
    m->pos = to;
    return to;
}

// A demuxer that wants a second address or file (a playlist, a reference) gets none.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Makes an opened decoder from the track's parameters, or null with a reason in *error, which must
// not be null here. CodecPtr frees a half-built context on the early returns.
CodecPtr OpenCodec(AVStream* stream, std::string* error) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *error = "no decoder for the track";
        return nullptr;
    }
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) {
        *error = "bad track parameters";
        return nullptr;
    }
    ctx->thread_count = 1;
    if (const int rc = avcodec_open2(ctx.get(), codec, nullptr); rc < 0) {
        *error = "decoder does not open: " + AvError(rc);
        return nullptr;
    }
    return ctx;
}

// Writes the low `bytes` bytes of v, lowest first, whatever the byte order of the machine: 1000
// (0x03E8) in 2 bytes gives E8 03.
void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// Owns all the FFmpeg objects of one decoder. It lives on the heap and must not be moved itself,
// because io keeps a pointer to its memory member.
struct VideoDecoder::State {
    Memory memory;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    CodecPtr video;
    int videoIndex = -1;
    int audioIndex = -1;
    SwsContext* scaler = nullptr;
    // One packet and one frame serve all calls, so each use ends with an unref before the next.
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    // Seconds; a negative value means no seek is pending.
    double seekTarget = -1;
    double lastTime = 0;
    // Set once the input has ended and the picture decoder has been told so. Only Seek clears it.
    bool drained = false;

    // Also runs on a State that Open gave up on halfway, so members may still be null. The demuxer
    // closes before io because it reads through it.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&decoded);
        av_packet_free(&packet);
        video.reset();
        if (format)
            avformat_close_input(&format);
        if (io) {
            // Freed through io rather than through the pointer allocated in Open, since FFmpeg may
            // have swapped the buffer for another.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
    // Seconds from the start of the media, or -1 when the frame has no timestamp. With a time base
    // of 1/90000, ts 180000 is 2.0 s; a container start of 500000 microseconds makes it 1.5.
    double TimeOf(const AVFrame* f, int stream) const {
        const AVRational tb = format->streams[stream]->time_base;
        const std::int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            return -1;
        double t = static_cast<double>(ts) * av_q2d(tb);
        if (format->start_time != AV_NOPTS_VALUE)
            t -= static_cast<double>(format->start_time) / AV_TIME_BASE;
        return t;
    }
    // The reverse of TimeOf: 1.5 s becomes 135000 ticks, plus 45000 for the start, so 180000. The
    // backward flag lands on a key frame at or before that point, so callers must drop what comes
    // too early.
    bool SeekStream(int stream, double seconds) {
        const AVRational tb = format->streams[stream]->time_base;
        std::int64_t ts = static_cast<std::int64_t>(std::max(0.0, seconds) / av_q2d(tb));
        if (format->start_time != AV_NOPTS_VALUE)
            ts += av_rescale_q(format->start_time, AV_TIME_BASE_Q, tb);
        return av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD) >= 0;
    }
};

// Takes over the bytes and returns a ready decoder, or null. Each early return leaves the cleanup
// to ~State, so every object is stored in s as soon as it exists.
std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::string bytes, std::string* error) {
    std::string ignored;
    if (!error)
        error = &ignored;
    if (bytes.empty() || bytes.size() > MAX_INPUT_BYTES) {
        *error = bytes.empty() ? "no media bytes" : "media larger than the cap";
        return nullptr;
    }
    // The library's own messages about damaged input would only repeat the reason given back here.
    static const bool quiet = [] {
        // Runs once, and sets the log level for the whole process, not just for this decoder.
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    auto s = std::make_unique<State>();
    s->memory.bytes = std::move(bytes);
    auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER));
    if (!buffer)
        return nullptr;
    s->io = avio_alloc_context(buffer, IO_BUFFER, 0, &s->memory, &ReadMemory, nullptr, &SeekMemory);
    if (!s->io) {
        // Until io exists nothing else owns the buffer, so ~State would not free it.
        av_free(buffer);
        return nullptr;
    }
    s->format = avformat_alloc_context();
    if (!s->format)
        return nullptr;
    s->format->pb = s->io;
    // Tells FFmpeg that io belongs to the caller, so closing the format leaves it for ~State to
    // free.
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s->format->io_open = &RefuseNestedOpen;
    AVDictionary* options = nullptr;
    // Limits which demuxers may be picked when the bytes are probed. No name is passed to the open
    // call below, as the data comes from pb.
    av_dict_set(&options, "format_whitelist", MEDIA_FORMATS, 0);
    const int rc = avformat_open_input(&s->format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        s->format = nullptr;
        *error = "not a media file: " + AvError(rc);
        return nullptr;
    }
    if (avformat_find_stream_info(s->format, nullptr) < 0) {
        *error = "media tracks do not read";
        return nullptr;
    }
    s->videoIndex = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s->videoIndex < 0) {
        *error = "no picture track";
        return nullptr;
    }
    // Sound is optional: a negative index is kept and makes HasAudio false and AudioAsWav return
    // an empty string.
    s->audioIndex = av_find_best_stream(s->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVCodecParameters* par = s->format->streams[s->videoIndex]->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > 16384 || par->height > 16384) {
        *error = "picture size out of range";
        return nullptr;
    }
    s->video = OpenCodec(s->format->streams[s->videoIndex], error);
    if (!s->video)
        return nullptr;
    s->packet = av_packet_alloc();
    s->decoded = av_frame_alloc();
    if (!s->packet || !s->decoded)
        return nullptr;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(s)));
}

// Open passes only a complete State, which is why the methods use format, video, packet and
// decoded without null checks.
VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

// Seconds, with 0 standing for an unknown length.
double VideoDecoder::Duration() const {
    return s_->format->duration == AV_NOPTS_VALUE ? 0
                                                  : static_cast<double>(s_->format->duration) / AV_TIME_BASE;
}
// Size of the coded picture. Frames from NextFrame can be smaller, since Decode shrinks them to
// the caps.
int VideoDecoder::Width() const {
    return s_->video->width;
}
int VideoDecoder::Height() const {
    return s_->video->height;
}
bool VideoDecoder::HasAudio() const {
    return s_->audioIndex >= 0;
}

// The flush drops pictures and references from the old position, and also lets a decoder that was
// drained to the end take packets again. A failed seek leaves the target and the drained flag
// unchanged.
bool VideoDecoder::Seek(double seconds) {
    if (!s_->SeekStream(s_->videoIndex, seconds))
        return false;
    avcodec_flush_buffers(s_->video.get());
    s_->seekTarget = seconds;
    s_->drained = false;
    return true;
}

// The millisecond of slack absorbs rounding: for a target of 2.0, a frame at 1.9995 is returned
// and one at 1.96 is skipped. The packet limit in Decode starts afresh for each skipped frame.
bool VideoDecoder::NextFrame(VideoFrame* frame) {
    for (;;) {
        if (!Decode(frame))
            return false;
        // Frames before a seek's target were only needed to rebuild the picture.
        if (s_->seekTarget >= 0 && frame->time + 1e-3 < s_->seekTarget)
            continue;
        s_->seekTarget = -1;
        return true;
    }
}

// Asks the decoder for a picture first and feeds it a packet only when it wants more. False means
// the end, an error or the packet limit, without telling which.
bool VideoDecoder::Decode(VideoFrame* frame) {
    State& s = *s_;
    // Counts packets of every track, so a long run without pictures still ends the call.
    for (int packets = 0; packets < MAX_PACKETS_PER_CALL;) {
        const int got = avcodec_receive_frame(s.video.get(), s.decoded);
        if (got == 0) {
            const int w = s.decoded->width, h = s.decoded->height;
            // Checked again for each frame, because the decoded size can differ from the one Open
            // saw in the track parameters.
            if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || s.decoded->format < 0) {
                av_frame_unref(s.decoded);
                continue;
            }
            // Never enlarges. A picture 2 * MAX_WIDTH wide and MAX_HEIGHT high gets scale 0.5 and
            // comes out MAX_WIDTH by half of MAX_HEIGHT; the max with 1 below keeps a very thin
            // picture from rounding to nothing.
            const double scale =
                std::min({1.0, static_cast<double>(MAX_WIDTH) / w, static_cast<double>(MAX_HEIGHT) / h});
            const int ow = std::max(1, static_cast<int>(w * scale));
            const int oh = std::max(1, static_cast<int>(h * scale));
            // Reuses the scaler while sizes and format stay the same, and otherwise frees it and
            // makes a new one, so the result must replace the old pointer.
            s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.decoded->format), ow,
                                            oh, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!s.scaler) {
                av_frame_unref(s.decoded);
                return false;
            }
            frame->width = ow;
            frame->height = oh;
            frame->rgba.assign(static_cast<std::size_t>(ow) * oh * 4, 0);
            // RGBA is packed in a single plane, with rows of ow * 4 bytes and no padding.
            std::uint8_t* dst[4] = {frame->rgba.data(), nullptr, nullptr, nullptr};
            int dstStride[4] = {ow * 4, 0, 0, 0};
            sws_scale(s.scaler, s.decoded->data, s.decoded->linesize, 0, h, dst, dstStride);
            double t = s.TimeOf(s.decoded, s.videoIndex);
            if (t < 0) {
                // Without a usable time the frame is put one frame length after the last: at 25
                // frames a second, 1.00 is followed by 1.04. An unknown rate counts as 30.
                const AVRational rate = s.format->streams[s.videoIndex]->avg_frame_rate;
                t = s.lastTime + (rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30);
            }
            frame->time = t;
            s.lastTime = t;
            av_frame_unref(s.decoded);
            return true;
        }
        if (got == AVERROR_EOF)
            return false;
        if (got != AVERROR(EAGAIN))
            return false;
        // The input is over and the decoder has nothing left to give, so reading again would be
        // pointless.
        if (s.drained)
            return false;
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            // The end of the input: let the decoder give out the pictures it still holds.
            s.drained = true;
            avcodec_send_packet(s.video.get(), nullptr);
            continue;
        }
        ++packets;
        if (s.packet->stream_index == s.videoIndex) {
            const int sent = avcodec_send_packet(s.video.get(), s.packet);
            // Damaged packets are dropped and reading goes on, so one bad spot does not end the
            // video.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(s.packet);
                return false;
            }
        }
        av_packet_unref(s.packet);
    }
    return false;
}

// Returns the sound between two times in seconds as a 16-bit WAV of one or two channels at the
// track's own rate, or an empty string when there is none.
std::string VideoDecoder::AudioAsWav(double from, double to) {
    State& s = *s_;
    // Written as a negation so that a NaN bound is refused too.
    if (s.audioIndex < 0 || !(to > from))
        return {};
    to = std::min(to, from + MAX_AUDIO_SECONDS);
    std::string ignored;
    CodecPtr audio = OpenCodec(s.format->streams[s.audioIndex], &ignored);
    if (!audio || audio->sample_rate <= 0 || audio->sample_rate > 384000 || audio->ch_layout.nb_channels <= 0)
        return {};
    const int rate = audio->sample_rate;
    const int channels = std::min(2, audio->ch_layout.nb_channels);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* swr = nullptr;
    // Changes only the sample format and the channel layout. The rate stays the same, so n samples
    // in need room for no more than n out.
    if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &audio->ch_layout, audio->sample_fmt,
                            rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        return {};
    }
    if (!s.SeekStream(s.audioIndex, from)) {
        swr_free(&swr);
        return {};
    }
    // Samples per channel: 2 s at 44100 Hz is 88200, which is 176400 values in pcm for stereo.
    const auto wanted = static_cast<std::int64_t>((to - from) * rate);
    std::vector<std::int16_t> pcm;
    AVFrame* f = av_frame_alloc();
    bool drained = false;
    for (int packets = 0; f && packets < MAX_PACKETS_PER_CALL * 16 &&
                          static_cast<std::int64_t>(pcm.size() / channels) < wanted;) {
        const int got = avcodec_receive_frame(audio.get(), f);
        if (got == 0) {
            const double t = s.TimeOf(f, s.audioIndex);
            const int n = f->nb_samples;
            std::vector<std::int16_t> out(static_cast<std::size_t>(n) * channels);
            auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
            const int converted =
                swr_convert(swr, &dst, n, const_cast<const std::uint8_t**>(f->extended_data), n);
            av_frame_unref(f);
            if (converted <= 0)
                continue;
            // Samples before `from` belong to the packet the seek landed on.
            std::int64_t skip = 0;
            // With from = 10, a 1024-sample frame at 9.984375 and 48000 Hz loses its first 750
            // samples and keeps 274. A frame wholly before `from` is capped at its own length and
            // adds nothing.
            if (t >= 0 && t < from)
                skip = std::min<std::int64_t>(converted, static_cast<std::int64_t>((from - t) * rate));
            pcm.insert(pcm.end(), out.begin() + skip * channels, out.begin() + converted * channels);
            continue;
        }
        if (got != AVERROR(EAGAIN) || drained)
            break;
        if (av_read_frame(s.format, s.packet) < 0) {
            drained = true;
            // A null packet starts the drain, so the samples the decoder still holds come out
            // before the loop ends.
            avcodec_send_packet(audio.get(), nullptr);
            continue;
        }
        ++packets;
        if (s.packet->stream_index == s.audioIndex)
            avcodec_send_packet(audio.get(), s.packet);
        av_packet_unref(s.packet);
    }
    av_frame_free(&f);
    swr_free(&swr);
    // The last frame usually runs past the end of the range. The min means this only cuts and
    // never pads with silence.
    pcm.resize(std::min<std::size_t>(pcm.size(), static_cast<std::size_t>(wanted) * channels));
    if (pcm.empty())
        return {};
    // RIFF WAVE, PCM 16-bit little-endian.
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string wav = "RIFF";
    // The size of all that follows this field: 4 for WAVE, 24 for the format chunk with its
    // header, 8 for the data header, then the samples.
    PutLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);
    PutLe(wav, static_cast<std::uint32_t>(channels), 2);
    PutLe(wav, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per sample frame: stereo at 48000 Hz gives 192000 and 4.
    PutLe(wav, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLe(wav, static_cast<std::uint32_t>(channels * 2), 2);
    PutLe(wav, 16, 2);
    wav += "data";
    PutLe(wav, dataBytes, 4);
    for (std::int16_t v : pcm)
        PutLe(wav, static_cast<std::uint16_t>(v), 2);
    return wav;
}

}  // namespace engine
