/*
 * Encodes a synthetic video with FFmpeg and writes it to a Matroska file. WriteTestClip sets up a
 * picture track and an optional sound track, then paints each picture and follows it with the
 * sound due by its end. Both kinds of frame go through Drain, which encodes them and passes the
 * packets to the muxer. A flush and the trailer finish the file. TestClipBytes runs this on a
 * temporary file and returns its contents.
 */
#include "TestClip.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace testsupport {
namespace {

constexpr int SAMPLE_RATE = 8000;
// A tenth of a second of sound at this rate, so a 10 fps clip gets one block per picture.
constexpr int SAMPLES_PER_FRAME = 800;

struct Track {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
};

// Sends one frame and writes every packet the encoder has ready. A null frame starts the flush.
// EAGAIN (wants more input) and EOF (flush finished) are both normal ends.
bool Drain(AVFormatContext* out, Track& track, AVFrame* frame, AVPacket* packet) {
    if (avcodec_send_frame(track.codec, frame) < 0)
        return false;
    for (;;) {
        const int rc = avcodec_receive_packet(track.codec, packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        // The encoder stamps packets in its own time base, but the muxer may choose another for
        // the stream when the header is written. With a millisecond stream base, picture 5 at 10
        // fps becomes 500.
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        if (av_interleaved_write_frame(out, packet) < 0)
            return false;
    }
}

}  // namespace

bool WriteTestClip(const std::filesystem::path& path, const ClipSpec& spec, std::string* error) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "matroska", path.c_str()) < 0) {
        *error = "no matroska muxer";
        return false;
    }
    Track video, audio;
    bool ok = true;
    // Later steps run only while `ok` holds, so a reason set here is not overwritten, and control
    // still reaches the clean-up at the end.
    const auto fail = [&](const char* why) {
        *error = why;
        ok = false;
    };
    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    video.stream = avformat_new_stream(out, nullptr);
    video.codec = vcodec ? avcodec_alloc_context3(vcodec) : nullptr;
    if (!video.stream || !video.codec) {
        fail("no MPEG-4 encoder");
    } else {
        video.codec->width = spec.width;
        video.codec->height = spec.height;
        video.codec->time_base = {1, spec.fps};
        video.codec->framerate = {spec.fps, 1};
        video.codec->gop_size = spec.fps;
        // Without B-frames, packets leave the encoder in display order.
        video.codec->max_b_frames = 0;
        video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
        video.codec->bit_rate = 200000;
        // Matroska keeps the codec setup data in the file header, so the encoder must be told
        // before it is opened to put it in extradata, which is then copied to the stream's
        // parameters.
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(video.codec, vcodec, nullptr) < 0 ||
            avcodec_parameters_from_context(video.stream->codecpar, video.codec) < 0)
            fail("MPEG-4 encoder does not open");
        video.stream->time_base = video.codec->time_base;
    }
    if (ok && spec.sound) {
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        audio.stream = avformat_new_stream(out, nullptr);
        audio.codec = acodec ? avcodec_alloc_context3(acodec) : nullptr;
        if (!audio.stream || !audio.codec) {
            fail("no PCM encoder");
        } else {
            audio.codec->sample_rate = SAMPLE_RATE;
            audio.codec->sample_fmt = AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&audio.codec->ch_layout, 1);
            audio.codec->time_base = {1, SAMPLE_RATE};
            if (avcodec_open2(audio.codec, acodec, nullptr) < 0 ||
                avcodec_parameters_from_context(audio.stream->codecpar, audio.codec) < 0)
                fail("PCM encoder does not open");
            audio.stream->time_base = audio.codec->time_base;
        }
    }
    if (ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        fail("cannot write the clip file");
    if (ok && avformat_write_header(out, nullptr) < 0)
        fail("header does not write");
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const int frames = spec.seconds * spec.fps;
    int audioWritten = 0;
    for (int i = 0; ok && i < frames; ++i) {
        // The one frame serves pictures and sound in turn, so its old fields are cleared. A new
        // buffer is taken each time because the encoder may still hold a reference to the last
        // one.
        av_frame_unref(frame);
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = spec.width;
        frame->height = spec.height;
        if (av_frame_get_buffer(frame, 0) < 0) {
            fail("no frame buffer");
            break;
        }
        // At 10 fps picture 25 falls in second 2 and takes the third colour; second 8 wraps round
        // to the first.
        const Rgb c = CLIP_COLOURS[static_cast<std::size_t>(i / spec.fps) % CLIP_COLOURS.size()];
        // BT.601 studio range, the colour the decoder turns back into RGB.
        const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
        // For {30, 60, 230} this gives y 76, u 207 and v 102, the fractions being cut off.
        const auto y = static_cast<std::uint8_t>(16 + 65.481 * r + 128.553 * g + 24.966 * b);
        const auto u = static_cast<std::uint8_t>(128 - 37.797 * r - 74.203 * g + 112.0 * b);
        const auto v = static_cast<std::uint8_t>(128 + 112.0 * r - 93.786 * g - 18.214 * b);
        for (int row = 0; row < spec.height; ++row)
            std::fill_n(frame->data[0] + row * frame->linesize[0], spec.width, y);
        // A light bar along the top edge that moves a step each picture, away from the centre the
        // tests read: the clip looks like a video.
        const int bar = spec.width / 6, from = (i * spec.width / spec.fps) % spec.width;
        // At 64x48 and 10 fps the bar is 10 pixels wide and 6 rows high, and picture 3 starts it
        // at x = 19. The min cuts it off at the right edge. Only luma changes, so the bar keeps
        // the tint of the colour beneath.
        for (int row = 0; row < spec.height / 8; ++row)
            for (int x = from; x < std::min(spec.width, from + bar); ++x)
                frame->data[0][row * frame->linesize[0] + x] = 235;
        // 4:2:0 chroma planes are half size both ways. Rows are reached through linesize because a
        // row may be padded beyond its width.
        for (int row = 0; row < spec.height / 2; ++row) {
            std::fill_n(frame->data[1] + row * frame->linesize[1], spec.width / 2, u);
            std::fill_n(frame->data[2] + row * frame->linesize[2], spec.width / 2, v);
        }
        frame->pts = i;
        ok = Drain(out, video, frame, packet);
        // Sound up to the end of this picture.
        const int audioDue = (i + 1) * SAMPLE_RATE / spec.fps;
        // At 25 fps the first pictures make 320, 640 and 960 samples due, so the first block goes
        // out after the third. The last picture makes seconds * 8000 due, a whole number of
        // blocks, so the sound ends with the picture.
        while (ok && audio.codec && audioWritten + SAMPLES_PER_FRAME <= audioDue) {
            av_frame_unref(frame);
            frame->format = AV_SAMPLE_FMT_S16;
            frame->nb_samples = SAMPLES_PER_FRAME;
            frame->sample_rate = SAMPLE_RATE;
            av_channel_layout_default(&frame->ch_layout, 1);
            if (av_frame_get_buffer(frame, 0) < 0) {
                fail("no sound buffer");
                break;
            }
            // The phase runs on from audioWritten, so the sine has no jump, and hence no click,
            // between blocks.
            auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
            for (int k = 0; k < SAMPLES_PER_FRAME; ++k)
                samples[k] = static_cast<std::int16_t>(
                    8000 * std::sin(2 * M_PI * 440 * (audioWritten + k) / static_cast<double>(SAMPLE_RATE)));
            // Sound is stamped in samples: the second block has pts 800, which is 0.1 s. The stamp
            // must be taken before the count moves on.
            frame->pts = audioWritten;
            audioWritten += SAMPLES_PER_FRAME;
            ok = Drain(out, audio, frame, packet);
        }
    }
    // Null frames push out what the encoders still hold; this has to come before the trailer
    // closes the file.
    if (ok)
        ok = Drain(out, video, nullptr, packet) && (!audio.codec || Drain(out, audio, nullptr, packet));
    if (ok && av_write_trailer(out) < 0)
        fail("trailer does not write");
    // Reached on success and failure alike once the output context exists; the free calls accept
    // pointers that were never filled. The file is closed before the context that holds its handle
    // is freed.
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video.codec);
    avcodec_free_context(&audio.codec);
    if (out->pb)
        avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

std::string TestClipBytes(const ClipSpec& spec) {
    std::ostringstream name;
    // The spec and the process id are in the name, so test programs running at the same time do
    // not write to the same file.
    name << "mirelo-clip-" << spec.seconds << "-" << spec.fps << "-" << spec.width << "x" << spec.height
         << (spec.sound ? "-s" : "") << "-" << ::getpid() << ".mkv";
    const auto path = std::filesystem::temp_directory_path() / name.str();
    std::string error;
    if (!WriteTestClip(path, spec, &error))
        return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace testsupport
