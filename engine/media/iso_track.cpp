#include "media/iso_track.h"

namespace data_repair {

namespace {

IsoBox trakChild(ByteView moov, const IsoBox& trak, const std::vector<std::string>& path)
{
    return findIsoBoxPath(moov, trak.payloadStart(), trak.end(), path);
}

// The four type bytes at `payloadOffset` of the box, empty unless they lie wholly inside it.
std::string typeInside(ByteView moov, const IsoBox& box, uint64_t payloadOffset)
{
    if (!box.valid || box.size - box.headerSize < payloadOffset + 4)
        return std::string();
    return bytesToString(moov, box.payloadStart() + payloadOffset, 4);
}

} // namespace

uint32_t isoMovieTimescale(ByteView moov)
{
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
    return typeInside(moov, trakChild(moov, trak, {"mdia", "hdlr"}), 8);
}

std::string isoSampleEntryType(ByteView moov, const IsoBox& trak)
{
    return typeInside(moov, trakChild(moov, trak, {"mdia", "minf", "stbl", "stsd"}), 12);
}

std::string isoTrackName(ByteView moov, const IsoBox& trak)
{
    const std::string handler = isoHandlerType(moov, trak);
    const std::string kind = handler == "vide" ? "video" : handler == "soun" ? "audio" : "'" + handler + "'";
    const std::string entry = isoSampleEntryType(moov, trak);
    return kind + " track" + (entry.empty() ? std::string() : " (" + entry + ")");
}

void patchIsoDuration(ByteBuffer& out, uint64_t boxAt, uint64_t boxSize, uint64_t duration)
{
    if (!fits(out, boxAt, boxSize) || boxSize < 12)
        return;
    // Box offsets of the duration: tkhd has its track ID and a reserved word before it.
    const std::string type = bytesToString(out, boxAt + 4, 4);
    uint64_t at64 = 0, at32 = 0;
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
        putBe32(out, boxAt + at32, duration > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(duration));
    }
}

uint64_t isoMovieTime(uint64_t mediaTicks, uint32_t movieTimescale, uint32_t mediaTimescale)
{
    if (mediaTimescale == 0)
        return 0;
    const unsigned __int128 movie = static_cast<unsigned __int128>(mediaTicks) * movieTimescale / mediaTimescale;
    return movie > ~0ull ? ~0ull : static_cast<uint64_t>(movie);
}

} // namespace data_repair
