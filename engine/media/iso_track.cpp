/*
 * Reads single fields of a moov held in memory by finding each box along a path under a trak (or
 * under the moov) and checking that the field lies inside that box. When it does not, the reader
 * returns 0 or an empty string. findCodecTrack ties the readers together: it walks the moov's
 * children, stops at the first trak with a video handler and an AVC or HEVC sample entry, and
 * fills a CodecTrack from its time scales, first stts delta, NAL length size and avcC/hvcC
 * payload. patchIsoDuration is the one writer, overwriting the duration of a copied header box in
 * an output buffer.
 */
#include "media/iso_track.h"

#include <algorithm>

namespace data_repair {

namespace {

// The path is searched only within this trak's payload, so a box of the same type in another trak
// is never found.
IsoBox trakChild(ByteView moov, const IsoBox& trak, const std::vector<std::string>& path)
{
    return findIsoBoxPath(moov, trak.payloadStart(), trak.end(), path);
}

// The four type bytes at `payloadOffset` of the box, empty unless they lie wholly inside it.
std::string typeInside(ByteView moov, const IsoBox& box, uint64_t payloadOffset)
{
    // Comparing against the payload length rather than adding to the start means a field that only
    // partly fits is not read; for example, a 10-byte payload asked for offset 8 gives an empty
    // string.
    if (!box.valid || box.size - box.headerSize < payloadOffset + 4)
        return std::string();
    return bytesToString(moov, box.payloadStart() + payloadOffset, 4);
}

} // namespace

uint32_t isoMovieTimescale(ByteView moov)
{
    // In mvhd, mdhd and tkhd the wanted field follows the creation and modification times, 8 bytes
    // each in version 1 and 4 in version 0, which puts it at payload offset 20 or 12.
    return readIsoVersionedField(moov, findIsoBoxPath(moov, 0, moov.size(), {"moov", "mvhd"}), 20, 12);
}

uint32_t isoMediaTimescale(ByteView moov, const IsoBox& trak)
{
    return readIsoVersionedField(moov, trakChild(moov, trak, {"mdia", "mdhd"}), 20, 12);
}

uint32_t isoTrackId(ByteView moov, const IsoBox& trak)
{
    return readIsoVersionedField(moov, trakChild(moov, trak, {"tkhd"}), 20, 12);
}

std::string isoHandlerType(ByteView moov, const IsoBox& trak)
{
    // The hdlr payload holds version and flags, then a pre-defined word, then the handler type at
    // offset 8.
    return typeInside(moov, trakChild(moov, trak, {"mdia", "hdlr"}), 8);
}

std::string isoSampleEntryType(ByteView moov, const IsoBox& trak)
{
    // The stsd payload holds version and flags, the entry count and the first entry's size, then
    // that entry's type at offset 12.
    return typeInside(moov, trakChild(moov, trak, {"mdia", "minf", "stbl", "stsd"}), 12);
}

std::string isoTrackName(ByteView moov, const IsoBox& trak)
{
    const std::string handler = isoHandlerType(moov, trak);
    // An unknown handler is quoted as it stands, so "text" gives "'text' track" and a missing
    // handler gives "'' track".
    const std::string kind = handler == "vide" ? "video" : handler == "soun" ? "audio" : "'" + handler + "'";
    const std::string entry = isoSampleEntryType(moov, trak);
    return kind + " track" + (entry.empty() ? std::string() : " (" + entry + ")");
}

void patchIsoDuration(ByteBuffer& out, uint64_t boxAt, uint64_t boxSize, uint64_t duration)
{
    // At least 12 bytes are needed before the version byte at boxAt + 8 may be read.
    if (!fits(out, boxAt, boxSize) || boxSize < 12)
        return;
    // Box offsets of the duration: tkhd has its track ID and a reserved word before it.
    const std::string type = bytesToString(out, boxAt + 4, 4);
    uint64_t at64 = 0, at32 = 0;
    // Offsets count from the box start including its 8-byte header. Version 0 mvhd has version and
    // flags, two 4-byte times and the time scale before the duration (8+4+4+4+4 = 24); version 1
    // widens the times to 8 bytes, giving 32.
    if (type == "mvhd" || type == "mdhd")
        at64 = 32, at32 = 24;
    else if (type == "tkhd")
        at64 = 36, at32 = 28;
    else
        return;
    if (readU8(out, boxAt + 8) == 1) {
        if (at64 + 8 <= boxSize)
            putBe64(out, boxAt + at64, duration);
    } else if (at32 + 4 <= boxSize) {
        // A duration of 5,000,000,000 does not fit in 32 bits and is written as 0xFFFFFFFF.
        putBe32(out, boxAt + at32, duration > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(duration));
    }
}

uint32_t isoFirstSampleDelta(ByteView moov, const IsoBox& trak)
{
    const IsoBox stts = trakChild(moov, trak, {"mdia", "minf", "stbl", "stts"});
    // Version and flags, the entry count, then entries of a sample count and a delta.
    if (!stts.valid || stts.size - stts.headerSize < 16 || readBe32(moov, stts.payloadStart() + 4) == 0)
        return 0;
    return readBe32(moov, stts.payloadStart() + 12);
}

bool isAvcOrHevcEntry(const std::string& sampleEntryType)
{
    return sampleEntryType == "hvc1" || sampleEntryType == "hev1" || sampleEntryType == "avc1" ||
           sampleEntryType == "avc3";
}

uint32_t isoNalLengthSize(ByteView b, const IsoBox& trak, const std::string& sampleEntryType)
{
    const IsoBox stsd = trakChild(b, trak, {"mdia", "minf", "stbl", "stsd"});
    if (!stsd.valid)
        return 0;
    const uint64_t s = stsd.payloadStart();
    // The first sample entry's size sits at payload byte 8, behind version, flags and entry count.
    if (!fits(b, s, 16) || s + 16 > stsd.end())
        return 0;
    const uint64_t claimed = readBe32(b, s + 8);
    const uint64_t e = std::min<uint64_t>(s + 8 + claimed, stsd.end());
    // An entry shorter than 16 bytes leaves no room for a child box after its 8-byte header.
    if (e < s + 24)
        return 0;
    const bool hevc = sampleEntryType == "hvc1" || sampleEntryType == "hev1";
    const std::string_view wanted = hevc ? "hvcC" : "avcC";
    // The entry's fixed fields are not parsed, so every byte after the entry's header is tried as
    // a box start. A candidate counts only when its size stays inside the entry and its type
    // matches.
    for (uint64_t q = s + 16; q + 8 <= e; ++q) {
        const uint64_t z = readBe32(b, q);
        if (z < 8 || z > e - q || !matchesAt(b, q + 4, wanted))
            continue;
        // lengthSizeMinusOne: byte 4 of an avcC's payload, byte 21 of an hvcC's; a box too short
        // to hold it says nothing.
        const uint64_t field = hevc ? 29 : 12;
        // The low two bits hold the size minus one, so a byte of 0xFF gives 4.
        return z > field ? (readU8(b, q + field) & 3) + 1 : 0;
    }
    return 0;
}

bool findCodecTrack(ByteView moov, CodecTrack& track)
{
    const IsoBox top = parseIsoBox(moov, 0, moov.size());
    if (!top.valid)
        return false;
    bool found = false;
    // Returning false from the visitor stops the walk, so only the first matching trak is taken.
    forEachIsoBox(moov, top.payloadStart(), top.end(), [&](const IsoBox& box) {
        if (box.type != "trak")
            return true;
        const std::string entry = isoSampleEntryType(moov, box);
        if (isoHandlerType(moov, box) != "vide" || !isAvcOrHevcEntry(entry))
            return true;
        track.trak = box;
        track.hevc = entry == "hvc1" || entry == "hev1";
        track.nalLengthSize = isoNalLengthSize(moov, box, entry);
        track.timescale = isoMediaTimescale(moov, box);
        track.movieTimescale = isoMovieTimescale(moov);
        track.sampleDelta = isoFirstSampleDelta(moov, box);
        const IsoBox stsd = trakChild(moov, box, {"mdia", "minf", "stbl", "stsd"});
        // The config box is located by its type bytes and then parsed from the size field 4 bytes
        // earlier, bounded by the stsd's end.
        const uint64_t at = stsd.valid ? findBytes(moov, track.hevc ? "hvcC" : "avcC", stsd.payloadStart()) : npos;
        if (at != npos && at >= 4 && at < stsd.end()) {
            const IsoBox config = parseIsoBox(moov, at - 4, stsd.end());
            if (config.valid)
                track.config = sliceBytes(moov, config.payloadStart(), config.size - config.headerSize);
        }
        found = true;
        return false;
    });
    // track is filled even when false is returned. A length size of 3 is refused, as is any zero
    // time scale or delta.
    return found && track.nalLengthSize != 0 && track.nalLengthSize != 3 && track.timescale != 0 &&
           track.movieTimescale != 0 && track.sampleDelta != 0;
}

uint64_t isoMovieTime(uint64_t mediaTicks, uint32_t movieTimescale, uint32_t mediaTimescale)
{
    if (mediaTimescale == 0)
        return 0;
    // The product is formed in 128 bits so it cannot wrap. For example, 90000 ticks at a media
    // scale of 90000 with a movie scale of 600 give 600.
    const unsigned __int128 movie = static_cast<unsigned __int128>(mediaTicks) * movieTimescale / mediaTimescale;
    return movie > ~0ull ? ~0ull : static_cast<uint64_t>(movie);
}

} // namespace data_repair
