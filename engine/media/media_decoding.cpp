// libavcodec behind the engine's small decoding interface. The decoders log nothing (probing
// damaged data would fill the user's terminal with complaints) and run on the calling thread.

#include "media/media_decoding.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace data_repair {

namespace {

// Added to the level of every message logged against our decoder contexts: past the most verbose
// level, so none shows. Decoders also log against their private contexts, which that offset does
// not reach: messages logged on a thread while it runs one of our decoders are dropped, all others
// go to FFmpeg's default logger as before.
constexpr int kQuietLogOffset = 1000;
thread_local int quietDepth = 0;
// Decoders running on threads of their own (frame threads) log from those threads: while any runs,
// nothing is logged at all.
std::atomic<int> threadedDecoders{0};

void filteredLog(void* context, int level, const char* format, va_list args)
{
    if (quietDepth == 0 && threadedDecoders.load(std::memory_order_relaxed) == 0)
        av_log_default_callback(context, level, format, args);
}

struct QuietScope {
    QuietScope()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { av_log_set_callback(filteredLog); });
        ++quietDepth;
    }
    ~QuietScope() { --quietDepth; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
};

struct ContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Context = std::unique_ptr<AVCodecContext, ContextFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;

Context openDecoder(AVCodecID id, ByteView config, bool strict, int frameThreads = 1)
{
    const QuietScope quiet;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (codec == nullptr || config.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 2))
        return nullptr;
    Context context(avcodec_alloc_context3(codec));
    if (!context)
        return nullptr;
    context->log_level_offset = kQuietLogOffset;
    context->thread_count = frameThreads;
    context->thread_type = frameThreads > 1 ? FF_THREAD_FRAME : 0;
    if (strict)
        context->err_recognition = AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER;
    if (!config.empty()) {
        context->extradata = static_cast<uint8_t*>(av_mallocz(config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (context->extradata == nullptr)
            return nullptr;
        std::memcpy(context->extradata, config.data(), config.size());
        context->extradata_size = static_cast<int>(config.size());
    }
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

// A packet holding a copy of the bytes (the decoder needs zeroed padding after them).
bool fillPacket(AVPacket* packet, ByteView bytes)
{
    av_packet_unref(packet);
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max() - AV_INPUT_BUFFER_PADDING_SIZE))
        return false;
    if (av_new_packet(packet, static_cast<int>(bytes.size())) < 0)
        return false;
    if (!bytes.empty())
        std::memcpy(packet->data, bytes.data(), bytes.size());
    return true;
}

} // namespace

struct AacFrameSplitter::State {
    Context context;
    Packet packet{av_packet_alloc()};
    Frame frame{av_frame_alloc()};
};

AacFrameSplitter::AacFrameSplitter(ByteView audioSpecificConfig) : state_(std::make_unique<State>())
{
    if (!audioSpecificConfig.empty() && state_->packet && state_->frame)
        state_->context = openDecoder(AV_CODEC_ID_AAC, audioSpecificConfig, false);
}

AacFrameSplitter::~AacFrameSplitter() = default;

bool AacFrameSplitter::ready() const { return state_->context != nullptr; }

void AacFrameSplitter::split(ByteView bytes, std::vector<uint32_t>& starts, bool& endsAtEnd)
{
    starts.clear();
    endsAtEnd = false;
    if (!ready() || bytes.empty() || !fillPacket(state_->packet.get(), bytes))
        return;
    const QuietScope quiet;
    AVCodecContext* c = state_->context.get();
    AVFrame* frame = state_->frame.get();
    if (avcodec_send_packet(c, state_->packet.get()) < 0) {
        avcodec_flush_buffers(c);
        return;
    }
    // A packet of several frames is decoded frame by frame; each frame carries the bytes of the
    // packet left when it began, which places it.
    const int total = static_cast<int>(bytes.size());
    int status = 0;
    while ((status = avcodec_receive_frame(c, frame)) >= 0) {
        const int left = frame->pkt_size;
        av_frame_unref(frame);
        if (left <= 0 || left > total || (!starts.empty() && total - left <= static_cast<int>(starts.back())))
            break;
        starts.push_back(static_cast<uint32_t>(total - left));
    }
    endsAtEnd = status == AVERROR(EAGAIN) && !starts.empty();
    if (status != AVERROR(EAGAIN))
        avcodec_flush_buffers(c);
}

bool AacFrameSplitter::isOneFrame(ByteView bytes)
{
    std::vector<uint32_t> starts;
    bool endsAtEnd = false;
    split(bytes, starts, endsAtEnd);
    return starts.size() == 1 && endsAtEnd;
}

struct AudioSampleDecoder::State {
    Context context;
    Packet packet{av_packet_alloc()};
    Frame frame{av_frame_alloc()};
};

AudioSampleDecoder::AudioSampleDecoder(Codec codec, ByteView config) : state_(std::make_unique<State>())
{
    if (!config.empty() && state_->packet && state_->frame)
        state_->context = openDecoder(codec == Codec::Aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_ALAC, config, true);
}

AudioSampleDecoder::~AudioSampleDecoder() = default;

bool AudioSampleDecoder::ready() const { return state_->context != nullptr; }

bool AudioSampleDecoder::decodesAlone(ByteView sample)
{
    if (!ready() || sample.empty() || !fillPacket(state_->packet.get(), sample))
        return false;
    const QuietScope quiet;
    AVCodecContext* c = state_->context.get();
    AVFrame* frame = state_->frame.get();
    avcodec_flush_buffers(c);
    if (avcodec_send_packet(c, state_->packet.get()) < 0)
        return false;
    int frames = 0;
    int status = 0;
    while ((status = avcodec_receive_frame(c, frame)) >= 0) {
        const bool sound = frame->nb_samples > 0 && frame->decode_error_flags == 0 &&
                           (frame->flags & AV_FRAME_FLAG_CORRUPT) == 0;
        av_frame_unref(frame);
        if (!sound)
            return false;
        ++frames;
    }
    return status == AVERROR(EAGAIN) && frames == 1;
}

namespace {

// What the pictures decoded ahead on frame threads may take beyond one thread's.
constexpr uint64_t kFrameThreadMemory = uint64_t{32} << 20;

// What a run of video samples through a decoder with frame threads told.
enum class ThreadedVerdict { Decodes, Refused, Unsure };

// Frame threads hand a picture back from the thread that decoded it only where the decoder shows
// pictures as soon as they are decoded (no reordering delay): there its error marks are set
// before the picture is handed back, as on one thread. Where it delays them, a picture may be
// handed back before the thread decoding it has marked its errors, and an error of a picture
// still under way when the decoder is drained is dropped. So the answer counts only while the
// delay stays zero, and every sample must have come out as one picture; anything else is left to
// one thread.
ThreadedVerdict decodeOnFrameThreads(bool hevc, ByteView config, const std::vector<ByteView>& samples,
                                     const std::atomic<bool>* stop, int threads)
{
    struct Quiet {
        Quiet() { threadedDecoders.fetch_add(1); }
        ~Quiet() { threadedDecoders.fetch_sub(1); }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    } quiet;
    const QuietScope installed;
    Context context = openDecoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264, config, true, threads);
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    if (!context || !packet || !frame || (context->active_thread_type & FF_THREAD_FRAME) == 0)
        return ThreadedVerdict::Unsure;
    AVCodecContext* c = context.get();
    uint64_t pictures = 0;
    bool damaged = false;
    auto drain = [&]() {
        int status = 0;
        while ((status = avcodec_receive_frame(c, frame.get())) >= 0) {
            damaged = damaged || frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT) != 0;
            av_frame_unref(frame.get());
            ++pictures;
        }
        return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
    };
    for (ByteView sample : samples) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return ThreadedVerdict::Refused;
        if (c->has_b_frames != 0)
            return ThreadedVerdict::Unsure;
        if (sample.empty() || !fillPacket(packet.get(), sample))
            return ThreadedVerdict::Refused;
        const bool sent = avcodec_send_packet(c, packet.get()) >= 0;
        const bool drained = sent && drain();
        if (c->has_b_frames != 0)
            return ThreadedVerdict::Unsure;
        if (!drained || damaged)
            return ThreadedVerdict::Refused;
    }
    const bool flushed = avcodec_send_packet(c, nullptr) >= 0 && drain();
    if (c->has_b_frames != 0)
        return ThreadedVerdict::Unsure;
    if (!flushed || damaged)
        return ThreadedVerdict::Refused;
    return pictures == samples.size() ? ThreadedVerdict::Decodes : ThreadedVerdict::Unsure;
}

// The bytes one decoded picture of the stream takes: its first sample decoded on this thread; 0
// when it does not decode.
uint64_t pictureBytes(bool hevc, ByteView config, ByteView first)
{
    const QuietScope quiet;
    Context context = openDecoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264, config, true);
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    if (!context || !packet || !frame || first.empty() || !fillPacket(packet.get(), first) ||
        avcodec_send_packet(context.get(), packet.get()) < 0 || avcodec_send_packet(context.get(), nullptr) < 0 ||
        avcodec_receive_frame(context.get(), frame.get()) < 0)
        return 0;
    const int size = av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

} // namespace

bool pictureGroupDecodes(bool hevc, ByteView config, const std::vector<ByteView>& samples,
                         const std::atomic<bool>* stop, int threads)
{
    if (threads <= 0)
        threads = static_cast<int>(std::min(4u, std::thread::hardware_concurrency() / 2));
    // Each thread beyond the first holds about two more pictures: large pictures get fewer threads.
    if (threads > 1 && !samples.empty()) {
        const uint64_t bytes = pictureBytes(hevc, config, samples.front());
        const uint64_t extra = bytes == 0 ? 0 : kFrameThreadMemory / (2 * bytes);
        threads = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(threads), 1 + extra));
    }
    if (threads > 1 && !samples.empty()) {
        const ThreadedVerdict verdict = decodeOnFrameThreads(hevc, config, samples, stop, threads);
        if (verdict != ThreadedVerdict::Unsure)
            return verdict == ThreadedVerdict::Decodes;
    }
    return videoSamplesDecode(hevc, config, samples, stop);
}

bool videoSamplesDecode(bool hevc, ByteView config, const std::vector<ByteView>& samples,
                        const std::atomic<bool>* stop)
{
    const QuietScope quiet;
    Context context = openDecoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264, config, true);
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    if (!context || !packet || !frame || samples.empty())
        return false;
    AVCodecContext* c = context.get();
    uint64_t pictures = 0;
    auto drain = [&]() {
        int status = 0;
        while ((status = avcodec_receive_frame(c, frame.get())) >= 0) {
            const bool damaged = frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT) != 0;
            av_frame_unref(frame.get());
            if (damaged)
                return false;
            ++pictures;
        }
        return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
    };
    for (ByteView sample : samples) {
        if ((stop != nullptr && stop->load(std::memory_order_relaxed)) || sample.empty() || !fillPacket(packet.get(), sample) || avcodec_send_packet(c, packet.get()) < 0 ||
            !drain())
            return false;
    }
    return avcodec_send_packet(c, nullptr) >= 0 && drain() && pictures > 0;
}

} // namespace data_repair
