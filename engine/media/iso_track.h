#pragma once

// What one track of an ISO base media moov (MP4, MOV, M4A) says about itself, read from the moov
// held in memory: its time scales and ID, its handler and sample entry, and the conversion of its
// media time to movie time; and the durations of copied headers. Every read and write stays
// inside its box.

#include <cstdint>
#include <string>

#include "core/iso_box.h"
#include "data_repair/byte_buffer.h"

namespace data_repair {

// The time scale of the movie header (moov/mvhd), 0 when there is none.
uint32_t isoMovieTimescale(ByteView moov);
// The time scale of a trak's media header (mdia/mdhd), 0 when there is none.
uint32_t isoMediaTimescale(ByteView moov, const IsoBox& trak);
// The track_ID of a trak, 0 when it has no track header.
uint32_t isoTrackId(ByteView moov, const IsoBox& trak);
// The handler type of a trak ("vide", "soun" ...), empty when there is none.
std::string isoHandlerType(ByteView moov, const IsoBox& trak);
// The type of a trak's first sample entry ("avc1", "mp4a" ...), empty when there is none.
std::string isoSampleEntryType(ByteView moov, const IsoBox& trak);
// How a note names a trak: "video track (avc1)", "audio track (sowt)", "'text' track".
std::string isoTrackName(ByteView moov, const IsoBox& trak);

// Writes `duration` into the mvhd, mdhd or tkhd copied to [boxAt, boxAt + boxSize) of `out` (an
// 8-byte header): 64 bits in version 1, else 32 bits, saturating. Nothing is written when the
// field does not lie wholly inside the box, nor into a box of another type.
void patchIsoDuration(ByteBuffer& out, uint64_t boxAt, uint64_t boxSize, uint64_t duration);

// The duration of a trak's first samples (its first time-to-sample entry), 0 when there is none.
uint32_t isoFirstSampleDelta(ByteView moov, const IsoBox& trak);

// True for the AVC and HEVC sample entries whose samples are length-prefixed NAL units.
bool isAvcOrHevcEntry(const std::string& sampleEntryType);
// The size of the NAL units' length fields (1, 2 or 4; 3 as the file says it) from the avcC/hvcC
// box of a trak's first sample entry of that type; 0 when there is none.
uint32_t isoNalLengthSize(ByteView moov, const IsoBox& trak, const std::string& sampleEntryType);

// The first AVC/HEVC video track of a moov, with what a rebuild of its tables needs.
struct CodecTrack {
    IsoBox trak;
    bool hevc = false;
    uint32_t nalLengthSize = 0;  // 1, 2 or 4
    uint32_t timescale = 0;      // of the track's media
    uint32_t movieTimescale = 0;
    uint32_t sampleDelta = 0;    // duration of one frame, from the first stts run
    ByteBuffer config;           // the avcC/hvcC payload (parameter sets), empty when not found
};
bool findCodecTrack(ByteView moov, CodecTrack& track);

// `mediaTicks` of a track with time scale `mediaTimescale` (not 0) in movie time, saturating.
uint64_t isoMovieTime(uint64_t mediaTicks, uint32_t movieTimescale, uint32_t mediaTimescale);

} // namespace data_repair
