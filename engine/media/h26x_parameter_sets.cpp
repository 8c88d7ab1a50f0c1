#include "media/h26x_parameter_sets.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace data_repair {

namespace {

// Reads the bits of one NAL unit's payload with its emulation-prevention bytes removed. Reads
// past the end give zeros and mark the reader failed.
class BitReader {
public:
    BitReader(ByteView bytes, uint64_t from, uint64_t to, size_t limit = kMaxHeader)
    {
        int zeros = 0;
        for (uint64_t i = from; i < to && rbsp_.size() < limit; ++i) {
            const uint8_t b = readU8(bytes, i);
            if (zeros >= 2 && b == 3) {
                zeros = 0;
                continue;
            }
            zeros = b == 0 ? zeros + 1 : 0;
            rbsp_.push_back(b);
        }
    }
    uint32_t bits(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ >= rbsp_.size() * 8) {
                failed_ = true;
                return 0;
            }
            v = (v << 1) | ((rbsp_[pos_ / 8] >> (7 - pos_ % 8)) & 1u);
            ++pos_;
        }
        return v;
    }
    uint32_t ue()
    {
        int zeros = 0;
        while (bits(1) == 0 && !failed_)
            if (++zeros > 31)
                failed_ = true;
        return failed_ ? 0 : ((1u << zeros) - 1 + bits(zeros));
    }
    int32_t se()
    {
        const uint32_t v = ue();
        return (v & 1) ? static_cast<int32_t>((v + 1) / 2) : -static_cast<int32_t>(v / 2);
    }
    bool failed() const { return failed_; }

    // Parameter sets are read up to this many bytes; a slice needs only its first few.
    static constexpr size_t kMaxHeader = 4096;
    static constexpr size_t kSliceHeader = 64;

private:
    ByteBuffer rbsp_;
    uint64_t pos_ = 0;
    bool failed_ = false;
};

// The fields H.264 and HEVC video usability information share before their own: aspect ratio,
// overscan, video signal and chroma sample locations.
void skipVuiPictureFields(BitReader& r)
{
    if (r.bits(1) && r.bits(8) == 255)
        r.bits(32); // sample aspect ratio
    if (r.bits(1))
        r.bits(1); // overscan
    if (r.bits(1)) {
        r.bits(4);
        if (r.bits(1))
            r.bits(24); // colour description
    }
    if (r.bits(1)) {
        r.ue();
        r.ue(); // chroma sample locations
    }
}

// The num_units_in_tick and time_scale of a timing info, as ticks a second; 0 when either is 0
// or they cannot be read.
double ticksPerSecond(BitReader& r)
{
    const uint32_t unitsInTick = r.bits(32);
    const uint32_t timeScale = r.bits(32);
    if (r.failed() || unitsInTick == 0 || timeScale == 0)
        return 0;
    return static_cast<double>(timeScale) / unitsInTick;
}

// The fields of a sequence parameter set up to frame_mbs_only_flag, read from `r`.
AvcOrder readAvcSequence(BitReader& r)
{
    AvcOrder order;
    const uint32_t profile = r.bits(8);
    r.bits(16); // constraint flags, level
    r.ue();     // seq_parameter_set_id
    static const std::array<uint32_t, 13> high = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
    if (std::find(high.begin(), high.end(), profile) != high.end()) {
        const uint32_t chroma = r.ue();
        if (chroma == 3)
            order.separateColourPlane = r.bits(1) != 0;
        r.ue();
        r.ue();
        r.bits(1);
        if (r.bits(1)) { // scaling matrices: skipped list by list
            for (int i = 0; i < (chroma == 3 ? 12 : 8) && !r.failed(); ++i) {
                if (!r.bits(1))
                    continue;
                int last = 8, next = 8;
                for (int j = 0; j < (i < 6 ? 16 : 64) && next != 0; ++j) {
                    next = (last + r.se() + 256) % 256;
                    last = next == 0 ? last : next;
                }
            }
        }
    }
    order.frameNumBits = r.ue() + 4;
    order.pocType = r.ue();
    if (order.pocType == 0)
        order.pocLsbBits = r.ue() + 4;
    if (order.pocType == 1) { // orders by frame number deltas: left to the decoder
        r.bits(1);
        r.se();
        r.se();
        for (uint32_t n = r.ue(); n > 0 && n < 256 && !r.failed(); --n)
            r.se();
    }
    r.ue();    // max_num_ref_frames
    r.bits(1); // gaps
    const uint64_t width = uint64_t{r.ue()} + 1;
    const uint64_t height = uint64_t{r.ue()} + 1;
    order.frameMbsOnly = r.bits(1) != 0;
    order.picSizeInMbs = static_cast<uint32_t>(std::min<uint64_t>(width * height * (order.frameMbsOnly ? 1 : 2), 1u << 24));
    order.headerValid = !r.failed() && order.frameNumBits <= 16 && order.pocLsbBits <= 16 && order.pocType <= 2;
    order.valid = order.headerValid && order.pocType == 0;
    return order;
}

} // namespace

// Pictures a second as the timing of an H.264 sequence parameter set (its NAL unit payload at
// [from, to)) states them; 0 when it states none.
double avcFrameRate(ByteView bytes, uint64_t from, uint64_t to)
{
    BitReader r(bytes, from, to);
    const AvcOrder order = readAvcSequence(r);
    if (!order.headerValid)
        return 0;
    if (!order.frameMbsOnly)
        r.bits(1); // mb_adaptive_frame_field_flag
    r.bits(1);     // direct_8x8_inference_flag
    if (r.bits(1))
        for (int i = 0; i < 4; ++i)
            r.ue(); // frame cropping
    if (!r.bits(1))
        return 0; // no VUI
    skipVuiPictureFields(r);
    if (!r.bits(1))
        return 0;
    return ticksPerSecond(r) / 2.0; // two fields a frame
}

AvcOrder readAvcOrder(ByteView config)
{
    if (config.size() < 8 || (readU8(config, 5) & 0x1F) == 0)
        return AvcOrder{};
    const uint64_t length = readBe16(config, 6);
    if (length < 4 || 8 + length > config.size())
        return AvcOrder{};
    BitReader r(config, 9, 8 + length); // past the one-byte NAL header
    AvcOrder order = readAvcSequence(r);
    // The picture parameter sets follow the sequence parameter sets.
    uint64_t q = 6;
    for (uint32_t n = readU8(config, 5) & 0x1F; n > 0 && q + 2 <= config.size(); --n)
        q += 2 + readBe16(config, q);
    for (uint32_t n = q < config.size() ? readU8(config, q) : 0; n > 0 && q + 3 <= config.size(); --n) {
        const uint64_t ppsLength = readBe16(config, q + 1);
        if (ppsLength >= 2 && q + 3 + ppsLength <= config.size()) {
            BitReader pps(config, q + 4, q + 3 + ppsLength);
            const uint32_t id = pps.ue();
            if (!pps.failed() && id < 256)
                order.pictureSets.set(id);
        }
        q += 2 + ppsLength;
    }
    return order;
}

SliceHeader readAvcSlice(ByteView bytes, uint64_t p, uint64_t size, uint32_t m, const AvcOrder& order, bool idr)
{
    SliceHeader s;
    BitReader r(bytes, p + m + 1, p + size, BitReader::kSliceHeader);
    s.firstMb = r.ue();
    s.first = s.firstMb == 0;
    s.sliceType = r.ue();
    s.pictureSet = r.ue();
    if (order.headerValid) {
        if (order.separateColourPlane)
            r.bits(2);
        s.frameNum = r.bits(static_cast<int>(order.frameNumBits));
        if (!order.frameMbsOnly && r.bits(1))
            r.bits(1);
        if (idr)
            r.ue();
        if (order.pocType == 0)
            s.pocLsb = r.bits(static_cast<int>(order.pocLsbBits));
    }
    s.ok = !r.failed() && s.sliceType <= 9 && s.pictureSet < 256;
    if (s.pocLsb >= 0 && r.failed())
        s.pocLsb = -1;
    return s;
}

namespace {

// An HEVC profile_tier_level with `subLayers` sub-layers above the first (at most 7), read
// past: the general profile, tier and level, then what each sub-layer says of its own.
void skipProfileTierLevel(BitReader& r, uint32_t subLayers)
{
    r.bits(8); // general profile, 32 compatibility flags, 48 constraint bits, level
    r.bits(32);
    r.bits(24);
    r.bits(24);
    r.bits(8);
    std::array<bool, 8> profilePresent{}, levelPresent{};
    for (uint32_t i = 0; i < subLayers; ++i) {
        profilePresent[i] = r.bits(1) != 0;
        levelPresent[i] = r.bits(1) != 0;
    }
    for (uint32_t i = subLayers; subLayers > 0 && i < 8; ++i)
        r.bits(2);
    for (uint32_t i = 0; i < subLayers; ++i) {
        if (profilePresent[i]) {
            r.bits(32);
            r.bits(32);
            r.bits(24);
        }
        if (levelPresent[i])
            r.bits(8);
    }
}

// The decoded picture buffer sizes and reorder limits of an HEVC parameter set: for every
// sub-layer, or only the highest.
void skipSubLayerOrdering(BitReader& r, uint32_t subLayers)
{
    for (uint32_t i = r.bits(1) ? 0 : subLayers; i <= subLayers && !r.failed(); ++i) {
        r.ue();
        r.ue();
        r.ue();
    }
}

// The fields of an HEVC sequence parameter set that come before its own.
struct HevcSequenceHead {
    uint32_t subLayers = 0;
    bool separateColourPlane = false;
};

// Reads an HEVC sequence parameter set (its NAL unit payload) up to and including the bit
// depths: the profile, tier and level, the picture size and the conformance window.
HevcSequenceHead readHevcSequenceHead(BitReader& r)
{
    HevcSequenceHead head;
    r.bits(4);
    head.subLayers = r.bits(3);
    r.bits(1);
    skipProfileTierLevel(r, head.subLayers);
    r.ue(); // sps id
    if (r.ue() == 3)
        head.separateColourPlane = r.bits(1) != 0;
    r.ue(); // width
    r.ue(); // height
    if (r.bits(1))
        for (int i = 0; i < 4; ++i)
            r.ue(); // conformance window
    r.ue();
    r.ue(); // bit depths
    return head;
}

} // namespace

HevcOrder readHevcOrder(ByteView config)
{
    HevcOrder order;
    if (config.size() < 23)
        return order;
    uint64_t sps = npos, spsEnd = 0, pps = npos, ppsEnd = 0;
    uint64_t q = 23;
    for (uint32_t a = readU8(config, 22); a > 0 && q + 3 <= config.size(); --a) {
        const uint32_t type = readU8(config, q) & 0x3F;
        uint32_t count = readBe16(config, q + 1);
        q += 3;
        for (; count > 0 && q + 2 <= config.size(); --count) {
            const uint64_t length = readBe16(config, q);
            q += 2;
            if (q + length > config.size())
                return order;
            if (type == 33 && sps == npos)
                std::tie(sps, spsEnd) = std::pair(q + 2, q + length);
            if (type == 34 && pps == npos)
                std::tie(pps, ppsEnd) = std::pair(q + 2, q + length);
            if (type == 34 && length > 2) {
                BitReader ids(config, q + 2, q + length);
                const uint32_t id = ids.ue();
                if (!ids.failed() && id < 64)
                    order.pictureSets.set(id);
            }
            q += length;
        }
    }
    if (sps == npos || pps == npos)
        return order;
    BitReader r(config, sps, spsEnd);
    order.separateColourPlane = readHevcSequenceHead(r).separateColourPlane;
    order.pocLsbBits = r.ue() + 4;
    BitReader p(config, pps, ppsEnd);
    p.ue();
    p.ue();
    p.bits(1); // dependent slice segments: only first segments are read, which never carry the flag
    order.outputFlagPresent = p.bits(1) != 0;
    order.extraSliceHeaderBits = p.bits(3);
    order.valid = !r.failed() && !p.failed() && order.pocLsbBits <= 16;
    return order;
}

// Pictures a second as the timing of an HEVC video parameter set (its NAL unit payload at
// [from, to)) states them; 0 when it states none.
double hevcFrameRate(ByteView bytes, uint64_t from, uint64_t to)
{
    BitReader r(bytes, from, to);
    r.bits(4); // vps id
    r.bits(2);
    r.bits(6); // max layers
    const uint32_t subLayers = r.bits(3);
    r.bits(1);
    r.bits(16);
    skipProfileTierLevel(r, subLayers);
    skipSubLayerOrdering(r, subLayers);
    const uint32_t maxLayerId = r.bits(6);
    const uint32_t layerSets = r.ue();
    if (r.failed() || layerSets > 1023)
        return 0;
    for (uint32_t i = 1; i <= layerSets && !r.failed(); ++i)
        for (uint32_t j = 0; j <= maxLayerId; ++j)
            r.bits(1);
    if (!r.bits(1))
        return 0;
    return ticksPerSecond(r);
}

// Pictures a second as the VUI of an HEVC sequence parameter set (its NAL unit payload at
// [from, to)) states them; 0 when it states none.
double hevcSequenceFrameRate(ByteView bytes, uint64_t from, uint64_t to)
{
    BitReader r(bytes, from, to);
    const uint32_t subLayers = readHevcSequenceHead(r).subLayers;
    const uint32_t pocLsbBits = r.ue() + 4;
    if (r.failed() || pocLsbBits > 16)
        return 0;
    skipSubLayerOrdering(r, subLayers);
    for (int i = 0; i < 6; ++i)
        r.ue(); // coding and transform block sizes, hierarchy depths
    if (r.bits(1) && r.bits(1)) { // scaling list data
        for (int size = 0; size < 4 && !r.failed(); ++size) {
            for (int matrix = 0; matrix < 6; matrix += size == 3 ? 3 : 1) {
                if (!r.bits(1)) {
                    r.ue();
                    continue;
                }
                if (size > 1)
                    r.se();
                for (int k = 0; k < std::min(64, 1 << (4 + (size << 1))) && !r.failed(); ++k)
                    r.se();
            }
        }
    }
    r.bits(1); // amp
    r.bits(1); // sample adaptive offset
    if (r.bits(1)) {
        r.bits(8);
        r.ue();
        r.ue();
        r.bits(1); // pcm
    }
    const uint32_t sets = r.ue();
    if (r.failed() || sets > 64)
        return 0;
    std::array<uint32_t, 65> deltaPocs{};
    for (uint32_t i = 0; i < sets && !r.failed(); ++i) {
        if (i != 0 && r.bits(1)) { // predicted from the set before
            r.bits(1);
            r.ue();
            uint32_t used = 0;
            for (uint32_t j = 0; j <= deltaPocs[i - 1] && !r.failed(); ++j)
                used += (r.bits(1) || r.bits(1)) ? 1 : 0;
            deltaPocs[i] = std::min<uint32_t>(used, 32);
            continue;
        }
        const uint32_t negative = r.ue();
        const uint32_t positive = r.ue();
        if (negative > 16 || positive > 16)
            return 0;
        for (uint32_t j = 0; j < negative + positive; ++j) {
            r.ue();
            r.bits(1);
        }
        deltaPocs[i] = negative + positive;
    }
    if (r.bits(1)) { // long-term pictures
        const uint32_t longTerm = r.ue();
        if (longTerm > 32)
            return 0;
        for (uint32_t i = 0; i < longTerm; ++i) {
            r.bits(static_cast<int>(pocLsbBits));
            r.bits(1);
        }
    }
    r.bits(1); // temporal motion vector prediction
    r.bits(1); // strong intra smoothing
    if (!r.bits(1))
        return 0; // no VUI
    skipVuiPictureFields(r);
    r.bits(3); // neutral chroma, field sequence, frame field info
    if (r.bits(1))
        for (int i = 0; i < 4; ++i)
            r.ue(); // default display window
    if (!r.bits(1))
        return 0;
    return ticksPerSecond(r);
}

// The slice segment header of an HEVC slice; only first segments are read past the parameter set.
SliceHeader readHevcSlice(ByteView bytes, uint64_t p, uint64_t size, uint32_t m, uint32_t type, const HevcOrder& order)
{
    SliceHeader s;
    BitReader r(bytes, p + m + 2, p + size, BitReader::kSliceHeader);
    s.first = r.bits(1) != 0;
    if (type >= 16 && type <= 23)
        r.bits(1); // no_output_of_prior_pics_flag
    s.pictureSet = r.ue();
    if (s.first && order.valid) {
        r.bits(static_cast<int>(order.extraSliceHeaderBits));
        s.sliceType = r.ue();
        if (order.outputFlagPresent)
            r.bits(1);
        if (order.separateColourPlane)
            r.bits(2);
        // IDR pictures carry no order count.
        s.pocLsb = type == 19 || type == 20 ? 0 : r.bits(static_cast<int>(order.pocLsbBits));
    }
    s.ok = !r.failed() && s.sliceType <= 2 && s.pictureSet < 64;
    if (r.failed())
        s.pocLsb = -1;
    return s;
}

// True for the pictures later ones count their order from: H.264 reference pictures; HEVC
// pictures of temporal layer 0 that are not leading or sub-layer non-reference pictures.
bool anchorsOrder(ByteView bytes, uint64_t header, uint32_t type, bool hevc)
{
    if (!hevc)
        return (readU8(bytes, header) & 0x60) != 0;
    const bool layerZero = (readU8(bytes, header + 1) & 7) == 1;
    const bool leading = type >= 6 && type <= 9;
    const bool subLayerNonReference = type <= 14 && type % 2 == 0;
    return layerZero && !leading && !subLayerNonReference;
}

} // namespace data_repair
