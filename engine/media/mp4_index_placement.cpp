// Whether a moov's chunk offsets point at its samples, and when they do not, whether one constant
// shift (a moov moved, or bytes put in before the media data, without the offsets following) puts
// every sample back where it starts.

#include <algorithm>
#include <map>
#include <memory>

#include "data_repair/file_access.h"
#include "media/media_decoding.h"
#include "media/mp4_video.h"
#include "media/iso_track.h"
#include "media/nal_units.h"

namespace data_repair {

namespace {

// How many samples of each kind the checks below look at, spread over the file: every look
// touches the media at one more place, and a sound recording must not be read through (or paged
// in sample by sample) before it is copied.
constexpr uint64_t kSamplesLookedAt = 64;

// The samples are checked against the media data as a borrowed index is: every sample inside the
// media data, the video samples looked at a whole run of NAL units, nine in ten sound frames
// looked at decoding.
bool indexFitsMedia(ByteView moov, uint64_t moovBase, ByteView bytes, const IsoBox& mdat)
{
    return moovSamplesFitMedia(bytes, moov, moovBase, mdat, nullptr, kSamplesLookedAt) &&
           moovAudioFitsMedia(moov, moovBase, bytes, mdat, kSamplesLookedAt);
}

// Looks at the first bytes of about `kSamplesLookedAt` samples spread over the tracks whose samples can
// be told apart (the first AVC/HEVC track by its NAL length field, AAC and ALAC frames by decoding
// them) and counts those that do not start as their track's samples must, or lie outside the media
// data.
void countSampleStarts(ByteView moov, uint64_t moovBase, ByteView bytes, const IsoBox& mdat, uint64_t& checked,
                       uint64_t& failed)
{
    checked = failed = 0;
    const uint64_t payload = mdat.payloadStart();
    const uint64_t payloadEnd = std::min<uint64_t>(mdat.end(), bytes.size());
    if (!mdat.valid || payloadEnd < payload)
        return;
    CodecTrack video;
    const bool haveVideo = findCodecTrack(moov, video);
    std::map<uint64_t, std::unique_ptr<AudioSampleDecoder>> decoders;
    const auto decoderFor = [&](const IsoBox& trak) -> AudioSampleDecoder* {
        auto found = decoders.find(trak.offset);
        if (found == decoders.end()) {
            const IsoBox stsz = findIsoBoxPath(moov, trak.payloadStart(), trak.end(), {"mdia", "minf", "stbl", "stsz"});
            const bool oneByOne = stsz.valid && readBe32(moov, stsz.payloadStart() + 4) == 0;
            found = decoders.emplace(trak.offset, oneByOne ? soundSampleDecoder(moov, trak) : nullptr).first;
        }
        return found->second.get();
    };
    const auto checkable = [&](const IsoBox& trak) {
        return (haveVideo && trak.offset == video.trak.offset) || decoderFor(trak) != nullptr;
    };
    uint64_t total = 0;
    isoSampleTablesFit(moov, 0, npos, [&](const IsoBox& trak, uint64_t, uint64_t) {
        total += checkable(trak) ? 1 : 0;
        return true;
    });
    const uint64_t stride = std::max<uint64_t>(1, total / kSamplesLookedAt);
    uint64_t seen = 0;
    // The samples looked at lie far apart: each is read on its own (see InputWindow).
    InputWindow media(bytes, 1);
    isoSampleTablesFit(moov, 0, npos, [&](const IsoBox& trak, uint64_t offset, uint64_t size) {
        if (!checkable(trak) || seen++ % stride != 0)
            return true;
        ++checked;
        // The sample's place in `bytes`: offset - moovBase + payload, only when it lies in the media.
        uint64_t at = 0;
        if (!checkedAdd(offset, payload, at) || at < moovBase || at - moovBase < payload ||
            at - moovBase > payloadEnd || size > payloadEnd - (at - moovBase) || size == 0) {
            // A sample past the end of a file cut short tells nothing about where the others lie.
            if (mdat.clamped && at >= moovBase && at - moovBase >= payload && at - moovBase + size > payloadEnd)
                --checked;
            else
                ++failed;
            return true;
        }
        at -= moovBase;
        bool starts = false;
        if (haveVideo && trak.offset == video.trak.offset) {
            const uint32_t m = video.nalLengthSize;
            if (size > m) {
                const ByteView field = media.view(at, m);
                uint64_t nal = 0;
                for (uint32_t i = 0; i < m; ++i)
                    nal = (nal << 8) | field[i];
                starts = nal != 0 && nal <= size - m;
            }
        } else {
            starts = decoderFor(trak)->decodesAlone(media.view(at, size));
        }
        failed += starts ? 0 : 1;
        return true;
    });
}

} // namespace

IndexPlacement placeIndexOnMedia(ByteView moov, uint64_t moovBase, ByteView bytes, const IsoBox& mdat)
{
    IndexPlacement placement;
    placement.base = moovBase;
    if (!mdat.valid || indexFitsMedia(moov, moovBase, bytes, mdat)) {
        placement.verdict = IndexPlacement::Fits;
        return placement;
    }
    // Damage inside some frames is not a misplaced index: most samples must start wrong.
    countSampleStarts(moov, moovBase, bytes, mdat, placement.checked, placement.failed);
    if (placement.checked == 0 || placement.failed * 2 <= placement.checked)
        return placement;
    placement.verdict = IndexPlacement::Misplaced;
    // Writers put the first chunk at the start of the media data: the lowest offset says which
    // single shift could be the one, and every sample must then start right.
    const IsoBox top = parseIsoBox(moov, 0, moov.size());
    uint64_t lowest = npos;
    if (top.valid)
        forEachIsoChunkOffset(moov, top.payloadStart(), top.end(), [&](uint64_t offset) {
            lowest = std::min(lowest, offset);
            return true;
        });
    if (lowest != npos && lowest != moovBase && indexFitsMedia(moov, lowest, bytes, mdat)) {
        placement.verdict = IndexPlacement::Shifted;
        placement.base = lowest;
    }
    return placement;
}

bool moovSamplesFitMedia(ByteView working, ByteView moov, uint64_t moovBase, const IsoBox& mdat,
                         uint64_t* covered, uint64_t walkAtMost)
{
    if (covered != nullptr)
        *covered = 0;
    const uint64_t payloadEnd = std::min<uint64_t>(mdat.end(), working.size());
    if (!mdat.valid || payloadEnd < mdat.payloadStart())
        return false;
    uint64_t end = 0;
    if (!checkedAdd(moovBase, payloadEnd - mdat.payloadStart(), end))
        return false;
    uint64_t lastTrak = npos;
    uint32_t m = 0;
    const auto nalTrack = [&](const IsoBox& trak) {
        if (trak.offset != lastTrak) {
            lastTrak = trak.offset;
            const std::string entry = isoSampleEntryType(moov, trak);
            m = isoHandlerType(moov, trak) == "vide" && isAvcOrHevcEntry(entry) ? isoNalLengthSize(moov, trak, entry) : 0;
        }
        return m != 0;
    };
    // With a bound, the NAL units of every stride-th video sample are walked (the tables alone
    // still place every sample), so the media is not read through.
    uint64_t stride = 1;
    if (walkAtMost != 0) {
        uint64_t videoSamples = 0;
        isoSampleTablesFit(moov, 0, npos, [&](const IsoBox& trak, uint64_t, uint64_t) {
            videoSamples += nalTrack(trak) ? 1 : 0;
            return true;
        });
        stride = std::max<uint64_t>(1, videoSamples / walkAtMost);
        lastTrak = npos;
    }
    uint64_t seen = 0;
    int64_t budget = nalWalkBudget(working.size());
    InputWindow media(working, kNalWindow);
    return isoSampleTablesFit(moov, moovBase, end, [&](const IsoBox& trak, uint64_t offset, uint64_t size) {
        if (covered != nullptr)
            *covered += size;
        if (!nalTrack(trak))
            return true;
        if (size == 0)
            return false;
        if (seen++ % stride != 0)
            return true;
        const uint64_t from = offset - moovBase + mdat.payloadStart();
        const uint64_t to = from + size;
        return nalUnitsFill(media, from, to, m, budget);
    });
}

} // namespace data_repair
