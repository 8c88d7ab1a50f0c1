// Sample tables rebuilt from the media data itself, for a recording whose moov was never
// written: the mdat holds H.264/HEVC video as length-prefixed NAL units, interleaved with raw AAC
// audio frames that carry no length at all. One walk over the mdat decides at each position which
// track's data begins there: a picture whose NAL units and slice headers fit the sample's
// parameter sets and the pictures before it, or AAC frames that the decoder accepts one after
// another. A moov from a healthy recording of the same device supplies what the bytes cannot tell
// (codec settings, time scales, frame durations); its tables are replaced by ones that describe
// this file's samples.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <queue>
#include <system_error>
#include <thread>
#include <utility>

#include "data_repair/checkpoint.h"
#include "data_repair/file_access.h"
#include "media/h26x_parameter_sets.h"
#include "media/iso_track.h"
#include "media/media_decoding.h"
#include "media/mp4_moov_writer.h"
#include "media/mp4_video.h"
#include "media/nal_units.h"

namespace data_repair {

namespace {

// A sample's bytes, kept for the decoding check of the first and last pictures.
using SampleSpan = std::pair<uint64_t, uint32_t>;
// The last picture group is decoded at most this far.
constexpr size_t kCheckedPictures = 3000;
// Media data from this size on has its last picture group guessed (and decoded) beside the walk,
// from a walk over its last stretch: this long, then four times as long, up to a quarter of it.
constexpr uint64_t kGuessFromMedia = uint64_t{64} << 20;
constexpr uint64_t kGuessTail = uint64_t{16} << 20;
constexpr int kGuessAttempts = 8;
// Pictures are shown at most this many places away from where they are stored.
constexpr size_t kReorderWindow = 64;

// The video track's side of the walk: tells where a picture begins and takes it whole.
class VideoWalk {
public:
    VideoWalk(ByteView bytes, uint64_t end, const CodecTrack& track, uint64_t maxUnit)
        : bytes_(bytes), end_(end), track_(track), reader_(bytes, end, track.nalLengthSize, track.hevc), maxUnit_(maxUnit),
          avc_(track.hevc ? AvcOrder{} : readAvcOrder(track.config)),
          hevc_(track.hevc ? readHevcOrder(track.config) : HevcOrder{}),
          ordered_(track.hevc ? hevc_.valid : avc_.valid)
    {}

    // True when a picture begins at `p`: units that may open an access unit, then the first slice
    // of a picture whose header fits the parameter sets and the pictures taken before. The first
    // picture must be one a decoder can start from.
    bool pictureAt(uint64_t p) const
    {
        NalUnit unit;
        for (int n = 0; n < 16 && reader_.read(p, unit) && unit.size <= maxUnit_; ++n) {
            if (!unit.vcl) {
                if (!unit.startsUnit)
                    return false;
                p += unit.size;
                continue;
            }
            if (!unit.firstInPicture || (!started_ && !unit.sync))
                return false;
            const SliceHeader s = slice(p, unit);
            return s.ok && s.first && fitsPicture(unit, s);
        }
        return false;
    }

    // The first place from `p` on where pictureAt may hold, never past the next 64 KiB boundary
    // (loops that step over damage look at each one): a four-byte length field of a unit below
    // 16 MiB opens with a zero byte, so the bytes between zeros are stepped over at once.
    uint64_t nextCandidate(uint64_t p) const
    {
        if (track_.nalLengthSize != 4 || maxUnit_ >= (uint64_t{1} << 24) || p >= end_ || (p & 0xFFFF) == 0)
            return p;
        const uint64_t limit = std::min<uint64_t>(end_, (p | 0xFFFF) + 1);
        const void* zero = std::memchr(bytes_.data() + p, 0, static_cast<size_t>(limit - p));
        return zero != nullptr ? static_cast<uint64_t>(static_cast<const uint8_t*>(zero) - bytes_.data()) : limit;
    }

    // Takes the access unit at `p` (pictureAt(p) holds) into `found`; returns where it ends.
    uint64_t take(uint64_t p, FoundTrack& found)
    {
        const uint64_t from = p;
        NalUnit unit;
        bool picture = false, sync = false;
        SliceHeader first;
        while (reader_.read(p, unit) && unit.size <= maxUnit_) {
            if (picture && (unit.startsUnit || unit.firstInPicture || !continues(p, unit, first)))
                break;
            noteTiming(p, unit);
            if (!picture && unit.vcl) {
                picture = true;
                sync = unit.sync;
                first = slice(p, unit);
                notePicture(p, unit, first);
            }
            p += unit.size;
        }
        const uint64_t size = p - from;
        if (!picture || size > 0xFFFFFFFFull) // pictureAt held: cannot happen, but never loop
            return std::max(p, from + 1);
        found.add(from, static_cast<uint32_t>(size));
        found.shownShift.push_back(0);
        const uint64_t index = found.sizes.size() - 1;
        if (sync) {
            found.syncSamples.push_back(static_cast<uint32_t>(index + 1));
            lastGroup_.clear();
        }
        if (firstSample_.second == 0)
            firstSample_ = {from, static_cast<uint32_t>(size)};
        if (lastGroup_.size() < kCheckedPictures)
            lastGroup_.emplace_back(from, static_cast<uint32_t>(size));
        order(found, index);
        return p;
    }

    // Ends the walk: the presentation ranks of the pictures still waiting are settled.
    void finish(FoundTrack& found)
    {
        while (!waiting_.empty())
            settle(found);
        if (!ordered_)
            found.shownShift.clear();
    }

    const SampleSpan& firstSample() const { return firstSample_; }
    // Pictures a second as the stream's own parameter sets state them, 0 when none says.
    double frameRate() const { return frameRate_; }
    const std::vector<SampleSpan>& lastGroup() const { return lastGroup_; }

private:
    SliceHeader slice(uint64_t p, const NalUnit& unit) const
    {
        const uint32_t m = track_.nalLengthSize;
        return track_.hevc ? readHevcSlice(bytes_, p, unit.size, m, unit.type, hevc_)
                           : readAvcSlice(bytes_, p, unit.size, m, avc_, unit.type == 5);
    }

    bool knownSet(uint32_t id) const
    {
        return track_.hevc ? hevc_.pictureSets.none() || hevc_.pictureSets.test(id)
                           : avc_.pictureSets.none() || avc_.pictureSets.test(id);
    }

    // The first slice of a new picture against the parameter sets and the pictures before it.
    bool fitsPicture(const NalUnit& unit, const SliceHeader& s) const
    {
        if (!knownSet(s.pictureSet))
            return false;
        if (track_.hevc) // pictures a decoder starts from are intra coded
            return !hevc_.valid || !unit.sync || s.sliceType == 2;
        if (unit.type == 5) // IDR: intra, frame number 0
            return (s.sliceType % 5 == 2 || s.sliceType % 5 == 4) && (!avc_.headerValid || s.frameNum == 0);
        if (!avc_.headerValid || !started_)
            return true;
        // A picture follows the last reference picture's number by one (a second field, or a
        // picture after non-reference ones, may repeat it).
        const uint32_t wrap = 1u << avc_.frameNumBits;
        return s.frameNum == (prevRefFrameNum_ + 1) % wrap || s.frameNum == prevRefFrameNum_;
    }

    // A unit after the first slice of a picture that still belongs to it.
    bool continues(uint64_t p, const NalUnit& unit, const SliceHeader& first) const
    {
        const uint32_t m = track_.nalLengthSize;
        if (unit.vcl) {
            const SliceHeader s = slice(p, unit);
            if (!s.ok || s.first || !knownSet(s.pictureSet))
                return false;
            return track_.hevc || !avc_.headerValid ||
                   (s.frameNum == first.frameNum && s.firstMb < avc_.picSizeInMbs);
        }
        const uint64_t payload = unit.size - m - (track_.hevc ? 2 : 1);
        if (track_.hevc) {
            if (unit.type == 36 || unit.type == 37)
                return payload == 0; // end of sequence / bitstream
            if (unit.type == 38)
                return payload > 0 && readU8(bytes_, p + m + 2) == 0xFF; // filler
            return unit.type == 40;                                     // suffix SEI
        }
        if (unit.type == 10 || unit.type == 11)
            return payload == 0;
        return unit.type == 12 && payload > 0 && readU8(bytes_, p + m + 1) == 0xFF;
    }

    // Recorders that repeat their parameter sets in the stream carry its timing there.
    void noteTiming(uint64_t p, const NalUnit& unit)
    {
        if (frameRate_ > 0)
            return;
        const uint64_t payload = p + track_.nalLengthSize + (track_.hevc ? 2 : 1);
        if (!track_.hevc && unit.type == 7)
            frameRate_ = avcFrameRate(bytes_, payload, p + unit.size);
        else if (track_.hevc && unit.type == 32)
            frameRate_ = hevcFrameRate(bytes_, payload, p + unit.size);
        else if (track_.hevc && unit.type == 33)
            frameRate_ = hevcSequenceFrameRate(bytes_, payload, p + unit.size);
    }

    void notePicture(uint64_t p, const NalUnit& unit, const SliceHeader& s)
    {
        started_ = true;
        const uint64_t header = p + track_.nalLengthSize;
        if (!track_.hevc && (readU8(bytes_, header) & 0x60) != 0)
            prevRefFrameNum_ = s.frameNum;
        if (!ordered_)
            return;
        if (s.pocLsb < 0) {
            ordered_ = false;
            return;
        }
        // IDR (and, in HEVC, BLA) pictures start the count afresh: each run gets an epoch, so
        // orders only grow from one run to the next.
        const bool idr = track_.hevc ? unit.type >= 16 && unit.type <= 20 : unit.type == 5;
        const int64_t maxLsb = int64_t{1} << (track_.hevc ? hevc_.pocLsbBits : avc_.pocLsbBits);
        if (idr) {
            ++epoch_;
            prevMsb_ = prevLsb_ = 0;
        }
        int64_t msb = prevMsb_;
        if (s.pocLsb < prevLsb_ && prevLsb_ - s.pocLsb >= maxLsb / 2)
            msb += maxLsb;
        else if (s.pocLsb > prevLsb_ && s.pocLsb - prevLsb_ > maxLsb / 2)
            msb -= maxLsb;
        // Stays far from overflow: an epoch never holds more than 2^32 pictures here.
        pictureOrder_ = (epoch_ << 34) + (msb + s.pocLsb + (int64_t{1} << 33));
        if (anchorsOrder(bytes_, header, unit.type, track_.hevc)) {
            prevMsb_ = msb;
            prevLsb_ = s.pocLsb;
        }
    }

    // Presentation ranks from picture orders through a small window: the picture with the lowest
    // order among those waiting is shown next. Reordering deeper than the window (never seen in
    // real streams) gives up composition offsets.
    void order(FoundTrack& found, uint64_t index)
    {
        if (!ordered_)
            return;
        if (pictureOrder_ < lastShown_) {
            ordered_ = false;
            return;
        }
        waiting_.emplace(pictureOrder_, index);
        if (waiting_.size() > kReorderWindow)
            settle(found);
    }
    void settle(FoundTrack& found)
    {
        const auto [shownOrder, index] = waiting_.top();
        waiting_.pop();
        lastShown_ = shownOrder;
        const int64_t shift = static_cast<int64_t>(rank_++) - static_cast<int64_t>(index);
        if (shift < -32768 || shift > 32767) {
            ordered_ = false;
            return;
        }
        if (ordered_)
            found.shownShift[index] = static_cast<int16_t>(shift);
    }

    ByteView bytes_;
    uint64_t end_;
    const CodecTrack& track_;
    NalReader reader_;
    uint64_t maxUnit_;
    AvcOrder avc_;
    HevcOrder hevc_;
    bool ordered_;
    bool started_ = false;
    uint32_t prevRefFrameNum_ = 0;
    int64_t epoch_ = 0, prevMsb_ = 0, prevLsb_ = 0, pictureOrder_ = 0;
    int64_t lastShown_ = std::numeric_limits<int64_t>::min();
    uint64_t rank_ = 0;
    std::priority_queue<std::pair<int64_t, uint64_t>, std::vector<std::pair<int64_t, uint64_t>>, std::greater<>>
        waiting_;
    SampleSpan firstSample_{0, 0};
    std::vector<SampleSpan> lastGroup_;
    double frameRate_ = 0;
};

// What an AAC track of the sample tells: its decoder configuration and frame duration.
struct AacTrack {
    IsoBox trak;
    ByteBuffer config; // AudioSpecificConfig
    uint32_t timescale = 0;
    uint32_t sampleDelta = 1024;
    uint32_t maxFrame = 0; // bytes: 6144 bits for each channel
};

// An MPEG-4 descriptor header at `q` (tag, then a length of up to four 7-bit groups).
bool readDescriptor(ByteView b, uint64_t& q, uint64_t end, uint32_t& tag, uint64_t& length)
{
    if (q >= end)
        return false;
    tag = readU8(b, q++);
    length = 0;
    for (int i = 0; i < 4 && q < end; ++i) {
        const uint8_t v = readU8(b, q++);
        length = (length << 7) | (v & 0x7F);
        if ((v & 0x80) == 0)
            return length <= end - q;
    }
    return false;
}

// The AudioSpecificConfig in an esds box's payload (after its version and flags).
ByteBuffer aacConfig(ByteView b, uint64_t q, uint64_t end)
{
    uint32_t tag = 0;
    uint64_t length = 0;
    if (!readDescriptor(b, q, end, tag, length) || tag != 3 || length < 3)
        return {};
    end = q + length;
    const uint8_t flags = readU8(b, q + 2);
    q += 3;
    if (flags & 0x80)
        q += 2;
    if (flags & 0x40)
        q += 1 + readU8(b, q);
    if (flags & 0x20)
        q += 2;
    if (!readDescriptor(b, q, end, tag, length) || tag != 4 || length < 13)
        return {};
    const uint8_t objectType = readU8(b, q);
    // MPEG-4 audio, or MPEG-2 AAC main, LC and SSR profiles.
    if (objectType != 0x40 && (objectType < 0x66 || objectType > 0x68))
        return {};
    end = q + length;
    q += 13;
    if (!readDescriptor(b, q, end, tag, length) || tag != 5 || length < 2)
        return {};
    return sliceBytes(b, q, length);
}

// The first sound track of the moov whose samples are AAC frames (MP4 and MOV sample entries
// alike: a MOV keeps the esds inside a "wave" box).
bool findAacTrack(ByteView moov, AacTrack& track)
{
    const IsoBox top = parseIsoBox(moov, 0, moov.size());
    if (!top.valid)
        return false;
    bool found = false;
    forEachIsoBox(moov, top.payloadStart(), top.end(), [&](const IsoBox& trak) {
        if (trak.type != "trak" || isoHandlerType(moov, trak) != "soun" || isoSampleEntryType(moov, trak) != "mp4a")
            return true;
        const IsoBox stsd = findIsoBoxPath(moov, trak.payloadStart(), trak.end(), {"mdia", "minf", "stbl", "stsd"});
        const uint64_t at = findBytes(moov, "esds", stsd.payloadStart());
        if (at == npos || at < 4 || at >= stsd.end())
            return true;
        const IsoBox esds = parseIsoBox(moov, at - 4, stsd.end());
        if (!esds.valid || esds.size < 12)
            return true;
        ByteBuffer config = aacConfig(moov, esds.payloadStart() + 4, esds.end());
        const uint32_t timescale = isoMediaTimescale(moov, trak);
        if (config.empty() || timescale == 0)
            return true;
        // audioObjectType (5 bits, 31 escapes to 6 more), frequency index (4, 15 adds 24 bits
        // of rate), channel configuration (4).
        uint64_t bit = (readU8(config, 0) >> 3) == 31 ? 11 : 5;
        bit += ((readBe16(config, bit / 8) >> (12 - bit % 8)) & 0xF) == 15 ? 28 : 4;
        const uint32_t channels = (readBe16(config, bit / 8) >> (12 - bit % 8)) & 0xF;
        track.trak = trak;
        track.config = std::move(config);
        track.timescale = timescale;
        const uint32_t delta = isoFirstSampleDelta(moov, trak);
        track.sampleDelta = delta != 0 ? delta : 1024;
        track.maxFrame = 768 * (channels == 0 || channels == 7 ? 8 : std::max<uint32_t>(channels, 1));
        found = true;
        return false;
    });
    return found;
}

// The audio track's side of the walk: a run of AAC frames, each placed by the decoder.
class AudioWalk {
public:
    AudioWalk(ByteView bytes, uint64_t end, const AacTrack& track)
        : bytes_(bytes), end_(end), maxFrame_(track.maxFrame), splitter_(track.config)
    {}

    bool ready() const { return splitter_.ready(); }

    // The frames that follow one another from `p` up to where `otherStarts` holds or the
    // media data ends, in `frames`; returns the end of the run (`p` when no frame starts there).
    // A frame whose end cannot be placed is left out.
    template <typename OtherStarts>
    uint64_t take(uint64_t p, const OtherStarts& otherStarts, std::vector<SampleSpan>& frames)
    {
        frames.clear();
        // A run most often ends where the next picture begins: up to there its frames are decoded
        // once, the last one ending with the bytes. Where they do not (a picture's start is only
        // taken for one, or the run goes on past it), the run is followed as below.
        const uint64_t reach = std::min<uint64_t>(end_, p + 4 * uint64_t{maxFrame_});
        uint64_t runEnd = p + 1;
        while (runEnd < reach && !otherStarts(runEnd))
            ++runEnd;
        if (runEnd < reach) {
            bool endsAtEnd = false;
            splitter_.split(bytes_.subspan(static_cast<size_t>(p), static_cast<size_t>(runEnd - p)), starts_, endsAtEnd);
            const size_t n = starts_.size();
            if (endsAtEnd && n > 0 && starts_[0] == 0) {
                for (size_t k = 0; k < n; ++k) {
                    const uint64_t from = p + starts_[k];
                    const uint64_t to = k + 1 < n ? p + starts_[k + 1] : runEnd;
                    if (!push(frames, from, to))
                        return from;
                }
                return runEnd;
            }
        }
        uint64_t at = p;
        while (at < end_ && (at == p || !otherStarts(at))) {
            const uint64_t windowEnd = std::min<uint64_t>(end_, at + 4 * uint64_t{maxFrame_});
            bool endsAtEnd = false;
            splitter_.split(bytes_.subspan(static_cast<size_t>(at), static_cast<size_t>(windowEnd - at)), starts_,
                            endsAtEnd);
            const size_t n = starts_.size();
            if (n == 0)
                return at;
            for (size_t k = 0; k + 1 < n; ++k) {
                const uint64_t next = at + starts_[k + 1];
                if (!push(frames, at + starts_[k], next))
                    return at + starts_[k];
                if (otherStarts(next))
                    return next;
            }
            const uint64_t last = at + starts_[n - 1];
            if (endsAtEnd) {
                if (!push(frames, last, windowEnd))
                    return last;
                at = windowEnd;
                continue;
            }
            // The frame after the last one failed: it may have been cut by the window when it
            // could reach past it (a frame is at most maxFrame long).
            if (windowEnd < end_ && n > 1 && last + 2 * uint64_t{maxFrame_} > windowEnd) {
                at = last;
                continue;
            }
            // Where the last frame ends: the next track's data, or the end of the media data.
            const uint64_t limit = std::min<uint64_t>(end_, last + maxFrame_);
            for (uint64_t q = last + 1; q <= limit; ++q) {
                if ((q == end_ || otherStarts(q)) &&
                    splitter_.isOneFrame(bytes_.subspan(static_cast<size_t>(last), static_cast<size_t>(q - last)))) {
                    push(frames, last, q);
                    return q;
                }
            }
            return last;
        }
        return at;
    }

private:
    bool push(std::vector<SampleSpan>& frames, uint64_t from, uint64_t to) const
    {
        if (to <= from || to - from > maxFrame_)
            return false;
        frames.emplace_back(from, static_cast<uint32_t>(to - from));
        return true;
    }

    ByteView bytes_;
    uint64_t end_;
    uint32_t maxFrame_;
    AacFrameSplitter splitter_;
    std::vector<uint32_t> starts_;
};

// After this much damage without a frame, an audio-only walk stops looking for more.
constexpr uint64_t kAudioResyncLimit = 1ull << 20;

// The largest sample of a track in the sample's own tables; 0 when they list none.
uint64_t largestSample(ByteView moov, const IsoBox& trak)
{
    const IsoBox stsz = findIsoBoxPath(moov, trak.payloadStart(), trak.end(), {"mdia", "minf", "stbl", "stsz"});
    if (!stsz.valid || stsz.size < 20)
        return 0;
    const uint64_t payload = stsz.payloadStart();
    const uint32_t constant = readBe32(moov, payload + 4);
    if (constant != 0)
        return constant;
    const uint64_t count = std::min<uint64_t>(readBe32(moov, payload + 8), (stsz.end() - payload - 12) / 4);
    uint64_t largest = 0;
    for (uint64_t i = 0; i < count; ++i)
        largest = std::max<uint64_t>(largest, readBe32(moov, payload + 12 + 4 * i));
    return largest;
}

// Whether the two tracks keep pace at the sample's rates. At every switch from one track's data to
// the other's, the sound found so far lasts about as long as the pictures found so far: recorders
// interleave by time, so the difference stays within a few runs of either track. A frame rate or
// sample rate other than the recording's makes it drift with the length of the recording.
class TrackPace {
public:
    TrackPace(double videoFrame, double audioFrame) : videoFrame_(videoFrame), audioFrame_(audioFrame) {}

    void meet(uint64_t videoSamples, uint64_t audioSamples)
    {
        const double run = std::max(static_cast<double>(videoSamples - lastVideo_) * videoFrame_,
                                    static_cast<double>(audioSamples - lastAudio_) * audioFrame_);
        longestRun_ = std::max(longestRun_, run);
        lastVideo_ = videoSamples;
        lastAudio_ = audioSamples;
        const double video = static_cast<double>(videoSamples) * videoFrame_;
        const double apart = static_cast<double>(audioSamples) * audioFrame_ - video;
        lowest_ = std::min(lowest_, apart);
        highest_ = std::max(highest_, apart);
        elapsed_ = video;
    }

    bool agrees() const
    {
        if (videoFrame_ <= 0 || audioFrame_ <= 0 || highest_ < lowest_)
            return true;
        return highest_ - lowest_ <= std::max(0.03 * elapsed_, 4 * longestRun_);
    }

private:
    double videoFrame_, audioFrame_;
    uint64_t lastVideo_ = 0, lastAudio_ = 0;
    double lowest_ = std::numeric_limits<double>::max();
    double highest_ = std::numeric_limits<double>::lowest();
    double elapsed_ = 0, longestRun_ = 0;
};

struct WalkResult {
    FoundTrack video, audio;
    SampleSpan firstPicture{0, 0};
    std::vector<SampleSpan> lastGroup;
    bool paceAgrees = true;
    double frameRate = 0; // stated by the stream itself, 0 when it states none
};

// Checks that the tables being gathered stay within the memory a repair may hold; the moov
// written from them takes about as much again.
void checkMemory(const WalkResult& w, uint64_t limit)
{
    if ((w.video.memory() + w.audio.memory()) * 2 > limit)
        throw std::bad_alloc();
}

// Walks the media data from `from` (its payload's start, or a later place from which the walk
// looks for the next picture a decoder can start from); `stop`, when set, ends it early.
void walkMdat(ByteView bytes, const IsoBox& mdat, const CodecTrack* video, const AacTrack* audio, uint64_t maxUnit,
              uint64_t memoryLimit, WalkResult& w, uint64_t from, const std::atomic<bool>* stop = nullptr)
{
    const uint64_t end = std::min<uint64_t>(mdat.end(), bytes.size());
    std::optional<VideoWalk> pictures;
    if (video != nullptr)
        pictures.emplace(bytes, end, *video, maxUnit);
    std::optional<AudioWalk> frames;
    if (audio != nullptr)
        frames.emplace(bytes, end, *audio);
    if (frames && !frames->ready())
        frames.reset();
    const auto pictureAt = [&](uint64_t q) { return pictures && pictures->pictureAt(q); };
    std::vector<SampleSpan> run;
    uint64_t counted = 0;
    TrackPace pace(pictures && frames ? static_cast<double>(video->sampleDelta) / video->timescale : 0,
                   pictures && frames ? static_cast<double>(audio->sampleDelta) / audio->timescale : 0);
    int lastTrack = 0; // 1 video, 2 audio
    const auto switchTo = [&](int track) {
        if (lastTrack != 0 && lastTrack != track)
            pace.meet(w.video.sizes.size(), w.audio.sizes.size());
        lastTrack = track;
    };
    uint64_t p = from;
    // A walk from inside the media data starts at the first picture a decoder can start from: the
    // bytes before it are no sample's start, and decoding them as sound would leave the audio
    // decoder set up for something else.
    if (from != mdat.payloadStart() && pictures) {
        while (p < end && !pictureAt(p)) {
            if ((p & 0xFFFF) == 0 && stop != nullptr && stop->load(std::memory_order_relaxed))
                return;
            p = pictures->nextCandidate(p + 1);
        }
    }
    while (p < end) {
        checkpoint(p, end);
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            break;
        if (pictureAt(p)) {
            switchTo(1);
            w.audio.closeChunk();
            p = pictures->take(p, w.video);
        } else if (const uint64_t q = frames ? frames->take(p, pictureAt, run) : p; q > p && !run.empty()) {
            switchTo(2);
            w.video.closeChunk();
            for (const SampleSpan& f : run)
                w.audio.add(f.first, f.second);
            p = q;
        } else {
            // Neither track: damage. Skipped up to the next picture (or, without video, up to
            // the next AAC frame, within a bound: every try is a decode).
            w.video.closeChunk();
            w.audio.closeChunk();
            const uint64_t skipFrom = p;
            const auto next = [&](uint64_t at) { return pictures ? pictures->nextCandidate(at) : at; };
            p = next(p + 1);
            while (p < end && !pictureAt(p)) {
                checkpointStep(p, end);
                if (stop != nullptr && (p & 0xFFFF) == 0 && stop->load(std::memory_order_relaxed))
                    break;
                if (!pictures && frames) {
                    if (p - skipFrom > kAudioResyncLimit) {
                        p = end;
                        break;
                    }
                    if (frames->take(p, pictureAt, run) > p && !run.empty())
                        break;
                }
                p = next(p + 1);
            }
        }
        const uint64_t samples = w.video.sizes.size() + w.audio.sizes.size();
        if (samples - counted >= 65536) {
            counted = samples;
            checkMemory(w, memoryLimit);
        }
        if (samples >= 0xFFFFFFFFull)
            break;
    }
    w.video.closeChunk();
    w.audio.closeChunk();
    w.paceAgrees = pace.agrees();
    if (pictures) {
        pictures->finish(w.video);
        w.firstPicture = pictures->firstSample();
        w.frameRate = pictures->frameRate();
        w.lastGroup = pictures->lastGroup();
    }
    checkMemory(w, memoryLimit);
}

} // namespace

std::unique_ptr<AudioSampleDecoder> soundSampleDecoder(ByteView moov, const IsoBox& trak)
{
    std::unique_ptr<AudioSampleDecoder> decoder;
    const IsoBox stsd = findIsoBoxPath(moov, trak.payloadStart(), trak.end(), {"mdia", "minf", "stbl", "stsd"});
    const std::string entry = isoSampleEntryType(moov, trak);
    if (isoHandlerType(moov, trak) != "soun" || !stsd.valid)
        return decoder;
    const uint64_t from = stsd.payloadStart() + 16;
    const uint64_t at = entry == "mp4a" ? findBytes(moov, "esds", from) : findBytes(moov, "alac", from);
    const IsoBox box = at != npos && at >= 4 && at < stsd.end() ? parseIsoBox(moov, at - 4, stsd.end()) : IsoBox{};
    if (entry == "mp4a" && box.valid && box.size >= 12) {
        const ByteBuffer config = aacConfig(moov, box.payloadStart() + 4, box.end());
        if (!config.empty())
            decoder = std::make_unique<AudioSampleDecoder>(AudioSampleDecoder::Codec::Aac, config);
    } else if (entry == "alac" && box.valid && box.size >= 36) {
        decoder = std::make_unique<AudioSampleDecoder>(AudioSampleDecoder::Codec::Alac,
                                                       sliceBytes(moov, box.offset, box.size));
    }
    if (decoder && !decoder->ready())
        decoder.reset();
    return decoder;
}

bool moovAudioFitsMedia(ByteView moov, uint64_t moovBase, ByteView bytes, const IsoBox& mdat, uint64_t checkAtMost)
{
    const uint64_t payloadEnd = std::min<uint64_t>(mdat.end(), bytes.size());
    uint64_t end = 0;
    if (!mdat.valid || payloadEnd < mdat.payloadStart() || !checkedAdd(moovBase, payloadEnd - mdat.payloadStart(), end))
        return false;
    // One decoder for each sound track whose samples can be told apart: AAC and ALAC with a
    // sample size table (equal sizes come as whole chunks).
    std::map<uint64_t, std::unique_ptr<AudioSampleDecoder>> decoders;
    const auto decoderFor = [&](const IsoBox& trak) -> AudioSampleDecoder* {
        auto found = decoders.find(trak.offset);
        if (found == decoders.end()) {
            const IsoBox stsz =
                findIsoBoxPath(moov, trak.payloadStart(), trak.end(), {"mdia", "minf", "stbl", "stsz"});
            const bool oneByOne = stsz.valid && readBe32(moov, stsz.payloadStart() + 4) == 0;
            found = decoders.emplace(trak.offset, oneByOne ? soundSampleDecoder(moov, trak) : nullptr).first;
        }
        return found->second.get();
    };
    uint64_t checkable = 0;
    if (!isoSampleTablesFit(moov, moovBase, end, [&](const IsoBox& trak, uint64_t, uint64_t) {
            checkable += decoderFor(trak) != nullptr ? 1 : 0;
            return true;
        }))
        return false;
    // Spread over the whole file, a thousand samples tell whether the frames begin where the
    // tables say; damage inside a few frames is no reason to refuse them.
    const uint64_t stride = std::max<uint64_t>(1, checkable / std::max<uint64_t>(1, checkAtMost));
    uint64_t seen = 0, checked = 0, failed = 0;
    // The frames looked at lie far apart: each is read on its own (see InputWindow).
    InputWindow media(bytes, 1);
    isoSampleTablesFit(moov, moovBase, end, [&](const IsoBox& trak, uint64_t offset, uint64_t size) {
        AudioSampleDecoder* decoder = decoderFor(trak);
        if (decoder == nullptr || seen++ % stride != 0)
            return true;
        ++checked;
        const uint64_t from = offset - moovBase + mdat.payloadStart();
        if (size == 0 || !decoder->decodesAlone(media.view(from, size)))
            ++failed;
        return true;
    });
    return failed * 10 <= checked;
}

struct PictureDecodeCheck::State {
    bool hevc = false;
    ByteBuffer config;
    ByteView first;
    std::atomic<bool> stop{false};
    // Set by the helper thread, read once it is joined.
    std::vector<SampleSpan> group;
    bool groupDecodes = false;
    std::thread helper;
    // For a check started on a guess: the guess (the last group of a walk over the media data's
    // end) is told once that walk is over.
    std::mutex mutex;
    std::condition_variable walked;
    bool guessReady = false;
    std::vector<SampleSpan> guess;

    void decodeGroup(ByteView bytes, const std::vector<SampleSpan>& spans)
    {
        std::vector<ByteView> views;
        for (const SampleSpan& s : spans)
            views.push_back(bytes.subspan(static_cast<size_t>(s.first), s.second));
        groupDecodes = pictureGroupDecodes(hevc, config, views, &stop);
    }

    void stopHelper()
    {
        stop.store(true);
        if (helper.joinable())
            helper.join();
    }

    ~State() { stopHelper(); }
};

PictureDecodeCheck::PictureDecodeCheck(std::unique_ptr<State> state) : state_(std::move(state)) {}

PictureDecodeCheck::~PictureDecodeCheck() { state_->stopHelper(); }

bool PictureDecodeCheck::passed()
{
    State& s = *state_;
    const bool first = videoSamplesDecode(s.hevc, s.config, {s.first});
    if (s.helper.joinable())
        s.helper.join();
    return first && s.groupDecodes;
}

bool rebuildSampleTables(ByteView templateMoov, ByteView bytes, const IsoBox& mdat, SampleTableRebuild& rebuilt,
                         uint64_t memoryLimit, bool leaveDecodingToCaller)
{
    rebuilt = SampleTableRebuild{};
    const IsoBox top = parseIsoBox(templateMoov, 0, templateMoov.size());
    if (!mdat.valid || !top.valid)
        return false;
    CodecTrack video;
    const bool haveVideo = findCodecTrack(templateMoov, video);
    AacTrack audio;
    const bool haveAudio = findAacTrack(templateMoov, audio);
    const uint32_t movieTimescale = isoMovieTimescale(templateMoov);
    if ((!haveVideo && !haveAudio) || movieTimescale == 0)
        return false;
    // A unit larger than many times the sample's largest picture is not one of this device's.
    const uint64_t maxUnit =
        haveVideo ? std::max<uint64_t>(largestSample(templateMoov, video.trak) * 16, 4ull << 20) : 0;

    // Where the decoding is left to the caller, it starts on a guess before the walk: a second walk
    // over the media data's last stretch, from the first picture a decoder can start from, finds
    // the last picture group and decodes it on a helper thread while this walk goes on. The two
    // walks agree from that picture on; where the guess is not this walk's last group after all,
    // it is dropped and the group decoded afterwards.
    const uint64_t mediaEnd = std::min<uint64_t>(mdat.end(), bytes.size());
    const uint64_t payload = mediaEnd > mdat.payloadStart() ? mediaEnd - mdat.payloadStart() : 0;
    auto check = std::make_unique<PictureDecodeCheck::State>();
    if (haveVideo) {
        check->hevc = video.hevc;
        check->config.assign(video.config.begin(), video.config.end());
    }
    if (haveVideo && leaveDecodingToCaller && payload >= kGuessFromMedia) {
        PictureDecodeCheck::State* state = check.get();
        try {
            // The walk's references are held only while it runs: the rebuild waits for it (or
            // stops it) before it returns. The decoding after it holds its own copies.
            check->helper = std::thread([=, &mdat, &video, &audio] {
                // A stretch that holds a picture a decoder can start from holds the last group's
                // start: the shortest of a few that does. What looks like such a picture may lie
                // inside another sample's data; the walk from it then places samples in little of
                // what follows, and the next one is tried.
                std::vector<SampleSpan> guess;
                uint64_t from = mediaEnd - std::min(kGuessTail, payload);
                for (int attempt = 0; attempt < kGuessAttempts && guess.empty() && !state->stop.load(); ++attempt) {
                    try {
                        WalkResult tailWalk;
                        walkMdat(bytes, mdat, &video, haveAudio ? &audio : nullptr, maxUnit, memoryLimit, tailWalk,
                                 from, &state->stop);
                        const uint64_t start = tailWalk.firstPicture.first;
                        if (tailWalk.firstPicture.second == 0) {
                            // No picture to start from in this stretch: a longer one.
                            const uint64_t longer = (mediaEnd - from) * 4;
                            if (mediaEnd - from >= payload / 4)
                                break;
                            from = mediaEnd - std::min(longer, payload);
                            continue;
                        }
                        if ((tailWalk.video.bytes + tailWalk.audio.bytes) >= (mediaEnd - start) / 10 * 9)
                            guess = std::move(tailWalk.lastGroup);
                        else
                            from = start + 1;
                    } catch (...) {
                        break; // no memory for the second walk: no guess
                    }
                }
                {
                    const std::lock_guard lock(state->mutex);
                    state->guess = guess;
                    state->guessReady = true;
                }
                state->walked.notify_all();
                if (!guess.empty() && !state->stop.load()) {
                    try {
                        state->group = std::move(guess);
                        state->decodeGroup(bytes, state->group);
                    } catch (...) {
                        state->groupDecodes = false;
                    }
                }
            });
        } catch (const std::system_error&) {
        }
    }

    WalkResult w;
    walkMdat(bytes, mdat, haveVideo ? &video : nullptr, haveAudio ? &audio : nullptr, maxUnit, memoryLimit, w,
             mdat.payloadStart());
    rebuilt.videoTrack = haveVideo;
    rebuilt.videoSamples = w.video.sizes.size();
    rebuilt.audioSamples = w.audio.sizes.size();
    rebuilt.samples = rebuilt.videoSamples + rebuilt.audioSamples;
    rebuilt.covered = w.video.bytes + w.audio.bytes;
    rebuilt.timingAgrees = w.paceAgrees;
    // Where the stream states its own frame rate, the sample's frame duration must give it.
    if (haveVideo && w.frameRate > 0) {
        const double sampleRate = static_cast<double>(video.timescale) / video.sampleDelta;
        rebuilt.timingAgrees = rebuilt.timingAgrees && std::abs(sampleRate - w.frameRate) <= w.frameRate * 0.01;
    }
    if (rebuilt.samples == 0 || (haveVideo && rebuilt.videoSamples == 0))
        return false;

    // The first picture must decode on its own, and the last picture group from its start.
    if (haveVideo) {
        const auto view = [&](const SampleSpan& s) { return bytes.subspan(static_cast<size_t>(s.first), s.second); };
        if (leaveDecodingToCaller) {
            check->first = view(w.firstPicture);
            bool guessed = false;
            if (check->helper.joinable()) {
                // The second walk is nearly always over by now; while it is not, a cancelled run
                // stops waiting (and the walk, as `check` goes).
                std::unique_lock lock(check->mutex);
                const auto ready = [&] { return check->guessReady; };
                while (!check->walked.wait_for(lock, std::chrono::milliseconds(50), ready)) {
                    lock.unlock();
                    checkCancelled();
                    lock.lock();
                }
                guessed = check->guess == w.lastGroup;
            }
            if (!guessed) {
                check->stopHelper();
                check->stop.store(false);
                check->group = w.lastGroup;
                check->groupDecodes = false;
                try {
                    check->helper = std::thread([state = check.get(), bytes] {
                        try {
                            state->decodeGroup(bytes, state->group);
                        } catch (...) {
                            state->groupDecodes = false;
                        }
                    });
                } catch (const std::system_error&) {
                    check->decodeGroup(bytes, check->group); // no thread to be had: decoded here
                }
            }
            rebuilt.videoDecodes = true;
            rebuilt.pictureCheck = std::make_unique<PictureDecodeCheck>(std::move(check));
        } else {
            std::vector<ByteView> last;
            for (const SampleSpan& s : w.lastGroup)
                last.push_back(view(s));
            rebuilt.videoDecodes = videoSamplesDecode(video.hevc, video.config, {view(w.firstPicture)}) &&
                                   pictureGroupDecodes(video.hevc, video.config, last);
        }
    } else {
        rebuilt.videoDecodes = true;
    }

    std::vector<RebuiltTrack> kept;
    uint64_t movieDuration = 0;
    const auto keep = [&](const IsoBox& trak, const FoundTrack& found, uint32_t delta, uint32_t timescale) {
        RebuiltTrack t{&trak, &found, delta, 0, 0};
        t.mediaDuration = found.sizes.size() * uint64_t{delta}; // below 2^32 samples of 2^32 ticks
        t.movieDuration = isoMovieTime(t.mediaDuration, movieTimescale, timescale);
        movieDuration = std::max(movieDuration, t.movieDuration);
        kept.push_back(t);
    };
    if (haveVideo)
        keep(video.trak, w.video, video.sampleDelta, video.timescale);
    if (haveAudio && !w.audio.sizes.empty())
        keep(audio.trak, w.audio, audio.sampleDelta, audio.timescale);

    uint64_t tables = templateMoov.size();
    for (const RebuiltTrack& t : kept)
        tables += 128 + t.found->sizes.size() * 12 + t.found->chunkOffsets.size() * 8 + t.found->chunkRuns.size() * 12;
    if (tables > memoryLimit)
        throw std::bad_alloc();
    rebuilt.moov.reserve(static_cast<size_t>(tables));
    BoxWriter writer(rebuilt.moov);
    writer.open("moov");
    bool ok = true;
    forEachIsoBox(templateMoov, top.payloadStart(), top.end(), [&](const IsoBox& child) {
        if (child.type == "trak") {
            const auto t = std::find_if(kept.begin(), kept.end(),
                                        [&](const RebuiltTrack& k) { return k.trak->offset == child.offset; });
            if (t != kept.end())
                ok = copyTrakBox(writer, templateMoov, child, *t, 1) && ok;
            else
                rebuilt.leftOut.push_back(isoTrackName(templateMoov, child));
        } else if (child.type != "mvex") {
            const uint64_t at = rebuilt.moov.size();
            appendRange(rebuilt.moov, templateMoov, child.offset, child.size);
            if (child.type == "mvhd")
                patchIsoDuration(rebuilt.moov, at, child.size, movieDuration);
        }
        return true;
    });
    if (!writer.close() || !ok) {
        rebuilt.moov.clear();
        return false;
    }
    return true;
}

bool rebuiltTablesHold(const SampleTableRebuild& rebuilt, ByteView bytes, const IsoBox& mdat)
{
    const uint64_t end = std::min<uint64_t>(mdat.end(), bytes.size());
    const uint64_t payload = end > mdat.payloadStart() ? end - mdat.payloadStart() : 0;
    return rebuilt.videoDecodes && rebuilt.timingAgrees && rebuilt.covered >= payload / 10 * 9;
}

void noteTracksLeftOut(RepairResult& result, const SampleTableRebuild& rebuilt)
{
    for (const std::string& track : rebuilt.leftOut)
        result.notes.push_back("the sample's " + track +
                               " could not be rebuilt from this file's media data and is left out");
}

} // namespace data_repair
